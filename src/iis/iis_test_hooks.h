/* Test-only seam of the IIS search: a scripted sub-solver. */
#ifndef KORVA_IIS_IIS_TEST_HOOKS_H
#define KORVA_IIS_IIS_TEST_HOOKS_H

#include "env/timer.h"
#include "korva.h"

#if defined(KORVA_TEST_HOOKS)
#ifdef __cplusplus
extern "C" {
#endif
/* Called in place of the sub-solver (method -1 for a MIP solve); returns
 * the solver's code and writes the status. NULL: the real solvers. */
typedef int (*iis_solve_hook_fn)(KXmodel model, int method, int *status);
extern iis_solve_hook_fn iis_test_solve_hook;
/* Wall clock of the IIS and IUS budgets and stamps. NULL: the real clock. */
typedef lt_time (*iis_clock_hook_fn)(void);
extern iis_clock_hook_fn iis_test_clock_hook;
/* Rows found outside exactly one set of a binary search after a trial. */
extern int iis_test_partition_faults;
#ifdef __cplusplus
}
#endif
#endif

#endif /* KORVA_IIS_IIS_TEST_HOOKS_H */
