/* Dual simplex main loop: one iteration (leaving row, pivot row, ratio
 * test, entering column, updates of values, reduced costs and weights,
 * basis change), the recomputation after each refactorisation, the
 * termination checks and the exit discipline. */
#include <atomic>
#include <cmath>
#include <cstdio>

#include "env/memory.h"
#include "env/run_control.h"
#include "model/model.h"
#include "simplex/splex_pam.h"
#include "lu/basis_recovery.h"
#include "simplex/bases.h"
#include "simplex/condest.h"
#include "simplex/dual.h"
#include "simplex/iter_log.h"
#include "simplex/lu_calls.h"
#include "simplex/reject_lists.h"
#include "simplex/spx_trace.h"
#include "simplex/tolerances.h"

namespace {

std::atomic<int> g_cntlp{0};
std::atomic<int> g_cntiter{0};
kxi_dual_hook_fn g_hook = nullptr;
void *g_hook_data = nullptr;

const char *const kSite = "dual_loop";

void set_wfact(glp *g, int w, int line) { kxi_new_wfact(g, w, kSite, line); }

void set_xstat(glp *g, int s, int line) { kxi_new_xstat(g, s, kSite, line); }

double entry_at(const sparsv *v, int r)
{
    if (v->nnz < 0) return v->val[r];
    for (int k = 0; k < v->nnz; ++k)
        if (v->ind[k] == r) return v->val[k];
    return 0.0;
}

void load_column(const glp *g, int j, sparsv *v)
{
    const colrec &c = g->col[j];
    v->flags = 0;
    v->nnz = c.len;
    for (int e = 0; e < c.len; ++e) {
        v->ind[e] = c.ind[e];
        v->val[e] = c.val[e];
    }
}

bool truly_fixed(const glp *g, int j) { return g->clb0[j] == g->cub0[j]; }

/* Dual infeasibilities against the true bounds of a phase-1 basis. */
int true_dinf(const glp *g)
{
    const int N = g->n + g->m;
    const double inf = g->infinity, tol = g->ceps;
    int cnt = 0;
    for (int j = 0; j < N; ++j) {
        const int s = g->cbas[j];
        if (s >= 0 || s == CBAS_FIXED) continue;
        const double d = g->dj[j];
        const bool hl = g->clb0[j] > -inf, hu = g->cub0[j] < inf;
        if (d < -tol && !hu) ++cnt;
        else if (d > tol && !hl) ++cnt;
    }
    return cnt;
}

void unit_weights(glp *g)
{
    for (int i = 0; i < g->m; ++i) g->dpwt[i] = 1.0;
}

/* Everything that is recomputed after a refactorisation. */
void recompute(glp *g, int reason, double *dbound)
{
    kxi_dual_unreject_rows(g);
    if (g->dynobj) g->dynobj(g);
    g->wfact = reason; /* an optimality or feasibility check ends the perturbation */
    compute_redcost(g);
    g->wfact = WFACT_NO;
    if (g->dphase == 1) {
        const int N = g->n + g->m;
        for (int j = 0; j < N; ++j) {
            const int s = g->cbas[j];
            if (s < 0 && s != CBAS_FIXED) g->cbas[j] = g->dj[j] >= 0.0 ? CBAS_LOWER : CBAS_UPPER;
        }
        g->ndinf = true_dinf(g);
        if (g->ndinf == 0) {
            kxi_dual_leave_phase1(g);
            g->dphase = 2;
            ++g->nphasechg;
            if (g->prtfg > 0) KXlogmod(g->model, g->prtfg, "\nPhase 2 started:");
            compute_dinfeas(g);
        }
    } else {
        const int before = g->dphase;
        compute_dinfeas(g);
        const bool shifted = g->dphase == 2 && g->dinflo.nnz + g->dinfup.nnz > 0;
        if (shifted && (g->nfact & 1) && g->ndegit - g->ndegit_mark > 0.95 * (g->niter - g->niter_mark))
            dperturb(g, dbound, 0);
        choose_dual_phase(g);
        if (g->dphase == 1 && before != 1) kxi_dual_enter_phase1(g);
    }
    reset_nnb(g);
    compute_rhs(g);
    compute_pinfeas(g);
    if (!g->dnormok || reason == WFACT_INIT || reason == WFACT_BUPERR || reason == WFACT_NUMERR) {
        if (g->stpedg == 1 && !g->slackbas) init_dual_norm(g);
        else unit_weights(g);
        g->dnormok = 1;
    }
}

double objective(glp *g)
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

/* No leaving row is left. */
void no_row(glp *g)
{
    if (g->fiter > 0) {
        set_wfact(g, WFACT_CHKFSB, __LINE__);
        return;
    }
    if (g->dphase == 1 && g->perturb) {
        set_wfact(g, WFACT_CHKOPT, __LINE__);
        return;
    }
    if (g->dphase == 1) {
        kxi_dual_leave_phase1(g);
        ++g->nphasechg;
        g->dphase = 2;
        if (true_dinf(g) > 0) {
            set_xstat(g, XSTAT_INFORUNB, __LINE__);
            return;
        }
        set_wfact(g, WFACT_PHASECHG, __LINE__);
        return;
    }
    if (g->perturb) {
        /* no verdict on perturbed costs: check again with the true ones */
        if (g->dphase == 2) g->dphase = 0;
        set_wfact(g, WFACT_CHKOPT, __LINE__);
        return;
    }
    if (g->ndinf > 0) {
        set_xstat(g, XSTAT_INFORUNB, __LINE__);
        return;
    }
    set_xstat(g, XSTAT_OPT, __LINE__);
}

/* The pivot row has no candidate: a dual ray. */
void dual_ray(glp *g)
{
    if (g->fiter > 0) {
        set_wfact(g, WFACT_CHKFSB, __LINE__);
        return;
    }
    if (g->perturb) {
        if (g->dphase == 2) g->dphase = 0;
        set_wfact(g, WFACT_CHKFSB, __LINE__);
        return;
    }
    if (g->prtfg > 1) KXlogmod(g->model, g->prtfg, "\n A dual ray is found, primal is infeasible\n");
    set_xstat(g, XSTAT_INF, __LINE__);
}

/* Cutoff of a dual feasible basis whose objective passed the cutoff value:
 * tested on a fresh factor only, where the objective is exact. */
struct Unscale {
    bool done = false;
    double saved = 1.0;
};

void take_out_shifts(glp *g)
{
    const int N = g->n + g->m;
    for (int j = 0; j < N; ++j)
        if (g->cbas[j] == CBAS_LOWER || g->cbas[j] == CBAS_UPPER) g->dj[j] -= g->cshift[j];
}

void cutoff_check(glp *g, double ceps_in, Unscale *u)
{
    if (!g->usecutoff || g->ndinf != 0 || g->wfact != WFACT_NO) return;
    if (g->xstat != XSTAT_CONT && g->xstat != XSTAT_SWITCH) return;
    const double obj = g->tobj / g->oscal + g->objconst;
    if (!(obj > g->objsense * g->cutoffval)) return;
    const bool pert = g->perturb != 0;
    if (pert) {
        if (g->ngdinf != 0) {
            ++g->ncutoff1;
            return;
        }
        ++g->ncutoff2;
        take_out_shifts(g);
    } else {
        ++g->ncutoff2;
    }
    if (!u->done) {
        const int k = check_un_oscal_red(g, ceps_in);
        if (k > 0) {
            /* not dual feasible for the unscaled objective: go on unscaled */
            g->ndinf = k;
            g->ceps = ceps_in;
            set_wfact(g, WFACT_CHKOPT, __LINE__);
            if (g->xstat != XSTAT_CONT) set_xstat(g, XSTAT_CONT, __LINE__);
            for (int j = 0; j < g->n; ++j) g->cost[j] /= g->oscal;
            u->saved = g->oscal;
            u->done = true;
            g->oscal = 1.0;
            return;
        }
    } else if (ceps_in < g->ceps && check_if_feas_ceps(g, ceps_in) == 0) {
        return;
    }
    if (g->prtfg > 1) KXlogmod(g->model, g->prtfg, "\nWarning: stopping at cutoff obj=%e ", obj);
    set_xstat(g, XSTAT_CUTOFF, __LINE__);
}

} // namespace

extern "C" {

void kxi_dual_unreject_rows(glp *g)
{
    for (int k = 0; k < g->rejrow.nnz; ++k) g->rhsf[g->rejrow.ind[k]] = 'N';
    g->rejrow.nnz = 0;
}

void kxi_dual_set_refact_hook(kxi_dual_hook_fn fn, void *data)
{
    g_hook = fn;
    g_hook_data = data;
}

int drecover(glp *g, double *vec)
{
    for (int j = g->n; j < g->n + g->m; ++j)
        if (g->cbas[j] == CBAS_LOWER || g->cbas[j] == CBAS_FIXED) vec[j] = -vec[j];
    return 0;
}

int getrow(glp *g, int *)
{
    const int m = g->m;
restart:
    /* leaving row: largest squared violation over its weight (randomised
     * when dpickrow >= 2); rejected rows are skipped */
    int r = -1, ninf = 0;
    double best = 0.0, delta = 0.0;
    for (int i = 0; i < m; ++i) {
        const int j = g->rbas[i];
        const double x = g->xbas[i];
        double v;
        if (x < g->clb[j] - g->reps) v = x - g->clb[j];
        else if (x > g->cub[j] + g->reps) v = x - g->cub[j];
        else continue;
        ++ninf;
        if (g->rhsf[i] == '3') continue;
        const double w = g->dpwt[i] > 0.0 ? g->dpwt[i] : 1.0;
        double merit = v * v / w;
        if (g->dpickrow >= 2) merit *= 1.0 + 0.5 * g->dpickrow * KXgetDoubleRV(g->rg);
        if (merit > best) {
            best = merit;
            r = i;
            delta = v;
        }
    }
    g->ncinf = ninf;
    g->pivi = -1;
    g->pivj = -1;
    if (r < 0 && g->rejrow.nnz > 0) {
        /* only rejected rows are left: never a verdict on them */
        if (g->prtfg)
            KXlogmod(g->model, g->prtfg,
                     "\n%c%6d %8.0f : no leaving vars (pivi=%d) yet rejected pivots. psize_=%d, wfact=%d, stat=%d, "
                     "dpickrow=%d",
                     kxi_trc_char(g), g->nfact, g->niter, -1, g->fiter, g->wfact, g->xstat, g->dpickrow);
        kxi_dual_unreject_rows(g);
        if (g->fiter > 0) {
            set_wfact(g, WFACT_CHKFSB, __LINE__);
            return 0;
        }
        return 1;
    }
    if (r < 0) {
        no_row(g);
        return 0;
    }
    /* row r of the basis inverse and of B^-1 N */
    sparsv *rho = &g->binvi;
    sparsv *in = &g->bvec;
    in->flags = 0;
    rho->flags = 0;
    in->nnz = 1;
    in->ind[0] = r;
    in->val[0] = 1.0;
    KXI_lu_btran(g, in, rho);
    in->nnz = 0;
    kxi_dual_pivot_row(g);
    const SplexPam *pam = g->model ? g->model->SplexPam : nullptr;
    if (pam && pam->lp_dratio == 0) {
        if (kxi_dual_harris(g, delta) == 1) {
            if (g->fiter > 0) {
                set_wfact(g, WFACT_NUMERR, __LINE__);
                return 0;
            }
            return 1;
        }
    } else if (kxi_dual_ratio(g, delta) != 0) {
        return 2;
    }
    const int q = g->pivj;
    if (q < 0) {
        g->pivj = -1;
        dual_ray(g);
        return 0;
    }
    const int nflip = g->nflip;
    const int32_t *flips = kxi_dual_flips(g);
    /* tau = B^-1 rho for the exact weights */
    sparsv *tau = &g->rlist;
    tau->flags = 0;
    tau->nnz = 0;
    if (g->stpedg == 1) {
        if (rho->nnz < 0) {
            int k = 0;
            for (int i = 0; i < m; ++i)
                if (rho->val[i] != 0.0) {
                    in->ind[k] = i;
                    in->val[k++] = rho->val[i];
                }
            in->nnz = k;
        } else {
            in->nnz = rho->nnz;
            for (int k = 0; k < rho->nnz; ++k) {
                in->ind[k] = rho->ind[k];
                in->val[k] = rho->val[k];
            }
        }
        if (in->nnz > 0) KXI_lu_ftran(g, in, tau, 0);
        in->nnz = 0;
    }
    /* entering column */
    load_column(g, q, in);
    sparsv *col = &g->pivcol;
    col->flags = 0;
    KXI_lu_ftran(g, in, col, 1);
    in->nnz = 0;
    const double alpha = entry_at(col, r);
    const double arow = g->rowpivcoe;
    if (std::fabs(alpha) < 1e-11 || std::fabs(alpha - arow) > 1e-7 * (1.0 + std::fabs(alpha))) {
        if (g->fiter > 0) {
            set_wfact(g, WFACT_NUMERR, __LINE__);
            g->pivj = -1;
            return 0;
        }
        if (std::fabs(alpha) < 1e-11) {
            /* the row gives no usable pivot: reject it and choose again */
            if (g->rejrow.nnz + 1 >= g->n) {
                if (g->prtfg)
                    KXlogmod(g->model, g->prtfg, "\n too many rject=%u n=%u ", static_cast<unsigned>(g->rejrow.nnz),
                             static_cast<unsigned>(g->n));
                return 1;
            }
            g->rhsf[r] = '3';
            g->rejrow.ind[g->rejrow.nnz++] = r;
            if (g->rejrowflag == 0) g->rejrowflag = 5;
            goto restart;
        }
    }
    /* bound flips: statuses, then one solve for their effect on xbas */
    if (nflip > 0) {
        double *d = g->dwork;
        for (int k = 0; k < nflip; ++k) {
            const int j = flips[k];
            const double old = kxi_nonbasic_value(g, j);
            g->cbas[j] = g->cbas[j] == CBAS_LOWER ? CBAS_UPPER : CBAS_LOWER;
            const double dx = kxi_nonbasic_value(g, j) - old;
            const colrec &c = g->col[j];
            for (int e = 0; e < c.len; ++e) d[c.ind[e]] += c.val[e] * dx;
        }
        int cnt = 0;
        for (int i = 0; i < m; ++i)
            if (d[i] != 0.0) {
                in->ind[cnt] = i;
                in->val[cnt++] = d[i];
                d[i] = 0.0;
            }
        in->nnz = cnt;
        sparsv *out = &g->rwork2;
        out->flags = 0;
        if (cnt > 0) {
            KXI_lu_ftran(g, in, out, 0);
            if (out->nnz < 0) {
                for (int i = 0; i < m; ++i) g->xbas[i] -= out->val[i];
            } else {
                for (int k = 0; k < out->nnz; ++k) g->xbas[out->ind[k]] -= out->val[k];
            }
        }
        in->nnz = 0;
        g->nswap += nflip;
    }
    g->pivcoe = alpha;
    g->pcolalv = col->nnz < 0 ? m : col->nnz;
    g->pcolaltot += g->pcolalv;
    /* dual update */
    const int p = g->rbas[r];
    const double sgn = delta > 0.0 ? 1.0 : -1.0;
    const double t = g->mrat;
    g->rdc = g->dj[q];
    if (std::fabs(g->rdc) <= g->ceps) ++g->ndegit; /* a degenerate step of the dual */
    if (t != 0.0) {
        const sparsv &row = g->alpharow;
        for (int k = 0; k < row.nnz; ++k) g->dj[row.ind[k]] -= t * sgn * row.val[k];
    }
    g->dj[q] = 0.0;
    g->dj[p] = -sgn * t;
    /* primal update */
    const double target = delta > 0.0 ? g->cub[p] : g->clb[p];
    const double theta = (g->xbas[r] - target) / alpha;
    const double xq = kxi_nonbasic_value(g, q);
    if (col->nnz < 0) {
        for (int i = 0; i < m; ++i) g->xbas[i] -= theta * col->val[i];
    } else {
        for (int k = 0; k < col->nnz; ++k) g->xbas[col->ind[k]] -= theta * col->val[k];
    }
    g->xbas[r] = xq + theta;
    /* weights */
    const double droptol = g->aij_zerotol;
    if (g->stpedg == 1) updnorm(r, col, tau, g->dpwt, g->dwork, m, alpha, g->binvnorm, droptol);
    else if (g->stpedg == 3) updnorm3(r, col, g->dpwt, m, alpha, g->binvnorm, droptol);
    else if (g->stpedg == 4) updnorm4(r, col, g->dpwt, m, alpha, g->binvnorm, droptol);
    /* basis change */
    if (truly_fixed(g, p)) g->cbas[p] = CBAS_FIXED;
    else g->cbas[p] = delta > 0.0 ? CBAS_UPPER : CBAS_LOWER;
    g->rbas[r] = q;
    g->cbas[q] = r;
    row_update(g, q, p);
    g->enterstat = q;
    g->pivi = r;
    g->pivj = q;
    g->vleave = p;
    g->niter += 1;
    g->fiter += 1;
    g->slackbas = 0;
    return 0;
}

int dsimplex(glp *g)
{
    const int lp = ++g_cntlp;
    if (dlpini(g, nullptr) != 0) return 2;
    if (g->dphase == 1) g->dphase = 0;
    const double ceps_in = g->ceps, opttol_in = g->opttol;
    double dbound = g->dpswitch > 3 ? 0.0 : 1000.0;
    Unscale unscale;
    g->ndegit = g->ndegit_mark = 0;
    g->niter_mark = g->niter;
    if (g->nfact & 1) g->nfact += 1;
    int code = 0;
    if (g->xstat != XSTAT_CONT) g->xstat = XSTAT_CONT;
    if (g->prtfg) dprinfo2h(g);
    while (g->xstat == XSTAT_CONT && code == 0) {
        if (g->wfact != WFACT_NO) {
            const int reason = g->wfact;
            int r;
            int tries = 0;
            do {
                r = KXI_spx_bupdate(g);
            } while ((r == 1 || r == 4) && ++tries < 20);
            if (r == 2) {
                code = 2;
                break;
            }
            if (r != 0) {
                if (g->dpswitch > 4) {
                    code = 3;
                    break;
                }
                g->dpswitch += 1;
                set_xstat(g, XSTAT_SWITCH, __LINE__);
                break;
            }
            g->fiter = 0;
            if (g_hook) g_hook(g, g_hook_data);
            recompute(g, reason, &dbound);
            if (g->wfact == WFACT_NO && g->xstat == XSTAT_CONT) {
                if (g->dphase == 2) check_progress_phase2(g, &dbound);
                else check_progress_phase1(g, &dbound);
                if (g->nfact & 1) {
                    g->niter_mark = g->niter;
                    g->ndegit_mark = g->ndegit;
                }
            }
            cutoff_check(g, ceps_in, &unscale);
            if (g->prtfg) dprinfo2(g);
            if (g->xstat == XSTAT_SWITCH || g->xstat == XSTAT_CUTOFF) break;
            if (g->wfact != WFACT_NO) continue;
            const int nchk = g->wfactcnt[WFACT_CHKFSB];
            if (g->nphasechg > 100 || (nchk > 100 && nchk % 11 == 1)) {
                set_xstat(g, XSTAT_SWITCH, __LINE__);
                break;
            }
        }
        if (g->ilim >= 0 && g->niter + g->niter0 > g->ilim) {
            set_xstat(g, XSTAT_ITERLIM, __LINE__);
            break;
        }
        const int t = timelapsed(g->model, g->time, 1, 0, g->tlim);
        if (t > 0) {
            set_xstat(g, XSTAT_TIMELIM, __LINE__);
            break;
        }
        if (t < 0) {
            if (g->prtfg > 1) KXlogmod(g->model, g->prtfg, "\nWarning: user break (stat = %d).", g->xstat);
            code = 9;
            break;
        }
        const int r = getrow(g, nullptr);
        if (r == 2) {
            code = 2;
            break;
        }
        if (r == 1) {
            if (g->dpswitch > 4) {
                code = 3;
                break;
            }
            g->dpswitch += 1;
            set_xstat(g, XSTAT_SWITCH, __LINE__);
            break;
        }
        if (g->pivi >= 0 && g->pivj >= 0) {
            ++g_cntiter;
            const int u = KXI_spx_bupdate(g);
            if (u == 2) {
                code = 2;
                break;
            }
            if (u == 3) {
                if (g->dpswitch > 4) {
                    code = 3;
                    break;
                }
                g->dpswitch += 1;
                set_xstat(g, XSTAT_SWITCH, __LINE__);
                break;
            }
            if ((u == 1 || u == 4) && g->wfact == WFACT_NO) set_wfact(g, WFACT_REFACT, __LINE__);
            if (g->prtfg & 0x10000) dprinfo2(g);
        }
    }
    /* final resolution */
    if (code == 0 && g->xstat == XSTAT_INF) {
        kxi_get_basis_cond1est(g);
        if (g->cond1est_B > 1e15) {
            g->dpswitch += 1;
            set_xstat(g, XSTAT_SWITCH, __LINE__);
            if (g->prtfg) KXlogmod(g->model, g->prtfg, "\nWARNING: ignoring infeasibility signal, set xstat:%d", 7);
            KXI_spx_set_biden(g, g->cbas, g->rbas);
        }
    }
    if (code == 0 && g->xstat == XSTAT_OPT) g->dobj = objective(g);
    if (code == 0 && g->xstat == XSTAT_CUTOFF) g->dobj = g->objsense * (g->tobj / g->oscal + g->objconst);
    if (code == 0 && g->xstat == XSTAT_SWITCH) {
        if (g->perturb && g->prtfg)
            KXlogmod(g->model, g->prtfg, "\nEnding perturbation. wfact=%d, stat=%d, npinf=%d", g->wfact, 7, g->npinf);
        g->perturb = 0;
    }
    /* exit steps */
    if (g->nrejcol) kxi_unreject_allcol(g);
    if (g->nexcol) kxi_unexclude_allcol(g);
    kxi_dual_unreject_rows(g);
    if (g->npshift) kxi_remove_pshifts(g);
    else kxi_restore_bnds(g);
    if (g->dphase == 1) g->dphase = 0;
    if (g->prtfg) {
        dprinfo2(g);
        kxi_exit_msg(g, lp);
    }
    if (unscale.done) {
        for (int j = 0; j < g->n; ++j) {
            g->cost[j] *= unscale.saved;
            g->dj[j] *= unscale.saved;
        }
        for (int j = g->n; j < g->n + g->m; ++j) g->dj[j] *= unscale.saved;
        g->oscal = unscale.saved;
    }
    if (code != 9 && timelapsed(g->model, g->time, 1, 1, -1.0) < 0) code = 9;
    if (g->model) KXsetModelIntParameter(g->model, KX_IPARAM_SOLVER_USECUTOFFVAL, 0);
    if (g->xstat != XSTAT_SWITCH) {
        g->ceps = ceps_in;
        g->opttol = opttol_in;
        g->pvteps = g->pvteps0;
        if (code != 2 && code != 3 && code != 9) drecover(g, g->dj);
    }
    fflush(stdout);
    return code;
}

} // extern "C"
