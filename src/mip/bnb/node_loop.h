/* The tree search: node selection, the serial node loop, the handling of
 * a solved node LP and the scan-back of infeasible nodes. */
#ifndef KORVA_MIP_BNB_NODE_LOOP_H
#define KORVA_MIP_BNB_NODE_LOOP_H

#include "mip/bnb/bnb.h"

/* ---- node selection ---- */

/* Creates the node and basis pools, the heap of open nodes with the
 * comparator of the selection rule and the root, which waits in the child
 * list.  With update_bound the global bound is first raised from the node
 * solution.  0 (or the bound update's code), 2001. */
int bnb_init_loop(bnb *b, int update_bound);
/* Picks the next node into nnum (pnum the previous one, next_node -1);
 * *load_basic 1 when the caller must load the node's stored basis.
 * restart flushes the child list into the heap first.  0, 2001, or the
 * code of making room in the delay list. */
int bnb_selectNode(bnb *b, int restart, int *load_basic);
/* Ends a long dive: both lists go back to the heap.  0 or 2001. */
int bnb_test_local_pool(bnb *b, int k);

/* ---- serial node loop ---- */

/* The serial tree search (top 1 for the user's MIP, 0 for a sub-MIP;
 * time_limit seconds from the start, -1 none).  0 when the search ended
 * normally, else the stopping code.  The working LP is back at the root on
 * every exit. */
int bnb_loop(bnb *b, int top, double time_limit);
/* Chooses the independent part to search next: 1 go on, 0 finished. */
int choose_new_tree(bnb *b, double *top_lb, double *top_ub, double *part_lb, double *part_ub, int *last_switch);
/* Objective step of the current node into *step; 1 when it is larger than
 * obj_step. */
int bnb_find_local_obj_step(bnb *b, double *step);

/* ---- handling of a solved node LP ---- */

int check_LPnode(bnb *b, int *lp_status, int *stop, int n_weak, int n_extra, int allow_restart, double time_limit,
                 double old_bound, int node_sel_mode, int *frac_trend, int *restart_req, int *lists_emptied,
                 int *resolve, int *nb_count, int nd, int fathom_at, int scanback_ok, int iter, int *tree_done);

/* ---- scan-back of infeasible nodes ---- */

/* How far up the tree the infeasibility of node nd reaches; reorders the
 * tree or tightens a column bound for good when it reaches above the
 * parent.  1 when the node was hung below a contra node, else 0.  *err 0,
 * 2001 or 2023; *out_removed 1 when a subtree was removed. */
int bnb_scanback_infeas(bnb *b, int nd, int *out_node, int use_basis, int force, int *err, int *path, int path_len,
                        int *bounds, int bound_len, int *out_removed);

/* Re-solves the LP of the bounds in force (the scan-back's relaxed
 * region) from the statuses cstat/rstat (may be NULL).  *result 1 optimal
 * with an objective above threshold (internal sense; *obj_out the model
 * objective), -1 infeasible or no better than an incumbent it installed,
 * -2 stopped by the cutoff (the solution loaded with load_sol), 0
 * otherwise.  *err 2023 on an interrupt, or an incumbent's or the
 * rounding's stopping code.  stack_work: work_len doubles (dbl_work);
 * with load_sol a fractional point's columns are listed in vio_work
 * (list_len ints, the rest the rounding's) and handed to the rounding. */
int bnb_opt_scanback(bnb *b, int *cstat, int *rstat, double *stack_work, int *vio_work, int *result, double threshold,
                     int *err, int load_sol, int work_len, int list_len, double *obj_out, double *part_obj_out);

#if defined(KORVA_TEST_HOOKS)
/* LP re-solves of the last scan-back (test builds). */
extern "C" int kxi_test_scanback_lp_count(void);
/* Since the last call, on this thread: the most LP re-solves of one
 * scan-back, ancestors spliced out, reduced-cost subtree cuts, bounds
 * tightened for the whole search, contra nodes, nodes hung in with a
 * candidate bound (six ints); the counts start again. */
extern "C" void kxi_test_scanback_stats(int *out);
/* A known optimal point x (n working columns, objective obj in the model's
 * sense) that no proof of the scan-back may exclude while the search
 * still looks for points of its value; NULL stops watching.  The proofs
 * are counted by kind (row test, dual bound, dual bound of the parent's
 * box, tightening, LP re-solve, the node's own decision): those that
 * excluded the watched point in bad, all of them in all (six ints each);
 * the counts start again. */
extern "C" void kxi_test_scanback_watch(const double *x, int n, double obj);
extern "C" void kxi_test_scanback_proofs(int *bad, int *all);
#endif

#endif
