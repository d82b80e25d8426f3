/* Cost perturbation of the dual simplex: small random cost shifts on the
 * nonbasic variables whose reduced cost is (nearly) zero, so that ties of
 * the dual ratio test are broken.  The shifts live in cshift and enter every
 * later computation of the reduced costs while perturb is set. */
#include <cmath>

#include "simplex/dual.h"
#include "simplex/splex_pam.h"

namespace {

/* Shift unit delta = delta0^2 / N from the smallest reduced-cost magnitude
 * above tol of the nonbasic non-fixed variables (signed value in phase 3). */
double shift_unit(const glp *g, double tol)
{
    const int N = g->n + g->m;
    double d0 = 1e50;
    for (int j = 0; j < N; ++j) {
        const int s = g->cbas[j];
        if (s >= 0 || s == CBAS_FIXED) continue;
        const double d = g->dphase == 3 ? g->dj[j] : std::fabs(g->dj[j]);
        if (d > tol && d < d0) d0 = d;
    }
    if (d0 < 0.0005) d0 = 0.0005;
    if (d0 > 0.05) d0 = 0.05;
    return d0 * d0 / (N > 0 ? N : 1);
}

double shift_of(const glp *g, int j, int r, double delta, double tol)
{
    const int N = g->n + g->m;
    return (static_cast<double>(r) + N) * (std::fabs(g->cost[j]) + 1.0) * delta + tol;
}

void phase3_rule(glp *g)
{
    const int N = g->n + g->m;
    const double tol = g->ceps;
    const double delta = shift_unit(g, tol);
    for (int j = 0; j < N; ++j) {
        const int s = g->cbas[j];
        if (s >= 0 || !(g->dj[j] < tol)) continue;
        const int r = KXgetInt32RV(g->rg, 0, 2147483647) % (N > 0 ? N : 1);
        const double v = shift_of(g, j, r, delta, tol);
        if (s == CBAS_LOWER) {
            g->cshift[j] += v;
            g->dj[j] += v;
        } else if (s == CBAS_UPPER) {
            g->cshift[j] -= v;
            g->dj[j] += v;
        }
    }
}

} // namespace

extern "C" {

void cycpert2(glp *g)
{
    const int N = g->n + g->m;
    const double tol = g->ceps, tol2 = 2.0 * tol;
    const double delta = shift_unit(g, tol);
    for (int j = 0; j < N; ++j) {
        const int s = g->cbas[j];
        if (s >= 0 || !(std::fabs(g->dj[j]) < tol)) continue;
        const int r = KXgetInt32RV(g->rg, 0, N - 1);
        const double v = shift_of(g, j, r, delta, tol);
        switch (s) {
        case CBAS_LOWER:
            g->cshift[j] += v;
            g->dj[j] += v;
            break;
        case CBAS_UPPER:
            g->cshift[j] -= v;
            g->dj[j] -= v;
            break;
        case CBAS_FREE: {
            const double w = KXgetDoubleRV(g->rg) * tol2 - (tol + g->dj[j]);
            g->cshift[j] += w;
            g->dj[j] += w;
            break;
        }
        default: break; /* fixed: the draw is consumed */
        }
    }
}

void kxi_prepert_obj(glp *g, double *shift, double *d, double tol)
{
    for (int j = 0; j < g->n; ++j) {
        const double u = KXgetDoubleRV(g->rg);
        const double v = (1e-5 * std::fabs(g->cost[j]) + 1e-7 * g->maxoc + 10.0 * tol) * u;
        if (g->clb[j] > -1e30) {
            d[j] += v;
            shift[j] += v;
        }
    }
}

void dperturb(glp *g, double *scale, int mode)
{
    const bool log = g->prtfg >= 2;
    if (g->perturb) {
        if (log) {
            if (mode == 1)
                KXlogmod(g->model, g->prtfg,
                         "\nRestarting dual perturbation due to stalling... (nnoimp=%d,nworse=%d,badnum=%d)", g->noimp,
                         g->nworse, g->nbad);
            else if (mode == 0 || mode == 2)
                KXlogmod(g->model, g->prtfg,
                         "\nRestarting dual perturbation due to degeneracy... (toldeg-olddeg=%d, iter-olditer=%g)",
                         g->ndegit - g->ndegit_mark, g->niter - g->niter_mark);
        }
    } else {
        if (log) {
            if (mode == 1)
                KXlogmod(g->model, g->prtfg,
                         "\nStarting dual perturbation due to stalling... (nnoimp=%d,nworse=%d,badnum=%d)", g->noimp,
                         g->nworse, g->nbad);
            else if (mode == 0 || mode == 2)
                KXlogmod(g->model, g->prtfg,
                         "\nStarting dual perturbation due to degeneracy... (toldeg-olddeg=%d, iter-olditer=%g)",
                         g->ndegit - g->ndegit_mark, g->niter - g->niter_mark);
            else if (mode == -1)
                KXlogmod(g->model, g->prtfg, "\nDual pre-perturbation...");
        }
        if (scale) *scale *= 0.5;
        g->perturb = 1;
    }
    if (g->dphase == 3) phase3_rule(g);
    else if (mode < 0 && (g->umode & 0x100)) kxi_prepert_obj(g, g->cshift, g->dj, g->ceps);
    else cycpert2(g);
}

} // extern "C"
