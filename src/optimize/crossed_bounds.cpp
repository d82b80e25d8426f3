/* A column whose lower bound lies above its upper bound makes the model
 * infeasible whatever the rows say.  The roads that can declare a model
 * optimal (the LP driver before its presolve, the trivial optimiser) ask
 * here first, so that no presolve or shortcut reports such a model solved. */
#include "model/model.h"
#include "model/model_results.h"
#include "optimize/dispatch.h"
#include "simplex/splex_pam.h"

extern "C" int kxi_crossed_bounds_verdict(KXmodel m)
{
    if (!m || !m->sol || !m->lower || !m->upper) return 0;
    const double tol = m->SplexPam ? m->SplexPam->feastol : 1e-7;
    double gap = 0.0;
    for (int j = 0; j < m->n_vars; ++j) {
        const double d = m->lower[j] - m->upper[j];
        if (d > tol && d > gap) gap = d;
    }
    if (gap == 0.0) return 0;
    /* The statuses of an infeasibility found before the simplex runs: no
     * basis, primal infeasible, dual unbounded; the largest crossing is the
     * primal infeasibility and, as for an infeasible simplex end, the
     * primal objective. */
    ModelSolution *s = m->sol;
    s->model_status = KX_STATUS_INFEASIBLE;
    s->basic_status = KX_STATUS_UNLOADED;
    s->primal_status = KX_STATUS_INFEASIBLE;
    s->dual_status = KX_STATUS_UNBOUNDED;
    s->pinfeas = gap;
    s->pobj = gap;
    return 1;
}
