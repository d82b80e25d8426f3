/* Helpers shared by the working-data files: column access with the model's
 * matrix as fallback, the objective coefficient of a column, and the bound
 * sources of the activity computations. */
#ifndef KORVA_MIP_DATA_LPDATA_INT_H
#define KORVA_MIP_DATA_LPDATA_INT_H

#include <cmath>

#include "mip/data/lpdata.h"
#include "model/model.h"

namespace lpd {

/* The entries of one column: from acol, else from the model's matrix. */
struct Col {
    const int *rows = nullptr;
    const double *vals = nullptr;
    int len = 0;
};

inline Col column(const lpdata *lp, KXmodel model, int j)
{
    Col c;
    if (lp->acol) {
        const int s = lp->acol->adjlist[j];
        c.rows = lp->acol->subs + s;
        c.vals = lp->acol->vals + s;
        c.len = lp->acol->adjlist[j + 1] - s;
    } else if (model && model->col_beg) {
        const int s = model->col_beg[j];
        c.rows = model->row_ndx + s;
        c.vals = model->coef + s;
        c.len = model->col_len[j];
    }
    return c;
}

/* Objective coefficient of column j as the incremental code reads it. */
inline double obj_coef(const lpdata *lp, int j)
{
    if (lp->obj_dense) return lp->obj_dense[j];
    if (lp->obj_model && lp->obj_model->obj_coef) return lp->obj_model->obj_coef[j];
    return 0.0;
}

/* Bounds of column j with their finiteness, from the integer arrays when
 * the column maps to an integer entity. */
struct Bnd {
    double l, u;
    bool lfin, ufin;
};

inline Bnd bounds(int j, const double *lb, const double *ub, const int *col2int, const int *ilb,
                  const int *iub)
{
    Bnd b;
    const int e = col2int ? col2int[j] : -1;
    if (e >= 0) {
        b.l = static_cast<double>(ilb[e]);
        b.u = static_cast<double>(iub[e]);
        b.lfin = ilb[e] >= LPD_INT_LB_INF;
        b.ufin = iub[e] < LPD_INT_UB_INF;
    } else {
        b.l = lb[j];
        b.u = ub[j];
        b.lfin = b.l > -LPD_REAL_INF;
        b.ufin = b.u < LPD_REAL_INF;
    }
    return b;
}

/* Activity accumulator of one row or the objective. */
struct Acc {
    int nterm = 0, nfin_max = 0, nfin_min = 0;
    double res_max = 0.0, res_min = 0.0;

    void start(double b, int rtype)
    {
        nterm = nfin_max = nfin_min = 0;
        res_max = res_min = b;
        if (rtype == LPD_ROW_L) {
            ++nterm;
            ++nfin_min;
        } else if (rtype == LPD_ROW_G) {
            ++nterm;
            ++nfin_max;
        }
    }

    /* One term with coefficient a (nonzero); guard: rows only. */
    void term(double a, const Bnd &b, bool guard)
    {
        ++nterm;
        const bool lo_to_min = a > 0.0;
        if (b.lfin) {
            double p = a * b.l;
            if (guard && std::fabs(b.l) > 1e15) p *= 1.0000000000000002;
            if (lo_to_min) {
                ++nfin_min;
                res_min -= p;
            } else {
                ++nfin_max;
                res_max -= p;
            }
        }
        if (b.ufin) {
            double p = a * b.u;
            if (guard && std::fabs(b.u) > 1e15) p *= 1.0000000000000002;
            if (lo_to_min) {
                ++nfin_max;
                res_max -= p;
            } else {
                ++nfin_min;
                res_min -= p;
            }
        }
    }
};

}  // namespace lpd

#endif
