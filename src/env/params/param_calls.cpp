/* The typed and block parameter calls of environments and models. */
#include <string.h>

#include "env/env.h"
#include "env/params/nlp_hooks.h"
#include "env/params/param_owner.h"
#include "env/run_control.h"
#include "model/in_use.h"
#include "model/model.h"
#include "optimize/external_params.h"
#include "simplex/instance_params.h"
#include "stoch/sp_params.h"
#include "stoch/sp_pam.h"

namespace {

/* Side effects that run before the store; a nonzero result refuses the set. */
int model_pre_store(KXmodel m, const KXI_FixedPar *f, double v) {
    switch (f->id) {
    case KX_IPARAM_OBJSENSE:
        if ((int)v == m->obj_sense) return 0;
        if (int rc = kxi_model_in_use(m)) return rc;
        KXfreeSolverMemory(m);
        return 0;
    case KX_IPARAM_NLP_AUTODERIV:
        return kxi_model_autoderiv_changed(m, (int)v);
    case KX_IPARAM_NLP_AUTOHESS:
        return kxi_model_autohess_changed(m, (int)v);
    default:
        return 0;
    }
}

void model_post_store(KXmodel m, const KXI_FixedPar *f, double stored) {
    switch (f->id) {
    case KX_IPARAM_OBJSENSE:
        kxi_model_objsense_changed(m);
        break;
    case KX_IPARAM_ALLOW_CNTRLBREAK:
        if (stored == 1.0) KXresetctrlc();
        break;
    case KX_IPARAM_SOLVER_TIMLMT:
    case KX_DPARAM_SOLVER_TIMLMT:
    case KX_DPARAM_SOLVER_CUTOFFVAL:
    case KX_IPARAM_SOLVER_USECUTOFFVAL:
    case KX_DPARAM_SOLVER_FEASTOL:
    case KX_DPARAM_SOLVER_OPTTOL:
    case KX_IPARAM_LP_ITRLMT:
    case KX_DPARAM_LP_ITRLMT:
        if (m->glp) kxi_glp_param_changed(m->glp, m, f->id);
        break;
    default:
        break;
    }
}

}  // namespace

extern "C" {

int KXgetModelParameter(KXmodel m, int id, void *value) {
    if (!m || !value) return KXERR_ILLEGAL_NULL_POINTER;
    const KXI_FixedPar *f = kxi_fixed_par(id);
    if (f && (f->flags & PF_UNSUPPORTED)) return KXERR_NOT_SUPPORTED;
    if (!f || !(f->flags & PF_MODEL_GET)) return KXERR_INFO_NOT_AVAILABLE;
    KXI_ParStore s;
    kxi_model_par_store(m, &s);
    return kxi_fixed_get(&s, f, value);
}

int KXgetEnvParameter(KXenv env, int id, void *value) {
    if (!env || !value) return KXERR_ILLEGAL_NULL_POINTER;
    const KXI_FixedPar *f = kxi_fixed_par(id);
    if (f && (f->flags & PF_UNSUPPORTED)) return KXERR_NOT_SUPPORTED;
    if (!f || !(f->flags & PF_ENV_GET)) return KXERR_INFO_NOT_AVAILABLE;
    KXI_ParStore s;
    kxi_env_par_store(env, &s);
    return kxi_fixed_get(&s, f, value);
}

int KXsetModelParameter(KXmodel m, int id, const void *value) {
    if (!m || !value) return KXERR_ILLEGAL_NULL_POINTER;
    const KXI_FixedPar *f = kxi_fixed_par(id);
    if (f && (f->flags & PF_UNSUPPORTED)) return KXERR_NOT_SUPPORTED;
    if (!f || !(f->flags & PF_MODEL_SET)) return KXERR_PARAMETER_NOT_SETTABLE;
    KXI_ParStore s;
    kxi_model_par_store(m, &s);
    if (!kxi_fixed_field(&s, f)) return KXERR_INFO_NOT_AVAILABLE;
    double v = 0;
    int rc = kxi_fixed_check(&s, f, value, &v);
    if (rc != 0) return rc;
    if (f->flags & PF_SIDE) {
        rc = model_pre_store(m, f, v);
        if (rc != 0) return rc;
    }
    double stored = kxi_fixed_store(&s, f, v);
    if (f->flags & PF_SIDE) model_post_store(m, f, stored);
    if (m->prep_model) (void)KXsetModelParameter(m->prep_model, id, value);
    return 0;
}

int KXsetEnvParameter(KXenv env, int id, const void *value) {
    if (!env || !value) return KXERR_ILLEGAL_NULL_POINTER;
    const KXI_FixedPar *f = kxi_fixed_par(id);
    if (f && (f->flags & PF_UNSUPPORTED)) return KXERR_NOT_SUPPORTED;
    if (!f || !(f->flags & PF_ENV_SET)) return KXERR_PARAMETER_NOT_SETTABLE;
    KXI_ParStore s;
    kxi_env_par_store(env, &s);
    if (!kxi_fixed_field(&s, f)) return KXERR_INFO_NOT_AVAILABLE;
    double v = 0;
    int rc = kxi_fixed_check(&s, f, value, &v);
    if (rc != 0) return rc;
    double stored = kxi_fixed_store(&s, f, v);
    if (f->id == KX_IPARAM_ALLOW_CNTRLBREAK && stored == 1.0) KXresetctrlc();
    return 0;
}

int KXsetModelIntParameter(KXmodel m, int id, int value) {
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    int rc;
    if (int_par_ok(id))
        rc = KXsetModelParameter(m, id, &value);
    else if (int_sp_par_ok(id))
        rc = KXsetModelStocParameter(m, id, &value);
    else
        return KXI_SetIntPar(m->pam_items, m->n_pam_items, id, value);
    /* Only values the model accepted reach an installed outside solver. */
    if (rc == 0 && m->ext_task && is_external_solve_par(id)) (void)kxi_ext_forward_int_param(m, id, value);
    return rc;
}

int KXsetModelDouParameter(KXmodel m, int id, double value) {
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    int rc;
    if (dou_par_ok(id))
        rc = KXsetModelParameter(m, id, &value);
    else if (dou_sp_par_ok(id))
        rc = KXsetModelStocParameter(m, id, &value);
    else
        return KXI_SetDouPar(m->pam_items, m->n_pam_items, id, value);
    if (rc == 0 && m->ext_task && is_external_solve_par(id)) (void)kxi_ext_forward_dou_param(m, id, value);
    return rc;
}

int KXgetModelIntParameter(KXmodel m, int id, int *value) {
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (int_par_ok(id)) return KXgetModelParameter(m, id, value);
    if (int_sp_par_ok(id)) return KXgetModelStocParameter(m, id, value);
    return KXI_GetIntPar(m->pam_items, m->n_pam_items, id, value);
}

int KXgetModelDouParameter(KXmodel m, int id, double *value) {
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (dou_par_ok(id)) return KXgetModelParameter(m, id, value);
    if (dou_sp_par_ok(id)) return KXgetModelStocParameter(m, id, value);
    return KXI_GetDouPar(m->pam_items, m->n_pam_items, id, value);
}

int KXsetEnvIntParameter(KXenv env, int id, int value) {
    if (!env) return KXERR_ILLEGAL_NULL_POINTER;
    if (int_par_ok(id)) return KXsetEnvParameter(env, id, &value);
    if (int_sp_par_ok(id)) return KXsetEnvStocParameter(env, id, &value);
    return KXI_SetIntPar(env->AllPamItems, env->nAllPamItems, id, value);
}

int KXsetEnvDouParameter(KXenv env, int id, double value) {
    if (!env) return KXERR_ILLEGAL_NULL_POINTER;
    if (dou_par_ok(id)) return KXsetEnvParameter(env, id, &value);
    if (dou_sp_par_ok(id)) return KXsetEnvStocParameter(env, id, &value);
    return KXI_SetDouPar(env->AllPamItems, env->nAllPamItems, id, value);
}

int KXgetEnvIntParameter(KXenv env, int id, int *value) {
    if (!env) return KXERR_ILLEGAL_NULL_POINTER;
    if (int_par_ok(id)) return KXgetEnvParameter(env, id, value);
    if (int_sp_par_ok(id)) return KXgetEnvStocParameter(env, id, value);
    return KXI_GetIntPar(env->AllPamItems, env->nAllPamItems, id, value);
}

int KXgetEnvDouParameter(KXenv env, int id, double *value) {
    if (!env) return KXERR_ILLEGAL_NULL_POINTER;
    if (dou_par_ok(id)) return KXgetEnvParameter(env, id, value);
    if (dou_sp_par_ok(id)) return KXgetEnvStocParameter(env, id, value);
    return KXI_GetDouPar(env->AllPamItems, env->nAllPamItems, id, value);
}

int KXsetEnvStocParameter(KXenv env, int id, const void *value) {
    if (!env || !value) return KXERR_ILLEGAL_NULL_POINTER;
    return KXI_setStocParameter(env->spPam, id, value);
}

int KXgetEnvStocParameter(KXenv env, int id, void *value) {
    if (!env || !value) return KXERR_ILLEGAL_NULL_POINTER;
    return KXI_getStocParameter(env->spPam, id, value);
}

int KXsetModelStocParameter(KXmodel m, int id, const void *value) {
    if (!m || !value) return KXERR_ILLEGAL_NULL_POINTER;
    return KXI_setStocParameter(m->SPPam, id, value);
}

int KXgetModelStocParameter(KXmodel m, int id, void *value) {
    if (!m || !value) return KXERR_ILLEGAL_NULL_POINTER;
    return KXI_getStocParameter(m->SPPam, id, value);
}

}  // extern "C"
