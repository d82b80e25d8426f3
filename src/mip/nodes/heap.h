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

#endif
