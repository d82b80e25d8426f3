/* Host routines of a model: the internal setter, the evaluator over them and
 * the neighbours they reach. */
#ifndef KORVA_OPTIMIZE_CALLBACKS_H
#define KORVA_OPTIMIZE_CALLBACKS_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Stores the user-defined operator routine as given (internal). */
int KXsetUserInstructCallback(KXmodel model, KXusercalcFunc func, void *userData);

/* The evaluator hook over the host's routines: the function value (mode 1),
 * the partials of the listed variables (2) or both (3) of one row.  The host
 * sees row - base and variable - base; failures go into *errorCount.
 * 1 when the function routine answered 2023, else 0. */
int FDE_general(KXmodel model, void *userData, int base, int row, int mode, const double *x, int newPoint,
                const int *varList, int count, double *value, double *partials, int *errorCount);

/* Neighbours: the instruction-list function evaluator, the relay into the
 * user-function library, and forward differences through the function
 * routine (row1 = row + 1, 0 the objective). */
int KXFuncalcNLPCode(KXmodel model, void *userData, int row, const double *x, int changedVar, double oldValue,
                     double *result, void *reserved);
int fnInternalUserFuncRelay(KXmodel model, int nArgs, const double *args, void *userData, double *result);
int compute_partials_finite_diff(KXmodel model, int newPoint, int base, const double *x, const double *lower,
                                 const double *upper, double *partials, int count, const int *varList, int row1,
                                 int *failures);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_OPTIMIZE_CALLBACKS_H */
