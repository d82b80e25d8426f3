/* Limit of newly infeasible basis positions of the dual candidate list. */
#ifndef KORVA_SIMPLEX_DUAL_RHSCND_H
#define KORVA_SIMPLEX_DUAL_RHSCND_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* max(20, trunc(m ^ mergefact)) with the model's row count. */
int kxi_init_rhscndmax(glp *glp);

#ifdef __cplusplus
}
#endif

#endif
