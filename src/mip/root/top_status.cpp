/* The verdict on a solve of the top relaxation, and the top re-solve. */
#include <algorithm>
#include <cmath>

#include "mip/bnb/bnb_bounds.h"
#include "mip/bnb/bnb_calls.h"
#include "mip/bnb/bnb_incumbent.h"
#include "mip/bnb/bnb_load.h"
#include "mip/bnb/node_lp.h"
#include "mip/data/lpdata.h"
#include "mip/nodes/model_calls.h"
#include "mip/root/root.h"
#include "mip/root/root_internal.h"
#include "mip/root/root_phase.h"
#include "mip/root/root_phase_standin_calls.h"
#include "mip/tighten/tighten.h"
#include "model/model.h"
#include "nlp/nlp_pam.h"

namespace {

bool may_talk(const bnb *b) { return b->print_level >= 2 && !b->is_sub_mip && b->model && b->model->log_func; }

/* First root solve of a problem split into parts (or solved part by part
 * by the enumeration): the columns fixed when the parts were formed take
 * their top values for good. */
void fix_unparted_columns(bnb *b, const double *x)
{
    bnb_parts &p = b->parts;
    if (!p.col_part) return;
    lpdata &lp = b->lpdata;
    for (int j = 0; j < lp.n; ++j) {
        if (b->col_lb[j] == b->col_ub[j] || p.col_part[j] != -1) continue;
        const double v = std::min(b->col_ub[j], std::max(b->col_lb[j], x[j]));
        lpdata_update_row_lp_ubound(&lp, j, b->col_ub[j], v);
        lpdata_update_row_lp_lbound(&lp, j, b->col_lb[j], v);
        b->col_lb[j] = b->col_ub[j] = v;
        bnb_KXmodifyUpperBounds(b, 1, &j, &v);
        bnb_KXmodifyLowerBounds(b, 1, &j, &v);
    }
    if (p.n_parts == 0) return;
    const double *cost = b->model->obj_coef;
    for (int j = 0; j < lp.n; ++j)
        if (b->col_lb[j] == b->col_ub[j] && p.col_part[j] == -1 && cost) p.part_fixed_obj += cost[j] * b->col_lb[j];
}

/* The model's own continuous solution after an iteration limit: installed
 * when it is integral and better than the stored MIP objective. */
void salvage_iteration_limit(bnb *b, int *err)
{
    KXmodel model = b->model;
    const ModelSolution *sol = model ? model->sol : nullptr;
    if (!sol || !sol->x || !model->mipsol) return;
    if (sol->model_status != 1 && sol->model_status != 2 && sol->model_status != 5) return;
    if (root::fractional_list(b, sol->x, b->int_work) != 0) return;
    const double s = root::sense(b);
    if (s * sol->pobj >= s * model->mipsol->mip_obj) return;
    bnb_update_ipsol(b, sol->x, -1, 1, 0, 0, sol->pobj, -1.0, err, 4);
}

}  // namespace

int check_lpstatus(bnb *b, int lp_status, int first_solve, int *err, char *buf)
{
    const double s = root::sense(b);
    b->top_lp_status = lp_status;
    switch (lp_status) {
    case BNB_LP_OPTIMAL:
    case BNB_LP_BASIC_OPTIMAL:
    case BNB_LP_INACCURATE: {
        if (const int rc = solution_load(&b->node_sol, b, 1, b->nonlinear ? nullptr : b->int_work)) {
            *err = rc;
            restore_bounds(b);
            return TOP_STOPPED;
        }
        b->top_sol_loaded = 1;
        const double *x = b->node_sol.x;
        if (first_solve && (b->parts.n_parts != 0)) fix_unparted_columns(b, x);
        /* the top point is the start point of later solves; the model's
         * own start point was kept at the root's entry */
        KXloadVarStartPoint(b->model, x);
        if (b->model->NLPPam) bnb_set_pam_int(b, &b->model->NLPPam->use_adv_crash, 1);
        if (first_solve && may_talk(b)) {
            double mul = 1;
            KXgetModelDouParameter(b->model, KX_DPARAM_OBJPRINTMUL, &mul);
            root::log_line(b, buf, "\nInitial continuous objective: %f\n", b->node_sol.obj * mul);
        }
        const double z = b->node_sol.obj * s;
        /* an inaccurate point proves no bound */
        if (lp_status != BNB_LP_INACCURATE) *err = bnb_update_global_bound(b, x, nullptr, 1, 0, 2, z, b->lim.time_limit);
        if (!first_solve) return *err ? TOP_FINISHED : TOP_SOLVED;
        if (lp_status != BNB_LP_INACCURATE && root::fractional_list(b, x, b->int_work) == 0) {
            if (b->prune_obj > z) bnb_update_ipsol(b, x, -1, 1, 0, 0, b->node_sol.obj, -1.0, err, 4);
            return TOP_FINISHED;
        }
        if (lp_status == BNB_LP_INACCURATE && root::fractional_list(b, x, b->int_work) == 0 && b->prune_obj > z) {
            /* offered and checked, never a proof */
            int e = 0;
            bnb_update_ipsol(b, x, -1, 1, 0, 0, b->node_sol.obj, -1.0, &e, 4);
            if (e) {
                *err = e;
                restore_bounds(b);
                return TOP_STOPPED;
            }
        }
        if (const int rc = bnb_init_solve(b)) {
            *err = rc;
            restore_bounds(b);
            return TOP_STOPPED;
        }
        return TOP_SOLVED;
    }
    case BNB_LP_INFEASIBLE:
    case BNB_LP_CUTOFF:
        if (b->search_status == 0) b->search_status = 2;
        b->stop_reason = 0;
        return TOP_FINISHED;
    case BNB_LP_UNBOUNDED:
        if (b->search_status != 3) b->search_status = 1;
        b->stop_reason = 0;
        return TOP_UNBOUNDED;
    case BNB_LP_UNUSABLE:
        b->stop_reason = 5;
        if (may_talk(b))
            root::log_line(b, buf, first_solve ? "Solver failed at the root node.\n" : "\nBENIGN on the top. \n");
        return TOP_UNUSABLE;
    case BNB_LP_NOT_CONVEX:
        b->stop_reason = 6;
        if (may_talk(b)) root::log_line(b, buf, "Solver found root node not Convex (use NLP solver).\n");
        return TOP_UNUSABLE;
    case BNB_LP_METHOD_REFUSED:
        if (may_talk(b)) root::log_line(b, buf, "Given topopt solver can not be used on given problem.\n");
        *err = KXERR_UNKNOWN_SOLVER_TYPE;
        b->stop_reason = 8;
        return TOP_UNUSABLE;
    case 25:
        *err = KXERR_INTERNAL_ERROR;
        restore_bounds(b);
        return TOP_STOPPED;
    case KXERR_OUT_OF_MEMORY:
        *err = KXERR_OUT_OF_MEMORY;
        restore_bounds(b);
        return TOP_STOPPED;
    case KXERR_ITER_LIMIT:
        salvage_iteration_limit(b, err);
        *err = KXERR_ITER_LIMIT;
        b->stop_reason = 7;
        restore_bounds(b);
        return TOP_STOPPED;
    case KXERR_TIME_LIMIT:
        *err = KXERR_TIME_LIMIT;
        b->stop_reason = 1;
        restore_bounds(b);
        return TOP_STOPPED;
    case KXERR_USER_INTERRUPT:
        *err = KXERR_USER_INTERRUPT;
        b->stop_reason = 2;
        return TOP_STOPPED;
    default:
        *err = KXERR_INTERNAL_ERROR;
        return TOP_UNUSABLE;
    }
}

int do_top_optimize(bnb *b, int *err, char *buf)
{
    *err = 0;
    const double s = root::sense(b);
    int lp_status = 0, suspect = 0;
    const int kind = b->is_sub_mip ? BNB_LPKIND_NODE : BNB_LPKIND_TOP;
    bnb_optimizeLP(b, &lp_status, kind, b->dbl_work, 0, &suspect, b->lim.time_limit, -1.0, bnb_get_globalbound_opt(b),
                   1, 1, b->is_sub_mip ? 3 : 4);
    const int v = check_lpstatus(b, lp_status, 0, err, buf);
    if (v == TOP_STOPPED) return 1;
    if (v == TOP_FINISHED) {
        if (*err) return 1;
        root::exhausted_bound_update(b, false);
        b->stop_reason = 0;
        return 1;
    }
    if (*err) return 0;
    if (lp_status != BNB_LP_OPTIMAL && lp_status != BNB_LP_BASIC_OPTIMAL) return 0;
    const double *x = b->node_sol.x;
    const int k = root::fractional_list(b, x, b->int_work);
    const double z = b->node_sol.obj * s;
    if (k == 0 && b->prune_obj > z) {
        bnb_update_ipsol(b, x, -1, 1, 1, 1, b->node_sol.obj, -1.0, err, 5);
        if (b->search_status == 3) {
            b->search_status = 4;
            root::set_mip_status(b, 1);
            bnb_set_bestbound(b, root::record_obj(b));
        }
        b->stop_reason = 0;
        return 1;
    }
    if (k > 0 && b->strat.heu_level > 0) {
        int found = 0;
        bnb_try_round_solution(b, x, b->node_sol.slack, 0, k, 0, b->node_sol.obj, 0, b->int_work, &found,
                               b->int_work + k, b->int_work_len - k, b->dbl_work, b->dbl_work_len, 20, -2);
    }
    bnb_setup_ini_data(b, b->int_work, b->dbl_work, 1);
    return 0;
}
