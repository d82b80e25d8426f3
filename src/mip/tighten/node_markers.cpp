/* Node markers: for every integer column, the node on the current path
 * that holds its lower-bound and its upper-bound modification, so that a
 * fixing made at the node rewrites that node instead of inserting one
 * more.  Only the part of the path that belongs to the node's subtree
 * alone is marked: a node above the first branching point also holds the
 * sibling's subproblem, and rewriting it would change that too. */
#include <algorithm>
#include <vector>

#include "mip/bnb/bnb_services.h"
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

/* Moves between nodes climb one level at a time: a child lies at its
 * parent's depth (a node inserted below it) or one deeper.  A node cut
 * out of a chain leaves its child two levels below its new parent; this
 * puts x and everything below it back in step, keeping each equal-depth
 * link equal and every other link one level deep. */
void close_depth_gaps(bnb *b, int x)
{
    node *nodes = b->node_pool.nodes;
    const int p = nodes[x].parent;
    if (p < 0) return;
    struct item {
        int v, old_parent_depth;
    };
    std::vector<item> stack;
    /* x's old step to its new parent counts as one level */
    stack.push_back({x, nodes[x].depth > nodes[p].depth ? nodes[x].depth - 1 : nodes[x].depth});
    while (!stack.empty()) {
        const item it = stack.back();
        stack.pop_back();
        node &v = nodes[it.v];
        const int old = v.depth;
        const int pd = nodes[v.parent].depth;
        v.depth = pd + (old > it.old_parent_depth ? 1 : 0);
        if (v.depth == old && it.v != x) continue; /* nothing moved below */
        if (v.flags & NODE_HAS_LEFT) stack.push_back({v.left, old});
        if (v.flags & NODE_HAS_RIGHT) stack.push_back({v.right, old});
    }
}

/* Cuts path node v (one child) out: the child takes v's place under v's
 * parent and receives v's fixing chain at the end of its own. */
void cut_out(bnb *b, int v)
{
    node_pool &pool = b->node_pool;
    const node &r = pool.nodes[v];
    const int c = (r.flags & NODE_HAS_LEFT) ? r.left : r.right;
    node_transfer_bin_node(v, c, b);
    if (node_delete_from_tree(v, b)) {
        node_remove(v, b);
        close_depth_gaps(b, c);
    }
}

int sibling_walk(bnb *b, int nd, int *mark_lb, int *mark_ub, int *buf, int buflen);

/* Whether path node v's bound change may move down into its descendant d
 * (same column, same side).  Not when the working LP lies on the
 * single-child chain strictly between them (it holds v's change alone,
 * and the next move away would never undo it), nor when a node between
 * them touches that column too (its undo restores the value v set, which
 * would then be in force above it), or changes bounds of several columns
 * at once. */
bool may_merge(const bnb *b, int v, int d)
{
    const node *nodes = b->node_pool.nodes;
    const int j = nodes[v].mod_index;
    const int n = b->lpdata.n;
    for (int x = nodes[d].parent; x >= 0 && x != v; x = nodes[x].parent) {
        if (x == b->nnum) return false;
        const node &r = nodes[x];
        if ((r.mod_kind == MOD_UB || r.mod_kind == MOD_LB) && r.mod_index == j) return false;
        if (r.mod_kind == MOD_GUB || r.mod_kind == MOD_GUB_FIX) return false;
        for (int e = r.bin_list; e >= 0; e = b->node_pool.bins[e].next) {
            const int code = b->node_pool.bins[e].code;
            if ((code >= 0 ? code : ~code) == j && j < n) return false;
        }
    }
    return true;
}

}  // namespace

int bnb_setup_node_markers(bnb *b, int nd, int *mark_lb, int *mark_ub, int *buf, int buflen, int tidy_depth,
                           int hoist)
{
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
                int *m = kind == MOD_UB ? mark_ub : mark_lb;
                if (m[k] == 0) {
                    m[k] = v + 1;
                } else if (can_cut && may_merge(b, v, m[k] - 1)) {
                    /* a deeper node D changes the same bound: it now starts
                     * from the value before both changes and ends at the
                     * tighter one (both hold in D's subtree) */
                    node &rv = pool.nodes[v];
                    node &D = pool.nodes[m[k] - 1];
                    D.mod_old = rv.mod_old;
                    D.mod_new.i = kind == MOD_UB ? std::min(D.mod_new.i, rv.mod_new.i)
                                                 : std::max(D.mod_new.i, rv.mod_new.i);
                    cut_out(b, v);
                }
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
    if (!hoist || !marking) return 0;
    return sibling_walk(b, nd, mark_lb, mark_ub, buf, buflen);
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

int only_child(const node &v)
{
    return (v.flags & NODE_HAS_LEFT) ? v.left : v.right;
}

/* Takes entry e out of node v's chain (prev: the entry before it, -1 at
 * the head) and releases it. */
void drop_entry(bnb *b, int v, int prev, int e)
{
    node_pool &pool = b->node_pool;
    const int next = pool.bins[e].next;
    if (prev < 0) pool.nodes[v].bin_list = next;
    else pool.bins[prev].next = next;
    node_free_binNode(&pool, e);
}

/* Releases the first entry of v's chain with this code. */
void drop_code(bnb *b, int v, int code)
{
    node_pool &pool = b->node_pool;
    for (int e = pool.nodes[v].bin_list, prev = -1; e >= 0; prev = e, e = pool.bins[e].next)
        if (pool.bins[e].code == code) {
            drop_entry(b, v, prev, e);
            return;
        }
}

/* A path node whose change the global bounds now hold leaves the tree
 * when nothing else needs it: not the node the markers were set for, no
 * chain left once it is passed on, not where the LP is, not open. */
bool drop_void_node(bnb *b, int v, int keep)
{
    node &r = b->node_pool.nodes[v];
    if (v == keep || r.mod_old.i != r.mod_new.i || !removable(b, v)) return false;
    const int c = children(r) == 1 ? only_child(r) : -1;
    /* its chain passes down to its only child: the LP holds both or
     * neither (v is not the LP node); passed up to a parent that is the LP
     * node it would count as applied there without being so */
    if (c >= 0) node_transfer_bin_node(v, c, b);
    if (b->node_pool.nodes[v].bin_list >= 0) return false;
    if (!node_delete_from_tree(v, b)) return false;
    node_remove(v, b);
    if (c >= 0) close_depth_gaps(b, c);
    return true;
}

/* One bound of node v, old value w at the top now: its start moves to the
 * global bound (the undo never reopens beyond it anyway). */
void start_from(node &v, bool upper, int w)
{
    v.mod_old.i = upper ? std::min(v.mod_old.i, w) : std::max(v.mod_old.i, w);
}

/* The sibling step under the root: what the node's side and the other
 * subtree of the root both impose becomes a global bound, the looser of
 * the two where they differ, and the records it makes void leave the
 * tree.  Every open node lies below the marked path node on the node's
 * side or below the sibling chain node on the other, so the bound holds
 * for all of them.  Node indices are re-read after every step. */
int sibling_walk(bnb *b, int nd, int *mark_lb, int *mark_ub, int *buf, int buflen)
{
    node_pool &pool = b->node_pool;
    const int n = b->lpdata.n, nint = b->ipdata.nint;
    const int *col2int = b->ipdata.col2int;
    int T = pool.nodes[nd].parent, below = nd;
    while (T >= 0 && children(pool.nodes[T]) < 2) below = T, T = pool.nodes[T].parent;
    /* only at the root do common changes become global bounds */
    if (T < 0 || T != b->top_node) return 0;
    const node &tn = pool.nodes[T];
    const int S = tn.left == below ? tn.right : tn.left;
    int *atone = nullptr, *atzero = nullptr;
    if (buf && buflen >= 2 * nint && (pool.nodes[S].bin_list >= 0 || children(pool.nodes[S]) > 0)) {
        atone = buf;
        atzero = buf + nint;
        std::fill(buf, buf + 2 * static_cast<size_t>(nint), 0);
        for (int v = nd; v != T; v = pool.nodes[v].parent)
            if (pool.nodes[v].bin_list >= 0) set_bin_marker(b, v, atone, atzero);
    }
    for (int node2 = S; node2 >= 0;) {
        /* fixings both sides hold */
        if (atone) {
            for (int e = pool.nodes[node2].bin_list, prev = -1; e >= 0;) {
                const int code = pool.bins[e].code, next = pool.bins[e].next;
                const int j = code >= 0 ? code : ~code;
                const int k = j < n ? col2int[j] : -1;
                int *mk = k >= 0 ? &(code >= 0 ? atone : atzero)[k] : nullptr;
                if (mk && *mk) {
                    global_int_bound(b, j, code < 0, code < 0 ? 0 : 1);
                    drop_code(b, *mk - 1, code);
                    *mk = 0;
                    drop_entry(b, node2, prev, e);
                } else {
                    prev = e;
                }
                e = next;
            }
        }
        if (children(pool.nodes[node2]) == 0) return 0;
        /* a fixing of the sibling against a bound change of the node's side
         * in the same direction: the looser of the two is global */
        for (int e = pool.nodes[node2].bin_list, prev = -1; e >= 0;) {
            const int code = pool.bins[e].code, next = pool.bins[e].next;
            const int j = code >= 0 ? code : ~code;
            const int k = j < n ? col2int[j] : -1;
            const bool upper = code < 0;
            int *mk = k >= 0 ? &(upper ? mark_ub : mark_lb)[k] : nullptr;
            if (!mk || *mk == 0) {
                prev = e;
                e = next;
                continue;
            }
            const int D = *mk - 1;
            const int fixed = upper ? 0 : 1;
            const int dnew = pool.nodes[D].mod_new.i;
            const int w = upper ? std::max(fixed, dnew) : std::min(fixed, dnew);
            global_int_bound(b, j, upper, w);
            if (w == fixed) drop_entry(b, node2, prev, e);
            else prev = e;
            start_from(pool.nodes[D], upper, w);
            if (pool.nodes[D].mod_old.i == pool.nodes[D].mod_new.i) {
                *mk = 0;
                (void)drop_void_node(b, D, nd);
            }
            e = next;
        }
        /* one bound changed on both sides */
        const int next = children(pool.nodes[node2]) == 1 ? only_child(pool.nodes[node2]) : -1;
        {
            const node &r2 = pool.nodes[node2];
            const int kind = r2.mod_kind, j = r2.mod_index;
            const int k = (kind == MOD_UB || kind == MOD_LB) && j >= 0 && j < n ? col2int[j] : -1;
            int *mk = k >= 0 ? &(kind == MOD_UB ? mark_ub : mark_lb)[k] : nullptr;
            if (mk && *mk && r2.mod_old.i != r2.mod_new.i) {
                const bool upper = kind == MOD_UB;
                const int D = *mk - 1;
                const int a = pool.nodes[D].mod_new.i, c = r2.mod_new.i;
                const int w = upper ? std::max(a, c) : std::min(a, c);
                global_int_bound(b, j, upper, w);
                start_from(pool.nodes[node2], upper, w);
                start_from(pool.nodes[D], upper, w);
                if (pool.nodes[D].mod_old.i == pool.nodes[D].mod_new.i) {
                    *mk = 0;
                    (void)drop_void_node(b, D, nd);
                }
                (void)drop_void_node(b, node2, nd);
            }
        }
        node2 = next;
    }
    return 0;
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
        const node &rt = b->node_pool.nodes[root];
        if (rt.flags & NODE_HAS_LEFT) close_depth_gaps(b, rt.left);
        if (rt.flags & NODE_HAS_RIGHT) close_depth_gaps(b, rt.right);
    }
    /* the chain under the root's left child is compacted, and what the
     * root's two subtrees share becomes global */
    const node &r = b->node_pool.nodes[root];
    if (children(r) != 2) return;
    int bottom = r.left;
    while (children(b->node_pool.nodes[bottom]) == 1) bottom = only_child(b->node_pool.nodes[bottom]);
    const int nint = b->ipdata.nint;
    std::vector<int> own;
    int *marks = b->int_work;
    if (!marks || b->int_work_len < 2 * nint) {
        own.resize(2 * static_cast<size_t>(nint) + 1);
        marks = own.data();
    }
    (void)bnb_setup_node_markers(b, bottom, marks, marks + nint, reinterpret_cast<int *>(b->dbl_work),
                                 b->dbl_work ? 2 * b->dbl_work_len : 0, 0, 1);
}
