/* Long-step (bound-flipping) dual ratio test.
 *
 * The leaving position r lies beyond a bound by delta.  In the sign form
 * every candidate j has a step key_j = d_j / a_j >= 0 at which its reduced
 * cost reaches zero.  Walking the breakpoints in increasing key order, the
 * slope of the dual objective starts at |delta| and falls by |a_j| times the
 * range of j; a boxed variable whose breakpoint leaves the slope positive
 * is flipped to its other bound, the first one that does not becomes the
 * entering candidate, and among the breakpoints still queued the one with
 * the largest |a_j| within the Harris bound enters. */
#include <cmath>

#include "simplex/dual.h"
#include "simplex/dual_prof.h"
#include "simplex/lu_calls.h"
#include "simplex/spx_trace.h"

namespace {

kxi_brk *queue(glp *g) { return static_cast<kxi_brk *>(g->flipq); }

/* Flip list kept behind the heap in the same block (n + m entries). */
int32_t *fliplist(glp *g) { return reinterpret_cast<int32_t *>(queue(g) + (g->n + g->m)); }

bool less(const kxi_brk &x, const kxi_brk &y) { return x.key < y.key; }

} // namespace

extern "C" {

void queue_insert(kxi_brk *h, int *len, kxi_brk b)
{
    int k = (*len)++;
    while (k > 0) {
        const int p = (k - 1) / 2;
        if (!less(b, h[p])) break;
        h[k] = h[p];
        k = p;
    }
    h[k] = b;
}

kxi_brk queue_get_min(kxi_brk *h, int *len)
{
    const kxi_brk top = h[0];
    const kxi_brk last = h[--(*len)];
    const int n = *len;
    int k = 0;
    for (;;) {
        const int l = 2 * k + 1, r = l + 1;
        if (l >= n) break;
        int c = l;
        if (r < n && !less(h[l], h[r])) c = r; /* right child on equal keys */
        if (!less(h[c], last)) break;
        h[k] = h[c];
        k = c;
    }
    if (n > 0) h[k] = last;
    return top;
}

const int32_t *kxi_dual_flips(const glp *g) { return fliplist(const_cast<glp *>(g)); }

int dual_ratio_long_phase3(glp *g, double delta)
{
    kxi_dual_prof prof(g, KXI_PROF_DUAL_RATIO);
    const sparsv &row = g->alpharow;
    const double sgn = delta > 0.0 ? 1.0 : -1.0;
    const double piv = g->pvteps;
    const double tol = g->ceps;
    const double inf = g->infinity;
    kxi_brk *h = queue(g);
    int len = 0;
    g->pivj = -1;
    g->nflip = 0;
    g->lvdir = delta > 0.0 ? 1 : 0;
    for (int k = 0; k < row.nnz; ++k) {
        const int j = row.ind[k];
        const int s = g->cbas[j];
        if (s >= 0 || s == CBAS_FIXED || g->clb[j] == g->cub[j]) continue;
        const double a = sgn * row.val[k];
        double d;
        if (s == CBAS_LOWER) {
            if (a <= piv) continue;
            d = g->dj[j];
        } else if (s == CBAS_UPPER) {
            if (a >= -piv) continue;
            d = -g->dj[j];
        } else {
            if (std::fabs(a) <= piv) continue;
            d = std::fabs(g->dj[j]);
        }
        const double key = (d > 0.0 ? d : 0.0) / std::fabs(a);
        queue_insert(h, &len, kxi_brk{key, a, j});
    }
    g->nrat = len;
    if (len == 0) return 0;
    double slope = std::fabs(delta);
    int32_t *flips = fliplist(g);
    kxi_brk stop{};
    bool have_stop = false;
    while (len > 0) {
        const kxi_brk b = queue_get_min(h, &len);
        const int j = b.j;
        const double range = g->cub[j] - g->clb[j];
        /* in phase 3 a cut bound is never flipped to */
        const bool boxed = g->clb[j] > -inf && g->cub[j] < inf && g->cbas[j] != CBAS_FREE &&
                           !(g->dphase == 3 && range >= 0.01 * g->bndinf);
        if (boxed && len > 0 && slope - std::fabs(b.a) * range > 0.0) {
            slope -= std::fabs(b.a) * range;
            flips[g->nflip++] = j;
            continue;
        }
        stop = b;
        have_stop = true;
        break;
    }
    if (!have_stop) return 0;
    /* Harris bound over the stopping breakpoint and those still queued. */
    double bound = (stop.key * std::fabs(stop.a) + tol) / std::fabs(stop.a);
    for (int k = 0; k < len; ++k) {
        const double d = h[k].key * std::fabs(h[k].a);
        const double v = (d + tol) / std::fabs(h[k].a);
        if (v < bound) bound = v;
    }
    kxi_brk best = stop;
    for (int k = 0; k < len; ++k)
        if (h[k].key <= bound && std::fabs(h[k].a) > std::fabs(best.a)) best = h[k];
    g->pivj = best.j;
    g->rowpivcoe = sgn * best.a;
    const int s = g->cbas[best.j];
    double d = s == CBAS_UPPER ? -g->dj[best.j] : (s == CBAS_FREE ? std::fabs(g->dj[best.j]) : g->dj[best.j]);
    if (s == CBAS_FREE && g->dj[best.j] * best.a < 0.0) d = 0.0;
    double t = d / std::fabs(best.a);
    g->zerostep = 0;
    if (!(t > 0.0)) {
        t = 0.0;
        g->zerostep = 1;
    }
    g->mrat = t;
    return 0;
}


namespace {

/* Record e of the row oriented by sgn enters, with the exact step that
 * brings its reduced cost to zero. */
void enter_exact(glp *g, const kxi_brk &e, double sgn)
{
    g->pivj = e.j;
    g->rowpivcoe = sgn * e.a;
    double t = g->dj[e.j] / e.a;
    g->zerostep = 0;
    if (!(t > 0.0)) {
        t = 0.0;
        g->zerostep = 1;
    }
    g->mrat = t;
}

/* Phase-2 key of entry a (oriented) of nonbasic j, or false when j is no
 * candidate.  A dual infeasible reduced cost gets key 0 and so comes first. */
bool phase2_key(const glp *g, int j, double a, double eps, double h, double *key)
{
    const int s = g->cbas[j];
    const double d = g->dj[j];
    const double piv = g->pvteps;
    if (a > piv) {
        if (s == CBAS_LOWER) *key = d >= -eps ? (d + h) / a : 0.0;
        else if (s == CBAS_UPPER && d > eps) *key = 0.0;
        else if (s == CBAS_FREE) *key = (d >= -eps && d <= eps) ? (d + h) / a : 0.0;
        else return false;
        return true;
    }
    if (a < -piv) {
        if (s == CBAS_UPPER) *key = d <= eps ? (d - h) / a : 0.0;
        else if (s == CBAS_LOWER && d < -eps) *key = 0.0;
        else if (s == CBAS_FREE) *key = (d >= -eps && d <= eps) ? (d - h) / a : 0.0;
        else return false;
        return true;
    }
    return false;
}

} // namespace

int dual_ratios_long_phase2(glp *g, double delta)
{
    kxi_dual_prof prof(g, KXI_PROF_DUAL_RATIO);
    const sparsv &row = g->alpharow;
    const double sgn = delta > 0.0 ? 1.0 : -1.0;
    const double eps = g->oscaleps ? g->ceps * g->oscal : g->ceps;
    const double h = 0.995 * eps;
    kxi_brk *hp = queue(g);
    int len = 0;
    double amax = 0.0;
    g->pivj = -1;
    g->nflip = 0;
    g->mrat = -g->infinity;
    g->lvdir = delta > 0.0 ? 1 : 0;
    for (int k = 0; k < row.nnz; ++k) {
        const int j = row.ind[k];
        if (g->cbas[j] >= 0) continue;
        const double a = sgn * row.val[k];
        if (std::fabs(a) > amax) amax = std::fabs(a);
        double key;
        if (g->cbas[j] == CBAS_FIXED || !phase2_key(g, j, a, eps, h, &key)) continue;
        queue_insert(hp, &len, kxi_brk{key, a, j});
    }
    if (len == 0 && amax > 1e-10 && g->pivi >= 0 && g->rbas) {
        /* a fixed leaving structural: its row may only be served by a
         * fixed slack, which then enters */
        const int lv = g->rbas[g->pivi];
        if (lv >= 0 && lv < g->n && g->clb[lv] == g->cub[lv])
            for (int k = 0; k < row.nnz; ++k) {
                const int j = row.ind[k];
                const double a = sgn * row.val[k];
                if (j >= g->n && g->cbas[j] == CBAS_FIXED && std::fabs(a) > g->pvteps)
                    queue_insert(hp, &len, kxi_brk{(std::fabs(g->dj[j]) + h) / std::fabs(a), a, j});
            }
    }
    g->nrat = len;
    const int queued = len;
    /* pass the breakpoints while the leaving row stays infeasible; each
     * popped record goes to the slot the pop freed */
    double rest = std::fabs(delta);
    int enter = -1;
    while (rest > g->reps && len > 0) {
        const kxi_brk b = queue_get_min(hp, &len);
        hp[len] = b;
        enter = len;
        const double range = g->cub[b.j] - g->clb[b.j];
        const double t = std::fabs(rest / b.a);
        if (t == range && len > 0) {
            rest -= range * std::fabs(b.a);
            continue;
        }
        if (t <= range) break;
        rest -= range * std::fabs(b.a);
    }
    if (enter < 0) return 0;
    /* a tiny pivot gives way to a larger one popped before it */
    for (int k = enter + 1; k < queued && std::fabs(hp[enter].a) <= 0.1 * g->piv_bigtol; ++k) {
        if (!(std::fabs(hp[k].a) > std::fabs(hp[enter].a))) continue;
        if (g->prtfg & 0x400)
            KXlogmod(g->model, g->prtfg,
                     "\n%c%6d %8.0f : dual ratio found new pivj=%d, pivcoe_d=%e (%e), mrat=%e (%e)",
                     kxi_trc_char(g), g->nfact, g->niter, hp[k].j, sgn * hp[k].a, sgn * hp[enter].a,
                     sgn * hp[k].key, std::fabs(hp[enter].key));
        enter = k;
    }
    /* records popped before the entering one are bound flips; a zero range
     * moves no value */
    int32_t *flips = fliplist(g);
    for (int k = queued - 1; k > enter; --k) {
        const int j = hp[k].j;
        if (g->cub[j] - g->clb[j] > 0.0 && g->cbas[j] != CBAS_FIXED) flips[g->nflip++] = j;
    }
    enter_exact(g, hp[enter], sgn);
    return 0;
}

int kxi_dual_ratio(glp *g, double delta)
{
    return g->dphase == 3 ? dual_ratio_long_phase3(g, delta) : dual_ratios_long_phase2(g, delta);
}

} // extern "C"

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

int kxi_dual_ratio_phase1(glp *g)
{
    kxi_dual_prof prof(g, KXI_PROF_DUAL_RATIO);
    const sparsv &row = g->alpharow;
    const int r = g->pivi;
    const double w = g->rlist.val[r];
    const double sgn = g->lvdir == 1 ? 1.0 : -1.0;
    const double piv = g->pvteps;
    const double eps = g->oscaleps ? g->ceps * g->oscal : g->ceps;
    const double h = 0.995 * eps;
    kxi_brk *hp = queue(g);
    int len = 0;
    g->pivj = -1;
    g->nflip = 0;
    g->mrat = -g->infinity;
    if (std::fabs(w) <= g->ceps) return 2;
    for (int k = 0; k < row.nnz; ++k) {
        const int j = row.ind[k];
        const int s = g->cbas[j];
        if (s >= 0 || s == CBAS_FIXED || g->clb[j] == g->cub[j]) continue;
        const double a = sgn * row.val[k];
        const double d = g->dj[j];
        double key;
        if (a > piv) {
            if (s == CBAS_LOWER && d >= -eps) key = (d + h) / a;
            else if (s == CBAS_FREE && d > eps) key = (d - h) / a;
            else if (s == CBAS_FREE && d >= -eps) key = (d + h) / a;
            else if (s == CBAS_UPPER && d > eps && !(g->clb[j] > -1e30)) key = (d - h) / a;
            else continue;
        } else if (a < -piv) {
            if (s == CBAS_UPPER && d <= eps) key = (d - h) / a;
            else if (s == CBAS_LOWER && d < -eps) key = (d + h) / a;
            else if (s == CBAS_FREE && d < -eps) key = (d + h) / a;
            else if (s == CBAS_FREE && d <= eps) key = (d - h) / a;
            else continue;
        } else {
            continue;
        }
        queue_insert(hp, &len, kxi_brk{key, a, j});
    }
    g->nrat = len;
    const int queued = len; /* flipqlen holds the queue's capacity */
    if (len == 0) return 2;
    /* pass the breakpoints while the sum of dual infeasibilities still
     * falls; popped records land in the freed slots behind the heap */
    double slope = -std::fabs(w);
    int enter = -1, pend = -1;
    while (slope < -g->ceps && len > 0) {
        const kxi_brk b = queue_get_min(hp, &len);
        hp[len] = b;
        if (pend >= 0 && std::fabs(b.key) > std::fabs(hp[pend].key)) {
            slope += std::fabs(hp[pend].a);
            if (slope >= -g->ceps) {
                enter = pend;
                break;
            }
            pend = -1;
        }
        const int s = g->cbas[b.j];
        if (s == CBAS_LOWER) {
            if (g->cub[b.j] >= 1e30) slope += std::fabs(b.a);
        } else if (s == CBAS_UPPER) {
            if (!(g->clb[b.j] > -1e30)) slope += std::fabs(b.a);
        } else {
            slope += std::fabs(b.a);
            if (s == CBAS_FREE) pend = len;
        }
        enter = len;
    }
    if (enter < 0) return 2;
    /* a tiny pivot gives way to a larger one popped before it */
    for (int k = enter + 1; k < queued && std::fabs(hp[enter].a) <= 0.1 * g->piv_bigtol; ++k)
        if (std::fabs(hp[k].a) > std::fabs(hp[enter].a)) enter = k;
    enter_exact(g, hp[enter], sgn);
    return 0;
}

} // extern "C"
