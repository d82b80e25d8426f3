/* The all-integers-at-zero trial of the root set-up: the integer columns
 * pushed to zero (those that may rise freely kept at their upper bound),
 * the rows checked by their activity bounds, then one point: an LP over
 * the continuous columns, or the point itself when every column is
 * integer.  Integer bounds, row activity bounds, model bounds and basis
 * are as before on return. */
#include <algorithm>

#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_incumbent.h"
#include "mip/bnb/bnb_services.h"
#include "mip/bnb/node_lp.h"
#include "mip/branch/branch_standin_calls.h"
#include "mip/root/root.h"
#include "mip/root/root_phase_standin_calls.h"
#include "mip/root/root_standin_calls.h"
#include "mip/tighten/tighten.h"
#include "model/model.h"
#include "nlp/objective_slacks.h"
#include "presolve/mip/feas_measures.h"

namespace {

enum { kZeroSafe = 0x400000 };

bool trivial_row(const lpdata &lp, int i)
{
    return lp.rclass[i] == 10 || (lp.rflag[i] & (LPD_RF_NEARFREE | LPD_RF_SEMIFREE));
}

}  // namespace

void test_if_all_int_eq_null_get_mip(bnb *b)
{
    lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    const int n = lp.n, m = lp.m, nint = ip.nint;
    KXmodel model = b->model;

    /* 1 */
    if (b->nonlinear || lp.has_nl || lp.ncone > 0 || lp.obj_nnl > 0) return;
    if (b->is_sub_mip && b->outer_bound_mode < 2) return;

    /* 2 */
    bool all_ok = true, any_trivial = false;
    for (int i = 0; i < m; ++i) {
        const bool triv = trivial_row(lp, i);
        any_trivial = any_trivial || triv;
        if (!triv && !(lp.rflag[i] & kZeroSafe)) all_ok = false;
    }
    if (m == 0 || (all_ok && !any_trivial)) {
        b->int_zero_tried = 1;
        return;
    }
    if (all_ok) return;
    if (!b->int_work || b->int_work_len < 2 * nint + n + m || b->dbl_work_len < 2 * n + m) return;

    /* 3 */
    int *save_lb = b->int_work, *save_ub = b->int_work + nint;
    std::copy(ip.ilb, ip.ilb + nint, save_lb);
    std::copy(ip.iub, ip.iub + nint, save_ub);
    auto colcla = [&](int j) { return lp.colcla ? static_cast<int>(lp.colcla[j]) : 0; };
    int F = 0, G = 0;
    for (int k = 0; k < nint; ++k) {
        const int j = ip.intcol[k];
        if (ip.ilb[k] == 0 && ip.iub[k] == 1 && colcla(j) != 4) {
            lpdata_update_row_ubound(&lp, j, 1, 0);
            ip.iub[k] = 0;
            ++F;
        }
        if (static_cast<long long>(ip.ilb[k]) < static_cast<long long>(ip.iub[k]) - 1) ++G;
    }
    auto restore = [&]() { bnb_restore_int_bounds(b, save_lb, save_ub, save_ub + nint, b->dbl_work, 0); };
    auto rows_fail = [&]() {
        return bnb_test_infeas_rows(b, &lp, nullptr, b->col_lb, b->col_ub, 0, b->tol.feas_tol, b->tol.zero_tol) < 0;
    };

    /* 4 */
    if (F == 0 && G == 0) return;
    bool fix_general = true;
    if (F != 0) {
        if (rows_fail()) {
            restore();
            return;
        }
        fix_general = G > 0;
    }
    /* 5 */
    if (fix_general) {
        for (int k = 0; k < nint; ++k) {
            const int j = ip.intcol[k];
            if (ip.ilb[k] == 0 && static_cast<long long>(ip.ilb[k]) < static_cast<long long>(ip.iub[k]) - 1 &&
                colcla(j) != 4) {
                lpdata_update_row_ubound(&lp, j, ip.iub[k], 0);
                ip.iub[k] = 0;
                ++F;
            }
        }
        if (F == 0) return;
        if (rows_fail()) {
            restore();
            return;
        }
    }

    double *point = b->dbl_work;
    double obj = 0.0;
    if (nint < n) {
        /* 6: one LP over the continuous columns */
        int *cstat = save_ub + nint, *rstat = cstat + n;
        if (KXgetBasis(model, cstat, rstat) != 0) {
            restore();
            return;
        }
        bnb_apply_int_bounds(b, save_lb, save_ub, ip.ilb, ip.iub, b->dbl_work);
        const int keep_prelevel = b->lp_prelevel;
        b->lp_prelevel = 510;
        b->top_sol_loaded = 0;
        int status = 0, suspect = 0;
        bnb_optimizeLP(b, &status, 4, b->dbl_work, 2, &suspect, b->lim.time_limit, -1, bnb_get_globalbound_opt(b), 0,
                       -1, 352);
        b->lp_prelevel = keep_prelevel;
        const bool solved = status == 1 || status == 2 || status == 50;
        if (solved) {
            KXgetObjective(model, &obj);
            KXgetPrimalSolution(model, point);
        }
        KXfreeSolverMemory(model);
        bnb_restore_int_bounds(b, save_lb, save_ub, rstat + m, b->dbl_work + n, 1);
        KXloadBasis(model, cstat, rstat);
        b->top_sol_loaded = 1;
        if (!solved) return;
    } else {
        /* 7: the point itself */
        for (int k = 0; k < nint; ++k) {
            const int j = ip.intcol[k];
            point[j] = ip.ilb[k] == ip.iub[k] ? ip.ilb[k] : std::min(static_cast<double>(ip.iub[k]), 1e8);
        }
        int err = 0;
        obj = KXcalObjective(model, point, &err);
        double *slacks = b->dbl_work + n;
        bnb_KXcalSlacks(b, point, slacks, &err);
        int cerr = 0;
        const double vio =
            err ? 1e30 : do_slack_feas_rhs(model, slacks, &lp, nullptr) + do_slack_feas_cones(model, point, &lp, &cerr);
        if (vio > b->tol.feas_tol) {
            restore();
            return;
        }
    }

    /* 8 */
    int nweak = 0, nfixvio = 0;
    const int k = ipdata_x_vio_list(&ip, point, ip.frac_list, &nweak, &nfixvio, b->tol.int_tol, b->tol.rel_int_tol);
    if (k == 0) {
        if (lp.objsign * obj < b->prune_obj) {
            int err = 0;
            bnb_update_ipsol(b, point, -1, 1, 0, 0, obj, -1.0, &err, 4);
        }
    } else {
        int found = 0;
        bnb_try_round_solution(b, point, nullptr, 0, k, 0, obj, 0, ip.frac_list, &found, save_ub + nint,
                               b->int_work_len - 2 * nint, b->dbl_work + n, b->dbl_work_len - n, 20, 101);
    }
    /* 9 */
    b->int_zero_tried = 1;
    /* 10 */
    if (nint == n) restore();
}
