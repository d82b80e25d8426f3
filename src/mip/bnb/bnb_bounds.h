/* Optimality tests, the global bound and pruning of the search. */
#ifndef KORVA_MIP_BNB_BNB_BOUNDS_H
#define KORVA_MIP_BNB_BNB_BOUNDS_H

#include "env/timer.h"
#include "mip/bnb/bnb.h"

/* 1 when the incumbent is optimal within the model's relative and
 * absolute optimality tolerances, else 0. */
int bnb_check_if_opt(bnb *b);
/* The stopping test: 0 go on, 1 optimal within the tolerance in force,
 * 2 approximate target or objective threshold reached, 3 too long without
 * a new incumbent.  gap: relative gap of the reference incumbent against
 * the reported bound (1e30 when not measured); time_left: seconds before
 * the percentage tolerance applies (-1 when that test is off). */
int bnb_check_approx_opt(bnb *b, double *gap, double *time_left);
/* Recomputes the global bound from the open nodes; it never falls here. */
void update_globalbound(bnb *b);
/* Removes every open node that cannot beat the incumbent or the user
 * cutoff, then updates the global bound. */
void bnb_prune_treebds(bnb *b);
/* Objective of the current part's columns at x; 0 without parts. */
double cal_tree_obj(bnb *b, const double *x);
/* Relative gap of v (model sense) against the bound bd (internal sense). */
double bnb_rel_gap(double v, double bd, double sense);

/* Seconds from since to now on the run clock. */
double bnb_seconds_since(const lt_time &since);
#if defined(KORVA_TEST_HOOKS)
/* Moves the run clock of the search forward by seconds (test builds). */
extern "C" void kxi_test_advance_bnb_clock(double seconds);
#endif

#endif
