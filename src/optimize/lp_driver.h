/* The LP road of the optimisation dispatch: general presolve in front of
 * the simplex, method choice and recovery, postsolve and re-solve, the
 * checks that judge a simplex result, and the objective-pool pass. */
#ifndef KORVA_OPTIMIZE_LP_DRIVER_H
#define KORVA_OPTIMIZE_LP_DRIVER_H

#include "korva.h"
#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Solves a linear model by a method of the dispatch (0-2 and 11 simplex,
 * 3 barrier, 14 outside solver); the solution is left in the model. */
int KXoptimizeLP(KXmodel model, int method);

/* One LP solve with method choice and numerical recovery. */
int ydo_the_lp_opt(KXmodel model, int method);
/* Chooses the simplex method (1 primal, 2 dual) for the first solve
 * (event -1) or a retry after an event, and warm-starts when it can. */
int pick_imethod_lp(KXmodel model, int event, int method, int *chosen);

/* Event codes of a simplex result (0 stands, 1-7 retry). */
enum {
    KXI_EVENT_NONE = 0,
    KXI_EVENT_UNSTABLE_SCALED = 1,
    KXI_EVENT_UNSTABLE_UNSCALED = 2,
    KXI_EVENT_PRIMAL_INFEAS = 3,
    KXI_EVENT_DUAL_INFEAS = 4,
    KXI_EVENT_FALSE_INFEAS = 5,
    KXI_EVENT_SINGULAR_START = 6,
    KXI_EVENT_CUTOFF_DUAL_INFEAS = 7
};
int do_the_event_check(KXmodel model, int result);
int kxi_accept_priminf(KXmodel model);
int kxi_accept_dualinf(KXmodel model);
/* Fold an instance's factorisation counters into the solution record. */
void update_lufact_count(KXmodel model, glp *instance);
void update_lubase_count(KXmodel model, glp *instance);

/* The objective-pool pass after the LP solve; its code is the result. */
int kxi_objpool_pass(KXmodel model);
/* Sort comparator of objective-pool entries by rank. */
int fn_compare_objrank(const void *a, const void *b);

#if defined(KORVA_TEST_HOOKS)
/* Seam of the simplex runs of the LP solve: when set, it replaces
 * KXsplexOptimize (reopt 0) and KXsplexReoptimize (reopt 1). */
typedef int (*kxi_lp_simplex_fn)(KXmodel model, int method, int reopt);
void kxi_test_set_lp_simplex(kxi_lp_simplex_fn fn);
#endif

#ifdef __cplusplus
}
#endif

#endif
