/* Node-selection orders: order(a, b, pool) is nonzero when node a is to be
 * taken before node b.  Plain comparisons without side effects. */
#ifndef KORVA_MIP_NODES_NODE_ORDERS_H
#define KORVA_MIP_NODES_NODE_ORDERS_H

#include "mip/nodes/node_pool.h"

int node_largestBound(const node *a, const node *b, const node_pool *pool);
int node_smallestBound(const node *a, const node *b, const node_pool *pool);
int node_depthfirst_smallestBound(const node *a, const node *b, const node_pool *pool);
int node_smallestBound2(const node *a, const node *b, const node_pool *pool);
int node_bestEstimate(const node *a, const node *b, const node_pool *pool);
int node_worstEstimate(const node *a, const node *b, const node_pool *pool);

#endif
