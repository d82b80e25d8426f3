/* Reduced costs, basic values, primal and dual infeasibilities and the
 * choice of the dual phase.
 *
 * Dual phase 1 drives the sum of the dual infeasibilities down on the true
 * bounds.  A boxed variable is never dual infeasible: it rests at the bound
 * its reduced cost asks for.  The others that are infeasible are listed in
 * dinflo (reduced cost below -tol) and dinfup (above tol); their columns
 * make the phase-1 values w = B^-1 (sum over dinflo of a_j - sum over
 * dinfup of a_j), kept in the values of rlist.  During an iteration the two
 * lists carry only the changes: j entered the list, ~j left it. */
#include <cmath>

#include "simplex/sparse_vec.h"
#include "simplex/dual.h"
#include "simplex/lu_calls.h"
#include "simplex/dual_prof.h"

namespace {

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

int compute_redcost(glp *g)
{
    kxi_dual_prof prof(g, KXI_PROF_COMPUTE_REDCOST);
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

int calc_rhs1_phase1(glp *g)
{
    const int m = g->m;
    double *d = g->dwork;
    for (int k = 0; k < g->dinflo.nnz; ++k) {
        const colrec &c = g->col[g->dinflo.ind[k]];
        for (int e = 0; e < c.len; ++e) d[c.ind[e]] += c.val[e];
    }
    for (int k = 0; k < g->dinfup.nnz; ++k) {
        const colrec &c = g->col[g->dinfup.ind[k]];
        for (int e = 0; e < c.len; ++e) d[c.ind[e]] -= c.val[e];
    }
    double *w = g->rlist.val;
    for (int i = 0; i < m; ++i) w[i] = 0.0;
    g->rlist.nnz = -1;
    sparsv *in = &g->bvec, *out = &g->rwork2;
    out->flags = 0;
    if (kxi_sparsv_pack(d, m, in) > 0) {
        KXI_lu_ftran(g, in, out, 0);
        if (out->nnz < 0) {
            for (int i = 0; i < m; ++i) w[i] = out->val[i];
        } else {
            for (int k = 0; k < out->nnz; ++k) w[out->ind[k]] = out->val[k];
        }
    }
    in->nnz = 0;
    return 0;
}

int compute_rhs(glp *g)
{
    kxi_dual_prof prof(g, KXI_PROF_COMPUTE_RHS);
    if (g->dphase == 1) return calc_rhs1_phase1(g);
    return kxi_basic_values(g, g->xbas);
}

int kxi_basic_values(glp *g, double *xb)
{
    const int m = g->m, N = g->n + g->m;
    double *d = g->dwork;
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
    for (int i = 0; i < m; ++i) xb[i] = 0.0;
    if (kxi_sparsv_pack(d, m, in) > 0) {
        KXI_lu_ftran(g, in, out, 0);
        if (out->nnz < 0) {
            for (int i = 0; i < m; ++i) xb[i] = out->val[i];
        } else {
            for (int k = 0; k < out->nnz; ++k) xb[out->ind[k]] = out->val[k];
        }
    }
    in->nnz = 0;
    return 0;
}

int compute_pinfeas(glp *g)
{
    kxi_dual_prof prof(g, KXI_PROF_COMPUTE_PINFEAS);
    g->wfactcnt[WFACT_NO] += 1;
    g->wfact = WFACT_NO;
    if (g->dphase == 1) return g->npinf; /* no primal values in phase 1 */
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
    kxi_dual_prof prof(g, KXI_PROF_COMPUTE_DINFEAS);
    const int N = g->n + g->m;
    const double tol = g->oscaleps ? g->ceps * g->oscal : g->ceps;
    const double inf = g->infinity;
    g->nbaserr = 0;
    g->dbasmaxerr = 0.0;
    g->dinflo.nnz = 0;
    g->dinfup.nnz = 0;
    double sum = 0.0;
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
        /* phases 0 and 1: a variable with a finite bound on the side its
         * reduced cost asks for moves there and is not counted */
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
    }
    if (shift) {
        g->ndinf = 0;
        g->dinfsum = 0.0;
    } else {
        g->ndinf = g->dinflo.nnz + g->dinfup.nnz;
        g->dinfsum = sum;
    }
    if (g->nbaserr > 0 && g->prtfg > 0)
        KXlogmod(g->model, g->prtfg,
                 "\n%c%6d %8.0f :BASERR-WARNING: fiter=%d, nbaserr=%d, dbasmaxerr=%e, ynorm=%g, cond2est:%g, rcond:%g, "
                 "file=%s(%d)",
                 kxi_trc_char(g), g->nfact, g->niter, g->fiter, g->nbaserr, g->dbasmaxerr, g->ynorm, g->cond2est_B,
                 g->rcond, "dual_redcost", 1);
}

/* Reduced costs along the pivot row of the iteration just made.  The
 * signed dual step is theta = mrat when the leaving variable went to its
 * upper bound (lvdir 1), -mrat when it went to its lower bound; every
 * listed entry a_j of the pivot row changes dj[j] by -a_j theta, and the
 * leaving variable (entry 1, not listed) gets -theta.  In phases 0 and 1
 * the statuses and pivj's basic position are already those of the new
 * basis. */
void update_redcost(glp *g)
{
    kxi_dual_prof prof(g, KXI_PROF_UPDATE_REDCOST);
    const sparsv &row = g->alpharow;
    const int q = g->pivj, p = g->vleave;
    const double theta = g->lvdir == 1 ? g->mrat : -g->mrat;
    const double skip = g->umode2 ? g->aij_zerotol : -1.0;
    if (g->dphase != 2 && g->dphase != 3) {
        g->dinflo.nnz = 0;
        g->dinfup.nnz = 0;
        if (q < 0) return;
        if (theta == 0.0) {
            g->zerostep = 1;
            return;
        }
        const double tol = g->oscaleps ? g->ceps * g->oscal : g->ceps;
        int k = 0;
        double sum = 0.0;
        int32_t *lo = g->dinflo.ind, *up = g->dinfup.ind;
        auto step = [&](int j, double a) {
            const double delta = a * theta;
            const double dold = g->dj[j];
            const double dnew = dold - delta;
            g->dj[j] = dnew;
            const int s = g->cbas[j];
            if (s == CBAS_UPPER) {
                if (dnew > tol) {
                    if (g->clb[j] > -1e30) {
                        g->cbas[j] = CBAS_LOWER; /* a flip: no list change */
                    } else if (dold <= tol) {
                        up[g->dinfup.nnz++] = j;
                        ++k;
                        sum += dnew;
                    } else {
                        sum -= delta;
                    }
                } else if (dold > tol) {
                    up[g->dinfup.nnz++] = ~j;
                    --k;
                    sum -= dold;
                }
            } else if (s == CBAS_LOWER) {
                if (dnew >= -tol) {
                    if (dold < -tol) {
                        lo[g->dinflo.nnz++] = ~j;
                        --k;
                        sum += dold;
                    }
                } else if (g->cub[j] < 1e30) {
                    g->cbas[j] = CBAS_UPPER; /* a flip: no list change */
                } else {
                    sum += delta;
                    if (dold >= -tol) {
                        lo[g->dinflo.nnz++] = j;
                        ++k;
                        sum -= dold;
                    }
                }
            } else if (s == CBAS_FREE) {
                const int from = dold > tol ? 1 : (dold < -tol ? -1 : 0);
                const int to = dnew > tol ? 1 : (dnew < -tol ? -1 : 0);
                if (from != to) {
                    if (from == 1) up[g->dinfup.nnz++] = ~j;
                    if (from == -1) lo[g->dinflo.nnz++] = ~j;
                    if (to == 1) up[g->dinfup.nnz++] = j;
                    if (to == -1) lo[g->dinflo.nnz++] = j;
                    k += (to != 0) - (from != 0);
                }
                sum += (to != 0 ? std::fabs(dnew) : 0.0) - (from != 0 ? std::fabs(dold) : 0.0);
            } else if (s >= 0) {
                /* the entering variable, now basic */
                if (dold < -tol && (g->enterstat == CBAS_LOWER || g->enterstat == CBAS_FREE)) {
                    lo[g->dinflo.nnz++] = ~j;
                    --k;
                    sum += dold;
                } else if (dold > tol && (g->enterstat == CBAS_FREE || g->enterstat == CBAS_UPPER)) {
                    up[g->dinfup.nnz++] = ~j;
                    --k;
                    sum -= dold;
                }
            }
        };
        for (int e = 0; e < row.nnz; ++e) {
            const double a = row.val[e];
            if (std::fabs(a) <= skip) continue;
            step(row.ind[e], a);
        }
        if (p >= 0) step(p, 1.0);
        g->dj[q] = 0.0;
        g->ndinf += k;
        g->dinfsum += sum;
        return;
    }
    if (q < 0) return;
    /* a step the ratio test clipped to zero leaves dj alone: the entering
     * variable's slightly wrong-signed reduced cost is dropped, as a cost
     * shift of that size would */
    if (theta != 0.0) {
        for (int e = 0; e < row.nnz; ++e) {
            const double a = row.val[e];
            if (std::fabs(a) <= skip) continue;
            g->dj[row.ind[e]] -= a * theta;
        }
    }
    g->dj[q] = 0.0;
    if (p >= 0) g->dj[p] = -theta;
    if (g->dphase == 3) {
        /* the leaving and the flipped variables keep a reduced cost of the
         * right sign for the bound they now rest on */
        auto fix_sign = [&](int j) {
            if ((g->cbas[j] == CBAS_LOWER && g->dj[j] < 0.0) || (g->cbas[j] == CBAS_UPPER && g->dj[j] > 0.0))
                g->dj[j] = -g->dj[j];
        };
        if (p >= 0) fix_sign(p);
        const int32_t *flips = kxi_dual_flips(g);
        for (int k = 0; k < g->nflip; ++k) fix_sign(flips[k]);
    }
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

} // extern "C"
