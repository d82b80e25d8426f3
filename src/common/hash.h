/* Hash table of intrusive nodes with separate chaining over a power-of-two
 * chain array; tables from hash_create grow and shrink.  Precondition and
 * self checks run only in builds with assertions. */
#ifndef KORVA_COMMON_HASH_H
#define KORVA_COMMON_HASH_H

#include <stdint.h>

typedef uint64_t hash_val_t;

typedef struct hnode_t {
    struct hnode_t *hash_next; /* next node in the chain; NULL at the end */
    const void *hash_key;      /* key, owned by the caller */
    void *hash_data;           /* element, owned by the caller */
    hash_val_t hash_hkey;      /* full hash value, stored at insertion */
} hnode_t;

typedef int (*hash_comp_t)(const void *, const void *);
typedef hash_val_t (*hash_fun_t)(const void *);
typedef hnode_t *(*hnode_alloc_t)(void *);
typedef void (*hnode_free_t)(hnode_t *, void *);

typedef struct hash_t {
    hnode_t **hash_chains;      /* hash_nchains chain heads; NULL = empty chain */
    uint64_t hash_nchains;      /* number of chains, a power of two >= 2 */
    uint64_t hash_nodecount;    /* nodes in the table */
    uint64_t hash_maxcount;     /* maximum nodes */
    uint64_t hash_highmark;     /* dynamic table grows when an insertion finds this many */
    uint64_t hash_lowmark;      /* dynamic table shrinks at or below this (and above 64) */
    hash_comp_t hash_compare;   /* 0 for equal keys */
    hash_fun_t hash_function;   /* key -> hash value */
    hnode_alloc_t hash_allocnode; /* allocator of hash_alloc_insert */
    hnode_free_t hash_freenode; /* release of the freeing calls */
    void *hash_context;         /* passed to the two functions above */
    hash_val_t hash_mask;       /* hash_nchains - 1 */
    int hash_dynamic;           /* 1 = grows and shrinks */
} hash_t;

typedef struct hscan_t {
    hash_t *scan_hash;     /* table scanned */
    hash_val_t scan_chain; /* chain of the next node */
    hnode_t *scan_next;    /* node the next step returns; NULL when done */
} hscan_t;

/* Bits in a hash value; set to 64 by the first hash_create or hash_init. */
extern int hash_val_t_bit;

hash_t *hash_create(uint64_t maxcount, hash_comp_t compare, hash_fun_t function);
hash_t *hash_init(hash_t *hash, uint64_t maxcount, hash_comp_t compare, hash_fun_t function,
                  hnode_t **chains, uint64_t nchains);
void hash_set_allocator(hash_t *hash, hnode_alloc_t al, hnode_free_t fr, void *context);
void hash_destroy(hash_t *hash);
void hash_free_nodes(hash_t *hash);
void hash_free(hash_t *hash);

hnode_t *hash_lookup(hash_t *hash, const void *key);
uint64_t hash_count(const hash_t *hash);
uint64_t hash_size(const hash_t *hash);
int hash_isempty(const hash_t *hash);
int hash_isfull(const hash_t *hash);
int hash_verify(hash_t *hash);
void hash_scan_begin(hscan_t *scan, hash_t *hash);
hnode_t *hash_scan_next(hscan_t *scan);

void hash_insert(hash_t *hash, hnode_t *node, const void *key);
int hash_alloc_insert(hash_t *hash, const void *key, void *data);
hnode_t *hash_delete(hash_t *hash, hnode_t *node);
void hash_delete_free(hash_t *hash, hnode_t *node);
hnode_t *hash_scan_delete(hash_t *hash, hnode_t *node);
void hash_scan_delfree(hash_t *hash, hnode_t *node);

hnode_t *hnode_create(void *data);
hnode_t *hnode_init(hnode_t *node, void *data);
void hnode_destroy(hnode_t *node);
void *hnode_get(hnode_t *node);
void hnode_put(hnode_t *node, void *data);
const void *hnode_getkey(hnode_t *node);

/* The defaults: text comparison and hash, heap node allocation. */
int hash_comp_default(const void *key1, const void *key2);
hash_val_t hash_fun_default(const void *key);

#endif /* KORVA_COMMON_HASH_H */
