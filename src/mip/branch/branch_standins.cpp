/* Least forms of the tightening, root-phase and work-area services that
 * branching calls (weak: the owners' definitions replace them).  None
 * fakes a result: they find nothing, fix nothing, or do exactly the
 * restore they are asked for. */
#include "mip/branch/branch_standin_calls.h"

#include <algorithm>

#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_calls.h"
#include "mip/nodes/modification.h"
#include "model/model.h"
#include "mip/data/lpdata.h"
#include "mip/nodes/model_calls.h"

__attribute__((weak)) int bnb_ip_fix_j(bnb *b, int j, int, int *lo, int *hi, int *flag)
{
    const int k = b->int_index()[j];
    if (lo) *lo = k >= 0 ? b->int_lb()[k] : 0;
    if (hi) *hi = k >= 0 ? b->int_ub()[k] : 0;
    if (flag) *flag = 0;
    return 0;
}

__attribute__((weak)) int bnb_cgraph_fixing(bnb *, int, int *, int, int *count, double *, double *, double *,
                                            double *, int *, int *)
{
    if (count) *count = 0;
    return 0;
}

/* The ancestor re-solve of the scan-back in its least real form: the
 * relaxed bounds go to the model, the basis given is repaired where it
 * points at an infinite bound and loaded, and the LP is solved under the
 * iteration limit of the last node solve.  No point is loaded or offered
 * (load_sol is not served). */
__attribute__((weak)) int bnb_opt_scanback(bnb *b, int *cstat, int *rstat, double *stack_work, int *, int *result,
                                           double threshold, int *err, int, int, int, double *obj_out,
                                           double *part_obj_out)
{
    *result = 0;
    if (part_obj_out) *part_obj_out = 0;
    if (const int rc = bnb_update_bounds_stack(b, stack_work ? stack_work : b->dbl_work)) return rc;
    if (cstat && rstat && !b->nonlinear) {
        for (int j = 0; j < b->lpdata.n; ++j) {
            const bool lo_inf = bnb_model_lb(b, j) <= -1e30, up_inf = bnb_model_ub(b, j) >= 1e30;
            if (cstat[j] == -1 && lo_inf) cstat[j] = up_inf ? -3 : -2;
            else if (cstat[j] == -2 && up_inf) cstat[j] = lo_inf ? -3 : -1;
        }
        if (KXloadBasis(b->model, cstat, rstat) == 0) b->top_sol_loaded = 2;
    }
    const double last = b->node_lp.call_sim_iters;
    const double sim_limit = (b->strat.general_mode & 2) && last > 0 ? std::max(200.0, 1.5 * last) : -1;
    int status = 20, suspect = 0;
    bnb_optimizeLP(b, &status, 12, b->dbl_work, 1, &suspect, b->lim.time_limit, sim_limit,
                   bnb_get_globalbound_opt(b), 1, 1, 10);
    switch (status) {
    case 2023: *err = 2023; break;
    case 3: *result = -1; break;
    case 10: *result = -2; break;
    case 1:
    case 2: {
        double obj = 0;
        if (KXgetObjective(b->model, &obj) == 0 && b->lpdata.objsign * obj > threshold) {
            *result = 1;
            *obj_out = obj;
            if (part_obj_out && b->parts.n_parts == 0) *part_obj_out = obj;
        }
        break;
    }
    default: break;
    }
    return 0;
}
