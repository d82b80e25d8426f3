/* Primal runs that must produce a point even for an infeasible model: the
 * feasibility problem first, then the real costs from its basis.  And the
 * check that feeds the alternative optima of the optimal face to the
 * model's solution pool. */
#include <algorithm>
#include <cmath>

#include "common/list.h"
#include "env/memory.h"
#include "model/kkt_pool.h"
#include "model/model.h"
#include "simplex/splex_pam.h"
#include "simplex/dual.h"
#include "simplex/primal.h"
#include "simplex/spx_trace.h"

namespace {

const char *const kSite = "primal_phase1";

/* bigM after an infeasible feasibility run: raised when the objective
 * coefficients are large against the weight. */
void raise_bigm(glp *g, double keep_bigm, double keep_maxoc, int line)
{
    double b = keep_bigm;
    if (keep_bigm < 1e10 && keep_maxoc > keep_bigm * g->ceps * 0.01) b = std::min(1e10, 100.0 * keep_maxoc / g->ceps);
    else if (keep_bigm > 1e9) b = 1e10;
    if (b != keep_bigm && g->prtfg)
        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : set bigM:%e, file=%s(%d)", kxi_trc_char(g), g->nfact, g->niter, b,
                 kSite, line);
    g->bigM = b;
}

void restart_status(glp *g, int line)
{
    if (g->prtfg > 0) kxi_new_xstat(g, XSTAT_CONT, kSite, line);
    g->xstat = XSTAT_CONT;
    g->ystate = 1;
}

} // namespace

extern "C" {

int kxi_primal_pool_search(const glp *g)
{
    const KXmodel m = g ? g->model : nullptr;
    return m && m->SplexPam && (m->SplexPam->run_mode & KXI_RUN_POOL_SEARCH) ? 1 : 0;
}

int psimplex_phase1_mode(glp *g)
{
    const int n = g->n, N = g->n + g->m;
    g->spxflags |= 0x8;
    if (!g->costorig && N >= 0) {
        if (DoubleCalloc(&g->costorig, static_cast<uint64_t>(N) + 1, __FILE__, __LINE__) != 0) return 2;
    }
    if (!g->costorig) return 2;
    for (int j = 0; j < n; ++j) {
        g->costorig[j] = g->cost[j];
        g->cost[j] = 0.0;
    }
    const double keep_bigm = g->bigM, keep_maxoc = g->maxoc;
    g->maxoc = 0.0;
    g->bigM = 1.0;
    const int r = psimplex(g);
    for (int j = 0; j < n; ++j) g->cost[j] = g->costorig[j];
    g->bigM = keep_bigm;
    g->maxoc = keep_maxoc;
    if (r == 0) {
        if (g->xstat == XSTAT_OPT) {
            restart_status(g, __LINE__);
            return psimplex(g);
        }
        if (g->xstat == XSTAT_INF) {
            if (g->iusol == 0) return 0;
            raise_bigm(g, keep_bigm, keep_maxoc, __LINE__);
            restart_status(g, __LINE__);
            return psimplex(g);
        }
        return 0;
    }
    if (g->npinf == 0) {
        /* a stopped run at a feasible point reports the real objective */
        double z = 0.0;
        for (int j = 0; j < n; ++j) {
            const int s = g->cbas[j];
            double x = 0.0;
            if (s == CBAS_UPPER) x = g->cub[j];
            else if (s == CBAS_LOWER || s == CBAS_FIXED) x = g->clb[j];
            else if (s >= 0) x = g->xbas[s];
            z += g->cost[j] * x;
        }
        z = z / g->oscal + g->objconst;
        g->pobj = z;
        g->upobj = g->objsense * z;
        if (g->prtfg) KXlogmod(g->model, g->prtfg, "\n#pivot = %g, optimal value = %f", g->niter, g->upobj);
    }
    return r;
}

int kxi_check_optpool(glp *g, int *count1, int *count2)
{
    int d = 0;
    bool computed = false;
    /* only an optimal basis has a face to walk; before it the search prices
     * as any primal solve does */
    if (g->npinf > 0 || kxi_num_dinfs(g) > 0) return 0;
    /* an instance kept from an earlier solve has no list of zero reduced costs yet */
    if (kxi_primal_pool_search(g) && !g->djnul && (g->djnul = list_create(static_cast<uint64_t>(-1))) == nullptr)
        return 2;
    if (kxi_primal_pool_search(g) && g->djnul) d = static_cast<int>(list_count(g->djnul));
    if (d == 0) {
        kxi_calc_djnul(g, g->cbas, g->dj, &d, g->ceps);
        computed = true;
    }
    if (d == 0) {
        /* no zero reduced cost: the optimum is unique */
        if (g->xstat != XSTAT_OPT) {
            if (g->prtfg > 0) kxi_new_xstat(g, XSTAT_OPT, kSite, __LINE__);
            g->xstat = XSTAT_OPT;
        }
        return 0;
    }
    if (computed && g->model) {
        int level = 0;
        KXgetModelIntParameter(g->model, KX_IPARAM_LP_PRINTLEVEL, &level);
        if (level > 1) KXlogmod(g->model, 1, "\nDegrees of freedom is %d", d);
    }
    KKT_pool *pool = g->model ? g->model->obj_pool : nullptr;
    if (g->pivj >= 0 && g->pivi >= -1 && pool && pool->sol_callback) {
        int added = 0;
        const int r = pool->sol_callback(g->model, 0, 0, &added);
        if (r == 2001) return 2;
        int lim = 20;
        KXgetModelIntParameter(g->model, KX_IPARAM_SOLPOOL_LIM, &lim);
        if (added == 0) {
            *count1 += 1;
            *count2 += 1;
            const int pw = 1 << std::min(d, 30);
            const int cap = std::min(std::min(lim, g->m), pw);
            if (*count1 == cap) return 11;
            if (*count2 == 10 * g->m) return 12;
        } else {
            if (KKT_getSize(pool) >= lim) return 10;
            *count1 = 0;
        }
    }
    return 0;
}

} // extern "C"
