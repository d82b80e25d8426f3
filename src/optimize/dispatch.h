/* The optimisation dispatch and the roads it reaches.  KXoptimize (public)
 * checks the call, runs the threading prelude, picks a road and restores on
 * the way out what it changed. */
#ifndef KORVA_OPTIMIZE_DISPATCH_H
#define KORVA_OPTIMIZE_DISPATCH_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the model is solved as part of another solver's run (a context
 * flag of the simplex block, the global search, an IIS/IUS analysis, or an
 * instruction list), 0 for a top-level call. */
int kxi_is_internal_solve(KXmodel model);

/* Progress check at a solver location: the callback location is set from
 * the stored one around timelapsed (no time limit); its result. */
int kxi_progress_check(KXmodel model, int location, int force);

/* When some column's lower bound exceeds its upper bound by more than the
 * feasibility tolerance, writes the infeasible statuses into the model's
 * solution record (which must exist) and returns 1; otherwise 0. */
int kxi_crossed_bounds_verdict(KXmodel model);

/* Solves a model without rows (and without nonlinear data) or without
 * columns outright.  0, 2007 (objective sense neither 1 nor -1), 2023
 * (stopped by the progress callback) or the allocation code. */
int KXtrivialOptimizer(KXmodel model);

/* Roads of other modules, each behind one entry. */
int KXI_optimizeGenericCC(KXmodel model, int method, int *status);
int KXIoptimizeDual(KXmodel model, int method, int *status);
int KXI_choose_orient(KXmodel model, int method);
int kxi_solvelp_decomp(KXmodel model, int method, int *done);
int KXoptimizeNLP(KXmodel model, int method);
int BarrierOptimizer(KXmodel model, int printLevel, int preLevel);
int kxi_ipopt_solve(KXmodel model, int *status, void *reserved);
int kxi_nlopt_solve(KXmodel model, int *status, void *reserved);
/* Cut pool rows attached to (and detached from) the model around a solve. */
int KXuseCuts(KXmodel model);
int KXunuseCuts(KXmodel model);

#if defined(KORVA_TEST_HOOKS)
/* Test hooks: replaces the LP road (NULL restores it); counts the calls of
 * the concurrent optimiser. */
typedef int (*kxi_lp_road_fn)(KXmodel model, int method);
void kxi_test_set_lp_road(kxi_lp_road_fn road);
int kxi_test_generic_cc_calls(void);
#endif

#ifdef __cplusplus
}
#endif

#endif /* KORVA_OPTIMIZE_DISPATCH_H */
