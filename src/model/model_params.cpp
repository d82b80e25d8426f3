// The model's copies of its environment's parameter blocks and item table.
#include "env/memory.h"
#include "env/params/param_owner.h"
#include "iis/iis_pam.h"
#include "nlp/gop_pam.h"
#include "simplex/splex_pam.h"
#include "model/model_lifecycle.h"
#include "model/model_params.h"

extern "C" {

int kxi_model_copy_params(KXmodel m) { return kxi_model_params_create(m); }

int kxi_model_copy_items(KXmodel) { return 0; }

void kxi_model_free_params(KXmodel m) { kxi_model_params_free(m); }

void kxi_model_stamp_creation(KXmodel m)
{
    m->create_cpu = lt_get_cputime();
    m->last_check = lt_get_cputime2();
}

}  // extern "C"

extern "C" {

int kxi_model_get_iparam(KXmodel model, int id, int *value)
{
    *value = 0;
    return KXgetModelIntParameter(model, id, value);
}

int kxi_model_set_iparam(KXmodel model, int id, int value) { return KXsetModelIntParameter(model, id, value); }

int kxi_env_get_iparam(KXenv env, int id, int *value)
{
    *value = 0;
    return KXgetEnvIntParameter(env, id, value);
}

int kxi_model_run_marks(KXmodel m)
{
    const SplexPam *sp = m->SplexPam;
    if (sp && (sp->mip_mode || sp->bnp_sub || sp->nlp_sub || sp->dual_sub || sp->aggr_sub || sp->stoc_sub ||
               sp->ga_sub || sp->prealg_sub || sp->cc_master || sp->sdp_master))
        return 1;
    if (m->GOPPam && m->GOPPam->gop_active) return 1;
    if (m->IISPam && m->IISPam->analysis_active) return 1;
    return 0;
}

int kxi_model_mip_mode(KXmodel m) { return m->SplexPam ? m->SplexPam->mip_mode : 0; }

double kxi_model_tic(void) { return KXgetTic(); }

}  // extern "C"
