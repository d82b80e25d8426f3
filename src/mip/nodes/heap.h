/* Heap of open nodes under one node order, with the delay pool of local
 * branching beside it. */
#ifndef KORVA_MIP_NODES_HEAP_H
#define KORVA_MIP_NODES_HEAP_H

#include <stdint.h>

#include "mip/nodes/node_pool.h"

/* Node order: nonzero when a is to be taken before b. */
typedef int (*node_order_fn)(const node *a, const node *b, const node_pool *pool);
/* Distance key of a node for the delay pool. */
typedef int (*heap_key_fn)(bnb *b, int node_index, int limit);

struct heap_delay_entry {
    int32_t node;
    int32_t key;
};

struct heap {
    int32_t init_size = 0;   /* 32001 */
    int32_t count = 0;
    int32_t capacity = 0;
    int32_t *items = nullptr;
    node_order_fn cmp = nullptr;
    int32_t delay_limit = 0; /* local-branching number; -1 after a failed pool allocation */
    int32_t delay_cut = 0;
    int32_t delay_len = 0;
    int32_t delay_min0 = 0;  /* slot 0 holds the smallest key */
    int32_t delay_cap = 0;
    heap_delay_entry *delay = nullptr;
    heap_key_fn key_fn = nullptr;
};

/* 32001 slots, delaying with the given limit (0 or less: off).  0 or 2001. */
int heap_initialize(heap *h, node_order_fn cmp, heap_key_fn key_fn, int delay_limit);
/* Inserts an open node, or delays it when its key exceeds the cut. */
int heap_insert(heap *h, int nd, node_pool *pool);
int heap_insert2(heap *h, int nd, node_pool *pool);
int heap_insert_delay_pool(heap *h, int nd, node_pool *pool, int key);
/* Takes the next node: 0, or 2002 when heap and delay pool are empty. */
int heap_extractBest(heap *h, int *index, node_pool *pool);
/* Removes the entry at a heap position (>= 0) or delay slot (~slot):
 * 0 or 2003. */
int heap_remove(heap *h, int position, node_pool *pool);
/* 0 when the node is not in the heap; 2004 when its position is stale. */
int heap_find_and_remove(heap *h, int nd, node_pool *pool);
void heap_heapify(heap *h, int position, node_pool *pool);
int heap_update_delay_pool_LB_val(heap *h, node_pool *pool);
int heap_crossover(heap *h, node_order_fn cmp, node_pool *pool);
int heap_isEmpty(const heap *h);
void heap_unload(heap *h);

#endif
