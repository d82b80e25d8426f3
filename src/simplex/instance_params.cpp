/* Parameter changes that reach a model's live simplex instance, so that a
 * resumed or warm-started solve runs under the values the host set last. */
#include "simplex/instance_params.h"

#include "env/params/solver_pam.h"
#include "model/model.h"
#include "simplex/glp.h"
#include "simplex/splex_pam.h"

extern "C" void kxi_glp_param_changed(struct glp *g, KXmodel model, int id) {
    if (!g || !model) return;
    const SplexPam *p = model->SplexPam;
    switch (id) {
    case KX_IPARAM_SOLVER_TIMLMT:
    case KX_DPARAM_SOLVER_TIMLMT:
        if (model->SolverPam) g->tlim = model->SolverPam->time_limit;
        break;
    case KX_DPARAM_SOLVER_CUTOFFVAL:
        if (!p) return;
        g->cutoffval = p->cutoffval;
        g->usecutoff = 1;
        break;
    case KX_IPARAM_SOLVER_USECUTOFFVAL:
        /* only switching the cutoff off reaches the instance: the flag is
         * switched on by setting a cutoff value */
        if (p && p->use_cutoffval == 0) g->usecutoff = 0;
        break;
    case KX_DPARAM_SOLVER_FEASTOL:
        if (!p) return;
        g->reps = g->reps0 = p->feastol;
        break;
    case KX_DPARAM_SOLVER_OPTTOL:
        if (!p) return;
        g->ceps = g->ceps0 = g->opttol = p->opttol;
        break;
    case KX_IPARAM_LP_ITRLMT:
    case KX_DPARAM_LP_ITRLMT:
        if (p) g->ilim = p->lp_itrlmt;
        break;
    default:
        break;
    }
}
