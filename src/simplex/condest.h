/* Condition estimates of the basis matrix. */
#ifndef KORVA_SIMPLEX_CONDEST_H
#define KORVA_SIMPLEX_CONDEST_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1-norm condition estimate of B from the current factorisation. */
int kxi_get_basis_cond1est(glp *glp);
/* Refactorises when needed, estimates, tightens the pivot tolerance or
 * falls back to the slack basis (when fallback is given). */
int kxi_check_condest(glp *glp, int *fallback);

#ifdef __cplusplus
}
#endif

#endif
