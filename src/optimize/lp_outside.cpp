/* Outside-solver task: set-up of the outside copy of a model and the solve
 * handed to an installed outside solver. */
#include "env/env.h"
#include "model/model.h"
#include "optimize/external_params.h"
#include "optimize/lp_neighbours.h"

extern "C" {

int kxi_ext_set_int(KXmodel model, int id, int value) { return kxi_ext_forward_int_param(model, id, value); }

int kxi_ext_load_basis(KXmodel) { return KXERR_NOT_SUPPORTED; }

int setup_external_task(KXmodel model, int *)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    return model->ext_task ? 0 : KXERR_NOT_SUPPORTED;
}

int optimizeExternalTask(KXmodel model, int, int)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    const int rc = model->env && model->env->divivizOps ? KXERR_NOT_SUPPORTED : KXERR_LIBRARY_NOT_INSTALLED;
    model->err_optim = rc;
    return rc;
}

} // extern "C"
