/* Shared tests and small helpers of the query calls. */
#include "mip/cuts/cut_pool.h"
#include "model/query_common.h"

#include "iis/iis_pam.h"
#include "nlp/gop_pam.h"
#include "simplex/splex_pam.h"

int kxi_query_refused(const KXmodelRec *model)
{
    return model->model_state == KXI_STATUS_UNLOADED || model->busy < 0;
}

int kxi_query_in_mip(const KXmodelRec *model)
{
    return model->SplexPam && model->SplexPam->mip_mode != 0;
}

int kxi_query_in_global(const KXmodelRec *model)
{
    return model->GOPPam && model->GOPPam->gop_active != 0;
}

int kxi_query_in_iis(const KXmodelRec *model)
{
    return model->IISPam && model->IISPam->analysis_active != 0;
}

int kxi_query_result_rows(const KXmodelRec *model)
{
    int rows = model->n_cons;
    if (kxi_query_in_mip(model) && model->cut_pool) rows += model->cut_pool->ncuts;
    return rows;
}

int kxi_status_has_solution(int status)
{
    return status == 1 || status == 2 || status == 5 || status == 8;
}

int kxi_mip_reported_status(const MIPSolution *mip)
{
    if (mip->status_override) return mip->override_status;
    if (mip->MIPstatus != 5 && mip->n_sols >= 2) return 5;
    return mip->MIPstatus;
}
