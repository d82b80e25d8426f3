/* Parameter changes written into a model's live simplex instance. */
#ifndef KORVA_SIMPLEX_INSTANCE_PARAMS_H
#define KORVA_SIMPLEX_INSTANCE_PARAMS_H

#include "korva.h"

struct glp;

#ifdef __cplusplus
extern "C" {
#endif

/* Copies the model's stored value of the parameter id (time limit, cutoff
 * and its flag, feasibility and optimality tolerances, iteration limit)
 * into the instance. */
void kxi_glp_param_changed(struct glp *instance, KXmodel model, int id);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_SIMPLEX_INSTANCE_PARAMS_H */
