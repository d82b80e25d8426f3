/* Semi-free rows: inequality rows that their one-way columns (classes 3
 * and 4) can always satisfy, and the reclassification of the columns that
 * only such rows lock. */
#include <cmath>
#include <cstdlib>

#include "mip/data/lpdata_int.h"
#include "mip/data/root_analyses.h"

namespace {

constexpr int kSkipRow = LPD_RF_SEMIFREE | LPD_RF_DEFINED | LPD_RF_NONLIN | LPD_RF_IMPLMARK | LPD_RF_REMOVED;

inline int row_col(int j) { return j < 0 ? ~j : j; }
inline bool one_way(int cls) { return cls == 3 || cls == 4; }

/* Sums of row r over its one-way columns; the row's verdict: 2 semi-free,
 * 1 nearly free, 0 neither. */
int examine(const lpdata *lp, const int16_t *colcla, const int *colstat, const double *lb, const double *ub, int r)
{
    const lmat *ar = lp->arow;
    const bool ge = lp->rtype[r] < 0;
    double side = ge ? lp->rres_min[r] : lp->rres_max[r];
    int f = ge ? lp->rnfin_min[r] : lp->rnfin_max[r];
    double D = 0.0;
    int u = 0;
    for (int q = ar->adjlist[r]; q < ar->adjlist[r + 1]; ++q) {
        const int c = row_col(ar->subs[q]);
        const double b = ar->vals[q];
        /* zero entries are no terms of the activity bounds */
        if (b == 0.0 || !one_way(colcla[c]) || (colstat && colstat[c] < 0)) continue;
        ++u;
        const bool lo_side = ge ? b > 0.0 : b < 0.0; /* the lower bound gives this side's contribution */
        if (lo_side) {
            D += b * ub[c];
            if (lb[c] > -LPD_REAL_INF) side += b * lb[c], --f;
        } else {
            D += b * lb[c];
            if (ub[c] < LPD_REAL_INF) side += b * ub[c], --f;
        }
    }
    if (lp->rnterm[r] - u != f + 1) return 0;
    if (ge) {
        if (side <= D + 1e-10) return 2;
        if (D > (1.0 + std::fabs(side)) * 1e-4) return 1;
    } else {
        if (side >= D - 1e-10) return 2;
        if (D < -(1.0 + std::fabs(side)) * 1e-4) return 1;
    }
    return 0;
}

double cost_of(KXmodel model, const lpdata *lp, const double *cost, int j)
{
    if (cost) return cost[j];
    if (model && model->obj_coef) return model->obj_coef[j];
    return lpd::obj_coef(lp, j);
}

}  // namespace

int lpdata_set_semi_free_row(KXmodel model, lpdata *lp, int16_t *colcla, const uint8_t *rowcls, const int * /*col2int*/,
                             const int *colstat, const double *lb, const double *ub, const double *cost,
                             const double * /*rhs*/)
{
    const int n = lp->n, m = lp->m;
    for (int i = 0; i < m; ++i) lp->rflag[i] &= ~(LPD_RF_SEMIFREE | LPD_RF_IMPLMARK);
    int marked = 0;
    for (int k = 0; k < n; ++k) {
        if (colstat && colstat[k] <= 0) continue;
        const int cls = colcla[k];
        if (!one_way(cls)) continue;
        const lpd::Col ck = lpd::column(lp, model, k);
        for (int t = 0; t < ck.len; ++t) {
            const int r = ck.rows[t];
            const double a = ck.vals[t];
            if (r < 0 || r >= m || (lp->rflag[r] & kSkipRow) || std::abs(lp->rtype[r]) != 1 || a == 0.0) continue;
            const int before = lp->rflag[r];
            lp->rflag[r] |= LPD_RF_IMPLMARK;
            int verdict;
            if ((cls == 3 && lb[k] <= -1e30) || (cls == 4 && ub[k] >= 1e30)) {
                verdict = 2;
            } else if (before & LPD_RF_UNSAFE) {
                continue;
            } else {
                verdict = examine(lp, colcla, colstat, lb, ub, r);
            }
            if (verdict == 0) continue;
            lp->rflag[r] = before | LPD_RF_IMPLMARK | (verdict == 2 ? LPD_RF_SEMIFREE : LPD_RF_NEARFREE);
            ++marked;
        }
    }

    if (marked > 0) {
        for (int l = 0; l < n; ++l) {
            if (colstat && colstat[l] < 0) continue;
            const int cls = colcla[l];
            if ((cls != 6 && cls != 23 && cls != 24) || (lp->cflag[l] & LPD_CF_NONLIN)) continue;
            int cnt = 0, nup = 0, ndn = 0, nr = 0, nupr = 0, ndnr = 0;
            const lpd::Col cl = lpd::column(lp, model, l);
            for (int t = 0; t < cl.len; ++t) {
                const int r = cl.rows[t];
                if (r < 0 || r >= m) continue;
                const int s = lp->rtype[r];
                if ((rowcls && rowcls[r] == 10) || s == LPD_ROW_N || (lp->rflag[r] & LPD_RF_SEMIFREE)) continue;
                const double v = cl.vals[t] * s;
                const bool far = !(lp->rflag[r] & LPD_RF_NEARFREE);
                ++cnt;
                if (far) ++nr;
                if (v > 0.0) {
                    ++nup;
                    if (far) ++nupr;
                } else if (v < 0.0) {
                    ++ndn;
                    if (far) ++ndnr;
                }
            }
            const bool costup = cost_of(model, lp, cost, l) * lp->objsign >= 0.0;
            if (cnt == 0) {
                colcla[l] = costup ? 17 : 18;
                lp->cflag[l] |= LPD_CF_FREEROWS_ONLY;
            } else if (nup == cnt) {
                colcla[l] = 17;
            } else if (ndn == cnt) {
                colcla[l] = 18;
            } else if (nr == 0) {
                colcla[l] = costup ? 19 : 20;
            } else if (nupr == nr) {
                colcla[l] = 19;
            } else if (ndnr == nr) {
                colcla[l] = 20;
            }
        }
    }
    for (int i = 0; i < m; ++i) lp->rflag[i] &= ~(LPD_RF_IMPLMARK | LPD_RF_NEARFREE);
    return marked;
}
