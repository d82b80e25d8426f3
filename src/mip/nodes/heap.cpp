/* Binary heap of open nodes with the delay pool of local branching.  An
 * entry moved into a freed position is sifted up or down, whichever its
 * new neighbours ask for, so the heap stays ordered under any removal. */
#include "mip/nodes/heap.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "env/memory.h"
#include "mip/bnb/bnb.h"

namespace {

constexpr int kInitSize = 32001;

node &nd_at(node_pool *pool, int i)
{
    return pool->nodes[i];
}

bool before(const heap *h, node_pool *pool, int a, int b)
{
    return h->cmp(&nd_at(pool, a), &nd_at(pool, b), pool) != 0;
}

void place(heap *h, node_pool *pool, int p, int nd)
{
    h->items[p] = nd;
    nd_at(pool, nd).heap_pos = p;
}

void sift_up(heap *h, node_pool *pool, int p)
{
    const int nd = h->items[p];
    while (p > 0) {
        const int q = (p - 1) / 2;
        if (!before(h, pool, nd, h->items[q])) break;
        place(h, pool, p, h->items[q]);
        p = q;
    }
    place(h, pool, p, nd);
}

/* Grows the heap array to count slots; the old array stays on failure. */
int grow_items(heap *h, int count)
{
    int *fresh = nullptr;
    if (KX_CALLOC(IntCalloc, fresh, count)) return 2001;
    if (h->count > 0) std::memcpy(fresh, h->items, sizeof(int) * static_cast<size_t>(h->count));
    KXI_Free(&h->items);
    h->items = fresh;
    h->capacity = count;
    return 0;
}

/* Fills the hole at p with the last entry and restores the order. */
void fill_hole(heap *h, node_pool *pool, int p)
{
    --h->count;
    if (p == h->count) return;
    place(h, pool, p, h->items[h->count]);
    if (p > 0 && before(h, pool, h->items[p], h->items[(p - 1) / 2]))
        sift_up(h, pool, p);
    else
        heap_heapify(h, p, pool);
}

int delay_take_out(heap *h, node_pool *pool, int s)
{
    const int nd = h->delay[s].node;
    nd_at(pool, nd).flags &= static_cast<uint8_t>(~NODE_IN_HEAP);
    const int last = h->delay_len - 1;
    if (s != last && h->delay_len >= 2) {
        h->delay[s] = h->delay[last];
        nd_at(pool, h->delay[s].node).heap_pos = ~s;
    }
    --h->delay_len;
    if (s == 0) h->delay_min0 = 0;
    return 0;
}

}  // namespace

int heap_initialize(heap *h, node_order_fn cmp, heap_key_fn key_fn, int delay_limit)
{
    *h = heap{};
    h->init_size = kInitSize;
    h->cmp = cmp;
    h->key_fn = key_fn;
    h->delay_limit = h->delay_cut = delay_limit;
    if (KX_CALLOC(IntCalloc, h->items, kInitSize)) return 2001;
    h->capacity = kInitSize;
    return 0;
}

int heap_insert(heap *h, int nd, node_pool *pool)
{
    if (h->delay_limit > 0 && h->delay_cut > 0 && h->key_fn) {
        const int key = h->key_fn(pool->owner, nd, h->delay_limit);
        if (h->delay_cut < key) return heap_insert_delay_pool(h, nd, pool, key);
    }
    return heap_insert2(h, nd, pool);
}

int heap_insert2(heap *h, int nd, node_pool *pool)
{
    if (h->count >= h->capacity) {
        if (h->count > (INT_MAX - 1) / 2) return 2001;
        if (grow_items(h, 2 * h->count + 1)) return 2001;
    }
    const int p = h->count++;
    h->items[p] = nd;
    sift_up(h, pool, p);
    nd_at(pool, nd).flags |= NODE_IN_HEAP;
    return 0;
}

int heap_insert_delay_pool(heap *h, int nd, node_pool *pool, int key)
{
    if (h->delay_limit <= 0) return 2001;
    if (h->delay_cap == 0) {
        h->delay_len = 0;
        const int cap = std::max(h->capacity, h->init_size) / 2;
        void *blk = nullptr;
        if (cap <= 0 || KX_CALLOC(KXI_BytesCalloc, blk, sizeof(heap_delay_entry) * static_cast<size_t>(cap))) {
            h->delay_limit = -1;
            h->delay_cap = 0;
            return 2001;
        }
        h->delay = static_cast<heap_delay_entry *>(blk);
        h->delay_cap = cap;
    }
    if (h->delay_len == h->delay_cap) {
        if (h->delay_cap > (INT_MAX - 1) / 2) return 2001;
        const int cap = 2 * h->delay_cap + 1;
        void *blk = nullptr;
        if (KX_CALLOC(KXI_BytesCalloc, blk, sizeof(heap_delay_entry) * static_cast<size_t>(cap))) return 2001;
        std::memcpy(blk, h->delay, sizeof(heap_delay_entry) * static_cast<size_t>(h->delay_len));
        KXI_Free(&h->delay);
        h->delay = static_cast<heap_delay_entry *>(blk);
        h->delay_cap = cap;
    }
    int slot = h->delay_len;
    if (h->delay_len == 0) {
        slot = 0;
        h->delay_min0 = 1;
    } else if (h->delay_min0 && key < h->delay[0].key) {
        h->delay[slot] = h->delay[0];
        nd_at(pool, h->delay[slot].node).heap_pos = ~slot;
        slot = 0;
    }
    h->delay[slot] = {nd, key};
    nd_at(pool, nd).heap_pos = ~slot;
    nd_at(pool, nd).flags |= NODE_IN_HEAP;
    ++h->delay_len;
    return 0;
}

int heap_extractBest(heap *h, int *index, node_pool *pool)
{
    if (h->count + std::max(h->delay_len, 0) < 1) return 2002;
    if (h->count == 0) {
        int mn = h->delay[0].key;
        if (!h->delay_min0 && h->delay_len > 1)
            for (int s = 1; s < h->delay_len; ++s) mn = std::min(mn, h->delay[s].key);
        const long long bl = static_cast<long long>(mn) + h->delay_limit;
        const int b = static_cast<int>(std::min<long long>(bl, INT_MAX));
        const bool all = b > std::max(20, 4 * h->delay_limit) || b == 0;
        h->delay_cut = b > std::max(20, 4 * h->delay_limit) ? 0 : b;
        int kept = 0;
        for (int s = 0; s < h->delay_len; ++s) {
            const heap_delay_entry e = h->delay[s];
            if (all || e.key <= b) {
                const int rc = heap_insert2(h, e.node, pool);
                if (rc) {
                    /* keep what was not moved */
                    for (int t = s; t < h->delay_len; ++t) {
                        h->delay[kept] = h->delay[t];
                        nd_at(pool, h->delay[kept].node).heap_pos = ~kept;
                        ++kept;
                    }
                    h->delay_len = kept;
                    h->delay_min0 = 0;
                    return rc;
                }
            } else {
                h->delay[kept] = e;
                nd_at(pool, e.node).heap_pos = ~kept;
                ++kept;
            }
        }
        h->delay_len = kept;
        h->delay_min0 = 1;
        /* slot 0 must hold the minimum for delay_min0 */
        if (kept > 1) {
            int best = 0;
            for (int s = 1; s < kept; ++s)
                if (h->delay[s].key < h->delay[best].key) best = s;
            if (best != 0) {
                std::swap(h->delay[0], h->delay[best]);
                nd_at(pool, h->delay[0].node).heap_pos = ~0;
                nd_at(pool, h->delay[best].node).heap_pos = ~best;
            }
        }
    }
    int p = 0;
    while (p < h->count - 1 && (nd_at(pool, h->items[p]).flags & NODE_BENIGN)) ++p;
    const int nd = h->items[p];
    nd_at(pool, nd).flags &= static_cast<uint8_t>(~NODE_IN_HEAP);
    fill_hole(h, pool, p);
    *index = nd;
    return 0;
}

void heap_heapify(heap *h, int p, node_pool *pool)
{
    for (;;) {
        const int l = 2 * p + 1, r = 2 * p + 2;
        int best = p;
        if (l < h->count && before(h, pool, h->items[l], h->items[p])) best = l;
        if (r < h->count && before(h, pool, h->items[r], h->items[best])) best = r;
        if (best == p) return;
        const int a = h->items[p], c = h->items[best];
        place(h, pool, p, c);
        place(h, pool, best, a);
        p = best;
    }
}

int heap_remove(heap *h, int position, node_pool *pool)
{
    if (position < 0) {
        const int s = ~position;
        if (s >= h->delay_len) return 2003;
        return delay_take_out(h, pool, s);
    }
    if (position >= h->count) return 2003;
    nd_at(pool, h->items[position]).flags &= static_cast<uint8_t>(~NODE_IN_HEAP);
    fill_hole(h, pool, position);
    return 0;
}

int heap_find_and_remove(heap *h, int nd, node_pool *pool)
{
    const node &n = nd_at(pool, nd);
    if (!(n.flags & NODE_IN_HEAP)) return 0;
    const int pos = n.heap_pos;
    if (pos >= 0) {
        if (pos >= h->count || h->items[pos] != nd) return 2004;
    } else {
        if (~pos >= h->delay_len || h->delay[~pos].node != nd) return 2004;
    }
    return heap_remove(h, pos, pool);
}

int heap_update_delay_pool_LB_val(heap *h, node_pool *pool)
{
    h->delay_cut = h->delay_limit;
    for (int s = 0; s < h->delay_len; ++s) {
        const int rc = heap_insert2(h, h->delay[s].node, pool);
        if (rc) {
            int kept = 0;
            for (int t = s; t < h->delay_len; ++t) {
                h->delay[kept] = h->delay[t];
                nd_at(pool, h->delay[kept].node).heap_pos = ~kept;
                ++kept;
            }
            h->delay_len = kept;
            h->delay_min0 = 0;
            return rc;
        }
    }
    h->delay_len = 0;
    return 0;
}

int heap_crossover(heap *h, node_order_fn cmp, node_pool *pool)
{
    h->cmp = cmp;
    if (h->count == 0) return 0;
    if (h->capacity < 2 * h->count) {
        if (h->count > (INT_MAX - 1) / 2) return 2001;
        if (grow_items(h, 2 * h->count + 1)) return 2001;
    }
    const int n = h->count;
    std::memcpy(h->items + n, h->items, sizeof(int) * static_cast<size_t>(n));
    h->count = 0;
    for (int t = 0; t < n; ++t) {
        const int nd = h->items[n + t];
        const int p = h->count++;
        h->items[p] = nd;
        sift_up(h, pool, p);
    }
    return 0;
}

int heap_isEmpty(const heap *h)
{
    return h->count + std::max(h->delay_len, 0) == 0;
}

void heap_unload(heap *h)
{
    KXI_Free(&h->delay);
    KXI_Free(&h->items);
    h->delay_cap = h->delay_len = h->count = h->capacity = 0;
}
