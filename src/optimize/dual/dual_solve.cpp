// Solve of an LP through its explicit dual: build the dual, solve it, carry
// the verdict back, turn the dual's optimal basis into a primal basis and
// re-solve the primal from it, so that the primal ends with its own
// solution, duals and basis.  Parameters changed on the primal are put back
// on every path.
#include <cmath>
#include <cstdlib>

#include "env/memory.h"
#include "model/model_results.h"
#include "optimize/dispatch.h"
#include "optimize/dual/dual.h"
#include "simplex/splex_pam.h"

namespace {

#if defined(KORVA_TEST_HOOKS)
double g_resolve_iters = -1.0;
kxi_dual_solve_fn g_dual_solve = nullptr;
#endif

int solve_dual(KXmodel dual, int method, int *status)
{
#if defined(KORVA_TEST_HOOKS)
    if (g_dual_solve) return g_dual_solve(dual, method, status);
#endif
    return KXoptimize(dual, method, status);
}

// Counters of the dual's solve carried into the primal's record.
struct DualCounts {
    double sim = 0, bar = 0, nlp = 0;
    int refac[3] = {0, 0, 0};
    int method = 0;
    lt_time elapsed{};
};

struct Arrays {
    int *dcol = nullptr, *drow = nullptr, *pcol = nullptr, *prow = nullptr;
    double *y = nullptr;
    ~Arrays()
    {
        KXI_Free(&dcol);
        KXI_Free(&drow);
        KXI_Free(&pcol);
        KXI_Free(&prow);
        KXI_Free(&y);
    }
};

bool talk(KXmodel m) { return m->SplexPam && m->SplexPam->lp_printlevel > 0; }

// Primal basis from the dual's optimal basis and row duals.
void build_primal_basis(KXmodel model, KXmodel dual, Arrays &a)
{
    const int m = model->n_cons, n = model->n_vars;
    const double t = 10.0 * model->SplexPam->feastol;
    auto bound_test = [&](int j) {
        const double v = std::fabs(a.y[j]), l = model->lower[j], u = model->upper[j];
        if (std::fabs(v - std::fabs(l)) < t) a.pcol[j] = -1;
        else if (std::fabs(v - std::fabs(u)) < t) a.pcol[j] = -2;
        else if (l <= -1e30 && u >= 1e30 && v < t) a.pcol[j] = -3;
    };
    for (int j = 0; j < n; ++j) a.pcol[j] = -5;
    for (int i = 0; i < m; ++i) a.prow[i] = -5;
    for (int i = 0; i < m; ++i) {
        if (a.dcol[i] >= 0) {
            a.prow[i] = -1;
            if (a.dcol[i] < n) a.pcol[a.dcol[i]] = 10;
        } else {
            a.prow[i] = 0;
        }
    }
    for (int k = m; k < dual->n_vars; ++k)
        if (a.dcol[k] >= 0 && dual->col_len[k] > 0) bound_test(dual->row_ndx[dual->col_beg[k]]);
    for (int j = 0; j < n; ++j) {
        if (a.drow[j] >= 0) bound_test(j);
        else if (a.pcol[j] == -5) a.pcol[j] = 20;
    }
}

}  // namespace

extern "C" {

#if defined(KORVA_TEST_HOOKS)
double kxi_test_dual_resolve_iters(void) { return g_resolve_iters; }
void kxi_test_set_dual_solve(kxi_dual_solve_fn fn) { g_dual_solve = fn; }
#endif

int KXIoptimizeDual(KXmodel model, int method, int *status)
{
    const lt_time start = lt_get_cputime();
    (void)start;
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    if (model->model_state == KXI_STATUS_UNLOADED) return KXERR_NO_MODEL_DATA;
    if (status) *status = KXI_STATUS_UNKNOWN;
#if defined(KORVA_TEST_HOOKS)
    g_resolve_iters = -1.0;
#endif
    SplexPam *sp = model->SplexPam;
    sp->dual_sub = 1;
    int kept_p = 0, kept_pre = 0, kept_scale = 0, iusol = 0;
    (void)KXgetModelIntParameter(model, KX_IPARAM_PROB_TO_SOLVE, &kept_p);
    (void)KXgetModelIntParameter(model, KX_IPARAM_LP_PRELEVEL, &kept_pre);
    (void)KXgetModelIntParameter(model, KX_IPARAM_LP_SCALE, &kept_scale);
    (void)KXsetModelIntParameter(model, KX_IPARAM_PROB_TO_SOLVE, 1);
    (void)KXgetModelIntParameter(model, KX_IPARAM_SOLVER_IUSOL, &iusol);

    int rc = 0, ds = KXI_STATUS_UNKNOWN;
    bool resolve = false;
    DualCounts dc;
    Arrays a;
    KXmodel dual = KXcreateModel(model->env, &rc);
    if (!dual) {
        if (rc == 0) rc = KXERR_OUT_OF_MEMORY;
        goto restore;
    }
    if ((rc = KXgetDualModel(model, dual)) != 0) goto restore;
    if (IntMalloc(&a.dcol, static_cast<uint64_t>(dual->n_vars) + 1, __FILE__, __LINE__) ||
        IntMalloc(&a.drow, static_cast<uint64_t>(dual->n_cons) + 1, __FILE__, __LINE__) ||
        IntMalloc(&a.pcol, static_cast<uint64_t>(model->n_vars) + 1, __FILE__, __LINE__) ||
        IntMalloc(&a.prow, static_cast<uint64_t>(model->n_cons) + 1, __FILE__, __LINE__) ||
        DoubleMalloc(&a.y, static_cast<uint64_t>(dual->n_cons) + 1, __FILE__, __LINE__)) {
        rc = KXERR_OUT_OF_MEMORY;
        goto restore;
    }

    (void)KXsetModelIntParameter(dual, KX_IPARAM_SOLVER_IUSOL, 0);
    rc = solve_dual(dual, method, &ds);
    if (dual->sol) {
        dc.method = dual->sol->method;
        if (model->sol) model->sol->method = dc.method;
    }
    if (rc != 0) goto finish_dual;
    if (!model->sol && (rc = KXallocateSolution(model)) != 0) goto finish_dual;
    {
        const bool no_basis = !dual->sol || dual->sol->basic_status == KXI_STATUS_UNLOADED;
        switch (ds) {
        case 1:
            if (no_basis) {
                rc = KXERR_UNKNOWN_SOLVER_TYPE;
                goto finish_dual;
            }
            break;
        case 2: model->sol->model_status = dual->sol->model_status; break;
        case 3: case 4: case 6:
            // An infeasible dual leaves the primal infeasible or unbounded.
            model->sol->model_status = model->sol->primal_status = 6;
            if (no_basis) goto finish_dual;
            break;
        case 5: break;
        default: goto finish_dual;
        }
    }
    {
        const ModelSolution *s = dual->sol;
        dc.sim = s->sim_iter;
        dc.bar = s->bar_iter;
        dc.nlp = s->nlp_iter;
        dc.refac[0] = s->refac_ok;
        dc.refac[1] = s->refac_stab;
        dc.refac[2] = s->refac_total;
    }
    {
        const int brc = KXgetBasis(dual, a.dcol, a.drow);
        const int yrc = brc == 0 ? KXgetDualSolution(dual, a.y) : brc;
        if (yrc != 0) {
            if (talk(model)) {
                KXlogmod(model, 1, "\nWarning: failed to retrieve the dual basis (error %d).", yrc);
                KXlogmod(model, 1, "\nWarning: warm start is not available for primal problem.");
            }
        } else {
            build_primal_basis(model, dual, a);
            if (talk(model) && model->log_relay)
                model->log_relay(model, "\n\nConstructing a primal basis from the explicit dual...\n", model->log_data);
            const int lrc = KXloadBasis(model, a.pcol, a.prow);
            if (lrc != 0 && talk(model)) {
                KXlogmod(model, 1, "\nWarning: failed to load the primal basis (error %d).", lrc);
                KXlogmod(model, 1, "\nWarning: warm start is not available for primal problem.");
            }
        }
    }

finish_dual:
    if (dual && dual->sol) dc.elapsed = dual->sol->elapsed;
    KXdeleteModel(&dual);
    if (rc == 0 && model->sol) {
        ModelSolution *s = model->sol;
        s->carry_nlp_iter += dc.nlp;
        s->carry_bar_iter += dc.bar;
        s->carry_sim_iter += dc.sim;
        for (int k = 0; k < 3; ++k) s->carry_refac[k] += dc.refac[k];
    }
    if (rc == 0) {
        (void)KXgetModelIntParameter(model, KX_IPARAM_SOLVER_IUSOL, &iusol);
        resolve = ds == 1 || ds == 2 || ((ds == 3 || ds == 4 || ds == 6) && iusol != 0);
    }
    if (resolve) {
        (void)KXsetModelIntParameter(model, KX_IPARAM_LP_PRELEVEL, 0);
        (void)KXsetModelIntParameter(model, KX_IPARAM_LP_SCALE, 0);
        rc = KXoptimize(model, method, status);
#if defined(KORVA_TEST_HOOKS)
        if (model->sol) g_resolve_iters = model->sol->sim_iter - dc.sim;  // the dual's count is carried in
#endif
    }

restore:
    (void)KXsetModelIntParameter(model, KX_IPARAM_PROB_TO_SOLVE, kept_p);
    (void)KXsetModelIntParameter(model, KX_IPARAM_LP_PRELEVEL, kept_pre);
    (void)KXsetModelIntParameter(model, KX_IPARAM_LP_SCALE, kept_scale);
    if (model->sol) {
        ModelSolution *s = model->sol;
        s->elapsed = lt_add_time(&s->elapsed, &dc.elapsed);
        if (dc.method) s->method = dc.method;
        s->carry_nlp_iter = s->carry_bar_iter = s->carry_sim_iter = 0;
        s->carry_refac[0] = s->carry_refac[1] = s->carry_refac[2] = 0;
    }
    sp->dual_sub = 0;
    if (model->callback && model->sol) {
        const int loc = dc.method == KX_METHOD_BARRIER + 1 ? 2 : dc.method == KX_METHOD_DSIMPLEX + 1 ? 1 : 0;
        model->sol->in_final_cb = 1;
        (void)kxi_progress_check(model, loc, 0);
        model->sol->in_final_cb = 0;
    }
    if (dual) KXdeleteModel(&dual);
    if (status && model->sol) *status = model->sol->model_status;
    return rc;
}

}  // extern "C"
