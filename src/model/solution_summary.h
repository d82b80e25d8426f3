/* Solution summaries written to a model's log after a solve, and the table
 * of enabled cut classes shown before a MIP solve. */
#ifndef KORVA_MODEL_SOLUTION_SUMMARY_H
#define KORVA_MODEL_SOLUTION_SUMMARY_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

int KXI_DispSolStatsLP(KXmodel model);
int KXI_DispSolStatsMIP(KXmodel model);
int KXI_DispSolStatsGOP(KXmodel model);
void KXI_DisplayEnabledCutTypes(KXmodel model);

#ifdef __cplusplus
}
#endif

#endif
