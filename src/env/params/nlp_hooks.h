/* Model-side effects of the objective-sense and derivative parameters. */
#ifndef KORVA_ENV_PARAMS_NLP_HOOKS_H
#define KORVA_ENV_PARAMS_NLP_HOOKS_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Before storing KX_IPARAM_NLP_AUTODERIV / AUTOHESS on a model: installs or
 * removes the instruction-list derivative routines; nonzero refuses. */
int kxi_model_autoderiv_changed(KXmodel model, int value);
int kxi_model_autohess_changed(KXmodel model, int value);
/* After the objective sense was stored: the instruction list's objective
 * row takes the sense's type letter. */
void kxi_model_objsense_changed(KXmodel model);

/* Derivative callbacks of a model; the instruction-list evaluator's
 * routines are installed through them. */
int KXGradcalcNLPCode(KXmodel model, void *userData, int row, const double *x, const double *lower,
                      const double *upper, int newPoint, int count, const int *vars, double *partials);
int KXHessdccalcNLPCode(KXmodel model, void *userData, int row, const double *x, const double *dir,
                        const double *lower, const double *upper, int newPoint, int count, const int *vars,
                        double *values);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_ENV_PARAMS_NLP_HOOKS_H */
