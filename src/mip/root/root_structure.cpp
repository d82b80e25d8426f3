/* Whole-model heuristics after the root relaxation: the zero point, and
 * the integral root point or its rounding. */
#include <cmath>
#include <cstring>

#include "mip/bnb/bnb_bounds.h"
#include "mip/bnb/bnb_incumbent.h"
#include "mip/bnb/node_log.h"
#include "mip/bnb/node_lp.h"
#include "mip/data/lpdata.h"
#include "mip/root/root_internal.h"
#include "mip/root/root_phase_standin_calls.h"
#include "mip/tighten/tighten.h"
#include "model/model.h"
#include "nlp/objective_slacks.h"

namespace {

/* The zero point when every row and bound holds there. */
void try_zero_point(bnb *b, root::run &r)
{
    if (root::mip_status(b) != 12 || r.n > b->dbl_work_len || !b->dbl_work) return;
    const lpdata &lp = b->lpdata;
    const double tol = b->tol.feas_tol;
    for (int i = 0; i < r.m; ++i) {
        if (lp.rflag && (lp.rflag[i] & LPD_RF_NONLIN)) return;
        const int sense = lp.rtype[i];
        const double rhs = b->row_rhs[i];
        if (sense == 0 && std::fabs(rhs) > tol) return;
        if (sense == 1 && rhs < -tol) return;
        if (sense == -1 && rhs > tol) return;
    }
    for (int j = 0; j < r.n; ++j)
        if (b->col_lb[j] > 0 || b->col_ub[j] < 0) return;
    double *x = b->dbl_work;
    std::memset(x, 0, sizeof(double) * static_cast<size_t>(r.n));
    int e = 0;
    const double z = KXcalObjective(b->model, x, &e);
    if (e) return;
    int err = 0;
    bnb_update_ipsol(b, x, -1, 1, 0, 0, z, -1.0, &err, 5);
    print_banner(b, 0, -1, -1.0);
}

}  // namespace

namespace root {

bool structure_heuristics(bnb *b, run &r)
{
    if (b->sub_search == 0) try_zero_point(b, r);

    const double *x = b->node_sol.x;
    if (b->ipdata.nint == 0 ||
        (b->node_lp.lp_pinf < b->tol.feas_tol &&
         ipdata_is_x_int(&b->ipdata, x, nullptr, b->tol.int_tol, b->tol.rel_int_tol))) {
        b->stop_reason = 0;
        int err = 0;
        bnb_update_ipsol(b, x, -1, 1, 0, 0, r.root_obj, -1.0, &err, 5);
        if (b->search_status == 3) {
            b->search_status = 4;
            set_mip_status(b, 1);
            bnb_set_bestbound(b, record_obj(b));
        }
        return close(r, err);
    }
    if (b->strat.heu_level > 0 && (r.lp_status == 1 || r.lp_status == 2)) {
        const int k = fractional_list(b, x, b->int_work);
        if (k > 0) {
            int found = 0;
            bnb_try_round_solution(b, x, b->node_sol.slack, 0, k, 0, r.root_obj, 0, b->int_work, &found,
                                   b->int_work + k, b->int_work_len - k, b->dbl_work, b->dbl_work_len, 100, -6);
            if (found && bnb_check_if_opt(b)) {
                b->search_status = 4;
                set_mip_status(b, 1);
                return close(r, 0);
            }
        }
    }
    return false;
}

}  // namespace root
