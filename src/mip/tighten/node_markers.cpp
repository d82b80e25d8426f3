/* Node markers: for every integer column, the node on the current path
 * that holds its lower-bound and its upper-bound modification, so that a
 * fixing made at the node rewrites that node instead of inserting one
 * more.  Only the part of the path that belongs to the node's subtree
 * alone is marked: a node above the first branching point also holds the
 * sibling's subproblem, and rewriting it would change that too. */
#include <algorithm>
#include <vector>

#include "mip/nodes/model_calls.h"
#include "mip/nodes/modification.h"
#include "mip/nodes/node_tree.h"
#include "mip/tighten/tighten.h"
#include "model/model.h"

namespace {

int children(const node &v)
{
    return ((v.flags & NODE_HAS_LEFT) ? 1 : 0) + ((v.flags & NODE_HAS_RIGHT) ? 1 : 0);
}

/* A path node may leave the tree unless it is where the working LP is or
 * was last (the node loop still reads both), or an open node. */
bool removable(const bnb *b, int v)
{
    const node &r = b->node_pool.nodes[v];
    return v != b->nnum && v != b->pnum && v != b->top_node && !(r.flags & (NODE_IN_HEAP | NODE_IN_LIST));
}

/* Cuts path node v (one child) out: the child takes v's place under v's
 * parent and receives v's fixing chain at the end of its own. */
void cut_out(bnb *b, int v)
{
    node_pool &pool = b->node_pool;
    const node &r = pool.nodes[v];
    const int c = (r.flags & NODE_HAS_LEFT) ? r.left : r.right;
    node_transfer_bin_node(v, c, b);
    if (node_delete_from_tree(v, b)) node_remove(v, b);
}

}  // namespace

int bnb_setup_node_markers(bnb *b, int nd, int *mark_lb, int *mark_ub, int *buf, int buflen, int tidy_depth,
                           int hoist)
{
    (void)buf;
    (void)buflen;
    (void)hoist;
    node_pool &pool = b->node_pool;
    const int nint = b->ipdata.nint;
    const int n = b->lpdata.n;
    const int *col2int = b->int_index();
    const bool marking = mark_lb && mark_ub;
    if (marking) {
        std::fill(mark_lb, mark_lb + nint, 0);
        std::fill(mark_ub, mark_ub + nint, 0);
    }
    if (nd < 0) return 0;
    auto int_pos = [&](const node &r) {
        const int j = r.mod_index;
        return j >= 0 && j < n ? col2int[j] : -1;
    };
    {
        const node &r = pool.nodes[nd];
        const int k = int_pos(r);
        if (marking && k >= 0 && (r.mod_kind == MOD_UB || r.mod_kind == MOD_LB))
            (r.mod_kind == MOD_UB ? mark_ub : mark_lb)[k] = nd + 1;
    }
    int stop = -1;
    for (int v = pool.nodes[nd].parent; v >= 0;) {
        const node &r = pool.nodes[v];
        const int up = r.parent;
        const int kind = r.mod_kind;
        const bool bound_kind = kind == MOD_UB || kind == MOD_LB;
        if (children(r) >= 2) {
            /* the first branching point ends the walk.  A void one is kept
             * too: folding it into its parent would leave its other
             * subtree two levels below that parent, and moves between
             * nodes climb by depth one level at a time */
            stop = v;
            break;
        }
        if (up < 0) {
            stop = v;
            break;
        }
        const bool can_cut = removable(b, v);
        if (kind == MOD_NONE) {
            if (can_cut) cut_out(b, v);
        } else if (bound_kind) {
            const int j = r.mod_index;
            const int k = int_pos(r);
            if (k < 0 && j >= 0 && j < n && r.mod_old.i != r.mod_new.i) {
                /* a column out of the integer list: its change must stay
                 * within the top bounds */
                if (kind == MOD_UB && r.mod_new.i < b->col_lb[j] - 0.1) return -1;
                if (kind == MOD_LB && r.mod_new.i > b->col_ub[j] + 0.1) return -1;
            }
            int e = -1;
            const bool binary_fix = k >= 0 && r.mod_old.i != r.mod_new.i && b->col_lb[j] == 0.0 &&
                                    b->col_ub[j] == 1.0 &&
                                    ((kind == MOD_UB && r.mod_new.i == 0) || (kind == MOD_LB && r.mod_new.i == 1));
            if (k < 0 || r.mod_old.i == r.mod_new.i) {
                if (can_cut) cut_out(b, v);
            } else if (binary_fix && can_cut && node_get_freebinNode(&pool, &e) == 0 && e >= 0) {
                /* the fixing becomes an entry of the chain the child takes */
                node &rv = pool.nodes[v];
                pool.bins[e].code = kind == MOD_UB ? ~j : j;
                pool.bins[e].next = rv.bin_list;
                rv.bin_list = e;
                cut_out(b, v);
            } else if (marking) {
                /* the deepest change of a bound holds the marker; a higher
                 * one of the same bound stays where it is */
                int *m = kind == MOD_UB ? mark_ub : mark_lb;
                if (m[k] == 0) m[k] = v + 1;
            }
        }
        v = up;
    }
    /* the chain between the stopping node and the node hangs one level
     * below the stopping node */
    if (tidy_depth && stop >= 0 && children(pool.nodes[nd]) == 0) {
        const int d = pool.nodes[stop].depth;
        if (d < pool.nodes[nd].depth - 1) {
            for (int v = nd; v >= 0 && v != stop; v = pool.nodes[v].parent)
                if (pool.nodes[v].parent >= 0) pool.nodes[v].depth = d + 1;
        }
    }
    return 0;
}

void apply_bin_modification_top(int nd, bnb *b)
{
    node_pool &pool = b->node_pool;
    lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    const int n = lp.n;
    for (int e = pool.nodes[nd].bin_list; e >= 0; e = pool.bins[e].next) {
        const int code = pool.bins[e].code;
        if (code >= n) {
            /* the slack of row code - n fixed: the row holds as an equality */
            int r = code - n;
            if (r < lp.m && lp.rtype[r] != LPD_ROW_E && lp.rtype[r] != LPD_ROW_N && !(lp.rflag[r] & LPD_RF_ASEQ)) {
                lp.rflag[r] |= LPD_RF_ASEQ;
                char e_type = 'E';
                (void)KXmodifyConstraintType(b->model, 1, &r, &e_type);
            }
            continue;
        }
        const int j = code >= 0 ? code : ~code;
        const int k = ip.col2int[j];
        if (k < 0 || b->col_lb[j] == b->col_ub[j]) continue;
        ++b->nfix_pending;
        if (code < 0) {
            b->col_ub[j] = 0;
            if (ip.iub[k] >= 1) {
                lpdata_update_row_ubound(&lp, j, ip.iub[k], 0);
                ip.iub[k] = 0;
                const double v = 0;
                bnb_KXmodifyUpperBounds(b, 1, &j, &v);
            }
        } else {
            b->col_lb[j] = 1;
            if (ip.ilb[k] <= 0) {
                lpdata_update_row_lbound(&lp, j, ip.ilb[k], 1);
                ip.ilb[k] = 1;
                const double v = 1;
                bnb_KXmodifyLowerBounds(b, 1, &j, &v);
            }
        }
    }
}

namespace {

/* One bound of integer column j made global at the top: the top bound,
 * the integer bound with its activities and the working model follow. */
void global_int_bound(bnb *b, int j, int upper, int value)
{
    ipdata &ip = b->ipdata;
    const int k = ip.col2int[j];
    const bool was_free = b->col_lb[j] != b->col_ub[j];
    if (was_free && k >= 0) ip.bbwork3[k] &= 0xFC; /* its pseudocosts start again */
    if (upper) b->col_ub[j] = std::min(b->col_ub[j], static_cast<double>(value));
    else b->col_lb[j] = std::max(b->col_lb[j], static_cast<double>(value));
    if (was_free && b->col_lb[j] == b->col_ub[j]) ++b->nfix_pending;
    if (k < 0) return;
    if (upper && ip.iub[k] > b->col_ub[j]) {
        const int v = static_cast<int>(b->col_ub[j]);
        lpdata_update_row_ubound(&b->lpdata, j, ip.iub[k], v);
        ip.iub[k] = v;
        const double d = v;
        bnb_KXmodifyUpperBounds(b, 1, &j, &d);
    } else if (!upper && ip.ilb[k] < b->col_lb[j]) {
        const int v = static_cast<int>(b->col_lb[j]);
        lpdata_update_row_lbound(&b->lpdata, j, ip.ilb[k], v);
        ip.ilb[k] = v;
        const double d = v;
        bnb_KXmodifyLowerBounds(b, 1, &j, &d);
    }
}

/* The modification of node c made global. */
void apply_mod_top(bnb *b, int c)
{
    node rec = b->node_pool.nodes[c];
    lpdata &lp = b->lpdata;
    switch (rec.mod_kind) {
    case MOD_UB:
    case MOD_LB:
        if (rec.mod_index >= 0 && rec.mod_index < lp.n && rec.mod_old.i != rec.mod_new.i)
            global_int_bound(b, rec.mod_index, rec.mod_kind == MOD_UB, rec.mod_new.i);
        break;
    case MOD_RHS: {
        (void)rhs_apply(&rec, b);
        const int r = rec.mod_index;
        if (r >= 0 && r < lp.m) {
            const double now = bnb_model_rhs(b, r);
            if (now != b->row_rhs[r]) {
                b->row_rhs[r] = now;
                lp.rflag[r] |= LPD_RF_UNSAFE;
            }
        }
        break;
    }
    case MOD_ROWTYPE: (void)contype_apply(&rec, b); break;
    case MOD_CUT_LE: (void)contype_apply_le(&rec, b); break;
    case MOD_CUT_GE: (void)contype_apply_ge(&rec, b); break;
    case MOD_CUT_EQ: (void)contype_apply_eq(&rec, b); break;
    case MOD_COEF_GE: (void)coe_apply_ge(&rec, b, 0); break;
    case MOD_COEF_LE: (void)coe_apply_le(&rec, b, 0); break;
    default: break;
    }
}

}  // namespace

void bnb_compress_tree_top(bnb *b)
{
    if (b->parts.n_parts != 0 || b->top_node < 0) return;
    std::vector<double> spare;
    double *values = b->dbl_work;
    if (b->dbl_work_len < b->lpdata.n) {
        spare.resize(static_cast<size_t>(b->lpdata.n) + 1);
        values = spare.data();
    }
    (void)bnb_update_bounds_stack(b, values);
    const int root = b->top_node;
    for (;;) {
        const node &r = b->node_pool.nodes[root];
        if (children(r) != 1) break;
        const int c = (r.flags & NODE_HAS_LEFT) ? r.left : r.right;
        const node &cn = b->node_pool.nodes[c];
        /* only a node inserted to hold changes, with the subtree below it */
        if (!(cn.flags & NODE_CONTRA) || children(cn) == 0 || (cn.flags & (NODE_IN_HEAP | NODE_IN_LIST))) break;
        apply_bin_modification_top(c, b);
        apply_mod_top(b, c);
        node_switch_children(c, root, b);
        node_free_Node(&b->node_pool, c);
        if (b->nnum == c) b->nnum = b->pnum = root;
    }
}
