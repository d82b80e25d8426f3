/* Helpers shared by the simplex solve driver and the solution installation,
 * the neighbouring routines they call, and the test seams of the driver. */
#ifndef KORVA_LPSOLVE_SPX_DRIVER_INTERNAL_H
#define KORVA_LPSOLVE_SPX_DRIVER_INTERNAL_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Non-zero when the instance holds scaled data with its factors. */
int kxi_spx_is_scaled(const glp *glp);
/* Adds one to the model's event counter of that name when the profiler
 * level asks for event counters and the model has them; the new count, or
 * 0 when nothing was counted. */
int kxi_spx_count_event(KXmodel model, const char *name);

#if defined(KORVA_TEST_HOOKS)
/* Test doubles: a runner that replaces dsimplex (dual 1) and psimplex /
 * psimplex_phase1_mode (dual 0) inside the switch loop, and a solve step
 * that replaces kxi_spx_solve in KXsplexOptimize.  NULL restores the real
 * routine. */
typedef int (*kxi_spx_run_fn)(glp *glp, int dual);
typedef int (*kxi_spx_solve_fn)(glp *glp, KXmodel model, int state);
void kxi_spx_test_set_runner(kxi_spx_run_fn fn);
void kxi_spx_test_set_solve(kxi_spx_solve_fn fn);
/* A presolve step in place of prepOptimize (without an output model). */
typedef int (*kxi_spx_prep_fn)(KXmodel model, int method, int **basis, double **values, int *solved, int *state);
void kxi_spx_test_set_prep(kxi_spx_prep_fn fn);
#endif

#ifdef __cplusplus
}
#endif

#endif
