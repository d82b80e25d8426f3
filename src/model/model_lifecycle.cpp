// Model creation, clearing and deletion, the environment's model list, the
// reset after a failed load, set states and the master-model query.
#include "mip/cuts/cut_pool.h"
#include "model/model.h"

#include <cstring>

#include "env/env.h"
#include "env/memory.h"
#include "linalg/lmat.h"
#include "model/model_lifecycle.h"
#include "model/prep_model.h"
#include "model/profiler.h"
#include "model/model_release.h"
#include "model/model_results.h"
#include "model/in_use.h"

namespace {

void set_clear_defaults(KXmodel m)
{
    m->model_state = KX_STATUS_UNLOADED;
    m->obj_sense = 1;
    m->obj_print_mul = 1.0;
    m->string_lenlmt = 20;
    m->use_namedata = 1;
    m->matrix_mark = -1;
    m->raw_mark = -1;
}

/* Unlinks m from its environment's list; the node, or NULL when unlisted. */
KXlistNode *unlink_model(KXmodel m)
{
    KXenv env = m->env;
    if (env == nullptr) return nullptr;
    KXlistNode *node = nullptr;
    kxi_env_lock(env);
    for (KXlistNode **link = &env->modelList; *link != nullptr; link = &(*link)->next) {
        if ((*link)->item == m) {
            node = *link;
            *link = node->next;
            break;
        }
    }
    kxi_env_unlock(env);
    return node;
}

void free_linear_data(KXmodel m)
{
    KXI_Free(&m->coef);
    KXI_Free(&m->col_beg);
    KXI_Free(&m->col_len);
    KXI_Free(&m->row_ndx);
    m->n_nonz = 0;
    KXI_Free(&m->row_beg);
    KXI_Free(&m->row_col);
    KXI_Free(&m->row_val);
    KXI_Free(&m->row_pos);
    m->row_nnz = nullptr;
    KXI_Free(&m->rhs);
    KXI_Free(&m->row_range);
    KXI_Free(&m->obj_coef);
    m->obj_const = 0.0;
    KXI_Free(&m->lower);
    KXI_Free(&m->upper);
    KXI_Free(&m->con_type);
    KXI_Free(&m->var_type);
    KXI_Free(&m->qc_row_len);
    KXI_Free(&m->qc_row_ndx);
    KXI_Free(&m->qc_row_beg);
    KXI_Free(&m->qc_row_aux);
    KXI_Free(&m->qc_rows);
    KXI_Free(&m->qc_cols1);
    KXI_Free(&m->qc_cols2);
    KXI_Free(&m->qc_coef);
    KXI_Free(&m->qc_work);
    KXI_Free(&m->qc_shift);
    KXI_Free(&m->qc_row_map);
    KXI_Free(&m->qc_col_terms);
    m->n_qc_rows = 0;
    m->qc_nnz = 0;
}

void free_stats(ModelStats *s)
{
    if (!s) return;
    KXI_Free(&s->rows_by_nnz);
    KXI_Free(&s->cols_by_nnz);
    s->row_nnz_rank = s->col_nnz_rank = nullptr;
}

}  // namespace

extern "C" {

int KXclearModel(KXmodel *pm)
{
    if (pm == nullptr || *pm == nullptr) return 0;
    KXmodel m = *pm;
    KXenv env = m->env;
    m->model_state = KX_STATUS_UNLOADED;
    m->callback = nullptr;
    m->callback_data = nullptr;

    KKT_delete(&m->kkt, -1);
    KKT_delete(&m->obj_pool, -1);
    KKT_delete(&m->mip_pool, -1);
    kxi_g2bmap_free(&m->g2bmap);
    KXdeleteModel(&m->linked_model);
    XSPGA_Free(&m->ga);
    KXIprofDispose(m);
    KXI_Free(&m->pivact_col);
    KXI_Free(&m->pivact_row);
    KXI_Free(&m->hist_work);
    m->pivact_col_cap = m->pivact_row_cap = 0;
    KXI_Free(&m->spx_runstats);

    KXdeleteSolution(&m->sol);
    KXmipdeleteSolution(&m->mipsol);
    KXgopdeleteSolution(&m->gopsol);
    KXdeleteBlockInfo(&m->block_info);
    KXdeleteIISInfo(&m->iis_info);
    KXdeleteIUSInfo(&m->ius_info);
    KXdeleteJavaHandle(&m->java_handle);
    KXfreeIndData(m);
    KXI_Free(&m->java_handles);  /* host handles: the host owns what they point to */
    KXI_Free(&m->deriv_flags);
    KXI_Free(&m->deriv_ndx);
    KXI_Free(&m->deriv_val);

    kxi_model_free_params(m);
    KXI_Free(&m->aux_values);
    KXI_Free(&m->priority);
    KXI_Free(&m->iis_col_priority);
    KXI_Free(&m->iis_row_priority);

    KXfreeSolverMemory(m);
    KXfreeHashMemory(m);
    KXfreeCutpool(m);
    KXfreeStocMemory(m);

    KXfreeNameData(m);
    KXI_Free(&m->stage_names);
    KXI_Free(&m->stage_name_pos);
    KXI_Free(&m->stage_aux);
    KXI_Free(&m->con_name_aux);
    KXI_Free(&m->var_name_aux);
    KXI_Free(&m->cone_name_aux);
    KXI_Free(&m->task_file);

    free_linear_data(m);

    KXdeleteCONEData(m);
    KXdeleteSETSData(m);
    KXdeleteSCData(m);
    /* The two calls above keep arrays that hang on a count of 0; nothing of
     * the record may outlive it. */
    KXI_Free(&m->set_type);
    KXI_Free(&m->set_card);
    KXI_Free(&m->set_beg);
    KXI_Free(&m->set_cols);
    KXI_Free(&m->set_len);
    KXI_Free(&m->set_aux);
    KXI_Free(&m->sets_undo);
    KXI_Free(&m->set_state);
    KXI_Free(&m->sc_cols);
    KXI_Free(&m->sc_pos);
    KXI_Free(&m->sc_lower);
    KXdeleteJacobian(m);
    KXdeletePOSDData(m);
    KXdeleteALLDIFFData(m);
    KXdeleteASLData(m);
    KXdeleteBLTData(m);
    KXdeleteTLTData(m);
    KXdeletePerspectiveCutsData(m);
    KXdeleteConvexConeCutsData(m);
    KXdeleteInstruction(m);
    KXdeleteConvex_func(m);

    KXI_Free(&m->owned_block);
    for (int k = 0; m->owned_blocks && k < m->n_owned_blocks; ++k) KXI_Free(&m->owned_blocks[k]);
    KXI_Free(&m->owned_blocks);
    KXI_Free(&m->nlp_obj_cols);
    KXI_Free(&m->nlp_obj_flags);
    KXI_Free(&m->nlp_col_beg);
    KXI_Free(&m->nlp_col_len);
    KXI_Free(&m->nlp_row_ndx);
    KXI_Free(&m->nlp_row_flags);
    KXI_Free(&m->grad_rows);
    KXI_Free(&m->hess_a);
    KXI_Free(&m->hess_b);
    KXI_Free(&m->hess_c);
    KXI_Free(&m->hess_d);
    KXI_Free(&m->hess_e);
    KXI_Free(&m->start_x);
    KXI_Free(&m->start_part_ndx);
    KXI_Free(&m->start_part_val);
    KXI_Free(&m->mip_start_x);
    KXI_Free(&m->mip_start_part_ndx);
    KXI_Free(&m->mip_start_part_val);
    KXI_Free(&m->iter_counts);
    free_stats(m->stats);
    KXI_Free(&m->stats);
    lmat_destroy(&m->nlp_mat1);
    lmat_destroy(&m->nlp_mat2);
    lmat_destroy(&m->nlp_mat3);
    KXI_Free(&m->ins_mip_sol_work);
    KXI_Free(&m->workInts);
    KXI_Free(&m->file_err_text);
    KXdeleteModel(&m->bexpModel);

    std::memset(static_cast<void *>(m), 0, sizeof(*m));
    m->env = env;
    set_clear_defaults(m);
    m->min_coef = KXI_INF;
    m->max_coef = -KXI_INF;
    m->min_coef_var = m->min_coef_con = m->max_coef_var = m->max_coef_con = -1;
    m->solvedType = -1;
    return 0;
}

KXmodel KXcreateModel(KXenv env, int *pnErrorcode)
{
    if (env == nullptr || pnErrorcode == nullptr) {
        if (pnErrorcode != nullptr) *pnErrorcode = KXERR_ILLEGAL_NULL_POINTER;
        return nullptr;
    }
    *pnErrorcode = 0;
    KXmodel m = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&m), sizeof(*m), __FILE__, __LINE__) != 0) {
        *pnErrorcode = KXERR_OUT_OF_MEMORY;
        return nullptr;
    }
    set_clear_defaults(m);
    m->set_mark = -1;
    m->min_coef = KXI_INF;
    m->min_coef_var = m->min_coef_con = -2;
    m->max_coef = 0.0;
    m->max_coef_var = m->max_coef_con = -2;
    m->scale_a = m->scale_b = m->scale_c = 1.0;
    m->cut_flag = 1;
    m->solvedType = -1;
    kxi_model_stamp_creation(m);
    m->cut_pool = cp_create();

    KXlistNode *node = nullptr;
    int rc = m->cut_pool ? 0 : KXERR_OUT_OF_MEMORY;
    if (rc == 0 && KXI_BytesCalloc(reinterpret_cast<void **>(&node), sizeof(*node), __FILE__, __LINE__) != 0)
        rc = KXERR_OUT_OF_MEMORY;
    if (rc == 0) {
        node->item = m;
        kxi_env_lock(env);
        KXlistNode **tail = &env->modelList;
        while (*tail != nullptr) tail = &(*tail)->next;
        *tail = node;
        kxi_env_unlock(env);
    }
    m->env = env;
    if (rc == 0) rc = kxi_model_copy_params(m);
    if (rc == 0 &&
        (DoubleCalloc(&m->iter_counts, 7, __FILE__, __LINE__) != 0 ||
         KXI_BytesCalloc(reinterpret_cast<void **>(&m->stats), sizeof(ModelStats), __FILE__, __LINE__) != 0))
        rc = KXERR_OUT_OF_MEMORY;
    if (rc == 0) rc = kxi_model_copy_items(m);
    if (rc != 0) {
        *pnErrorcode = rc;
        if (node != nullptr) {
            KXlistNode *own = unlink_model(m);
            KXI_Free(&own);
        }
        KXclearModel(&m);
        KXI_Free(&m);
        return nullptr;
    }
    return m;
}

int KXdeleteModel(KXmodel *pModel)
{
    if (pModel == nullptr || *pModel == nullptr) return 0;
    KXmodel m = *pModel;
    if (int rc = kxi_model_in_use(m)) return rc;
    /* --- presolved models: a parent that still keeps this model as its
     * presolved model lets go of it (and of the postsolve stack) first, so
     * the parent's next release does not free it again. */
    kxi_prep_detach(m);
    /* --- end presolved models */
    KXlistNode *node = unlink_model(m);
    if (node == nullptr) return KXERR_INTERNAL_ERROR;
    *pModel = nullptr;  // the reference may live inside the node: clear it first
    KXI_Free(&node);
    KXclearModel(&m);
    KXI_Free(&m);
    return 0;
}

int kxi_model_reset(KXmodel m)
{
    if (m == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodelRec keep = *m;  // shallow: the kept pointers move back below
    /* detach what survives, so the clear routine does not release it */
    m->SolverPam = nullptr;
    m->SplexPam = nullptr;
    m->BandBPam = nullptr;
    m->NLPPam = nullptr;
    m->GOPPam = nullptr;
    m->IISPam = nullptr;
    m->SPPam = nullptr;
    m->pam_items = nullptr;
    m->cut_pool = nullptr;
    m->linked_model = nullptr;
    m->bexpModel = nullptr;
    ModelStats *stats = m->stats;
    m->stats = nullptr;
    KXclearModel(&m);

    m->SolverPam = keep.SolverPam;
    m->SplexPam = keep.SplexPam;
    m->BandBPam = keep.BandBPam;
    m->NLPPam = keep.NLPPam;
    m->GOPPam = keep.GOPPam;
    m->IISPam = keep.IISPam;
    m->SPPam = keep.SPPam;
    m->pam_items = keep.pam_items;
    m->n_pam_items = keep.n_pam_items;
    m->obj_sense = keep.obj_sense;
    m->obj_print_mul = keep.obj_print_mul;
    m->string_lenlmt = keep.string_lenlmt;
    m->use_namedata = keep.use_namedata;
    m->sol_report_style = keep.sol_report_style;
    m->instruct_loadtype = keep.instruct_loadtype;
    m->callback = keep.callback;
    m->aux_callback = keep.aux_callback;
    m->callback_data = keep.callback_data;
    m->fdecalc = keep.fdecalc;
    m->fdecalc_data = keep.fdecalc_data;
    m->gradcalc = keep.gradcalc;
    m->gradcalc_data = keep.gradcalc_data;
    m->funcalc = keep.funcalc;
    m->funcalc_data = keep.funcalc_data;
    m->hessdccalc = keep.hessdccalc;
    m->hessdccalc_data = keep.hessdccalc_data;
    m->usercalc = keep.usercalc;
    m->usercalc_data = keep.usercalc_data;
    m->log_relay = keep.log_relay;
    m->log_func = keep.log_func;
    m->log_data = keep.log_data;
    m->mip_callback = keep.mip_callback;
    m->mip_callback_data = keep.mip_callback_data;
    m->mip_inssol_callback = keep.mip_inssol_callback;
    m->mip_inssol_data = keep.mip_inssol_data;
    m->mip_insobj_callback = keep.mip_insobj_callback;
    m->mip_insobj_data = keep.mip_insobj_data;
    m->gop_callback = keep.gop_callback;
    m->gop_callback_data = keep.gop_callback_data;
    m->parent = keep.parent;
    m->master = keep.master;
    m->gop_model = keep.gop_model;
    m->parModel = keep.parModel;
    m->cbQueryMode = keep.cbQueryMode;
    m->busy = keep.busy;
    m->create_cpu = keep.create_cpu;
    m->last_check = keep.last_check;
    m->cut_pool = keep.cut_pool;
    if (m->cut_pool) {
        /* the pool stays, emptied, for the reloaded model */
        m->cut_pool->ncuts = 0;
        if (m->cut_pool->cuts) lmat_set_nvec(m->cut_pool->cuts, 0);
    }
    m->cuts_in_use = 0;
    m->cut_flag = 1;
    m->linked_model = keep.linked_model;
    m->bexpModel = keep.bexpModel;
    m->set_mark = -1;
    m->min_coef = KXI_INF;
    m->min_coef_var = m->min_coef_con = -2;
    m->max_coef = 0.0;
    m->max_coef_var = m->max_coef_con = -2;
    m->scale_a = m->scale_b = m->scale_c = 1.0;
    m->solvedType = -1;
    if (stats) {
        free_stats(stats);
        const int ranged = 0;
        std::memset(static_cast<void *>(stats), 0, sizeof(*stats));
        stats->n_ranged_rows = ranged;
    }
    m->stats = stats;
    return 0;
}

int KXsetSETSStatei(KXmodel model, int index, int state)
{
    if (model == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (index < 0 || index >= model->n_sets) return KXERR_INDEX_OUT_OF_RANGE;
    if (state != 0 && state != 1) return KXERR_ERROR_IN_INPUT;
    if (model->set_state == nullptr &&
        IntCalloc(&model->set_state, static_cast<uint64_t>(model->n_sets), __FILE__, __LINE__) != 0)
        return KXERR_OUT_OF_MEMORY;
    model->set_state[index] = 1 - state;
    return 0;
}

KXmodel KXgetMasterModel(KXmodel model)
{
    if (model == nullptr) return nullptr;
    if (model->master != nullptr) return model->master;
    if (model->parent != nullptr) return model->parent->master;
    return nullptr;
}

}  // extern "C"
