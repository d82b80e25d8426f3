/* Shared tests and small helpers of the query calls. */
#ifndef KORVA_MODEL_QUERY_COMMON_H
#define KORVA_MODEL_QUERY_COMMON_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Standard refusal of the data queries: no data loaded, or the queries are
 * locked while a callback runs on an internal model. */
int kxi_query_refused(const KXmodelRec *model);
/* 1 while a MIP solve runs on the model (simplex block's run mark). */
int kxi_query_in_mip(const KXmodelRec *model);
/* 1 while the global optimiser uses the model as a working model. */
int kxi_query_in_global(const KXmodelRec *model);
/* 1 while an IIS or IUS analysis uses the model as a working model. */
int kxi_query_in_iis(const KXmodelRec *model);
/* Rows of the row-indexed results: the model's rows, plus the cut rows
 * while a MIP solve runs on a model with a cut pool. */
int kxi_query_result_rows(const KXmodelRec *model);
/* 1 for the statuses that carry a solution (1, 2, 5, 8). */
int kxi_status_has_solution(int status);
/* Reported MIP status: the override, else MIPstatus, replaced by 5 when
 * more than one solution was found. */
int kxi_mip_reported_status(const MIPSolution *mip);

#ifdef __cplusplus
}
#endif

#endif
