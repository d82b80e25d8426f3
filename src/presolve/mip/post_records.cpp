/* Record writers of the MIP presolve that read its work data: column shifts,
 * binary complements and eliminations through a row.  A record's size is
 * what the writer keeps: the entries are counted before the space is
 * reserved, so every record parses whatever the row holds. */
#include <cassert>

#include "presolve/mip/toolkit.h"

namespace {

void drop_vertex(mippre_data *pd, int j)
{
    if (pd->cgraph && j < pd->cgraph->ncols) cgraph_delete_vertex(pd->cgraph, j, 1);
}

} // namespace

extern "C" {

int store_post_bound_move(int j, poststack *stack, mippre_data *pd, double d)
{
    int *ip = nullptr;
    double *rp = nullptr;
    if (!post_reserve_record(stack, 2, 1, &ip, &rp)) return 0;
    rp[0] = d;
    ip[0] = j;
    ip[1] = POST_SHIFT;
    post_mark_column(stack, j);
    pd->bound_moved = 1;
    return 1;
}

int store_invbin_poststack(mippre_data *pd, poststack *stack, int j_signed, int k)
{
    int *ip = nullptr;
    double *rp = nullptr;
    if (!post_reserve_record(stack, 3, 0, &ip, &rp)) return 0;
    const int j = j_signed < 0 ? ~j_signed : j_signed;
    ip[0] = k;
    ip[1] = j_signed;
    ip[2] = POST_COMPLEMENT;
    drop_vertex(pd, j);
    post_mark_column(stack, j);
    post_mark_column(stack, k);
    return 1;
}

int store_elimination_row(mippre_data *pd, poststack *stack, lpdata *lp, const double *lo, const double *up,
                          double *obj, double a_j, const double *rhs, int *colstat, int consume, int i, int j,
                          mippre_size *counts, int t)
{
    const lmat *ar = lp->arow;
    const int beg = ar->adjlist[i], end = ar->adjlist[i + 1];
    auto kept = [&](int p) {
        const int k = ar->subs[p];
        return k != j && colstat[k] >= 0 && ar->vals[p] != 0.0;
    };
    int m = 0;
    for (int p = beg; p < end; ++p) m += kept(p);
    assert(m < lp->rnterm[i] || (lp->rflag[i] & LPD_RF_UNSAFE));

    int *ip = nullptr;
    double *rp = nullptr;
    if (!post_reserve_record(stack, m + 4, m + 4, &ip, &rp)) return 0;
    drop_vertex(pd, j);
    int q = 0;
    for (int p = beg; p < end; ++p) {
        const int k = ar->subs[p];
        post_mark_column(stack, k);
        if (!kept(p)) continue;
        const double a = ar->vals[p];
        ip[q] = k;
        rp[q] = a;
        ++q;
        if (obj) obj[k] -= a * obj[j] / a_j;
        if (consume) {
            --colstat[k];
            if (counts) --counts->nnz;
        }
    }
    ip[m] = m;
    ip[m + 1] = t;
    ip[m + 2] = j;
    ip[m + 3] = POST_ELIM_ROW;
    rp[m] = a_j;
    rp[m + 1] = rhs[i];
    rp[m + 2] = lo[j];
    rp[m + 3] = up[j];
    post_mark_column(stack, j);
    return 1;
}

int store_elimination_row2(mippre_data *pd, poststack *stack, const double *lo, const double *up, const mip_spvec *row,
                           int b, double r, double a_j)
{
    const int j = b < 0 ? ~b : b;
    int m = 0;
    for (int p = 0; p < row->n; ++p) m += row->ind[p] != j && row->val[p] != 0.0;
    int *ip = nullptr;
    double *rp = nullptr;
    if (!post_reserve_record(stack, m + 4, m + 4, &ip, &rp)) return 0;
    drop_vertex(pd, j);
    int q = 0;
    for (int p = 0; p < row->n; ++p) {
        const int k = row->ind[p];
        post_mark_column(stack, k);
        if (k == j || row->val[p] == 0.0) continue;
        ip[q] = k;
        rp[q] = row->val[p];
        ++q;
    }
    ip[m] = m;
    ip[m + 1] = 0;
    ip[m + 2] = j;
    ip[m + 3] = POST_ELIM_ROW;
    rp[m] = a_j;
    rp[m + 1] = r;
    rp[m + 2] = lo[j];
    rp[m + 3] = up[j];
    post_mark_column(stack, j);
    return 1;
}

} // extern "C"
