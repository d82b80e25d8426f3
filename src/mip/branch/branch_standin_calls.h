/* Services of the tree tightening, the root phase and the cut driver that
 * branching calls before those parts exist; their least forms are weak
 * definitions in branch_standins.cpp, replaced by the owners' own. */
#ifndef KORVA_MIP_BRANCH_BRANCH_STANDIN_CALLS_H
#define KORVA_MIP_BRANCH_BRANCH_STANDIN_CALLS_H

#include "mip/tighten/top_tighten.h"
#include "mip/root/root.h"

struct bnb;

/* Node markers of the current path: 0, or -1 when the path is infeasible. */
int bnb_setup_node_markers(bnb *b, int nd, int *mark_lb, int *mark_ub, int *buf, int buflen, int tidy_depth,
                           int hoist);
/* Dual fixing along the path of nd, and on the caller's bounds: a count of
 * changes or -1. */
int bnb_try_fixe_on_tree_use_dual(bnb *b, double *d, int nd, int *mark_lb, int *mark_ub, double c0);
int bnb_try_fixe_on_local_use_dual(bnb *b, double *d, int *ilb, int *iub, double *lb, double *ub, double c0);
/* Grows the work area to the sizes now required: 0 or 2001. */
int bnb_increase_work(bnb *b);
/* Solves the relaxation held by the working model; the result code is
 * left in lp_status (1, 2 optimal, 3 infeasible, 10 cut off, 20 no usable
 * solution, 50 not accurate enough, 2016/2017 limits, ...). */
void bnb_optimizeLP(bnb *b, int *lp_status, int kind, double *bound_work, int accuracy, int *suspect,
                    double time_limit, double sim_limit, double expected_bound, int check_bound, int use_cutoff,
                    int gwhere);
/* Loads node's stored basis into the working model: 0 or a code. */
int bnb_loadbasic_pool(bnb *b, int node, int *stat_buf, double *bound_work, int *rows_out, int check_first);
/* The bound (internal sense) a node LP is expected to reach. */
double bnb_get_globalbound_opt(bnb *b);

#endif
