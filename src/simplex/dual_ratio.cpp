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

int kxi_dual_ratio(glp *g, double delta)
{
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

} // extern "C"

extern "C" {

int kxi_dual_harris(glp *g, double delta)
{
    const sparsv &row = g->alpharow;
    const double sgn = delta > 0.0 ? 1.0 : -1.0;
    const double piv = g->pvteps;
    const double tol = g->ceps;
    g->pivj = -1;
    g->nflip = 0;
    g->lvdir = delta > 0.0 ? 1 : 0;
    /* Entries and reduced costs in the sign form: a step t >= 0 changes
     * the reduced cost d_j of a candidate to d_j - t a_j with a_j > 0. */
    auto oriented = [&](int k, double *a, double *d) {
        const int j = row.ind[k];
        const int s = g->cbas[j];
        if (s >= 0 || s == CBAS_FIXED || g->clb[j] == g->cub[j]) return false;
        double x = sgn * row.val[k];
        double y = g->dj[j];
        if (s == CBAS_UPPER) {
            x = -x;
            y = -y;
        } else if (s == CBAS_FREE) {
            x = std::fabs(x); /* a free variable can move either way */
            y = -std::fabs(y);
        }
        if (x <= piv) return false;
        *a = x;
        *d = y;
        return true;
    };
    double theta = HUGE_VAL;
    int n1 = 0;
    for (int k = 0; k < row.nnz; ++k) {
        double a, d;
        if (!oriented(k, &a, &d)) continue;
        ++n1;
        const double v = (d + tol) / a;
        if (v < theta) theta = v;
    }
    g->nrat = n1;
    if (n1 == 0) return 2;
    int best = -1;
    double besta = 0.0, bestd = 0.0;
    for (int k = 0; k < row.nnz; ++k) {
        double a, d;
        if (!oriented(k, &a, &d)) continue;
        if (d <= a * theta && a > besta) {
            best = k;
            besta = a;
            bestd = d;
        }
    }
    if (best < 0) return 1;
    const int j = row.ind[best];
    g->pivj = j;
    g->rowpivcoe = row.val[best];
    double t = bestd / besta;
    g->zerostep = 0;
    if (!(t > 0.0)) {
        t = 0.0;
        g->zerostep = 1;
    }
    g->mrat = t;
    return 0;
}

} // extern "C"
