/* String map and container callbacks. */
#include "common/strmap.h"

#include <cstdio>
#include <cstring>

#include "env/memory.h"

int MAP_LOGLEV = 0;

namespace {

char *copy_text(const char *text) {
    size_t n = std::strlen(text) + 1;
    char *p = nullptr;
    if (CharMalloc(&p, n, __FILE__, __LINE__) != 0) return nullptr;
    std::memcpy(p, text, n);
    return p;
}

void release_entry_shell(dnode_t *node) {
    /* Node and key copy only: the value stays the caller's. */
    char *key = const_cast<char *>(static_cast<const char *>(node->dict_key));
    KXI_Free(&key);
    KXI_Free(&node);
}

} // namespace

int cpi_comp_str(const void *a, const void *b) {
    return std::strcmp(static_cast<const char *>(a), static_cast<const char *>(b));
}

dnode_t *cpi_dnode_alloc(void *) { return dnode_alloc(nullptr); }

void cpi_dnode_free(dnode_t *node, void *) {
    if (node == nullptr) return;
    if (node->dict_data != nullptr) KXI_Free(&node->dict_data);
    char *key = const_cast<char *>(static_cast<const char *>(node->dict_key));
    if (key != nullptr) KXI_Free(&key);
    KXI_Free(&node);
}

dict_t *kxz_map_new(uint64_t maxcount) {
    dict_t *map = dict_create(maxcount, cpi_comp_str);
    if (map != nullptr) dict_set_allocator(map, cpi_dnode_alloc, cpi_dnode_free, nullptr);
    if (MAP_LOGLEV > 0) std::printf("\nInfo: new uuid map %p", static_cast<void *>(map));
    return map;
}

int kxz_map_set(dict_t *map, const char *key, void *value) {
    if (map == nullptr || key == nullptr) return -1;
    dnode_t *old = dict_lookup(map, key);
    if (value == nullptr) {
        if (old == nullptr) {
            if (MAP_LOGLEV > 0) std::printf("Warning: cannot delete node, key='%s' not found\n", key);
            return 0;
        }
        dict_delete(map, old);
        release_entry_shell(old);
        return 0;
    }
    /* Take the new node and key copy first, so a failure leaves the map as it was. */
    dnode_t *node = map->dict_allocnode(map->dict_context);
    if (node == nullptr) return 2015;
    char *keycopy = copy_text(key);
    if (keycopy == nullptr) {
        map->dict_freenode(node, map->dict_context);
        return 2015;
    }
    if (old != nullptr) {
        dict_delete(map, old);
        release_entry_shell(old);
    }
    dnode_init(node, value);
    dict_insert(map, node, keycopy);
    return 0;
}

int kxz_map_set_x(dict_t *map, const char *key, const char *text) {
    if (map == nullptr || key == nullptr) return -1;
    dnode_t *old = dict_lookup(map, key);
    if (text == nullptr) {
        if (old == nullptr) {
            if (MAP_LOGLEV > 0) std::printf("Warning: cannot delete node, key='%s' not found\n", key);
            return 0;
        }
        dict_delete(map, old);
        map->dict_freenode(old, map->dict_context);
        return 0;
    }
    char *copy = copy_text(text);
    if (copy == nullptr) return -1;
    if (old != nullptr) {
        /* Reuse the entry: only its text copy changes. */
        KXI_Free(&old->dict_data);
        old->dict_data = copy;
        return 0;
    }
    dnode_t *node = map->dict_allocnode(map->dict_context);
    char *keycopy = node ? copy_text(key) : nullptr;
    if (node == nullptr || keycopy == nullptr) {
        if (node != nullptr) map->dict_freenode(node, map->dict_context);
        KXI_Free(&copy);
        return -1;
    }
    dnode_init(node, copy);
    dict_insert(map, node, keycopy);
    return 0;
}

void *kxz_map_get(dict_t *map, const char *key) {
    if (map == nullptr || key == nullptr) return nullptr;
    dnode_t *node = dict_lookup(map, key);
    return node ? node->dict_data : nullptr;
}

void kxz_map_free(dict_t **map) {
    if (map == nullptr || *map == nullptr) return;
    dict_free(*map);
    dict_destroy(*map);
    *map = nullptr;
    if (MAP_LOGLEV > 0) std::printf("Info: free'd uuid map\n");
}

int kxz_map_ptr2str(const void *object, char *buffer, size_t size) {
    return std::snprintf(buffer, size, "%p", object);
}

void kxz_map_set_loglev(int level) { MAP_LOGLEV = level; }

/* ---- container callbacks ------------------------------------------------ */

int kxi_strkey_cmp(const void *a, const void *b) {
    return std::strcmp(static_cast<const char *>(a), static_cast<const char *>(b));
}

int kxi_hashkey_cmp(const void *a, const void *b) {
    uint64_t x = *static_cast<const uint64_t *>(a), y = *static_cast<const uint64_t *>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

dnode_t *kxi_dnode_alloc_dict(void *) { return dnode_alloc(nullptr); }

void kxi_dnode_free_dict(dnode_t *node, void *) {
    if (node == nullptr) return;
    char *key = const_cast<char *>(static_cast<const char *>(node->dict_key));
    if (key != nullptr) KXI_Free(&key);
    if (node->dict_data != nullptr) KXI_Free(&node->dict_data);
    KXI_Free(&node);
}

void kxi_dict_free_items(dict_t *, dnode_t *node, void *) {
    dict_t *inner = static_cast<dict_t *>(node->dict_data);
    char *key = const_cast<char *>(static_cast<const char *>(node->dict_key));
    if (inner != nullptr && dict_verify(inner)) dict_free_nodes(inner);
    if (key != nullptr) KXI_Free(&key);
    if (inner != nullptr) KXI_Free(&inner);
    node->dict_key = nullptr;
    node->dict_data = nullptr;
}

void kxi_lnode_free_str(list_t *, lnode_t *node, void *) {
    if (node->lnode_data != nullptr) KXI_Free(&node->lnode_data);
}

void kxi_lnode_free_inst(list_t *, lnode_t *node, void *) {
    struct inst_head { char *name; };
    inst_head *rec = static_cast<inst_head *>(node->lnode_data);
    if (rec == nullptr) return;
    if (rec->name != nullptr) KXI_Free(&rec->name);
    KXI_Free(&node->lnode_data);
}
