/* Objective value and row slacks of a model at a point. */
#ifndef KORVA_NLP_OBJECTIVE_SLACKS_H
#define KORVA_NLP_OBJECTIVE_SLACKS_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Objective at x (one value per column); *err gets 0 or 2029 when the
 * model holds quadratic terms or an instruction list. */
double KXcalObjective(KXmodel model, const double *x, int *err);
/* Slack of every row at x: right-hand side minus activity; 0, 2010, or
 * 2029 when the model holds quadratic terms or an instruction list.
 * *status (optional) gets 0.  The last two arguments are reserved (0). */
int KXcalSlacks(KXmodel model, const double *x, double *slacks, int *status, int reserved1, int reserved2);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_NLP_OBJECTIVE_SLACKS_H */
