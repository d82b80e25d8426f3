/* Where the primal simplex stands and when it may stop: objective and
 * infeasibility measures, the termination table, dual-infeasibility counts. */
#include <cfloat>
#include <cmath>

#include "simplex/lu_calls.h"
#include "simplex/primal.h"
#include "simplex/spx_trace.h"
#include "simplex/tolerances.h"

namespace {

const char *const kSite = "pcommon";

/* Dual infeasibility of a nonbasic variable at status s with reduced cost d. */
double dinf(int s, double d)
{
    if (s == CBAS_LOWER) return d < 0.0 ? -d : 0.0;
    if (s == CBAS_UPPER) return d > 0.0 ? d : 0.0;
    if (s == CBAS_FREE) return std::fabs(d);
    return 0.0;
}

void request(glp *g, int w, int line)
{
    if (g->prtfg > 0) {
        kxi_new_wfact(g, w, kSite, line);
    } else {
        if (w >= 0 && w < KXI_NWFACTCNT) g->wfactcnt[w] += 1;
        g->wfact = w;
    }
}

void end_perturbation(glp *g, int line)
{
    if (g->prtfg)
        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : removing perturbation(%d), file=%s(%d)", kxi_trc_char(g), g->nfact,
                 g->niter, g->npert, kSite, line);
    g->perturb = 0;
}

} // namespace

extern "C" {

int kxi_num_dinfs(glp *g)
{
    double t = g->ceps;
    if (g->oscaleps) t *= g->oscal;
    if (g->npinf > 0) t *= g->bigM;
    int cnt = 0;
    for (int j = 0; j < g->n + g->m; ++j)
        if (g->cbas[j] < 0 && dinf(g->cbas[j], g->dj[j]) > t) ++cnt;
    return cnt;
}

int kxi_dbgchk_inf(glp *, int) { return 0; }

int kxi_num_shifts(glp *g)
{
    int cnt = 0;
    for (int j = 0; j < g->n + g->m; ++j) {
        if (std::fabs(g->clb[j] - g->clb0[j]) > DBL_EPSILON) ++cnt;
        if (std::fabs(g->cub[j] - g->cub0[j]) > DBL_EPSILON) ++cnt;
    }
    return cnt;
}

void pcalcstat(glp *g, double objconst, const double *cost, double *pobj, double *pinfnorm, double *pinfsum,
               double *dinfsum, double *pinfmax, double *dinfmax, int flag)
{
    const int n = g->n, m = g->m;
    double e = 0.0, dsum = 0.0, dmax = 0.0, psum = 0.0, pmax = 0.0, norm = 0.0, ysq = 0.0, csq = 0.0;
    for (int j = 0; j < n; ++j) {
        const int s = g->cbas[j];
        if (s == CBAS_LOWER || s == CBAS_FIXED) e += cost[j] * g->clb[j];
        else if (s == CBAS_UPPER) e += cost[j] * g->cub[j];
        else if (s >= 0) e += cost[j] * g->xbas[s];
        const double d = s < 0 ? dinf(s, g->dj[j]) : 0.0;
        dsum += d;
        if (d > dmax) dmax = d;
    }
    for (int i = 0; i < m; ++i) {
        const int v = g->rbas[i];
        const double x = g->xbas[i], lb = g->clb[v], ub = g->cub[v];
        if (!g->rhsf || g->rhsf[i] != 'F') {
            const double p = std::fmax(std::fmax(lb - x, x - ub), 0.0);
            psum += p;
            if (p > pmax) pmax = p;
            if (x - lb < -g->reps) norm += lb - x;
            else if (x - ub > g->reps) norm += x - ub;
        }
        ysq += g->ydual[i] * g->ydual[i];
        csq += cost[v] * cost[v];
        const int s = g->cbas[n + i];
        const double d = s < 0 ? dinf(s, g->dj[n + i]) : 0.0;
        dsum += d;
        if (d > dmax) dmax = d;
    }
    if (g->npinf > 0) {
        dsum /= g->bigM;
        dmax /= g->bigM;
    }
    for (int k = 0; k < g->nsuper; ++k) e += cost[g->superidx[k]] * g->superval[k];
    *pinfnorm = norm;
    *pobj = e / g->oscal + objconst;
    *pinfsum = psum;
    *dinfsum = dsum / g->oscal;
    *pinfmax = pmax;
    *dinfmax = dmax / g->oscal;
    if (!flag) return;
    g->znorm = 0.0;
    g->ynorm = std::sqrt(ysq);
    g->cbnorm = std::sqrt(csq);
    g->upobj = g->objsense * *pobj;
    g->tobj = *pinfnorm * g->bigM + g->upobj;
    /* large duals on a fresh factorisation: the rest is relative noise */
    if (g->npinf == 0 && g->wfactcnt[WFACT_CHKOPT] > 10 && ysq > 1e16 && KXI_lu_eta_size(g) == 0 &&
        *dinfmax < std::sqrt(g->ynorm) * g->ceps && g->ndinf > 0) {
        KXlogmod(g->model, g->prtfg,
                 "\n%c%6d %8.0f : WARNING: accepting %d dual infeasibilities as noise of large duals (ynorm:%g)",
                 kxi_trc_char(g), g->nfact, g->niter, g->ndinf, g->ynorm);
        g->ndinf = 0;
    }
}

int pcheckterm(glp *g)
{
    const int psize = KXI_lu_eta_size(g);
    int result = 0;
    if (g->ndinf == 0) {
        if (g->nsuper > 0) {
            result = 0;
        } else if (g->perturb) {
            end_perturbation(g, __LINE__);
            request(g, WFACT_ENDPERT, __LINE__);
        } else if (psize > 0) {
            request(g, g->npinf > 0 ? WFACT_CHKFSB : WFACT_CHKOPT, __LINE__);
        } else if (g->npinf > 0) {
            if (g->xstat != XSTAT_INF) kxi_new_xstat(g, XSTAT_INF, kSite, __LINE__);
            result = 1;
        } else if (kxi_primal_pool_search(g)) {
            /* the pool search goes on over the optimal face */
            result = 0;
        } else {
            if (g->xstat != XSTAT_OPT) kxi_new_xstat(g, XSTAT_OPT, kSite, __LINE__);
            result = 1;
        }
    } else if (g->nsuper > 0 && g->pivi == -2 && g->npinf > 0) {
        if (g->perturb) {
            end_perturbation(g, __LINE__);
            request(g, WFACT_ENDPERT, __LINE__);
        }
        if (g->xstat != XSTAT_SWITCH) kxi_new_xstat(g, XSTAT_SWITCH, kSite, __LINE__);
        result = 2;
    }
    if ((g->spxflags & 0x80) && !kxi_primal_pool_search(g)) kxi_undo_eps2cond(g);
    return result;
}

} // extern "C"
