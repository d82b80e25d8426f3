/* Node bounds carried up the tree, and the semicontinuous rows switched
 * to equalities around a sub-solve. */
#ifndef KORVA_MIP_NODES_LOCAL_BOUNDS_H
#define KORVA_MIP_NODES_LOCAL_BOUNDS_H

struct bnb;

/* v: the node's new bound, already stored in it.  1 when the global (or
 * tree) bound was raised; cut_node: the highest ancestor that reached the
 * cutoff band, -1 none. */
int bound_updateLocalBounds(bnb *b, int nd, int *cut_node, double v);
/* For a node about to be fathomed; same result and report. */
int bound_dead_updateLocalBounds(bnb *b, int nd, int *cut_node);
void bnb_setup_sc_constrains(bnb *b);
/* 1 when at least one row was changed back, else 0. */
int bnb_restore_sc_constrains(bnb *b);

#endif
