/* Operation table of an installed outside solver (the environment's
 * divivizOps), filled by a relay through KXinstalExternalSolver.
 *
 * Every operation mirrors one exported call: it takes the calling model (or
 * the environment), the outside solver's handle of that model (or of the
 * environment), then the arguments of the mirrored call after its own model
 * argument, in that call's order.  An empty optional slot means the outside
 * solver does not offer the operation.
 */
#ifndef KORVA_OPTIMIZE_EXTERNAL_OPS_H
#define KORVA_OPTIMIZE_EXTERNAL_OPS_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Slots in memory order. */
struct external_solver_ops {
    KXext_DeleteEnv DeleteEnv;                       /* optional */
    KXext_CreateModel CreateModel;                   /* required */
    KXext_DeleteModel DeleteModel;                   /* required; clears the handle */
    KXext_LoadLPData LoadLPData;                     /* required */
    KXext_ModifyBounds ModifyLowerBounds;
    KXext_ModifyBounds ModifyUpperBounds;
    KXext_ModifyRHS ModifyRHS;
    KXext_ModifyAj ModifyAj;
    KXext_DeleteAj DeleteAj;
    KXext_ModifyObjective ModifyObjective;
    KXext_ModifyObjConstant ModifyObjConstant;
    KXext_ModifyConstraintType ModifyConstraintType;
    KXext_AddConstraints AddConstraints;
    KXext_AddVariables AddVariables;
    KXext_DeleteIndices DeleteConstraints;
    KXext_DeleteIndices DeleteVariables;
    KXext_LoadBasis LoadBasis;                       /* required */
    KXext_SetModelIntParameter SetModelIntParameter; /* required */
    KXext_SetModelDouParameter SetModelDouParameter; /* required */
    KXext_Optimize Optimize;                         /* required */
    KXext_SparseTran DoBTRAN;
    KXext_DenseTran DoDenseBTRAN;
    KXext_SparseTran DoFTRAN;
    KXext_DenseTran DoDenseFTRAN;
    KXext_SetProbAllocSizes SetProbAllocSizes;
    KXext_AddEmptySpacesAcolumns AddEmptySpacesAcolumns;
    KXext_SetEnvExitFunc SetEnvExitFunc;
    KXext_SetCallback SetCallback;
    KXext_SetLOGfunc SetLOGfunc;
    KXext_GetSolution2 GetSolution2;                 /* required */
    KXext_GetInfo GetInfo;                           /* required */
    KXext_SolveMIP SolveMIP;                         /* none: no MIP solver */
    KXext_LoadVarType LoadVarType;
    KXext_LoadMIPVarStartPoint LoadMIPVarStartPoint; /* stored by a loader after install */
    KXext_SetMIPCallback SetMIPCallback;             /* stored by a loader after install */
    int vendor_id;                                   /* library id the solver was installed under */
    void *ext_env;                                   /* outside environment handle (opaque) */
};

#ifdef __cplusplus
}
#endif

#endif /* KORVA_OPTIMIZE_EXTERNAL_OPS_H */
