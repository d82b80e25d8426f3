/* The driver of one branch-and-bound solve. */
#include "mip/bnb/bnb_driver.h"

#include <cmath>

#include "mip/bnb/bnb_bounds.h"
#include "mip/bnb/bnb_load.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "mip/branch/branching.h"
#include "mip/nodes/modification.h"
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

    b->solve_time = bnb_seconds_since(b->lim.start_time);
    int first = bnb_delete_all_cuts(b);
    if (b->dbl_work) {
        const int r = bnb_update_bounds_stack(b, b->dbl_work);
        if (!first) first = r;
    }
    if (const int r = restore_bounds(b); !first) first = r;
    if (const int r = bnb_restore_params(b); !first) first = r;
    if (b->model && b->model->mipsol) {
        MIPSolution *rec = b->model->mipsol;
        rec->active_nodes = b->node_count;
        rec->lp_count = b->LP_count;
        rec->branch_count = b->Branch_count;
    }
    return rc ? rc : first;
}
