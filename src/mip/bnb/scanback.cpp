/* Scan-back of an infeasible node: relaxes the decisions of the node's
 * ancestors one level at a time while the node's own decision stays in
 * force, and tests the rows' activity bounds.  When the node's decision
 * alone (with the bounds of the top) makes the rows infeasible, the
 * opposite bound holds for the whole search.
 *
 * A proof at a lower level hangs the opposite decision in below the
 * proven ancestor (a contra node over its whole subtree); the working LP
 * then sits at the ancestor above it, which becomes nnum.
 *
 * This form proves levels by the row test only (no tightening and no LP
 * re-solve, so no scan-back solves an LP).  Every proof uses only the
 * decisions still in force; without a proof the working LP is left at the
 * node as the caller had it. */
#include <algorithm>
#include <cmath>

#include "mip/bnb/bnb_services.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "mip/bnb/node_loop.h"
#include "mip/branch/branching.h"
#include "mip/nodes/model_calls.h"
#include "mip/nodes/modification.h"
#include "mip/nodes/node_tree.h"
#include "model/model.h"

namespace {

int g_lp_solves = 0;

node &nd_of(bnb *b, int i) { return b->node_pool.nodes[i]; }

int root_of(const bnb *b)
{
    if (b->parts.n_parts != 0 && b->parts.part_root) return b->parts.part_root[b->parts.cur_part];
    return b->top_node;
}

bool rows_infeasible(bnb *b)
{
    const double tol = b->tol.feas_tol;
    for (int i = 0; i < b->lpdata.m; ++i)
        if (is_row_infeas(&b->lpdata, i, tol) < 0) return true;
    return false;
}

/* The opposite of node nd's decision as a bound of the whole search. */
int tighten_for_good(bnb *b, int nd)
{
    const node &x = nd_of(b, nd);
    const int j = x.mod_index, k = b->ipdata.col2int[j];
    const int v = x.mod_new.i;
    int *ilb = b->ipdata.ilb, *iub = b->ipdata.iub;
    int rc = 0;
    if (x.mod_kind == MOD_UB) {
        const int nv = v + 1;
        if (nv > ilb[k]) {
            if (ilb[k] == iub[k]) --b->n_fixed_ints;
            lpdata_update_row_lbound(&b->lpdata, j, ilb[k], nv);
            ilb[k] = nv;
            if (ilb[k] == iub[k]) ++b->n_fixed_ints;
        }
        b->col_lb[j] = std::max(b->col_lb[j], static_cast<double>(nv));
        if (bnb_model_lb(b, j) < nv) {
            const double d = nv;
            rc = bnb_KXmodifyLowerBounds(b, 1, &j, &d);
        }
    } else {
        const int nv = v - 1;
        if (nv < iub[k]) {
            if (ilb[k] == iub[k]) --b->n_fixed_ints;
            lpdata_update_row_ubound(&b->lpdata, j, iub[k], nv);
            iub[k] = nv;
            if (ilb[k] == iub[k]) ++b->n_fixed_ints;
        }
        b->col_ub[j] = std::min(b->col_ub[j], static_cast<double>(nv));
        if (bnb_model_ub(b, j) > nv) {
            const double d = nv;
            rc = bnb_KXmodifyUpperBounds(b, 1, &j, &d);
        }
    }
    if (b->ipdata.bbwork3) {
        const bool fixed = b->col_lb[j] >= b->col_ub[j];
        b->ipdata.bbwork3[k] |= fixed && b->parts.n_parts == 0 ? 0x20 : 0x40;
    }
    return rc;
}

}  // namespace

#if defined(KORVA_TEST_HOOKS)
extern "C" int kxi_test_scanback_lp_count(void) { return g_lp_solves; }
#endif

int bnb_scanback_infeas(bnb *b, int nd, int *out_node, int use_basis, int force, int *err, int *path, int path_len,
                        int *bounds, int bound_len, int *out_removed)
{
    (void)use_basis;
    (void)bounds;
    *out_removed = 0;
    *err = 0;
    g_lp_solves = 0;
    *out_node = nd;
    if (!path || path_len < 2 || bound_len < b->ipdata.nint) return 0;
    if (const int rc = bnb_update_bounds_stack(b, b->dbl_work)) {
        *err = rc;
        return 0;
    }
    const node &x = nd_of(b, nd);
    const int kind = x.mod_kind, j = x.mod_index, v = x.mod_new.i;
    if (kind != MOD_UB && kind != MOD_LB) return 0;
    if (x.parent < 0 || nd == root_of(b)) return 0;
    if (v == x.mod_old.i) return 0;
    if (j < 0 || j >= b->lpdata.n || b->ipdata.col2int[j] < 0) return 0;
    if (!(b->col_lb[j] < b->col_ub[j])) return 0;
    if (kind == MOD_LB ? !(b->col_lb[j] < v && v <= b->col_ub[j]) : !(b->col_lb[j] <= v && v < b->col_ub[j]))
        return 0;
    const int L = b->strat.tree_reorder_level;
    const int d = x.depth;
    const bool deep = d > 5 * L && (x.nfrac > 10 || d > 50 || d > 10 * L);
    if (deep && !force) return 0;
    /* margin of the parent's bound against the incumbent */
    const node &par = nd_of(b, x.parent);
    const double base = par.bound + bnb_cal_non_tree_objbound(b, b->parts.cur_part);
    const double g = b->prune_obj >= 1e30 ? 1e30 : b->prune_obj - base;
    if (g <= (std::fabs(base) + 1) * 1e-5) return 0;

    /* relax the ancestors bottom-up, the node's decision kept in force */
    undo_modification(nd, b, 1, 0, 1);
    int len = 0, proven = -1;
    bool full = false;
    for (int a = x.parent; a >= 0 && nd_of(b, a).parent >= 0; a = nd_of(b, a).parent) {
        if (len >= path_len - 1) {
            full = true;
            break;
        }
        path[len++] = a;
        undo_modification(a, b, 1, 0, 1);
        int infeas = apply_modification(nd, b, 1, 0, 0);
        if (infeas > 0 || rows_infeasible(b)) proven = len - 1;
        undo_modification(nd, b, 1, 0, 0);
        (void)infeas;
    }
    int rc = 0;
    /* a proof that reaches a child of the top holds for the whole search */
    if (!full && proven >= 0 && proven == len - 1 && proven > 0) {
        /* the model first takes the relaxed bounds, so that the new bound
         * never crosses a bound of the node */
        rc = bnb_update_bounds_stack(b, b->dbl_work);
        if (rc == 0) rc = tighten_for_good(b, nd);
    }
    if (!full && proven >= 1 && proven < len - 1 && rc == 0) {
        /* a proof below the top: the opposite of the node's decision is hung
         * in below the proven ancestor, over all of its subtree, and the
         * working LP moves to the ancestor above it */
        const int anc = path[proven], above = path[proven + 1];
        for (int t = len - 1; t >= proven; --t) apply_modification(path[t], b, 1, 0, 1);
        int c = -1;
        if (node_make_contra_node(nd, b, &c, b->node_pool.nodes[anc].depth) == 0) {
            node_switch_children(anc, c, b);
            node &a = b->node_pool.nodes[anc], &cn = b->node_pool.nodes[c];
            cn.parent = anc;
            cn.bound = a.bound;
            a.left = c;
            a.right = -1;
            a.flags = static_cast<uint8_t>((a.flags & ~NODE_HAS_RIGHT) | NODE_HAS_LEFT);
            undo_modification(anc, b, 1, 0, 1);
            b->nnum = b->pnum = above;
            b->top_sol_loaded = 3;
            return 0;
        }
        /* no node left for the contra node: back to the node as it was */
        rc = KXERR_OUT_OF_MEMORY;
        for (int t = proven - 1; t >= 0; --t) apply_modification(path[t], b, 1, 0, 1);
    } else {
        /* back to the node, top-down */
        for (int t = len - 1; t >= 0; --t) apply_modification(path[t], b, 1, 0, 1);
    }
    apply_modification(nd, b, 1, 0, 1);
    if (rc) *err = rc;
    b->top_sol_loaded = 3;
    return 0;
}
