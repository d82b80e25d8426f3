/* Presolved models: runs the presolver that fits a model's class and keeps
 * the reduced model with its postsolve stack when the model was reduced. */
#include "model/prep_model.h"

#include "env/env.h"
#include "env/memory.h"
#include "lpsolve/lp_presolve.h"
#include "mip/bandb_pam.h"
#include "model/model_copy.h"
#include "model/model_release.h"
#include "model/model_results.h"
#include "nlp/nlp_pam.h"
#include "mip/branch/cgraph.h"
#include "presolve/gen_presolve.h"
#include "presolve/mip/mip_pre.h"
#include "simplex/splex_pam.h"

extern "C" int KXgetInfo(KXmodel, int, void *);

namespace {

#if defined(KORVA_TEST_HOOKS)
kxi_presolver_hook g_presolver = nullptr;
#endif

enum { kItemClass = 12952, kItemVars = 11011, kItemCont = 11015 };

int run_presolver(KXmodel model, struct poststack *stack, int level, int klass, int n_vars, int n_cont,
                  KXmodel *reduced, int *status)
{
#if defined(KORVA_TEST_HOOKS)
    if (g_presolver) return g_presolver(model, stack, level, reduced, status);
#endif
    SplexPam *sp = model->SplexPam;
    if (n_cont < n_vars) {
        stack->ncols = stack->nred = n_vars;
        if (!model->mipsol)
            if (int rc = KXmipallocateSolution(model)) return rc;
        const BandBPam *bb = model->BandBPam;
        if (!bb) return KXERR_ILLEGAL_NULL_POINTER;
        cgraph *graph = nullptr;
        const int rc = mip_pre(model, reduced, stack, level, bb->pre_elim_fill, bb->preprintlevel, bb->timlim,
                               bb->cutoffobj, status, bb->usecutoffobj, nullptr, &graph, 1, bb->printlevel, nullptr,
                               0);
        cgraph_destroy(&graph);
        return rc;
    }
    if (level & 8192) {
        const int saved = sp ? sp->presolve_mode : 0;
        if (sp) sp->presolve_mode = 2;
        const int rc = prepOptimize(model, 0, nullptr, nullptr, nullptr, nullptr, reduced);
        if (sp) sp->presolve_mode = saved;
        *status = *reduced ? 1 : 0;
        return rc;
    }
    const int restart = klass == 10 && sp && sp->restart ? 2 : 0;
    const int iusol = klass == 10 && sp ? sp->iusol : 0;
    int print = 0;
    KXgetModelIntParameter(model, KX_IPARAM_NLP_PRINTLEVEL, &print);
    *status = 0;
    return gen_pre(model, reduced, stack, level, sp ? sp->pre_elim_fill : 0, print, 0.0, status, restart, 1, 1, iusol, 1);
}

int prelevel(KXmodel model, int klass, int *level)
{
    int id = KX_IPARAM_MIP_PRELEVEL;
    if (klass == 10 || klass == 11 || klass == 12 || klass == 20)
        id = KX_IPARAM_LP_PRELEVEL;
    else if (klass == 14 || klass == 21)
        id = KX_IPARAM_NLP_PRELEVEL;
    return KXgetModelIntParameter(model, id, level);
}

KXmodel create_prep(KXmodel model, int *err)
{
    int klass = 0, n_vars = 0, n_cont = 0;
    if (int rc = KXgetInfo(model, kItemClass, &klass)) return *err = rc, nullptr;
    if (int rc = KXgetInfo(model, kItemVars, &n_vars)) return *err = rc, nullptr;
    if (int rc = KXgetInfo(model, kItemCont, &n_cont)) return *err = rc, nullptr;
    int level = 0;
    if (int rc = prelevel(model, klass, &level)) return *err = rc, nullptr;
    if (level == 0 || (model->SplexPam && model->SplexPam->mip_mode)) return *err = KXERR_INFO_NOT_AVAILABLE, nullptr;

    if (model->poststack) KXfreePresolvMemory(model);
    if (!model->sol) {
        if (int rc = KXallocateSolution(model)) return *err = rc, nullptr;
        model->sol->solve_start = lt_get_cputime();
    }
    struct poststack *stack = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&stack), sizeof(struct poststack), __FILE__, __LINE__))
        return *err = KXERR_OUT_OF_MEMORY, nullptr;
    stack->general_presolve = klass == 10 ? 0 : 1;

    KXmodel reduced = nullptr;
    int status = 0;
    const int rc = run_presolver(model, stack, level, klass, n_vars, n_cont, &reduced, &status);
    if (reduced && reduced->SplexPam) reduced->SplexPam->restart = 0;
    if (rc) {
        KXdeleteModel(&reduced);
        kxi_poststack_free(&stack);
        *err = rc;
        return nullptr;
    }
    const int iusol = model->SplexPam ? model->SplexPam->iusol : 0;
    if (status < 0 && iusol == 0) {
        /* -3: a fixed nonlinear objective could not be evaluated */
        model->sol->method = -1;
        model->sol->model_status = status == -1 ? 3 : status == -3 ? 11 : 4;
        kxi_poststack_free(&stack);
    } else if (status <= 0 || !reduced) {
        kxi_poststack_free(&stack);
    } else {
        model->prep_model = reduced;
        model->poststack = stack;
    }
    if (reduced && !reduced->sol) {
        if (int arc = KXallocateSolution(reduced)) {
            if (model->prep_model == reduced) {
                KXfreePresolvMemory(model);
            } else {
                KXdeleteModel(&reduced);
            }
            *err = arc;
            return nullptr;
        }
    }
    return reduced;
}

bool listed(KXenv env, KXmodel m)
{
    for (KXlistNode *p = env ? env->modelList : nullptr; p; p = p->next)
        if (p->item == m) return true;
    return false;
}

} // namespace

extern "C" {

#if defined(KORVA_TEST_HOOKS)
void kxi_test_set_presolver(kxi_presolver_hook hook) { g_presolver = hook; }
#endif

void kxi_poststack_free(struct poststack **stack)
{
    if (!stack || !*stack) return;
    deallocate_poststack(*stack);
    KXI_Free(stack);
}

void kxi_prep_detach(KXmodel model)
{
    KXmodel parent = model ? model->parent : nullptr;
    if (!parent || parent == model || !listed(model->env, parent)) return;
    if (parent->prep_model != model) return;
    parent->prep_model = nullptr;
    kxi_poststack_free(&parent->poststack);
}

KXmodel KXcreatePrepModel(KXmodel model, int *err)
{
    int dummy = 0;
    if (!err) err = &dummy;
    *err = 0;
    if (!model) return *err = KXERR_ILLEGAL_NULL_POINTER, nullptr;
    if (int rc = bnb_add_sets_prob(model, nullptr)) {
        bnb_del_sets_prob(model);
        return *err = rc, nullptr;
    }
    KXmodel reduced = create_prep(model, err);
    bnb_del_sets_prob(model);
    return reduced;
}

KXmodel KXcopyPrepModel(KXmodel model, int *err)
{
    int dummy = 0;
    if (!err) err = &dummy;
    *err = 0;
    if (!model) return *err = KXERR_ILLEGAL_NULL_POINTER, nullptr;
    KXmodel parent = model->parent;
    if (!parent) return *err = KXERR_INFO_NOT_AVAILABLE, nullptr;
    const int ids[3] = {KX_IPARAM_LP_PRINTLEVEL, KX_IPARAM_NLP_PRINTLEVEL, KX_IPARAM_MIP_PRINTLEVEL};
    int saved[3] = {0, 0, 0};
    bool read[3] = {false, false, false};
    for (int k = 0; k < 3; ++k) {
        read[k] = KXgetModelIntParameter(parent, ids[k], &saved[k]) == 0;
        KXsetModelIntParameter(parent, ids[k], 0);
    }
    KXmodel result = nullptr;
    KXmodel copy = KXcopyModel(parent, err);
    if (copy) {
        result = KXcreatePrepModel(copy, err);
        /* The copy lives on only as the parent of the presolved model. */
        if (!result) KXdeleteModel(&copy);
    }
    for (int k = 0; k < 3; ++k)
        if (read[k]) KXsetModelIntParameter(parent, ids[k], saved[k]);
    return result;
}

} // extern "C"
