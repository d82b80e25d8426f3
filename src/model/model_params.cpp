// The model's copies of its environment's parameter blocks and item table.
#include "env/memory.h"
#include "model/model_lifecycle.h"
#include "model/model_params.h"

extern "C" {

int kxi_model_copy_params(KXmodel) { return 0; }

int kxi_model_copy_items(KXmodel) { return 0; }

void kxi_model_free_params(KXmodel m)
{
    KXI_Free(&m->GOPPam);
    KXI_Free(&m->SolverPam);
    KXI_Free(&m->SplexPam);
    KXI_Free(&m->NLPPam);
    KXI_Free(&m->IISPam);
    KXI_Free(&m->SPPam);
    KXI_Free(&m->pam_items);
    m->n_pam_items = 0;
    KXI_Free(&m->BandBPam);
}

void kxi_model_stamp_creation(KXmodel) {}

}  // extern "C"

extern "C" {

int kxi_model_get_iparam(KXmodel, int, int *value)
{
    *value = 0;
    return 0;
}
int kxi_model_set_iparam(KXmodel, int, int) { return 0; }
int kxi_env_get_iparam(KXenv, int, int *value)
{
    *value = 0;
    return 0;
}
int kxi_model_run_marks(KXmodel) { return 0; }
int kxi_model_mip_mode(KXmodel) { return 0; }
double kxi_model_tic(void) { return 0.0; }

}  // extern "C"
