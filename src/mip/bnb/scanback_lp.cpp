/* The LP re-solve of the scan-back: the relaxation of the bounds the
 * scan-back has in force, warm-started from the node's basis, with a short
 * time or iteration allowance.  An integral optimum is offered as an
 * incumbent, a fractional one to the rounding. */
#include <algorithm>
#include <cmath>

#include "mip/analysis/analysis_standin_calls.h"
#include "mip/bnb/bnb_incumbent.h"
#include "mip/bnb/bnb_services.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "mip/bnb/node_loop.h"
#include "mip/bnb/node_lp.h"
#include "mip/nodes/model_calls.h"
#include "mip/nodes/modification.h"
#include "mip/nodes/solution.h"
#include "mip/tighten/tighten.h"
#include "model/model.h"

namespace {

/* Place codes of the re-solve (node log traces). */
enum { GWHERE_SCANBACK_STACK = 9, GWHERE_SCANBACK = 10 };

/* Statuses that name an infinite bound are turned to the other bound, or
 * to free when both are infinite. */
void repair_statuses(bnb *b, int *cstat)
{
    const int n = b->lpdata.n;
    for (int j = 0; j < n; ++j) {
        const double lb = bnb_model_lb(b, j), ub = bnb_model_ub(b, j);
        if (cstat[j] == KX_BASTYPE_ATLO && lb <= -1e30)
            cstat[j] = ub < 1e30 ? KX_BASTYPE_ATUP : KX_BASTYPE_FNUL;
        else if (cstat[j] == KX_BASTYPE_ATUP && ub >= 1e30)
            cstat[j] = lb > -1e30 ? KX_BASTYPE_ATLO : KX_BASTYPE_FNUL;
    }
}

}  // namespace

int bnb_opt_scanback(bnb *b, int *cstat, int *rstat, double *stack_work, int *vio_work, int *result, double threshold,
                     int *err, int load_sol, int work_len, int list_len, double *obj_out, double *part_obj_out)
{
    *part_obj_out = 0;
    *result = 0;
    *err = 0;
    if (const int rc = bnb_update_bounds_stack(b, stack_work ? stack_work : b->dbl_work)) {
        *err = rc;
        return 0;
    }
    if (!b->nonlinear && cstat && rstat) {
        repair_statuses(b, cstat);
        if (KXloadBasis(b->model, cstat, rstat) == 0) b->top_sol_loaded = 2;
    }
    /* allowance: a share of the node LP's time, or with reproducible runs
     * a multiple of its simplex iterations */
    double tl = b->lim.time_limit, sim = -1;
    if (!(b->strat.general_mode & 2)) {
        tl = bnb_cal_time_limit(b, b->lim.time_limit, std::max(0.1, 0.5 * b->node_lp.longest_call_time));
    } else if (b->node_lp.call_sim_iters > 0) {
        sim = std::max(200.0, 1.5 * b->node_lp.call_sim_iters);
    }
    int st = 0, suspect = 0;
    const int where = b->lpdata.m < work_len ? GWHERE_SCANBACK_STACK : GWHERE_SCANBACK;
    bnb_optimizeLP(b, &st, BNB_LPKIND_SCANBACK, stack_work, 1, &suspect, tl, sim, bnb_get_globalbound_opt(b), 0, 1,
                   where);
    const double s = b->lpdata.objsign;
    switch (st) {
    case KXERR_USER_INTERRUPT: *err = st; return 0;
    case BNB_LP_INFEASIBLE: *result = -1; return 0;
    case BNB_LP_CUTOFF:
        *result = -2;
        if (load_sol) solution_load(&b->node_sol, b, 1, nullptr);
        return 0;
    case BNB_LP_OPTIMAL:
    case BNB_LP_BASIC_OPTIMAL: break;
    default: return 0;
    }
    const double obj = b->node_lp.lp_pobj;
    *part_obj_out = obj;
    if (s * obj > threshold) {
        *result = 1;
        *obj_out = obj;
    }
    if (!load_sol || solution_load(&b->node_sol, b, 1, nullptr) != 0) return 0;
    const double *x = b->node_sol.x;
    if (b->node_sol.pinf > b->tol.feas_tol) return 0;
    if (ipdata_is_x_int2(&b->ipdata, x, b->tol.int_tol, b->tol.rel_int_tol) == 0) {
        int e = 0;
        bnb_update_ipsol(b, x, -1, 1, 0, 0, obj, -1.0, &e, 10);
        if (e) *err = e;
        /* the region holds nothing better than its LP optimum: proven once
         * the incumbent is at least as good */
        if (s * obj >= b->prune_obj) *result = -1;
        return 0;
    }
    /* a fractional point is handed to the rounding when the work areas
     * hold its list (vio_work) and the rounding's doubles (stack_work) */
    const int nint = b->ipdata.nint;
    if (!vio_work || !stack_work || b->lpdata.n + b->lpdata.m > work_len || nint > list_len) return 0;
    int nweak = 0, nfixvio = 0;
    const int k = ipdata_x_vio_list(&b->ipdata, x, vio_work, &nweak, &nfixvio, b->tol.int_tol, b->tol.rel_int_tol);
    if (k > 0 && 3 * k < list_len && b->strat.heu_level > 0) {
        int found = 0;
        const int rc = bnb_try_round_solution(b, x, b->node_sol.slack, 0, k, 0, obj, 0, vio_work, &found, vio_work + k,
                                              list_len - k, stack_work, work_len, 20, 2);
        if (rc) *err = rc;
    }
    return 0;
}
