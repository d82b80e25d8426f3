// Name hash table with owner-held names array and pool.
#include "io/hash_table.h"

#include <cstdint>
#include <cstring>

#include "env/memory.h"
#include "korva.h"

namespace {

const unsigned kSizes[41] = {
    29,      229,     883,     1671,    2791,    4801,    8629,    15289,   25303,   34843,   65269,
    99709,   129403,  147673,  166669,  201403,  222163,  242729,  261431,  303491,  320237,  402761,
    501131,  602309,  701507,  800999,  900551,  1000619, 1100837, 1200359, 1500007, 2000003, 3000017,
    4000037, 4500007, 5000011, 6000011, 7000003, 8000009, 9000011, 9999991};

} // namespace

extern "C" unsigned long long kxi_hash_name(const char *name) {
    uint64_t h = 0;
    for (const char *p = name; *p; ++p) {
        const int64_t b = static_cast<signed char>(*p);
        h = (h << 4) + static_cast<uint64_t>(b);
        const uint64_t g = h & 0xF0000000ULL;
        if (g != 0) h = (h ^ (g >> 24)) & ~g;
    }
    return h;
}

extern "C" void HashTable_Hash(HashTable *t, const char *name) {
    t->bucket = static_cast<unsigned>(kxi_hash_name(name) % t->n_buckets);
}

extern "C" void KXclearHashTable(HashTable *t) {
    std::memset(static_cast<void *>(t), 0, sizeof(*t));
    t->tail = -1;
}

extern "C" int HashTable_Initialize(HashTable *t, char ***names, char **pool, unsigned expected) {
    t->names = *names;
    t->pool = *pool;
    unsigned nb = kSizes[40];
    for (int k = 0; k < 40; ++k)
        if (kSizes[k] >= expected) {
            nb = kSizes[k];
            break;
        }
    t->n_buckets = nb;
    if (IntMalloc(&t->buckets, nb, __FILE__, __LINE__) != 0) return KXERR_OUT_OF_MEMORY;
    for (unsigned b = 0; b < nb; ++b) t->buckets[b] = -1;
    t->tail = -1;
    const uint64_t n = expected;
    const uint64_t cap = n < (n + 1) / 10 + 1000 ? n : (n + 1) / 10 + 1000;
    t->entries_cap = static_cast<int>(cap);
    t->n_entries = 0;
    if (cap > 0 && KXI_BytesCalloc(reinterpret_cast<void **>(&t->entries), cap * sizeof(HashEntry), __FILE__,
                                   __LINE__) != 0)
        return KXERR_OUT_OF_MEMORY;
    if (*names != nullptr) return KXERR_INTERNAL_ERROR;
    if (CharPtrCalloc(names, nb, __FILE__, __LINE__) != 0) return KXERR_OUT_OF_MEMORY;
    t->names = *names;
    t->names_cap = static_cast<int>(nb);
    if (*pool != nullptr) return KXERR_INTERNAL_ERROR;
    if (CharCalloc(pool, 8ULL * nb, __FILE__, __LINE__) != 0) return KXERR_OUT_OF_MEMORY;
    t->pool = *pool;
    t->pool_cap = static_cast<int>(8 * nb);
    t->pool_used = 0;
    t->probes = 0;
    t->n_names = 0;
    t->bucket = 0;
    t->tail = -1;
    return 0;
}

extern "C" int HashTable_Lookup(HashTable *t, const char *name, int *value) {
    if (name == nullptr || t->buckets == nullptr) return -1;
    HashTable_Hash(t, name);
    int e = t->buckets[t->bucket];
    if (e < 0) {
        t->tail = -1;
        return -1;
    }
    while (e >= 0) {
        const HashEntry &en = t->entries[e];
        if (std::strcmp(t->names[en.name], name) == 0) {
            if (value) *value = en.value;
            return en.name;
        }
        t->tail = e;
        t->probes++;
        e = en.next;
    }
    return -1;
}

extern "C" int HashTable_Insert(HashTable *t, const char *name, int value, char ***names, char **pool) {
    if (name == nullptr) return -1;
    if (HashTable_Lookup(t, name, nullptr) >= 0) return -1;
    const int len = static_cast<int>(std::strlen(name));
    if (t->n_names >= t->names_cap) {
        const uint64_t cap = static_cast<uint64_t>(t->names_cap) + 100;
        char **arr = *names;
        if (PACharPtrRealloc(&arr, *pool, static_cast<uint64_t>(t->n_names), cap, __FILE__, __LINE__) != 0)
            return HASH_INSERT_NOMEM;
        *names = arr;
        t->names = arr;
        t->names_cap = static_cast<int>(cap);
    }
    if (static_cast<int64_t>(t->pool_used) + len >= t->pool_cap) {
        const uint64_t cap = static_cast<uint64_t>(t->pool_cap) + static_cast<uint64_t>(len) + 801;
        char *fresh = nullptr;
        if (CharMalloc(&fresh, cap, __FILE__, __LINE__) != 0) return HASH_INSERT_NOMEM;
        char *old = *pool;
        if (t->pool_used > 0) std::memcpy(fresh, old, static_cast<size_t>(t->pool_used));
        /* offsets are taken from the old pool while it is still allocated */
        for (int i = 0; i < t->n_names; ++i) t->names[i] = fresh + (t->names[i] - old);
        KXI_Free(&old);
        *pool = fresh;
        t->pool = fresh;
        t->pool_cap = static_cast<int>(cap);
    }
    char *dst = t->pool + t->pool_used;
    std::memcpy(dst, name, static_cast<size_t>(len) + 1);
    t->names[t->n_names] = dst;
    if (t->n_entries >= t->entries_cap) {
        const uint64_t cap = static_cast<uint64_t>(t->entries_cap) + static_cast<uint64_t>(t->entries_cap) / 10 + 100000;
        void *p = t->entries;
        if (KXI_BytesRealloc(&p, cap * sizeof(HashEntry), __FILE__, __LINE__) != 0) return HASH_INSERT_NOMEM;
        t->entries = static_cast<HashEntry *>(p);
        t->entries_cap = static_cast<int>(cap);
    }
    t->pool_used += len + 1;
    const int e = t->n_entries;
    if (t->tail < 0) t->buckets[t->bucket] = e;
    else t->entries[t->tail].next = e;
    t->entries[e].name = t->n_names;
    t->entries[e].value = value;
    t->entries[e].next = -1;
    t->n_entries++;
    return t->n_names++;
}

extern "C" int HashTable_Delete(HashTable *t) {
    if (t == nullptr) return KXERR_INTERNAL_ERROR;
    KXI_Free(&t->entries);
    KXI_Free(&t->buckets);
    return 0;
}
