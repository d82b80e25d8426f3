/* Name hash table with chains kept in insertion order. */
#include "io/name_hash.h"

#include <algorithm>
#include <cstring>

#include "env/memory.h"

namespace {

constexpr uint32_t kSizes[41] = {29,      229,     883,     1671,    2791,    4801,    8629,    15289,   25303,
                                 34843,   65269,   99709,   129403,  147673,  166669,  201403,  222163,  242729,
                                 261431,  303491,  320237,  402761,  501131,  602309,  701507,  800999,  900551,
                                 1000619, 1100837, 1200359, 1500007, 2000003, 3000017, 4000037, 4500007, 5000011,
                                 6000011, 7000003, 8000009, 9000011, 9999991};

}  // namespace

void HashTable_Hash(HashTable *t, const char *name)
{
    uint64_t h = 0;
    for (const char *p = name; *p; ++p) {
        const int64_t byte = static_cast<signed char>(*p);
        h = (h << 4) + static_cast<uint64_t>(byte);
        const uint64_t g = h & 0xF0000000ULL;
        if (g) h = (h ^ (g >> 24)) & ~g;
    }
    t->bucket = static_cast<uint32_t>(h % t->n_buckets);
}

void KXclearHashTable(HashTable *t)
{
    std::memset(t, 0, sizeof(*t));
    t->chain_tail = -1;
}

int HashTable_Initialize(HashTable *t, char ***names, char **pool, uint32_t expected)
{
    t->names = *names;
    t->pool = *pool;
    uint32_t nb = kSizes[40];
    for (int k = 0; k < 40; ++k)
        if (kSizes[k] >= expected) {
            nb = kSizes[k];
            break;
        }
    t->n_buckets = nb;
    if (IntMalloc(&t->buckets, nb, __FILE__, __LINE__)) return 2001;
    for (uint32_t b = 0; b < nb; ++b) t->buckets[b] = -1;
    t->chain_tail = -1;
    const uint64_t cap = std::min<uint64_t>(expected, (static_cast<uint64_t>(expected) + 1) / 10 + 1000);
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&t->entries), sizeof(HashEntry) * (cap > 0 ? cap : 1), __FILE__,
                        __LINE__))
        return 2001;
    t->entries_cap = static_cast<int32_t>(cap);
    t->n_entries = 0;
    if (*names) return 2015;
    if (CharPtrCalloc(names, nb, __FILE__, __LINE__)) return 2001;
    t->names = *names;
    t->names_cap = static_cast<int32_t>(nb);
    if (*pool) return 2015;
    if (CharCalloc(pool, 8ULL * nb, __FILE__, __LINE__)) return 2001;
    t->pool = *pool;
    t->pool_cap = static_cast<int32_t>(8ULL * nb);
    t->pool_used = 0;
    t->probes = t->n_names = 0;
    t->bucket = 0;
    return 0;
}

int HashTable_Lookup(HashTable *t, const char *name, int32_t *value)
{
    if (!name) return -1;
    HashTable_Hash(t, name);
    int32_t e = t->buckets[t->bucket];
    t->chain_tail = -1;
    while (e >= 0) {
        const HashEntry &en = t->entries[e];
        if (std::strcmp(t->names[en.name_index], name) == 0) {
            if (value) *value = en.value;
            return en.name_index;
        }
        t->chain_tail = e;
        ++t->probes;
        e = en.next;
    }
    return -1;
}

int HashTable_Insert(HashTable *t, const char *name, int32_t value, char ***names, char **pool)
{
    int32_t dummy = 0;
    if (HashTable_Lookup(t, name, &dummy) >= 0) return -1;
    if (t->n_names == t->names_cap) {
        if (CharPtrRealloc(names, static_cast<uint64_t>(t->names_cap) + 100, __FILE__, __LINE__)) return 2001;
        t->names = *names;
        t->names_cap += 100;
    }
    const int32_t len = static_cast<int32_t>(std::strlen(name));
    if (t->pool_used + len >= t->pool_cap) {
        const uintptr_t old_base = reinterpret_cast<uintptr_t>(*pool);
        const uint64_t cap = static_cast<uint64_t>(t->pool_cap) + static_cast<uint64_t>(len) + 801;
        if (CharRealloc(pool, cap, __FILE__, __LINE__)) return 2001;
        for (int32_t i = 0; i < t->n_names; ++i)
            t->names[i] = *pool + (reinterpret_cast<uintptr_t>(t->names[i]) - old_base);
        t->pool = *pool;
        t->pool_cap = static_cast<int32_t>(cap);
    }
    char *dst = t->pool + t->pool_used;
    std::memcpy(dst, name, static_cast<size_t>(len) + 1);
    t->names[t->n_names] = dst;
    t->pool_used += len + 1;
    if (t->n_entries == t->entries_cap) {
        const uint64_t cap = static_cast<uint64_t>(t->entries_cap) + t->entries_cap / 10 + 100000;
        if (KXI_BytesRealloc(reinterpret_cast<void **>(&t->entries), sizeof(HashEntry) * cap, __FILE__, __LINE__))
            return 2001;
        t->entries_cap = static_cast<int32_t>(cap);
    }
    const int32_t k = t->n_entries;
    if (t->chain_tail < 0) t->buckets[t->bucket] = k;
    else t->entries[t->chain_tail].next = k;
    t->entries[k].name_index = t->n_names;
    t->entries[k].value = value;
    t->entries[k].next = -1;
    ++t->n_entries;
    return t->n_names++;
}

int HashTable_Delete(HashTable *t)
{
    if (!t) return 2015;
    KXI_Free(&t->entries);
    KXI_Free(&t->buckets);
    return 0;
}
