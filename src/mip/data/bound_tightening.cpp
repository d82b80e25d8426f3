/* Bound tightening from the row activity bounds: one sweep over the
 * continuous columns with real bounds, one over the integer columns with
 * integer bounds.  Every change goes to the incremental updates before the
 * next column is looked at. */
#include <climits>
#include <cmath>

#include "mip/data/lpdata.h"
#include "mip/data/lpdata_int.h"
#include "mip/data/tightening_int.h"

namespace {

bool negative(const int *st, int j)
{
    return st && st[j] < 0;
}

struct Cands {
    int haslb = 0, hasub = 0, lbrow = -2, ubrow = -2;
    double nl = 0.0, nu = 0.0;
};

Cands cont_candidates(lpdata *lp, int j, const double *lb, const double *ub, const double *rhs, int useobj,
                      const int *col2int, double objlo, double objhi, const int *ilb, const int *iub,
                      const int *colstat)
{
    Cands c;
    const lpd::Col col = lpd::column(lp, lp->model, j);
    const int lbfin = lb[j] > -LPD_REAL_INF, ubfin = ub[j] < LPD_REAL_INF;
    find_imply_bounds_cont(j, lp, lb, ub, rhs, col2int, objlo, objhi, lb[j], ub[j], ilb, iub, useobj, col.len,
                           col.rows, col.vals, colstat, lbfin, ubfin, &c.haslb, &c.hasub, &c.nl, &c.nu, &c.lbrow,
                           &c.ubrow);
    recal_new_bounds(lp, lb, ub, rhs, col2int, ilb, lb[j], ub[j], objlo, objhi, iub, colstat, &c.haslb, &c.hasub,
                     &c.nl, &c.nu, j, c.lbrow, c.ubrow, lbfin, ubfin);
    if (!c.haslb) c.nl = lb[j];
    if (!c.hasub) c.nu = ub[j];
    /* weaker candidates are dropped */
    if (c.hasub && ub[j] < LPD_REAL_INF && ub[j] < c.nu) c.hasub = 0, c.nu = ub[j];
    if (c.haslb && lb[j] > -LPD_REAL_INF && c.nl < lb[j]) c.haslb = 0, c.nl = lb[j];
    return c;
}

void set_ub(lpdata *lp, int j, double *ub, double v)
{
    lpdata_update_row_lp_ubound(lp, j, ub[j], v);
    ub[j] = v;
}

void set_lb(lpdata *lp, int j, double *lb, double v)
{
    lpdata_update_row_lp_lbound(lp, j, lb[j], v);
    lb[j] = v;
}

}  // namespace

int lpdata_lp_tighing(lpdata *lp, double *lb, double *ub, const double *rhs, int useobj, const int *col2int,
                      double objlo, double objhi, double tol, double fixtol, const int *ilb, const int *iub, int relax,
                      const int *colstat, const int *colstat2, int maxnnz, int *nchanged)
{
    const double minw = std::fmax(10 * tol, 1e-6);
    const double acttol = std::fmin(1e-6, tol / 10);
    *nchanged = 0;
    int result = 0;
    for (int j = 0; j < lp->n; ++j) {
        if (ub[j] - lb[j] < minw || negative(colstat, j) || negative(colstat2, j)) continue;
        if (col2int && col2int[j] >= 0) continue;
        const lpd::Col col = lpd::column(lp, lp->model, j);
        if (maxnnz > 0 && col.len > maxnnz) continue;
        Cands c = cont_candidates(lp, j, lb, ub, rhs, useobj, col2int, objlo, objhi, ilb, iub, colstat);
        bool U = c.hasub, L = c.haslb;
        double nu = c.nu, nl = c.nl;
        const bool ubfin = ub[j] < LPD_REAL_INF, lbfin = lb[j] > -LPD_REAL_INF;
        bool separate = true;
        if ((U || ubfin) && (L || lbfin)) {
            separate = false;
            if (nl > nu + tol * (std::fabs(nu) + 1)) {
                if (std::fabs(nu - nl) > minw) return -1;
                if (U && !L) nu = nl;
                else if (!U && L) nl = nu;
                else if (U && L) {
                    if (nl == 0.0) nu = 0.0;
                    else if (nl >= ub[j]) {
                        L = false;
                        if (nu <= lb[j]) U = false, nl = lb[j], nu = ub[j];
                        else nl = lb[j];
                    } else {
                        U = false;
                        nu = ub[j];
                    }
                }
                if (!U && !ubfin) separate = true;
            }
            if (!separate) {
                double v = NAN;
                bool fix = false;
                if (nu == nl) {
                    v = nl;
                    fix = true;
                } else {
                    const double d = nu - nl;
                    if (std::fabs(d) < (std::fabs(nu) + 1) * fixtol) {
                        bool pass = true;
                        for (int p = 0; p < col.len && pass; ++p) {
                            const int r = col.rows[p];
                            const bool both_nl = (lp->cflag[j] & LPD_CF_NONLIN) && (lp->rflag[r] & LPD_RF_NONLIN);
                            pass = (lp->rflag[r] & LPD_RF_REMOVED) || (!both_nl && std::fabs(col.vals[p] * d) <= acttol);
                        }
                        if (pass) {
                            const double mid = (nl + nu) / 2;
                            if (nl == 0.0 || mid == 0.0) v = 0.0;
                            else v = std::fmax(std::fmin(mid, ub[j]), lb[j]);
                            fix = !std::isnan(v);
                        }
                    }
                }
                if (fix) {
                    if (ub[j] != v) lpdata_update_row_lp_ubound(lp, j, ub[j], v);
                    if (lb[j] != v) lpdata_update_row_lp_lbound(lp, j, lb[j], v);
                    lb[j] = ub[j] = v;
                    result = 1;
                    ++*nchanged;
                    continue;
                }
                separate = true;
            }
        }
        if (!separate || nu < nl) continue;
        if (U) {
            if (ubfin) {
                if (nu < ub[j] - tol * std::fmax(1.0, std::fabs(ub[j]))) {
                    if (!relax && nu < 1e8) {
                        set_ub(lp, j, ub, nu);
                        result = 1;
                        ++*nchanged;
                    } else if (relax && ub[j] > 1e16) {
                        set_ub(lp, j, ub, 1e30);
                        result = 1;
                        ++*nchanged;
                    }
                }
            } else if (nu < 1e8 && !relax) {
                set_ub(lp, j, ub, nu);
                result = 1;
                ++*nchanged;
            }
        }
        if (L && lb[j] < 1e8) {
            if (!lbfin) {
                if (nl > -1e8 && !relax) {
                    set_lb(lp, j, lb, nl);
                    result = 1;
                }
            } else if (lb[j] < nl - tol * std::fmax(1.0, std::fabs(lb[j]))) {
                if (!relax && nl > -1e8) {
                    set_lb(lp, j, lb, nl);
                    result = 1;
                } else if (relax && lb[j] < -1e16) {
                    set_lb(lp, j, lb, -1e30);
                    result = 1;
                }
            }
        }
    }
    return result;
}

int lpdata_find_lp_tig_bound_j(int j, lpdata *lp, const double *lb, const double *ub, const double *rhs, int useobj,
                               double objlo, double objhi, double margin, const int *col2int, const int *ilb,
                               const int *iub, const int *colstat, const int *colstat2, double *newlb, double *newub,
                               int *haslb, int *hasub, int *lbrow, int *ubrow)
{
    *newlb = -1e30;
    *newub = 1e30;
    *haslb = *hasub = 0;
    *lbrow = *ubrow = -2;
    if (lb[j] == ub[j] || negative(colstat, j) || negative(colstat2, j) || (col2int && col2int[j] >= 0)) return 0;
    const Cands c = cont_candidates(lp, j, lb, ub, rhs, useobj, col2int, objlo, objhi, ilb, iub, colstat);
    *newlb = c.nl;
    *newub = c.nu;
    *haslb = c.haslb;
    *hasub = c.hasub;
    *lbrow = c.lbrow;
    *ubrow = c.ubrow;
    return (c.hasub && c.nu < ub[j] - margin) || (c.haslb && c.nl > lb[j] + margin) ? 1 : 0;
}

int lpdata_ip_tighing(lpdata *lp, KXmodel model, int nint, int useobj, const int *intcol, double tol, double objlo,
                      double objhi, const int *col2int, int *ilb, int *iub, const double *rhs, double *lb, double *ub,
                      double *work, const int *colstat, const int *colstat2, int *nfixed, int writeback,
                      int modelwrite)
{
    if (!lpd_tight_data(lp, model, &rhs, &lb, &ub, work)) return 0;
    int result = 0, fixed = 0;
    for (int k = 0; k < nint; ++k) {
        const int j = intcol[k];
        if (ilb[k] == iub[k] || negative(colstat, j) || negative(colstat2, j)) continue;
        const int r = lpd_tight_int_column(lp, model, j, k, useobj, col2int, tol, objlo, objhi, ilb, iub, rhs, lb, ub,
                                           colstat, writeback, modelwrite);
        if (r < 0) return -1;
        if (r > 0) {
            result = 1;
            if (ilb[k] == iub[k]) ++fixed;
        }
    }
    if (nfixed) *nfixed = fixed;
    return result;
}

int lpdata_ip_tighing_j(int j, lpdata *lp, KXmodel model, int useobj, const int *col2int, double tol, double objlo,
                        double objhi, int *ilb, int *iub, const double *rhs, double *lb, double *ub,
                        const int *colstat, int writeback)
{
    if (!col2int || col2int[j] < 0) return 0;
    const int k = col2int[j];
    if (ilb[k] == iub[k] || negative(colstat, j)) return 0;
    return lpd_tight_int_column(lp, model, j, k, useobj, col2int, tol, objlo, objhi, ilb, iub, rhs, lb, ub, colstat,
                                writeback, 1);
}
