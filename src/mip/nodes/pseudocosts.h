/* Pseudocost learning from solved children and strong-branching trials. */
#ifndef KORVA_MIP_NODES_PSEUDOCOSTS_H
#define KORVA_MIP_NODES_PSEUDOCOSTS_H

struct bnb;

/* src -1: the child's LP was infeasible. */
void node_update_pseudocosts(int nd, bnb *b, int src);
/* dir 0 down, 1 up; objectives in the internal sense; src -1 infeasible. */
void node_update_pseudocosts2(bnb *b, int k, int src, int dir, double parent_obj, double child_obj, double dist,
                              double weight);

#endif
