/* Operation table of an installed outside solver (the environment's
 * divivizOps).  An empty slot means the solver does not offer the operation.
 */
#ifndef KORVA_OPTIMIZE_EXTERNAL_OPS_H
#define KORVA_OPTIMIZE_EXTERNAL_OPS_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

struct external_solver_ops {
    /* Releases the outside environment; called with the handle's address. */
    int (*release)(void **outsideEnv);
    /* Passes the host's exit function on to the outside library. */
    int (*setExitFunc)(KXenv env, void *outsideEnv, KXexitFunc func, void *userData);
    void *outsideEnv;      /* the outside environment handle */
    /* Set an integer or a double parameter of the outside copy of a model. */
    int (*setModelIntParam)(KXmodel model, void *outsideModel, int id, int value);
    int (*setModelDouParam)(KXmodel model, void *outsideModel, int id, double value);
};

#ifdef __cplusplus
}
#endif

#endif /* KORVA_OPTIMIZE_EXTERNAL_OPS_H */
