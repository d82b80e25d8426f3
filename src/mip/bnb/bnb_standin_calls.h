/* Services of neighbouring parts of the MIP engine that the search calls
 * before those parts exist; their least forms are in bnb_standins.cpp. */
#ifndef KORVA_MIP_BNB_BNB_STANDIN_CALLS_H
#define KORVA_MIP_BNB_BNB_STANDIN_CALLS_H

#include "env/timer.h"
#include "korva.h"
#include "mip/util/bnb_timelapsed.h"
#include "mip/tighten/top_tighten.h"

struct bnb;

/* Stores the best bound (model sense) in the MIP solution records. */
void bnb_set_bestbound(bnb *b, double bound);
/* Removes the cut rows the cut pool put into the working model: 0. */
int bnb_delete_all_cuts(bnb *b);
/* Refreshes the objective cut: 0. */
int bnb_add_objcut(bnb *b);


/* ---- root phase, node heuristics and later waves (least forms, weak) ---- */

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

#endif
