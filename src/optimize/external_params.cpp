/* Parameter forwarding to the environment's outside-solver table. */
#include "optimize/external_params.h"

#include "env/env.h"
#include "model/model.h"
#include "optimize/external_ops.h"

extern "C" {

int kxi_ext_forward_int_param(KXmodel m, int id, int value) {
    if (!m || !m->ext_task || !m->env || !m->env->divivizOps) return 0;
    struct external_solver_ops *ops = m->env->divivizOps;
    return ops->SetModelIntParameter ? ops->SetModelIntParameter(m, m->ext_task, id, value) : 0;
}

int kxi_ext_forward_dou_param(KXmodel m, int id, double value) {
    if (!m || !m->ext_task || !m->env || !m->env->divivizOps) return 0;
    struct external_solver_ops *ops = m->env->divivizOps;
    return ops->SetModelDouParameter ? ops->SetModelDouParameter(m, m->ext_task, id, value) : 0;
}

}  // extern "C"
