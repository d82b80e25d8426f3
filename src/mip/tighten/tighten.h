/* Tree bound tightening and fixing: the counters, limits and point checks
 * of a search, row tests, node markers and top-of-tree compression,
 * dual-bound and reduced-cost fixing, integer tightening from rows, the
 * node pre-check and the switch of the node order.
 *
 * Fixing and tightening routines answer a count of changes, -1 for a
 * proven infeasibility; row tests answer -1 for a protected row class or
 * the complement of the failing row's index.  At a tree root (or with no
 * node) changes are global; at any other node they are recorded on the
 * node's path so that leaving the subtree undoes them. */
#ifndef KORVA_MIP_TIGHTEN_TIGHTEN_H
#define KORVA_MIP_TIGHTEN_TIGHTEN_H

#include <stdint.h>

#include "env/timer.h"
#include "korva.h"
#include "mip/bnb/bnb.h"
#include "mip/util/bnb_timelapsed.h"

/* ---- counters, limits and point checks ---- */

/* Deadline (seconds from the search's start) of a sub-task given the
 * search's limit (-1 none) and the sub-task's allowance; never beyond a
 * non-negative limit. */
double bnb_cal_time_limit(bnb *b, double limit, double allowance);
/* Row slacks (rhs minus activity) of point x against the right-hand sides
 * the search started from; slack holds max(model rows, m) entries.  err
 * (may be NULL) receives the computation's failure flag. */
void bnb_KXcalSlacks(bnb *b, const double *x, double *slack, int *err);
/* Largest bound or row violation (pfeas) and largest integrality
 * violation (int_pfeas) of x.  Whenever err comes back nonzero (2001 for
 * memory, else the slack computation's flag) both are 1e30: the point is
 * unmeasured and no caller may accept it. */
void bnb_check_int_feas_prob(bnb *b, const double *x, double *pfeas, double *int_pfeas, int *err);
/* Moves *lb up and *ub down (either may be NULL) until a * x / d is
 * integral, stopping one past hi (lo) when no admissible value exists. */
void bnb_improve_bound_use_frac2(bnb *b, int a, int d, int *lb, int *ub, int lo, int hi);
/* Global bound of the tree being searched (internal sense). */
double bnb_get_globalbound_opt(bnb *b);
/* Stores a best bound (model sense) in the MIP solution records. */
void bnb_set_bestbound(bnb *b, double bound);
/* Best bound (internal sense) and best objective (model sense). */
void bnb_get_best_obj(bnb *b, double *bound, double *obj);
/* Grows int_work / dbl_work to the sizes the cut pool asks for: 0 or
 * 2001 (old areas kept). */
int bnb_increase_work(bnb *b);
/* 1 when the work areas hold the layout of one more cut row, else 0. */
int bnb_work_ok_for_add_onecut(bnb *b);

/* ---- row tests ---- */

/* Tests every row's activity bounds against its sense and rhs: 0, -1 for
 * a protected class failing the quick test, or -1 - i for row i.  row_out
 * (optional) gets 1 for dropped or redundant rows up to the stopping row;
 * mark writes class 10 into redundant rows. */
int bnb_test_infeas_rows(bnb *b, lpdata *lp, int *row_out, const double *lb, const double *ub, int mark, double tol,
                         double ztol);
/* The same, dropping (with drop) redundant GUB rows other than keep_row;
 * the number of rows dropped when nothing is infeasible. */
int bnb_test_infeas_rows_gub(bnb *b, lpdata *lp, int *row_out, const double *lb, const double *ub, int keep_row,
                             double tol, double ztol, int drop);
/* The same over the rows of column j. */
int bnb_test_infeas_j_gub(bnb *b, int j, lpdata *lp, int *row_out, const double *lb, const double *ub, double tol,
                          double ztol, int keep_row, int drop);

/* ---- node markers ---- */

/* Marks, per integer position, 1 + the node on the path of node (up to
 * its first branching point) holding a lower (mark_lb) or upper (mark_ub)
 * bound change (the deepest one).  On the way the path is tidied: void
 * nodes are cut out and a binary fixed by a bound change becomes a fixing
 * entry of the chain below; the working
 * LP, the open nodes and the node last solved stay where they are.  With
 * tidy_depth the chain under the stopping node is renumbered one level
 * below it.  0, or -1 when the path contradicts the top bounds of a column
 * out of the integer list.  buf, buflen and hoist are not used yet. */
int bnb_setup_node_markers(bnb *b, int node, int *mark_lb, int *mark_ub, int *buf, int buflen, int tidy_depth,
                           int hoist);

/* Applies every entry of the node's fixing chain globally: the top
 * bounds, the integer bounds with their activities and the working model
 * (a row code makes its row an equality of the model). */
void apply_bin_modification_top(int node, bnb *b);

/* Compression at the top of a single tree: the chain of inserted (contra)
 * nodes directly under the root is folded into the global bounds (their
 * fixings, bounds, right-hand sides, row types and coefficients), the
 * root taking over their children. */
void bnb_compress_tree_top(bnb *b);

/* ---- dual-bound fixing ---- */

double bnb_cal_dual_obj_top(bnb *b, const double *d, double c0);
double bnb_cal_var_dual_obj_tree(bnb *b, const double *d, int *ninf, double c0);
double bnb_cal_var_dual_obj_local(bnb *b, const double *d, const int *ilb, const int *iub, const double *lb,
                                  const double *ub, double c0, int *ninf);
/* Count of bounds changed, or -1 when the box is proven infeasible. */
int bnb_try_fixe_on_top_use_dual(bnb *b, double *d, double c0);
int bnb_try_fixe_on_tree_use_dual(bnb *b, double *d, int node, int *mark_lb, int *mark_ub, double c0);
int bnb_try_fixe_on_local_use_dual(bnb *b, double *d, int *ilb, int *iub, double *lb, double *ub, double c0);

/* ---- top scores ---- */

/* Strengthens the top scores rc_pos (rise of the internal objective over
 * the top LP objective when a column moves up) and rc_neg (minus the rise
 * for a move down) through GUB rows, variable-bound and switch rows, rows
 * with one large coefficient, zero flow equalities and the conflict graph.
 * rc: reduced costs of the top LP (model sense), c0 the constant of the
 * dual bound that goes with them.  Scores are only raised (rc_pos) or
 * lowered (rc_neg).  iwork and dwork are the search's work areas (used
 * when long enough: m + 5n ints, m doubles).  Nothing for a model with
 * nonlinear rows. */
void update_rc_use_rows(bnb *b, const double *rc, double *rc_pos, double *rc_neg, int *iwork, double *dwork,
                        double c0);

/* ---- integer tightening, pre-check, reduced-cost fixing ---- */

/* One pass of integer tightening from rows at tnode (NULL or the root:
 * global): the change counter, or -1 when bounds cross. */
int bnb_ip_tighing(bnb *b, node *tnode, int hint_ok, const double *rhs, const int *row_flags, int *col_work,
                   double *lb, double *ub, double *list, int *markers_a, int *markers_b);
/* Pre-check of the node the working LP holds (nnum): a negative value
 * when it is infeasible, else the number of changes.  *nd and *prev are
 * re-read from the pool (nnum, pnum) whenever records may have moved; err
 * gets a fixing step's error code. */
int simple_check_prob(bnb *b, int hint, int freq, node **nd, node **prev, int force, int *err, int *full, int last);
/* Reduced-cost fixing after an optimal node LP of node: 0 or the code of
 * a failing bound change; nchanges the fixings made. */
int bnb_rec_cost_fixing(bnb *b, int *nchanges, int node, int *iarea, double *rowwork);

/* ---- conflict-graph fixing ---- */

/* Fixes, straight in the integer bounds and the row activity bounds (no
 * node records, no model change), the binaries the conflict graph forces
 * transitively once column j is fixed.  list (one entry per listing plus
 * the start) receives j and the forced columns; count the number forced,
 * or -1 on a contradiction.  Always 0. */
int bnb_cgraph_fixing2(bnb *b, int j, int *list, int *count);

/* What follows at once, in the integer bounds, the trial's real bounds and
 * the row activity bounds, from a probing trial that moved a bound of
 * column j: -1 when the trial is infeasible, else the count of changes
 * (2 per column fixed through a GUB row).  The caller restores. */
int bnb_look_fixe_on_j(int j, int down, bnb *b, int *fixlist, double *trial_lb, double *trial_ub, double *row_lb,
                       double *row_ub, int max_col_len);

/* ---- lifting with fixed binaries, cleaning of fixed binaries ---- */

/* One row strengthening for the whole tree: dcoef is added to the
 * coefficient of col in row (0 when the row does not hold it yet), drhs to
 * the row's right-hand side. */
struct lift_entry {
    int32_t col;
    int32_t row;
    double dcoef;
    double drhs;
};

/* Applies the entries to the working model and every copy the search
 * keeps of its rows (row and column matrices, right-hand sides, classes,
 * flags, slack bounds, stored duals); then looks for GUB rows the new
 * coefficients make redundant or liftable.  row_work holds m ints,
 * col_work n; gen_count (m ints, may be NULL) switches the generation of
 * new entries on.  The record's row scratch (zero between uses) marks
 * rows for a moment.  The entries array is scratch afterwards.  A change
 * the working model refuses is skipped.  1 when a row of the working
 * model changed, else 0. */
int bnb_add_lift_coefs(bnb *b, int nentries, lift_entry *entries, int *row_work, int *col_work, int with_row_bounds,
                       int *gen_count);

/* Removes from the working model the coefficients of columns fixed at 0
 * or 1 for the whole tree (their share moves into the right-hand sides),
 * then drops dominated GUB rows, fixes literals they force and, with
 * room for cap entries, lifts GUB rows one literal away.  Acts only when
 * the search works on a copy (orig_model) or keeps the load-time column
 * copy.  x is the LP point.  int_work: n + m + cuts (statuses, when bases
 * are stored) plus 3m ints; aux_work: m + n doubles; both scratch.  The
 * number of coefficients removed, 2 when the final lifting changed a row,
 * 0 when nothing was done. */
int bnb_clean_A_fixed_binaries(bnb *b, const double *x, lift_entry *entries, int cap, int *int_work,
                               double *aux_work);

/* ---- node order ---- */

/* Memory guard and best-bound alternation of the node order; 1 when the
 * alternation switched (the caller resets its bookkeeping), else 0. */
int set_node_select_rule(bnb *b, int *rule, int min_open, int ncalls, int lp_at_move, int lp_at_switch,
                         double gap_at_switch, int nodes_at_switch, int spare, int nswitches, int alt);

/* Releases what these routines allocated in the record (the congruence
 * block). */
void bnb_tighten_release(bnb *b);

#endif
