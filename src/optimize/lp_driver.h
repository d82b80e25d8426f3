/* The LP road of the optimisation dispatch: general presolve in front of
 * the simplex, method choice and recovery, postsolve and re-solve, and the
 * objective-pool pass. */
#ifndef KORVA_OPTIMIZE_LP_DRIVER_H
#define KORVA_OPTIMIZE_LP_DRIVER_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Solves a linear model by a method of the dispatch (0-2 and 11 simplex,
 * 3 barrier, 14 outside solver); the solution is left in the model. */
int KXoptimizeLP(KXmodel model, int method);

#ifdef __cplusplus
}
#endif

#endif
