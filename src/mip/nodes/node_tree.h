/* Moving the working LP between tree nodes, making single-change nodes
 * outside branching, and removing nodes and subtrees. */
#ifndef KORVA_MIP_NODES_NODE_TREE_H
#define KORVA_MIP_NODES_NODE_TREE_H

#include "mip/nodes/node_pool.h"

/* Moves the LP from node prev to node current through their common
 * ancestor; infeas_node (when given) receives the first node whose
 * application found an infeasibility, -1 none.  0; 2001 when the work area
 * cannot grow; 2015 when the nodes have no common ancestor (LP unchanged),
 * or when a model call refused a change since the last move or the bound
 * push failed (the move is completed). */
int node_constructLP(int prev, int current, bnb *b, int *infeas_node);
/* Takes a node out of its heap or list, releases its basis use (open
 * nodes only), undoes it when the LP sits at it, frees it. */
void node_remove(int nd, bnb *b);
/* Clears parent's link to child: 0, or 2015 when it holds no such child. */
int node_removeChild(int parent, int child, node_pool *pool);
/* Detaches a node and removes it with its subtree, children first. */
void node_fathom(int nd, bnb *b);
void node_fathom_rec(int nd, bnb *b);
void node_remove_sub_tree(bnb *b, int index);
/* Fathoms a node, then each ancestor left without children, up to (not
 * including) the root of the current tree. */
void node_fathom_dead(int nd, bnb *b);
/* Hangs node *n (one modification) below a and applies it, or merges it
 * into a when both bound the same column in the same direction. */
int insert_node(int a, bnb *b, int *n, int depth_step, int keep_code);
/* A free-standing trial node (parent -2) carrying one integer bound
 * change; nothing is applied.  0 or 2001. */
int make_free_node_mod_bound(int upper, int column, int bound, bnb *b, int *index, double node_bound);
/* A free-standing node carrying the opposite bound of nd's modification. */
int node_make_contra_node(int nd, bnb *b, int *index, int depth);

#endif
