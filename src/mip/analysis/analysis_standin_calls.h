/* Services of later parts of the MIP engine (cut driver, rounding,
 * polishing, sub-MIPs, top probing and fixing) that the tree-time
 * operations call before those parts exist.  Their least forms are weak
 * symbols in analysis_standins.cpp: none of them finds, settles or adds
 * anything, so no work is ever taken as done. */
#ifndef KORVA_MIP_ANALYSIS_ANALYSIS_STANDIN_CALLS_H
#define KORVA_MIP_ANALYSIS_ANALYSIS_STANDIN_CALLS_H

#include "mip/probe/probe.h"

#include "mip/bnb/bnb.h"

/* ---- cut driver ---- */
/* Cut rounds at the top / at a node; the number of cuts added. */
int bnb_add_cuts_top(bnb *b, int *count1, int *count2, int row_room, int cut_room, int passes, int level, int *err,
                     int *lp_status, int flag);
int bnb_add_cuts_tree(bnb *b, int *count1, int *count2, int row_room, int cut_room, int passes, int level, int *err,
                      int *lp_status);
int bnb_add_simple_cuts_tree(bnb *b, int *count1, int *count2, int row_room, int nnz_room, int flag, int level,
                             int *err, int *lp_status, int branch_col);
/* Removes cut rows slack at x by more than tol: 0 or an error code. */
int delete_slack_cuts(double tol, bnb *b, int *iwork, double *dwork, int flag, const double *x, int mode, int flag2);
/* Cut rounds at the top with their heuristics; *found the round's result. */
int bnb_top_cuts_heu(bnb *b, int *out1, int *out2, int row_room, int cut_room, int passes, int level, int heu_level,
                     int *err, int flag1, int flag2, int *found);

/* ---- rounding, polishing, sub-MIPs ---- */
int bnb_try_round_solution(bnb *b, const double *x, const double *slack, int node, int k, int flag, double obj,
                           int flag2, const int *list, int *found, int *iwork, int ilen, double *dwork, int dlen,
                           int effort, int mode);
int bnb_polishing_heu_tree(bnb *b, const double *x, int flag1, int flag2, int *err, int *out, double share, int *ran);
int bnb_solve_reduced_problem_node(bnb *b, int *stop_code, int flag);
int bnb_solve_reduced_problem_cut(bnb *b, int cut, int *found, double bound);
int bnb_enum_bin_heu(bnb *b, int *list, int len, int level, int *count, int *err, int *lp_result, int flag);

#endif
