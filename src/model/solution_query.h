/* Internal solution queries (the exported ones are in korva.h). */
#ifndef KORVA_MODEL_SOLUTION_QUERY_H
#define KORVA_MODEL_SOLUTION_QUERY_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* KXgetMIPSolution without a primal output. */
int KXgetMIPObjective(KXmodel model, double *obj);
/* Best bound of the MIP search; 2009 without data or MIP record. */
int KXgetObjBestBound(KXmodel model, double *bound);
/* Text of a status code; "N/A" for codes outside 1..15. */
const char *kxi_get_model_szstatus(int status);

#ifdef __cplusplus
}
#endif

#endif
