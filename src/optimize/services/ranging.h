/* Pieces shared by the three LP ranging calls: the common entry steps, the
 * map from basis positions to basic variables, the nonlinear marks and the
 * closing log line. */
#ifndef KORVA_OPTIMIZE_SERVICES_RANGING_H
#define KORVA_OPTIMIZE_SERVICES_RANGING_H

#include <stdint.h>

#include "env/memory.h"
#include "korva.h"

namespace kxi_ranging {

constexpr double kInf = 1e30;
constexpr double kOutZero = 1e-6;   /* returned amounts below it are 0 */
constexpr double kObjSnap = 1e-4;   /* objective limits this close on the wrong side are 0 */
constexpr double kCollapse = 1e-6;  /* objective ratio test ends when both limits are this close to 0 */
constexpr double kDualSkip = 1e-14; /* smaller duals are skipped in row-wise reduced costs */

/* Zeroed work array from the library's allocator, freed with its owner. */
template <typename T> struct Buf {
    T *p = nullptr;
    Buf() = default;
    Buf(const Buf &) = delete;
    Buf &operator=(const Buf &) = delete;
    ~Buf() { KXI_Free(&p); }
    /* false when memory runs out */
    bool make(int64_t count)
    {
        KXI_Free(&p);
        void *v = nullptr;
        if (KXI_BytesCalloc(&v, static_cast<uint64_t>(count > 0 ? count : 1) * sizeof(T), __FILE__, __LINE__))
            return false;
        p = static_cast<T *>(v);
        return true;
    }
    T &operator[](int64_t k) { return p[k]; }
    const T &operator[](int64_t k) const { return p[k]; }
    bool empty() const { return p == nullptr; }
};

enum Kind { kConstraint = 0, kObjective = 1, kBound = 2 };

/* The state an LP ranging call works with once its entry steps passed. */
struct Context {
    KXmodel model = nullptr;
    int level = 0;            /* log level of the call */
    int n = 0, m = 0;
    double pivtol = 1e-7;     /* ranging pivot tolerance */
    Buf<int> posvar;          /* m: 1 + variable basic at each position, 0 none */
    Buf<char> col_nl;         /* n: column with nonlinear nonzeros or in the objective's list; none for LPs */
    Buf<char> row_nl;         /* m: row with nonlinear nonzeros; none for LPs */
};

/* Entry steps common to the three calls (null checks, log level and
 * opening line, hand-off of nonlinear models, record checks, re-solve
 * without an instance, work arrays).  Returns -1 when the caller goes on
 * with ctx filled, else the final code (closing line already logged). */
int begin(KXmodel model, Kind kind, double *dec, double *inc, Context &ctx);
/* Logs the closing line and returns code. */
int finish(const Context &ctx, Kind kind, int code);
/* Amount through the output zero threshold. */
inline double out(double v) { return v > -kOutZero && v < kOutZero ? 0.0 : v; }

} // namespace kxi_ranging

#endif /* KORVA_OPTIMIZE_SERVICES_RANGING_H */
