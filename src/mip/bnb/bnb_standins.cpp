/* Least forms of services of neighbouring parts of the MIP engine. */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "env/memory.h"
#include "mip/bnb/bnb_bounds.h"
#include "mip/bnb/bnb_services.h"
#include "mip/bnb/node_loop.h"
#include "mip/bnb/node_lp.h"
#include "mip/branch/branching.h"
#include "mip/tighten/tighten.h"
#include "mip/nodes/basic_pool.h"
#include "mip/nodes/heap.h"
#include "mip/nodes/solution.h"

#include "env/run_control.h"
#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "model/model.h"

int bnb_add_objcut(bnb *) { return 0; }

int bnb_rec_cost_fixing_ini(bnb *, int, int *nfixed)
{
    if (nfixed) *nfixed = 0;
    return 0;
}

int bnb_delete_all_cuts(bnb *) { return 0; }

/* ---- least forms of the branching, tightening, root-phase and
 * node-heuristic services the tree search calls (weak: the modules that
 * own them replace them) ---- */


#define KX_WEAK __attribute__((weak))

KX_WEAK void bnb_setup_ini_data(bnb *, int *, double *) {}
KX_WEAK int bnb_restart_available(bnb *) { return 0; }
KX_WEAK int bnb_check_if_simple_enum(bnb *, int *, int *) { return 0; }

KX_WEAK int bnb_loop_para(bnb *b, int top, int, double time_limit)
{
    ++b->loop_para_count;
    return bnb_loop(b, top, time_limit);
}

KX_WEAK int bnb_try_round_int_solution(bnb *, double *, double, double *, int, int *, int, int) { return 0; }

KX_WEAK int bnb_check_sol_indep(bnb *, const double *, int, int, double, int, int *err)
{
    if (err) *err = 0;
    return 0;
}

KX_WEAK double bnb_ipt_objval(bnb *b, int, const double *x) { return cal_tree_obj(b, x); }

KX_WEAK int bnb_try_get_better_bound_ip_sol2(bnb *, int *found, int)
{
    *found = 0;
    return 0;
}

KX_WEAK int bnb_try_get_better_bound_ip_polish(bnb *, int *found, int *ran, int)
{
    *found = 0;
    *ran = 0;
    return 0;
}

KX_WEAK int bnb_try_get_better_bound_ip_sol(bnb *, int *stop_code)
{
    *stop_code = 0;
    return 0;
}

KX_WEAK int bnb_try_lift_cut(bnb *, int *found, int, double)
{
    *found = 0;
    return 0;
}

KX_WEAK int bnb_do_reopt_top_tree(bnb *, int *) { return 0; }

KX_WEAK int check_sol_add_cuts(bnb *b, int, int *lp_status, int *stop, int *n_bin_free, double time_limit,
                               double local_step, int *n_gen_multi, int *n_cont_multi, int *n_fixed_gap,
                               int *enum_request, int *n_extra, int *n_weak, int *removed, int)
{
    *removed = 0;
    *n_extra = *n_weak = 0;
    *n_bin_free = *n_gen_multi = *n_cont_multi = *n_fixed_gap = *enum_request = 0;
    const double s = b->lpdata.objsense < 0 ? -1.0 : 1.0;
    const int n = b->lpdata.n;
    int pass = 0;
    while (*lp_status == 1 || *lp_status == 2 || *lp_status == 50) {
        const int status = *lp_status;
        if (const int rc = solution_load(&b->node_sol, b, 1, nullptr)) {
            *stop = 1;
            return rc;
        }
        const double z = s * b->node_sol.obj;
        if (status != 50 && (z > b->prune_obj || (local_step != 0 && b->search_status == 3 &&
                                                  bnb_local_bound_obj_objstep(b, z, local_step) >= s * b->best_obj))) {
            *lp_status = 3;
            break;
        }
        /* column scan */
        *n_bin_free = *n_gen_multi = *n_cont_multi = *n_fixed_gap = 0;
        for (int j = 0; j < n; ++j) {
            const int k = b->ipdata.col2int[j];
            const int nz = m_b_get_acol_nnzj(b, j);
            if (k >= 0) {
                const long long r = static_cast<long long>(b->ipdata.iub[k]) - b->ipdata.ilb[k];
                if (r == 0) {
                    if (b->col_ub[j] - 1 == b->col_lb[j]) ++*n_fixed_gap;
                } else if (r == 1) {
                    ++*n_bin_free;
                } else if (nz != 1) {
                    ++*n_gen_multi;
                }
            } else if (b->col_lb[j] != b->col_ub[j] && nz != 1) {
                ++*n_cont_multi;
            }
        }
        *enum_request = b->simple_enum_ok ? 1 : 0;
        /* candidate list */
        int nfrac = 0, nfixfrac = 0;
        const double *x = b->node_sol.x;
        if (!b->nonlinear && b->int_work && KXgetBasis(b->model, b->int_work, b->int_work + n) == 0)
            nfrac = ipdata_x_vio_list_basis(&b->ipdata, b->int_work, x, b->ipdata.frac_list, n_weak, n_extra,
                                            b->tol.int_tol, b->tol.rel_int_tol, &nfixfrac);
        else
            nfrac = ipdata_x_vio_list(&b->ipdata, x, b->ipdata.frac_list, n_weak, &nfixfrac, b->tol.int_tol,
                                      b->tol.rel_int_tol);
        if (nfrac == 0 && status == 50) {
            nfrac = *n_extra;
            *n_extra = 0;
        }
        b->ipdata.nfrac = nfrac;
        if (!(status == 50 && nfrac == 0)) break;
        /* an inaccurate point without candidates: solve again */
        if (pass >= 2) {
            *lp_status = 20;
            break;
        }
        int suspect = 0;
        b->top_sol_loaded = 0;
        if (pass == 0) {
            if (b->lp_scale_state == 0) b->lp_scale_state = 1;
            bnb_optimizeLP(b, lp_status, 4, b->dbl_work, 0, &suspect, time_limit, -1, bnb_get_globalbound_opt(b), 1,
                           1, 15);
        } else {
            b->lp_scale_state = 2;
            const int keep = b->strat.top_opt;
            b->strat.top_opt = 3;
            bnb_optimizeLP(b, lp_status, 4, b->dbl_work, 1, &suspect, time_limit, -1, bnb_get_globalbound_opt(b), 1,
                           1, 16);
            b->strat.top_opt = keep;
        }
        ++pass;
    }
    return 0;
}
