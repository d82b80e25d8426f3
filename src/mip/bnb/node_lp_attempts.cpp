/* The method choice and the attempts of the node LP solve: limits and
 * cutoff of the moment, the simplex-to-barrier switch-over, the solve,
 * the reading of its result with the dual and consistency checks, and the
 * retries of doubtful results. */
#include <algorithm>
#include <cmath>
#include <omp.h>

#include "lpsolve/spx_driver.h"
#include "mip/bnb/bnb_bounds.h"
#include "mip/bnb/bnb_load.h"
#include "mip/bnb/bnb_services.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "mip/bnb/node_lp_int.h"
#include "mip/bnb/node_lp_standin_calls.h"
#include "env/memory.h"
#include "model/model.h"

namespace {

#if defined(KORVA_TEST_HOOKS)
bnb_lp_solver_fn g_solver = nullptr;
int g_fail_slacks = 0;
#endif

int iparam(const bnb *b, int id, int fallback = 0)
{
    int v = fallback;
    if (KXgetModelIntParameter(b->model, id, &v)) v = fallback;
    return v;
}

double dparam(const bnb *b, int id, double fallback = 0)
{
    double v = fallback;
    if (KXgetModelDouParameter(b->model, id, &v)) v = fallback;
    return v;
}

double sense_of(const bnb *b) { return b->lpdata.objsign < 0 ? -1.0 : 1.0; }

bool budget_used(const bnb *b)
{
    const bnb_limits &l = b->lim;
    const double all = b->sim_iter_count + b->ipm_iter_count + b->nlp_iter_count;
    return (l.itr_limit >= 0 && all >= l.itr_limit) || (l.itr_limit_nlp >= 0 && b->nlp_iter_count >= l.itr_limit_nlp) ||
           (l.itr_limit_ipm >= 0 && b->ipm_iter_count >= l.itr_limit_ipm) ||
           (l.itr_limit_sim >= 0 && b->sim_iter_count >= l.itr_limit_sim);
}

bool is_simplex(int m) { return m == 1 || m == 2; }

/* Model classes of the working data. */
bool nl_flag(const bnb *b) { return b->lpdata.has_nl != 0; }
int quad_terms(const bnb *b) { return b->lpdata.nqc + b->lpdata.obj_nnl; }
int cones(const bnb *b) { return b->lpdata.ncone; }
bool linear(const bnb *b) { return !nl_flag(b) && !b->nonlinear; }

double work_of(const bnb *b, double sim, double ipm, double nlp)
{
    const bnb_work_time &w = b->work_time;
    return sim * w.sim_iter_time + ipm * w.ipm_iter_time + nlp * w.nlp_iter_time;
}

/* A time limit at most half the way from now to the caller's limit. */
double half_limit(const bnb *b, double time_limit)
{
    if (time_limit == -1) return -1;
    const double e = bnb_lp_seconds(b);
    return e + std::max(0.0, time_limit - e) / 2;
}

/* The model status of the last solve: 13 when it cannot be read. */
int model_status(const bnb *b)
{
    int st = 13;
    if (KXgetInfo(b->model, KX_IINFO_MODEL_STATUS, &st)) st = 13;
    if (st != 3 && st != 4 && st != 9) {
        int p = 13;
        if (KXgetInfo(b->model, KX_IINFO_PRIMAL_STATUS, &p)) p = 13;
        st = p;
    }
    return st;
}

void read_infeas(bnb *b, double *pinf, double *dinf)
{
    if (KXgetSolutionInfo(b->model, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, pinf, dinf)) {
        *pinf = *dinf = 100;
    }
}

/* The solve of one attempt with the barrier-absent rule: a barrier that
 * is not available is never chosen again, and the attempt is repeated at
 * once with the simplex. */
int solve(lp_call *c, int method, int set_time, int set_iters, int orient, int gwhere, double tl)
{
    bnb *b = c->b;
    /* a barrier known to be absent is not asked again */
    int rc = method == 3 && b->node_lp.barrier_absent
                 ? KXERR_LIBRARY_NOT_INSTALLED
                 : bnb_do_the_opt(b, method, set_time, set_iters, orient, gwhere, tl, nullptr);
    if (method == 3 && rc == KXERR_LIBRARY_NOT_INSTALLED) {
        if (!b->node_lp.barrier_absent && iparam(b, KX_IPARAM_MIP_PRINTLEVEL) > 6)
            KXlogmod(b->model, 1, "\nBarrier solver not available: relaxations are solved by the simplex");
        b->node_lp.barrier_absent = 1;
        c->barrier_ok = false;
        c->B = 0;
        c->M = c->D ? 2 : 1;
        if (b->node_lp_method == 3 || b->node_lp_method == -1) b->node_lp_method = c->M;
        c->barrier_solved = false;
        return bnb_do_the_opt(b, c->M, set_time, set_iters, orient, gwhere, tl, nullptr);
    }
    c->barrier_solved = method == 3;
    c->barrier_used = c->barrier_used || method == 3;
    return rc;
}

}  // namespace

bnb_lp_solver_fn bnb_lp_solver(const bnb *)
{
#if defined(KORVA_TEST_HOOKS)
    if (g_solver) return g_solver;
#endif
    return kxi_optimize;
}

#if defined(KORVA_TEST_HOOKS)
extern "C" void kxi_test_set_node_lp_solver(bnb_lp_solver_fn fn) { g_solver = fn; }
extern "C" void kxi_test_fail_node_lp_slacks(int on) { g_fail_slacks = on; }
#endif

/* ---- B: the method ---- */

void choose_method(lp_call *c)
{
    bnb *b = c->b;
    const bnb_strategy &s = b->strat;
    const int tsl = b->top_sol_loaded;
    c->M = 2, c->D = 0, c->B = 0;
    c->barrier_ok = !b->node_lp.barrier_absent;
    c->T = s.top_opt, c->Q = s.reopt;
    c->warm = !(tsl == 0 || tsl == 1 || tsl == 5);
    bool want_nlp = false;
    const int n = b->lpdata.n, m = b->lpdata.m;
    if (c->warm) {
        /* no scaling mark is kept by the simplex: it reads clear, so the warm
         * solve prefers the dual simplex */
        if (c->Q != 1) {
            c->D = 1;
            c->B = c->Q == 3;
            want_nlp = c->Q == 4;
        }
    } else if (c->T == 1) {
        c->M = 1;
    } else if (c->T == 2) {
        c->D = 1;
    } else if (c->T >= 3) {
        c->D = s.top_opt2 == 2;
        if (c->T == 3) c->B = 1;
        if (c->T == 4) want_nlp = b->nonlinear != 0;
    } else {
        /* the objective's norm: its largest coefficient */
        if ((4LL * n < m && b->tol.zero_tol > b->lpdata.cabs_max) || m > 10LL * n) c->M = 1;
        else c->D = s.top_opt2 == 2;
        const long long nn = n, mm = m, nnz = b->row_nnz, nshort = b->n_short_rows;
        const bool barrier = (10 * mm < nn && mm <= 10000) || 50 * (mm + 1) < nn || (10 * nn < mm && nn <= 2000) ||
                             (3 * nn < mm && mm > 10000 && ((3 * nshort > mm && 50 * nn >= nnz) || 40 * nn >= nnz)) ||
                             (3 * nn > mm && nnz <= 5 * nn && std::min(nn, mm) > 10000) ||
                             (3 * mm < nn && nnz > 40 * mm && s.switchfac_sim_ipm_iter < 0) ||
                             (mm <= 499 && 2LL * b->ipdata.nbin > nn && 7 * (mm + 1) < nn);
        if (barrier) c->B = 1;
        if (c->B && tsl == 1 && c->Q != 3) c->B = 0;
    }
    /* model classes */
    const int QN = quad_terms(b), K = cones(b);
    const bool NL = nl_flag(b), CVX = b->lpdata.nlp_convex != 0;
    if (QN > 0 || K > 0) c->B = 1;
    if (NL) {
        if (want_nlp) c->M = 4;
        else if (!((QN > 0 && CVX) || K > 0)) c->M = 4;
    }
    int refuse = 0;
    if (c->M == 4 && c->T != 0 && c->T != 4) refuse = c->T == 3 && QN > 0 ? BNB_LP_NOT_CONVEX : BNB_LP_METHOD_REFUSED;
    if (!refuse && NL) {
        if (c->T == 1 || c->T == 2) refuse = BNB_LP_METHOD_REFUSED;
        else if (K > 0 && ((c->T != 0 && c->T != 3) || (c->Q != 0 && c->Q != 3))) refuse = BNB_LP_METHOD_REFUSED;
        else if (K == 0 && c->warm && (c->Q == 1 || c->Q == 2)) refuse = BNB_LP_METHOD_REFUSED;
    }
    if (!refuse && !NL && K > 0 && ((c->T != 0 && c->T != 3) || (c->Q != 0 && c->Q != 3)))
        refuse = BNB_LP_METHOD_REFUSED;
    if (refuse) {
        *c->lp_status = refuse;
        c->finish_now = true;
        return;
    }
    if (!c->barrier_ok && linear(b)) c->B = 0;
    if (c->M == 4 || !c->B) KXsplexResetTime(b->model);
}

/* ---- C5: the simplex-to-barrier switch-over ---- */

namespace {

/* Iteration limit P (-1 none) and simplex time limit (-1 none) of the
 * switch-over rules for this attempt. */
void switch_over(lp_call *c, double allow, double *P, double *tlim, bool *timed)
{
    bnb *b = c->b;
    bnb_node_lp &r = b->node_lp;
    const bnb_strategy &s = b->strat;
    const int n = b->lpdata.n, m = b->lpdata.m, R = c->R, R0 = r.switch_ref_rows;
    const double bref = r.switch_ref_time, W = b->work_time.last_lp_est_time;
    const bool workmode = (s.general_mode & 2) != 0;
    const double fi = s.switchfac_sim_ipm_iter, ft = s.switchfac_sim_ipm_time;
    const double growth = R > 10LL * R0 ? 4 : R > 2LL * R0 ? 2 : 1;
    *P = -1, *tlim = -1;
    if (b->node_lp_method == -1) {
        /* (i) the first node solve is timed and becomes the reference */
        b->node_lp_method = c->M;
        *timed = true;
        if (fi != 0 && m > 0 && c->attempt == 0) {
            *P = fi > 0 ? fi * m : (b->row_nnz >= 40LL * m ? 3.0 * m : 3.0 * std::max(n, m));
            c->S = 1;
        }
    }
    if (!workmode && (b->node_lp_method != 3 || c->attempt > 0) && c->barrier_ok && ft != 0 &&
        !(!c->warm && c->M == b->node_lp_method) && !(allow >= 0 && allow <= 20 * bref)) {
        /* (ii) T1 */
        const double t = ft > 0 ? bref * ft : 10 * bref * growth;
        *tlim = allow < 0 ? t : allow <= 2 * t ? allow : std::min(allow / 2, t);
        c->redo = 2;
    }
    const bool coef_moved = b->n_coef_deleted || b->n_coef_changed;
    if (!workmode && b->node_lp_method == 3 && c->attempt == 0 && ft != 0 &&
        !(allow >= 0 && allow <= 2 * ((bref + 1) * 4 + 1))) {
        /* (iii) T2 */
        double t;
        if (ft < 0) {
            t = bref > 2 ? 2 * bref : (4 * bref <= 1 ? 1 : 4 * bref);
            t *= growth;
            if (b->in_heuristic) t *= 2;
        } else {
            t = bref > 2 ? ft * bref : std::max(1.0, 2 * ft * bref);
        }
        if (coef_moved && bref / 2 <= t) t = bref / 2;
        *tlim = allow < 0 ? t : allow <= 4 * t ? allow : std::min(allow / 4, t);
        c->redo = 1;
    }
    if (workmode && b->node_lp_method == 3 && c->attempt == 0 && fi != 0) {
        /* (iv) the work rule */
        double t;
        if (fi < 0) {
            t = std::max(1.0, W <= 2 ? 4 * W : 2 * W) * growth;
            if (b->in_heuristic) t *= 2;
        } else {
            t = std::max(1.0, fi * W * (W <= 2 ? 2 : 1));
        }
        if (coef_moved && W / 2 <= t) t = W / 2;
        if (b->in_heuristic && n > 0 && b->row_nnz > 15LL * n && m > 10000) t /= 3;
        else t *= b->work_time.lp_time_share;
        if (b->work_time.sim_iter_time > 0) *P = t / b->work_time.sim_iter_time;
        c->S = 4;
    }
    if (*P < 0 && *tlim < 0 && c->barrier_ok) {
        /* (v) from the recorded reference solve */
        const double sref = r.switch_sim_iters;
        bool set = false;
        if (sref > 0) {
            *P = std::max(static_cast<double>(std::min(n, R)), sref < 10000 ? 2 * sref + 1000 : 1.5 * sref);
            set = true;
        } else if (sref == -1 && m > 0 &&
                   ((n > 3LL * m && b->row_nnz > 40LL * m) || 9LL * m > 10LL * n)) {
            const double i = r.switch_ipm_iters;
            double p = (m < 1000 && n < 5000 && n < 10LL * m) ? std::max(1000.0, 2 * (n * i / m + m))
                                                              : std::max(1000.0, 2 * (static_cast<double>(n) / m + m));
            p = std::min(p, m * std::floor(std::sqrt(i) + 1));
            *P = p + 100;
            set = true;
        }
        if (set) {
            if (*P < std::max(n, R) && R > 2LL * R0) *P *= 2;
            c->S = 2;
        }
    }
    if (*P < 0 && *tlim < 0 && c->sim_limit > -1 && !*timed) {
        /* (vi) the caller's limit */
        bnb_set_model_dbl_param(b, KX_DPARAM_LP_ITRLMT, c->sim_limit);
        c->S = 3;
    }
}

}  // namespace

/* ---- C to I: the attempts ---- */

void run_attempts(lp_call *c)
{
    bnb *b = c->b;
    KXmodel model = b->model;
    bnb_node_lp &r = b->node_lp;
    const double sense = sense_of(b);
    const int n = b->lpdata.n, m = b->lpdata.m;
    double pinf = 0, dinf = 0;
    c->attempt = 0;
    for (;;) {
        if (c->stop || c->attempt > 2) break;
        c->S = 0, c->redo = 0;
        c->barrier_used = false;
        c->h_failed = false;
        /* C2: the time allowance */
        const double a = model->mipsol ? model->mipsol->aopt_time_to_stop : -1;
        const double e = bnb_lp_seconds(b);
        double L = c->time_limit;
        if (a >= 0 && (L < 0 || std::max(a, 0.0) + e < L)) L = std::max(a, 0.0) + e;
        double allow = -1;
        if (L != -1) {
            allow = L - e;
            if (allow <= 0) {
                *c->lp_status = KXERR_TIME_LIMIT;
                bnb_set_model_dbl_param(b, KX_DPARAM_SOLVER_TIMLMT, c->timlmt);
                c->stop = true;
                if (c->attempt == 0) c->no_finish = true;
                return;
            }
        }
        bnb_set_model_dbl_param(b, KX_DPARAM_SOLVER_TIMLMT, allow);
        /* C3 */
        int warm_out = 0;
        if (c->M == 4) {
            int scratch = 0;
            init_optimizeLP(b, c->D, c->B, &scratch, &warm_out, c->scaling_off);
        } else {
            init_optimizeLP(b, c->D, c->B && c->barrier_ok, &c->M, &warm_out, c->scaling_off);
        }
        /* C4: the cutoff */
        bnb_set_model_int_param(b, KX_IPARAM_SOLVER_USECUTOFFVAL, 0);
        c->C = sense * 1e30;
        c->cutoff_set = false;
        if (c->use_cutoff) {
            const double cut = sense * std::min(sense * b->strat.cutoff_obj, b->prune_obj);
            if (b->search_status == 3) {
                c->C = b->strat.use_cutoff_obj > 0 ? cut : sense * b->prune_obj;
                c->cutoff_set = true;
            } else if (b->strat.use_cutoff_obj > 0) {
                c->C = cut;
                c->cutoff_set = true;
            }
            if (c->cutoff_set) bnb_set_model_dbl_param(b, KX_DPARAM_SOLVER_CUTOFFVAL, c->C);
        }
        /* C5 */
        bool timed = false;
        double P = -1, tlim = -1;
        if (linear(b) && is_simplex(c->M)) switch_over(c, allow, &P, &tlim, &timed);
        if (P >= 0) bnb_set_model_int_param(b, KX_IPARAM_LP_ITRLMT, static_cast<int>(std::min(P, 2147483647.0)));
        if (tlim >= 0) bnb_set_model_dbl_param(b, KX_DPARAM_SOLVER_TIMLMT, tlim);
        if (r.trial_ipm_itr_limit >= 0)
            bnb_set_model_int_param(b, KX_IPARAM_IPM_MAX_ITERATIONS,
                                    static_cast<int>(std::min(r.trial_ipm_itr_limit, 2147483647.0)));
        if (r.trial_nlp_itr_limit >= 0)
            bnb_set_model_int_param(b, KX_IPARAM_NLP_ITRLMT,
                                    static_cast<int>(std::min(r.trial_nlp_itr_limit, 2147483647.0)));
        /* C6 */
        int saved_pts = -100;
        if (c->M == 3 && linear(b) && c->attempt == 0 && 10LL * n < m && n < 1001) {
            saved_pts = iparam(b, KX_IPARAM_PROB_TO_SOLVE);
            bnb_set_model_int_param(b, KX_IPARAM_PROB_TO_SOLVE, 2);
        }
        /* C7, C8: the solve */
        const double it0s = r.call_sim_iters, it0i = r.call_ipm_iters, it0n = r.call_nlp_iters;
        const double t0 = bnb_lp_seconds(b);
        int conc = c->kind == BNB_LPKIND_TOP || r.lp_count_node <= 1 ? b->strat.concurrent_top_opt_mode : 0;
        if (b->strat.concurrent_reopt_mode > 0 && !(c->kind == BNB_LPKIND_TOP)) conc = b->strat.concurrent_reopt_mode;
        int rc;
        if (c->M == 3 && !b->nonlinear && c->barrier_ok &&
            (conc >= 2 || (conc == 1 && m > 500 && omp_get_num_procs() > 1))) {
            bnb_set_model_int_param(b, KX_IPARAM_SOLVER_CONCURRENT_OPTMODE, conc);
            rc = solve(c, 3, 1, 1, 1, c->gwhere, c->time_limit);
            bnb_set_model_int_param(b, KX_IPARAM_SOLVER_CONCURRENT_OPTMODE, 0);
        } else {
            rc = solve(c, c->M, 0, 1, saved_pts == -100, c->gwhere, c->time_limit);
        }
        if (saved_pts != -100) bnb_set_model_int_param(b, KX_IPARAM_PROB_TO_SOLVE, saved_pts);
        const double t_solve = bnb_lp_seconds(b) - t0;
        const double w_solve =
            work_of(b, r.call_sim_iters - it0s, r.call_ipm_iters - it0i, r.call_nlp_iters - it0n);
        /* D1 */
        if (timed) {
            r.switch_sim_iters = c->M == 3 ? -1 : r.call_sim_iters - it0s;
            if (c->M == 3) r.switch_ipm_iters = r.call_ipm_iters - it0i;
            r.switch_nlp_iters = r.call_nlp_iters - it0n;
            c->first_timed = true;
            c->first_time = t_solve;
            c->first_work = w_solve;
            r.switch_ref_time = t_solve;
            b->work_time.last_lp_est_time = w_solve;
        }
        /* D2 */
        bnb_set_model_dbl_param(b, KX_DPARAM_SOLVER_TIMLMT, allow);
        if (r.trial_ipm_itr_limit >= 0) bnb_set_model_int_param(b, KX_IPARAM_IPM_MAX_ITERATIONS, c->ipm_itr);
        if (r.trial_nlp_itr_limit >= 0) bnb_set_model_int_param(b, KX_IPARAM_NLP_ITRLMT, c->nlp_itr);
        /* D3: the switch-over by iteration limit */
        if (c->S != 0 && rc == KXERR_ITER_LIMIT && !budget_used(b)) {
            bnb_set_model_int_param(b, KX_IPARAM_LP_ITRLMT, c->lp_itr);
            if (c->S != 3) {
                rc = KXERR_TIME_LIMIT;
                c->redo = 1;
                if (c->S == 1 || c->S == 2) {
                    c->redo = 2;
                    b->node_lp_method = 3;
                    if (!b->in_heuristic) {
                        const double sref = r.switch_sim_iters;
                        r.switch_sim_iters = (c->S == 1 || sref >= 10000) ? sref + 5000 : 2 * sref + 500;
                    }
                }
            }
        } else if (P >= 0) {
            bnb_set_model_int_param(b, KX_IPARAM_LP_ITRLMT, c->lp_itr);
        }
        /* D4 */
        bool time_out = c->time_limit > -1 && bnb_lp_seconds(b) >= c->time_limit;
        /* D5 */
        if (rc != KXERR_TIME_LIMIT && c->attempt == 0 && c->R > r.switch_ref_rows && c->redo &&
            b->top_sol_loaded != 1) {
            if (b->strat.general_mode & 2) {
                if (w_solve > b->work_time.last_lp_est_time) {
                    b->work_time.last_lp_est_time = w_solve;
                    r.switch_ref_rows = c->R;
                }
            } else if (t_solve > r.switch_ref_time) {
                r.switch_ref_time = t_solve;
                r.switch_ref_rows = c->R;
            }
        }
        /* D6: a timed-out simplex is re-solved at once */
        if (rc == KXERR_TIME_LIMIT && c->redo && !(c->time_limit > -1 && bnb_lp_seconds(b) >= c->time_limit)) {
            int Mr = b->node_lp_method > 0 ? b->node_lp_method : c->M;
            if ((c->redo == 2 && c->barrier_ok) || Mr == 3) {
                c->B = 1;
                Mr = 3;
            } else {
                bnb_set_model_int_param(b, KX_IPARAM_SOLVER_RESTART, 1);
            }
            c->M = Mr;
            const double t1 = bnb_lp_seconds(b);
            rc = solve(c, Mr, 1, 1, 1, c->gwhere, c->time_limit);
            bnb_set_model_int_param(b, KX_IPARAM_SOLVER_RESTART, 0);
            r.switch_ref_time = std::max(bnb_lp_seconds(b) - t1, r.switch_ref_time);
            r.switch_ref_rows = c->R;
            time_out = c->time_limit > -1 && bnb_lp_seconds(b) >= c->time_limit;
        }
        /* D7 */
        if (rc == KXERR_USER_INTERRUPT) {
            *c->lp_status = KXERR_USER_INTERRUPT;
            c->stop = true;
            break;
        }
        /* E: the barrier on a nonlinear model */
        if (c->M == 3 && b->nonlinear && (rc == KXERR_NOT_CONVEX || rc == KXERR_NUMERIC_INSTABILITY)) {
            const bool cvx = b->lpdata.nlp_convex != 0;
            const bool sw = iparam(b, KX_IPARAM_NLP_IPM2GRG) != 0 &&
                            ((b->strat.top_opt == 0 && c->kind == BNB_LPKIND_TOP) ||
                             ((b->strat.top_opt == 0 || b->strat.top_opt == 3) && b->strat.reopt == 0 &&
                              (!cvx || rc == KXERR_NOT_CONVEX)));
            const bool first_node = r.lp_count_node <= 1;
            if ((sw || rc == KXERR_NOT_CONVEX) && first_node && model->mipsol)
                model->mipsol->relax_marks |= KXI_MIPREC_NOT_CONVEX;
            if (sw && first_node) b->lpdata.nlp_convex = 0;
            if (b->print_level > 0 && model->log_func && c->kind == BNB_LPKIND_TOP && rc == KXERR_NOT_CONVEX) {
                model->log_func(model, "\nBarrier method found top/root relaxation not convex.  \n\n\n",
                                model->log_data);
                if (sw) model->log_func(model, "Switching to general NLP method \n\n\n", model->log_data);
            }
            if (sw) {
                c->M = 4;
                rc = bnb_do_the_opt(b, 4, 1, 1, 1, c->gwhere, c->time_limit, nullptr);
            } else if (c->kind == BNB_LPKIND_TOP) {
                *c->lp_status = rc == KXERR_NOT_CONVEX ? BNB_LP_NOT_CONVEX : BNB_LP_UNUSABLE;
                c->stop = true;
                break;
            }
        }
        /* F: numerical instability of the simplex */
        if (rc == KXERR_NUMERIC_INSTABILITY && is_simplex(c->M) && iparam(b, KX_IPARAM_LP_PRELEVEL) == 0) {
            bnb_set_model_int_param(b, KX_IPARAM_LP_PRELEVEL, 126);
            rc = solve(c, c->M, 0, 1, saved_pts == -100, c->gwhere, c->time_limit);
            bnb_set_model_int_param(b, KX_IPARAM_LP_PRELEVEL, 0);
            if (rc == KXERR_USER_INTERRUPT) {
                *c->lp_status = KXERR_USER_INTERRUPT;
                c->stop = true;
                break;
            }
            if (c->S) bnb_set_model_int_param(b, KX_IPARAM_LP_ITRLMT, c->lp_itr);
        }
        /* G: the result */
        int st = model_status(b);
        read_infeas(b, &pinf, &dinf);
        double obj = 0;
        KXgetObjective(model, &obj);
        /* after a further solve: false on an interrupt (the attempt ends),
         * else the status, infeasibilities and objective read again */
        auto reread = [&]() {
            if (rc == KXERR_USER_INTERRUPT) {
                *c->lp_status = rc;
                c->stop = true;
                return false;
            }
            st = model_status(b);
            read_infeas(b, &pinf, &dinf);
            KXgetObjective(model, &obj);
            return true;
        };
        if (st == 2 && !is_simplex(c->M)) {
            const double gb = b->global_bound;
            if ((sense * obj < gb - (std::fabs(gb) + 1) * 1e-8 || c->kind == BNB_LPKIND_NODE) && pinf > 1e-6) st = 12;
            read_infeas(b, &pinf, &dinf);
        }
        if (linear(b) && c->barrier_used && (st == 12 || rc == KXERR_NUMERIC_INSTABILITY)) {
            c->M = 1;
            rc = solve(c, 1, 1, 1, 1, 1000001, half_limit(b, c->time_limit));
            if (rc == KXERR_TIME_LIMIT) rc = 0;
            if (!reread()) break;
        }
        if (rc == KXERR_ITER_LIMIT && (c->S == 1 || c->S == 2 || c->S == 4)) {
            const double ft = dparam(b, KX_DPARAM_SOLVER_FEASTOL, 1e-7);
            bnb_set_model_dbl_param(b, KX_DPARAM_SOLVER_FEASTOL, std::max(ft, b->tol.int_tol));
            c->M = 1;
            rc = solve(c, 1, 1, 1, 1, 1000001, c->time_limit);
            bnb_set_model_dbl_param(b, KX_DPARAM_SOLVER_FEASTOL, ft);
            if (!reread()) break;
        }
        /* "infeasible or unbounded" (the dual simplex found its dual
         * infeasible) proves neither: read as infeasible it would close the
         * node, and at the top declare an unbounded program infeasible.  The
         * primal simplex settles which of the two it is. */
        if (rc == 0 && st == 6 && linear(b)) {
            c->M = 1;
            rc = solve(c, 1, 1, 1, 1, c->gwhere, c->time_limit);
            if (!reread()) break;
        }
        /* G6: the dual check */
        if (rc == 0 && (st == 1 || st == 2) && is_simplex(c->M)) {
            const double pt = b->tol.feas_tol, dt = b->tol.lp_opt_tol, mx = std::max(pt, dt);
            bool repaired = false;
            if (dinf > mx && pinf <= pt) {
                if (b->lp_scale_state <= 1) {
                    const double rel = cal_rel_dual_feas(b);
                    if (rel <= dt) dinf = rel, repaired = true;
                }
                if (!repaired) {
                    double dobj = 0, maxinf = 0;
                    if (make_dual_feas(b, &dobj, &maxinf, 0, 0.0)) repaired = true;
                }
            }
            if (repaired) {
                c->repaired = true;
            } else if (b->lp_scale_state <= 1) {
                if (b->global_bound > -1e30 && c->accuracy) {
                    if (!(dinf <= 10 * mx && pinf <= 10 * pt)) {
                        *c->suspect = 1;
                        *c->lp_status = BNB_LP_INACCURATE;
                        c->stop = true;
                        break;
                    }
                } else if (dinf > 10 * mx || pinf > 10 * pt) {
                    *c->suspect = 1;
                    const int scale = iparam(b, KX_IPARAM_LP_SCALE);
                    bnb_set_model_int_param(b, KX_IPARAM_LP_SCALE, 0);
                    KXfreeSolverMemory(model);
                    rc = solve(c, c->M, 1, 1, 1, c->gwhere, half_limit(b, c->time_limit));
                    if (rc == KXERR_TIME_LIMIT) rc = 0;
                    bnb_set_model_int_param(b, KX_IPARAM_LP_SCALE, scale);
                    st = model_status(b);
                    read_infeas(b, &pinf, &dinf);
                    KXgetObjective(model, &obj);
                }
            }
        }
        /* G7, G8: the code */
        int status = BNB_LP_UNUSABLE;
        if (rc == KXERR_TIME_LIMIT || rc == KXERR_USER_INTERRUPT || rc == KXERR_OUT_OF_MEMORY) {
            status = rc;
        } else if (rc == KXERR_ITER_LIMIT) {
            status = c->S == 3 || budget_used(b) ? KXERR_ITER_LIMIT : BNB_LP_UNUSABLE;
        } else if (rc == 0) {
            (void)time_out;
            const int K = cones(b), QN = quad_terms(b);
            const bool nlp_like = b->nonlinear && K == 0 && !(QN > 0 && b->lpdata.nlp_convex);
            switch (st) {
            case 1: case 8: status = 1; break;
            case 2: status = 2; break;
            case 3: case 6: status = 3; break;
            case 9: case 11:
                status = 3;
                if (model->mipsol) model->mipsol->relax_marks |= KXI_MIPREC_INFEAS;
                break;
            case 4: status = 4; break;
            case 5: status = nlp_like ? 1 : BNB_LP_UNUSABLE; break;
            case 10: status = BNB_LP_CUTOFF; break;
            default: status = BNB_LP_UNUSABLE; break;
            }
            if (b->nonlinear && (st == 8 || (st == 5 && nlp_like)) && model->mipsol) {
                int meth = 0;
                double po = 0, dob = 0;
                KXgetSolutionInfo(model, &meth, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &po,
                                  &dob, nullptr, nullptr);
                double &rec = model->mipsol->ipm_gap_max;
                if (meth == 3) {
                    const double g = std::fabs(po - dob) / (std::fabs(po) > 1 ? std::fabs(po) : 1.0);
                    rec = rec >= 1e30 ? g : std::max(rec, g);
                } else {
                    rec = 1e30;
                }
                model->mipsol->relax_marks |= KXI_MIPREC_LOCAL_SOL;
            }
            if ((status == 1 || status == 2) && c->cutoff_set && sense * obj >= sense * c->C) status = BNB_LP_CUTOFF;
            /* with several trees, a tree holding a solution has its own
             * cutoff on its own objective */
            const bnb_parts &pt = b->parts;
            if ((status == 1 || status == 2) && pt.n_parts > 0 && pt.part_status && pt.part_prune &&
                pt.cur_part >= 0 && pt.part_status[pt.cur_part] == 3 && model->sol && model->sol->x &&
                sense * bnb_ipt_objval(b, pt.cur_part, model->sol->x) >= pt.part_prune[pt.cur_part])
                status = BNB_LP_CUTOFF;
        }
        *c->lp_status = status;
        double ref = b->global_bound, local = 0;
        if (status == 1 || status == 2) {
            b->top_sol_loaded = 4;
            const bnb_parts &p = b->parts;
            if (p.n_parts > 0 && p.part_bound && p.cur_part >= 0 && model->sol && model->sol->x) {
                ref = p.part_bound[p.cur_part];
                local = cal_tree_obj(b, model->sol->x) * sense;
            } else {
                local = bnb_local_bound_obj(b, sense * obj);
            }
        }
        /* H: the consistency check against the expected bound */
        if (linear(b) && c->check_bound && (status == 1 || status == 2) && !c->stop && !r.skip_bound_check) {
            const double tol = std::max(b->tol.rel_opt_tol + 1e-16, 1e-6) * std::max(std::fabs(local), 1e-5);
            if (local + tol < c->expected_bound) {
                if (local + tol < ref && model->sol && model->sol->x) {
                    const double *x = model->sol->x;
                    double v = 0;
                    if (b->col_lb)
                        for (int j = 0; j < n; ++j)
                            v = std::max({v, b->col_lb[j] - x[j], x[j] - b->col_ub[j]});
                    double *slack = nullptr;
                    const int len = std::max(m, model->n_cons) + 1;
                    if (KX_CALLOC(DoubleCalloc, slack, len)) {
                        *c->lp_status = KXERR_OUT_OF_MEMORY;
                        c->stop = true;
                        break;
                    }
                    int err = 0;
                    bnb_KXcalSlacks(b, x, slack, &err);
#if defined(KORVA_TEST_HOOKS)
                    if (g_fail_slacks) err = KXERR_INTERNAL_ERROR;
#endif
                    bool failed = err != 0;
                    if (!failed) v = std::max(v, do_slack_feas(slack, &b->lpdata));
                    KXI_Free(&slack);
                    if (failed || v > 10 * std::max(pinf, b->tol.feas_tol)) {
                        *c->lp_status = BNB_LP_UNUSABLE;
                    } else if (c->bound_work) {
                        int cerr = 0;
                        const double ct = std::min(std::max(b->tol.feas_tol, 1e-7), 1e-5);
                        if (bnb_check_cuts_vio(ct, b, x, &cerr, c->bound_work, 2 * n) > 0)
                            *c->lp_status = BNB_LP_UNUSABLE;
                    }
                    if (!failed) pinf = v;
                }
                *c->suspect = 1;
                if (local + tol < ref) {
                    if (c->accuracy == 0) {
                        *c->lp_status = BNB_LP_UNUSABLE;
                        c->scaling_off = 1;
                    } else if (c->h_failures == 0) {
                        c->h_failed = true;
                    } else if (*c->lp_status != BNB_LP_UNUSABLE) {
                        *c->lp_status = BNB_LP_INACCURATE;
                    }
                    ++c->h_failures;
                }
            }
        }
        /* I: retries */
        if (!linear(b)) break;
        if (budget_used(b)) {
            *c->lp_status = KXERR_ITER_LIMIT;
            break;
        }
        status = *c->lp_status;
        if (status == KXERR_OUT_OF_MEMORY || status == KXERR_TIME_LIMIT || c->stop) break;
        bool retry = c->h_failed;
        if (status == BNB_LP_UNBOUNDED && !c->barrier_used && b->global_bound > -1e30 && c->accuracy <= 1) retry = true;
        if (status == BNB_LP_UNUSABLE) {
            if (c->accuracy > 2) {
                read_infeas(b, &pinf, &dinf);
                if (pinf > std::max(b->tol.feas_tol, 1e-6)) {
                    *c->lp_status = BNB_LP_INACCURATE;
                    break;
                }
            }
            retry = true;
        }
        if (status == BNB_LP_CUTOFF) {
            const double f = 1.0;
            if ((dinf > 1e-6 || dinf > f * b->tol.feas_tol) && !c->barrier_solved) {
                const double pt = b->tol.feas_tol, dt = b->tol.lp_opt_tol, mx = std::max(pt, dt);
                double rel = 1e30;
                if (dinf > mx && pinf <= pt && (rel = cal_rel_dual_feas(b)) <= dt) {
                    dinf = rel;
                } else {
                    double dobj = 0, maxinf = 0;
                    if (make_dual_feas(b, &dobj, &maxinf, 1, c->C)) {
                        c->repaired = true;
                    } else if (c->M == 2) {
                        *c->lp_status = BNB_LP_UNUSABLE;
                        retry = true;
                    } else {
                        *c->lp_status = BNB_LP_INACCURATE;
                        break;
                    }
                }
            }
        }
        if (!retry) break;
        ++c->attempt;
        if (c->attempt > 2) break;
        const int barrier_turn = b->node_lp_method == 3 ? 1 : 2;
        if (c->attempt == barrier_turn && c->barrier_ok && !c->B) {
            c->B = 1;
        } else {
            c->D = !c->D;
            if (!c->barrier_used) {
                b->top_sol_loaded = 0;
            } else {
                c->B = 0;
                c->barrier_ok = false;
            }
        }
        if (c->M == 3 && !c->B) c->M = c->D ? 2 : 1;
    }
}
