/* Harris two-pass dual ratio test (no bound flips).  Pass 1 bounds the
 * dual step by the tolerance-relaxed ratios and lists the candidates; pass 2
 * takes, among the candidates within that bound, the one with the largest
 * pivot-row entry, and deals with pivots that are too small. */
#include <cmath>

#include "simplex/dual.h"
#include "simplex/dual_prof.h"
#include "simplex/lu_calls.h"
#include "simplex/spx_trace.h"

extern "C" {

namespace {

/* Entry k of the pivot row and its reduced cost in the sign form (ruling
 * on orientation): a step t >= 0 changes the reduced cost d of a candidate
 * to d - t a with a > 0.  False for entries that are no candidates.  In
 * phase 1 a dual infeasible reduced cost gives the breakpoint where it
 * turns feasible. */
bool harris_entry(const glp *g, double sgn, int k, double *a, double *d)
{
    const sparsv &row = g->alpharow;
    const int j = row.ind[k];
    const int s = g->cbas[j];
    if (s >= 0 || s == CBAS_FIXED || g->clb[j] == g->cub[j]) return false;
    double x = sgn * row.val[k];
    double y = g->dj[j];
    const double eps = g->ceps;
    if (g->dphase == 1 && ((s == CBAS_LOWER && y < -eps) || (s == CBAS_FREE && y < -eps))) {
        /* phase 1: a dual infeasible reduced cost is a breakpoint where it
         * turns feasible */
        x = -x;
        y = -y;
    } else if (g->dphase == 1 && ((s == CBAS_UPPER && y > eps) || (s == CBAS_FREE && y > eps))) {
        /* the same on the other side */
    } else if (s == CBAS_UPPER) {
        x = -x;
        y = -y;
    } else if (s == CBAS_FREE) {
        x = std::fabs(x); /* a free variable can move either way */
        y = -std::fabs(y);
    }
    if (x <= 0.0) return false;
    *a = x;
    *d = y;
    return true;
}

void harris_fail_lines(glp *g, int cnt)
{
    if (g->prtfg > 0) {
        KXlogmod(g->model, g->prtfg, "\nDual min-ratio2 failed (ifixed=%d,l=%d)", 0, cnt);
        KXlogmod(g->model, g->prtfg, "\nReturning numeric error. Try rejecting pivi=%d", g->pivi);
    }
}

} // namespace

int dual_ratio1_harris(glp *g, double delta, double *theta, int *cnt)
{
    kxi_dual_prof prof(g, KXI_PROF_DUAL_RATIO);
    const sparsv &row = g->alpharow;
    const double sgn = delta > 0.0 ? 1.0 : -1.0;
    const double tol = g->ceps;
    g->pivj = -1;
    g->nflip = 0;
    g->lvdir = delta > 0.0 ? 1 : 0;
    double t = HUGE_VAL;
    int n1 = 0;
    for (int k = 0; k < row.nnz; ++k) {
        double a, d;
        if (!harris_entry(g, sgn, k, &a, &d) || a <= g->pvteps) continue;
        g->iscratch[n1++] = k + 1; /* position + 1: the scratch stays nonzero-free when cleared */
        const double v = (d + tol) / a;
        if (v < t) t = v;
    }
    g->nrat = n1;
    *cnt = n1;
    *theta = t;
    return n1 == 0 ? 2 : 0;
}

int dual_ratio2_harris(glp *g, double delta, int cnt, double theta)
{
    kxi_dual_prof prof(g, KXI_PROF_DUAL_RATIO);
    const sparsv &row = g->alpharow;
    const double sgn = delta > 0.0 ? 1.0 : -1.0;
    g->pivj = -1;
    g->rowpivcoe = 0.0;
    g->lvdir = delta > 0.0 ? 1 : 0;
    if (cnt <= 0) {
        harris_fail_lines(g, cnt);
        return 1;
    }
    int best = -1;
    double besta = 0.0, bestd = 0.0;
    for (int c = 0; c < cnt; ++c) {
        const int k = g->iscratch[c] - 1;
        g->iscratch[c] = 0;
        double a, d;
        if (!harris_entry(g, sgn, k, &a, &d)) continue;
        if (d <= a * theta && a > besta) {
            best = k;
            besta = a;
            bestd = d;
        }
    }
    if (best < 0) {
        harris_fail_lines(g, cnt);
        return 1;
    }
    g->pivj = row.ind[best];
    g->rowpivcoe = row.val[best];
    double t = bestd / besta;
    g->zerostep = 0;
    if (!(t > 0.0)) {
        t = 0.0;
        g->zerostep = 1;
    }
    g->mrat = t;
    if (besta >= g->pvteps || g->dphase == 1) return 0;
    /* a small pivot: can flipping every boxed variable of the row remove
     * the row's infeasibility at all? */
    const int r = g->pivi;
    const int v = g->rbas[r];
    const double x = g->xbas[r];
    double slack = g->lvdir == 0 ? x - g->clb[v] : g->cub[v] - x;
    for (int k = 0; k < row.nnz; ++k) {
        const int j = row.ind[k];
        const int st = g->cbas[j];
        if (st != CBAS_LOWER && st != CBAS_UPPER) continue;
        double a = sgn * row.val[k];
        if (st == CBAS_UPPER) a = -a;
        if (a > 1e-11) slack += a * (g->cub[j] - g->clb[j]);
    }
    const int psize = KXI_lu_eta_size(g);
    if (slack < -g->reps) {
        if (psize == 0) {
            if (g->xstat != XSTAT_INF) kxi_new_xstat(g, XSTAT_INF, "dual_ratio", __LINE__);
        } else {
            kxi_new_wfact(g, WFACT_CHKFSB, "dual_ratio", __LINE__);
        }
        if (g->prtfg > 1) KXlogmod(g->model, g->prtfg, "\n A dual ray is found, primal is infeasible\n");
        g->pivj = -1;
        return 2;
    }
    if (g->dpickrow == 0) {
        if (psize == 0 && g->clpos == g->ncinf) return 0;
    } else {
        if (g->nrejpiv < 0) return 0;
        g->nrejpiv += 1;
        g->rhsf[r] = '3';
        if (g->prtfg > 1) KXlogmod(g->model, g->prtfg, "\nReject pivi=%d to leave", v);
        if (g->rejpivi < 0 || std::fabs(g->rowpivcoe) < std::fabs(g->rejpivcoe)) {
            g->rejpivcoe = g->rowpivcoe;
            g->rejpivi = r;
        }
    }
    g->pivi = -1;
    g->pivj = -1;
    return 3;
}

int kxi_dual_harris(glp *g, double delta)
{
    double theta = 0.0;
    int cnt = 0;
    if (dual_ratio1_harris(g, delta, &theta, &cnt) != 0) return 2;
    return dual_ratio2_harris(g, delta, cnt, theta);
}

} // extern "C"
