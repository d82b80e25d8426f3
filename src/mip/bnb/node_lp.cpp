/* The node LP solve of the search: one call runs up to three attempts
 * (method choice, limits and cutoff of the moment, the solve, the reading
 * and the checks of its result) and a finish that reads back the
 * infeasibilities and the node's dual bound.  A solve whose point violates
 * pending bounds of continuous columns starts the call again. */
#include "mip/bnb/node_lp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "lpsolve/spx_driver.h"
#include "mip/bnb/bnb_bounds.h"
#include "mip/bnb/bnb_load.h"
#include "mip/bnb/bnb_services.h"
#include "mip/bnb/node_lp_int.h"
#include "mip/bnb/node_lp_standin_calls.h"
#include "mip/cuts/cut_pool.h"
#include "mip/nodes/model_calls.h"
#include "mip/nodes/modification.h"
#include "model/model.h"

namespace {

/* What the node LP solves of this thread cost (read by the benchmark). */
thread_local bnb_lp_profile g_profile{};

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

/* The start and end traces of a call (MIP print level above 14). */
void trace(const bnb *b, bool start, unsigned a, unsigned c, unsigned d)
{
    if (iparam(b, KX_IPARAM_MIP_PRINTLEVEL) <= 14) return;
    if (start) KXlogmod(b->model, 1, "\nStart LP optimization LP_count=%u gwhere=%u Branch_count=%u", a, c, d);
    else KXlogmod(b->model, 1, "\nEnd LP optimization LP_count=%u lp_status=%u Branch_count=%u", a, c, d);
}

/* The parameters the call writes, read at its start and put back at its
 * finish (the three iteration limits excepted: they keep the budget's
 * values and the search's closing restores them). */
const int kIntParams[] = {KX_IPARAM_IPM_CHECK_CONVEXITY,     KX_IPARAM_SOLVER_IUSOL,       KX_IPARAM_SOLVER_CONCURRENT_OPTMODE,
                          KX_IPARAM_SOLVER_RESTART,          KX_IPARAM_LP_PRELEVEL,        KX_IPARAM_LP_SCALE,
                          KX_IPARAM_SPLEX_DPRICING,          KX_IPARAM_SPLEX_PPRICING,     KX_IPARAM_SOLVER_USECUTOFFVAL,
                          KX_IPARAM_PROB_TO_SOLVE};
const int kDblParams[] = {KX_DPARAM_SOLVER_TIMLMT, KX_DPARAM_SOLVER_CUTOFFVAL, KX_DPARAM_SOLVER_FEASTOL};
constexpr int kNInt = sizeof kIntParams / sizeof kIntParams[0];
constexpr int kNDbl = sizeof kDblParams / sizeof kDblParams[0];

struct saved_params {
    int ival[kNInt];
    double dval[kNDbl];
};

void save_params(const bnb *b, saved_params *s)
{
    for (int k = 0; k < kNInt; ++k) s->ival[k] = iparam(b, kIntParams[k]);
    for (int k = 0; k < kNDbl; ++k) s->dval[k] = dparam(b, kDblParams[k]);
}

void restore_params(bnb *b, const saved_params *s)
{
    for (int k = 0; k < kNInt; ++k)
        if (iparam(b, kIntParams[k]) != s->ival[k]) bnb_set_model_int_param(b, kIntParams[k], s->ival[k]);
    for (int k = 0; k < kNDbl; ++k)
        if (dparam(b, kDblParams[k]) != s->dval[k]) bnb_set_model_dbl_param(b, kDblParams[k], s->dval[k]);
}

bool budget_used(const bnb *b)
{
    const bnb_limits &l = b->lim;
    const double all = b->sim_iter_count + b->ipm_iter_count + b->nlp_iter_count;
    return (l.itr_limit >= 0 && all >= l.itr_limit) || (l.itr_limit_nlp >= 0 && b->nlp_iter_count >= l.itr_limit_nlp) ||
           (l.itr_limit_ipm >= 0 && b->ipm_iter_count >= l.itr_limit_ipm) ||
           (l.itr_limit_sim >= 0 && b->sim_iter_count >= l.itr_limit_sim);
}

int cut_rows(const bnb *b)
{
    int u = 0;
    if (KXgetCutsInfo(b->model, &u, nullptr) || u < 0) u = 0;
    return u;
}

}  // namespace

double bnb_lp_seconds(const bnb *b) { return bnb_seconds_since(b->lim.start_time); }

int bnb_do_the_opt(bnb *b, int method, int set_time, int set_iters, int set_orientation, int gwhere,
                   double time_limit, double *sim_iters)
{
    (void)gwhere; /* profiling buckets are not kept */
    KXmodel model = b->model;
    if (set_orientation)
        bnb_set_model_int_param(b, KX_IPARAM_PROB_TO_SOLVE, method == 1 || method == 2 ? 1 : 0);
    if (model->log_func && iparam(b, KX_IPARAM_LP_PRINTLEVEL) != 0 && !b->is_sub_mip)
        model->log_func(model, "\n", model->log_data);
    if (set_time) {
        double allow = time_limit;
        if (time_limit != -1) {
            allow = time_limit - bnb_lp_seconds(b);
            if (allow <= 0) return KXERR_TIME_LIMIT;
        }
        bnb_set_model_dbl_param(b, KX_DPARAM_SOLVER_TIMLMT, allow);
    }
    const bnb_limits &l = b->lim;
    if (set_iters && (l.itr_limit > -1 || l.itr_limit_sim > -1 || l.itr_limit_ipm > -1 || l.itr_limit_nlp > -1)) {
        const double big = 2147483647.0;
        const double r = l.itr_limit > -1
                             ? std::max(0.0, l.itr_limit - b->sim_iter_count - b->ipm_iter_count - b->nlp_iter_count)
                             : big;
        const auto lower_to = [b](int id, double own_limit, double used, double r_all, double cap) {
            double v = r_all;
            if (own_limit > -1) v = std::min(v, std::max(0.0, own_limit - used));
            v = std::min(v, cap);
            const double cur = [&] {
                double d = 0;
                KXgetModelDouParameter(b->model, id, &d);
                return d;
            }();
            if (v < cur || cur < 0) bnb_set_model_dbl_param(b, id, v);
        };
        lower_to(KX_DPARAM_NLP_ITRLMT, l.itr_limit_nlp, b->nlp_iter_count, r, big);
        lower_to(KX_DPARAM_LP_ITRLMT, l.itr_limit_sim, b->sim_iter_count, r, big);
        double ipm = r;
        if (l.itr_limit_ipm > -1) ipm = std::min(ipm, std::max(0.0, l.itr_limit_ipm - b->ipm_iter_count));
        ipm = std::min(ipm, big);
        const int cur = iparam(b, KX_IPARAM_IPM_MAX_ITERATIONS);
        if (ipm < cur || cur < 0) bnb_set_model_int_param(b, KX_IPARAM_IPM_MAX_ITERATIONS, static_cast<int>(ipm));
    }

    const double t_solver = bnb_lp_seconds(b);
    const int rc = bnb_lp_solver(b)(model, method);
    g_profile.solver_time += bnb_lp_seconds(b) - t_solver;

    bnb_set_model_int_param(b, KX_IPARAM_SOLVER_RESTART, 0);
    b->node_lp.last_lp_method = method;
    if (rc == 0) b->n_coef_deleted = b->n_coef_changed = 0;
    if (ModelSolution *s = model->sol) {
        const double si = s->sim_iter, bi = s->bar_iter, ni = s->nlp_iter;
        b->sim_iter_count = std::max(0.0, b->sim_iter_count + si);
        b->ipm_iter_count += bi;
        b->nlp_iter_count = std::max(0.0, b->nlp_iter_count + ni);
        b->node_lp.sim_iter_total += si;
        b->node_lp.call_sim_iters += si;
        b->node_lp.call_ipm_iters += bi;
        b->node_lp.call_nlp_iters += ni;
        s->sim_iter = s->bar_iter = s->nlp_iter = 0;
    }
    for (KXmodel m : {model, b->orig_model}) {
        if (!m || !m->mipsol) continue;
        m->mipsol->sim_iter = b->sim_iter_count;
        m->mipsol->bar_iter = b->ipm_iter_count;
        m->mipsol->nlp_iter = b->nlp_iter_count;
    }
    if (sim_iters) *sim_iters = b->sim_iter_count;
    return rc;
}

int check_cont_bounds_cutoff(bnb *b)
{
    const int *c2i = b->ipdata.col2int;
    if (!c2i || !b->col_lb || !b->model->sol || !b->model->sol->x) return 0;
    KXmodel model = b->model;
    const double *x = model->sol->x;
    const double t = b->tol.feas_tol;
    int changed = 0;
    for (int j = 0; j < b->lpdata.n; ++j) {
        if (c2i[j] >= 0 || b->col_lb[j] == b->col_ub[j]) continue;
        const double l = b->col_lb[j], u = b->col_ub[j];
        if (l > model->lower[j] + t && l - t > x[j]) {
            if (bnb_KXmodifyLowerBounds(b, 1, &j, &l) == 0) ++changed;
        } else if (model->upper[j] - t > u && x[j] > u + t) {
            if (bnb_KXmodifyUpperBounds(b, 1, &j, &u) == 0) ++changed;
        }
    }
    return changed;
}

void bnb_optimizeLP(bnb *b, int *lp_status, int kind, double *bound_work, int accuracy, int *suspect,
                    double time_limit, double sim_limit, double expected_bound, int check_bound, int use_cutoff,
                    int gwhere)
{
    int dummy = 0;
    if (!suspect) suspect = &dummy;
    lp_call c{};
    c.b = b;
    c.lp_status = lp_status;
    c.kind = kind;
    c.bound_work = bound_work;
    c.accuracy = accuracy;
    c.suspect = suspect;
    c.time_limit = time_limit;
    c.sim_limit = sim_limit;
    c.expected_bound = expected_bound;
    c.check_bound = check_bound;
    c.use_cutoff = use_cutoff;
    c.gwhere = gwhere;
    ++g_profile.calls;
    if (b->top_sol_loaded == 2 || b->top_sol_loaded == 4) ++g_profile.warm_calls;
    const double t_call = bnb_lp_seconds(b);
    saved_params saved{};
    save_params(b, &saved);
    b->node_lp.call_sim_iters = b->node_lp.call_ipm_iters = b->node_lp.call_nlp_iters = 0;
    const double t0 = bnb_lp_seconds(b);
    while (lp_pass(&c)) {
    }
    restore_params(b, &saved);
    if (b->model->mipsol) b->model->mipsol->lp_kind = 0;
    if (*lp_status == KXERR_USER_INTERRUPT) b->model->mip_stop_latch = 1;
    if (c.barrier_solved) b->node_lp.call_sim_iters = -1;
    b->node_lp.longest_call_time = std::max(b->node_lp.longest_call_time, bnb_lp_seconds(b) - t0);
    g_profile.call_time += bnb_lp_seconds(b) - t_call;
}

void bnb_lp_profile_take(bnb_lp_profile *out)
{
    *out = g_profile;
    g_profile = bnb_lp_profile{};
}

/* ---- one pass: entry, method choice, attempts, finish ---- */

int lp_pass(lp_call *c)
{
    bnb *b = c->b;
    KXmodel model = b->model;
    *c->suspect = 0;
    c->pass_start = bnb_lp_seconds(b);
    c->finish_now = c->no_finish = c->stop = c->repaired = c->first_timed = false;
    c->h_failures = 0;
    c->scaling_off = 0;
    if (model->mip_stop_latch) {
        *c->lp_status = KXERR_USER_INTERRUPT;
        return 0;
    }
    bnb_set_model_int_param(b, KX_IPARAM_IPM_CHECK_CONVEXITY, c->kind == BNB_LPKIND_TOP ? 1 : 0);
    trace(b, true, static_cast<unsigned>(b->LP_count),
          static_cast<unsigned>(c->gwhere), static_cast<unsigned>(b->Branch_count));
    c->R = b->lpdata.m + cut_rows(b);
    if (c->bound_work) bnb_update_bounds_stack(b, c->bound_work);
    ++b->LP_count;
    ++b->node_lp.lp_count_node;
    double gap = 0, time_left = -1;
    bnb_check_approx_opt(b, &gap, &time_left);
    if (MIPSolution *rec = model->mipsol) {
        rec->aopt_time_to_stop = time_left;
        rec->lp_kind = c->kind;
        rec->sim_iter = b->sim_iter_count;
        rec->bar_iter = b->ipm_iter_count;
        rec->nlp_iter = b->nlp_iter_count;
        rec->lp_count = b->LP_count;
        rec->branch_count = b->Branch_count;
    }
    if (budget_used(b)) {
        *c->lp_status = KXERR_ITER_LIMIT;
        return 0;
    }
    bnb_set_model_int_param(b, KX_IPARAM_SOLVER_IUSOL, 0);
    set_iteration_budget(c);
    choose_method(c);
    if (!c->finish_now) run_attempts(c);
    if (c->no_finish) return 0;
    return lp_finish(c);
}

void set_iteration_budget(lp_call *c)
{
    bnb *b = c->b;
    const double lim = b->lim.itr_limit;
    if (lim <= -1) {
        c->nlp_itr = 1000000, c->lp_itr = -1, c->ipm_itr = 1000;
    } else {
        const double r = lim - b->sim_iter_count - b->ipm_iter_count - b->nlp_iter_count;
        if (r <= 0) {
            c->lp_itr = c->ipm_itr = 0;
        } else if (r >= 2147483647.0) {
            c->lp_itr = 2147483647, c->ipm_itr = 1000;
        } else {
            c->lp_itr = static_cast<int>(r);
            c->ipm_itr = std::min(c->lp_itr, 1000);
        }
        c->nlp_itr = c->lp_itr;
    }
    bnb_set_model_int_param(b, KX_IPARAM_NLP_ITRLMT, c->nlp_itr);
    bnb_set_model_int_param(b, KX_IPARAM_LP_ITRLMT, c->lp_itr);
    bnb_set_model_int_param(b, KX_IPARAM_IPM_MAX_ITERATIONS, c->ipm_itr);
    c->timlmt = dparam(b, KX_DPARAM_SOLVER_TIMLMT, -1);
}

/* ---- finish ---- */

namespace {

/* The node's dual bound from the reduced costs and the current bounds. */
bool dual_bound_of_solution(lp_call *c)
{
    bnb *b = c->b;
    KXmodel model = b->model;
    const ModelSolution *s = model->sol;
    bnb_node_lp &r = b->node_lp;
    const int st = *c->lp_status;
    const bool wanted = st == 1 || st == 2 || st == 10 || st == 50 || (st > 50 && r.lp_dinf < 1e-4);
    if (!wanted || !s || !s->dj) return false;
    const double sense = b->lpdata.objsign < 0 ? -1.0 : 1.0;
    double d = s->pobj;
    for (int j = 0; j < b->lpdata.n; ++j) {
        const double dj = s->dj[j];
        if (sense * dj < 0) {
            if (model->upper[j] < 1e30) d -= dj * model->upper[j];
        } else if (model->lower[j] > -1e30) {
            d -= dj * model->lower[j];
        }
    }
    r.node_dual_bound = d;
    r.node_dual_bound_unsafe = 0;
    const int m = b->lpdata.m;
    if (b->rhs_changed && m > 0 && b->row_rhs) {
        for (int i = 0; i < m; ++i)
            if (b->row_rhs[i] != model->rhs[i]) {
                r.node_dual_bound_unsafe = 1;
                return true;
            }
    }
    const int u = cut_rows(b);
    const int own = model->n_cons - (model->cuts_in_use ? u : 0);
    const double zt = b->tol.zero_tol;
    const auto cut_dual = [&](int k) {
        const int row = own + k;
        return model->cuts_in_use && s->y && row < model->n_cons ? s->y[row] : 0.0;
    };
    if (st == 10 && !b->nonlinear) {
        for (int k = 0; k < u; ++k) {
            unsigned char cls = 0;
            char type = 0, status = 0;
            KXgetCut(model, k, &status, nullptr, &cls, &type, nullptr, nullptr, nullptr, nullptr);
            const int row = own + k;
            const bool nonbasic =
                model->cuts_in_use && s->row_status && row < model->n_cons && s->row_status[row] < 0;
            if ((type == 0 && nonbasic) || ((cls & 8) && std::fabs(cut_dual(k)) > zt)) {
                r.node_dual_bound_unsafe = 1;
                return true;
            }
        }
    } else if (b->n_node_row_mods) {
        for (int k = 0; k < u; ++k) {
            unsigned char cls = 0;
            KXgetCut(model, k, nullptr, nullptr, &cls, nullptr, nullptr, nullptr, nullptr, nullptr);
            if ((cls & 8) && std::fabs(cut_dual(k)) > zt) {
                r.node_dual_bound_unsafe = 1;
                return true;
            }
        }
    }
    if (b->n_node_row_mods && s->y && b->lpdata.rflag) {
        for (int i = 0; i < m; ++i)
            if ((b->lpdata.rflag[i] & ROW_COEF_CHANGED) && std::fabs(s->y[i]) > zt) {
                r.node_dual_bound_unsafe = 1;
                return true;
            }
    }
    return true;
}

/* The dual bound, and the constant of the dual bound that goes with the
 * node's reduced costs as the dual fixing reads it beside them: unusable
 * (flag set) when no bound was computed or it is unsafe. */
void dual_bound(lp_call *c)
{
    bnb *b = c->b;
    const bnb_node_lp &r = b->node_lp;
    const bool computed = dual_bound_of_solution(c);
    b->cut_value = computed ? r.node_dual_bound : 0.0;
    b->cut_flag = computed ? r.node_dual_bound_unsafe : 1;
}

}  // namespace

int lp_finish(lp_call *c)
{
    bnb *b = c->b;
    KXmodel model = b->model;
    bnb_set_model_int_param(b, KX_IPARAM_SOLVER_USECUTOFFVAL, 0);
    const double spent = std::max(0.0, bnb_lp_seconds(b) - c->pass_start);
    b->node_lp.node_lp_time += spent;
    if (MIPSolution *rec = model->mipsol) {
        const long long ms = static_cast<long long>(std::llround(spent * 1000));
        const lt_time add{static_cast<int32_t>(ms / 1000), static_cast<int32_t>(ms % 1000)};
        rec->opt_time = lt_add_time(&rec->opt_time, &add);
    }
    if (budget_used(b)) *c->lp_status = KXERR_ITER_LIMIT;
    if (*c->suspect) ++b->n_lp_suspect;
    ++b->n_lp_calls;
    trace(b, false, static_cast<unsigned>(b->LP_count),
          static_cast<unsigned>(*c->lp_status), static_cast<unsigned>(b->Branch_count));
    bnb_node_lp &r = b->node_lp;
    if (KXgetSolutionInfo(model, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &r.lp_pobj,
                          &r.lp_dobj, &r.lp_pinf, &r.lp_dinf)) {
        r.lp_pinf = r.lp_dinf = 100;
    }
    if (c->repaired) r.lp_dinf = 1e-8;
    dual_bound(c);
    /* the working model's time limit and iteration limits as the call found
     * them after the budget was set */
    bnb_set_model_dbl_param(b, KX_DPARAM_SOLVER_TIMLMT, c->timlmt);
    bnb_set_model_int_param(b, KX_IPARAM_LP_ITRLMT, c->lp_itr);
    bnb_set_model_int_param(b, KX_IPARAM_IPM_MAX_ITERATIONS, c->ipm_itr);
    bnb_set_model_int_param(b, KX_IPARAM_NLP_ITRLMT, c->nlp_itr);
    bnb_set_model_int_param(b, KX_IPARAM_SOLVER_RESTART, 0);

    if ((*c->lp_status == 1 || *c->lp_status == 2) && check_cont_bounds_cutoff(b) > 0) return 1;

    if (c->first_timed) {
        if (b->strat.general_mode & 2) b->work_time.last_lp_est_time = c->first_work;
        else r.switch_ref_time = c->first_time;
    }
    return 0;
}
