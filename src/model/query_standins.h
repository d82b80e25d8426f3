/* Calls of neighbouring modules that the information items forward to.
 * Least forms until their modules are built (see docs/stand-ins.md). */
#ifndef KORVA_MODEL_QUERY_STANDINS_H
#define KORVA_MODEL_QUERY_STANDINS_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Stochastic item of a stage; 2010 for a NULL model, 2009 without
 * stochastic data (no model has any yet). */
int KXgetStocInfo(KXmodel model, int id, int stage, void *value);
/* Version routine of the outside NLP solver: version 0, empty text. */
int kxi_COI3_Version(float *version, char *text, int one, void *reserved, int zero);
/* Fixed-LP duals of a MIP incumbent: 2009 without a MIP record or with a
 * MIPstatus other than 1, 5 or 8; otherwise 2029 (not supported yet). */
int KXgetDualMIPsolution(KXmodel model, double *primal, double *duals, double *redcosts, int *col_status,
                         int *row_status);

#if defined(KORVA_TEST_HOOKS)
/* Test hook: when set, KXgetDualMIPsolution calls it after its status
 * checks instead of answering 2029. */
typedef int (*kxi_dual_mip_hook)(KXmodel model, double *duals, double *redcosts, int *col_status,
                                 int *row_status);
void kxi_test_set_dual_mip_hook(kxi_dual_mip_hook hook);
#endif

#ifdef __cplusplus
}
#endif

#endif
