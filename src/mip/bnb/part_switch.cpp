/* Switching between independent parts of a split problem: each part has
 * a tree of its own, and the search stays in a part until it holds a
 * solution, then moves on at least every 400 branches, parts without a
 * solution first.  The bounds of the columns of the part left are kept
 * for its return; the other parts' columns are at the top bounds. */
#include <algorithm>

#include "mip/bnb/bnb_services.h"
#include "mip/bnb/node_loop.h"
#include "mip/nodes/model_calls.h"
#include "mip/nodes/modification.h"
#include "mip/nodes/node_tree.h"
#include "model/model.h"

namespace {

bool part_open(bnb *b, int k) { return !heap_isEmpty(&b->parts.part_trees[k]); }

bool part_solved(const bnb *b, int k)
{
    const int s = b->parts.part_status[k];
    return s == 3 || s == 4;
}

/* Columns of part k: part_cols[part_end[k - 1] .. part_end[k]). */
void part_range(const bnb *b, int k, int *from, int *to)
{
    *from = k == 0 ? 0 : b->parts.part_end[k - 1];
    *to = b->parts.part_end[k];
}

/* Moves column j's bounds to (lo, up): the integer bounds and row activity
 * bounds, col_lb/col_ub, and the change lists for the model. */
void move_bounds(bnb *b, int j, double lo, double up, int *lidx, double *lval, int *nl, int *uidx, double *uval,
                 int *nu)
{
    const int k = b->ipdata.col2int[j];
    if (k >= 0) {
        int *ilb = b->ipdata.ilb, *iub = b->ipdata.iub;
        const int il = lo <= -2147483646.0 ? -2147483647 - 1 : static_cast<int>(lo);
        const int iu = up >= 2147483645.0 ? 2147483647 : static_cast<int>(up);
        const bool was_fixed = ilb[k] == iub[k];
        if (il != ilb[k]) {
            lpdata_update_row_lbound(&b->lpdata, j, ilb[k], il);
            ilb[k] = il;
        }
        if (iu != iub[k]) {
            lpdata_update_row_ubound(&b->lpdata, j, iub[k], iu);
            iub[k] = iu;
        }
        b->n_fixed_ints += (ilb[k] == iub[k]) - was_fixed;
    } else {
        if (lo != b->col_lb[j]) lpdata_update_row_lp_lbound(&b->lpdata, j, b->col_lb[j], lo);
        if (up != b->col_ub[j]) lpdata_update_row_lp_ubound(&b->lpdata, j, b->col_ub[j], up);
    }
    if (lo != b->col_lb[j]) {
        b->col_lb[j] = lo;
        lidx[*nl] = j;
        lval[(*nl)++] = lo;
    }
    if (up != b->col_ub[j]) {
        b->col_ub[j] = up;
        uidx[*nu] = j;
        uval[(*nu)++] = up;
    }
}

}  // namespace

int choose_new_tree(bnb *b, double *top_lb, double *top_ub, double *part_lb, double *part_ub, int *last_switch)
{
    bnb_update_bounds_stack(b, b->dbl_work);
    bnb_parts &P = b->parts;
    if (P.n_parts == 0 || !P.part_trees) return heap_isEmpty(&b->node_heap) && b->n_child == 0 && b->n_delay == 0 ? 0 : 1;
    /* 1., 2. */
    if (b->n_child > 0 || b->n_delay > 0) return 1;
    const int cur = P.cur_part;
    const bool empty = !part_open(b, cur);
    if (!part_solved(b, cur)) return empty ? 0 : 1;
    /* 3. */
    int any_open = -1, open_unsolved = -1;
    for (int k = 0; k < P.n_parts; ++k) {
        if (k == cur || !part_open(b, k)) continue;
        any_open = k;
        if (!part_solved(b, k)) open_unsolved = k;
    }
    if (any_open < 0) return empty ? 0 : 1;
    /* 4. */
    if (!(open_unsolved >= 0 || empty || *last_switch + 400 < b->Branch_count)) return 1;
    /* the LP goes to the part's root first; when it cannot move, the
     * search stays where it is */
    if (b->nnum >= 0 && b->nnum != P.part_root[cur] && node_constructLP(b->nnum, P.part_root[cur], b, nullptr) != 0)
        return 1;
    b->nnum = b->pnum = -1;
    int next = -1;
    for (int k = 0; k < P.n_parts && next < 0; ++k)
        if (k != cur && part_open(b, k) && !part_solved(b, k)) next = k;
    for (int k = cur + 1; k < P.n_parts && next < 0; ++k)
        if (part_open(b, k)) next = k;
    for (int k = 0; k < P.n_parts && next < 0; ++k)
        if (k != cur && part_open(b, k)) next = k;
    *last_switch = b->Branch_count;
    P.cur_part = next;
    b->node_pool.ref_bound = P.part_bound[next];
    b->nnum = b->pnum = P.part_root[next];
    /* 5. the part left keeps its bounds, the new one gets its own back,
     * every other part's columns are at the top bounds */
    if (top_lb && top_ub && part_lb && part_ub && b->int_work && b->dbl_work) {
        const int n = b->lpdata.n;
        int *lidx = b->int_work, *uidx = b->int_work + n;
        double *lval = b->dbl_work, *uval = b->dbl_work + n;
        int nl = 0, nu = 0;
        for (int k = 0; k < P.n_parts; ++k) {
            int from = 0, to = 0;
            part_range(b, k, &from, &to);
            for (int t = from; t < to; ++t) {
                const int j = P.part_cols[t];
                if (k == cur) {
                    const int q = b->ipdata.col2int[j];
                    part_lb[j] = q >= 0 ? (b->ipdata.ilb[q] <= -2147483646 ? -1e30 : b->ipdata.ilb[q]) : b->col_lb[j];
                    part_ub[j] = q >= 0 ? (b->ipdata.iub[q] >= 2147483645 ? 1e30 : b->ipdata.iub[q]) : b->col_ub[j];
                }
                if (k == next)
                    move_bounds(b, j, part_lb[j], part_ub[j], lidx, lval, &nl, uidx, uval, &nu);
                else
                    move_bounds(b, j, top_lb[j], top_ub[j], lidx, lval, &nl, uidx, uval, &nu);
            }
        }
        if (nl > 0) bnb_KXmodifyLowerBounds(b, nl, lidx, lval);
        if (nu > 0) bnb_KXmodifyUpperBounds(b, nu, uidx, uval);
    }
    return 1;
}
