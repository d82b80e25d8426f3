/* Reoptimisation of a model's resident simplex instance from its current
 * basis after the instance's bounds, costs or statuses were changed. */
#include <atomic>
#include <cstdio>
#include <cstring>

#include "env/timer.h"
#include "model/model.h"
#include "simplex/lpini.h"
#include "simplex/lu_calls.h"
#include "simplex/splex_pam.h"
#include "simplex/spx_solve.h"
#include "model/profiler.h"

namespace {

/* Reoptimisations started by all models of the process. */
std::atomic<int32_t> g_nreopt{0};

/* The model's count of reoptimisations in its profile record; the record
 * does not exist yet, so nothing is counted (cnt 0). */
/* Counts the reoptimisation in the model's event counters (when kept). */
int32_t bump_profile(KXmodel model)
{
    kxi_prof_count_event(model, KXI_CNT_REOPT);
    if (!model || !model->counters) return 0;
    return static_cast<const counter_entry *>(model->counters)[KXI_CNT_REOPT].count;
}

double safe_div(double a, double b) { return a / b; }

void log_stats(glp *g, KXmodel model)
{
    const int lv = g->prtfg ? g->prtfg : 1;
    const double m = g->m, n = g->n;
    const double nf = g->nfact, it = g->niter;
    KXlogmod(model, lv, "\niters/fact          = %8g", safe_div(it, nf));
    KXlogmod(model, lv, "\npivrow (s/d)        = %8d/%-8d", g->alpharow.nsparse, g->alpharow.ndense);
    KXlogmod(model, lv, "\npivcol (s/d)        = %8d/%-8d", g->pivcol.nsparse, g->pivcol.ndense);
    KXlogmod(model, lv, "\nbinvi  (s/d)        = %8d/%-8d", g->binvi.nsparse, g->binvi.ndense);
    KXlogmod(model, lv, "\nblist  (s/d)        = %8d/%-8d", g->bvec.nsparse, g->bvec.ndense);
    KXlogmod(model, lv, "\ncalls to nrdcdiff   = %8d (%.1f per factor)", g->nrdcdiff, safe_div(g->nrdcdiff, nf));
    KXlogmod(model, lv, "\ncalls to full-pricer= %8d (%.1f iters per full-price)", g->nfullprice,
             safe_div(it, g->nfullprice + 1.0));
    KXlogmod(model, lv, "\npivcol.len (avr)    = %8.1f/%-8d", g->pcolaltot / (0.001 + it), g->m);
    KXlogmod(model, lv, "\npcolal (last fact.) = %8.1f/%-8d (%4.2f)", g->pcolalv, g->m, 100.0 * g->pcolalv / m);
    KXlogmod(model, lv, "\npivrow.len (avr)    = %8.1f/%-8d", g->sumprow / (0.001 + it), g->m + g->n);
    KXlogmod(model, lv, "\nprowal (last fact.) = %8.1f/%-8d (%4.2f)", g->avgprow, g->m + g->n,
             100.0 * g->avgprow / (m + n));
    KXlogmod(model, lv, "\nbinvi (avr)         = %8.1f/%-8d", safe_div(g->sumbinvi, it), g->m);
    KXlogmod(model, lv, "\nbinvi-f (avr)       = %8.1f/%-8d", safe_div(g->binvifsum, it), g->m);
    const int ln = KXI_lu_num_lnonz(g), un = KXI_lu_num_unonz(g), pn = KXI_lu_num_pnonz(g);
    KXlogmod(model, lv, "\nlnonz               = %8d (%4.2f)", ln, safe_div(ln, m * (m - 1.0)));
    KXlogmod(model, lv, "\nunonz               = %8d (%4.2f)", un, safe_div(un, m * (m - 1.0)));
    KXlogmod(model, lv, "\npnonz               = %8d (%4.2f)", pn, safe_div(pn, m));
    KXlogmod(model, lv, "\ncutoff flag1 count  = %8d (%4.2f)", g->ncutoff1, safe_div(g->ncutoff1, it));
    KXlogmod(model, lv, "\ncutoff flag2 count  = %8d (%4.2f)", g->ncutoff2, safe_div(g->ncutoff2, it));
    KXlogmod(model, lv, "\nReopt exit status=%d, (#pivots=%g), bhash:%llx", g->xstat, g->niter,
             static_cast<unsigned long long>(g->bhash));
}

} // namespace

extern "C" {

int KXsplexReoptimize(KXmodel model, int method)
{
    if (!model) return 2010;
    glp *g = model->glp;
    if (!g || !model->SplexPam) return 2009;
    SplexPam *p = model->SplexPam;
    model->err_optim = 0;
    const int32_t cnt = bump_profile(model);
    int32_t total = g_nreopt.load();
    if (g->prtfg != 3) total = ++g_nreopt;
    g->ppartial = p->lp_ppartial;
    if (g->crcflag == 1) {
        g->nfact = 0;
        g->wfact = WFACT_REFACT;
    }
    /* Bounds, costs, right-hand sides or row types were patched since the
     * last run: the basic values and reduced costs are derived afresh from
     * a new factorisation of the kept basis, and a run stopped by its
     * iteration limit starts over on the changed data. */
    const bool changed = g->dataChanged || g->rowDataChanged;
    if (changed) g->wfact = WFACT_REFACT;
    const bool talk = p->lp_prtfg != 0 || p->lp_printlevel > 0;
    if (talk)
        KXlogmod(model, 1,
                 "\nReoptimizing model (rows:%d, cols:%d, nnz:%d, cnt:%d(%d), bh:%llx, itrlim:%g, timlim:%g) ... ",
                 g->m, g->n, g->nzmax, cnt, total, static_cast<unsigned long long>(g->bhash), g->ilim,
                 g->prtfg == 3 ? -99.0 : g->tlim);
    if (g->xstat != XSTAT_SWITCH || changed) g->spxflags &= ~SPXF_PFEAS;
    for (int j = 0; j < g->n; ++j)
        if (g->cbas[j] == CBAS_FIXED) g->cbas[j] = CBAS_LOWER;
    std::memset(g->wfactcnt, 0, sizeof g->wfactcnt);
    if (g->xstat == XSTAT_ITERLIM && !changed) {
        g->xstat = XSTAT_CONT;
    } else {
        g->niter = 0.0;
        g->xstat = XSTAT_CONT;
        g->pord = method != 1 ? 1 : 0;
    }
    g->dpswitch = 0;
    if (g->pprice == -1) g->pprice = 0;
    if (g->dprice == -1) g->dprice = 0;
    if (talk) KXlogmod(model, 1, "\nSolving...");

    g->spxflags |= SPXF_REOPT;
    g->dataChanged = g->rowDataChanged = 0;
    const int rc = kxi_spx_solve(g, model, -1);
    g->spxflags &= ~SPXF_REOPT;

    if (g->xstat == XSTAT_CONT) {
        if (model->sol) model->sol->model_status = KXI_STATUS_LOADED;
        p->instance_reused = 1;
    }
    if (p->lp_prtfg != 0) {
        log_stats(g, model);
        std::fflush(stdout);
    } else if (p->lp_printlevel > 0 && model->sol) {
        const ModelSolution *s = model->sol;
        KXlogmod(model, 1, "\nFinished solving, status:%d, Objval:%g, Iter:%g, Feas:(%e,%e) Time:%.2f (r)\n",
                 s->model_status, s->pobj, g->niter0 + g->niter, s->pinfeas, s->dinfeas,
                 static_cast<double>(s->elapsed.sec));
    }
    if (rc == 2001) {
        freeglp(g);
        model->glp = nullptr;
    }
    return rc;
}

} // extern "C"
