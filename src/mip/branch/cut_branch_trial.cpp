/* The trial LP of one side of a branching cut: the working LP is solved
 * with the side the caller installed, under limits that scale with the
 * node LP's own last effort; an integral point is offered as incumbent. */
#include <algorithm>
#include <cmath>
#include <vector>

#include "korva.h"
#include "mip/analysis/analysis_standin_calls.h"
#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_incumbent.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "mip/branch/branch_standin_calls.h"
#include "mip/branch/cut_branch.h"
#include "mip/cuts/cut_pool.h"
#include "mip/data/ipdata.h"
#include "mip/nodes/modification.h"
#include "mip/nodes/solution.h"
#include "mip/tighten/tighten.h"

#if defined(KORVA_TEST_HOOKS)
static kxi_cut_lp_fn g_cut_lp_hook = nullptr;
void kxi_test_set_cut_lp(kxi_cut_lp_fn fn) { g_cut_lp_hook = fn; }
#endif

namespace {

constexpr int GWHERE_CUT_TRIAL = 2031;

struct trial_limits {
    double T, A, B, C;
    bool cut_short;
};

trial_limits choose_limits(bnb *b)
{
    trial_limits L{b->lim.time_limit, -1, -1, -1, false};
    const bnb_node_lp &r = b->node_lp;
    const int m = b->lpdata.m;
    if (b->strat.general_mode & 2) { /* no time events: iteration limits */
        if (r.call_nlp_iters != 0) {
            L.A = L.B = 2 * (r.call_nlp_iters + r.call_sim_iters);
        } else if (b->lpdata.has_nl) {
            L.A = L.C = 1.5 * r.call_ipm_iters;
        } else {
            double v = std::fabs(r.call_sim_iters) + r.call_ipm_iters;
            if (r.call_sim_iters < 0) v *= std::sqrt(static_cast<double>(m));
            L.A = 2 * std::max(v, 100.0);
            L.C = r.call_ipm_iters > 0 ? 1.5 * r.call_ipm_iters : -1;
        }
        return L;
    }
    const double d = r.longest_call_time;
    if (b->no_basis_store) {
        L.T = bnb_cal_time_limit(b, b->lim.time_limit, 3 * d);
    } else {
        int k = 0;
        if (KXgetCutsInfo(b->model, &k, nullptr) != 0) k = 0;
        L.T = bnb_cal_time_limit(b, b->lim.time_limit, 2 * d);
        if (d < 5 && m != 0 && k > m) L.T = L.T > 10 ? 2 * L.T : L.T * std::min(4.0, static_cast<double>(m) * (k + m));
    }
    L.cut_short = L.T >= 0 && (b->lim.time_limit < 0 || L.T < b->lim.time_limit);
    return L;
}

int solve_side(bnb *b, double *lp_work, const trial_limits &L)
{
#if defined(KORVA_TEST_HOOKS)
    if (g_cut_lp_hook) return g_cut_lp_hook(b, L.A);
#endif
    int status = 20, suspect = 0;
    b->node_lp.trial_ipm_itr_limit = L.B;
    b->node_lp.trial_nlp_itr_limit = L.C;
    bnb_optimizeLP(b, &status, 4, lp_work, 1, &suspect, L.T, L.A, bnb_get_globalbound_opt(b), 1, 1,
                   GWHERE_CUT_TRIAL);
    b->node_lp.trial_ipm_itr_limit = -1;
    b->node_lp.trial_nlp_itr_limit = -1;
    return status;
}

}  // namespace

int node_compute_lp_cut(bnb *b, double *obj_out, double *x_work, double *lp_work, int lp_work_len, int *iwork,
                        int iwork_len, int *nfrac_out, int *solved_out, int *err_out)
{
    *nfrac_out = 0;
    *solved_out = 0;
    const int n = b->lpdata.n, m = b->lpdata.m, nint = b->ipdata.nint;
    if (lp_work_len < std::max(m, nint)) return -3;
    bnb_update_bounds_stack(b, lp_work);
    const trial_limits L = choose_limits(b);
    const int status = solve_side(b, lp_work, L);
    *solved_out = 1;
    switch (status) {
    case 2016:
    case 2023: *err_out = status; return 0;
    case 2017: return L.cut_short ? -4 : -3;
    case KXERR_OUT_OF_MEMORY: *err_out = status; return -3;
    case 3:
    case 10: return -1;
    case 4:
    case 20: return -2;
    case 1:
    case 2:
    case 50: break;
    default: return 0;
    }

    solution sol{};
    if (solution_initialize(&sol, n, m, 0) != 0) {
        *err_out = KXERR_OUT_OF_MEMORY;
        return -3;
    }
    if (solution_load(&sol, b, 0, nullptr) != 0) {
        solution_unload(&sol);
        return -2;
    }
    std::copy(sol.x, sol.x + n, x_work);
    const bool feasible = sol.pinf <= b->tol.feas_tol;
    if (feasible) {
        int e = 0;
        bnb_check_sol_indep(b, x_work, 3, 1, b->lim.time_limit, 0, &e);
    }
    const double obj = sol.obj;
    *obj_out = obj;
    *nfrac_out = ipdata_is_x_int2(&b->ipdata, x_work, b->tol.int_tol, b->tol.rel_int_tol);
    if (*nfrac_out == 0 && feasible) {
        /* An integral point is offered as incumbent.  It closes the side
         * only from an optimal LP, and only when it was accepted or its
         * objective reaches the cutoff; otherwise its objective is a bound
         * like any other (a point of a status-50 solve closes nothing). */
        const int before = b->incumbent_updates;
        const double before_obj = b->best_obj;
        int e = 0;
        bnb_update_ipsol(b, x_work, -1, 0, 0, 0, obj, -1.0, &e, GWHERE_CUT_TRIAL);
        const bool accepted = b->incumbent_updates != before || b->best_obj != before_obj;
        solution_unload(&sol);
        if (e == 2023 || e == KXERR_OUT_OF_MEMORY) *err_out = e;
        if (status == 50) return 2;
        if (accepted || obj * b->lpdata.objsign >= b->prune_obj) return -1;
        return 0;
    }
    if (iwork_len >= n) {
        int nweak = 0, nfixvio = 0;
        const int k = ipdata_x_vio_list(&b->ipdata, x_work, iwork, &nweak, &nfixvio, b->tol.int_tol,
                                        b->tol.rel_int_tol);
        if (k >= 0 && lp_work_len >= n + m && iwork_len - k >= nint + 2 * n + m) {
            int found = 0;
            bnb_try_round_solution(b, x_work, sol.slack, 0, k, 0, obj, 0, iwork, &found, iwork + k,
                                   iwork_len - k, lp_work, lp_work_len, 20, 23);
        }
    }
    solution_unload(&sol);
    return status == 50 ? 2 : 0;
}
