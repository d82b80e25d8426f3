/* KXoptimize: the one entry of every continuous solve. */
#include "optimize/dispatch.h"

#include <algorithm>

#include "env/memory.h"
#include "env/run_control.h"
#include "env/timer.h"
#include "iis/iis_pam.h"
#include "mip/bandb_pam.h"
#include "model/data_query.h"
#include "model/in_use.h"
#include "model/model.h"
#include "model/model_results.h"
#include "model/solution_summary.h"
#include "nlp/gop_pam.h"
#include "nlp/nlp_pam.h"
#include "optimize/lp_driver.h"
#include "optimize/solver_memory.h"
#include "simplex/splex_pam.h"

namespace {

constexpr int kLowMemoryPresolve = 8192;

#if defined(KORVA_TEST_HOOKS)
kxi_lp_road_fn g_lp_road = nullptr;
#endif

int lp_road_once(KXmodel m, int method)
{
#if defined(KORVA_TEST_HOOKS)
    if (g_lp_road) return g_lp_road(m, method);
#endif
    return KXoptimizeLP(m, method);
}

/* The counts that classify a model. */
struct ModelClass {
    int qc, cones, posd, nlp;
    bool linear() const { return nlp == 0 && qc == 0 && cones == 0 && posd == 0; }
};

ModelClass classify(KXmodel m)
{
    return ModelClass{m->qc_nnz, m->cone_nnz, m->nPOSD, m->nlp_nnz + m->n_nlp_obj};
}

/* What the call changed and must put back on the way out. */
struct Kept {
    cut_pool *pool = nullptr;
    int cuts_in_use = 0;
    int iusol = 0;
    int prelevel = 0;
    bool prelevel_changed = false;
    bool prelude_read = false;
    int ipm_threads = 0;
};

int get_i(KXmodel m, int id, int *v) { return KXgetModelIntParameter(m, id, v); }

void put_back_params(KXmodel m, const Kept &k)
{
    if (k.prelude_read) {
        (void)KXsetModelIntParameter(m, KX_IPARAM_IPM_NUM_THREADS, k.ipm_threads);
        (void)KXsetModelIntParameter(m, KX_IPARAM_SOLVER_IUSOL, k.iusol);
    }
    if (k.prelevel_changed) {
        (void)KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, k.prelevel);
        m->SplexPam->presolve_mode = 0;
    }
}

enum class Prelude { GoOn, Concurrent, Failed };

/* The threading prelude of a top-level call; may raise the interior-point
 * threads.  *rc receives the code of a failure. */
Prelude threading_prelude(KXmodel m, int method, const ModelClass &mc, Kept &k, int *rc)
{
    int nt = 1, mode = -1, dtype = 1;
    if ((*rc = get_i(m, KX_IPARAM_IPM_NUM_THREADS, &k.ipm_threads)) != 0) return Prelude::Failed;
    k.prelude_read = true;
    if ((*rc = get_i(m, KX_IPARAM_NUM_THREADS, &nt)) != 0 || (*rc = get_i(m, KX_IPARAM_MULTITHREAD_MODE, &mode)) != 0 ||
        (*rc = get_i(m, KX_IPARAM_DECOMPOSITION_TYPE, &dtype)) != 0)
        return Prelude::Failed;
    const bool several = nt > 1 || k.ipm_threads > 1;
    *rc = KXERR_NOT_SUPPORTED;
    if (dtype == 2) {
        if (mc.qc > 0) return Prelude::Failed;
        if (nt > 1) {
            if (mode == -1)
                mode = 2;
            else if (mode != 2)
                return Prelude::Failed;
        }
    }
    *rc = 0;
    if (dtype != 2 && mc.nlp > 0 && nt > 1) {
        if (mode == 2) {
            *rc = KXERR_NOT_SUPPORTED;
            return Prelude::Failed;
        }
        return Prelude::Concurrent;
    }
    if ((mc.qc > 0 || mc.cones > 0 || mc.posd > 0) && several) {
        if (mode == 4) return Prelude::Concurrent;
        (void)KXsetModelIntParameter(m, KX_IPARAM_IPM_NUM_THREADS, nt);
        return Prelude::GoOn;
    }
    if (mc.linear() && several) {
        const bool barrier = method == KX_METHOD_BARRIER;
        if ((mode == 2 && dtype != 2) || barrier) {
            if (!barrier || mode == 4) {
                *rc = KXERR_NOT_SUPPORTED;
                return Prelude::Failed;
            }
            (void)KXsetModelIntParameter(m, KX_IPARAM_IPM_NUM_THREADS, std::max(nt, k.ipm_threads));
            return Prelude::GoOn;
        }
        return dtype == 2 ? Prelude::GoOn : Prelude::Concurrent;
    }
    return Prelude::GoOn;
}

void reset_solution(KXmodel m)
{
    ModelSolution *s = m->sol;
    const SplexPam *sp = m->SplexPam;
    s->model_status = KXI_STATUS_UNKNOWN;
    s->aux_count = 0;
    s->solve_start = lt_get_cputime();
    if (sp->nlp_sub >= 0) {
        s->method = 0;
        s->refac_ok = s->refac_stab = s->refac_total = 0;
        s->bar_iter = s->sim_iter = 0;
        if (sp->nlp_sub == 0 && sp->dual_sub == 0) {
            s->carry_refac[0] = s->carry_refac[1] = s->carry_refac[2] = 0;
            s->nlp_iter = 0;
            s->carry_nlp_iter = s->carry_bar_iter = s->carry_sim_iter = 0;
        }
    }
    s->ipm_status = KXI_STATUS_UNLOADED;
    if (s->primal_status != KXI_STATUS_UNLOADED) s->primal_status = s->dual_status = KXI_STATUS_LOADED;
}

/* The LP road with its one retry under the low-memory presolve. */
int lp_road(KXmodel m, int method, const Kept &k)
{
    int rc = lp_road_once(m, method);
    if (rc == KXERR_OUT_OF_MEMORY && k.prelevel > 0 && m->SplexPam->presolve_mode == 0) {
        (void)KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, 0);
        m->SplexPam->presolve_mode = 2;
        rc = lp_road_once(m, method);
        m->SplexPam->presolve_mode = 0;
        (void)KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, k.prelevel);
    }
    return rc;
}

int conic_road(KXmodel m, int method, bool top, const ModelClass &mc, bool *stopped)
{
    if (m->qcCompressPending) compressQC(m);
    if (method == KX_METHOD_FREE || method == KX_METHOD_BARRIER) {
        m->sol->method = KX_METHOD_BARRIER + 1;
        int print = 0, pre = 0;
        (void)get_i(m, KX_IPARAM_LP_PRINTLEVEL, &print);
        (void)get_i(m, KX_IPARAM_LP_PRELEVEL, &pre);
        const int rc = BarrierOptimizer(m, print, pre);
        if (rc == KXERR_NOT_CONVEX) {
            (void)KXsetModelIntParameter(m, KX_IPARAM_NLP_CONVEX, 0);
            m->sol->model_status = 11;
            return rc;
        }
        if (rc == 0 && m->callback && kxi_progress_check(m, 2, top) < 0) *stopped = true;
        return rc;
    }
    if (method == KX_METHOD_NLP) return mc.cones > 0 ? KXERR_UNKNOWN_SOLVER_TYPE : KXoptimizeNLP(m, 7);
    return KXERR_UNKNOWN_SOLVER_TYPE;
}

int nlp_solver_of(KXmodel m)
{
    int v = 0;
    (void)get_i(m, KX_IPARAM_NLP_SOLVER, &v);
    return v;
}

/* Picks and runs the main road by the model's class. */
int main_road(KXmodel m, int method, int *status, bool top, const ModelClass &mc, const Kept &k, bool *stopped)
{
    int as_lp = 0;
    (void)get_i(m, KX_IPARAM_NLP_SOLVE_AS_LP, &as_lp);
    const int solver = nlp_solver_of(m);
    if ((m->n_cons == 0 && mc.qc == 0 && mc.cones == 0 && mc.posd == 0 && (mc.nlp == 0 || as_lp)) || m->n_vars == 0)
        return KXtrivialOptimizer(m);
    if (method == KX_METHOD_NLP && solver == 10) return kxi_ipopt_solve(m, status, nullptr);
    if (method == KX_METHOD_NLP && solver == 11) return kxi_nlopt_solve(m, status, nullptr);
    if (mc.nlp == 0 && mc.qc == 0 && mc.cones == 0)
        return mc.posd == 0 || as_lp ? lp_road(m, method, k) : conic_road(m, method, top, mc, stopped);
    if (as_lp) return lp_road(m, method, k);
    if (mc.posd > 0) return mc.nlp > 0 || mc.qc > 0 ? KXERR_NOT_SUPPORTED : conic_road(m, method, top, mc, stopped);
    if (mc.qc > 0) return KXoptimizeNLP(m, method);
    if (mc.nlp == 0) return conic_road(m, method, top, mc, stopped);
    if (method != KX_METHOD_FREE && method != KX_METHOD_NLP) return KXERR_UNKNOWN_SOLVER_TYPE;
    switch (solver) {
    case 4: case 5: case 7: case 8: case 9: return KXoptimizeNLP(m, solver);
    case 10: return kxi_ipopt_solve(m, status, nullptr);
    case 11: return kxi_nlopt_solve(m, status, nullptr);
    default: return KXERR_UNKNOWN_SOLVER_TYPE;
    }
}

}  // namespace

extern "C" {

#if defined(KORVA_TEST_HOOKS)
void kxi_test_set_lp_road(kxi_lp_road_fn road) { g_lp_road = road; }
#endif

int kxi_is_internal_solve(KXmodel m)
{
    const SplexPam *sp = m->SplexPam;
    if (sp && (sp->mip_mode || sp->bnp_sub || sp->nlp_sub || sp->dual_sub || sp->aggr_sub || sp->stoc_sub ||
               sp->ga_sub || sp->prealg_sub || sp->cc_master || sp->sdp_master))
        return 1;
    if (m->GOPPam && m->GOPPam->gop_active) return 1;
    if (m->IISPam && m->IISPam->analysis_active) return 1;
    return m->inst_loaded ? 1 : 0;
}

int kxi_progress_check(KXmodel m, int location, int force)
{
    const lt_time start = m->sol ? m->sol->solve_start : lt_get_cputime();
    m->busy = m->cbQueryMode;
    const int r = timelapsed(m, start, location, force, -1.0);
    m->busy = 0;
    return r;
}

int KXoptimize(KXmodel m, int method, int *status)
{
    const lt_time start = lt_get_cputime();
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (int busy = kxi_model_in_use(m)) return busy;
    kxi_model_release_stale(m);
    SplexPam *sp = m->SplexPam;
    Kept k;
    k.pool = m->cut_pool;
    k.cuts_in_use = m->cuts_in_use;
    (void)get_i(m, KX_IPARAM_SOLVER_IUSOL, &k.iusol);
    (void)get_i(m, KX_IPARAM_LP_PRELEVEL, &k.prelevel);
    if (k.prelevel & kLowMemoryPresolve) {
        (void)KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, 0);
        sp->presolve_mode = 2;
        k.prelevel_changed = true;
    }
    const bool top = !kxi_is_internal_solve(m);
    const ModelClass mc = classify(m);
    int rc = 0;
    bool stopped = false;

    if (top && !(mc.nlp > 0 && nlp_solver_of(m) == 9)) {
        switch (threading_prelude(m, method, mc, k, &rc)) {
        case Prelude::Failed: m->err_optim = rc; goto exit_steps;
        case Prelude::Concurrent: rc = KXI_optimizeGenericCC(m, method, status); goto exit_steps;
        case Prelude::GoOn: break;
        }
    }
    if (method == KX_METHOD_FREE) {
        int v = 0;
        (void)get_i(m, KX_IPARAM_SOLVER_METHOD, &v);
        if (v == 1 || v == 2 || v == 3 || v == 4 || v == 6 || v == 11) method = v;
    }
    KXI_Free(&m->set_aux);
    m->err_optim = 0;
    if (m->model_state == KXI_STATUS_UNLOADED) {
        /* The early return puts back what the presolve switch and the
         * prelude changed; it writes no status. */
        put_back_params(m, k);
        m->err_optim = KXERR_NO_MODEL_DATA;
        return KXERR_NO_MODEL_DATA;
    }
    if (!m->cuts_in_use && sp->mip_mode) {
        if ((rc = KXuseCuts(m)) != 0) {
            m->err_optim = rc;
            goto exit_steps;
        }
        m->cut_pool = nullptr;
    }
    if (status) *status = KXI_STATUS_UNKNOWN;
    if ((rc = KXreallocateSolution(m)) != 0) {
        m->err_optim = rc;
        goto exit_steps;
    }
    reset_solution(m);
    if (!sp->mip_mode) {
        if (top && mc.linear()) {
            if (!m->row_pos && (rc = setup_Acolpos(m)) != 0) goto exit_steps;
            if (KXI_choose_orient(m, method)) {
                rc = KXIoptimizeDual(m, method, status);
                goto exit_steps;
            }
        }
        if (sp->nlp_sub == 0 && !(m->GOPPam && m->GOPPam->gop_active) && m->blockIndex == 0) {
            int done = 0;
            rc = kxi_solvelp_decomp(m, method, &done);
            if (rc != 0 || done) goto exit_steps;
        }
    }
    rc = main_road(m, method, status, top, mc, k, &stopped);

exit_steps:
    put_back_params(m, k);
    m->cut_pool = k.pool;
    if (m->cuts_in_use != k.cuts_in_use) (void)KXunuseCuts(m);
    if (stopped || m->err_optim == KXERR_USER_INTERRUPT)
        rc = m->err_optim = KXERR_USER_INTERRUPT;
    else if (rc != 0)
        m->err_optim = rc;
    if (m->sol) {
        ModelSolution *s = m->sol;
        const lt_time now = lt_get_cputime();
        s->elapsed = lt_diff_time(&now, &start);
        if (status) *status = s->model_status;
        if (m->callback && !m->iis_info && !m->ius_info) {
            s->in_final_cb = s->report_flag = 1;
            const int r = kxi_progress_check(m, KXLOC_EXIT_SOLVER, top);
            s->in_final_cb = s->report_flag = 0;
            if (r < 0) rc = m->err_optim = KXERR_USER_INTERRUPT;
        }
    }
    if (top && m->log_relay) {
        int lp_print = 0, nlp_print = 0;
        (void)get_i(m, KX_IPARAM_LP_PRINTLEVEL, &lp_print);
        (void)get_i(m, KX_IPARAM_NLP_PRINTLEVEL, &nlp_print);
        if (lp_print > 0 || (mc.nlp > 0 && nlp_print > 0)) {
            m->log_relay(m, "\n", m->log_data);
            (void)KXI_DispSolStatsLP(m);
        }
    }
    kxi_model_release_stale(m);
    return rc;
}

}  // extern "C"
