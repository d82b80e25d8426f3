/* Convexity check of a model. */
#ifndef KORVA_OPTIMIZE_CONVEXITY_H
#define KORVA_OPTIMIZE_CONVEXITY_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 0 when the model is convex or the question does not arise; otherwise
 * an error code, also stored as the model's last optimisation error. */
int KXcheckConvexity(KXmodel model);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_OPTIMIZE_CONVEXITY_H */
