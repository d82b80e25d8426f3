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

    /* Model changes.  deleteModel drops the outside copy (the address of the
     * model's handle and the handle); the others take the model, the handle
     * and then the arguments of the modifying call, in its order. */
    int (*deleteModel)(void **outsideModel, void *handle);
    int (*modifyLowerBounds)(KXmodel model, void *outsideModel, int n, const int *cols, const double *values);
    int (*modifyUpperBounds)(KXmodel model, void *outsideModel, int n, const int *cols, const double *values);
    int (*modifyRHS)(KXmodel model, void *outsideModel, int n, const int *rows, const double *values);
    int (*modifyAj)(KXmodel model, void *outsideModel, int j, int n, const int *rows, const double *values);
    int (*deleteAj)(KXmodel model, void *outsideModel, int j, int n, const int *rows);
    int (*modifyObjective)(KXmodel model, void *outsideModel, int n, const int *cols, const double *values);
    int (*modifyObjConstant)(KXmodel model, void *outsideModel, double value);
    int (*modifyConstraintType)(KXmodel model, void *outsideModel, int n, const int *rows, const char *types);
    int (*addConstraints)(KXmodel model, void *outsideModel, int n, const char *types, const char *const *names,
                          const int *rowBegin, const double *coef, const int *cols, const double *rhs);
    int (*addVariables)(KXmodel model, void *outsideModel, int n, const char *types, const char *const *names,
                        const int *colBegin, const int *colLen, const double *coef, const int *rows,
                        const double *cost, const double *lower, const double *upper);
    int (*deleteConstraints)(KXmodel model, void *outsideModel, int n, const int *rows);
    int (*deleteVariables)(KXmodel model, void *outsideModel, int n, const int *cols);
};

#ifdef __cplusplus
}
#endif

#endif /* KORVA_OPTIMIZE_EXTERNAL_OPS_H */
