/* Working state of the LP presolve: the linked sparse matrix, per-row and
 * per-column figures, the postsolve record store, and the passes that run
 * on them (primal reductions, dual reductions, free-column substitution). */
#ifndef KORVA_LPSOLVE_LP_PRESOLVE_WORK_H
#define KORVA_LPSOLVE_LP_PRESOLVE_WORK_H

#include <stdint.h>

namespace kxi_prep {

/* Matrix entry; col -1 marks a dead node. */
struct prep_node {
    double a;
    int32_t row;
    int32_t col;
    prep_node *rnext; /* next node of the same row */
    prep_node *cnext; /* next node of the same column (free list link) */
};

constexpr int kSpareNodes = 10000;
constexpr double kBoundLimit = 1e8;

/* Row and column count codes besides a live count. */
enum { kEmpty = -1, kRemoved = -2, kPivotRow = -3 };

struct Work {
    int m = 0, n = 0, nnz = 0;
    int memcode = 0; /* 2(m + n) */
    double inf = 1e30, ftol = 1e-7, otol = 1e-7, ztol = 0.0;
    int fill = 10, subst = 1, dual = 1, relax = 2;
    double objconst = 0.0;

    /* per column */
    double *cost = nullptr, *lb = nullptr, *ub = nullptr, *lb0 = nullptr, *ub0 = nullptr;
    int *ccnt = nullptr, *bstat = nullptr;
    prep_node **chead = nullptr;
    /* per row */
    double *rhs = nullptr;
    int *rtype = nullptr, *rcnt = nullptr;
    prep_node **rhead = nullptr;
    double *U = nullptr, *L = nullptr; /* activity figures less rhs */
    int *Uinf = nullptr, *Linf = nullptr;

    /* node pool and free list */
    prep_node *pool = nullptr;
    prep_node *freelist = nullptr;
    int nfree = 0;

    /* queue and marks (max(m, n) entries), sort buffers */
    int *queue = nullptr, *mark = nullptr;
    int *order = nullptr; /* n */
    int *bucket = nullptr; /* max(m, n) + 2 */
    int *minr = nullptr; /* n */
    int *colbuf = nullptr; /* n */
    prep_node **scatter = nullptr; /* n, all null between uses */

    /* dual reductions */
    double *ylo = nullptr, *yup = nullptr;  /* m */
    double *P = nullptr, *Q = nullptr;      /* n */
    int *Pinf = nullptr, *Qinf = nullptr;   /* n */
    int *dtype = nullptr;                   /* n */

    /* postsolve records */
    int nrec = 0;
    int *rstart = nullptr; /* n + 1 */
    int rlen = 0, rcap = 0;
    double *rval = nullptr;
    int *rind = nullptr;

    int nsubs = 0; /* substitutions of the current round */

    bool is_ninf(double v) const { return v <= -inf; }
    bool is_pinf(double v) const { return v >= inf; }
    int status_of(int j) const { return (is_ninf(lb[j]) ? 1 : 0) | (is_pinf(ub[j]) ? 2 : 0); }
};

/* Candidate bounds of one entry of a <= row (smallest-activity figure F with
 * k infinite terms); sets *lo or *up when the row implies one. */
inline void tbound(double a, double F, int k, double l, double u, double inf, double *lo, double *up,
                   bool *haslo, bool *hasup)
{
    if (a > 0.0) {
        if (k == 0) {
            *up = l - F / a;
            *hasup = true;
        } else if (k == 1 && l <= -inf) {
            *up = -F / a;
            *hasup = true;
        }
    } else if (a < 0.0) {
        if (k == 0) {
            *lo = u - F / a;
            *haslo = true;
        } else if (k == 1 && u >= inf) {
            *lo = -F / a;
            *haslo = true;
        }
    }
}

/* records (lp_presolve.cpp) */
int rec_single(Work &w, int j, double v);
/* primal passes (lp_presolve_primal.cpp) */
int rcempty(Work &w);
void comprmax(Work &w);
int bndtitan(Work &w);
int ckbound(Work &w);
void rrempty(Work &w);
void raempty(Work &w);
void mkcbnd(Work &w);
void bkbounds(Work &w);
/* Does a row imply column j's upper (lower) bound?  own_inf: the other bound
 * of j is infinite (its own term is then the one infinite term). */
bool implies_upper(const Work &w, int j, bool own_inf);
bool implies_lower(const Work &w, int j, bool own_inf);
/* dual reductions (lp_presolve_dual.cpp) */
int dprep(Work &w);
/* substitution (lp_presolve_subst.cpp) */
int subfree(Work &w);
/* list helpers */
void push_free(Work &w, prep_node *p);
void unlink_dead_in_row(Work &w, int i);

} // namespace kxi_prep

#endif
