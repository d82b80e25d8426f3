/* Row deletion: a removed row keeps its entries, marked (class 10, flag
 * LPD_RF_REMOVED); its columns lose a live entry, may get a one-sided lock
 * class, and may be handed to the singleton-column check. */
#include "presolve/mip/toolkit.h"

namespace {

constexpr int kLockRescanLimit = 99;

/* One-sided lock class of column j from its live rows (3 only up-locks, 4
 * only down-locks); nothing at an equality or excluded row. */
void relock(lpdata *lp, int j)
{
    const lmat *ac = lp->acol;
    int up = 0, down = 0;
    for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p) {
        const int i = ac->subs[p];
        const double a = ac->vals[p];
        if (a == 0.0 || (lp->rflag[i] & LPD_RF_REMOVED)) continue;
        if (lp->rtype[i] == LPD_ROW_E || (lp->rflag[i] & LPD_RF_NONLIN)) return;
        const double v = a * static_cast<double>(lp->rtype[i]);
        up += v > 0.0;
        down += v < 0.0;
    }
    if (up > 0 && down == 0) lp->colcla[j] = 3;
    else if (up == 0 && down > 0) lp->colcla[j] = 4;
}

void list_column(lpdata *lp, int j, int *list_count, int *list, int mark)
{
    if (!list) return;
    if (!mark) {
        list[(*list_count)++] = j;
    } else if (lp->colcla && lp->colcla[j] > 0) {
        lp->colcla[j] = static_cast<int16_t>(-lp->colcla[j]);
        list[(*list_count)++] = j;
    }
}

bool above2(int rc) { return static_cast<unsigned>(rc) > 2u; }

} // namespace

extern "C" {

int delete_row2(int row, mippre_data *pd, double *lbrec, double *ubrec, mippre_size *counts, int check_singletons,
                int wl_cap, int *worklist, int *list_count, int *list, int mark)
{
    lpdata *lp = pd->lpdata;
    const lmat *ar = lp->arow;
    lp->rclass[row] = 10;
    lp->rflag[row] |= LPD_RF_REMOVED;
    const int beg = ar->adjlist[row], end = ar->adjlist[row + 1];
    if (counts) --counts->ncons;
    if (beg == end) return 0;
    for (int p = beg; p < end; ++p) {
        const int j = ar->subs[p];
        if (pd->colstat[j] < 0 || ar->vals[p] == 0.0) continue;
        --pd->colstat[j];
        if (counts) --counts->nnz;
        if (lp->colcla && lp->colcla[j] > 0 && lp->colcla[j] != 2 && pd->colstat[j] <= kLockRescanLimit)
            relock(lp, j);
    }
    if (!check_singletons) return 0;
    for (int p = beg; p < end; ++p) {
        const int j = ar->subs[p];
        if (pd->colstat[j] != 1 || ar->vals[p] == 0.0) continue;
        const int rc = mip_check_singleton_col(pd, pd->stack, pd->pam, counts, 0, j, 1, wl_cap, worklist, lbrec, ubrec);
        if (above2(rc)) return rc;
        if (pd->colstat[j] == -1) list_column(lp, j, list_count, list, mark);
    }
    return 0;
}

int delete_row(int row, mippre_data *pd, mippre_size *counts, int check_singletons, int wl_cap, int *worklist,
               int *list_count, int *list, int mark)
{
    return delete_row2(row, pd, nullptr, nullptr, counts, check_singletons, wl_cap, worklist, list_count, list, mark);
}

int mip_check_cols_in_row(int row, mippre_data *pd, mippre_size *counts, int wl_cap, int *worklist, int *list_count,
                          int *list, int column_limit)
{
    lpdata *lp = pd->lpdata;
    const lmat *ar = lp->arow, *ac = lp->acol;
    int result = 0;
    for (int p = ar->adjlist[row]; p < ar->adjlist[row + 1]; ++p) {
        const int j = ar->subs[p];
        if (j >= column_limit || pd->colstat[j] != 1 || ar->vals[p] == 0.0) continue;
        int h = -1;
        for (int q = ac->adjlist[j]; q < ac->adjlist[j + 1]; ++q) {
            h = ac->subs[q];
            if (ac->vals[q] != 0.0 && !(lp->rflag[h] & LPD_RF_REMOVED)) break;
        }
        const int rc = mip_check_singleton_col(pd, pd->stack, pd->pam, counts, 0, j, 1, wl_cap, worklist, nullptr,
                                               nullptr);
        if (above2(rc)) return rc;
        if (rc == 1 || rc == 2) result = 1;
        if (pd->colstat[j] == -1 && list && h >= 0 && (lp->rflag[h] & LPD_RF_REMOVED) && h != row)
            list[(*list_count)++] = h;
    }
    return result;
}

} // extern "C"
