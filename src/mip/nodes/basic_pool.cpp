/* Basis pool: bit records (two bits per column, one per row) or index
 * lists (basic list plus exceptions, or nonbasic list), best-fit reuse of
 * list storage with compaction, doubling growth. */
#include "mip/nodes/basic_pool.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "env/memory.h"
#include "model/model.h"

namespace {

/* Grows an int array from old_n to new_n entries (zeroed); old stays on failure. */
int grow_ints(int32_t **arr, int old_n, int new_n)
{
    int *fresh = nullptr;
    if (KX_CALLOC(IntCalloc, fresh, new_n)) return 2001;
    if (old_n > 0 && *arr) std::memcpy(fresh, *arr, sizeof(int) * static_cast<size_t>(old_n));
    KXI_Free(arr);
    *arr = fresh;
    return 0;
}

int grow_bytes(uint8_t **arr, size_t old_n, size_t new_n)
{
    void *fresh = nullptr;
    if (KX_CALLOC(KXI_BytesCalloc, fresh, new_n)) return 2001;
    if (old_n > 0 && *arr) std::memcpy(fresh, *arr, old_n);
    KXI_Free(arr);
    *arr = static_cast<uint8_t *>(fresh);
    return 0;
}

/* -3 free, -4 between bounds, from the model's current bounds. */
int free_status(KXmodel model, int j)
{
    if (!model) return -3;
    return (model->lower[j] <= -1e30 && model->upper[j] >= 1e30) ? -3 : -4;
}

int cols_bytes(int n)
{
    return (n + 3) / 4;
}

void free_all(basic_pool *pool)
{
    KXI_Free(&pool->recs);
    KXI_Free(&pool->free_stack);
    KXI_Free(&pool->slot_rows);
    KXI_Free(&pool->store);
    KXI_Free(&pool->span);
    KXI_Free(&pool->free_list);
    KXI_Free(&pool->use);
}

/* Grows the per-slot use counts to hold slot. */
int ensure_use(basic_pool *pool, int count)
{
    if (pool->use_cap >= count) return 0;
    if (grow_ints(&pool->use, pool->use_cap, count)) return 2001;
    pool->use_cap = count;
    return 0;
}

int bits_get_slot(basic_pool *pool, int grow)
{
    if (pool->nfree_stack > 0) return pool->free_stack[--pool->nfree_stack];
    if (pool->nused == pool->nslots) {
        if (grow == 0) return -1;
        long long want = grow == 1 ? std::max(2LL * pool->nslots, 64LL) : static_cast<long long>(pool->nslots) + grow;
        if (want > INT_MAX / std::max(pool->rec_size, 1) || want <= pool->nslots) return -1;
        const int w = static_cast<int>(want);
        if (ensure_use(pool, w)) return -1;
        uint8_t *recs = pool->recs;
        if (grow_bytes(&recs, static_cast<size_t>(pool->nslots) * pool->rec_size,
                       static_cast<size_t>(w) * pool->rec_size))
            return -1;
        pool->recs = recs;
        if (grow_ints(&pool->free_stack, pool->nfree_stack, w)) return -1;
        if (grow_ints(&pool->slot_rows, pool->nslots, w)) return -1;
        pool->nslots = w;
    }
    return pool->nused++;
}

struct start_slot {
    int start, slot;
};

void compact(basic_pool *pool)
{
    for (int t = 0; t < pool->nfree_list; ++t) {
        const int s = pool->free_list[t];
        if (s >= 0) {
            pool->span[2 * s + 1] = 0;
            pool->free_list[t] = ~s;
        }
    }
    int live = 0;
    for (int s = 0; s < pool->nused_list; ++s)
        if (pool->span[2 * s + 1] > 0) ++live;
    void *blk = nullptr;
    if (live > 0 && KX_CALLOC(KXI_BytesCalloc, blk, sizeof(start_slot) * static_cast<size_t>(live))) return;
    start_slot *recs = static_cast<start_slot *>(blk);
    int c = 0;
    for (int s = 0; s < pool->nused_list; ++s)
        if (pool->span[2 * s + 1] > 0) recs[c++] = {pool->span[2 * s], s};
    std::sort(recs, recs + c, [](const start_slot &a, const start_slot &b) { return a.start < b.start; });
    int off = 0;
    for (int t = 0; t < c; ++t) {
        const int s = recs[t].slot, st = recs[t].start;
        const int len = std::abs(pool->store[st]);
        std::memmove(pool->store + off, pool->store + st, sizeof(int) * static_cast<size_t>(len));
        pool->span[2 * s] = off;
        pool->span[2 * s + 1] = len;
        off += len;
    }
    KXI_Free(&blk);
    pool->store_top = off;
    pool->freed_ints = 0;
}

/* A slot without storage: a compacted free entry or a new one. */
int list_take_bare_slot(basic_pool *pool)
{
    for (int t = 0; t < pool->nfree_list; ++t)
        if (pool->free_list[t] < 0) {
            const int s = ~pool->free_list[t];
            pool->free_list[t] = pool->free_list[--pool->nfree_list];
            return s;
        }
    if (pool->nused_list == pool->nslots_list) {
        const long long want = std::max(2LL * pool->nslots_list, 64LL);
        if (want > INT_MAX / 2) return -1;
        const int w = static_cast<int>(want);
        if (ensure_use(pool, w)) return -1;
        if (grow_ints(&pool->span, 2 * pool->nslots_list, 2 * w)) return -1;
        if (grow_ints(&pool->free_list, pool->nfree_list, 2 * w)) return -1;
        pool->nslots_list = w;
    }
    return pool->nused_list++;
}

int list_get_slot(basic_pool *pool, int need, int grow)
{
    int best = -1;
    for (int t = 0; t < pool->nfree_list; ++t) {
        const int s = pool->free_list[t];
        if (s < 0) continue;
        const int len = pool->span[2 * s + 1];
        if (len >= need && (best < 0 || len < pool->span[2 * pool->free_list[best] + 1])) best = t;
    }
    if (best >= 0) {
        const int s = pool->free_list[best];
        pool->free_list[best] = pool->free_list[--pool->nfree_list];
        pool->freed_ints -= need;
        pool->store[pool->span[2 * s]] = need;
        return s;
    }
    const auto fits = [&] { return static_cast<long long>(pool->store_top) + need < pool->store_cap; };
    if (!fits() && (pool->nfree_list >= 11 || pool->freed_ints > 1000)) compact(pool);
    if (!fits()) {
        if (grow == 0) return -1;
        long long cap = std::max<long long>(pool->store_cap, 64);
        while (static_cast<long long>(pool->store_top) + need >= cap) cap *= 2;
        if (cap >= INT_MAX) return -1;
        if (grow_ints(&pool->store, pool->store_top, static_cast<int>(cap) + 1)) return -1;
        pool->store_cap = static_cast<int>(cap);
    }
    const int s = list_take_bare_slot(pool);
    if (s < 0) return -1;
    pool->span[2 * s] = pool->store_top;
    pool->span[2 * s + 1] = need;
    pool->store[pool->store_top] = need;
    pool->store_top += need;
    return s;
}

}  // namespace

int node_create_BasicPool(basic_pool *pool, int slots, int n, int m, int reserve)
{
    *pool = basic_pool{};
    int size_list = m + (n - m) / 100 + 2;
    const int size_nonbasic = n + 2;
    const int bytes = n / 4 + (m + reserve) / 8 + 2;
    const int size_bits = (bytes + 1) / 4;
    if (size_nonbasic < std::min(size_list, size_bits)) {
        pool->list_mode = 2;
        size_list = size_nonbasic;
    }
    pool->bits_form = size_bits < size_list ? 1 : 0;
    pool->ncols = n;
    if (pool->bits_form) {
        pool->nrows_cap = m + reserve;
        pool->rec_size = cols_bytes(n) + (pool->nrows_cap + 7) / 8 + 1;
        if (slots > 0) {
            void *recs = nullptr;
            if (KX_CALLOC(KXI_BytesCalloc, recs, static_cast<uint64_t>(slots) * pool->rec_size)) return 2001;
            pool->recs = static_cast<uint8_t *>(recs);
            if (KX_CALLOC(IntCalloc, pool->free_stack, slots) || KX_CALLOC(IntCalloc, pool->slot_rows, slots) ||
                KX_CALLOC(IntCalloc, pool->use, slots)) {
                free_all(pool);
                *pool = basic_pool{};
                return 2001;
            }
            pool->nslots = slots;
            pool->use_cap = slots;
        }
    } else if (slots > 0) {
        const long long cap = static_cast<long long>(slots) * size_bits;
        if (cap >= INT_MAX || KX_CALLOC(IntCalloc, pool->store, cap + 1) ||
            KX_CALLOC(IntCalloc, pool->span, 2LL * slots) || KX_CALLOC(IntCalloc, pool->free_list, 2LL * slots) ||
            KX_CALLOC(IntCalloc, pool->use, slots)) {
            free_all(pool);
            *pool = basic_pool{};
            return 2001;
        }
        pool->store_cap = static_cast<int>(cap);
        pool->nslots_list = slots;
        pool->use_cap = slots;
    }
    return 0;
}

void node_destroy_BasicPool(basic_pool *pool)
{
    free_all(pool);
    *pool = basic_pool{};
}

int node_get_free_basic(basic_pool *pool, int need, int grow)
{
    return pool->bits_form ? bits_get_slot(pool, grow) : list_get_slot(pool, need, grow);
}

void node_make_basic_free(basic_pool *pool, int slot)
{
    if (slot < 0) return;
    if (pool->bits_form) {
        pool->free_stack[pool->nfree_stack++] = slot;
    } else {
        pool->freed_ints += std::abs(pool->store[pool->span[2 * slot]]);
        pool->free_list[pool->nfree_list++] = slot;
    }
}

int basic_pack1(basic_pool *pool, int slot, const int *col_status, const int *row_status, int rows, int n)
{
    uint8_t *rec = pool->recs + static_cast<size_t>(slot) * pool->rec_size;
    std::memset(rec, 0, static_cast<size_t>(pool->rec_size));
    pool->slot_rows[slot] = rows;
    int nbasic = 0;
    uint8_t *cols = rec + 1;
    for (int j = 0; j < n; ++j) {
        const int st = col_status[j];
        const int code = st >= 0 ? 1 : st == -1 ? 0 : st == -2 ? 2 : 3;
        if (code == 1) ++nbasic;
        cols[j / 4] |= static_cast<uint8_t>(code << (2 * (j % 4)));
    }
    uint8_t *rbits = cols + cols_bytes(n);
    for (int i = 0; i < pool->nrows_cap; ++i) {
        const bool basic = i >= rows || row_status[i] >= 0;
        if (basic) {
            ++nbasic;
            rbits[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
        }
    }
    return nbasic != pool->nrows_cap ? 1 : 0;
}

int basic_unpack1(basic_pool *pool, int slot, int *col_status, int *row_status, int rows_now, int n, KXmodel model)
{
    const uint8_t *rec = pool->recs + static_cast<size_t>(slot) * pool->rec_size;
    const uint8_t *cols = rec + 1;
    int nbasic = 0;
    for (int j = 0; j < n; ++j) {
        const int code = (cols[j / 4] >> (2 * (j % 4))) & 3;
        if (code == 1) ++nbasic;
        col_status[j] = code == 1 ? 0 : code == 0 ? -1 : code == 2 ? -2 : free_status(model, j);
    }
    const uint8_t *rbits = cols + cols_bytes(n);
    bool beyond = false;
    for (int i = 0; i < rows_now; ++i) {
        if (i >= pool->nrows_cap) {
            row_status[i] = 0;
            beyond = true;
            continue;
        }
        const bool basic = (rbits[i / 8] >> (i % 8)) & 1;
        row_status[i] = basic ? 0 : -1;
        if (basic) ++nbasic;
    }
    if (beyond) return 0;
    if (nbasic == rows_now) return 1;
    if (nbasic < rows_now)
        KXlogmod(model, 1, "\n fault in unpack1 ib=%u n_cons=%u\n", static_cast<unsigned>(nbasic),
                 static_cast<unsigned>(rows_now));
    return 0;
}

int basic_pack2(basic_pool *pool, int slot, const int *col_status, const int *row_status, int rows, int n, int need,
                int mode, KXmodel model)
{
    const int start = pool->span[2 * slot], len = pool->span[2 * slot + 1];
    if (len < need || need < 2) {
        KXlogmod(model, 1, "\n fatal fault in basic pack2 nnz=%u num_ints=%u ", static_cast<unsigned>(len),
                 static_cast<unsigned>(need));
        return KXERR_INTERNAL_ERROR;
    }
    if (pool->list_mode == 2) mode = 2;
    int *w = pool->store + start;
    int c = 2;
    /* counts first: nothing is written past the span */
    int count = 0;
    if (mode == 2) {
        for (int j = 0; j < n; ++j) count += col_status[j] < 0;
        for (int i = 0; i < rows; ++i) count += row_status[i] < 0;
    } else {
        const int deflt = mode == 0 ? -2 : -1;
        for (int j = 0; j < n; ++j) count += col_status[j] >= 0 || col_status[j] != deflt;
        for (int i = 0; i < rows; ++i) count += row_status[i] >= 0;
    }
    if (count != need - 2) {
        KXlogmod(model, 1, "\n fatal fault 2 in basic pack2 nnz=%u!=num_ints-2=%u", static_cast<unsigned>(count),
                 static_cast<unsigned>(need - 2));
        return KXERR_INTERNAL_ERROR;
    }
    w[0] = mode == 1 ? -need : need;
    w[1] = rows;
    if (mode == 2) {
        for (int j = 0; j < n; ++j) {
            const int st = col_status[j];
            if (st == -1) w[c++] = j;
            else if (st == -2) w[c++] = -(n + 1 + j);
            else if (st < 0) w[c++] = ~j;
        }
        for (int i = 0; i < rows; ++i)
            if (row_status[i] < 0) w[c++] = n + i;
    } else {
        for (int j = 0; j < n; ++j)
            if (col_status[j] >= 0) w[c++] = j;
        for (int i = 0; i < rows; ++i)
            if (row_status[i] >= 0) w[c++] = n + i;
        const int deflt = mode == 0 ? -2 : -1;
        for (int j = 0; j < n; ++j) {
            const int st = col_status[j];
            if (st >= 0 || st == deflt) continue;
            w[c++] = (st == -1 || st == -2) ? j : ~j;
        }
    }
    return 0;
}

int basic_unpack2(basic_pool *pool, int slot, int *col_status, int *row_status, int rows_now, int n, KXmodel model)
{
    const int *w = pool->store + pool->span[2 * slot];
    const int len = std::abs(w[0]);
    const int h = w[1];
    const bool mode1 = w[0] < 0;
    for (int i = h; i < rows_now; ++i) row_status[i] = 0;
    if (pool->list_mode == 2) {
        for (int j = 0; j < n; ++j) col_status[j] = 0;
        for (int i = 0; i < std::min(h, rows_now); ++i) row_status[i] = 0;
        for (int t = 2; t < len; ++t) {
            const int v = w[t];
            if (v >= n) {
                if (v - n < rows_now) row_status[v - n] = -1;
            } else if (v >= 0) {
                col_status[v] = -1;
            } else if (v <= -(n + 1)) {
                col_status[-v - n - 1] = -2;
            } else {
                col_status[~v] = free_status(model, ~v);
            }
        }
        return 1;
    }
    const int deflt = mode1 ? -1 : -2;
    for (int j = 0; j < n; ++j) col_status[j] = deflt;
    for (int i = 0; i < std::min(h, rows_now); ++i) row_status[i] = -1;
    int t = 2;
    for (int k = 0; k < h && t < len; ++k, ++t) {
        const int v = w[t];
        if (v >= n) {
            if (v - n < rows_now) row_status[v - n] = k;
        } else {
            col_status[v] = k;
        }
    }
    for (; t < len; ++t) {
        const int v = w[t];
        if (v >= 0)
            col_status[v] = mode1 ? -2 : -1;
        else
            col_status[~v] = free_status(model, ~v);
    }
    return 1;
}

int node_pack_basic(basic_pool *pool, int slot, const int *col_status, const int *row_status, int rows, int n,
                    int need, int mode, KXmodel model)
{
    if (slot < 0) return KXERR_INTERNAL_ERROR;
    if (ensure_use(pool, slot + 1)) return KXERR_OUT_OF_MEMORY;
    pool->use[slot] = 0;
    if (pool->bits_form) return basic_pack1(pool, slot, col_status, row_status, rows, n);
    return basic_pack2(pool, slot, col_status, row_status, rows, n, need, mode, model);
}

int node_unpack_basic(basic_pool *pool, int slot, int *col_status, int *row_status, int rows_now, int n,
                      int *rows_packed, KXmodel model)
{
    if (pool->bits_form) {
        if (rows_packed) *rows_packed = pool->slot_rows[slot];
        return basic_unpack1(pool, slot, col_status, row_status, rows_now, n, model);
    }
    if (rows_packed) *rows_packed = pool->store[pool->span[2 * slot] + 1];
    return basic_unpack2(pool, slot, col_status, row_status, rows_now, n, model);
}

void node_inc_usebasic(basic_pool *pool, int slot)
{
    if (slot >= 0 && slot < pool->use_cap) ++pool->use[slot];
}

void node_dec_usebasic(basic_pool *pool, int slot)
{
    if (slot >= 0 && slot < pool->use_cap) --pool->use[slot];
}

int node_usebasic(const basic_pool *pool, int slot)
{
    if (slot < 0 || slot >= pool->use_cap) return -1;
    return pool->use[slot];
}
