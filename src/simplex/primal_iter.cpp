/* One primal iteration: basic values, duals and reduced costs for the phase
 * costs, pricing, the entering column, the two-pass ratio test with its
 * tolerance band, and the update of values and basis. */
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "common/list.h"
#include "lu/basis_recovery.h"
#include "lu/lu_dispatch.h"
#include "model/model.h"
#include "simplex/sparse_vec.h"
#include "simplex/lu_calls.h"
#include "simplex/dual.h"
#include "simplex/primal.h"
#include "simplex/pivot_activity.h"
#include "simplex/reject_lists.h"
#include "simplex/spx_trace.h"
#include "simplex/tolerances.h"
#include "simplex/vec_norms.h"

namespace {

double pivot_floor(const glp *g) { return g->pvteps > 0.0 ? g->pvteps : 1e-9; }

/* The feasibility tolerance of this value update: the expanding scheme's
 * current value, or the base value, unless the condition-based tolerances
 * are in force. Called with fiter > 0 for an update after a pivot and with
 * fiter = 0 for the recomputation after a factorisation, where it may also
 * restart the expansion period and remove the bound shifts. */
void update_reps(glp *g)
{
    if (!(g->spxflags & SPXF_EPS2COND)) kxi_set_dynreps(g);
}

} // namespace

extern "C" {

int pdrhs(glp *g)
{
    update_reps(g);
    /* the dual's recomputation with the true right-hand side */
    const int saved = g->dphase;
    g->dphase = 0;
    int r = compute_rhs(g);
    g->dphase = saved;
    if (r != 0 || !g->pertrhs) return r;
    const int m = g->m;
    if (!g->perturb) {
        if (!g->lptool128)
            for (int i = 0; i < m; ++i) g->pertrhs[i] = 0.0;
        return 0;
    }
    /* the perturbed right-hand side moves the basic values by B^-1 p */
    sparsv *in = &g->bvec, *out = &g->rwork2;
    if (kxi_sparsv_pack(g->pertrhs, m, in) > 0) {
        out->flags = 0;
        r = KXI_lu_ftran(g, in, out, 0);
        if (r == 0) {
            if (out->nnz < 0) {
                for (int i = 0; i < m; ++i) {
                    g->xbas[i] += out->val[i];
                    out->val[i] = 0.0;
                }
            } else {
                for (int k = 0; k < out->nnz; ++k) {
                    g->xbas[out->ind[k]] += out->val[k];
                    out->val[k] = 0.0;
                }
            }
        }
        out->nnz = 0;
    }
    in->nnz = 0;
    return r;
}

/* The bigM part of the composite cost of variable v at value x. */
static double bigm_offset(const glp *g, int v, double x)
{
    if (g->clb[v] > -g->infinity && x < g->clb[v] - g->reps) return -g->bigM;
    if (x > g->cub[v] + g->reps) return g->bigM;
    return 0.0;
}

int pcalcstat_pinf(glp *g)
{
    int cnt = 0;
    double sum = 0.0, mx = 0.0;
    for (int i = 0; i < g->m; ++i) {
        const int v = g->rbas[i];
        const double x = g->xbas[i];
        double viol = 0.0;
        if (x < g->clb[v] - g->reps) viol = g->clb[v] - x;
        else if (x > g->cub[v] + g->reps) viol = x - g->cub[v];
        else continue;
        ++cnt;
        sum += viol;
        if (viol > mx) mx = viol;
    }
    g->npinf = cnt;
    g->pinfsum = sum;
    g->pinfmax = mx;
    return cnt;
}

void kxi_primal_price_full(glp *g)
{
    const int N = g->n + g->m;
    int best = -1, dir = 0;
    double bestv = 0.0;
    const double tol = kxi_primal_dual_tol(g);
    const bool random_pick = g->zerostep > 50 && g->rg;
    int seen = 0;
    for (int j = 0; j < N; ++j) {
        const int s = g->cbas[j];
        if (s >= 0 || s == CBAS_FIXED) continue;
        if (g->colflag && (g->colflag[j] & (COLF_REJECTED | COLF_EXCLUDED))) continue;
        const double d = g->dj[j];
        int dj_dir = 0;
        if ((s == CBAS_LOWER || s == CBAS_FREE) && d < -tol) dj_dir = 1;
        else if ((s == CBAS_UPPER || s == CBAS_FREE) && d > tol) dj_dir = -1;
        if (!dj_dir) continue;
        if (random_pick) {
            /* degenerate stall: a uniform pick among the candidates */
            ++seen;
            if (KXgetInt32RV(g->rg, 0, seen - 1) == 0) {
                best = j;
                dir = dj_dir;
            }
            continue;
        }
        if (std::fabs(d) > bestv) {
            bestv = std::fabs(d);
            best = j;
            dir = dj_dir;
        }
    }
    (void)dir;
    g->pivj = best;
    g->rdc = best >= 0 ? g->dj[best] : 0.0;
    g->scanfull = 1;
}

int pgetcol(glp *g, int j)
{
    const int m = g->m;
    const colrec &c = g->col[j];
    sparsv *in = &g->bvec;
    in->flags = 0;
    in->nnz = c.len;
    for (int e = 0; e < c.len; ++e) {
        in->ind[e] = c.ind[e];
        in->val[e] = c.val[e];
    }
    sparsv *col = &g->pivcol;
    col->flags = 0;
    const int r = KXI_lu_ftran(g, in, col, 1);
    in->nnz = 0;
    if (r != 0) return r;
    const bool dense = col->nnz < 0;
    const int len = dense ? m : col->nnz;
    if (g->fiter == 0) {
        /* accuracy of the first column after a factorisation */
        double *res = g->rlist.val;
        for (int i = 0; i < m; ++i) res[i] = 0.0;
        for (int k = 0; k < len; ++k) {
            const double a = col->val[k];
            if (std::fabs(a) <= g->pvteps) continue;
            const colrec &b = g->col[g->rbas[dense ? k : col->ind[k]]];
            for (int e = 0; e < b.len; ++e) res[b.ind[e]] += a * b.val[e];
        }
        for (int e = 0; e < c.len; ++e) res[c.ind[e]] -= c.val[e];
        double maxerr = 0.0;
        for (int i = 0; i < m; ++i) {
            const double v = std::fabs(res[i]);
            res[i] = 0.0;
            if (v > g->pvteps && v > maxerr) maxerr = v;
        }
        const double cc = std::pow(g->cond2est_B, 1.5);
        double t1, t2;
        if (cc < 1e7) {
            t1 = 1.0000000000000002e-6;
            t2 = 1e-5;
        } else if (cc < 1e8) {
            t1 = 1e-5;
            t2 = 1e-4;
        } else if (cc < 1e9) {
            t1 = 1e-4;
            t2 = 1e-3;
        } else {
            t1 = 1e-3;
            t2 = 1e-2;
        }
        const char pc = kxi_trc_char(g);
        auto lower_frq = [&](int above) {
            if (g->refacfrq > above && g->refacfrq - 9 > g->refacmin) {
                g->refacfrq -= 10;
                if (g->prtfg)
                    KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : new refactfrq:%d (change:%d), fiter=%d, file=%s(%d)",
                             pc, g->nfact, g->niter, g->refacfrq, -10, g->fiter, "primal_iter", __LINE__);
            }
        };
        if (maxerr > t2) {
            double v = 0.0;
            if (KXI_lu_get_dpar(g, 1103, &v) == 0 && v <= 0.85 && v + 0.05 >= g->mkweps) {
                KXI_lu_set_dpar(g, 1103, v + 0.05);
                if (g->prtfg)
                    KXlogmod(g->model, g->prtfg,
                             "\n%c%6d %8.0f : new _mkweps:%g, fiter:%d, rcond:%g, cond2est:%g, file=%s(%d)", pc,
                             g->nfact, g->niter, v + 0.05, g->fiter, g->rcond, g->cond2est_B, "primal_iter", __LINE__);
            }
            KXlogmod(g->model, g->prtfg & 0x80,
                     "\n%c%6d %8.0f : WARNING: rejecting pivj=%-5d due to instable basis, maxerr=%e, rcond: %g, "
                     "mkweps=%g, unstab=%4.2f",
                     pc, g->nfact, g->niter, j, maxerr, g->rcond, g->mkweps,
                     g->nlufact ? static_cast<double>(g->nlufact - g->nfact) / g->nlufact : 0.0);
            lower_frq(100);
            return -1;
        }
        if (maxerr > t1) lower_frq(150);
    }
    const int s = g->cbas[j];
    if (s == CBAS_UPPER) g->pivdir = 1;
    else if (s == CBAS_LOWER) g->pivdir = 0;
    else if (s == CBAS_FREE && g->rdc > 0.0) g->pivdir = 1;
    else if (s == CBAS_FREE && g->rdc < 0.0) g->pivdir = 0;
    if (dense) {
        int cnt = 0;
        for (int i = 0; i < m; ++i)
            if (std::fabs(col->val[i]) > g->aij_zerotol) ++cnt;
        g->pivcl = cnt;
    } else {
        g->pivcl = col->nnz;
    }
    if (g->pivdir == 1)
        for (int k = 0; k < len; ++k) col->val[k] = -col->val[k];
    g->pivcn = -1.0;
    if (g->lptool256) {
        g->pivcn = kxi_spvec_norm2(col, m);
        const bool big = g->pivcn > 1e14, small = g->pivcn < 1e-14;
        if (big || small) {
            KXlogmod(g->model, g->prtfg & 0x80,
                     big ? "\n%c%6d %8.0f : WARNING: basis near-singular, pivcn=%g, pivj=%d, pivi=%d, fiter=%d"
                         : "\n%c%6d %8.0f : WARNING: pivcol dependent, pivcn=%g, pivj=%d, pivi=%d, fiter=%d",
                     kxi_trc_char(g), g->nfact, g->niter, g->pivcn, g->pivj, g->pivi, g->fiter);
            return g->lptool768 ? -1 : 0;
        }
    }
    return 0;
}

int pchuzr2(glp *g)
{
    const int m = g->m, q = g->pivj;
    const double inf = g->infinity;
    sparsv *col = &g->pivcol;
    const bool phase1 = g->npinf > 0;
    const bool empty = col->nnz == 0;
    const char pc = kxi_trc_char(g);
    const double delta = g->reps2 > 0.0 ? g->reps2 : g->reps;
    g->pivcoe2 = 0.0;
    g->pivrat = 0.0;
    /* pivcol is signed for the direction of the entering variable */
    kxi_primal_set_rhsf(g);
    auto test = [&](double pivtol, double *step) {
        return phase1 ? ratio1(g, m, col, g->xbas, g->rhsf, delta, pivtol, inf, g->iscratch, g->dscratch, step,
                               g->rndratio)
                      : ratio2(g, m, col, g->xbas, g->rhsf, delta, pivtol, inf, g->iscratch, g->dscratch, step,
                               g->rndratio);
    };
    double mrat = inf;
    int k = test(pivot_floor(g), &mrat);
    int code = k; /* entry index, or a negative outcome */
    if (k < 0) {
        /* no row at the pivot tolerance: is there one below it? */
        double step2 = inf;
        const int k2 = test(0.0, &step2);
        if (k2 >= 0) {
            g->pivcoe2 = col->val[k2];
            g->pivrat = step2;
        }
        if (phase1) {
            if (k2 >= 0) {
                KXlogmod(g->model, g->prtfg & 0x80,
                         "\n%c%6d %8.0f : WARNING: pchuzr-I failed for pivj=%d, but a candy with pivcoe2=%e exists, "
                         "pvteps=%e",
                         pc, g->nfact, g->niter, q, g->pivcoe2, g->pvteps);
                code = -3;
            } else if (empty) {
                code = -3;
                KXlogmod(g->model, g->prtfg & 0x80,
                         "\n%c%6d %8.0f : WARNING: pchuzr-I determined *empty* pivj=%d, pivcoe2=%e, pvteps=%e, "
                         "pivcn=%e, reject!",
                         pc, g->nfact, g->niter, q, g->pivcoe2, g->pvteps, g->pivcn);
            } else {
                KXlogmod(g->model, g->prtfg & 0x80,
                         "\n%c%6d %8.0f : WARNING: pchuzr-I found no candies for pivj=%d, pivcoe2=%e, pvteps=%e, "
                         "pivcn=%e, fire-I!",
                         pc, g->nfact, g->niter, q, g->pivcoe2, g->pvteps, g->pivcn);
            }
        } else if (k2 >= 0) {
            KXlogmod(g->model, g->prtfg & 0x80,
                     "\n%c%6d %8.0f : WARNING: pchuzr-II failed for pivj=%d, but a candy with pivcoe2=%e exists, "
                     "pvteps=%e, pivrat=%e",
                     pc, g->nfact, g->niter, q, g->pivcoe2, g->pvteps, g->pivrat);
            if (g->fiter > 0) {
                /* decided again on a fresh factorisation */
                mrat = inf;
                code = -2;
            } else if (std::fabs(g->pivcoe2) > g->min_pivtol) {
                k = k2;
                mrat = step2;
                code = k2;
            } else {
                mrat = inf;
                code = -3;
                if (g->spxflags & SPXF_XRAY) {
                    kxi_reject_col(g, q, "primal_iter", __LINE__);
                    g->spxflags &= ~SPXF_XRAY;
                }
            }
        } else if (empty) {
            code = -2;
            KXlogmod(g->model, g->prtfg & 0x80,
                     "\n%c%6d %8.0f : WARNING: pchuzr-II determined *empty* pivj=%d, pivcoe2=%e, pvteps=%e, pivcn=%e, "
                     "fire-U!",
                     pc, g->nfact, g->niter, q, g->pivcoe2, g->pvteps, g->pivcn);
        } else {
            KXlogmod(g->model, g->prtfg & 0x80,
                     "\n%c%6d %8.0f : WARNING: pchuzr-II found no candies for pivj=%d, pivcoe2=%e, pvteps=%e, "
                     "pivcn=%e, fire-U!",
                     pc, g->nfact, g->niter, q, g->pivcoe2, g->pvteps, g->pivcn);
        }
    }
    g->pivi = -2;
    if (code == -3) {
        /* the column is set aside for this pricing call */
        g->mrat = inf;
        g->pivi = -3;
        return -3;
    }
    int lvdir = 0, pos = -1;
    if (code >= 0) {
        pos = col->nnz < 0 ? code : col->ind[code];
        const double a = col->val[code];
        const char s = g->rhsf[pos];
        if (a > 0.0) lvdir = s == 'A' ? 1 : -1;
        else lvdir = s == 'B' ? -1 : 1;
    } else {
        mrat = inf;
    }
    double range = g->clb[q] > -inf && g->cub[q] < inf ? g->cub[q] - g->clb[q] : inf;
    if (kxi_primal_entering_super(g)) {
        /* a superbasic has room up to the bound it moves to */
        const double v = g->superval[g->nsuper - 1];
        range = g->pivdir == 1 ? (g->clb[q] > -inf ? std::fmax(v - g->clb[q], 0.0) : inf)
                               : (g->cub[q] < inf ? std::fmax(g->cub[q] - v, 0.0) : inf);
    }
    if (range < inf && range <= mrat) {
        /* the entering variable reaches its other bound first */
        g->pivi = -1;
        g->mrat = range;
        return -1;
    }
    if (code < 0) {
        g->mrat = inf;
        if (phase1) return -2;
        g->pivj_xray = q;
        g->pivi_xray = -1;
        return -2;
    }
    g->pivi = pos;
    g->lvdir = lvdir;
    g->mrat = mrat > 0.0 ? mrat : 0.0;
    return pos;
}

int kxi_primal_leave_status(const glp *g, double a, char s, int v)
{
    const bool fixed = g->clb[v] == g->cub[v];
    const bool moves = std::fabs(g->mrat * a) >= g->reps;
    if (s == 'X') return CBAS_FIXED;
    if (a < 0.0) {
        /* the leaving variable grows */
        if (s == 'B') return fixed ? CBAS_FIXED : CBAS_LOWER;
        if (s == 'L') return moves ? CBAS_UPPER : CBAS_LOWER;
        if (s == 'N' || s == 'U') return CBAS_UPPER;
    } else {
        if (s == 'A') return fixed ? CBAS_FIXED : CBAS_UPPER;
        if (s == 'L' || s == 'N') return CBAS_LOWER;
        if (s == 'U') return moves ? CBAS_LOWER : CBAS_UPPER;
    }
    if (s == 'F') return CBAS_FREE;
    /* a row the ratio test cannot block on: the bound it moves to */
    if (fixed) return CBAS_FIXED;
    return a > 0.0 ? (s == 'A' ? CBAS_UPPER : CBAS_LOWER) : (s == 'B' ? CBAS_LOWER : CBAS_UPPER);
}

void kxi_spx_ppivot_swing(glp *g)
{
    const int q = g->pivj;
    const double inf = g->infinity;
    if (g->prtfg & 0x400)
        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f :Switch bound clb=%e cub=%e cbas=%d mrat=%g, fiter=%u",
                 kxi_trc_char(g), g->nfact, g->niter, g->clb[q], g->cub[q], g->cbas[q], g->mrat,
                 static_cast<unsigned>(g->fiter));
    const int old = g->cbas[q];
    /* a shifted bound the variable leaves gets its saved value back */
    auto restore = [&](bool lower) {
        if (!g->shiftflag || g->shiftflag[q] == 0) return;
        if (lower) g->clb[q] = g->clb0[q];
        else g->cub[q] = g->cub0[q];
        g->shift[q] = 0.0;
        g->shiftflag[q] = 0;
        g->npshift -= 1;
        if (!g->prtfg) return;
        if (lower && std::fabs(g->cub0[q] - g->cub[q]) > DBL_EPSILON)
            KXlogmod(g->model, g->prtfg, "\nWARNING: pivj=%d, fabs(cub0[pivj]-cub[pivj])=%g > DBL_EPSILON", q,
                     std::fabs(g->cub0[q] - g->cub[q]));
        if (!lower && std::fabs(g->clb0[q] - g->clb[q]) > DBL_EPSILON)
            KXlogmod(g->model, g->prtfg, "\nWARNING: pivj=%d, fabs(clb0[pivj]-clb[pivj])=%g > DBL_EPSILON", q,
                     std::fabs(g->clb0[q] - g->clb[q]));
    };
    int news;
    if (g->clb[q] <= -inf && g->cub[q] >= inf) {
        news = CBAS_FREE;
    } else if (g->pivdir == 0 && g->cub[q] < inf) {
        if (old == CBAS_UPPER) {
            g->pivj = -1;
            return;
        }
        restore(true);
        news = CBAS_UPPER;
    } else {
        if (old == CBAS_LOWER && g->col[q].len > 0) {
            g->pivj = -1;
            return;
        }
        restore(false);
        news = CBAS_LOWER;
    }
    g->enterstat = old;
    g->cbas[q] = news;
}

/* A pivot element below pvteps: on a fresh factorisation it is taken with
 * a warning and a stricter LU threshold for the next factorisation; with
 * updates held no pivot is made and a refactorisation is asked for. */
static bool pivot_usable(glp *g, const sparsv *col, int len, bool dense)
{
    double a = 0.0;
    for (int k = 0; k < len; ++k)
        if ((dense ? k : col->ind[k]) == g->pivi) a = col->val[k];
    if (std::fabs(a) >= g->pvteps) return true;
    const char pc = kxi_trc_char(g);
    if (g->prtfg)
        KXlogmod(g->model, g->prtfg,
                 "\n%c%6d %8.0f : **WARNING: pivcoe=%e is too small, fiter:%d, pivj=%d, pivi=%d, kcycle:%d, file=%s(%d)",
                 pc, g->nfact, g->niter, a, g->fiter, g->pivj, g->pivi, g->kcycle, "pcommon", __LINE__);
    if (g->fiter > 0) {
        kxi_new_wfact(g, WFACT_NUMERR, "pcommon", __LINE__);
        return false;
    }
    double v = 0.0;
    if (KXI_lu_get_dpar(g, 1103, &v) == 0 && v <= 0.85 && g->mkweps <= v + 0.05) {
        KXI_lu_set_dpar(g, 1103, v + 0.05);
        if (g->prtfg)
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : new _mkweps:%g, fiter:%d, rcond:%g, cond2est:%g, file=%s(%d)",
                     pc, g->nfact, g->niter, v + 0.05, g->fiter, g->rcond, g->cond2est_B, "pcommon", __LINE__);
    }
    return true;
}

void kxi_primal_hold_feasible(glp *g, int i)
{
    const int v = g->rbas[i];
    const double x = g->xbas[i], inf = g->infinity;
    if (g->clb[v] <= -inf && g->cub[v] >= inf) return;
    int flag;
    if (x < g->clb[v] - g->reps) {
        const double nb = x + g->reps;
        g->shift[v] += nb - g->clb[v];
        g->clb[v] = nb;
        flag = -1;
    } else if (x > g->cub[v] + g->reps) {
        const double nb = x - g->reps;
        g->shift[v] += g->cub[v] - nb;
        g->cub[v] = nb;
        flag = -2;
    } else {
        return;
    }
    if (g->shiftflag[v] == 0) g->npshift += 1;
    g->shiftflag[v] = flag;
}

int ppivot(glp *g)
{
    const int m = g->m, q = g->pivj;
    const double dir = g->pivdir == 1 ? -1.0 : 1.0;
    const sparsv *col = &g->pivcol;
    const bool dense = col->nnz < 0;
    const int len = dense ? m : col->nnz;
    if (g->pivi >= 0) {
        if (!pivot_usable(g, col, len, dense)) return 1;
        /* a leaving variable whose new bound is infinite: the step is
         * unbounded and nothing is booked */
        const int v = g->rbas[g->pivi];
        double a = 0.0;
        for (int k = 0; k < len; ++k)
            if ((dense ? k : col->ind[k]) == g->pivi) a = col->val[k];
        const int s = kxi_primal_leave_status(g, a, g->rhsf[g->pivi], v);
        if ((s == CBAS_LOWER && g->clb[v] <= -g->infinity) || (s == CBAS_UPPER && g->cub[v] >= g->infinity)) {
            g->pivi = -2;
            g->pivj = -1;
            if (g->xstat != XSTAT_UNB) kxi_new_xstat(g, XSTAT_UNB, "pcommon", __LINE__);
            return 0;
        }
        if (g->proflevel & 4) kxi_pivot_activity(g, false);
    }
    /* counters of an exchange or a swing */
    const int f = g->fiter;
    g->niter += 1;
    g->spxflags &= ~SPXF_RESTORED;
    g->pcolaltot += g->pivcl;
    g->pcolalv = (g->pcolalv * f + g->pivcl) / (f + 1.0);
    /* under reference weights a pending dual change is added before the
     * weight update reuses binvi */
    if (g->stpedg == 2 && g->ystate == 2 && pddual(g) != 0) g->ystate = 0;
    /* an entering superbasic leaves the list (it is its last entry) */
    const bool super = kxi_primal_entering_super(g) != 0;
    const double vsuper = super ? g->superval[g->nsuper - 1] : 0.0;
    if (super) g->nsuper -= 1;
    /* with umode bit 1 a dense column's entries at the zero tolerance do
     * not move their basic values */
    auto skip = [&](int k) { return dense && g->umode1 && std::fabs(col->val[k]) <= g->aij_zerotol; };
    if (g->pivi < 0) {
        /* a swing is an update of the values like an exchange */
        g->fiter += 1;
        update_reps(g);
        kxi_spx_ppivot_swing(g);
        if (g->pivj < 0) return 0; /* already at that bound: nothing moves */
        /* the basic values follow the entering variable's step */
        const double t = g->mrat;
        /* under reference weights the reduced costs follow the bigM parts
         * of the basic costs the swing changes */
        const bool follow = g->stpedg == 2 && g->pnorm && g->ystate == 1 && g->wfact == WFACT_NO && !g->dynobj;
        double *off = g->dwork;
        const bool track = follow && g->npinf > 0;
        if (track)
            for (int k = 0; k < len; ++k) {
                const int i = dense ? k : col->ind[k];
                off[i] = bigm_offset(g, g->rbas[i], g->xbas[i]);
            }
        if (t != 0.0) {
            for (int k = 0; k < len; ++k) {
                if (skip(k)) continue;
                const int i = dense ? k : col->ind[k];
                g->xbas[i] -= t * col->val[k];
            }
            g->zerostep = 0;
        }
        ++g->nswap;
        g->ystate = 0;
        if (follow) {
            /* the dual and reduced-cost updates see no entering variable:
             * none became basic */
            const int swung = g->pivj;
            g->pivj = -1;
            sparsv *in = &g->bvec;
            in->flags = 0;
            in->nnz = 0;
            if (track)
                for (int k = 0; k < len; ++k) {
                    const int i = dense ? k : col->ind[k];
                    const double dv = bigm_offset(g, g->rbas[i], g->xbas[i]) - off[i];
                    off[i] = 0.0;
                    if (dv == 0.0) continue;
                    in->ind[in->nnz] = i;
                    in->val[in->nnz++] = dv;
                }
            g->ystate = 1;
            if (in->nnz == 0) {
                g->binvi.nnz = 0; /* nothing owed */
                g->ystate = 2;
            } else if (pupdual(g) != 0) {
                g->ystate = 0;
            } else {
                pdupdrdc(g);
            }
            g->pivj = swung;
        }
        return 0;
    }
    const int r = g->pivi, p = g->rbas[r];
    double a = 0.0;
    for (int k = 0; k < len; ++k)
        if ((dense ? k : col->ind[k]) == r) a = col->val[k];
    const bool fixed = g->clb[p] == g->cub[p];
    const double mrat0 = g->mrat; /* the ratio test's step */
    const char letter = g->rhsf[r];
    const int leave = kxi_primal_leave_status(g, a, letter, p);
    /* the step that puts the leaving variable exactly on its bound */
    const double b = leave == CBAS_UPPER ? g->cub[p] : g->clb[p];
    double t = a != 0.0 ? (g->xbas[r] - b) / a : 0.0;
    bool shifted = false; /* a shifted degenerate step */
    if (!(t >= 0.0)) {
        if (g->lptool4 && !fixed && a != 0.0) {
            shifted = true;
            /* a negative degenerate step: shift the leaving bound so that a
             * tiny positive step ends on it */
            t = 1e-12;
            const double nb = g->xbas[r] - a * t;
            if (leave == CBAS_LOWER) {
                g->shift[p] += nb - g->clb[p];
                g->clb[p] = nb;
            } else {
                g->shift[p] += g->cub[p] - nb;
                g->cub[p] = nb;
            }
            if (g->shiftflag[p] == 0) g->npshift += 1;
            g->shiftflag[p] = leave == CBAS_LOWER ? -1 : -2;
        } else {
            t = 0.0;
        }
    }
    g->mrat = t;
    g->alpharow.nnz = 0;
    if (g->stpedg == 2) kxi_primal_update_norms(g, r, q, p, dir * a, dir);
    if (g->ppartial == 3 && kxi_primal_partial(g) && a != 0.0) {
        /* method 3 files the leaving variable by the size of its new
         * reduced cost */
        const double A = std::fabs(g->dj[q] / a);
        int b;
        if (A >= 17179500000.0) {
            b = 1;
        } else if (A < 3.051758e-06) {
            b = 45;
        } else {
            int e;
            std::frexp(A, &e);
            b = std::max(20 - e, 1);
        }
        g->bucknext[p] = -1;
        if (g->bucktail[b] < 0) g->buckhead[b] = p;
        else g->bucknext[g->bucktail[b]] = p;
        g->bucktail[b] = p;
    }
    /* phase 1: the bigM part of each basic cost the step may change, by
     * position (the pivot position's is the leaving variable's) */
    const bool track = g->ystate == 1 && g->npinf > 0;
    double *off = g->dwork;
    if (track)
        for (int k = 0; k < len; ++k) {
            const int i = dense ? k : col->ind[k];
            off[i] = bigm_offset(g, g->rbas[i], g->xbas[i]);
        }
    const double xq = (super ? vsuper : kxi_nonbasic_value(g, q)) + dir * t;
    const double degv = g->lptool4096 ? mrat0 * g->rdc * std::fabs(a) : mrat0 * std::fabs(a);
    const double dege = g->lptool4096 ? g->ceps : std::fmin(g->reps, g->pvteps);
    if (-dege < degv && degv < dege && g->cbas[q] != CBAS_FREE && letter != 'X' && !kxi_primal_pool_search(g)) {
        ++g->ndegit;
        ++g->zerostep;
    } else {
        g->zerostep = 0;
    }
    if (t != 0.0) {
        for (int k = 0; k < len; ++k) {
            if (skip(k)) continue;
            const int i = dense ? k : col->ind[k];
            g->xbas[i] -= t * col->val[k];
        }
    }
    g->pivcoe = a;
    /* the entering variable's old status, for undoing the exchange */
    g->enterstat = g->cbas[q];
    g->cbas[p] = leave;
    g->xbas[r] = xq;
    g->rbas[r] = q;
    g->cbas[q] = r;
    g->vleave = p;
    g->fiter += 1;
    update_reps(g);
    if (shifted && g->lptool8 && (g->spxflags & SPXF_PFEAS)) {
        /* once feasible, a shifted step keeps every basic variable it
         * touches feasible by moving the bound it crossed */
        for (int k = 0; k < len; ++k) kxi_primal_hold_feasible(g, dense ? k : col->ind[k]);
        kxi_primal_hold_feasible(g, r);
    }
    g->slackbas = 0;
    /* the pool search re-queues the entering column last on the zero
     * reduced-cost list: it now names the leaving one */
    if (g->djnul && !list_isempty(g->djnul)) lnode_put(list_last(g->djnul), &g->dj[p]);
    const int ys = g->ystate;
    const double dq = g->dj[q];
    g->ystate = 0;
    if (g->lptool32768 && g->wfact == WFACT_NO) {
        /* the LU engine's own view on whether to refactorise */
        const int w = KXI_lu_get_wfact(g);
        if (w != WFACT_NO) kxi_new_wfact(g, w, "pcommon", __LINE__);
        else ++g->wfactcnt[WFACT_NO];
    }
    const int u = KXI_spx_bupdate(g);
    if (u == 2) return 2;
    if (u == 3) return 3;
    if (u == 1 || u == 4) return 1;
    const bool follow = g->stpedg == 2 && g->pnorm;
    if (track) {
        if (g->wfact == WFACT_NO && !g->dynobj && (!g->stpedg || follow)) {
            /* the duals follow the changed basic costs: the entering
             * reduced cost at the pivot position, the change of the bigM
             * part elsewhere */
            sparsv *in = &g->bvec;
            in->flags = 0;
            in->nnz = 0;
            in->ind[in->nnz] = r;
            in->val[in->nnz++] = dq + bigm_offset(g, q, g->xbas[r]);
            for (int k = 0; k < len; ++k) {
                const int i = dense ? k : col->ind[k];
                if (i == r) continue;
                const double dv = bigm_offset(g, g->rbas[i], g->xbas[i]) - off[i];
                if (dv == 0.0) continue;
                in->ind[in->nnz] = i;
                in->val[in->nnz++] = dv;
            }
            g->ystate = 1;
            /* the leaving variable's reduced cost starts from the bigM part
             * it no longer carries */
            if (follow) g->dj[p] = -off[r];
            if (pupdual(g) != 0) g->ystate = 0;
            else if (follow) pdupdrdc(g);
        }
        for (int k = 0; k < len; ++k) off[dense ? k : col->ind[k]] = 0.0;
    } else if (ys == 1 && g->npinf == 0 && g->wfact == WFACT_NO && !g->dynobj) {
        /* current duals of the old basis: only the cost at the pivot
         * position changed against them, by the entering reduced cost */
        sparsv *in = &g->bvec;
        in->flags = 0;
        in->nnz = 1;
        in->ind[0] = r;
        in->val[0] = dq;
        g->ystate = 1;
        if (pupdual(g) != 0) g->ystate = 0;
        /* under reference weights the reduced costs follow through the
         * pivot row instead of a full recomputation */
        else if (g->stpedg == 2) {
            if (follow) pdupdrdc(g);
            else g->ystate = 0;
        }
    }
    return 0;
}

} // extern "C"
