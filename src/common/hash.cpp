/* Hash table with separate chaining. */
#include "common/hash.h"

#include <cassert>
#include <cstddef>
#include <cstring>

#include "env/memory.h"

int hash_val_t_bit = 0;

namespace {

const uint64_t kInitBits = 6;
const uint64_t kInitSize = 1u << kInitBits;       /* 64 chains */
const uint64_t kInitMask = kInitSize - 1;
const uint64_t kInitHighMark = kInitSize * 2;     /* 128 */
const uint64_t kInitLowMark = kInitSize / 2;      /* 32 */

hnode_t *hnode_alloc(void *) {
    void *p = nullptr;
    if (KXI_BytesCalloc(&p, sizeof(hnode_t), __FILE__, __LINE__) != 0) return nullptr;
    return static_cast<hnode_t *>(p);
}

void hnode_free(hnode_t *node, void *) { KXI_Free(&node); }

void compute_bits() { hash_val_t_bit = 64; }

int is_power_of_two(uint64_t arg) {
    if (arg == 0) return 0;
    while ((arg & 1) == 0) arg >>= 1;
    return arg == 1;
}

hash_val_t compute_mask(uint64_t size) {
    assert(is_power_of_two(size));
    assert(size >= 2);
    return size - 1;
}

void clear_table(hash_t *hash) {
    for (uint64_t i = 0; i < hash->hash_nchains; i++) hash->hash_chains[i] = nullptr;
}

void grow_table(hash_t *hash) {
    assert(2 * hash->hash_nchains > hash->hash_nchains);
    void *p = hash->hash_chains;
    /* A failed resize keeps the old array; the insertion goes on with it. */
    void *np = nullptr;
    if (KXI_BytesCalloc(&np, sizeof(hnode_t *) * hash->hash_nchains * 2, __FILE__, __LINE__) != 0) return;
    hnode_t **newtable = static_cast<hnode_t **>(np);
    std::memcpy(newtable, p, sizeof(hnode_t *) * hash->hash_nchains);
    KXI_Free(&p);

    hash_val_t mask = (hash->hash_mask << 1) | 1;
    hash_val_t exposed_bit = mask ^ hash->hash_mask;
    assert(mask != hash->hash_mask);

    for (uint64_t chain = 0; chain < hash->hash_nchains; chain++) {
        hnode_t *low_chain = nullptr, *high_chain = nullptr, *hptr, *next;
        for (hptr = newtable[chain]; hptr != nullptr; hptr = next) {
            next = hptr->hash_next;
            if (hptr->hash_hkey & exposed_bit) {
                hptr->hash_next = high_chain;
                high_chain = hptr;
            } else {
                hptr->hash_next = low_chain;
                low_chain = hptr;
            }
        }
        newtable[chain] = low_chain;
        newtable[chain + hash->hash_nchains] = high_chain;
    }

    hash->hash_chains = newtable;
    hash->hash_mask = mask;
    hash->hash_nchains *= 2;
    hash->hash_lowmark *= 2;
    hash->hash_highmark *= 2;
    assert(hash_verify(hash));
}

void shrink_table(hash_t *hash) {
    assert(hash->hash_nchains >= 2);
    uint64_t nchains = hash->hash_nchains / 2;

    for (uint64_t chain = 0; chain < nchains; chain++) {
        hnode_t *low_chain = hash->hash_chains[chain];
        hnode_t *high_chain = hash->hash_chains[chain + nchains];
        hnode_t *low_tail;
        if (low_chain != nullptr) {
            for (low_tail = low_chain; low_tail->hash_next; low_tail = low_tail->hash_next) {
            }
            low_tail->hash_next = high_chain;
        } else if (high_chain != nullptr) {
            hash->hash_chains[chain] = high_chain;
        } else {
            assert(hash->hash_chains[chain] == nullptr);
        }
    }
    /* A smaller array when one can be had; otherwise the larger one stays. */
    void *np = nullptr;
    if (KXI_BytesCalloc(&np, sizeof(hnode_t *) * nchains, __FILE__, __LINE__) == 0) {
        std::memcpy(np, hash->hash_chains, sizeof(hnode_t *) * nchains);
        void *old = hash->hash_chains;
        KXI_Free(&old);
        hash->hash_chains = static_cast<hnode_t **>(np);
    }
    hash->hash_mask >>= 1;
    hash->hash_nchains = nchains;
    hash->hash_lowmark /= 2;
    hash->hash_highmark /= 2;
    assert(hash_verify(hash));
}

} // namespace

int hash_comp_default(const void *key1, const void *key2) {
    return std::strcmp(static_cast<const char *>(key1), static_cast<const char *>(key2));
}

hash_val_t hash_fun_default(const void *key) {
    static const uint32_t randbox[] = {
        0x49848f1bU, 0xe6255dbaU, 0x36da5bdcU, 0x47bf94e9U, 0x8cbcce22U, 0x559fc06aU, 0xd268f536U, 0xe10af79aU,
        0xc1af4d69U, 0x1d2917b5U, 0xec4c304dU, 0x9ee5016cU, 0x69232f74U, 0xfead7bb3U, 0xe9089ab6U, 0xf012f6aeU,
    };
    const unsigned char *str = static_cast<const unsigned char *>(key);
    uint32_t acc = 0;
    while (*str) {
        acc ^= randbox[(*str + acc) & 0xf];
        acc = (acc << 1) | (acc >> 31);
        acc ^= randbox[((*str++ >> 4) + acc) & 0xf];
        acc = (acc << 2) | (acc >> 30);
    }
    return acc;
}

hash_t *hash_create(uint64_t maxcount, hash_comp_t compfun, hash_fun_t hashfun) {
    if (hash_val_t_bit == 0) compute_bits();
    void *p = nullptr, *c = nullptr;
    if (KXI_BytesCalloc(&p, sizeof(hash_t), __FILE__, __LINE__) != 0) return nullptr;
    if (KXI_BytesCalloc(&c, sizeof(hnode_t *) * kInitSize, __FILE__, __LINE__) != 0) {
        KXI_Free(&p);
        return nullptr;
    }
    hash_t *hash = static_cast<hash_t *>(p);
    hash->hash_chains = static_cast<hnode_t **>(c);
    hash->hash_nchains = kInitSize;
    hash->hash_highmark = kInitHighMark;
    hash->hash_lowmark = kInitLowMark;
    hash->hash_nodecount = 0;
    hash->hash_maxcount = maxcount;
    hash->hash_compare = compfun ? compfun : hash_comp_default;
    hash->hash_function = hashfun ? hashfun : hash_fun_default;
    hash->hash_allocnode = hnode_alloc;
    hash->hash_freenode = hnode_free;
    hash->hash_context = nullptr;
    hash->hash_mask = kInitMask;
    hash->hash_dynamic = 1;
    clear_table(hash);
    assert(hash_verify(hash));
    return hash;
}

hash_t *hash_init(hash_t *hash, uint64_t maxcount, hash_comp_t compfun, hash_fun_t hashfun, hnode_t **table,
                  uint64_t nchains) {
    if (hash_val_t_bit == 0) compute_bits();
    assert(is_power_of_two(nchains));
    hash->hash_chains = table;
    hash->hash_nchains = nchains;
    hash->hash_nodecount = 0;
    hash->hash_maxcount = maxcount;
    hash->hash_compare = compfun ? compfun : hash_comp_default;
    hash->hash_function = hashfun ? hashfun : hash_fun_default;
    hash->hash_dynamic = 0;
    hash->hash_mask = compute_mask(nchains);
    clear_table(hash);
    assert(hash_verify(hash));
    return hash;
}

void hash_set_allocator(hash_t *hash, hnode_alloc_t al, hnode_free_t fr, void *context) {
    assert(hash->hash_nodecount == 0);
    assert((al == nullptr && fr == nullptr) || (al != nullptr && fr != nullptr));
    hash->hash_allocnode = al ? al : hnode_alloc;
    hash->hash_freenode = fr ? fr : hnode_free;
    hash->hash_context = context;
}

void hash_destroy(hash_t *hash) {
    assert(hash_val_t_bit != 0);
    assert(hash->hash_nodecount == 0);
    KXI_Free(&hash->hash_chains);
    KXI_Free(&hash);
}

void hash_free_nodes(hash_t *hash) {
    hscan_t hs;
    hnode_t *node;
    hash_scan_begin(&hs, hash);
    while ((node = hash_scan_next(&hs)) != nullptr) {
        hash_scan_delete(hash, node);
        hash->hash_freenode(node, hash->hash_context);
    }
    hash->hash_nodecount = 0;
    clear_table(hash);
}

void hash_free(hash_t *hash) {
    hash_free_nodes(hash);
    hash_destroy(hash);
}

hnode_t *hash_lookup(hash_t *hash, const void *key) {
    hash_val_t hkey = hash->hash_function(key);
    hash_val_t chain = hkey & hash->hash_mask;
    for (hnode_t *nptr = hash->hash_chains[chain]; nptr; nptr = nptr->hash_next) {
        if (nptr->hash_hkey == hkey && hash->hash_compare(nptr->hash_key, key) == 0) return nptr;
    }
    return nullptr;
}

uint64_t hash_count(const hash_t *hash) { return hash->hash_nodecount; }
uint64_t hash_size(const hash_t *hash) { return hash->hash_nchains; }
int hash_isempty(const hash_t *hash) { return hash->hash_nodecount == 0; }
int hash_isfull(const hash_t *hash) { return hash->hash_nodecount == hash->hash_maxcount; }

int hash_verify(hash_t *hash) {
    uint64_t count = 0;
    if (hash->hash_dynamic) {
        if (hash->hash_lowmark >= hash->hash_highmark) return 0;
        if (!is_power_of_two(hash->hash_highmark)) return 0;
        if (!is_power_of_two(hash->hash_lowmark)) return 0;
    }
    for (uint64_t chain = 0; chain < hash->hash_nchains; chain++) {
        for (hnode_t *hptr = hash->hash_chains[chain]; hptr != nullptr; hptr = hptr->hash_next) {
            if ((hptr->hash_hkey & hash->hash_mask) != chain) return 0;
            count++;
        }
    }
    return count == hash->hash_nodecount;
}

void hash_scan_begin(hscan_t *scan, hash_t *hash) {
    hash_val_t nchains = hash->hash_nchains, chain;
    scan->scan_hash = hash;
    for (chain = 0; chain < nchains && hash->hash_chains[chain] == nullptr; chain++) {
    }
    if (chain < nchains) {
        scan->scan_chain = chain;
        scan->scan_next = hash->hash_chains[chain];
    } else {
        scan->scan_next = nullptr;
    }
}

hnode_t *hash_scan_next(hscan_t *scan) {
    hnode_t *next = scan->scan_next, *retval = next;
    hash_t *hash = scan->scan_hash;
    hash_val_t chain = scan->scan_chain + 1, nchains = hash->hash_nchains;
    assert(hash_val_t_bit != 0);
    if (next != nullptr) {
        if (next->hash_next != nullptr) {
            scan->scan_next = next->hash_next;
        } else {
            while (chain < nchains && hash->hash_chains[chain] == nullptr) chain++;
            if (chain < nchains) {
                scan->scan_chain = chain;
                scan->scan_next = hash->hash_chains[chain];
            } else {
                scan->scan_next = nullptr;
            }
        }
    }
    return retval;
}

void hash_insert(hash_t *hash, hnode_t *node, const void *key) {
    assert(hash_val_t_bit != 0);
    assert(node->hash_next == nullptr);
    assert(hash->hash_nodecount < hash->hash_maxcount);
    assert(hash_lookup(hash, key) == nullptr);

    if (hash->hash_dynamic && hash->hash_nodecount >= hash->hash_highmark) grow_table(hash);

    hash_val_t hkey = hash->hash_function(key);
    hash_val_t chain = hkey & hash->hash_mask;
    node->hash_key = key;
    node->hash_hkey = hkey;
    node->hash_next = hash->hash_chains[chain];
    hash->hash_chains[chain] = node;
    hash->hash_nodecount++;
    assert(hash_verify(hash));
}

int hash_alloc_insert(hash_t *hash, const void *key, void *data) {
    hnode_t *node = hash->hash_allocnode(hash->hash_context);
    if (node == nullptr) return 0;
    hnode_init(node, data);
    hash_insert(hash, node, key);
    return 1;
}

static void unlink_node(hash_t *hash, hnode_t *node) {
    hash_val_t chain = node->hash_hkey & hash->hash_mask;
    hnode_t *hptr = hash->hash_chains[chain];
    if (hptr == node) {
        hash->hash_chains[chain] = node->hash_next;
    } else {
        while (hptr->hash_next != node) {
            assert(hptr != nullptr);
            hptr = hptr->hash_next;
        }
        assert(hptr->hash_next == node);
        hptr->hash_next = node->hash_next;
    }
    hash->hash_nodecount--;
    assert(hash_verify(hash));
    node->hash_next = nullptr;
}

hnode_t *hash_delete(hash_t *hash, hnode_t *node) {
    assert(hash_lookup(hash, node->hash_key) == node);
    assert(hash_val_t_bit != 0);
    if (hash->hash_dynamic && hash->hash_nodecount <= hash->hash_lowmark && hash->hash_nodecount > kInitSize)
        shrink_table(hash);
    unlink_node(hash, node);
    return node;
}

void hash_delete_free(hash_t *hash, hnode_t *node) {
    hash_delete(hash, node);
    hash->hash_freenode(node, hash->hash_context);
}

hnode_t *hash_scan_delete(hash_t *hash, hnode_t *node) {
    assert(hash_lookup(hash, node->hash_key) == node);
    assert(hash_val_t_bit != 0);
    unlink_node(hash, node);
    return node;
}

void hash_scan_delfree(hash_t *hash, hnode_t *node) {
    hash_scan_delete(hash, node);
    hash->hash_freenode(node, hash->hash_context);
}

hnode_t *hnode_create(void *data) {
    void *p = nullptr;
    if (KXI_BytesCalloc(&p, sizeof(hnode_t), __FILE__, __LINE__) != 0) return nullptr;
    return hnode_init(static_cast<hnode_t *>(p), data);
}

hnode_t *hnode_init(hnode_t *hnode, void *data) {
    hnode->hash_data = data;
    hnode->hash_next = nullptr;
    return hnode;
}

void hnode_destroy(hnode_t *hnode) { KXI_Free(&hnode); }
void *hnode_get(hnode_t *node) { return node->hash_data; }
void hnode_put(hnode_t *node, void *data) { node->hash_data = data; }
const void *hnode_getkey(hnode_t *node) { return node->hash_key; }
