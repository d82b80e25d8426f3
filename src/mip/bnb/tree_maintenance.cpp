/* Housekeeping of the search tree: removing a node and splicing its
 * children in, collapsing chains of single-child nodes, moving and
 * de-duplicating binary fixings, and emptying the backtrack pool into the
 * node heap. */
#include <cassert>
#include <cmath>

#include "mip/bnb/bnb_services.h"
#include "mip/nodes/heap.h"
#include "mip/nodes/modification.h"
#include "mip/nodes/node_tree.h"

namespace {

inline int nchildren(const node &n) { return ((n.flags & NODE_HAS_LEFT) ? 1 : 0) + ((n.flags & NODE_HAS_RIGHT) ? 1 : 0); }

inline int only_child(const node &n) { return (n.flags & NODE_HAS_LEFT) ? n.left : n.right; }

}  // namespace

int remove_node(bnb *b, int bi, int c)
{
    node *nodes = b->node_pool.nodes;
    node &bn = nodes[bi];
    const int e = bn.parent;
    const int nkids = nchildren(bn);
    const bool sibling = e >= 0 && nchildren(nodes[e]) == 2;
    if (nkids == 2 && (sibling || e < 0)) {
        /* two children cannot take one child link */
        assert(!"remove_node: two children and a sibling");
        return KXERR_INTERNAL_ERROR;
    }
    if (e < 0) {
        if (nkids == 1) {
            const int g = only_child(bn);
            nodes[g].parent = -1;
            if (b->top_node == bi) b->top_node = g;
        }
    } else if (sibling) {
        node &pe = nodes[e];
        const bool is_left = (pe.flags & NODE_HAS_LEFT) && pe.left == bi;
        if (nkids == 1) {
            const int g = only_child(bn);
            (is_left ? pe.left : pe.right) = g;
            nodes[g].parent = e;
        } else {
            (is_left ? pe.left : pe.right) = -1;
            pe.flags &= static_cast<uint8_t>(~(is_left ? NODE_HAS_LEFT : NODE_HAS_RIGHT));
        }
    } else {
        node &pe = nodes[e];
        pe.flags &= static_cast<uint8_t>(~(NODE_HAS_LEFT | NODE_HAS_RIGHT));
        pe.left = pe.right = -1;
        if (nkids == 1) {
            const int g = only_child(bn);
            pe.left = g;
            pe.flags |= NODE_HAS_LEFT;
            nodes[g].parent = e;
        } else if (nkids == 2) {
            pe.left = bn.left, pe.right = bn.right;
            pe.flags |= NODE_HAS_LEFT | NODE_HAS_RIGHT;
            nodes[bn.left].parent = e;
            nodes[bn.right].parent = e;
        }
    }
    bn.flags &= static_cast<uint8_t>(~(NODE_HAS_LEFT | NODE_HAS_RIGHT));
    bn.left = bn.right = -1;
    node_remove(bi, b);
    if (c != -1) node_remove(c, b);
    return 0;
}

namespace {

/* Puts a literal at the head of node nd's chain; false without an entry. */
bool add_literal(bnb *b, int nd, int code, int *rc)
{
    int e = -1;
    if ((*rc = node_get_freebinNode(&b->node_pool, &e)) != 0) return false;
    b->node_pool.bins[e].code = code;
    b->node_pool.bins[e].next = b->node_pool.nodes[nd].bin_list;
    b->node_pool.nodes[nd].bin_list = e;
    return true;
}

}  // namespace

int bnb_compress_tree(bnb *b, int bi)
{
    bnb_update_bounds_stack(b, b->dbl_work);
    node_pool &pool = b->node_pool;
    for (;;) {
        if (nchildren(pool.nodes[bi]) != 1) return 0;
        const int e = only_child(pool.nodes[bi]);
        const node &en = pool.nodes[e];
        const int kind = en.mod_kind;
        if (kind != MOD_NONE && kind != MOD_UB && kind != MOD_LB && kind != MOD_GUB_FIX) return 0;
        if (kind == MOD_UB || kind == MOD_LB) {
            const int j = en.mod_index;
            const bool open = b->col_lb[j] == 0.0 && b->col_ub[j] == 1.0;
            const bool fixed = b->col_lb[j] == b->col_ub[j];
            if (!open && !fixed) return 0;
            const int k = b->ipdata.col2int[j];
            int rc = 0;
            if (kind == MOD_UB) {
                if (b->col_lb[j] > en.mod_new.i + 0.1) return 0;
                if (open && k >= 0 && b->ipdata.iub[k] == 1 && !add_literal(b, bi, ~j, &rc)) return rc;
            } else {
                if (b->col_ub[j] < en.mod_new.i - 0.1) return 0;
                if (open && k >= 0 && b->ipdata.ilb[k] == 0 && !add_literal(b, bi, j, &rc)) return rc;
            }
        }
        apply_modification(e, b, 0, 1, 1);
        node_transfer_bin_node(e, bi, b);
        node &bn = pool.nodes[bi];
        node &ne = pool.nodes[e];
        if (!(ne.flags & NODE_CONTRA)) {
            /* e takes b's place and keeps its own flags, bound, basis, estimate and children */
            const node keep = ne;
            ne = bn;
            ne.flags = keep.flags;
            ne.bound = keep.bound;
            ne.basis = keep.basis;
            ne.estimate = keep.estimate;
            ne.nfrac = keep.nfrac;
            ne.left = keep.left;
            ne.right = keep.right;
            ne.heap_pos = keep.heap_pos;
            const int p = bn.parent;
            if (p >= 0) {
                node &pp = pool.nodes[p];
                if ((pp.flags & NODE_HAS_LEFT) && pp.left == bi) pp.left = e;
                if ((pp.flags & NODE_HAS_RIGHT) && pp.right == bi) pp.right = e;
            } else if (b->top_node == bi) {
                b->top_node = e;
            }
            bn.bin_list = -1;
            bn.flags &= static_cast<uint8_t>(~(NODE_HAS_LEFT | NODE_HAS_RIGHT));
            if (b->nnum == bi) b->nnum = b->last_inserted = e;
            node_free_Node(&pool, bi);
            return 0;
        }
        node_switch_children(e, bi, b);
        if (b->nnum == e) b->nnum = b->last_inserted = bi;
        pool.nodes[e].bin_list = -1;
        node_free_Node(&pool, e);
    }
}

void try_transfer_previous_next(int nd, bnb *b)
{
    node *nodes = b->node_pool.nodes;
    if (nodes[nd].bin_list < 0) return;
    const int p = nodes[nd].parent;
    if (p >= 0 && nchildren(nodes[p]) == 1 && only_child(nodes[p]) == nd) {
        node_transfer_bin_node(nd, p, b);
        return;
    }
    if (nchildren(nodes[nd]) == 1) node_transfer_bin_node(nd, only_child(nodes[nd]), b);
}

void set_bin_marker(bnb *b, int bi, int *atone, int *atzero)
{
    node_pool &pool = b->node_pool;
    const int n = b->lpdata.n;
    int prev = -1;
    int e = pool.nodes[bi].bin_list;
    while (e >= 0) {
        const int next = pool.bins[e].next;
        const int code = pool.bins[e].code;
        const int j = code >= 0 ? code : ~code;
        const int k = j < n ? b->ipdata.col2int[j] : -1;
        if (k >= 0) {
            int &mark = (code >= 0 ? atone : atzero)[k];
            if (mark != 0) {
                if (prev >= 0)
                    pool.bins[prev].next = next;
                else
                    pool.nodes[bi].bin_list = next;
                node_free_binNode(&pool, e);
                e = next;
                continue;
            }
            mark = bi + 1;
        }
        prev = e;
        e = next;
    }
}

namespace {

int reduce_pool(bnb *b, int keep, heap *h, double best)
{
    const int L = b->bt_len;
    int32_t *bt = b->bt_pool;
    node *nodes = b->node_pool.nodes;
    const int f = L > 0 && std::fabs(nodes[bt[0]].bound - best) <= 1e-7 ? 1 : 0;
    if (L <= f + 2 - keep) return 0;
    const int last = keep == 1 ? L - 1 : L; /* entries f .. last-1 go to the heap */
    for (int t = f; t < last; ++t) {
        b->node_pool.nodes[bt[t]].flags &= static_cast<uint8_t>(~NODE_IN_LIST);
        if (heap_insert(h, bt[t], &b->node_pool) != 0) {
            /* the pool keeps only the nodes that did not reach the heap */
            b->node_pool.nodes[bt[t]].flags |= NODE_IN_LIST;
            int w = f;
            for (int r = t; r < L; ++r) bt[w++] = bt[r];
            b->bt_len = w;
            return KXERR_OUT_OF_MEMORY;
        }
    }
    int w = f;
    for (int r = last; r < L; ++r) bt[w++] = bt[r];
    b->bt_len = w;
    return 0;
}

}  // namespace

int reduce_backtrac_pool(bnb *b, int keep) { return reduce_pool(b, keep, &b->node_heap, b->global_bound); }

int reduce_backtrac_pool_ipt(bnb *b, int keep, int h)
{
    return reduce_pool(b, keep, &b->parts.part_trees[h], b->parts.part_bound[h]);
}
