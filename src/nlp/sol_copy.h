/* Copies between continuous solution records. */
#ifndef KORVA_NLP_SOL_COPY_H
#define KORVA_NLP_SOL_COPY_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Copies statuses, objectives, infeasibilities and the primal, dual, slack,
 * reduced-cost and basis vectors of source into target (the smaller counts
 * of columns and rows). */
int load_sol2sol(const ModelSolution *source, ModelSolution *target, int source_cols, int target_cols,
                 int source_rows, int target_rows);

#ifdef __cplusplus
}
#endif

#endif
