// Parameter-block steps of the environment life cycle.
#include "env/env_hooks.h"

#include <stdio.h>
#include <string.h>

#include "env/memory.h"
#include "env/params/common_pam.h"
#include "env/params/ipm_defaults.h"
#include "env/params/param_catalogue.h"
#include "env/params/param_owner.h"
#include "env/params/solver_pam.h"
#include "iis/iis_pam.h"
#include "mip/bandb_pam.h"
#include "nlp/gop_pam.h"
#include "nlp/nlp_pam.h"
#include "simplex/splex_pam.h"
#include "stoch/sort.h"
#include "stoch/sp_pam.h"

extern "C" int kxi_hook_load_param_blocks(KXenv env) {
    int rc = KXloadSolverPam(0, &env->solverPam);
    if (rc == 0) rc = KXloadSplexPam(env, &env->splexPam);
    if (rc == 0) rc = KXinitBandBPam(&env->bandbPam);
    if (rc == 0) rc = KXloadNLPPam(0, &env->nlpPam);
    if (rc == 0) rc = KXinitGOPPam(&env->gopPam);
    if (rc == 0) rc = KXinitIISPam(&env->iisPam);
    if (rc == 0) rc = KXinitCommonPam(&env->commonPam);
    if (rc == 0) rc = KXinitSPPam(&env->spPam);
    return rc;
}

extern "C" int kxi_hook_load_ipm_defaults(KXenv env) { return KXloadIPMPam(env, env->splexPam); }

extern "C" int kxi_hook_prepare_catalogue(KXenv env) {
    env->nParams = gss_count_items(parlist);
    env->nParamRows = env->nParams;
    int width = 0;
    for (int k = 0; k < env->nParams; ++k) width += (int)strlen(parlist[k].xxx_szid);
    env->paramNameWidth = width;
    if (gss_copy_items(parlist, &env->AllPamItems) != 0) return KXERR_OUT_OF_MEMORY;
    env->nAllPamItems = gss_count_items(env->AllPamItems);
    if (env->AllPamItems->xxx_pos != KX_PARCLASS_ENV) {
        printf("Assertion failed. File: %s, Line: %d\n", __FILE__, __LINE__);
        return KXERR_INTERNAL_ERROR;
    }
    KXI_SetParEnvRef(env);
    if (env->nParams > 0 &&
        IntMalloc(&env->AllPamIndex, (uint64_t)env->nParams, __FILE__, __LINE__) != 0)
        return KXERR_OUT_OF_MEMORY;
#pragma omp critical(delenv_universe)
    {
        XSP_nqindex(env->AllPamIndex, env->nParams, gss_fn_comp_szid_index, env->AllPamItems);
    }
    if (env->nParams != env->nAllPamItems) {
        printf("Assertion failed. File: %s, Line: %d\n", __FILE__, __LINE__);
        return KXERR_INTERNAL_ERROR;
    }
    return 0;
}

extern "C" int kxi_hook_free_param_blocks(KXenv env) {
    KXI_Free(&env->splexPam);
    KXI_Free(&env->bandbPam);
    KXI_Free(&env->nlpPam);
    KXI_Free(&env->gopPam);
    KXI_Free(&env->iisPam);
    KXI_Free(&env->solverPam);
    KXI_Free(&env->commonPam);
    KXI_Free(&env->spPam);
    gss_free_items(&env->AllPamItems);
    env->nAllPamItems = 0;
    KXI_Free(&env->AllPamIndex);
    return 0;
}

extern "C" int kxi_hook_diviviz_log_level(KXenv env) {
    return env->solverPam ? env->solverPam->diviviz_log_level : 0;
}
