/* Working-LP moves through the common ancestor, special nodes, node and
 * subtree removal (iterative: the tree can be far deeper than the stack). */
#include "mip/nodes/node_tree.h"

#include <algorithm>
#include <climits>

#include "env/memory.h"
#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_calls.h"
#include "mip/nodes/basic_pool.h"
#include "mip/nodes/heap.h"
#include "mip/nodes/modification.h"

namespace {

/* Grows int_work to hold need entries, by at least extra more; the old
 * area stays on failure. */
int grow_int_work(bnb *b, long long need, long long extra)
{
    if (b->int_work_len >= need) return 0;
    const long long len = b->int_work_len + extra;
    if (len > INT_MAX - 1) return 2001;
    int *fresh = nullptr;
    if (KX_CALLOC(IntCalloc, fresh, len + 1)) return 2001;
    KXI_Free(&b->int_work);
    b->int_work = fresh;
    b->int_work_len = static_cast<int32_t>(len);
    return 0;
}

int parent_of(const bnb *b, int x)
{
    return b->node_pool.nodes[x].parent;
}

int depth_of(const bnb *b, int x)
{
    return b->node_pool.nodes[x].depth;
}

/* The climb of a move.  Dry: counts the recorded nodes and tells whether
 * the two nodes meet; otherwise records into int_work and undoes. */
bool climb(bnb *b, int u, int v, bool dry, int *nrec)
{
    int cnt = 0;
    const auto rec = [&](int x) {
        if (!dry) b->int_work[cnt] = x;
        ++cnt;
    };
    const auto undo = [&](int x) {
        if (!dry) undo_modification(x, b, 1, 1, 1);
    };
    while (u != v) {
        while (depth_of(b, v) > depth_of(b, u)) {
            rec(v);
            if ((v = parent_of(b, v)) < 0) return false;
        }
        while (depth_of(b, u) > depth_of(b, v)) {
            undo(u);
            if ((u = parent_of(b, u)) < 0) return false;
        }
        while (v != u && parent_of(b, v) >= 0 && depth_of(b, parent_of(b, v)) == depth_of(b, v)) {
            rec(v);
            v = parent_of(b, v);
        }
        while (u != v && parent_of(b, u) >= 0 && depth_of(b, parent_of(b, u)) == depth_of(b, u)) {
            undo(u);
            u = parent_of(b, u);
        }
        if (u == v) break;
        if (parent_of(b, v) < 0 || parent_of(b, u) < 0) return false;
        rec(v);
        v = parent_of(b, v);
        undo(u);
        u = parent_of(b, u);
    }
    *nrec = cnt;
    return true;
}

int print_level(const bnb *b)
{
    int lv = 0;
    if (b->model && KXgetModelIntParameter(b->model, KX_IPARAM_MIP_PRINTLEVEL, &lv)) lv = 0;
    return lv;
}

heap *current_heap(bnb *b)
{
    if (b->parts.n_parts != 0 && b->parts.part_trees) return &b->parts.part_trees[b->parts.cur_part];
    return &b->node_heap;
}

bool take_from_list(int32_t *list, int32_t &len, int nd)
{
    for (int t = 0; t < len; ++t)
        if (list[t] == nd) {
            list[t] = list[--len];
            return true;
        }
    return false;
}

/* Removes the subtree below top (already detached) through the parent
 * links: descend to a leaf, remove it, continue from its parent. */
void remove_walk(bnb *b, int top)
{
    int x = top;
    for (;;) {
        node &nd = b->node_pool.nodes[x];
        if (nd.flags & NODE_HAS_LEFT) {
            const int c = nd.left;
            nd.left = -1;
            nd.flags &= static_cast<uint8_t>(~NODE_HAS_LEFT);
            x = c;
            continue;
        }
        if (nd.flags & NODE_HAS_RIGHT) {
            const int c = nd.right;
            nd.right = -1;
            nd.flags &= static_cast<uint8_t>(~NODE_HAS_RIGHT);
            x = c;
            continue;
        }
        const int p = nd.parent;
        node_remove(x, b);
        if (x == top) return;
        x = p;
    }
}

void detach(bnb *b, int nd)
{
    const int p = b->node_pool.nodes[nd].parent;
    if (p >= 0) node_removeChild(p, nd, &b->node_pool);
}

}  // namespace

int node_constructLP(int prev, int current, bnb *b, int *infeas_node)
{
    int reported = -1;
    if (infeas_node) *infeas_node = -1;
    if (prev >= 0 && current >= 0 && prev != current) {
        int nrec = 0;
        if (!climb(b, prev, current, true, &nrec)) {
            KXlogmod(b->model, 1, "\n node commen Ancestor ");
            KXlogmod(b->model, 1, "\n node1!=node2 and both have parent=-1 i.e. root ");
            return KXERR_INTERNAL_ERROR;
        }
        if (grow_int_work(b, nrec + 1LL, std::max(1000LL, 2LL * (nrec + 1LL - b->int_work_len)))) {
            if (print_level(b) > 10)
                KXlogmod(b->model, 1, "\nApplied node specific modifications, current:%d, prev:%d, num_infeas:%d",
                         current, prev, -1);
            return KXERR_OUT_OF_MEMORY;
        }
        climb(b, prev, current, false, &nrec);
        for (int t = nrec - 1; t >= 0; --t) {
            const int x = b->int_work[t];
            const int cnt = apply_modification(x, b, 1, 1, 1);
            if (reported < 0) {
                const node &nd = b->node_pool.nodes[x];
                bool bad = cnt > 0;
                if (!bad && (nd.mod_kind == MOD_UB || nd.mod_kind == MOD_LB)) {
                    const int k = b->int_index()[nd.mod_index];
                    bad = k >= 0 && b->int_ub()[k] < b->int_lb()[k];
                }
                if (bad) reported = x;
            }
        }
    }
    if (infeas_node) *infeas_node = reported;
    const int push = bnb_update_bounds_stack(b, b->dbl_work);
    if (print_level(b) > 10)
        KXlogmod(b->model, 1, "\nApplied node specific modifications, current:%d, prev:%d, num_infeas:%d", current,
                 prev, infeas_node ? reported : -1);
    return (push || b->model_err) ? KXERR_INTERNAL_ERROR : 0;
}

void node_remove(int nd, bnb *b)
{
    node *rec = &b->node_pool.nodes[nd];
    bool open = false;
    if (rec->flags & NODE_IN_HEAP) {
        --b->node_count;
        heap_find_and_remove(current_heap(b), nd, &b->node_pool);
        open = true;
    } else if (rec->flags & NODE_IN_LIST) {
        if (take_from_list(b->child_list, b->n_child, nd) || take_from_list(b->delay_list, b->n_delay, nd)) {
            --b->node_count;
            open = true;
        }
        rec->flags &= static_cast<uint8_t>(~NODE_IN_LIST);
    }
    /* one use of the slot per open node */
    if (open && rec->basis != -1) bnb_free_basic(b, nd);
    if (nd == b->nnum) {
        undo_modification(nd, b, 1, 1, 1);
        b->top_sol_loaded = 3;
        b->nnum = b->node_pool.nodes[nd].parent;
    }
    node_free_Node(&b->node_pool, nd);
}

int node_removeChild(int parent, int child, node_pool *pool)
{
    if (parent < 0) return 0;
    node &p = pool->nodes[parent];
    if ((p.flags & NODE_HAS_LEFT) && p.left == child) {
        p.left = -1;
        p.flags &= static_cast<uint8_t>(~NODE_HAS_LEFT);
        return 0;
    }
    if ((p.flags & NODE_HAS_RIGHT) && p.right == child) {
        p.right = -1;
        p.flags &= static_cast<uint8_t>(~NODE_HAS_RIGHT);
        return 0;
    }
    return KXERR_INTERNAL_ERROR;
}

void node_fathom(int nd, bnb *b)
{
    detach(b, nd);
    if (grow_int_work(b, 1, 1000)) {
        remove_walk(b, nd);
        return;
    }
    int s = 0;
    b->int_work[s++] = nd;
    while (s > 0) {
        if (s + 1 > b->int_work_len) {
            /* the area moves: keep the stack */
            const long long extra = std::max(1000LL, 2LL * (s + 1 - b->int_work_len) + 2000);
            int *fresh = nullptr;
            const long long len = b->int_work_len + extra;
            if (len < INT_MAX && KX_CALLOC(IntCalloc, fresh, len + 1) == 0) {
                std::copy(b->int_work, b->int_work + s, fresh);
                KXI_Free(&b->int_work);
                b->int_work = fresh;
                b->int_work_len = static_cast<int32_t>(len);
            }
        }
        const int t = b->int_work[s - 1];
        node &top = b->node_pool.nodes[t];
        const bool room = s < b->int_work_len;
        int child = -1;
        if (top.flags & NODE_HAS_LEFT) {
            child = top.left;
            top.left = -1;
            top.flags &= static_cast<uint8_t>(~NODE_HAS_LEFT);
        } else if (top.flags & NODE_HAS_RIGHT) {
            child = top.right;
            top.right = -1;
            top.flags &= static_cast<uint8_t>(~NODE_HAS_RIGHT);
        }
        if (child >= 0) {
            if (room)
                b->int_work[s++] = child;
            else
                remove_walk(b, child);
            continue;
        }
        node_remove(t, b);
        --s;
    }
}

void node_fathom_rec(int nd, bnb *b)
{
    detach(b, nd);
    remove_walk(b, nd);
}

void node_remove_sub_tree(bnb *b, int index)
{
    if (index < 0) return;
    detach(b, index);
    remove_walk(b, index);
}

void node_fathom_dead(int nd, bnb *b)
{
    while (nd >= 0) {
        const int p = b->node_pool.nodes[nd].parent;
        node_fathom(nd, b);
        if (p < 0) return;
        const int root = (b->parts.n_parts != 0 && b->parts.part_root) ? b->parts.part_root[b->parts.cur_part]
                                                                          : b->top_node;
        if (p == root) return;
        if (b->node_pool.nodes[p].flags & (NODE_HAS_LEFT | NODE_HAS_RIGHT)) return;
        nd = p;
    }
}

int insert_node(int a, bnb *b, int *n, int depth_step, int keep_code)
{
    node_pool &pool = b->node_pool;
    node *na = &pool.nodes[a];
    node *nn = &pool.nodes[*n];
    if ((nn->mod_kind == MOD_UB || nn->mod_kind == MOD_LB) && nn->mod_kind == na->mod_kind &&
        nn->mod_index == na->mod_index) {
        const int k = b->int_index()[na->mod_index];
        const int32_t saved_old = na->mod_old.i;
        na->mod_new.i = nn->mod_new.i;
        if (k >= 0) na->mod_old.i = na->mod_kind == MOD_UB ? b->int_ub()[k] : b->int_lb()[k];
        apply_modification(a, b, 1, 0, 0);
        pool.nodes[a].mod_old.i = saved_old;
        node_free_Node(&pool, *n);
        *n = a;
        return 0;
    }
    nn->depth = na->depth + depth_step;
    nn->parent = a;
    nn->estimate = na->estimate;
    nn->basis = na->basis;
    nn->nfrac = na->nfrac;
    nn->bound = na->bound;
    nn->lp_code = keep_code ? na->lp_code : static_cast<uint8_t>(na->lp_code & ~0x2);
    na->flags |= NODE_HAS_LEFT;
    na->left = *n;
    na->basis = -1;
    b->nnum = *n;
    b->pnum = a;
    apply_modification(*n, b, 1, 0, 1);
    return 0;
}

int make_free_node_mod_bound(int upper, int column, int bound, bnb *b, int *index, double node_bound)
{
    *index = -1;
    int idx;
    if (node_get_freeNode(&b->node_pool, &idx)) return KXERR_OUT_OF_MEMORY;
    node *nd = node_initialize(idx, -1, 0, &b->node_pool);
    nd->flags |= NODE_CONTRA;
    nd->parent = -2;
    nd->frac = 0.5f;
    nd->bound = node_bound;
    const int k = b->int_index()[column];
    if (k >= 0 && b->int_flags()) b->int_flags()[k] |= INTF_BRANCHED;
    nd->mod_kind = upper ? MOD_UB : MOD_LB;
    nd->mod_old.i = k >= 0 ? (upper ? b->int_ub()[k] : b->int_lb()[k]) : 0;
    nd->mod_new.i = bound;
    nd->mod_index = column;
    *index = idx;
    return 0;
}

int node_make_contra_node(int nd, bnb *b, int *index, int depth)
{
    int idx;
    if (node_get_freeNode(&b->node_pool, &idx)) return KXERR_OUT_OF_MEMORY;
    *index = idx;
    node *c = node_initialize(idx, -1, depth, &b->node_pool);
    c->flags |= NODE_CONTRA;
    c->frac = 0.5f;
    const node &src = b->node_pool.nodes[nd]; /* re-read: the pool may have moved */
    const int j = src.mod_index;
    const int k = j >= 0 ? b->int_index()[j] : -1;
    const int v = src.mod_new.i;
    if (src.mod_kind == MOD_UB) {
        c->mod_kind = MOD_LB;
        c->mod_new.i = v == INT_MAX ? v : v + 1;
        c->mod_old.i = k >= 0 ? b->int_lb()[k] : 0;
    } else {
        c->mod_kind = MOD_UB;
        c->mod_new.i = v == INT_MIN ? v : v - 1;
        c->mod_old.i = k >= 0 ? b->int_ub()[k] : 0;
    }
    c->mod_index = j;
    return 0;
}
