/* Outside-solver task: set-up of the outside copy of a model and the solve
 * handed to an installed outside solver. */
#include "env/env.h"
#include "model/model.h"
#include "optimize/external_ops.h"
#include "optimize/lp_neighbours.h"

extern "C" {

int kxi_ext_set_int(KXmodel model, int id, int value)
{
    if (!model || !model->ext_task || !model->env || !model->env->divivizOps) return 0;
    external_solver_ops *ops = model->env->divivizOps;
    return ops->setModelIntParam ? ops->setModelIntParam(model, model->ext_task, id, value) : 0;
}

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
