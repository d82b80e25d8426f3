/* Big-M binaries, the exact-integrality test and the coefficient ratios of
 * the rows. */
#include <cmath>
#include <cstdlib>

#include "mip/data/lpdata_int.h"
#include "mip/data/root_analyses.h"

namespace {

inline int row_col(int j) { return j < 0 ? ~j : j; }

bool bigm_row_class(int t)
{
    switch (t) {
    case 7: case 8: case 9: case 12: case 17: case 19: case 20: case 21: case 27: case 33:
        return true;
    default:
        return false;
    }
}

inline bool is_binary(const ipdata *ip, int j)
{
    const int k = ip->col2int[j];
    return k >= 0 && ip->ilb[k] == 0 && ip->iub[k] == 1;
}

double model_cost(const lpdata *lp, int j)
{
    if (lp->model && lp->model->obj_coef) return lp->model->obj_coef[j];
    return lpd::obj_coef(lp, j);
}

int find_bigm(lpdata *lp, const ipdata *ip, const double *lb, const double *ub, const double *rhs, int *work,
              double M, double R, int bit)
{
    if (!ip || ip->nint == 0 || !lp->cflag || !(M < 1e30)) return 0;
    const lmat *ar = lp->arow;
    int count = 0;
    for (int i = 0; i < lp->m; ++i) {
        if ((lp->rflag[i] & LPD_RF_REMOVED) || !bigm_row_class(lp->rclass[i])) continue;
        double sq = 0.0;
        int ncont = 0;
        for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q) {
            if (ip->col2int[row_col(ar->subs[q])] >= 0) continue;
            sq += ar->vals[q] * ar->vals[q];
            ++ncont;
        }
        if (ncont == 0) continue;
        const double e = std::sqrt(sq) / ncont;
        double Y = rhs[i], Z = 0.0;
        int ncand = 0;
        for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q) {
            const int j = row_col(ar->subs[q]);
            const double a = ar->vals[q];
            if (is_binary(ip, j) && std::fabs(a) / e >= M)
                work[ncand++] = q;
            else if (lb[j] == ub[j])
                Y -= a * lb[j];
            else
                Z = std::fmax(Z, std::fabs(a));
        }
        if (ncand == 0 || ncand == ar->adjlist[i + 1] - ar->adjlist[i]) continue;
        for (int c = 0; c < ncand; ++c) {
            const int q = work[c];
            const int j = row_col(ar->subs[q]);
            const double a = ar->vals[q];
            if (lp->cflag[j] & bit) continue;
            const double S = std::fmax(Z, std::fmin(std::fabs(Y), std::fabs(Y - a)));
            const double tau = M * std::fmax(1.0, S / 100.0);
            if (std::fabs(a) / e >= tau) {
                lp->cflag[j] |= bit;
                ++count;
            }
        }
    }

    /* binaries that pay a fixed charge to open a continuous column */
    for (int p = 0; p < ip->nint; ++p) {
        const int j = ip->intcol[p];
        const lpd::Col cj = lpd::column(lp, lp->model, j);
        if (cj.len != 1 || (lp->cflag[j] & bit) || ip->ilb[p] != 0) continue;
        const double c = model_cost(lp, j) * lp->objsign;
        if (!(std::fabs(c) > lp->zerotol)) continue;
        const int r = cj.rows[0];
        if (r < 0 || r >= lp->m || !lp->rnterm || lp->rnterm[r] != 3 || std::abs(lp->rtype[r]) != 1) continue;
        double ao = 0.0;
        for (int q = ar->adjlist[r]; q < ar->adjlist[r + 1]; ++q) {
            if (ip->col2int[row_col(ar->subs[q])] < 0 && ar->vals[q] != 0.0) {
                ao = ar->vals[q];
                break;
            }
        }
        if (ao == 0.0) continue;
        const double arj = cj.vals[0];
        if (c > 0.0 && arj * lp->rtype[r] < 0.0 && std::fabs(arj / ao) >= R) {
            lp->cflag[j] |= bit;
            ++count;
        }
    }
    return count;
}

bool integral(double b, double tol)
{
    const double a = std::fabs(b);
    return std::fabs(std::trunc(a + 0.5) - a) <= tol;
}

}  // namespace

int lpdata_find_bigM_vars(lpdata *lp, const ipdata *ip, const double *lb, const double *ub, const double *rhs,
                          int *work, double M, double R)
{
    return find_bigm(lp, ip, lb, ub, rhs, work, M, R, LPD_CF_BIGM);
}

int lpdata_find_bigM_vars2(lpdata *lp, const ipdata *ip, const double *lb, const double *ub, const double *rhs,
                           int *work, double M, double R)
{
    return find_bigm(lp, ip, lb, ub, rhs, work, M, R, LPD_CF_BIGM2);
}

int lpdata_check_if_zero_tol_prg(const lpdata *lp, const ipdata *ip, KXmodel model, const double *lb,
                                 const double *ub)
{
    if (lp->has_nl) return 0;
    if (lp->m == 0) return 1;
    const double tol = std::fmax(lp->zerotol, 1e-10);
    const lmat *ar = lp->arow;
    const int n = lp->n;
    for (int i = 0; i < lp->m; ++i) {
        const int t = lp->rclass[i];
        if (lp->rtype[i] == LPD_ROW_N || t == 15 || t == 1 || t == 3 || t == 4 || t == 6 || t == 22 || t == 26 ||
            t == 28)
            continue;
        if (ip && ip->col2int && ip->col2int[n + i] >= 0) continue;
        if (!(lp->rflag[i] & LPD_RF_INTCOEF)) return 0;
        for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q) {
            const int j = row_col(ar->subs[q]);
            if (ar->vals[q] == 0.0 || (ip && ip->col2int && ip->col2int[j] >= 0)) continue;
            if (lp->cflag && (lp->cflag[j] & LPD_CF_PRODBIN)) continue;
            const lpd::Col cj = lpd::column(lp, model, j);
            if (cj.len != 1 || std::fabs(cj.vals[0]) != 1.0) return 0;
            if (lb[j] > -2147483646.0 && !integral(lb[j], tol)) return 0;
            if (ub[j] < 2147483645.0 && !integral(ub[j], tol)) return 0;
        }
    }
    return 1;
}

void lpdata_set_rmax(lpdata *lp, double *rmax, const int *colstat)
{
    const lmat *ar = lp->arow;
    lp->rratio_max = 1.0;
    lp->rratio_row = -1;
    for (int i = 0; i < lp->m; ++i) {
        double big = 0.0, hi = 0.0, lo = 0.0;
        bool any = false;
        for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q) {
            const int j = row_col(ar->subs[q]);
            const double v = std::fabs(ar->vals[q]);
            if (v != 0.0 && (!colstat || colstat[j] >= 0)) big = std::fmax(big, v);
            if (!any || v > hi) hi = v;
            if (!any || v < lo) lo = v;
            any = true;
        }
        rmax[i] = big;
        if (any && lo != 0.0 && hi / lo > lp->rratio_max) {
            lp->rratio_max = hi / lo;
            lp->rratio_row = i;
        }
    }
}
