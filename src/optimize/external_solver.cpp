/* Installation and removal of an outside solver's operation table. */
#include "optimize/external_ops.h"

#include "env/env.h"
#include "env/memory.h"
#include "model/model.h"
#include "simplex/splex_pam.h"

namespace {

/* Deletes the outside copy of every model of the environment; those models
 * fall back to the own simplex.  The model list is walked under the
 * environment mutex, as model creation and deletion change it under it. */
void drop_outside_models(KXenv env)
{
    kxi_env_lock(env);
    for (KXlistNode *node = env->modelList; node; node = node->next) {
        KXmodel m = static_cast<KXmodel>(node->item);
        if (!m || !m->ext_task) continue;
        if (m->env && m->env->divivizOps) (void)m->env->divivizOps->DeleteModel(&m->ext_task);
        m->ext_task = nullptr;
        if (m->SplexPam) m->SplexPam->use_external = 0;
    }
    kxi_env_unlock(env);
}

}  // namespace

extern "C" {

int KXdeleteExternalSolver(KXenv env)
{
    if (!env) return KXERR_ILLEGAL_NULL_POINTER;
    if (!env->divivizOps) return 0;
    drop_outside_models(env);
    external_solver_ops *ops = env->divivizOps;
    if (ops->DeleteEnv) (void)ops->DeleteEnv(&ops->ext_env);
    KXI_Free(&env->divivizOps);
    return 0;
}

int KXinstalExternalSolver(KXenv env, int vendorId, void *extEnv, KXext_DeleteEnv DeleteEnv,
                           KXext_CreateModel CreateModel, KXext_DeleteModel DeleteModel,
                           KXext_LoadLPData LoadLPData, KXext_ModifyBounds ModifyLowerBounds,
                           KXext_ModifyBounds ModifyUpperBounds, KXext_ModifyRHS ModifyRHS,
                           KXext_ModifyAj ModifyAj, KXext_DeleteAj DeleteAj, KXext_ModifyObjective ModifyObjective,
                           KXext_ModifyObjConstant ModifyObjConstant,
                           KXext_ModifyConstraintType ModifyConstraintType, KXext_AddConstraints AddConstraints,
                           KXext_AddVariables AddVariables, KXext_DeleteIndices DeleteConstraints,
                           KXext_DeleteIndices DeleteVariables, KXext_LoadBasis LoadBasis,
                           KXext_SetModelIntParameter SetModelIntParameter,
                           KXext_SetModelDouParameter SetModelDouParameter, KXext_Optimize Optimize,
                           KXext_GetInfo GetInfo, KXext_GetSolution2 GetSolution2, KXext_SparseTran DoBTRAN,
                           KXext_DenseTran DoDenseBTRAN, KXext_SparseTran DoFTRAN, KXext_DenseTran DoDenseFTRAN,
                           KXext_SetProbAllocSizes SetProbAllocSizes,
                           KXext_AddEmptySpacesAcolumns AddEmptySpacesAcolumns,
                           KXext_SetEnvExitFunc SetEnvExitFunc, KXext_SetCallback SetCallback,
                           KXext_SetLOGfunc SetLOGfunc, KXext_SolveMIP SolveMIP, KXext_LoadVarType LoadVarType)
{
    if (!env || !extEnv || !CreateModel || !DeleteModel || !LoadLPData || !LoadBasis || !SetModelIntParameter ||
        !SetModelDouParameter || !Optimize || !GetInfo || !GetSolution2)
        return KXERR_ILLEGAL_NULL_POINTER;
    if (env->divivizOps) (void)KXdeleteExternalSolver(env);
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&env->divivizOps), sizeof(external_solver_ops), __FILE__,
                        __LINE__) != 0)
        return KXERR_OUT_OF_MEMORY;
    external_solver_ops *t = env->divivizOps;
    t->vendor_id = vendorId;
    t->ext_env = extEnv;
    t->DeleteEnv = DeleteEnv;
    t->CreateModel = CreateModel;
    t->DeleteModel = DeleteModel;
    t->LoadLPData = LoadLPData;
    t->ModifyLowerBounds = ModifyLowerBounds;
    t->ModifyUpperBounds = ModifyUpperBounds;
    t->ModifyRHS = ModifyRHS;
    t->ModifyAj = ModifyAj;
    t->DeleteAj = DeleteAj;
    t->ModifyObjective = ModifyObjective;
    t->ModifyObjConstant = ModifyObjConstant;
    t->ModifyConstraintType = ModifyConstraintType;
    t->AddConstraints = AddConstraints;
    t->AddVariables = AddVariables;
    t->DeleteConstraints = DeleteConstraints;
    t->DeleteVariables = DeleteVariables;
    t->LoadBasis = LoadBasis;
    t->SetModelIntParameter = SetModelIntParameter;
    t->SetModelDouParameter = SetModelDouParameter;
    t->Optimize = Optimize;
    t->DoBTRAN = DoBTRAN;
    t->DoDenseBTRAN = DoDenseBTRAN;
    t->DoFTRAN = DoFTRAN;
    t->DoDenseFTRAN = DoDenseFTRAN;
    t->SetProbAllocSizes = SetProbAllocSizes;
    t->AddEmptySpacesAcolumns = AddEmptySpacesAcolumns;
    t->SetEnvExitFunc = SetEnvExitFunc;
    t->SetCallback = SetCallback;
    t->SetLOGfunc = SetLOGfunc;
    t->GetSolution2 = GetSolution2;
    t->GetInfo = GetInfo;
    t->SolveMIP = SolveMIP;
    t->LoadVarType = LoadVarType;
    if (t->SetEnvExitFunc && env->exitFunc) (void)t->SetEnvExitFunc(env, t->ext_env, env->exitFunc, env->exitFuncUserData);
    return 0;
}

}  // extern "C"
