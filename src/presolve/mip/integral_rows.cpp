/* Integral data of rows and the conversion of a continuous column that
 * takes only integer values into an integer column. */
#include <climits>
#include <cmath>

#include "presolve/mip/neighbours.h"
#include "presolve/mip/toolkit.h"

extern "C" {

int test_row_int_data(const lpdata *lp, const ipdata *ip, const uint8_t *cand, const int *colstat, double *scale,
                      int i, double t, double e, int skip, int *ncand)
{
    *scale = 1.0;
    *ncand = 0;
    if (lp->rflag[i] & LPD_RF_NONLIN) return 0;
    const lmat *ar = lp->arow;
    const int beg = ar->adjlist[i], end = ar->adjlist[i + 1];
    int n = 0, k = 0;
    for (int p = beg; p < end; ++p) {
        const int j = ar->subs[p];
        const double a = std::fabs(ar->vals[p]);
        if (j == skip || colstat[j] < 0 || a <= t) continue;
        if (a > 1e8) return 0;
        ++n;
        if (ip->col2int[j] >= 0) {
            ++k;
        } else if (cand && cand[j]) {
            ++k;
            ++*ncand;
        }
        if (a < *scale) *scale = a;
    }
    if (n == 0 || k < n) {
        *scale = 1.0;
        return 0;
    }
    bool all_equal = true;
    for (int p = beg; p < end; ++p) {
        const int j = ar->subs[p];
        const double a = std::fabs(ar->vals[p]);
        if (j == skip || colstat[j] < 0 || a <= t) continue;
        const double q = a / *scale;
        const double m = std::trunc(q + e);
        if (q > 1e8 || std::fabs(q - m) > (std::fabs(m) + 1.0) * t) return 0;
        if (std::fabs(a - *scale) >= t) all_equal = false;
    }
    return all_equal ? 2 : 1;
}

namespace {

/* GCD test over the taken entries of row i (both forms). */
int gcd_test(const lpdata *lp, const ipdata *ip, const int *colstat, int *igcd, double *rgcd, int i, double s,
             double t, double e, int *ncont, const uint8_t *cand, const double *lo, const double *up, int skip,
             bool bounds_form)
{
    *igcd = 1;
    *rgcd = 1.0;
    *ncont = 0;
    if (lp->rflag[i] & LPD_RF_NONLIN) return 0;
    const lmat *ar = lp->arow;
    int result = 1, taken = 0;
    bool huge = false, fractional = false;
    for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p) {
        const int j = ar->subs[p];
        double a = ar->vals[p];
        if (a == 0.0 || colstat[j] < 0) continue;
        if (bounds_form && (j == skip || lo[j] == up[j])) continue;
        if (s != 1.0) a /= s;
        const double m = a >= -e ? std::trunc(a + e) : std::trunc(a - e);
        const double aa = std::fabs(a);
        if (aa > 1e8) huge = true;
        const int mi = std::fabs(m) < 2147483647.0 ? static_cast<int>(std::fabs(m)) : 0;
        if (taken++ == 0) {
            *igcd = mi;
            *rgcd = aa;
        } else {
            *igcd = kxgcde(*igcd, mi);
            if (*rgcd != 0.0) *rgcd = kxgcdf(*rgcd, aa, 1e-7);
        }
        const bool integral = ip->col2int[j] >= 0 || (cand && cand[j]);
        if (!integral) {
            ++*ncont;
        } else if (std::fabs(a - m) > (std::fabs(m) + 1.0) * t) {
            result = -1;
            fractional = true;
        }
    }
    if (taken == 0 || *ncont > 0) return fractional ? -1 : 0;
    if (huge) {
        *igcd = bounds_form ? 0 : 1;
        *rgcd = 0.0;
        if (!bounds_form) return 0;
    }
    return result;
}

} // namespace

int test_row_int_gcd(const lpdata *lp, const ipdata *ip, const int *colstat, int *igcd, double *rgcd, int i,
                     double t, double e, int, int *ncont, const uint8_t *cand)
{
    return gcd_test(lp, ip, colstat, igcd, rgcd, i, 1.0, t, e, ncont, cand, nullptr, nullptr, -1, false);
}

int test_row_int_gcd_bounds(const lpdata *lp, const ipdata *ip, const int *colstat, int *igcd, double *rgcd, int i,
                            double s, double t, double e, int *ncont, const uint8_t *cand, const double *lo,
                            const double *up, int skip)
{
    return gcd_test(lp, ip, colstat, igcd, rgcd, i, s, t, e, ncont, cand, lo, up, skip, true);
}

int mip_make_j_int(int j, mippre_data *pd, poststack *stack, const BandBPam *pam, mippre_size *counts)
{
    lpdata *lp = pd->lpdata;
    ipdata *ip = pd->ipdata;
    const double inttol = pam ? pam->inttol : 1e-6;
    const double g = std::fmax(inttol, 1e-6), tau = std::fmax(pam ? pam->feas_tol : 1e-7, 1e-5);
    const double l = pd->lb[j], u = pd->ub[j];
    if (l <= -1e8) return 0;
    if (u >= 1e8 && u < 1e30) return 0;
    if (ip->col2int[j] >= 0 || ip->nint >= ip->nslot) return 0;

    /* integer bounds: the rounded values (inward up to the tolerances) */
    double hl = l < 0.0 ? std::floor(l + g) : std::floor(l);
    if (l >= hl + tau) hl += 1.0;
    if (hl > l) {
        lpdata_update_row_lp_lbound(lp, j, l, hl);
        pd->lb[j] = hl;
        if (hl > u + 0.5) return -1;
    }
    const bool up_inf = u >= 1e30;
    double hu = u;
    if (!up_inf) {
        hu = std::floor(u + g);
        if (u >= hu + 1.0 - tau) hu += 1.0;
        if (u > hu) {
            lpdata_update_row_lp_ubound(lp, j, u, hu);
            pd->ub[j] = hu;
            if (pd->lb[j] > hu + 0.5) return -1;
        }
    }
    if (hl == hu) return 0;

    /* append to the integer columns */
    const int p = ip->nint;
    ip->intcol[p] = j;
    ip->col2int[j] = p;
    ip->ilb[p] = static_cast<int>(hl);
    lpdata_update_row_lp_lbound(lp, j, pd->lb[j], 0.0);
    pd->lb[j] = hl;
    if (up_inf) {
        ip->iub[p] = INT_MAX;
    } else {
        ip->iub[p] = static_cast<int>(hu);
        lpdata_update_row_lp_ubound(lp, j, pd->ub[j], 0.0);
        pd->ub[j] = hu;
    }
    ++ip->nint;
    if (ip->ilb[p] == 0 && ip->iub[p] == 1) {
        if (pd->isbin) pd->isbin[j] = 1;
        if (counts) ++counts->nbin;
    }
    if (counts) ++counts->nint;
    if (ip->ilb[p] != 0) lpdata_update_row_lbound(lp, j, 0, ip->ilb[p]);
    if (ip->iub[p] != INT_MAX) lpdata_update_row_ubound(lp, j, 0, ip->iub[p]);
    if (pd->cwork) mippre_intcand(pd)[j] = 1;

    if (pd->lb[j] != 0.0) {
        const double d = pd->lb[j];
        if (move_mul_j(pd, j, lp, ip, pd->rhs, pd->cost, d, 1.0, pd->lb, pd->ub, 0, pam, stack, 0, 0))
            return MIPPRE_NOSTACK;
    }
    return 1;
}

} // extern "C"
