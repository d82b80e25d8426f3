/* Red-black dictionary: an ordered map of intrusive, caller-owned nodes.
 *
 * Equal keys (when allowed) are kept in insertion order, deleting a node never
 * moves another node's key or data, and a removed node comes back with NULL
 * links.  Precondition and self checks run only in builds with assertions. */
#ifndef KORVA_COMMON_DICT_H
#define KORVA_COMMON_DICT_H

#include <stdint.h>

typedef enum { dnode_red = 0, dnode_black = 1 } dnode_color_t;

typedef struct dnode_t {
    struct dnode_t *dict_left;   /* left child; the sentinel when absent */
    struct dnode_t *dict_right;  /* right child; the sentinel when absent */
    struct dnode_t *dict_parent; /* parent; the sentinel for the root */
    dnode_color_t dict_color;    /* red or black */
    const void *dict_key;        /* key, owned by the caller */
    void *dict_data;             /* element, owned by the caller */
} dnode_t;

typedef int (*dict_comp_t)(const void *, const void *);
typedef dnode_t *(*dnode_alloc_t)(void *);
typedef void (*dnode_free_t)(dnode_t *, void *);

typedef struct dict_t {
    dnode_t dict_nilnode;          /* sentinel; dict_left is the root */
    uint64_t dict_nodecount;       /* nodes in the tree */
    uint64_t dict_maxcount;        /* maximum nodes; all ones = no limit */
    dict_comp_t dict_compare;      /* key order */
    dnode_alloc_t dict_allocnode;  /* allocator of dict_alloc_insert */
    dnode_free_t dict_freenode;    /* release of the freeing calls */
    void *dict_context;            /* passed to the two functions above */
    int dict_dupes;                /* 1 when equal keys may coexist */
} dict_t;

typedef struct dict_load_t {
    dict_t *load_dict;       /* dictionary being filled */
    dnode_t load_nilnode;    /* head of the chain of loaded nodes (via dict_left) */
} dict_load_t;

typedef void (*dnode_process_t)(dict_t *, dnode_t *, void *);

#define DICTCOUNT_T_MAX UINT64_MAX

dict_t *dict_create(uint64_t maxcount, dict_comp_t compare);
dict_t *dict_init(dict_t *dict, uint64_t maxcount, dict_comp_t compare);
void dict_init_like(dict_t *dict, const dict_t *templ);
void dict_set_allocator(dict_t *dict, dnode_alloc_t al, dnode_free_t fr, void *context);
void dict_allow_dupes(dict_t *dict);
void dict_destroy(dict_t *dict);
void dict_free_nodes(dict_t *dict);
void dict_free(dict_t *dict);

dnode_t *dict_lookup(dict_t *dict, const void *key);
dnode_t *dict_lower_bound(dict_t *dict, const void *key);
dnode_t *dict_upper_bound(dict_t *dict, const void *key);
dnode_t *dict_first(dict_t *dict);
dnode_t *dict_last(dict_t *dict);
dnode_t *dict_next(dict_t *dict, dnode_t *node);
dnode_t *dict_prev(dict_t *dict, dnode_t *node);
uint64_t dict_count(const dict_t *dict);
int dict_isempty(const dict_t *dict);
int dict_isfull(const dict_t *dict);
int dict_contains(dict_t *dict, dnode_t *node);
int dict_similar(const dict_t *left, const dict_t *right);
int dict_verify(dict_t *dict);

void dict_insert(dict_t *dict, dnode_t *node, const void *key);
int dict_alloc_insert(dict_t *dict, const void *key, void *data);
dnode_t *dict_delete(dict_t *dict, dnode_t *node);
void dict_delete_free(dict_t *dict, dnode_t *node);
void dict_process(dict_t *dict, void *context, dnode_process_t function);
void dict_load_begin(dict_load_t *load, dict_t *dict);
void dict_load_next(dict_load_t *load, dnode_t *node, const void *key);
void dict_load_end(dict_load_t *load);
void dict_merge(dict_t *dest, dict_t *source);

dnode_t *dnode_create(void *data);
dnode_t *dnode_init(dnode_t *node, void *data);
void dnode_destroy(dnode_t *node);
void *dnode_get(dnode_t *node);
const void *dnode_getkey(dnode_t *node);
void dnode_put(dnode_t *node, void *data);
int dnode_is_in_a_dict(dnode_t *node);

/* The default node functions: one node from the heap, and its release. */
dnode_t *dnode_alloc(void *context);
void dnode_free(dnode_t *node, void *context);

#endif /* KORVA_COMMON_DICT_H */
