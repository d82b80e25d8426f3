// The evaluator hook over the host's function and derivative routines.
#include <algorithm>

#include "env/memory.h"
#include "model/model.h"
#include "optimize/callbacks.h"

namespace {

/* Work arrays are sized generously (2*count + 1000, at most n + 1) so that
 * growing lists rarely reallocate, and never below count. */
int work_size(int n, int count)
{
    const long long generous = 2LL * count + 1000;
    const long long size = n >= generous ? generous : static_cast<long long>(n) + 1;
    return static_cast<int>(std::max<long long>(size, count));
}

}  // namespace

extern "C" int FDE_general(KXmodel m, void *, int base, int row, int mode, const double *x, int newPoint,
                           const int *varList, int count, double *value, double *partials, int *errorCount)
{
    const int n = m->n_vars;
    int changed = newPoint ? -1 : n;
    if (mode == 1 || mode == 3) {
        const auto fn = reinterpret_cast<KXfuncalcFunc>(m->funcalc);
        const int r = fn ? fn(m, m->funcalc_data, row - base, x, changed, 0.0, value, nullptr) : 1;
        m->last_cb_code = r;
        if (r != 0) ++*errorCount;
        if (r == KXERR_USER_INTERRUPT) return 1;
        changed = n;
    }
    if (mode != 2 && mode != 3) return 0;
    const int fresh = changed != n ? 1 : 0;
    const bool differenced = m->deriv_flags && !m->deriv_flags[row - base + 1];
    const auto full = reinterpret_cast<KXgradcalcFunc>(m->gradcalc_fp);
    const auto part = reinterpret_cast<KXgradcalcFunc>(m->gradcalc);
    if (full && !differenced) {
        bool ok = true;
        if (m->deriv_cap < count) {
            KXI_Free(&m->deriv_ndx);
            const int size = work_size(n, count);
            ok = IntMalloc(&m->deriv_ndx, static_cast<uint64_t>(size), __FILE__, __LINE__) == 0;
            m->deriv_cap = ok ? size : 0;
        }
        if (ok) {
            for (int k = 0; k < count; ++k) m->deriv_ndx[k] = varList[k] - base;
            *errorCount += full(m, m->gradcalc_data, row - base, x, m->lower, m->upper, fresh, count, m->deriv_ndx,
                                partials);
            return 0;
        }
    } else if (!full && part && !differenced) {
        bool ok = true;
        if (m->deriv_cap < count) {
            KXI_Free(&m->deriv_ndx);
            KXI_Free(&m->deriv_val);
            const int size = work_size(n, count);
            ok = IntMalloc(&m->deriv_ndx, static_cast<uint64_t>(size), __FILE__, __LINE__) == 0 &&
                 DoubleMalloc(&m->deriv_val, static_cast<uint64_t>(size), __FILE__, __LINE__) == 0;
            if (!ok) {
                KXI_Free(&m->deriv_ndx);
                KXI_Free(&m->deriv_val);
            }
            m->deriv_cap = ok ? size : 0;
        } else if (!m->deriv_val) {
            ok = false;  // capacity set by the full-or-partial road: difference instead
        }
        if (ok) {
            for (int k = 0; k < count; ++k) {
                m->deriv_ndx[k] = varList[k] - base;
                m->deriv_val[k] = partials[m->deriv_ndx[k]];
            }
            const int r = part(m, m->gradcalc_data, row - base, x, m->lower, m->upper, fresh, count, m->deriv_ndx,
                               m->deriv_val);
            m->last_cb_code = r;
            for (int k = 0; k < count; ++k) partials[varList[k] - base] = m->deriv_val[k];
            *errorCount += r;
            return 0;
        }
    }
    int failures = 0;
    (void)compute_partials_finite_diff(m, newPoint, base, x, m->lower, m->upper, partials, count, varList, row + 1,
                                       &failures);
    *errorCount += failures;
    return 0;
}
