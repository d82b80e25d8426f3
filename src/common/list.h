/* Doubly linked lists of intrusive nodes around an embedded sentinel, with
 * fixed node pools.  Precondition and self checks run only in builds with
 * assertions. */
#ifndef KORVA_COMMON_LIST_H
#define KORVA_COMMON_LIST_H

#include <stdint.h>

typedef struct lnode_t {
    struct lnode_t *lnode_next; /* next node, or the sentinel after the last */
    struct lnode_t *lnode_prev; /* previous node, or the sentinel before the first */
    void *lnode_data;           /* element, owned by the caller */
} lnode_t;

typedef struct lnodepool_t {
    lnode_t *pool_nodes; /* array of pool_size nodes */
    lnode_t *pool_free;  /* head of the free chain (via lnode_next); NULL when all lent */
    uint64_t pool_size;  /* nodes in the array */
} lnodepool_t;

typedef struct list_t {
    lnode_t list_nilnode;    /* sentinel: next = first, prev = last */
    uint64_t list_nodecount; /* nodes in the list */
    uint64_t list_maxcount;  /* maximum nodes, never 0; all ones = no limit */
} list_t;

typedef void (*lnode_process_t)(list_t *, lnode_t *, void *);
typedef int (*list_comp_t)(const void *, const void *);

#define LISTCOUNT_T_MAX UINT64_MAX

list_t *list_create(uint64_t maxcount);
list_t *list_init(list_t *list, uint64_t maxcount);
void list_destroy(list_t *list);
void list_destroy_nodes(list_t *list);
void list_return_nodes(list_t *list, lnodepool_t *pool);

uint64_t list_count(const list_t *list);
int list_isempty(const list_t *list);
int list_isfull(const list_t *list);
lnode_t *list_first(list_t *list);
lnode_t *list_last(list_t *list);
lnode_t *list_next(list_t *list, lnode_t *node);
lnode_t *list_prev(list_t *list, lnode_t *node);
int list_contains(list_t *list, lnode_t *node);
lnode_t *list_find(list_t *list, const void *key, list_comp_t compare);
int list_is_sorted(list_t *list, list_comp_t compare);
int list_verify(list_t *list);

void list_ins_after(list_t *list, lnode_t *newnode, lnode_t *thisnode);
void list_ins_before(list_t *list, lnode_t *newnode, lnode_t *thisnode);
void list_prepend(list_t *list, lnode_t *node);
void list_append(list_t *list, lnode_t *node);
lnode_t *list_delete(list_t *list, lnode_t *node);
lnode_t *list_del_first(list_t *list);
lnode_t *list_del_last(list_t *list);
void list_process(list_t *list, void *context, lnode_process_t function);
void list_transfer(list_t *dest, list_t *source, lnode_t *first);
void list_extract(list_t *dest, list_t *source, lnode_t *first, lnode_t *last);
void list_merge(list_t *dest, list_t *source, list_comp_t compare);
void list_sort(list_t *list, list_comp_t compare);

lnode_t *lnode_create(void *data);
lnode_t *lnode_init(lnode_t *node, void *data);
void lnode_destroy(lnode_t *node);
void *lnode_get(lnode_t *node);
void lnode_put(lnode_t *node, void *data);
void lnode_put2(lnode_t *node, void *data);
int lnode_is_in_a_list(lnode_t *node);

lnodepool_t *lnode_pool_create(uint64_t n);
lnodepool_t *lnode_pool_init(lnodepool_t *pool, lnode_t *nodes, uint64_t n);
void lnode_pool_destroy(lnodepool_t *pool);
lnode_t *lnode_borrow(lnodepool_t *pool, void *data);
void lnode_return(lnodepool_t *pool, lnode_t *node);
int lnode_pool_isfrom(lnodepool_t *pool, lnode_t *node);
int lnode_pool_isempty(lnodepool_t *pool);

#endif /* KORVA_COMMON_LIST_H */
