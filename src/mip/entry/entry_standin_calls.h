/* Calls of the MIP entry and pipeline into modules that are not built yet.
 * Their least forms (weak, in entry_standins.cpp) never fake a result; the
 * real definitions replace them. */
#ifndef KORVA_MIP_ENTRY_ENTRY_STANDIN_CALLS_H
#define KORVA_MIP_ENTRY_ENTRY_STANDIN_CALLS_H

#include "env/timer.h"
#include "korva.h"
#include "mip/bandb_pam.h"
#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_driver.h"
#include "presolve/mip/mip_pre.h"

struct cgraph;
struct poststack;

/* Tree search: the reduced load (the search's own module, C++ linkage
 * like bnb_solve). */
int bnb_load_reduced(bnb *b, KXmodel model, BandBPam *pam, lt_time start_time, int print_level, char *msg_buf);

#ifdef __cplusplus
extern "C" {
#endif

/* Outside MIP solver relay, concurrent run, objective pool, pre-relaxation
 * heuristics, successive LP, aggregation, decomposition solvers. */
int kxi_xsolve_mip(KXmodel model, int *status);
int KXsolveMIPCC(KXmodel model, int *status);
int KXsolveMIPPool(KXmodel model);
int KXPreRelaxMIP(KXmodel model, int pre_relax_level, int pre_level, int print_level, int *result);
int KXoptimizeSLP(KXmodel model, int *status);
int KXmodelAggregationFull(KXmodel *new_model, KXmodel model, int *status);
int KXrestoreSolution(KXmodel aggregated, KXmodel model);
int solve_mip_total_decompose(KXmodel model, int block, int kind);
int solve_mip_dual_decompose(KXmodel model, int kind);

/* Writers. */
int KXwriteMPIFile(KXmodel model, const char *path);
int KXwriteSolution(KXmodel model, const char *path);

#if defined(KORVA_TEST_HOOKS)
/* Calls of the concurrent and pre-relaxation least forms so far. */
int kxi_test_mip_cc_calls(void);
int kxi_test_prerelax_calls(void);
#endif

#ifdef __cplusplus
}
#endif

#endif
