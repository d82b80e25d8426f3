/* The driver of one branch-and-bound solve. */
#include "mip/bnb/bnb_driver.h"

#include <cmath>
#include <cstring>

#include "mip/bnb/bnb_bounds.h"
#include "mip/bnb/bnb_load.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "mip/bnb/node_loop.h"
#include "mip/branch/branching.h"
#include "mip/cuts/cut_pool.h"
#include "mip/nodes/modification.h"
#include "mip/root/root_phase.h"
#include "env/memory.h"
#include "model/model.h"

namespace {

enum { kMipOptimal = 1, kMipInfeasible = 3, kMipUnbounded = 4 };

void set_mip_status(bnb *b, int status)
{
    if (b->model && b->model->mipsol) b->model->mipsol->MIPstatus = status;
}

double record_obj(const bnb *b)
{
    return b->model && b->model->mipsol ? b->model->mipsol->mip_obj : b->best_obj;
}

void settle_bound(bnb *b, double s)
{
    bnb_set_bestbound(b, b->global_bound * s);
    const double g = bnb_global_bound_obj(b, b->global_bound + b->prune_step);
    if (b->best_obj * s <= g) {
        bnb_set_bestbound(b, record_obj(b));
        b->global_bound = record_obj(b) * s;
    }
}

/* With a hard cutoff, or an objective adopted from outside without a
 * point, "infeasible" means nothing better than that value exists. */
void infeasibility_rule(bnb *b, double s)
{
    if (b->strat.use_cutoff_obj >= 2) {
        b->global_bound = record_obj(b) * s;
        bnb_set_bestbound(b, record_obj(b));
    }
}

bool outside_objective_adopted(const bnb *b) { return std::fabs(b->best_obj) < 1e30; }

}  // namespace

int bnb_close_solve(bnb *b, int rc, int n_int0)
{
    const double s = b->lpdata.objsense < 0 ? -1.0 : 1.0;
    if (rc == KXERR_ITER_LIMIT || rc == KXERR_TIME_LIMIT || rc == KXERR_BNB_BRANCH_LIMIT) {
        double gap = 0, left = -1;
        const int ans = bnb_check_approx_opt(b, &gap, &left);
        if (b->model && b->model->mipsol) b->model->mipsol->aopt_time_to_stop = left;
        if (ans == 1 || ans == 2) {
            b->stop_reason = 0;
            rc = 0;
            if (!bnb_check_if_opt(b)) b->search_status = b->search_status == 3 ? 5 : -5;
        }
    }
    if (rc == 0) {
        int &st = b->search_status;
        if (b->stop_reason == 0) {
            if (st == 4) {
                if (n_int0) settle_bound(b, s);
            } else if (st == 5 || st == -5) {
                if (st == 5 && n_int0) settle_bound(b, s);
            } else if (st == 3) {
                st = 4;
                set_mip_status(b, kMipOptimal);
                if (n_int0) settle_bound(b, s);
            } else if (st == 1) {
                set_mip_status(b, kMipUnbounded);
            } else if (outside_objective_adopted(b)) {
                /* an objective reached the search from outside without a
                 * point: the tree holds nothing better, which is not
                 * infeasibility */
                b->global_bound = b->best_obj * s;
                bnb_set_bestbound(b, b->best_obj);
            } else {
                st = 2;
                set_mip_status(b, kMipInfeasible);
                infeasibility_rule(b, s);
            }
        } else {
            if ((st == 3 || st == 4 || st == 5) && n_int0) settle_bound(b, s);
            else if (st == 2) infeasibility_rule(b, s);
        }
    }

    return bnb_close_last_step(b, rc);
}

int bnb_close_last_step(bnb *b, int rc)
{
    b->solve_time = bnb_seconds_since(b->lim.start_time);
    int first = bnb_delete_all_cuts(b);
    if (b->dbl_work) {
        const int r = bnb_update_bounds_stack(b, b->dbl_work);
        if (!first) first = r;
    }
    if (const int r = restore_bounds(b); !first) first = r;
    if (const int r = bnb_restore_params(b); !first) first = r;
    bnb_restore_start_point(b);
    if (b->model && b->model->mipsol) {
        MIPSolution *rec = b->model->mipsol;
        rec->active_nodes = b->node_count;
        rec->lp_count = b->LP_count;
        rec->branch_count = b->Branch_count;
    }
    return rc ? rc : first;
}

namespace {

int mip_print_level(const bnb *b)
{
    int lv = 0;
    if (b->model && KXgetModelIntParameter(b->model, KX_IPARAM_MIP_PRINTLEVEL, &lv)) lv = 0;
    return lv;
}

/* The gap test around the search: the incumbent (or a hard cutoff) within
 * the relative tolerance of the bound.  after: the test after the search,
 * which raises the bound to the outer bound only from mode 2 on and takes
 * any cutoff in use. */
bool gap_closed(const bnb *b, bool after)
{
    const double s = b->lpdata.objsense < 0 ? -1.0 : 1.0;
    double bd = b->global_bound;
    const bool raise = after ? b->outer_bound_mode >= 2 : b->outer_bound_mode != 0;
    if (raise && bd <= b->outer_bound) bd = b->outer_bound;
    const double t = bd + (std::fabs(bd) + 1) * b->tol.rel_opt_tol;
    const int need = after ? 1 : 2;
    if (b->strat.use_cutoff_obj >= need && b->strat.cutoff_obj * s < t) return true;
    return b->best_obj * s < t;
}

}  // namespace

int bnb_init_Pseudo_cost(bnb *b)
{
    ipdata &ip = b->ipdata;
    const double *dj = b->node_sol.dj;
    for (int k = 0; k < ip.nint; ++k) {
        const int j = ip.intcol[k];
        double up = 0, down = 0;
        /* the top set-up keeps no directional estimates yet: both from the
         * reduced cost of the node solution */
        if (dj) {
            up = down = std::fabs(dj[j]);
        }
        if (ip.objw1) ip.objw1[k] = static_cast<float>(down);
        if (ip.objw2) ip.objw2[k] = static_cast<float>(up);
        if (ip.bbcnt1) ip.bbcnt1[k] = 0;
        if (ip.bbcnt2) ip.bbcnt2[k] = 0;
        for (int t = 0; t < 2; ++t) {
            if (ip.bbwork1) ip.bbwork1[2 * k + t] = -1;
            if (ip.bbwork2) ip.bbwork2[2 * k + t] = -1;
        }
    }
    return 0;
}

void bnb_restore_start_point(bnb *b)
{
    if (!b->start_saved) return;
    if (b->model) KXloadVarStartPoint(b->model, b->saved_start);
    KXI_Free(&b->saved_start);
    b->start_saved = 0;
}

int bnb_solve(bnb *b, int top)
{
    const int n_int0 = b->ipdata.nint;
    const double s = b->lpdata.objsense < 0 ? -1.0 : 1.0;
    int finished = ROOT_SEARCH;
    int rc = bnb_solve_root(b, &finished);
    if (finished == ROOT_RETURN) return rc;
    if (finished == ROOT_CLOSE_LAST) return bnb_close_last_step(b, rc);
    if (rc == 0 && !finished) {
        rc = bnb_init_loop(b, 0);
        if (rc == 0 && b->search_status == 3 && gap_closed(b, false)) {
            b->stop_reason = 0;
            return bnb_close_solve(b, 0, n_int0);
        }
    }
    if (rc == 0 && !finished) {
        bnb_parts &p = b->parts;
        p.cur_part = 0;
        int u = 0;
        if (KXgetCutsInfo(b->model, &u, nullptr)) u = 0;
        p.part_cut_start = u;
        for (int k = 0; k < p.n_parts && p.part_status && p.part_prune && p.part_best; ++k) {
            if (p.part_status[k] == 0) continue;
            const double v = p.part_best[k] * s;
            const double e = std::min(b->tol.rel_opt_tol, 1e-10);
            p.part_prune[k] = std::min(v - b->prune_step, v - (std::fabs(p.part_best[k]) + 1) * e);
        }
        bnb_init_Pseudo_cost(b);
        const bool talk = mip_print_level(b) > 6;
        const char *who = b->sub_search == 0 ? "master" : "sub";
        int para_sub = 0, threads = 1;
        KXgetModelIntParameter(b->model, KX_IPARAM_MIP_PARA_SUB, &para_sub);
        KXgetModelIntParameter(b->model, KX_IPARAM_MIP_NUM_THREADS, &threads);
        if (talk) KXlogmod(b->model, 1, "\nStarted %s B&B search", who);
        const double t = b->lim.has_time_limit ? b->lim.time_limit : -1.0;
        if ((para_sub == 0 && b->sub_search == 1) || threads < 2 || b->parts.n_parts != 0)
            rc = bnb_loop(b, top, t);
        else
            rc = bnb_loop_para(b, top, 0, t);
        if (talk) KXlogmod(b->model, 1, "\nTerminated %s B&B search", who);
        if (b->node_count > 0 && b->search_status == 3 && b->dbl_work && b->model->mipsol &&
            b->model->mipsol->x) {
            const int n = b->lpdata.n;
            std::memcpy(b->dbl_work, b->model->mipsol->x, sizeof(double) * n);
            bnb_try_round_int_solution(b, b->dbl_work, b->model->mipsol->mip_obj, b->dbl_work + n,
                                       b->dbl_work_len - n, b->int_work, b->int_work_len, 1);
        }
        if (b->search_status == 3 && gap_closed(b, true)) {
            b->stop_reason = 0;
            rc = 0;
        }
    }
    return bnb_close_solve(b, rc, n_int0);
}
