/* The root phase of the search before branching starts: the data kept
 * from every solve of the top relaxation (reduced costs, orderings), the
 * exact re-check of implied column bounds, the fixing helpers of the
 * conflict graph, GUB rows and implied integer bounds, the knapsack
 * objective bound, the all-integers-at-zero trial and the root set-up. */
#ifndef KORVA_MIP_ROOT_ROOT_H
#define KORVA_MIP_ROOT_ROOT_H

struct bnb;

/* ---- top LP data ----
 * Records the last top solve held by node_sol: top objective, point and
 * reduced costs, the stored reduced-cost parts rc_pos / rc_neg / row_rc
 * (rebuilt on the first call and for nonlinear models, merged later), the
 * general-integer list, the binaries ordered by reduced cost against the
 * gap, the rounded objective estimate, the objective norm and, with
 * update_bound, the global bound.  The stored reduced costs and the bound
 * move only when top_lp_status is 1 or 2 (an optimal top solve).
 * int_work and dbl_work: the record's work arrays or as large. */
void bnb_setup_ini_data(bnb *b, int *int_work, double *dbl_work, int update_bound);

/* ---- implied column bounds ----
 * Re-checks the candidate bounds new_lo / new_up of column j that came
 * from rows r_lo / r_up (-1 none, -2 the objective): recomputes the source
 * exactly when its stored activity may have drifted, replaces or
 * withdraws the candidates and marks the source exact (row flag 0x40
 * cleared) or wrong (row flag 2 set). */
void bnb_recal_new_bounds(bnb *b, const double *lb, const double *ub, const double *rhs, int *has_lo, int *has_up,
                          double cur_lo, double cur_up, double a_obj, double cutoff, double *new_lo, double *new_up,
                          int j, int r_lo, int r_up, int lo_finite, int up_finite);

/* ---- fixing helpers ---- */

/* Free binaries the conflict graph forces once column j is fixed at 0 or
 * 1 under the given integer bounds (u: to 0, ~u: to 1): 1 when some were
 * listed, 0 none, -1 for a column fixed below the top against its literal.
 * list is also the scratch of j's adjacency. */
int bnb_get_probe_graph_fixed_j(bnb *b, int j, int *list, int *count, const int *int_lb, const int *int_ub);
/* Propagates fixed column j through the conflict graph, directly at the
 * top (nd -1 or the tree's root) or recorded at node nd.  lb_vals/ub_vals
 * receive the new real bounds, ilb_copy/iub_copy (both or neither) the new
 * integer bounds, out_list (with nout) the columns fixed.  *count: fixings,
 * -1 on a conflict.  0, or 2001 when the node pool is exhausted. */
int bnb_cgraph_fixing(bnb *b, int j, int *queue, int nd, int *count, double *lb_vals, double *ub_vals,
                      int *ilb_copy, int *iub_copy, int *nout, int *out_list);
/* Fixes the other members of the GUB and plant-location rows of fixed
 * column j at the top: the number of fixings, -1 when infeasible. */
int bnb_fixe_on_int_j_top(int j, bnb *b, int *queue, int *ilb_copy, int *iub_copy);
/* Dual rounding test of column j (rows with row_ignore > 0 impose
 * nothing): 1 it may go to its lower bound, -1 to its upper, 0 neither. */
int check_if_round_col(bnb *b, int j, const int *row_ignore);
/* Moves *lb up and *ub down (either may be NULL) to values v with a*v
 * divisible by d; a or d zero leaves them. */
void bnb_improve_bound_use_frac(bnb *b, int j, int a, int d, int *lb, int *ub);
/* Integer bounds column j's rows (and the cutoff) imply: 0 nothing new,
 * -1 infeasible, 1 fixed, 2 fixed moving the side given (0 lower, 1
 * upper), 3 tightened. */
int bnb_ip_fix_j(bnb *b, int j, int side, int *new_lb, int *new_ub, int *flag);
/* Bounds the slack of every inequality row (row_slack_bound) from the
 * activity bounds under lb/ub; with pool_flag also the cut pool's rows. */
void bnb_set_slack_bounds(bnb *b, const double *lb, const double *ub, int pool_flag);
/* Turns into equalities the inequality rows whose stored slack dual
 * forbids any slack against the cutoff: the number of rows turned. */
int bnb_rec_cost_fixing_ini_check_slacks(bnb *b, const double *slacks);
/* Objective (model sense) of the columns where x1 and x2 agree plus the
 * best contribution of the others over their top bounds. */
double bnb_cal_dadd_dtwo_obj(bnb *b, const double *x1, const double *x2);

/* ---- knapsack objective bound ----
 * Cutoffs from equality knapsack rows and a first incumbent from the
 * inequality knapsack rows of a small pure-binary model (knap_rows).
 * *out = 0; 0 or the code of the knapsack solve or of the installation. */
int bnb_bound_knap_obj(bnb *b, int *out);
/* Moves x[j] to v when every row slack of j stays at least -tol: 1 and
 * the slacks updated, else 0 and nothing changed. */
int change_var(bnb *b, double *x, double *slacks, int j, double tol, double v);

/* ---- all integers at zero ----
 * One-shot trial of the root set-up: the integers at zero (free-rising
 * ones at their upper bound), one LP over the continuous columns or a
 * direct evaluation; an improving integral point is installed.  Bounds and
 * basis are as before on return; int_zero_tried 1 when it concluded. */
void test_if_all_int_eq_null_get_mip(bnb *b);

/* ---- root set-up ----
 * Once per solve after the first root solve: locks, row and column
 * classes, census, semicontinuous relations, integral slacks and implied
 * integers, objective step, GUB table, priorities, problem class, the
 * knapsack bound and the all-integers-at-zero trial.  0, 2001, 2015, or the
 * knapsack bound's code. */
int bnb_init_solve(bnb *b);

/* Releases the arrays the root phase allocated in the record. */
void bnb_root_release(bnb *b);

#endif
