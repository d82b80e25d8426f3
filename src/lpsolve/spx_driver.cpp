/* The simplex solve driver: the entry of the simplex engine for one linear
 * model, the translation of simplex return codes, the switch between the
 * primal and the dual simplex and the loop that keeps switching while a run
 * asks for the other variant. */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "env/memory.h"
#include "lpsolve/lp_presolve.h"
#include "lpsolve/spx_driver.h"
#include "lpsolve/spx_driver_internal.h"
#include "lu/lu_dispatch.h"
#include "model/art_columns.h"
#include "model/model.h"
#include "model/profiler.h"
#include "model/model_results.h"
#include "model/model_stats.h"
#include "simplex/bases.h"
#include "simplex/dual.h"
#include "simplex/lpini.h"
#include "simplex/primal.h"
#include "simplex/splex_pam.h"
#include "simplex/spx_solve.h"

namespace {

constexpr int kSiftBit = 16;
constexpr int kEventCounters = 2048;
constexpr int kMaxSwitchRuns = 10;

#if defined(KORVA_TEST_HOOKS)
kxi_spx_run_fn g_runner = nullptr;
kxi_spx_solve_fn g_solve = nullptr;
kxi_spx_prep_fn g_prep = nullptr;
#endif

int run_prep(KXmodel model, int method, int **basis, double **values, int *solved, int *state)
{
#if defined(KORVA_TEST_HOOKS)
    if (g_prep) return g_prep(model, method, basis, values, solved, state);
#endif
    return prepOptimize(model, method, basis, values, solved, state, nullptr);
}

int run_dual(glp *g)
{
#if defined(KORVA_TEST_HOOKS)
    if (g_runner) return g_runner(g, 1);
#endif
    return dsimplex(g);
}

int run_primal(glp *g)
{
#if defined(KORVA_TEST_HOOKS)
    if (g_runner) return g_runner(g, 0);
#endif
    return g->iusol ? psimplex_phase1_mode(g) : psimplex(g);
}

int run_solve(glp *g, KXmodel model, int state)
{
#if defined(KORVA_TEST_HOOKS)
    if (g_solve) return g_solve(g, model, state);
#endif
    return kxi_spx_solve(g, model, state);
}

void set_model_status(KXmodel model, int status)
{
    if (model && model->sol) model->sol->model_status = status;
}

/* The statistics block of a finished run. */
void log_statistics(KXmodel model, glp *g)
{
    const int lv = g->prtfg;
    const int m = g->m, n = g->n;
    const double N = g->niter;
    const double F = g->nfact;
    KXlogmod(model, lv, "\niters/fact          = %8g", F > 0 ? N / F : 0.0);
    KXlogmod(model, lv, "\npivrow (s/d)        = %8d/%-8d", g->alpharow.nsparse, g->alpharow.ndense);
    KXlogmod(model, lv, "\npivcol (s/d)        = %8d/%-8d", g->pivcol.nsparse, g->pivcol.ndense);
    KXlogmod(model, lv, "\nbinvi  (s/d)        = %8d/%-8d", g->binvi.nsparse, g->binvi.ndense);
    KXlogmod(model, lv, "\nblist  (s/d)        = %8d/%-8d", g->rlist.nsparse, g->rlist.ndense);
    KXlogmod(model, lv, "\ncalls to nrdcdiff   = %8d (%.1f per factor)", g->nrdcdiff,
             F > 0 ? g->nrdcdiff / F : 0.0);
    KXlogmod(model, lv, "\ncalls to full-pricer= %8d (%.1f iters per full-price)", g->nfullprice,
             N / (g->nfullprice + 1.0));
    KXlogmod(model, lv, "\npivcol.len (avr)    = %8.1f/%-8d", g->pcolaltot / (0.001 + N), m);
    KXlogmod(model, lv, "\npcolal (last fact.) = %8.1f/%-8d (%4.2f)", g->pcolalv, m,
             m > 0 ? 100.0 * g->pcolalv / m : 0.0);
    KXlogmod(model, lv, "\npivrow.len (avr)    = %8.1f/%-8d", g->sumprow / (0.001 + N), m + n);
    KXlogmod(model, lv, "\nprowal (last fact.) = %8.1f/%-8d (%4.2f)", g->avgprow, m + n,
             m + n > 0 ? 100.0 * g->avgprow / (m + n) : 0.0);
    KXlogmod(model, lv, "\nbinvi (avr)         = %8.1f/%-8d", N > 0 ? g->sumbinvi / N : 0.0, m);
    KXlogmod(model, lv, "\nbinvi-f (avr)       = %8.1f/%-8d", N > 0 ? g->binvifsum / N : 0.0, m);
    const double mm = static_cast<double>(m) * (m - 1);
    const int ln = KXI_lu_num_lnonz(g), un = KXI_lu_num_unonz(g), pn = KXI_lu_num_pnonz(g);
    KXlogmod(model, lv, "\nlnonz               = %8d (%4.2f)", ln, mm > 0 ? ln / mm : 0.0);
    KXlogmod(model, lv, "\nunonz               = %8d (%4.2f)", un, mm > 0 ? un / mm : 0.0);
    KXlogmod(model, lv, "\npnonz               = %8d (%4.2f)", pn, m > 0 ? static_cast<double>(pn) / m : 0.0);
    KXlogmod(model, lv, "\ncutoff flag1 count  = %8d (%4.2f)", g->ncutoff1, N > 0 ? g->ncutoff1 / N : 0.0);
    KXlogmod(model, lv, "\ncutoff flag2 count  = %8d (%4.2f)", g->ncutoff2, N > 0 ? g->ncutoff2 / N : 0.0);
}

double largest_cost(KXmodel model)
{
    if (model->stats && model->stats->c_max > 0.0) return model->stats->c_max;
    double c = 0.0;
    for (int j = 0; j < model->n_vars; ++j) c = std::max(c, std::fabs(model->obj_coef[j]));
    return c;
}

void release_instance(KXmodel model)
{
    freeglp(model->glp);
    model->glp = nullptr;
}

} // namespace

extern "C" {

int kxi_spx_is_scaled(const glp *g)
{
    return (g->spxflags & SPXF_SCALED) && g->scal > 0 && g->rscal && g->cscal;
}

int kxi_spx_count_event(KXmodel model, const char *name)
{
    /* The event counters are kept in the model's counter table, found by
     * their names in the built-in schema; without a table nothing is
     * counted. */
    if (!model || !name || !model->SplexPam || !(model->SplexPam->profiler_level & kEventCounters)) return 0;
    if (!model->counters) return 0;
    const counter_entry *schema = KXIcounterSchema();
    for (int id = 0; id < KXI_PROF_LAST; ++id) {
        if (std::strcmp(schema[id].name, name) != 0) continue;
        kxi_prof_count_event(model, id);
        return static_cast<const counter_entry *>(model->counters)[id].count;
    }
    return 0;
}

int kxi_spx_ret2err(glp *g, int code)
{
    int err = 0;
    switch (code) {
    case 2: err = KXERR_OUT_OF_MEMORY; break;
    case 3: err = KXERR_NUMERIC_INSTABILITY; break;
    case 9: err = KXERR_USER_INTERRUPT; break;
    case 10: err = KXERR_LP_POOL_FULL; break;
    default: return 0;
    }
    KXmodel model = g ? g->model : nullptr;
    if (model) {
        set_model_status(model, 14);
        model->err_optim = err;
    }
    return err;
}

void kxi_spx_switch_pord(glp *g)
{
    if (!g) return;
    if (g->pord) {
        g->pord = 0;
        kxi_spx_count_event(g->model, "spx number of switches to psim");
    } else {
        g->pord = 1;
        kxi_spx_count_event(g->model, "spx number of switches to dsim");
    }
}

int kxi_spx_switch_loop(glp *g)
{
    if (!g) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel model = g->model;
    const bool reopt = (g->spxflags & SPXF_REOPT) != 0;
    const char *prefix = reopt ? "(Reopt) " : "";
    int runs = 0;
    while (g->xstat == XSTAT_SWITCH) {
        if (runs == kMaxSwitchRuns) {
            set_model_status(model, reopt ? 12 : 14);
            if (model) model->err_optim = KXERR_NUMERIC_INSTABILITY;
            if (g->prtfg) {
                KXlogmod(model, g->prtfg, "\nWARNING: Simplex %sfailed to recover from stat=%d, #pass=%d", prefix,
                         XSTAT_SWITCH, runs + 1);
                KXlogmod(model, g->prtfg, "\nWARNING: Simplex will return numerical instability");
            }
            return KXERR_NUMERIC_INSTABILITY;
        }
        ++runs;
        if (g->prtfg) KXlogmod(model, g->prtfg, "\nRecovering %sfrom stat=%d, #pass=%d", prefix, XSTAT_SWITCH, runs);
        g->xstat = XSTAT_CONT;
        kxi_spx_switch_pord(g);
        int code;
        if (g->pord) {
            if (!reopt) {
                g->dprice = 3;
                if (g->prtfg) KXlogmod(model, g->prtfg, "\nUsing dprice=%d in switch-loop", 3);
            }
            code = run_dual(g);
        } else {
            code = run_primal(g);
        }
        const int err = kxi_spx_ret2err(g, code);
        if (err) return err;
    }
    return 0;
}

void KXsplexResetTime(KXmodel model)
{
    if (!model) return;
    const lt_time now = lt_get_cputime();
    if (model->glp) model->glp->time = now;
    if (model->sol) model->sol->solve_start = now;
}

int KXsplexOptimize(KXmodel model, int method)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    SplexPam *pam = model->SplexPam;
    if (!pam) return KXERR_INTERNAL_ERROR;
    model->err_optim = 0;
    if (!model->sol) {
        const int r = KXallocateSolution(model);
        if (r) return r;
    }
    /* a record nobody stamped would make every time limit look spent */
    if (model->sol->solve_start.sec == 0 && model->sol->solve_start.msec == 0)
        model->sol->solve_start = lt_get_cputime();
    const lt_time start = model->sol->solve_start;
    const int calls = kxi_spx_count_event(model, "#calls to KXsplexOptimize");

    /* 2. header */
    const bool talk = pam->lp_prtfg != 0 || pam->lp_printlevel > 0;
    const int lv = pam->lp_prtfg ? pam->lp_prtfg : pam->lp_printlevel;
    if (talk) {
        double timlim = -99.0;
        if (pam->lp_prtfg != 3 && KXgetModelDouParameter(model, KX_DPARAM_SOLVER_TIMLMT, &timlim) != 0) timlim = -1.0;
        KXlogmod(model, lv,
                 "\nOptimizing model (rows:%d, cols:%d, nnz:%d, cnt:%d, itrlim:%g, timlim:%g) ... ",
                 model->n_cons, model->n_vars, model->n_nonz, calls, pam->lp_itrlmt, timlim);
    }

    /* 3. sifting by method */
    bool xmode_set = false;
    if (method == KX_METHOD_SPRINT) {
        if (!(pam->lp_xmode & kSiftBit)) {
            const int r = KXupdate_bitmask_on(model, KX_IPARAM_LP_XMODE, kSiftBit);
            if (r) {
                if (!model->err_optim) model->err_optim = r;
                return r;
            }
            xmode_set = true;
        }
        method = KX_METHOD_PSIMPLEX;
    }
    const bool sifting = (pam->lp_xmode & kSiftBit) != 0;

    int result = 0;
    int *basis = nullptr;
    double *values = nullptr;
    int solved = 0, state = -1;
    glp *g = nullptr;

    /* 4. artificial columns of sifting */
    if (sifting) {
        const double M = std::max(std::sqrt(static_cast<double>(model->n_vars)) * largest_cost(model), pam->lp_bigm);
        result = KXaddArtColumns(model, 0, M);
        if (result) goto finish;
        int base = 0;
        KXI_get_base_printlevel(model, &base);
        KXI_DisplayBaseSize(model, base > 0);
    }

    /* 5. simplex-own presolve */
    if (pam->presolve_mode != 0) {
        result = run_prep(model, method, &basis, &values, &solved, &state);
        if (result || solved) goto finish;
    }

    /* 6. the instance of the full LP */
    if (model->glp) release_instance(model);
    {
        int err = 0;
        g = lpini(model, model->obj_sense, model->n_cons, model->n_vars, model->obj_const, model->obj_coef,
                  model->col_beg, model->col_len, model->row_ndx, model->coef, model->rhs, model->lower,
                  model->upper, model->con_type, &err);
    }
    if (!g) {
        set_model_status(model, 14);
        model->err_optim = KXERR_OUT_OF_MEMORY;
        result = KXERR_OUT_OF_MEMORY;
        goto finish;
    }
    model->glp = g;

    /* 7. run state */
    g->time = start;
    g->spxflags &= ~0xF;
    g->pord = method == KX_METHOD_DSIMPLEX ? 1 : 0;

    /* 8. warm start from the postsolved basis */
    if (pam->presolve_mode != 0 && basis && values) {
        if (KXI_spx_loadbas(g, basis, values) != 0) {
            result = KXERR_OUT_OF_MEMORY;
            set_model_status(model, 14);
            model->err_optim = KXERR_OUT_OF_MEMORY;
        } else {
            if (pam->lp_prtfg > 1)
                KXlogmod(model, pam->lp_prtfg, "\nNumber of superbasic variables = %d.", g->nsuper);
            g->pord = 0;
        }
        KXI_Free(&basis);
        KXI_Free(&values);
    }

    if (result == 0) {
        /* 9, 10. solve */
        if (talk) KXlogmod(model, lv, "\nSolving...");
        if (sifting) {
            result = kxi_spx_sprint(g, model);
            g = model->glp;
        } else {
            result = run_solve(g, model, state);
        }
    }

    /* 11. report */
    if (g) {
        if (pam->lp_prtfg > 0) {
            log_statistics(model, g);
        } else if (pam->lp_printlevel > 0 && model->sol) {
            const ModelSolution *S = model->sol;
            KXlogmod(model, pam->lp_printlevel,
                     "\nFinished solving, status:%d, Objval:%g, Iter:%g, Feas:(%e,%e), Time:%.2f (o)\n",
                     S->primal_status, S->pobj, g->niter0 + g->niter, S->pinfeas, S->dinfeas,
                     static_cast<double>(lt_get_sec(S->elapsed)));
        }
    }

finish:
    /* 12. release on memory failure, sifting bit, first error */
    KXI_Free(&basis);
    KXI_Free(&values);
    if (result == KXERR_OUT_OF_MEMORY) release_instance(model);
    if (xmode_set) KXupdate_bitmask_off(model, KX_IPARAM_LP_XMODE, kSiftBit);
    if (result && model->err_optim == 0) model->err_optim = result;
    return result;
}

#if defined(KORVA_TEST_HOOKS)
void kxi_spx_test_set_runner(kxi_spx_run_fn fn) { g_runner = fn; }
void kxi_spx_test_set_solve(kxi_spx_solve_fn fn) { g_solve = fn; }
void kxi_spx_test_set_prep(kxi_spx_prep_fn fn) { g_prep = fn; }
#endif

} // extern "C"
