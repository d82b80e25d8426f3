/* The simplex engine's own LP presolve: reduction of a compact LP record,
 * postsolve of the reduced solution, and the presolve-and-solve step that
 * hands a warm start (or a reduced model) back to its caller. */
#ifndef KORVA_LPSOLVE_LP_PRESOLVE_H
#define KORVA_LPSOLVE_LP_PRESOLVE_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Presolves the model's LP and solves the reduced LP.  On return either
 * *solved is 1 (the solution is installed), or *basis and *values (m + n
 * entries, owned by the caller) hold the warm start of the full LP, or,
 * when output is not NULL, *output is the reduced LP as a model. */
int prepOptimize(KXmodel model, int method, int **basis, double **values, int *solved, int *state,
                 KXmodel *output);

#ifdef __cplusplus
}
#endif

#endif
