/* Presolve-and-solve preparation: the simplex-own presolve of a model's LP,
 * the solve of the reduced LP and its postsolve into a warm start for the
 * full LP (or the reduced LP handed back as a model). */
#include <algorithm>
#include <cstring>
#include <string>

#include "env/memory.h"
#include "env/timer.h"
#include "lpsolve/lp_presolve.h"
#include "lpsolve/spx_driver.h"
#include "model/model.h"
#include "model/model_results.h"
#include "simplex/coef_ranges.h"
#include "simplex/dual.h"
#include "simplex/lpini.h"
#include "simplex/primal.h"
#include "simplex/spx_diag.h"
#include "simplex/splex_pam.h"

namespace {

#if defined(KORVA_TEST_HOOKS)
kxi_prep_fn g_prep = nullptr;
#endif

int run_prep(KXmodel model, const blp *lp, const prep_settings *s, blp *red, rinfo *info)
{
#if defined(KORVA_TEST_HOOKS)
    if (g_prep) return g_prep(model, lp, s, red, info);
#endif
    return KXprep(model, lp, s, red, info);
}

/* Records of one call; released on every path. */
struct Records {
    blp *in = nullptr;
    blp *red = nullptr;
    prep_settings *settings = nullptr;
    rinfo *info = nullptr;

    ~Records() { release(); }
    void release()
    {
        if (in) {
            /* right-hand sides and bounds are the model's own */
            in->rhs = nullptr;
            in->lower = nullptr;
            in->upper = nullptr;
        }
        freeblp(in);
        freeblp(red);
        KXI_Free(&settings);
        freerinfo(info);
        in = red = nullptr;
        info = nullptr;
    }
};

double seconds_since(KXmodel model)
{
    const lt_time now = lt_get_realtime();
    const lt_time d = lt_diff_time(&now, &model->sol->solve_start);
    /* whole hundredths, counted in double: an unstamped record makes the
     * difference as large as the clock itself */
    return (static_cast<double>(d.sec) * 100.0 + d.msec / 10) * 0.01;
}

int build_input(KXmodel model, Records &r)
{
    const SplexPam *sp = model->SplexPam;
    const int m = model->n_cons, n = model->n_vars;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&r.in), sizeof(blp), __FILE__, __LINE__) ||
        KXI_BytesCalloc(reinterpret_cast<void **>(&r.red), sizeof(blp), __FILE__, __LINE__) ||
        KXI_BytesCalloc(reinterpret_cast<void **>(&r.settings), sizeof(prep_settings), __FILE__, __LINE__) ||
        KXI_BytesCalloc(reinterpret_cast<void **>(&r.info), sizeof(rinfo), __FILE__, __LINE__))
        return 2001;
    blp *in = r.in;
    int64_t nnz = 0;
    for (int j = 0; j < n; ++j) nnz += model->col_len[j];
    if (KX_CALLOC(DoubleMalloc, in->cost, n > 0 ? n : 1) || KX_CALLOC(IntMalloc, in->colbeg, n + 1) ||
        KX_CALLOC(IntMalloc, in->rowidx, nnz > 0 ? nnz : 1) || KX_CALLOC(DoubleMalloc, in->val, nnz > 0 ? nnz : 1) ||
        KX_CALLOC(IntMalloc, in->rtype, m > 0 ? m : 1))
        return 2001;
    const double sense = model->obj_sense == -1 ? -1.0 : 1.0;
    in->m = m;
    in->n = n;
    in->objconst = sense * model->obj_const;
    int pos = 0;
    for (int j = 0; j < n; ++j) {
        in->cost[j] = sense * model->obj_coef[j];
        in->colbeg[j] = pos;
        const int b = model->col_beg[j];
        for (int e = b; e < b + model->col_len[j]; ++e) {
            in->rowidx[pos] = model->row_ndx[e];
            in->val[pos] = model->coef[e];
            ++pos;
        }
    }
    in->colbeg[n] = pos;
    in->rhs = model->rhs;
    in->lower = model->lower;
    in->upper = model->upper;
    for (int i = 0; i < m; ++i) {
        const char t = model->con_type[i];
        in->rtype[i] = t == 'L' ? 1 : t == 'E' ? 0 : t == 'G' ? -1 : -2;
    }
    prep_settings *s = r.settings;
    s->infinity = sp->lp_infinity;
    s->feastol = sp->feastol;
    s->opttol = sp->opttol;
    s->zerotol = sp->aij_zerotol;
    s->fill = sp->presolve_fill;
    s->subst = sp->presolve_subst;
    s->dual = sp->presolve_dual;
    s->relax = sp->presolve_relax;
    return 0;
}

/* Statuses of a verdict that ends the solve: infeasible or unbounded. */
void set_verdict(ModelSolution *sol, bool dual_on, bool unbounded)
{
    if (dual_on) {
        sol->model_status = sol->primal_status = sol->dual_status = 6;
    } else {
        sol->model_status = sol->primal_status = unbounded ? 4 : 3;
        sol->dual_status = unbounded ? 3 : 4;
    }
}

glp *reduced_instance(KXmodel model, const blp *red, int *err)
{
    std::string types(static_cast<size_t>(red->m) + 1, '\0');
    for (int i = 0; i < red->m; ++i) {
        const int t = red->rtype[i];
        types[i] = t == 1 ? 'L' : t == 0 ? 'E' : t == -1 ? 'G' : 'N';
    }
    double k = red->objconst;
    if (model->obj_sense == -1) {
        for (int j = 0; j < red->n; ++j) red->cost[j] = -red->cost[j];
        k = -k;
    }
    return lpini(model, model->obj_sense, red->m, red->n, k, red->cost, red->colbeg, nullptr, red->rowidx, red->val,
                 red->rhs, red->lower, red->upper, types.data(), err);
}

int solve_reduced(glp *g, int method)
{
    g->pord = method == 2 ? 1 : 0;
    int rc = kxi_spx_ret2err(g, g->pord ? dsimplex(g) : psimplex(g));
    if (rc == 0 && g->xstat == XSTAT_SWITCH) rc = kxi_spx_switch_loop(g);
    return rc;
}

} // namespace

extern "C" {

#if defined(KORVA_TEST_HOOKS)
void kxi_test_set_prep(kxi_prep_fn fn) { g_prep = fn; }
#endif

int prepOptimize(KXmodel model, int method, int **basis, double **values, int *solved, int *state, KXmodel *output)
{
    if (!model || !model->SplexPam) return 2010;
    /* callers that only want the reduced model pass no result slots */
    int solved_local = 0, state_local = -1;
    if (!solved) solved = &solved_local;
    if (!state) state = &state_local;
    SplexPam *sp = model->SplexPam;
    if (!model->sol)
        if (int rc = KXallocateSolution(model)) return rc;
    ModelSolution *sol = model->sol;
    const int m = model->n_cons, n = model->n_vars;

    lt_time t0 = lt_get_realtime();
    double amax = 0.0, amin = 0.0, cmax = 0.0, cmin = 0.0;
    coemax1(n, m, model->col_beg, model->col_len, model->coef, model->obj_coef, &amax, &amin, &cmax, &cmin);
    const int print = sp->lp_printlevel;
    if (print != 0) {
        KXlogmod(model, print, "\nPresolving in low memory mode ...\n");
        KXlogmod(model, print, "\ntpre       ncons      nvars         nnzA      time");
        KXlogmod(model, print, "\n %s      %6u     %6u     %8u      %.2f", "ini", static_cast<unsigned>(m),
                 static_cast<unsigned>(n), static_cast<unsigned>(model->n_nonz), seconds_since(model));
    }
    if (sp->presolve_mode == 0) {
        *solved = 0;
        return 0;
    }

    Records rec;
    if (build_input(model, rec)) {
        sol->model_status = 12;
        return 2001;
    }
    const int64_t nnz = rec.in->colbeg[n];
    const int r = run_prep(model, rec.in, rec.settings, rec.red, rec.info);
    if (sp->lp_prtfg != 0) KXlogmod(model, sp->lp_prtfg, "\nPreprocessing retval:%d", r);

    const bool dual_on = rec.settings->dual != 0;
    if (r == 2 * (m + n)) {
        sol->model_status = 12;
        return 2001;
    }
    const blp *red = rec.red;
    bool fall_back = false;
    if (r != 0) {
        if (sp->iusol == 0) {
            sol->basic_status = 13;
            set_verdict(sol, dual_on, false);
            return 0;
        }
        /* an infeasible or unbounded model asked to be solved: the LP is
         * solved without the presolve (nothing reduced is left) */
        fall_back = true;
    } else if (red->m == 0 || red->n == 0) {
        fall_back = true;
    }
    if (!fall_back) {
        fall_back = sp->presolve_mode == 0 ||
                    (red->n > 0.9 * n && red->m > 0.95 * m && static_cast<double>(red->colbeg[red->n]) > 0.9 * nnz);
    }
    if (fall_back) {
        sp->presolve_mode = 0;
        *solved = 0;
        return 0;
    }

    const int m2 = red->m, n2 = red->n, nnz2 = red->colbeg[red->n];
    if (print != 0) {
        KXlogmod(model, print, "\n %s      %6u     %6u     %8u      %.2f\n", "end", static_cast<unsigned>(m2),
                 static_cast<unsigned>(n2), static_cast<unsigned>(nnz2), seconds_since(model));
        t0 = lt_get_realtime();
    }
    glp *const resident = model->glp;
    int err = 0;
    glp *g = reduced_instance(model, rec.red, &err);
    if (!g) {
        sol->model_status = 12;
        model->err_optim = 2001;
        *solved = 0;
        return 2001;
    }
    model->glp = g;
    g->pflags = 1;
    g->time = t0;
    sol->n_cons_red = m2;
    sol->n_vars_red = n2;
    sol->n_nonz_red = nnz2;

    int result = 0;
    const auto finish = [&]() {
        freeglp(g);
        model->glp = resident;
        return result;
    };

    if (output) {
        *output = glp2model(g, &err);
        *solved = 0;
        result = err;
        return finish();
    }

    result = solve_reduced(g, method);
    if (result != 0) {
        *solved = 0;
        return finish();
    }
    *state = g->xstat;
    if (sp->presolve_mode != 0) sol->sim_iter += g->niter;
    if (sp->lp_prtfg > 1)
        KXlogmod(model, sp->lp_prtfg, "\nExit status=%d, (#pivots=%d)\n", g->xstat, static_cast<int>(g->niter));

    const double q = (amax > 0.0 && cmax > 0.0) ? std::min(amin / amax, cmin / cmax) : 1.0;
    const bool trusted = g->iusol == 0 && q > 1e-8;
    switch (g->xstat) {
    case XSTAT_INF:
    case XSTAT_UNB:
        if (trusted) {
            set_verdict(sol, sp->presolve_dual != 0, g->xstat == XSTAT_UNB);
            *solved = 1;
            return finish();
        }
        break;
    case XSTAT_ITERLIM:
        sol->model_status = 14;
        model->err_optim = 2016;
        result = 2016;
        *solved = 1;
        return finish();
    case XSTAT_TIMELIM:
        sol->model_status = 14;
        model->err_optim = 2017;
        result = 2017;
        *solved = 1;
        return finish();
    case XSTAT_CUTOFF:
        sol->model_status = 10;
        *solved = 1;
        return finish();
    default: break;
    }

    int *bas = nullptr;
    double *x = nullptr;
    if (KX_CALLOC(IntMalloc, bas, m + n > 0 ? m + n : 1) || KX_CALLOC(DoubleMalloc, x, m + n > 0 ? m + n : 1)) {
        KXI_Free(&bas);
        KXI_Free(&x);
        sol->model_status = 12;
        result = 2001;
        return finish();
    }
    postsol(g, m, n, rec.info, bas, x);
    if (sp->presolve_mode == 1) {
        /* direct installation of the postsolved point */
        result = putsolution2(model, x, bas);
        if (result == 0) sol->model_status = 2;
        *solved = result == 0 ? 1 : 0;
        KXI_Free(&bas);
        KXI_Free(&x);
        return finish();
    }
    if (basis && values) {
        *basis = bas;
        *values = x;
    } else {
        KXI_Free(&bas);
        KXI_Free(&x);
    }
    *solved = 0;
    return finish();
}

} // extern "C"
