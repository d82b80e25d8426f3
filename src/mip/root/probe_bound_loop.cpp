/* The probe-and-bound loop at the top: passes of probing and bound
 * tightening, re-solves of the top relaxation when something changed, and
 * reduced-cost fixing against the incumbent, until nothing changes. */
#include <algorithm>
#include <cmath>

#include "env/timer.h"
#include "mip/bnb/bnb_incumbent.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "mip/bnb/node_lp.h"
#include "mip/root/root.h"
#include "mip/root/root_internal.h"
#include "mip/root/root_phase.h"
#include "mip/root/root_phase_standin_calls.h"
#include "mip/tighten/tighten.h"
#include "model/model.h"

namespace {

/* Estimated LP work so far: iterations times seconds per iteration. */
double lp_work(const bnb *b)
{
    const bnb_work_time &w = b->work_time;
    return b->sim_iter_count * w.sim_iter_time + b->ipm_iter_count * w.ipm_iter_time +
           b->nlp_iter_count * w.nlp_iter_time;
}

bool has_cutoff(const bnb *b) { return b->strat.use_cutoff_obj > 0 || b->search_status == 3; }

struct loop_state {
    int lp_status = 0;
    int nfix = -1;
};

/* The passes; returns the loop's answer (1 finished, 0 search). */
int run_passes(bnb *b, int max_passes, int first_setup, int *err, char *buf, loop_state &st)
{
    const double s = root::sense(b);
    const int m = b->lpdata.m;
    const bool no_time_events = (b->strat.general_mode & KX_MIP_MODE_NO_TIME_EVENTS) != 0;
    const double tol = std::min(b->tol.feas_tol, 1e-6);
    const double work0 = no_time_events ? lp_work(b) : 0.0;
    int rc = 0, np = 0, rounding_found = 0;
    int &lp_status = st.lp_status;
    for (int pass = 0;; ++pass) {
        int k = m;
        bool lp_done = false;
        if (pass == 0 && (first_setup & 0x1)) {
            bnb_setup_ini_data(b, b->int_work, b->dbl_work, 1);
            if (has_cutoff(b)) {
                rc = root::rc_fixing(b, 1, nullptr);
                if (rc < 0) {
                    root::settle_decided(b);
                    b->stop_reason = 0;
                    return 1;
                }
            }
            if (b->strat.solver_type == 3) {
                int found = 0;
                const double *dj = b->has_root_rcost ? b->top_rc : nullptr;
                const int e = root::enumerate(b, b->node_sol.x, dj, &found, 0);
                if (e) {
                    *err = e;
                    b->stop_reason = 3;
                    return 1;
                }
                if (found <= 0) {
                    b->stop_reason = 3;
                    *err = KXERR_TIME_LIMIT;
                    return 1;
                }
                b->stop_reason = 0;
                root::settle_decided(b);
                return 1;
            }
            k = 0;
            while (k < m && !(b->lpdata.rflag[k] & LPD_RF_ASEQ)) ++k;
            if (rc == 0) rc = root::tighten(b, 0);
        }

        /* probing and propagation */
        bool infeasible = false, to_resolve = false;
        if (!(b->is_sub_mip && b->outer_bound_mode <= 1)) {
            np = root::probe(b, 1, pass, pass == 0, 0, &st.nfix, err, &lp_status);
            if (*err) return 1;
            lp_done = lp_status != -1;
            const bool probe_infeasible = st.nfix < 0;
            if (np != 0 && (st.nfix > 10 || pass == 0)) {
                rc = root::tighten(b, 0);
                if (rc == 0) {
                    infeasible = probe_infeasible;
                } else if (probe_infeasible || rc < 0) {
                    infeasible = true;
                } else {
                    lp_done = false;
                    to_resolve = true;
                }
            } else {
                infeasible = probe_infeasible || rc < 0;
            }
        } else {
            infeasible = rc < 0;
            np = 0;
            lp_done = false;
        }
        if (infeasible) {
            root::exhausted_bound_update(b, false);
            b->stop_reason = 0;
            return 1;
        }

        /* nothing changed: the top stays as it is */
        if (!to_resolve && rc == 0 && k == m && !lp_done && np == 0 && rounding_found == 0) return 0;

        bool again = false;
        for (;;) {
            double solve_secs = 0;
            if (!lp_done) {
                int suspect = 0;
                const lt_time t0 = lt_get_cputime();
                bnb_optimizeLP(b, &lp_status, b->is_sub_mip ? BNB_LPKIND_NODE : BNB_LPKIND_TOP, b->dbl_work, 0,
                               &suspect, b->lim.time_limit, -1.0, bnb_get_globalbound_opt(b), 1, 1,
                               b->is_sub_mip ? 3 : 4);
                const lt_time t1 = lt_get_cputime();
                solve_secs = lt_get_dsec(lt_diff_time(&t1, &t0));
            }
            rc = check_lpstatus(b, lp_status, 0, err, buf);
            if (*err) {
                if (rc == TOP_STOPPED || rc == TOP_FINISHED) return 1;
                break;
            }
            if (lp_status == 20) {
                *err = KXERR_NUMERIC_INSTABILITY;
                return 0;
            }
            if (rc == TOP_STOPPED) return 1;
            if (rc == TOP_FINISHED) {
                root::exhausted_bound_update(b, false);
                b->stop_reason = 0;
                return 1;
            }
            if (lp_status != 1 && lp_status != 2) break;
            const double *x = b->node_sol.x;
            const int nfrac = root::fractional_list(b, x, b->int_work);
            if (nfrac == 0 && b->prune_obj > s * b->node_sol.obj) {
                bnb_update_ipsol(b, x, -1, 1, 1, 1, b->node_sol.obj, -1.0, err, 5);
                if (b->search_status == 3) {
                    b->search_status = 4;
                    root::set_mip_status(b, 1);
                    bnb_set_bestbound(b, root::record_obj(b));
                }
                b->stop_reason = 0;
                return 1;
            }
            if (nfrac > 0 && b->strat.heu_level > 0)
                bnb_try_round_solution(b, x, b->node_sol.slack, 0, nfrac, 0, b->node_sol.obj, 0, b->int_work,
                                       &rounding_found, b->int_work + nfrac, b->int_work_len - nfrac, b->dbl_work,
                                       b->dbl_work_len, 20, -3);
            bnb_setup_ini_data(b, b->int_work, b->dbl_work, 1);
            /* re-solves that cost too much end the loop */
            if (no_time_events) {
                if (2 * (lp_work(b) - work0) > b->work_time.last_lp_est_time) return 0;
            } else {
                const int ref = static_cast<int>(b->node_lp.switch_ref_time * 100);
                if (2 * static_cast<int>(solve_secs * 100) > ref) return 0;
            }
            if (!has_cutoff(b) || pass > 10 || again) break;
            rc = root::rc_fixing(b, 1, nullptr);
            if (rc < 0) {
                b->stop_reason = 0;
                return 1;
            }
            if (rc == 0) break;
            np = std::max(np, rc);
            if (!root::outside_bounds(b, b->node_sol.x, tol)) break;
            rc = 1;
            again = true;
            lp_done = false;
        }

        if (*err || again || np == 0 || pass + 1 > max_passes || (lp_status != 1 && lp_status != 2)) return 0;
    }
}

}  // namespace

int do_probe_bound_loop(bnb *b, int max_passes, int first_setup, int *err, char *buf)
{
    *err = 0;
    const bool talk = root::mip_print_level(b) > 6;
    if (talk) KXlogmod(b->model, 1, "\nStarted probe_bound_loop (maxiter:%d, add_cuts:%d)..", max_passes, 0);
    loop_state st;
    const int r = run_passes(b, max_passes, first_setup, err, buf, st);
    if (talk) KXlogmod(b->model, 1, "\nTerminated probe_bound_loop (lp_status:%d, nfix:%d)..", st.lp_status, st.nfix);
    return r;
}
