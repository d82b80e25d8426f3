/* Integer bound tightening of one column and the write-back of a new
 * integer bound.  Rounded bounds are computed in double and stored only
 * when they lie within the int range: a bound beyond it is not applied. */
#include <cmath>

#include "mip/data/lpdata.h"
#include "mip/data/lpdata_int.h"
#include "mip/data/tightening_int.h"

bool lpd_tight_data(lpdata *lp, KXmodel model, const double **rhs, double **lb, double **ub, double *work)
{
    if (*rhs && *lb && *ub) return true;
    const int n = lp->n, m = lp->m;
    double *wr = work, *wl = work + m, *wu = work + m + n;
    if (*rhs && *lb && !*ub) {
        if (KXgetLPData(model, nullptr, nullptr, nullptr, wr, nullptr, nullptr, nullptr, nullptr, nullptr, wl, wu))
            return false;
    } else if (!*lb) {
        if (KXgetLPData(model, nullptr, nullptr, nullptr, wr, nullptr, nullptr, nullptr, nullptr, nullptr, wl, wu))
            return false;
    } else {
        if (KXgetLPData(model, nullptr, nullptr, nullptr, wr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr))
            return false;
        *rhs = wr;
        return true;
    }
    *rhs = wr;
    *lb = wl;
    *ub = wu;
    return true;
}

void lpd_write_int_bound(lpdata *lp, KXmodel model, int j, int k, bool upper, int value, int *ilb, int *iub,
                         double *lb, double *ub, int writeback, int modelwrite)
{
    const double v = value;
    if (upper) {
        lpdata_update_row_ubound(lp, j, iub[k], value);
        if (model && modelwrite) KXmodifyUpperBounds(model, 1, &j, &v);
        if (writeback) ub[j] = v;
        iub[k] = value;
    } else {
        lpdata_update_row_lbound(lp, j, ilb[k], value);
        if (model && modelwrite) KXmodifyLowerBounds(model, 1, &j, &v);
        if (writeback) lb[j] = v;
        ilb[k] = value;
    }
}

int lpd_tight_int_column(lpdata *lp, KXmodel model, int j, int k, int useobj, const int *col2int, double tol,
                         double objlo, double objhi, int *ilb, int *iub, const double *rhs, double *lb, double *ub,
                         const int *colstat, int writeback, int modelwrite)
{
    const double rtol = std::fmax(10 * tol, 1e-4);
    const bool lfin = ilb[k] >= -2147483646;
    const bool ufin = iub[k] < 2147483646;
    const double curlb = lfin ? ilb[k] : -1e30, curub = ufin ? iub[k] : 1e30;
    const lpd::Col col = lpd::column(lp, lp->model, j);
    int haslb = 0, hasub = 0, lbrow = -2, ubrow = -2;
    double nl = curlb, nu = curub;
    find_imply_bounds_int(j, lp, lb, ub, rhs, col2int, objlo, objhi, curlb, curub, 1e-6, ilb, iub, useobj, col.len,
                          col.rows, col.vals, colstat, lfin, ufin, &haslb, &hasub, &nl, &nu, &lbrow, &ubrow);
    recal_new_bounds(lp, lb, ub, rhs, col2int, ilb, curlb, curub, objlo, objhi, iub, colstat, &haslb, &hasub, &nl, &nu,
                     j, lbrow, ubrow, lfin, ufin);
    bool L = haslb, U = hasub;
    double newilb = curlb, newiub = curub;
    if (L) {
        if (lfin && nl < ilb[k]) nl = ilb[k];
        const double f = std::fabs(nl) >= 4503599627370496.0 ? nl : std::floor(nl);
        newilb = nl - rtol > f ? f + 1 : f;
        if (newilb < -2147483646.0) L = false;
    }
    if (!L && lfin) newilb = ilb[k];
    if (U) {
        if (ufin && nu > iub[k]) nu = iub[k];
        const double f = std::floor(nu);
        newiub = nu + rtol > f + 1 ? f + 1 : f;
        if (newiub > 2147483645.0) U = false;
    }
    if (!U && ufin) newiub = iub[k];
    if ((lfin || L) && (ufin || U) && newiub < newilb) return -1;
    int result = 0;
    /* a bound beyond the int range is not applied */
    if (L && newilb > ilb[k] && newilb <= 2147483645.0) {
        lpd_write_int_bound(lp, model, j, k, false, static_cast<int>(newilb), ilb, iub, lb, ub, writeback, modelwrite);
        result = ilb[k] == iub[k] ? 2 : 1;
    }
    if (U && std::fmin(newiub, 2147483645.0) < iub[k] && newiub >= -2147483645.0) {
        lpd_write_int_bound(lp, model, j, k, true, static_cast<int>(std::fmin(newiub, 2147483645.0)), ilb, iub, lb, ub,
                            writeback, modelwrite);
        result = ilb[k] == iub[k] ? 2 : 1;
    }
    return result;
}
