/* Reduced costs, basic values, primal and dual infeasibilities and the
 * choice of the dual phase.
 *
 * Dual phase 1 solves the auxiliary problem whose bounds are the phase-1
 * boxes (free [-1000, 1000], lower only [0, 1], upper only [-1, 0], both
 * finite [0, 0]) and whose right-hand side is zero: its optimal basis is
 * dual feasible for the true bounds exactly when the true problem has a
 * dual feasible basis.  The true bounds stay in clb0/cub0 meanwhile. */
#include <cmath>

#include "simplex/sparse_vec.h"
#include "simplex/dual.h"
#include "simplex/lu_calls.h"

namespace {

const double kDbound = 1000.0;

void draw_shift(glp *g, double *v)
{
    double f = g->pertfact;
    if (!(f > 0.0)) f = 0.999 * g->opttol;
    *v = KXgetDoubleRV(g->rg) * f;
}

/* Phase 3 on bounds cut at +-bndinf, reduced costs in their natural sign.
 * A wrong-signed reduced cost moves its variable to the other bound before
 * the first iteration, and is shifted by a random amount in [lo, 10 lo)
 * afterwards; variables resting at a cut bound with the wrong sign count
 * as dual infeasible. */
void phase3_dinfeas(glp *g, double tol)
{
    const int N = g->n + g->m;
    const double bndinf = g->bndinf;
    const double lo = g->ceps <= 1e-8 ? 100.0 * g->ceps : 1e-6;
    const double hi = 10.0 * lo;
    auto draw = [&]() { return KXgetDoubleRV(g->rg) * (hi - lo) + lo; };
    int count = 0;
    double sum = 0.0;
    for (int j = 0; j < N; ++j) {
        const int s = g->cbas[j];
        const double d = g->dj[j];
        if (s >= 0) {
            if (std::fabs(d) > tol) {
                ++g->nbaserr;
                if (std::fabs(d) > g->dbasmaxerr) g->dbasmaxerr = std::fabs(d);
            }
            continue;
        }
        if (s == CBAS_UPPER) {
            if (g->cub[j] < bndinf) {
                if (d > tol) {
                    ++count;
                    sum += std::fabs(d);
                    if (g->niter != 0) {
                        const double v = draw();
                        g->cshift[j] += -(d + v);
                        g->dj[j] = -v;
                        g->perturb = 1;
                    } else {
                        g->cbas[j] = CBAS_LOWER;
                    }
                }
            } else if (d > tol) {
                g->cbas[j] = CBAS_LOWER;
                if (g->clb[j] <= -bndinf) ++count;
            } else if (d < -tol) {
                ++count;
                sum += std::fabs(d);
            } else {
                g->cbas[j] = CBAS_LOWER;
            }
        } else if (s == CBAS_LOWER) {
            if (d < -tol) {
                ++count;
                sum += std::fabs(d);
                if (g->niter != 0 || g->cub[j] > bndinf) {
                    const double v = draw();
                    g->cshift[j] += v - d;
                    g->dj[j] = v;
                    g->perturb = 1;
                } else {
                    g->cbas[j] = CBAS_UPPER;
                }
            }
        } else if (s == CBAS_FREE && std::fabs(d) > tol) {
            ++count;
            sum += std::fabs(d);
        }
    }
    g->ndinf = count;
    g->dinfsum = sum;
    if (g->nbaserr > 0 && g->prtfg > 0)
        KXlogmod(g->model, g->prtfg,
                 "\n%c%6d %8.0f :BASERR-WARNING: fiter=%d, nbaserr=%d, dbasmaxerr=%e, ynorm=%g, cond2est:%g, rcond:%g, "
                 "file=%s(%d)",
                 kxi_trc_char(g), g->nfact, g->niter, g->fiter, g->nbaserr, g->dbasmaxerr, g->ynorm, g->cond2est_B,
                 g->rcond, "dual_redcost", 2);
}

} // namespace

extern "C" {

double kxi_nonbasic_value(const glp *g, int j)
{
    switch (g->cbas[j]) {
    case CBAS_UPPER: return g->cub[j];
    case CBAS_FREE: return 0.0;
    default: return g->clb[j];
    }
}

double kxi_true_objective(glp *g)
{
    double sum = 0.0;
    for (int j = 0; j < g->n; ++j) {
        const int s = g->cbas[j];
        const double x = s >= 0 ? g->xbas[s] : kxi_nonbasic_value(g, j);
        g->xsol[j] = x;
        sum += g->cost[j] * x;
    }
    g->tobj = sum;
    return (sum / g->oscal + g->objconst) * g->objsense;
}

void kxi_dual_phase1_box(const glp *g, int j, double *lo, double *up)
{
    const double inf = g->infinity;
    const bool hl = g->clb0[j] > -inf, hu = g->cub0[j] < inf;
    if (hl && hu) {
        *lo = 0.0;
        *up = 0.0;
    } else if (hl) {
        *lo = 0.0;
        *up = 1.0;
    } else if (hu) {
        *lo = -1.0;
        *up = 0.0;
    } else {
        *lo = -kDbound;
        *up = kDbound;
    }
}

int compute_redcost(glp *g)
{
    const int m = g->m, N = g->n + g->m;
    if (g->wfact == WFACT_CHKOPT || g->wfact == WFACT_CHKFSB) {
        if (g->prtfg && g->perturb)
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : Ending perturbation", kxi_trc_char(g), g->nfact, g->niter);
        g->perturb = 0;
    }
    if (!g->perturb)
        for (int j = 0; j < N; ++j) g->cshift[j] = 0.0;
    double *d = g->dwork;
    double cb = 0.0, yn = 0.0;
    for (int i = 0; i < m; ++i) {
        const int j = g->rbas[i];
        d[i] = g->cost[j] + g->cshift[j];
        cb += d[i] * d[i];
    }
    sparsv *in = &g->bvec, *y = &g->yvec;
    y->flags = 0;
    const bool any = kxi_sparsv_pack(d, m, in) > 0;
    if (any) {
        KXI_lu_btran(g, in, y);
        if (y->nnz < 0) {
            for (int i = 0; i < m; ++i) d[i] = y->val[i];
        } else {
            for (int k = 0; k < y->nnz; ++k) d[y->ind[k]] = y->val[k];
        }
    }
    in->nnz = 0;
    for (int j = 0; j < N; ++j) {
        if (g->cbas[j] >= 0) {
            g->dj[j] = 0.0;
            continue;
        }
        double s = g->cost[j] + g->cshift[j];
        if (any) {
            const colrec &c = g->col[j];
            for (int e = 0; e < c.len; ++e) s -= d[c.ind[e]] * c.val[e];
        }
        g->dj[j] = s;
    }
    if (any)
        for (int i = 0; i < m; ++i) yn += d[i] * d[i];
    g->cbnorm = std::sqrt(cb);
    g->ynorm = std::sqrt(yn);
    g->znorm = 0.0;
    for (int i = 0; i < m; ++i) d[i] = 0.0;
    return 0;
}

int compute_rhs(glp *g)
{
    const int m = g->m, N = g->n + g->m;
    double *d = g->dwork;
    if (g->dphase != 1)
        for (int i = 0; i < m; ++i) d[i] = g->rhs[i];
    for (int j = 0; j < N; ++j) {
        if (g->cbas[j] >= 0) continue;
        const double x = kxi_nonbasic_value(g, j);
        if (x == 0.0) continue;
        const colrec &c = g->col[j];
        for (int e = 0; e < c.len; ++e) d[c.ind[e]] -= c.val[e] * x;
    }
    /* superbasics of a loaded basis sit at their recorded values */
    for (int k = 0; k < g->nsuper; ++k) {
        const colrec &c = g->col[g->superidx[k]];
        for (int e = 0; e < c.len; ++e) d[c.ind[e]] -= c.val[e] * g->superval[k];
    }
    sparsv *in = &g->bvec, *out = &g->rwork2;
    out->flags = 0;
    for (int i = 0; i < m; ++i) g->xbas[i] = 0.0;
    if (kxi_sparsv_pack(d, m, in) > 0) {
        KXI_lu_ftran(g, in, out, 0);
        if (out->nnz < 0) {
            for (int i = 0; i < m; ++i) g->xbas[i] = out->val[i];
        } else {
            for (int k = 0; k < out->nnz; ++k) g->xbas[out->ind[k]] = out->val[k];
        }
    }
    in->nnz = 0;
    return 0;
}

int compute_pinfeas(glp *g)
{
    int cnt = 0;
    double sum = 0.0, mx = 0.0;
    for (int i = 0; i < g->m; ++i) {
        const int j = g->rbas[i];
        const double x = g->xbas[i];
        double v = 0.0;
        if (x < g->clb[j] - g->reps) v = g->clb[j] - x;
        else if (x > g->cub[j] + g->reps) v = x - g->cub[j];
        if (v > 0.0) {
            ++cnt;
            sum += v;
            if (v > mx) mx = v;
        }
    }
    /* objective with the true and with the shifted costs */
    double tobj = 0.0, pobj = 0.0;
    for (int j = 0; j < g->n + g->m; ++j) {
        const int s = g->cbas[j];
        const double x = s >= 0 ? g->xbas[s] : kxi_nonbasic_value(g, j);
        if (x == 0.0) continue;
        tobj += g->cost[j] * x;
        pobj += (g->cost[j] + g->cshift[j]) * x;
    }
    g->tobj = tobj;
    g->dpobj = pobj;
    g->dobj = g->objsense * (tobj / g->oscal + g->objconst); /* shown by the log */
    g->npinf = cnt;
    g->pinfsum = sum;
    g->pinfmax = mx;
    return cnt;
}

void compute_dinfeas(glp *g)
{
    const int N = g->n + g->m;
    const double tol = g->oscaleps ? g->ceps * g->oscal : g->ceps;
    const double inf = g->infinity;
    g->nbaserr = 0;
    g->dbasmaxerr = 0.0;
    g->dinflo.nnz = 0;
    g->dinfup.nnz = 0;
    double sum = 0.0;
    int count = 0;
    if (g->dphase == 3) {
        phase3_dinfeas(g, tol);
        return;
    }
    const bool shift = g->dphase == 2 && !g->dphase_aux;
    for (int j = 0; j < N; ++j) {
        const int s = g->cbas[j];
        const double d = g->dj[j];
        if (s >= 0) {
            if (std::fabs(d) > tol) {
                ++g->nbaserr;
                if (std::fabs(d) > g->dbasmaxerr) g->dbasmaxerr = std::fabs(d);
            }
            continue;
        }
        if (s == CBAS_FIXED) continue;
        const bool up_wrong = (s == CBAS_UPPER || s == CBAS_FREE) && d > tol;
        const bool lo_wrong = (s == CBAS_LOWER || s == CBAS_FREE) && d < -tol;
        if (!up_wrong && !lo_wrong) continue;
        if (shift) {
            double v = 0.0;
            draw_shift(g, &v);
            if (up_wrong) {
                g->cshift[j] += -d - v;
                g->dj[j] = -v;
                ++g->dinfup.nnz;
            } else {
                g->cshift[j] += v - d;
                g->dj[j] = v;
                ++g->dinflo.nnz;
            }
            g->perturb = 1;
            continue;
        }
        /* a variable with a finite bound on the right side moves there */
        if (s == CBAS_UPPER && g->clb[j] > -inf) {
            g->cbas[j] = CBAS_LOWER;
            continue;
        }
        if (s == CBAS_LOWER && g->cub[j] < 1e30) {
            g->cbas[j] = CBAS_UPPER;
            continue;
        }
        if (up_wrong) g->dinfup.ind[g->dinfup.nnz++] = j;
        else g->dinflo.ind[g->dinflo.nnz++] = j;
        sum += std::fabs(d);
        ++count;
    }
    if (shift) {
        g->ndinf = 0;
        g->dinfsum = 0.0;
    } else {
        g->ndinf = count;
        g->dinfsum = sum;
    }
    if (g->nbaserr > 0 && g->prtfg > 0)
        KXlogmod(g->model, g->prtfg,
                 "\n%c%6d %8.0f :BASERR-WARNING: fiter=%d, nbaserr=%d, dbasmaxerr=%e, ynorm=%g, cond2est:%g, rcond:%g, "
                 "file=%s(%d)",
                 kxi_trc_char(g), g->nfact, g->niter, g->fiter, g->nbaserr, g->dbasmaxerr, g->ynorm, g->cond2est_B,
                 g->rcond, "dual_redcost", 1);
}

void choose_dual_phase(glp *g)
{
    if (g->dphase == 3) return;
    if (g->dphase == 2) {
        if (g->dinflo.nnz + g->dinfup.nnz != 0 && !g->dphase_aux) g->perturb = 1;
        if (g->ndinf > 0) {
            g->dphase = 1;
            if (g->prtfg > 0) KXlogmod(g->model, g->prtfg, "\nSwitched to phase 1:");
        }
        return;
    }
    if (g->ndinf == 0) {
        g->dphase = 2;
        if (g->prtfg > 0) KXlogmod(g->model, g->prtfg, "\nPhase 2 started:");
    } else if (g->ndinf > 0 && g->dphase == 0) {
        g->dphase = 1;
        if (g->prtfg > 0) KXlogmod(g->model, g->prtfg, "\nPhase 1 started:");
    }
}

void kxi_dual_enter_phase1(glp *g)
{
    const int N = g->n + g->m;
    for (int j = 0; j < N; ++j) {
        double lo, up;
        kxi_dual_phase1_box(g, j, &lo, &up);
        g->clb[j] = lo;
        g->cub[j] = up;
        const int s = g->cbas[j];
        if (s < 0 && s != CBAS_FIXED) g->cbas[j] = g->dj[j] >= 0.0 ? CBAS_LOWER : CBAS_UPPER;
    }
}

void kxi_dual_leave_phase1(glp *g)
{
    const int N = g->n + g->m;
    const double inf = g->infinity;
    for (int j = 0; j < N; ++j) {
        g->clb[j] = g->clb0[j];
        g->cub[j] = g->cub0[j];
        const int s = g->cbas[j];
        if (s >= 0 || s == CBAS_FIXED) continue;
        const bool hl = g->clb[j] > -inf, hu = g->cub[j] < inf;
        if (hl && hu) g->cbas[j] = g->dj[j] >= 0.0 ? CBAS_LOWER : CBAS_UPPER;
        else if (hl) g->cbas[j] = CBAS_LOWER;
        else if (hu) g->cbas[j] = CBAS_UPPER;
        else g->cbas[j] = CBAS_FREE;
    }
}

} // extern "C"
