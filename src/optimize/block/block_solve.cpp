// Solve of one block: cut the block out into a model of its own, solve it
// and copy its solution back into the whole model.
#include "model/model_copy.h"
#include "optimize/block/block.h"
#include "simplex/splex_pam.h"

extern "C" {

int kxi_block_solve(KXmodel model, kxi_block_records *recs, int b, int B, int P, int method)
{
    int rc = 0;
    KXmodel blk = KXcreateModel(model->env, &rc);
    if (!blk) return rc ? rc : KXERR_OUT_OF_MEMORY;

    // The whole model's host routines (already behind the decomposed
    // solve's lock) and parameters.
    blk->callback = model->callback;
    blk->callback_data = model->callback_data;
    blk->log_relay = model->log_relay;
    blk->log_func = model->log_func;
    blk->log_data = model->log_data;
    blk->mip_callback = model->mip_callback;
    blk->mip_callback_data = model->mip_callback_data;
    blk->obj_print_mul = model->obj_print_mul;
    if ((rc = XSP_memCopyPam(blk, model)) == 0) {
        (void)KXsetModelIntParameter(blk, KX_IPARAM_LP_PRINTLEVEL, P);
        (void)KXsetModelIntParameter(blk, KX_IPARAM_MIP_PRINTLEVEL, P);
        (void)KXsetModelIntParameter(blk, KX_IPARAM_NLP_PRINTLEVEL, P);
        const bool linear = model->nlp_nnz == 0 && model->n_nlp_obj == 0;
#pragma omp critical
        rc = linear ? KXIgetSubmodel(model, blk, b, 0) : KXIgetSubNLPmodel2(model, blk, b, 0);
    }
    if (rc == 0) {
        (void)KXsetModelIntParameter(blk, KX_IPARAM_NUM_THREADS, 1);
        (void)KXsetModelIntParameter(blk, KX_IPARAM_NLP_MSW_NUM_THREADS, 1);
        (void)KXsetModelIntParameter(blk, KX_IPARAM_IPM_NUM_THREADS, 1);
        (void)KXsetModelIntParameter(blk, KX_IPARAM_DECOMPOSITION_TYPE, 1);
        blk->blockIndex = b;
        if (P > 0 && model->log_relay) KXlogmod(model, 1, "\n\nSolving subproblem %d\n", b);
        if (method == KX_METHOD_GOP) {
            int status = 0;
            rc = KXsolveGOP(blk, &status);
        } else {
            // The sub-model map is hidden from the solve, so the block is
            // not taken for a model with a block structure of its own.
            BlockInfo *map = blk->block_info;
            blk->block_info = nullptr;
            rc = KXoptimize(blk, method, nullptr);
            blk->block_info = map;
        }
        if (rc != KXERR_OUT_OF_MEMORY && rc != KXERR_INTERNAL_ERROR) {
            const bool stopped = rc == KXERR_TIME_LIMIT || rc == KXERR_USER_INTERRUPT;
            if (!stopped || b == B - 1) {
                int crc = blk->sol ? kxi_block_copy_sol(model, b, P, blk, recs) : 0;
                if (crc == 0 && blk->gopsol && recs->gop) crc = kxi_block_copy_gopsol(model, b, P, blk, recs);
                if (crc != 0) rc = crc;
            }
        }
    }
    KXdeleteModel(&blk);
    return rc;
}

}  // extern "C"
