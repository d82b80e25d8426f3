/* Services of neighbouring parts of the MIP engine that the search calls
 * before those parts exist; their least forms are in bnb_standins.cpp. */
#ifndef KORVA_MIP_BNB_BNB_STANDIN_CALLS_H
#define KORVA_MIP_BNB_BNB_STANDIN_CALLS_H

#include "env/timer.h"
#include "korva.h"
#include "mip/util/bnb_timelapsed.h"

struct bnb;

/* Stores the best bound (model sense) in the MIP solution records. */
void bnb_set_bestbound(bnb *b, double bound);
/* Removes the cut rows the cut pool put into the working model: 0. */
int bnb_delete_all_cuts(bnb *b);
/* Reduced-cost fixing at the top after a new incumbent: 0. */
int bnb_rec_cost_fixing_ini(bnb *b, int mode, int *nfixed);
/* Refreshes the objective cut: 0. */
int bnb_add_objcut(bnb *b);


/* ---- root phase, node heuristics and later waves (least forms, weak) ---- */

/* Records the top solution and its reduced costs: records nothing. */
void bnb_setup_ini_data(bnb *b, int *int_work, double *dbl_work);
/* Whether the reduced-problem restart exists: 0. */
int bnb_restart_available(bnb *b);
/* Whether the simple enumerator suits the problem: 0. */
int bnb_check_if_simple_enum(bnb *b, int *work1, int *work2);
/* The parallel search: runs the serial loop (counted in loop_para_count). */
int bnb_loop_para(bnb *b, int top, int mode, double time_limit);
/* Rounding of an incumbent point: finds nothing, answers 0. */
int bnb_try_round_int_solution(bnb *b, double *x, double obj, double *dwork, int dlen, int *iwork, int ilen,
                               int mode);
/* Offers a point part by part: answers 0 without independent parts. */
int bnb_check_sol_indep(bnb *b, const double *x, int where, int install, double time_allowance, int print,
                        int *err);
/* Objective of part k at x (model sense). */
double bnb_ipt_objval(bnb *b, int k, const double *x);
/* Occasional tree heuristics: the top round, polishing, the node
 * sub-MIP, the lifting of the objective cut and the top re-optimisation
 * find nothing and answer 0. */
int bnb_try_get_better_bound_ip_sol2(bnb *b, int *found, int boost);
int bnb_try_get_better_bound_ip_polish(bnb *b, int *found, int *ran, int idle);
int bnb_try_get_better_bound_ip_sol(bnb *b, int *stop_code);
int bnb_try_lift_cut(bnb *b, int *found, int cut, double bound);
int bnb_do_reopt_top_tree(bnb *b, int *finished);
/* The cut and heuristic work at a node solution, in its least form: load
 * the node solution, prune it, scan the columns, list the candidates and
 * re-solve an inaccurate point (accuracy 0, then the barrier). */
int check_sol_add_cuts(bnb *b, int repeat, int *lp_status, int *stop, int *n_bin_free, double time_limit,
                       double local_step, int *n_gen_multi, int *n_cont_multi, int *n_fixed_gap, int *enum_request,
                       int *n_extra, int *n_weak, int *removed, int branch_col);

#endif
