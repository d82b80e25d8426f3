/* Row activity bounds computed from scratch: one row, a range of rows, or
 * the objective, stored in the working data or handed back. */
#include <cmath>

#include "mip/data/lpdata.h"
#include "mip/data/lpdata_int.h"

namespace {

/* Accumulates row i over arow; a negative column index stands for ~index. */
lpd::Acc row_acc(const lpdata *lp, double b, const double *lb, const double *ub, const int *col2int,
                 const int *ilb, const int *iub, int i, const int *colstat, int skipcol, double *askip)
{
    lpd::Acc acc;
    const int rt = lp->rtype[i] == LPD_ROW_N ? LPD_ROW_E : lp->rtype[i];
    acc.start(b, rt);
    if (askip) *askip = 0.0;
    const lmat *ar = lp->arow;
    for (int t = ar->adjlist[i]; t < ar->adjlist[i + 1]; ++t) {
        int j = ar->subs[t];
        if (j < 0) j = ~j;
        const double a = ar->vals[t];
        if (j == skipcol) {
            if (askip) *askip = a;
            continue;
        }
        if (colstat && colstat[j] < 0) continue;
        if (a == 0.0) continue;
        acc.term(a, lpd::bounds(j, lb, ub, col2int, ilb, iub), true);
    }
    return acc;
}

void store_row(lpdata *lp, int i, const lpd::Acc &acc)
{
    lp->rnupd[i] = 0;
    lp->rnterm[i] = acc.nterm;
    lp->rnfin_min[i] = acc.nfin_min;
    lp->rnfin_max[i] = acc.nfin_max;
    lp->rres_min[i] = acc.res_min;
    lp->rres_max[i] = acc.res_max;
}

void irow_store(lpdata *lp, double b, const double *lb, const double *ub, const int *col2int, const int *ilb,
                const int *iub, int i, const int *colstat)
{
    if (lp->rflag[i] & LPD_RF_UNSAFE) --lp->nunsafe;
    lp->rflag[i] &= ~(LPD_RF_UNSAFE | LPD_RF_BIGCHG);
    if (lp->rnl && (lp->rnl[i] & LPD_RNL_NONLIN)) lp->rflag[i] |= LPD_RF_NONLIN;
    store_row(lp, i, row_acc(lp, b, lb, ub, col2int, ilb, iub, i, colstat, -1, nullptr));
}

/* One column-wise pass over rows start..m-1 (flags set by the caller). */
void range_pass(lpdata *lp, KXmodel model, int start, const double *rhs, const double *lb, const double *ub,
                const int *col2int, const int *ilb, const int *iub)
{
    const int m = lp->m;
    for (int i = start; i < m; ++i) {
        lpd::Acc acc;
        acc.start(rhs[i], lp->rtype[i] == LPD_ROW_N ? LPD_ROW_E : lp->rtype[i]);
        lp->rnupd[i] = 0;
        lp->rnterm[i] = acc.nterm;
        lp->rnfin_min[i] = acc.nfin_min;
        lp->rnfin_max[i] = acc.nfin_max;
        lp->rres_min[i] = lp->rres_max[i] = rhs[i];
        lp->rabsmax[i] = 0.0;
    }
    for (int j = 0; j < lp->n; ++j) {
        const lpd::Col c = lpd::column(lp, model, j);
        if (c.len <= 0) continue;
        const lpd::Bnd b = lpd::bounds(j, lb, ub, col2int, ilb, iub);
        for (int t = 0; t < c.len; ++t) {
            const int i = c.rows[t];
            const double a = c.vals[t];
            if (i < start || i >= m || lp->rtype[i] == LPD_ROW_N || a == 0.0) continue;
            if (std::fabs(a) > lp->rabsmax[i]) lp->rabsmax[i] = std::fabs(a);
            lpd::Acc acc;
            acc.term(a, b, true);
            lp->rnterm[i] += acc.nterm;
            lp->rnfin_min[i] += acc.nfin_min;
            lp->rnfin_max[i] += acc.nfin_max;
            lp->rres_min[i] += acc.res_min;
            lp->rres_max[i] += acc.res_max;
        }
    }
}

lpd::Acc obj_acc(const lpdata *lp, const double *lb, const double *ub, const double *dense, const int *col2int,
                 const int *ilb, const int *iub, const int *colstat, int skipcol)
{
    lpd::Acc acc;
    const auto one = [&](int j, double c) {
        if (j == skipcol || (colstat && colstat[j] < 0) || std::fabs(c) <= lp->zerotol) return;
        acc.term(c, lpd::bounds(j, lb, ub, col2int, ilb, iub), false);
    };
    if (dense) {
        for (int j = 0; j < lp->n; ++j) one(j, dense[j]);
    } else {
        for (int k = 0; k < lp->obj_nnz; ++k) one(lp->obj_ind[k], lp->obj_val[k]);
    }
    return acc;
}

}  // namespace

void lpdata_setup_rowbounds_irow(lpdata *lp, const double *rhs, const double *lb, const double *ub,
                                 const int *col2int, const int *ilb, const int *iub, int i, const int *colstat)
{
    irow_store(lp, rhs[i], lb, ub, col2int, ilb, iub, i, colstat);
}

void lpdata_setup_rowbounds_irow_prob(KXmodel model, lpdata *lp, const double *lb, const double *ub,
                                      const double *rhs, const int *col2int, const int *ilb, const int *iub, int i)
{
    const double b = rhs ? rhs[i] : model->rhs[i];
    irow_store(lp, b, lb, ub, col2int, ilb, iub, i, nullptr);
}

void lpdata_setup_rowbounds_irow2(const lpdata *lp, const double *rhs, const double *lb, const double *ub,
                                  const int *col2int, const int *ilb, const int *iub, int i, const int *colstat,
                                  int skipcol, int *nterm, int *nfin_max, int *nfin_min, double *res_max,
                                  double *res_min, double *askip)
{
    const lpd::Acc acc = row_acc(lp, rhs[i], lb, ub, col2int, ilb, iub, i, colstat, skipcol, askip);
    *nterm = acc.nterm;
    *nfin_max = acc.nfin_max;
    *nfin_min = acc.nfin_min;
    *res_max = acc.res_max;
    *res_min = acc.res_min;
}

int lpdata_setup_rowbounds(lpdata *lp, KXmodel model, double *work, int start, const int *col2int,
                           const int *ilb, const int *iub)
{
    const int n = lp->n;
    double *lb = work, *ub = work + n, *rhs = work + 2 * static_cast<long>(n);
    /* Read first: a failed read leaves every row as it was. */
    if (KXgetLPData(model, nullptr, nullptr, nullptr, rhs, nullptr, nullptr, nullptr, nullptr, nullptr, lb, ub))
        return 0;
    for (int i = start; i < lp->m; ++i) lp->rflag[i] = lp->rnl ? (lp->rnl[i] & LPD_RNL_NONLIN) : 0;
    range_pass(lp, model, start, rhs, lb, ub, col2int, ilb, iub);
    lpdata_setup_rowbounds_obj(lp, lb, ub, col2int, ilb, iub, nullptr);
    return 1;
}

int lpdata_setup_rowbounds2(lpdata *lp, KXmodel model, double *rhsbuf, int start, const double *lb,
                            const double *ub, const int *col2int, const int *ilb, const int *iub)
{
    if (KXgetLPData(model, nullptr, nullptr, nullptr, rhsbuf, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr))
        return 0;
    const int clear = LPD_RF_UNSAFE | LPD_RF_REMOVED | LPD_RF_IMPLMARK | LPD_RF_NONLIN | LPD_RF_BIGCHG;
    for (int i = start; i < lp->m; ++i) {
        lp->rflag[i] &= ~clear;
        if (lp->rnl) lp->rflag[i] |= lp->rnl[i] & LPD_RNL_NONLIN;
    }
    range_pass(lp, model, start, rhsbuf, lb, ub, col2int, ilb, iub);
    if (start == 0) lpdata_setup_rowbounds_obj(lp, lb, ub, col2int, ilb, iub, nullptr);
    return 1;
}

void lpdata_setup_rowbounds_obj(lpdata *lp, const double *lb, const double *ub, const int *col2int,
                                const int *ilb, const int *iub, const int *colstat)
{
    lp->obj_flags = lp->obj_nnl ? static_cast<uint32_t>(LPD_RF_NONLIN) : 0u;
    lp->obj_nupd = 0;
    const double *dense = colstat && lp->obj_dense ? lp->obj_dense : nullptr;
    const lpd::Acc acc = obj_acc(lp, lb, ub, dense, col2int, ilb, iub, colstat, -1);
    lp->obj_nterm = acc.nterm;
    lp->obj_nfin_min = acc.nfin_min;
    lp->obj_nfin_max = acc.nfin_max;
    lp->obj_res_min = acc.res_min;
    lp->obj_res_max = acc.res_max;
}

void lpdata_setup_rowbounds_obj2(const lpdata *lp, const double *lb, const double *ub, const int *col2int,
                                 const int *ilb, const int *iub, const int *colstat, int skipcol, int *nterm,
                                 int *nfin_max, int *nfin_min, double *res_max, double *res_min)
{
    const lpd::Acc acc = obj_acc(lp, lb, ub, nullptr, col2int, ilb, iub, colstat, skipcol);
    *nterm = acc.nterm;
    *nfin_max = acc.nfin_max;
    *nfin_min = acc.nfin_min;
    *res_max = acc.res_max;
    *res_min = acc.res_min;
}

void lpdata_setup_rowbounds_obj3(const lpdata *lp, const double *lb, const double *ub, const double *cost,
                                 const int *col2int, const int *ilb, const int *iub, const int *colstat,
                                 int skipcol, int *nterm, int *nfin_max, int *nfin_min, double *res_max,
                                 double *res_min)
{
    const lpd::Acc acc = obj_acc(lp, lb, ub, cost, col2int, ilb, iub, colstat, skipcol);
    *nterm = acc.nterm;
    *nfin_max = acc.nfin_max;
    *nfin_min = acc.nfin_min;
    *res_max = acc.res_max;
    *res_min = acc.res_min;
}
