/* Parameter blocks and item tables of environments and models. */
#include "env/params/param_owner.h"

#include <string.h>

#include "env/env.h"
#include "env/memory.h"
#include "env/params/common_pam.h"
#include "env/params/solver_pam.h"
#include "iis/iis_pam.h"
#include "mip/bandb_pam.h"
#include "model/model.h"
#include "nlp/gop_pam.h"
#include "nlp/nlp_pam.h"
#include "simplex/splex_pam.h"
#include "stoch/sp_pam.h"

namespace {

template <class T> int copy_block(const T *src, T **dst) {
    *dst = nullptr;
    if (!src) return 0;
    T *b = nullptr;
    if (KXI_BytesCalloc((void **)&b, sizeof(T), __FILE__, __LINE__) != 0) return KXERR_OUT_OF_MEMORY;
    memcpy(b, src, sizeof(T));
    *dst = b;
    return 0;
}

}  // namespace

extern "C" {

void kxi_env_par_store(KXenv env, KXI_ParStore *s) {
    memset(s, 0, sizeof *s);
    s->blocks[PB_SOLVER] = env->solverPam;
    s->blocks[PB_SPLEX] = env->splexPam;
    s->blocks[PB_BANDB] = env->bandbPam;
    s->blocks[PB_NLP] = env->nlpPam;
    s->blocks[PB_GOP] = env->gopPam;
    s->blocks[PB_IIS] = env->iisPam;
    s->blocks[PB_COMMON] = env->commonPam;
    s->is_model = 0;
}

void kxi_model_par_store(KXmodel m, KXI_ParStore *s) {
    memset(s, 0, sizeof *s);
    s->blocks[PB_SOLVER] = m->SolverPam;
    s->blocks[PB_SPLEX] = m->SplexPam;
    s->blocks[PB_BANDB] = m->BandBPam;
    s->blocks[PB_NLP] = m->NLPPam;
    s->blocks[PB_GOP] = m->GOPPam;
    s->blocks[PB_IIS] = m->IISPam;
    s->model_fields[PM_OBJ_SENSE] = &m->obj_sense;
    s->model_fields[PM_OBJ_PRINT_MUL] = &m->obj_print_mul;
    s->model_fields[PM_SOL_REPORT_STYLE] = &m->sol_report_style;
    s->model_fields[PM_INSTRUCT_LOADTYPE] = &m->instruct_loadtype;
    s->model_fields[PM_STRING_LENLMT] = &m->string_lenlmt;
    s->model_fields[PM_USE_NAMEDATA] = &m->use_namedata;
    s->is_model = 1;
}

int KXI_SetParEnvRef(KXenv env) {
    if (!env || !env->AllPamItems) return KXERR_ILLEGAL_NULL_POINTER;
    KXI_ParStore s;
    kxi_env_par_store(env, &s);
    kxi_bind_items(env->AllPamItems, env->nAllPamItems, &s);
    return 0;
}

int KXI_SetParModelRef(KXmodel m) {
    if (!m || !m->pam_items) return KXERR_ILLEGAL_NULL_POINTER;
    KXI_ParStore s;
    kxi_model_par_store(m, &s);
    kxi_bind_items(m->pam_items, m->n_pam_items, &s);
    return 0;
}

int kxi_model_params_create(KXmodel m) {
    KXenv env = m->env;
    m->obj_sense = 1;
    m->obj_print_mul = 1.0;
    m->sol_report_style = 0;
    m->instruct_loadtype = 0;
    m->string_lenlmt = 20;
    m->use_namedata = 1;
    m->last_check = lt_get_cputime2();
    int rc = copy_block(env->solverPam, &m->SolverPam);
    if (rc == 0) rc = copy_block(env->splexPam, &m->SplexPam);
    if (rc == 0) rc = copy_block(env->bandbPam, &m->BandBPam);
    if (rc == 0) rc = copy_block(env->nlpPam, &m->NLPPam);
    if (rc == 0) rc = copy_block(env->gopPam, &m->GOPPam);
    if (rc == 0) rc = copy_block(env->iisPam, &m->IISPam);
    if (rc == 0) rc = copy_block(env->spPam, &m->SPPam);
    if (rc == 0) rc = gss_copy_items(env->AllPamItems, &m->pam_items);
    if (rc != 0) {
        kxi_model_params_free(m);
        return KXERR_OUT_OF_MEMORY;
    }
    m->pam_items[0].xxx_pos = KX_PARCLASS_MODEL;
    m->n_pam_items = gss_count_items(m->pam_items);
    KXI_SetParModelRef(m);
    return 0;
}

void kxi_model_params_free(KXmodel m) {
    KXI_Free(&m->SolverPam);
    KXI_Free(&m->SplexPam);
    KXI_Free(&m->BandBPam);
    KXI_Free(&m->NLPPam);
    KXI_Free(&m->GOPPam);
    KXI_Free(&m->IISPam);
    KXI_Free(&m->SPPam);
    gss_free_items(&m->pam_items);
    m->n_pam_items = 0;
}

}  // extern "C"
