/* Plain copies of a model through the public loading calls: the copy owns
 * every array it holds and shares only the callbacks' user data. */
#include "model/model_copy.h"

#include <cstring>
#include <vector>

#include "env/memory.h"
#include "env/params/param_catalogue.h"
#include "env/params/param_owner.h"
#include "env/params/solver_pam.h"
#include "iis/iis_pam.h"
#include "mip/bandb_pam.h"
#include "model/model_load.h"
#include "model/model_stats.h"
#include "nlp/gop_pam.h"
#include "nlp/nlp_pam.h"
#include "simplex/splex_pam.h"
#include "stoch/sp_pam.h"

namespace {

template <class T> void copy_block(const T *src, T *dst)
{
    if (src && dst) std::memcpy(dst, src, sizeof(T));
}

/* Row, column or cone names as an array of pointers into the source's pool. */
std::vector<char *> name_list(char *pool, const int *pos, int n)
{
    std::vector<char *> out;
    if (!pool || !pos || n <= 0) return out;
    out.resize((size_t)n);
    for (int i = 0; i < n; ++i) out[(size_t)i] = pool + pos[i];
    return out;
}

int copy_structure(KXmodel src, KXmodel dst)
{
    int rc = 0;
    if (src->var_type) rc = KXloadVarType(dst, src->var_type);
    if (rc) return rc;
    if (src->nlp_nnz + src->n_nlp_obj > 0) return KXERR_NOT_SUPPORTED;
    if (src->qc_nnz > 0)
        rc = KXloadQCData(dst, src->qc_nnz, src->qc_rows, src->qc_cols1, src->qc_cols2, src->qc_coef);
    if (rc) return rc;
    if (src->n_cones > 0)
        rc = KXloadConeData(dst, src->n_cones, src->cone_type, src->cone_alpha, src->cone_beg,
                            src->cone_cols);
    if (rc) return rc;
    if (src->nPOSD > 0) {
        if ((rc = KXcopyPOSDData(src, dst))) return rc;
        if ((rc = kxi_load_epilogue(dst, KXI_LoadPOSDStats))) return rc;
    }
    if (src->n_alldiff > 0) {
        if ((rc = KXcopyALLDIFFData(src, dst))) return rc;
        if ((rc = kxi_load_epilogue(dst, KXI_LoadALLDIFFStats))) return rc;
    }
    /* Perspective and convex-cone cuts and a Hessian have no copy routine
     * yet. */
    if (src->persp_cuts || src->cone_cuts || src->hess_nnz > 0) return KXERR_NOT_SUPPORTED;
    return 0;
}

int copy_starts_sets(KXmodel src, KXmodel dst)
{
    int rc = 0;
    if (src->start_x) rc = KXloadVarStartPoint(dst, src->start_x);
    if (!rc && src->mip_start_x)
        rc = KXloadMIPVarStartPoint(dst, src->mip_start_x);
    if (!rc && src->n_mip_start_part > 0) {
        /* stored as doubles, loaded as the integers they came from */
        std::vector<int> v((size_t)src->n_mip_start_part);
        for (int k = 0; k < src->n_mip_start_part; ++k) v[(size_t)k] = (int)src->mip_start_part_val[k];
        rc = KXloadMIPVarStartPointPartial(dst, src->n_mip_start_part, src->mip_start_part_ndx, v.data());
    }
    if (!rc && src->n_start_part > 0)
        rc = KXloadVarStartPointPartial(dst, src->n_start_part, src->start_part_ndx, src->start_part_val);
    if (!rc && src->n_sets > 0)
        rc = KXloadSETSData(dst, src->n_sets, src->set_type, src->set_card, src->set_beg,
                            src->set_cols);
    if (!rc && src->n_sc > 0) {
        std::vector<double> up((size_t)src->n_sc);
        for (int k = 0; k < src->n_sc; ++k) up[(size_t)k] = src->upper[src->sc_cols[k]];
        rc = KXloadSemiContData(dst, src->n_sc, src->sc_cols, src->sc_lower, up.data());
    }
    return rc;
}

int copy_names(KXmodel src, KXmodel dst)
{
    const bool rows = src->con_names && src->con_name_pos;
    const bool cols = src->var_names && src->var_name_pos;
    const bool cones = src->cone_names && src->cone_name_pos && src->n_cones > 0;
    std::vector<char *> r = rows ? name_list(src->con_names, src->con_name_pos, src->n_cons) : std::vector<char *>();
    std::vector<char *> c = cols ? name_list(src->var_names, src->var_name_pos, src->n_vars) : std::vector<char *>();
    std::vector<char *> k =
        cones ? name_list(src->cone_names, src->cone_name_pos, src->n_cones) : std::vector<char *>();
    if (src->title || src->obj_name || src->rhs_name || src->rng_name || src->bnd_name || rows || cols || cones) {
        int rc = KXloadNameData(dst, src->title, src->obj_name, src->rhs_name, src->rng_name, src->bnd_name,
                                rows ? r.data() : nullptr, cols ? c.data() : nullptr, cones ? k.data() : nullptr);
        if (rc) return rc;
    }
    std::memcpy(dst->modelFileName, src->modelFileName, sizeof dst->modelFileName);
    return 0;
}

/* The callbacks a copy takes over: the log function, both progress
 * callbacks, the evaluation, gradient, Hessian and user-instruction
 * callbacks, each with its user data. */
void copy_callbacks(KXmodel src, KXmodel dst)
{
    XSP_memCopyCback(dst, src);
    dst->aux_callback = src->aux_callback;
    dst->fdecalc = src->fdecalc;
    dst->fdecalc_data = src->fdecalc_data;
    dst->funcalc = src->funcalc;
    dst->funcalc_data = src->funcalc_data;
    dst->gradcalc = src->gradcalc;
    dst->gradcalc_data = src->gradcalc_data;
    dst->hessdccalc = src->hessdccalc;
    dst->hessdccalc_data = src->hessdccalc_data;
}

int fill_copy(KXmodel src, KXmodel copy)
{
    if (int rc = KXcopyParam(src, copy, -1)) return rc;
    /* Instruction lists cannot be copied until their module is present. */
    if (src->inst_loaded) return src->inst ? KXERR_NOT_SUPPORTED : KXERR_INSTRUCT_NOT_LOADED;
    if (src->model_state == KXI_STATUS_LOADED) {
        KXI_LogRelay relay = copy->log_relay;
        KXmodelLogFunc func = copy->log_func;
        copy->log_relay = nullptr;
        copy->log_func = nullptr;
        int rc = KXloadLPData(copy, src->n_cons, src->n_vars, src->obj_sense, src->obj_const, src->obj_coef,
                              src->rhs, src->con_type, kxi_model_live_nonz(src), src->col_beg, src->col_len, src->coef,
                              src->row_ndx, src->lower, src->upper);
        copy->log_relay = relay;
        copy->log_func = func;
        if (rc) return rc;
        if ((rc = copy_structure(src, copy))) return rc;
        if ((rc = copy_starts_sets(src, copy))) return rc;
        if ((rc = copy_names(src, copy))) return rc;
    }
    copy_callbacks(src, copy);
    return 0;
}

} // namespace

extern "C" {

int XSP_memCopyPam(KXmodel dst, KXmodel src)
{
    if (!dst || !src) return KXERR_ILLEGAL_NULL_POINTER;
    copy_block(src->SolverPam, dst->SolverPam);
    copy_block(src->SplexPam, dst->SplexPam);
    copy_block(src->BandBPam, dst->BandBPam);
    copy_block(src->NLPPam, dst->NLPPam);
    copy_block(src->GOPPam, dst->GOPPam);
    XSP_memCopyStocParam(dst, src);
    return KXcopyAllPam(src, dst);
}

int XSP_memCopyCback(KXmodel dst, KXmodel src)
{
    if (!dst || !src) return KXERR_ILLEGAL_NULL_POINTER;
    dst->log_func = src->log_func;
    dst->log_data = src->log_data;
    dst->callback = src->callback;
    dst->callback_data = src->callback_data;
    dst->usercalc = src->usercalc;
    dst->usercalc_data = src->usercalc_data;
    dst->log_relay = src->log_relay;
    return 0;
}

int XSP_memCopyStocParam(KXmodel dst, KXmodel src)
{
    if (!dst || !src) return KXERR_ILLEGAL_NULL_POINTER;
    copy_block(src->SPPam, dst->SPPam);
    return 0;
}

int KXcopyAllPam(KXmodel src, KXmodel dst)
{
    if (!src || !dst) return KXERR_ILLEGAL_NULL_POINTER;
    if (int rc = gss_copy_items(src->pam_items, &dst->pam_items)) return rc;
    dst->n_pam_items = src->n_pam_items;
    /* The copied table still points at the source's blocks: bind it to the
     * target's own before anyone uses it. */
    KXI_SetParModelRef(dst);
    return 0;
}

int KXcopyParam(KXmodel src, KXmodel dst, int mode)
{
    if (!src || !dst || !src->env || !dst->env) return KXERR_ILLEGAL_NULL_POINTER;
    if (mode > 0) return 0;
    if (int rc = XSP_memCopyPam(dst, src)) return rc;
    return XSP_memCopyCback(dst, src);
}

KXmodel KXcopyModel(KXmodel src, int *err)
{
    int dummy = 0;
    if (!err) err = &dummy;
    *err = 0;
    if (!src || !src->env) {
        *err = KXERR_ILLEGAL_NULL_POINTER;
        return nullptr;
    }
    int rc = 0;
    KXmodel copy = KXcreateModel(src->env, &rc);
    if (!copy) {
        *err = rc ? rc : KXERR_OUT_OF_MEMORY;
        return nullptr;
    }
    KXI_sav_printlevel(src, 0);
    rc = fill_copy(src, copy);
    KXI_restore_printlevel(src);
    if (rc) {
        KXdeleteModel(&copy);
        *err = rc;
        return nullptr;
    }
    return copy;
}

} // extern "C"
