/* One LP solve: method choice with warm start, the simplex run, and the
 * recovery loop that re-solves with other scaling and warm-start settings
 * when the event check finds the result unreliable. */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "env/memory.h"
#include "env/run_control.h"
#include "iis/iis_pam.h"
#include "lpsolve/spx_driver.h"
#include "model/model.h"
#include "model/model_results.h"
#include "model/model_stats.h"
#include "model/profiler.h"
#include "lpsolve/spx_driver_internal.h"
#include "nlp/gop_pam.h"
#include "optimize/lp_diagnostics.h"
#include "optimize/lp_driver.h"
#include "optimize/lp_neighbours.h"
#include "simplex/bases.h"
#include "simplex/lpini.h"
#include "simplex/splex_pam.h"
#include "simplex/spx_solve.h"

namespace {

#if defined(KORVA_TEST_HOOKS)
kxi_lp_simplex_fn g_simplex = nullptr;
#endif

int run_simplex(KXmodel model, int method, bool reopt)
{
#if defined(KORVA_TEST_HOOKS)
    if (g_simplex) return g_simplex(model, method, reopt ? 1 : 0);
#endif
    return reopt ? KXsplexReoptimize(model, method) : KXsplexOptimize(model, method);
}


/* Profiler bits of KX_IPARAM_PROFILER_LEVEL read here. */
constexpr int kProfBasisCheck = 2 | 4 | 128; /* timing of the basis check */
constexpr int kProfBasisError = 4 | 128;     /* count of instances it discards */

bool profiling(KXmodel model, int bits) { return (kxi_lp_iparam(model, KX_IPARAM_PROFILER_LEVEL) & bits) != 0; }

/* Grows a pivot-activity array to `need` entries, new entries zero. */
int grow_counts(int **arr, int *cap, int need)
{
    if (need <= 0 || (*arr && *cap >= need)) return 0;
    int *grown = nullptr;
    if (IntCalloc(&grown, static_cast<uint64_t>(need), __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    if (*arr && *cap > 0) std::memcpy(grown, *arr, sizeof(int) * static_cast<size_t>(*cap));
    KXI_Free(arr);
    *arr = grown;
    *cap = need;
    return 0;
}

int progress_check(KXmodel model, int location, int top)
{
    ModelSolution *s = model->sol;
    if (!s) return 0;
    s->in_final_cb = 1;
    const int r = timelapsed(model, s->solve_start, location, top, -1.0);
    s->in_final_cb = 0;
    return r < 0 ? KXERR_USER_INTERRUPT : 0;
}

/* Compares the model's basis statuses with the resident instance's; the
 * number of mismatches, -1 for a wrong basic count, 0 when they agree. */
int check_basis_glp(KXmodel model)
{
    const glp *g = model->glp;
    const ModelSolution *s = model->sol;
    if (!g || !s || !s->col_status || !s->row_status || !g->cbas) return 0;
    const int n = model->n_vars < g->n ? model->n_vars : g->n;
    const int m = model->n_cons < g->m ? model->n_cons : g->m;
    int k = 0, errors = 0;
    bool stop = false;
    for (int j = 0; j < n && !stop; ++j) {
        const int ms = s->col_status[j], is = g->cbas[j];
        const bool swapped = g->cneg && g->cneg[j];
        switch (ms) {
        case -1:
            if (!(is == -1 || (swapped && is == -2))) ++errors, stop = true;
            break;
        case -2:
            if (!(is == -2 || (swapped && is == -1))) ++errors, stop = true;
            break;
        case -3:
            if (is != -3) ++errors, stop = true;
            break;
        case -4: {
            const double x = s->x ? s->x[j] : 0.0, l = model->lower[j], u = model->upper[j];
            if (x >= l && x <= u) {
                if (is != -3) ++errors, stop = true;
            } else if (x < l) {
                if (is != -1) ++errors;
            } else {
                const int want = std::fabs(l) > std::fabs(u) ? -2 : -1;
                if (is != want) ++errors;
            }
            break;
        }
        default:
            if (ms >= 0) {
                if (is < 0) {
                    ++errors, stop = true;
                } else if (k < m) {
                    ++k;
                } else {
                    stop = true;
                }
            } else {
                stop = true;
            }
        }
    }
    for (int i = 0; i < m && !stop; ++i) {
        const int ms = s->row_status[i], is = g->cbas[g->n + i];
        if (ms == -1) {
            const bool ok = is == -1 || is == -4 || (is == -2 && model->con_type[i] == 'E');
            if (!ok) ++errors, stop = true;
        } else if (ms >= 0) {
            if (k < m) {
                if (is < 0) ++errors, stop = true;
                ++k;
            }
        } else {
            stop = true;
        }
    }
    if (errors == 0 && k != model->n_cons) errors = -1;
    if (errors) {
        int level = 0;
        KXgetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, &level);
        if (level > 0)
            KXlogmod(model, 1, "\nWarning: check_basis_glp failed (#errors=%d, k=%d, n_cons=%d, m=%d) ", errors, k,
                     model->n_cons, g->m);
    }
    return errors;
}

void discard_instance(KXmodel model)
{
    if (model->glp) {
        freeglp(model->glp);
        model->glp = nullptr;
    }
    if (model->SplexPam) model->SplexPam->instance_reused = 0;
}

/* The basis check, timed in the profiler table on request. */
int timed_check_basis(KXmodel model)
{
    const bool timed = profiling(model, kProfBasisCheck);
    if (timed) kxi_prof_tic(model, KXI_PROF_CHECK_BASIS);
    const int errors = check_basis_glp(model);
    if (timed) kxi_prof_toc(model, KXI_PROF_CHECK_BASIS);
    return errors;
}

/* One outside solve, timed under the given profiler context. */
int outside_step(KXmodel model, int method, int context)
{
    kxi_prof_tic(model, context);
    int rc = optimizeExternalTask(model, method, 0);
    kxi_prof_toc(model, context);
    kxi_ext_set_int(model, KX_IPARAM_SOLVER_RESTART, 0);
    return rc;
}

void show_histogram(KXmodel model)
{
    if (!model->pivact_col) {
        KXlogmod(model, 1, "\nWarning: pivot activity is not available for current model.\n");
        return;
    }
    int level = 0;
    KXgetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, &level);
    if (level == 0 && model->glp) level = model->glp->prtfg;
    KXlogmod(model, level, "\nHistogram of pivot activity for current session.\n");
    kxi_histwork w{};
    kxi_glp_whist(model, model->pivact_col, "Col pivot act.", model->pivact_col_opt, model->pivact_row,
                  "Row pivot act.", 1.0, 1.0, w, level, 4);
    double total = 0, rt = 0, ct = 0;
    KXI_GetRankData(model, model->pivact_row, model->pivact_col, &total, &rt, &ct, 10, nullptr, nullptr, "piv_act", 1);
}

} // namespace

extern "C" {

int kxi_lp_top_level(KXmodel model)
{
    const SplexPam *sp = model->SplexPam;
    if (sp && (sp->mip_mode || sp->bnp_sub || sp->nlp_sub || sp->dual_sub || sp->aggr_sub || sp->stoc_sub ||
               sp->ga_sub || sp->prealg_sub || sp->cc_master || sp->sdp_master))
        return 0;
    if (model->GOPPam && model->GOPPam->gop_active) return 0;
    if (model->IISPam && model->IISPam->analysis_active) return 0;
    if (model->inst_loaded) return 0;
    return 1;
}

void kxi_lp_drop_instance(KXmodel model)
{
    /* The presolved copy goes with the solver memory: its instance first. */
    if (model->prep_model) discard_instance(model->prep_model);
    KXfreeSolverMemory(model);
    discard_instance(model);
}

int pick_imethod_lp(KXmodel model, int e, int method, int *chosen)
{
    if (!model || !chosen) return KXERR_ILLEGAL_NULL_POINTER;
    const bool ext = kxi_lp_iparam(model, KX_IPARAM_SPLEX_USE_EXTERNAL) != 0;
    /* An instance built before rows or columns changed cannot continue. */
    if (model->glp && (model->glp->m != model->n_cons || model->glp->n < model->n_vars)) discard_instance(model);
    const bool resident = ext ? model->ext_task != nullptr : model->glp != nullptr;
    int m0 = method;
    if (method == 0) {
        const bool analysis = model->IISPam && model->IISPam->analysis_active && (model->iis_info || model->ius_info);
        m0 = analysis && !resident ? 1 : 2;
    }
    const bool restart = kxi_lp_iparam(model, KX_IPARAM_SOLVER_RESTART) != 0;
    if (restart) {
        if (resident && ext)
            kxi_ext_set_int(model, KX_IPARAM_SOLVER_RESTART, 1);
        else
            kxi_lp_drop_instance(model);
    }
    ModelSolution *s = model->sol;
    if (!restart && s && (s->basic_status == 14 || s->basic_status == 2) && s->col_status && s->row_status) {
        if (ext) {
            if (int rc = kxi_ext_load_basis(model)) {
                *chosen = method;
                return rc;
            }
        } else {
            kxi_spx_count_event(model, "#calls to setup_basic");
            if (!model->glp) {
                kxi_spx_count_event(model, "#calls to setup_basic+newglp");
                int err = 0;
                glp *g = lpini(model, model->obj_sense, model->n_cons, model->n_vars, model->obj_const,
                               model->obj_coef, model->col_beg, model->col_len, model->row_ndx, model->coef,
                               model->rhs, model->lower, model->upper, model->con_type, &err);
                if (!g) return err ? err : KXERR_OUT_OF_MEMORY;
                model->glp = g;
            }
            glp *g = model->glp;
            int basics = 0;
            const int rc = kxi_load_basis(g, s->row_status, model->n_cons, s->col_status, model->n_vars, &basics);
            if (rc == 0 && basics == g->m) {
                /* The loaded basis is the start; the instance's identity
                 * setter would replace it by the slack basis. */
                g->niter = 1;
                g->xstat = XSTAT_CONT;
                g->slackbas = 0;
            } else {
                kxi_lp_drop_instance(model);
            }
            if (rc) return rc;
        }
    }
    if (e <= 0) {
        *chosen = m0;
    } else if (!s) {
        *chosen = e == KXI_EVENT_DUAL_INFEAS ? 1 : 2;
    } else if (s->pinfeas < kxi_lp_dparam(model, KX_DPARAM_SOLVER_FEASTOL, 1e-7)) {
        *chosen = 1;
    } else {
        *chosen = s->dinfeas < kxi_lp_dparam(model, KX_DPARAM_SOLVER_OPTTOL, 1e-7) ? 2 : 1;
    }
    return 0;
}

int ydo_the_lp_opt(KXmodel model, int method)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    const int top = kxi_lp_top_level(model);
    if (grow_counts(&model->pivact_col, &model->pivact_col_cap, std::max(model->n_vars, model->n_vars_cap)) ||
        grow_counts(&model->pivact_row, &model->pivact_row_cap, std::max(model->n_cons, model->n_cons_cap)))
        return KXERR_OUT_OF_MEMORY;
    if (model->n_cons == 0 || model->n_vars == 0)
        return KXtrivialOptimizer(model);

    SplexPam *sp = model->SplexPam;
    const int external = kxi_lp_iparam(model, KX_IPARAM_SPLEX_USE_EXTERNAL);
    int result = 0;
    if (method == 3 || method == 14) {
        if (method == 14 && !external) return KXERR_NOT_SUPPORTED;
        if (external) {
            result = outside_step(model, method, KXI_PROF_EXT_BARRIER);
        } else {
            if (!model->sol)
                if (int rc = KXallocateSolution(model)) return rc;
            model->sol->method = 3 + 1;
            KXsetModelIntParameter(model, KX_IPARAM_SOLVER_RESTART, 0);
            result = BarrierOptimizer(model, kxi_lp_iparam(model, KX_IPARAM_LP_PRINTLEVEL), kxi_lp_iparam(model, KX_IPARAM_LP_PRELEVEL));
        }
        if (result == 0) {
            model->running_solver = 2;
            if (model->sol && timelapsed(model, model->sol->solve_start, 2, top, -1.0) < 0)
                result = KXERR_USER_INTERRUPT;
            model->running_solver = 0;
        }
    } else if (method != 0 && method != 1 && method != 2 && method != 11) {
        return KXERR_UNKNOWN_SOLVER_TYPE;
    } else {
        if (!model->sol)
            if (int rc = KXallocateSolution(model)) return rc;
        if (sp) sp->lp_drv = 1;
        /* the progress queries of a callback see an LP solve in progress */
        struct Running {
            KXmodel m;
            ~Running() { m->lp_running = 0; }
        } running{model};
        model->lp_running = 1;
        int m = method;
        if (int rc = pick_imethod_lp(model, -1, method, &m)) {
            if (sp) sp->lp_drv = 0;
            return rc;
        }
        ModelSolution *s = model->sol;
        s->method = m + 1;
        s->method_asked = method;
        const int saved_scale = kxi_lp_iparam(model, KX_IPARAM_LP_SCALE, -1);
        KXsetModelIntParameter(model, KX_IPARAM_SOLVER_RESTART, 0);
        if (external) {
            result = outside_step(model, m, KXI_PROF_EXT_FREE);
        } else {
            if (model->glp) {
                model->glp->niter = 0;
                model->glp->niter0 = s->carry_sim_iter;
                result = run_simplex(model, m, true);
            } else {
                kxi_lp_drop_instance(model);
                result = run_simplex(model, m, false);
            }
            if (result == KXERR_OUT_OF_MEMORY) {
                if (sp) sp->lp_drv = 0;
                return result;
            }
            int e = do_the_event_check(model, result);
            int p = 0;
            int print = kxi_lp_iparam(model, KX_IPARAM_LP_PRINTLEVEL);
            while (e != 0) {
                s = model->sol;
                if (s && model->glp) {
                    s->carry_sim_iter += model->glp->niter;
                    update_lufact_count(model, model->glp);
                    update_lubase_count(model, model->glp);
                }
                if (s) s->primal_status = s->model_status = 12;
                KXsetModelIntParameter(model, KX_IPARAM_LP_SCALE, -1);
                KXsetModelIntParameter(model, KX_IPARAM_SOLVER_RESTART, 0);
                if (e == KXI_EVENT_SINGULAR_START || e == KXI_EVENT_UNSTABLE_UNSCALED) {
                    if (e == KXI_EVENT_UNSTABLE_UNSCALED) p = 4;
                    kxi_lp_drop_instance(model);
                    KXsetModelIntParameter(model, KX_IPARAM_SOLVER_RESTART, 1);
                    pick_imethod_lp(model, e, m, &m);
                } else {
                    kxi_lp_drop_instance(model);
                    static const int kScale[4] = {0, 1, 1, 0};
                    static const int kRestart[4] = {0, 0, 1, 1};
                    static const char *const kWarn[4] = {
                        "\nWarning: scaling off, warm-start on", "\nWarning: scaling on, warm-start on",
                        "\nWarning: scaling on, warm-start off", "\nWarning: scaling off, warm-start off"};
                    if (p >= 3) p = 3;
                    KXsetModelIntParameter(model, KX_IPARAM_LP_SCALE, kScale[p]);
                    KXsetModelIntParameter(model, KX_IPARAM_SOLVER_RESTART, kRestart[p]);
                    if (print > 0) KXlogmod(model, 1, "%s", kWarn[p]);
                    double cutoff = 0.0;
                    const bool keep_cutoff = p == 0 && e == KXI_EVENT_CUTOFF_DUAL_INFEAS;
                    if (keep_cutoff) KXgetModelDouParameter(model, KX_DPARAM_SOLVER_CUTOFFVAL, &cutoff);
                    if (keep_cutoff) KXsetModelDouParameter(model, KX_DPARAM_SOLVER_CUTOFFVAL, cutoff);
                    pick_imethod_lp(model, e, m, &m);
                }
                if (model->glp) {
                    model->glp->niter = 0;
                    model->glp->niter0 = s->carry_sim_iter;
                }
                result = run_simplex(model, m, model->glp != nullptr);
                if (result != 0) {
                    const bool reused = sp && sp->instance_reused;
                    if (reused || (model->glp && timed_check_basis(model) != 0)) {
                        discard_instance(model);
                        if (profiling(model, kProfBasisError)) {
                            kxi_prof_tic(model, KXI_PROF_ERROR_BASIS);
                            kxi_prof_toc(model, KXI_PROF_ERROR_BASIS);
                        }
                    }
                    if (result == KXERR_OUT_OF_MEMORY) {
                        KXsetModelIntParameter(model, KX_IPARAM_LP_SCALE, saved_scale);
                        if (sp) sp->lp_drv = 0;
                        return result;
                    }
                }
                ++p;
                e = do_the_event_check(model, result);
                if (p > 3) break;
            }
            if (e != 0 && print > 0)
                KXlogmod(model, 1, "\nWarning: LP solve kept its last result after recovery (event %d)", e);
        }
        KXsetModelIntParameter(model, KX_IPARAM_LP_SCALE, saved_scale);
        s = model->sol;
        if (s && model->glp) {
            /* a fresh instance of a retry carries none of the earlier runs */
            s->sim_iter = std::max(model->glp->niter0, s->carry_sim_iter) + model->glp->niter;
            s->carry_sim_iter = 0;
            update_lufact_count(model, model->glp);
            model->glp->niter = model->glp->niter0 = 0;
        }
        if (progress_check(model, m == 1 ? 0 : 1, top)) result = KXERR_USER_INTERRUPT;
        if (sp) sp->lp_drv = 0;
    }
    if (kxi_lp_iparam(model, KX_IPARAM_PROFILER_LEVEL) & 512) show_histogram(model);
    return result;
}

#if defined(KORVA_TEST_HOOKS)
void kxi_test_set_lp_simplex(kxi_lp_simplex_fn fn) { g_simplex = fn; }
#endif

} // extern "C"
