/* Least forms of neighbouring services not built yet: the duplicate and
 * dominance reductions find nothing; the row maxima are recorded (weak: the
 * working data's own definition replaces it). */
#include <cmath>
#include <utility>

#include "presolve/mip/neighbours.h"

extern "C" {

__attribute__((weak)) void lpdata_set_rmax(lpdata *lp, double *rmax, const int *colstat)
{
    const lmat *ar = lp->arow;
    for (int i = 0; i < lp->m; ++i) {
        double best = 0.0;
        for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p) {
            const int j = ar->subs[p];
            if (ar->vals[p] != 0.0 && (!colstat || colstat[j] >= 0)) best = std::fmax(best, std::fabs(ar->vals[p]));
        }
        rmax[i] = best;
    }
}

__attribute__((weak)) double kxgcdf(double a, double b, double eps)
{
    double hi = std::fabs(a), lo = std::fabs(b);
    if (lo > hi) std::swap(hi, lo);
    if (std::fabs(hi - lo) < std::fmin(eps, 1e-10)) return hi;
    if (lo == 0.0) return 0.0;
    const double tol = eps * lo, half = 0.5 * tol;
    double scale = 1.0;
    for (int step = 0; step < 5; ++step) {
        if (step > 0) {
            hi *= 10.0;
            lo *= 10.0;
            scale *= 10.0;
        }
        if (hi > 1e8) return 0.0;
        const auto integral = [&](double x) { return x <= static_cast<int>(x + half) + tol; };
        if (!integral(lo) || !integral(hi)) continue;
        int p = static_cast<int>(hi + tol), q = static_cast<int>(lo + tol);
        while (p % q != 0) {
            const int r = p % q;
            p = q;
            q = r;
        }
        return q / scale;
    }
    return 0.0;
}

__attribute__((weak)) int kxgcde(int a, int b)
{
    int x = a < 0 ? -a : a, y = b < 0 ? -b : b;
    if (a == 0 || b == 0) return b != 0 ? y : x;
    while (x % y != 0) {
        const int r = x % y;
        x = y;
        y = r;
    }
    return y;
}

int mippre_check_dup_sing(mippre_data *, poststack *, const BandBPam *, mippre_size *, int, int *, void *, int)
{
    return 0;
}

int mip_check_j_dup_row2(mippre_data *, int, poststack *, const BandBPam *, mippre_size *, void *, void *, int *, int,
                         int *, int *)
{
    return 0;
}

} // extern "C"
