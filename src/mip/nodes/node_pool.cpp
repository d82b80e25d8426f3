/* Node pool: node records and binary-fixing entries, recycled through
 * free lists, grown by doubling; relinking of nodes in the tree. */
#include "mip/nodes/node_pool.h"

#include <cassert>
#include <climits>
#include <cstring>

#include "env/memory.h"
#include "mip/bnb/bnb.h"

namespace {

/* Next size of a store that is full: doubled, 64 from an empty store,
 * -1 when doubling passes the int32 range. */
int next_size(int cap)
{
    if (cap <= 0) return 64;
    if (cap > INT_MAX / 2) return -1;
    return 2 * cap;
}

/* Moves a block of old_count elements of size sz into a fresh block of
 * count elements (rest zero); the old block stays on failure. */
int grow_block(void **block, int old_count, int count, size_t sz)
{
    void *fresh = nullptr;
    if (KX_CALLOC(KXI_BytesCalloc, fresh, static_cast<uint64_t>(count) * sz)) return 2001;
    if (old_count > 0 && *block) std::memcpy(fresh, *block, static_cast<size_t>(old_count) * sz);
    KXI_Free(block);
    *block = fresh;
    return 0;
}

}  // namespace

int node_create_NodePool(node_pool *pool, int capacity, int print_level, int branch_dir, int nbin_hint,
                         KXmodel model)
{
    *pool = node_pool{};
    pool->free_head = -1;
    pool->bin_free_head = -1;
    pool->print_level = print_level;
    pool->branch_dir = branch_dir;
    pool->nbin_hint = nbin_hint;
    pool->model = model;
    if (capacity > 0) {
        void *recs = nullptr;
        if (KX_CALLOC(KXI_BytesCalloc, recs, static_cast<uint64_t>(capacity) * sizeof(node))) return 2001;
        pool->nodes = static_cast<node *>(recs);
        pool->capacity = capacity;
        const int nb = nbin_hint > 3 ? capacity : 100;
        void *bins = nullptr;
        if (KX_CALLOC(KXI_BytesCalloc, bins, static_cast<uint64_t>(nb) * sizeof(bin_node)) == 0) {
            pool->bins = static_cast<bin_node *>(bins);
            pool->bin_capacity = nb;
        }
    }
    return 0;
}

void node_destroy_NodePool(node_pool *pool)
{
    KXI_Free(&pool->nodes);
    KXI_Free(&pool->bins);
    *pool = node_pool{};
}

node *node_get_pool_node(node_pool *pool, int index)
{
    if (index < 0) return nullptr;
    assert(index < pool->used);
    return &pool->nodes[index];
}

int node_resize_NodePool(node_pool *pool, int count)
{
    if (pool->capacity >= count) return 0;
    void *blk = pool->nodes;
    if (grow_block(&blk, pool->used, count, sizeof(node))) return 2001;
    pool->nodes = static_cast<node *>(blk);
    if (pool->print_level > 1)
        KXlogmod(pool->model, 1, "\nIncrease node pool size from =%u to %u \n\n", static_cast<unsigned>(pool->capacity),
                 static_cast<unsigned>(count));
    pool->capacity = count;
    return 0;
}

int node_resize_binNodePool(node_pool *pool, int count)
{
    if (pool->bin_capacity >= count) return 0;
    void *blk = pool->bins;
    if (grow_block(&blk, pool->bin_used, count, sizeof(bin_node))) return 2001;
    pool->bins = static_cast<bin_node *>(blk);
    if (pool->print_level > 1)
        KXlogmod(pool->model, 1, "\nIncrease bin node pool size from =%u to %u \n\n",
                 static_cast<unsigned>(pool->bin_capacity), static_cast<unsigned>(count));
    pool->bin_capacity = count;
    return 0;
}

int node_get_freeNode(node_pool *pool, int *index)
{
    int idx;
    if (pool->nfree > 0) {
        idx = pool->free_head;
        --pool->nfree;
        pool->free_head = pool->nodes[idx].parent;
    } else {
        if (pool->used >= pool->capacity) {
            const int want = next_size(pool->capacity);
            if (want < 0 || node_resize_NodePool(pool, want)) return 2001;
        }
        idx = pool->used++;
    }
    pool->nodes[idx].bin_list = -1;
    pool->nodes[idx].marks = 0;
    *index = idx;
    return 0;
}

void node_free_Node(node_pool *pool, int index)
{
    assert(index >= 0 && index < pool->used);
    node &nd = pool->nodes[index];
    int e = nd.bin_list;
    nd.bin_list = -1;
    while (e >= 0) {
        const int next = pool->bins[e].next;
        node_free_binNode(pool, e);
        e = next;
    }
    nd.parent = pool->free_head;
    pool->free_head = index;
    ++pool->nfree;
}

int node_get_freebinNode(node_pool *pool, int *index)
{
    int idx;
    if (pool->bin_nfree >= 1) {
        idx = pool->bin_free_head;
        --pool->bin_nfree;
        pool->bin_free_head = pool->bins[idx].next;
    } else {
        if (pool->bin_used >= pool->bin_capacity) {
            const int want = next_size(pool->bin_capacity);
            if (want < 0 || node_resize_binNodePool(pool, want)) return 2001;
        }
        idx = pool->bin_used++;
    }
    *index = idx;
    return 0;
}

void node_free_binNode(node_pool *pool, int index)
{
    assert(index >= 0 && index < pool->bin_used);
    pool->bins[index].next = pool->bin_free_head;
    pool->bin_free_head = index;
    ++pool->bin_nfree;
}

node *node_initialize(int index, int parent, int depth, node_pool *pool)
{
    node *nd = &pool->nodes[index];
    nd->depth = depth;
    nd->left = nd->right = -1;
    nd->frac = 0.0f;
    nd->flags = 0;
    nd->lp_code = 0;
    if (parent >= 0) {
        const node &p = pool->nodes[parent];
        nd->parent = parent;
        nd->bound = p.bound;
        nd->estimate = p.estimate;
        nd->nfrac = p.nfrac;
        nd->basis = p.basis;
    } else {
        nd->parent = -1;
        nd->basis = -1;
        nd->nfrac = 1;
        nd->estimate = 0.0f;
    }
    return nd;
}

void node_transfer_bin_node(int from, int to, bnb *b)
{
    node_pool &pool = b->node_pool;
    node &f = pool.nodes[from];
    if (f.bin_list < 0) return;
    node &t = pool.nodes[to];
    if (t.bin_list < 0) {
        t.bin_list = f.bin_list;
    } else {
        int e = t.bin_list;
        while (pool.bins[e].next >= 0) e = pool.bins[e].next;
        pool.bins[e].next = f.bin_list;
    }
    f.bin_list = -1;
}

int node_delete_from_tree(int p, bnb *b)
{
    node *nodes = b->node_pool.nodes;
    node &nd = nodes[p];
    const int par = nd.parent;
    if (par < 0) return 0;
    node &pa = nodes[par];
    const bool on_left = (pa.flags & NODE_HAS_LEFT) && pa.left == p;
    const bool on_right = !on_left && (pa.flags & NODE_HAS_RIGHT) && pa.right == p;
    if (!on_left && !on_right) return 0;
    const bool has_l = nd.flags & NODE_HAS_LEFT, has_r = nd.flags & NODE_HAS_RIGHT;
    if (has_l && has_r) {
        const uint8_t other = on_left ? NODE_HAS_RIGHT : NODE_HAS_LEFT;
        if (pa.flags & other) return 0;
        pa.left = nd.left;
        pa.right = nd.right;
        pa.flags |= NODE_HAS_LEFT | NODE_HAS_RIGHT;
        nodes[nd.left].parent = par;
        nodes[nd.right].parent = par;
    } else {
        const uint8_t side = on_left ? NODE_HAS_LEFT : NODE_HAS_RIGHT;
        int32_t &link = on_left ? pa.left : pa.right;
        if (has_l || has_r) {
            const int c = has_l ? nd.left : nd.right;
            link = c;
            pa.flags |= side;
            nodes[c].parent = par;
        } else {
            link = -1;
            pa.flags &= static_cast<uint8_t>(~side);
        }
    }
    nd.left = nd.right = -1;
    nd.flags &= static_cast<uint8_t>(~(NODE_HAS_LEFT | NODE_HAS_RIGHT));
    nd.parent = -1;
    return 1;
}

void node_switch_children(int from, int to, bnb *b)
{
    node *nodes = b->node_pool.nodes;
    node &f = nodes[from];
    node &t = nodes[to];
    t.left = f.left;
    t.right = f.right;
    if (f.flags & NODE_HAS_LEFT) {
        nodes[f.left].parent = to;
        t.flags |= NODE_HAS_LEFT;
        f.left = -1;
        f.flags &= static_cast<uint8_t>(~NODE_HAS_LEFT);
    } else {
        t.flags &= static_cast<uint8_t>(~NODE_HAS_LEFT);
    }
    if (f.flags & NODE_HAS_RIGHT) {
        nodes[f.right].parent = to;
        t.flags |= NODE_HAS_RIGHT;
        f.right = -1;
        f.flags &= static_cast<uint8_t>(~NODE_HAS_RIGHT);
    } else {
        t.flags &= static_cast<uint8_t>(~NODE_HAS_RIGHT);
    }
}
