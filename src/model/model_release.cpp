/* Release of a model's special structures, work memory and result records. */
#include "model/model_release.h"
#include "model/prep_model.h"

#include "env/memory.h"
#include "io/hash_table.h"
#include "linalg/lmat.h"
#include "model/model_results.h"
#include "model/persp_cuts.h"
#include "nlp/instruction_data.h"
#include "model/in_use.h"

extern "C" {

int KXdeleteCONEData(KXmodel model)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    KXI_Free(&model->cone_type);
    KXI_Free(&model->cone_alpha);
    KXI_Free(&model->cone_beg);
    KXI_Free(&model->cone_cols);
    KXI_Free(&model->cone_len);
    KXI_Free(&model->cone_count);
    model->n_cones = model->cone_nnz = model->coneMemberAlloc = 0;
    return 0;
}

int KXdeleteSETSData(KXmodel model)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    if (model->n_sets == 0) return 0;
    KXI_Free(&model->set_type);
    KXI_Free(&model->set_card);
    KXI_Free(&model->set_beg);
    KXI_Free(&model->set_cols);
    KXI_Free(&model->set_len);
    KXI_Free(&model->set_aux);
    KXI_Free(&model->set_state);
    model->n_sets = model->n_sets_alloc = 0;
    model->set_nnz = model->set_nnz_alloc = 0;
    model->set_mark = -1;
    return 0;
}

int KXdeleteSCData(KXmodel model)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    if (model->n_sc == 0) return 0;
    KXI_Free(&model->sc_cols);
    KXI_Free(&model->sc_pos);
    KXI_Free(&model->sc_lower);
    model->n_sc = 0;
    return 0;
}

int KXdeletePOSDData(KXmodel model)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    for (int b = 0; model->POSDBlock && b < model->nPOSD; ++b) {
        KXI_Free(&model->POSDBlock[b].var_ndx);
        for (void *&w : model->POSDBlock[b].posd_work) KXI_Free(&w);
    }
    KXI_Free(&model->POSDBlock);
    model->nPOSD = 0;
    return 0;
}

int KXdeleteALLDIFFData(KXmodel model)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    for (int k = 0; model->AlldiffCon && k < model->n_alldiff; ++k) KXI_Free(&model->AlldiffCon[k].ad_vars);
    KXI_Free(&model->AlldiffCon);
    model->n_alldiff = 0;
    return 0;
}

/* Structures of modules not built yet: the pointers stay NULL until then. */
int KXdeleteBLTData(KXmodel model) { if (model) KXI_Free(&model->blt_data); return 0; }
int KXdeleteTLTData(KXmodel model) { if (model) KXI_Free(&model->tlt_data); return 0; }
int KXdeletePerspectiveCutsData(KXmodel model)
{
    if (!model || !model->persp_cuts) return 0;
    PerspectiveCuts *pc = static_cast<PerspectiveCuts *>(model->persp_cuts);
    KXI_Free(&pc->value);
    KXI_Free(&pc->col_y);
    KXI_Free(&pc->col_w);
    KXI_Free(&pc->col_z);
    KXI_Free(&model->persp_cuts);
    return 0;
}
int KXdeleteConvexConeCutsData(KXmodel model) { if (model) KXI_Free(&model->cone_cuts); return 0; }
int KXdeleteASLData(KXmodel model) { if (model) KXI_Free(&model->asl_data); return 0; }
int KXdeleteInstruction(KXmodel model)
{
    if (model) {
        kxi_instruction_free(&model->inst);
        model->inst_loaded = 0;
    }
    return 0;
}
int KXdeleteConvex_func(KXmodel) { return 0; }
int kxi_g2bmap_free(void **map) { KXI_Free(map); return 0; }
int XSPGA_Free(void **ga) { KXI_Free(ga); return 0; }
int KXfreeStocMemory(KXmodel model) { if (model) KXI_Free(&model->stoc); return 0; }

int KXfreeIndData(KXmodel model)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    KXI_Free(&model->ind_rows);
    KXI_Free(&model->ind_cols);
    KXI_Free(&model->ind_vals);
    KXI_Free(&model->ind_rhs);
    KXI_Free(&model->ind_con_type);
    KXI_Free(&model->indAddedRow);
    model->n_ind = model->indApplied = model->nIndAddedRows = 0;
    return 0;
}

int KXfreePresolvMemory(KXmodel model)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    if (int rc = kxi_model_in_use(model)) {
        /* a solve runs on the presolved model: it goes after the solve */
        model->instance_stale = 1;
        return rc;
    }
    /* Both fields are cleared before the presolved model goes, so its
     * deletion finds nothing to detach and the stack is released once. */
    KXmodel prep = model->prep_model;
    struct poststack *stack = model->poststack;
    model->prep_model = nullptr;
    model->poststack = nullptr;
    KXdeleteModel(&prep);
    kxi_poststack_free(&stack);
    return 0;
}

void kxi_model_drop_hash(struct HashTable **table, int *ready)
{
    if (*table) {
        /* The model owns the table's names array and pool. */
        HashTable_Delete(*table);
        KXI_Free(&(*table)->names);
        KXI_Free(&(*table)->pool);
    }
    KXI_Free(table);
    *ready = 0;
}

int KXfreeHashMemory(KXmodel model)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    kxi_model_drop_hash(&model->var_hash, &model->var_hash_ready);
    kxi_model_drop_hash(&model->con_hash, &model->con_hash_ready);
    kxi_model_drop_hash(&model->cone_hash, &model->cone_hash_ready);
    kxi_model_drop_hash(&model->stage_hash, &model->stage_hash_ready);
    return 0;
}

int KXfreeNLPSolverMemory(KXmodel model)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    lmat_destroy(&model->nlp_mat1);
    lmat_destroy(&model->nlp_mat2);
    lmat_destroy(&model->nlp_mat3);
    return 0;
}

int KXfreeRowMemory(KXmodel model)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    kxi_model_drop_hash(&model->con_hash, &model->con_hash_ready);
    KXI_Free(&model->row_pos);
    model->row_nnz = nullptr;
    model->row_pos_dims[0] = model->row_pos_dims[1] = 0;
    /* the row-wise copy served to the row queries */
    KXI_Free(&model->row_beg);
    KXI_Free(&model->row_col);
    KXI_Free(&model->row_val);
    model->row_copy_valid = 0;
    return 0;
}

int KXdeleteJacobian(KXmodel model)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    KXI_Free(&model->jac_beg);
    KXI_Free(&model->jac_len);
    KXI_Free(&model->jac_row);
    KXI_Free(&model->jac_pos);
    model->jac_nnz = 0;
    return 0;
}

int KXfreeSolutionMemory(KXmodel model)
{
    if (int rc = kxi_model_in_use(model)) return rc;
    if (model) KXdeleteSolution(&model->sol);
    return 0;
}

int KXfreeMIPSolutionMemory(KXmodel model)
{
    if (int rc = kxi_model_in_use(model)) return rc;
    if (model) KXmipdeleteSolution(&model->mipsol);
    return 0;
}

int KXfreeGOPSolutionMemory(KXmodel model)
{
    if (int rc = kxi_model_in_use(model)) return rc;
    if (model) KXgopdeleteSolution(&model->gopsol);
    return 0;
}

}  // extern "C"
