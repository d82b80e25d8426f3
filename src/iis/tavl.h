/* Threaded AVL tree of opaque items.  Empty child links are threads to the
 * in-order neighbours, so walks need neither a stack nor parent links.  All
 * knowledge of the items comes from the callbacks given to tavl_init. */
#ifndef KORVA_IIS_TAVL_H
#define KORVA_IIS_TAVL_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*tavl_cmp_fn)(const void *a, const void *b);
typedef const void *(*tavl_key_fn)(const void *item);
typedef void *(*tavl_make_fn)(const void *source);
typedef void (*tavl_free_fn)(void *item);
typedef void *(*tavl_copy_fn)(void *destination, const void *item);
typedef void *(*tavl_alloc_fn)(size_t size);
typedef void (*tavl_dealloc_fn)(void *p);

typedef struct tavl_node {
    void *item;
    struct tavl_node *left;  /* child, or thread to the predecessor */
    struct tavl_node *right; /* child, or thread to the successor */
    signed char balance;     /* +1 left higher, -1 right higher */
    unsigned char has_left;  /* 1: left is a child */
    unsigned char has_right; /* 1: right is a child */
} tavl_node;

typedef struct tavl_tree {
    tavl_node *head; /* root at head->left */
    tavl_cmp_fn cmp;
    tavl_key_fn key_of;
    tavl_make_fn make_item;
    tavl_free_fn free_item;
    tavl_copy_fn copy_item;
    tavl_alloc_fn alloc;
    tavl_dealloc_fn dealloc;
    int weight;
} tavl_tree;

tavl_tree *tavl_init(tavl_cmp_fn cmp, tavl_key_fn key_of, tavl_make_fn make_item, tavl_free_fn free_item,
                     tavl_copy_fn copy_item, tavl_alloc_fn alloc, tavl_dealloc_fn dealloc);
/* The node holding the key of source: new, or existing (its item replaced
 * when replace is set); NULL on failure. */
tavl_node *tavl_insert(tavl_tree *tree, const void *source, int replace);
tavl_node *tavl_find(tavl_tree *tree, const void *key);
/* 1 when an item was removed, 0 when none matched. */
int tavl_delete(tavl_tree *tree, const void *key);
tavl_node *tavl_reset(tavl_tree *tree);
tavl_node *tavl_succ(tavl_node *node);
tavl_node *tavl_pred(tavl_node *node);
void *tavl_getdata(tavl_tree *tree, tavl_node *node, void *destination);
/* 0 replaced, 1 make_item failed (the old item stays), 2 header or other key. */
int tavl_setdata(tavl_tree *tree, tavl_node *node, const void *source);
int tavl_get_weight(const tavl_tree *tree);
void tavl_delete_all(tavl_tree *tree);
void tavl_destroy(tavl_tree *tree);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_IIS_TAVL_H */
