/* Saved bases, rollback along the pivot history and the three recovery
 * methods of a singular basis. */
#include "lu/basis_recovery.h"

#include "lu/lu_dispatch.h"
#include "lu/lu_standins.h"
#include "simplex/bases.h"
#include "simplex/reject_lists.h"
#include "simplex/sim_hist.h"
#include "simplex/spx_diag.h"
#include "simplex/spx_standins.h"

namespace {

const int kTrace = 0x100;
const int kTraceHist = 0x40;
const char *const kUnit = "bupdate";

char pc(const glp *g) { return kxi_trc_char(g); }

/* Common first step of the methods: the identity basis cannot be singular,
 * so only the pricing weights start afresh. */
bool slack_basis(glp *g) {
    if (!g->slackbas) return false;
    if (g->stpedg == 1 && g->dpwt)
        for (int i = 0; i < g->m; ++i) g->dpwt[i] = 1.0;
    if (g->stpedg == 2 && g->pnorm)
        for (int j = 0; j < g->n + g->m; ++j) g->pnorm[j] = j < g->n ? 1.0 : 0.0;
    return true;
}

char bound_tag(const glp *g, int k) { return (g->clb[k] <= -g->infinity || g->clb[k] >= g->infinity) ? 'F' : 'N'; }

void swing(glp *g, int j) {
    if (g->cbas[j] == -1)
        g->cbas[j] = -2;
    else if (g->cbas[j] == -2)
        g->cbas[j] = -1;
}

}  // namespace

extern "C" {

int KXI_spx_save_curbas(glp *g, savedbas *rec) {
    rec->histpos = g->hist1.top;
    rec->cond2est = g->cond2est_B;
    rec->rcond = g->rcond;
    rec->niter = g->niter;
    const int n = g->n, N = g->n + g->m;
    int diffs = 0;
    for (int k = 0; k < N; ++k) {
        const int s = g->cbas[k];
        if (rec->nused && s < 0 && rec->cbas[k] != s) ++diffs;
        rec->cbas[k] = s;
        if (g->cshift_sav && g->cshift) g->cshift_sav[k] = g->cshift[k];
        if (g->stpedg == 2 && g->pnorm_sav && g->pnorm) g->pnorm_sav[k] = g->pnorm[k];
        if (k >= n) {
            const int i = k - n;
            if (g->pertrhs_sav && g->pertrhs) g->pertrhs_sav[i] = g->pertrhs[i];
            if (g->stpedg == 1 && g->dpwt_sav && g->dpwt) g->dpwt_sav[i] = g->dpwt[i];
        }
    }
    rec->valid = 1;
    const char *name = rec->tag == 1 ? "best" : "fallback";
    if (diffs || rec->nused == 0) {
        rec->nused = 0;
        if (g->prtfg & kTrace)
            KXlogmod(g->model, g->prtfg,
                     "\n%c%6d %8.0f :Saved current basis as the %s basis, top:%d, cond2est:%g, rcond:%g, bhash=%llx",
                     pc(g), g->nfact, g->niter, name, rec->histpos, rec->cond2est, rec->rcond,
                     static_cast<unsigned long long>(g->bhash));
    } else if (g->prtfg & kTrace) {
        KXlogmod(g->model, g->prtfg,
                 "\n%c%6d %8.0f :WARNING: current basis already the fallback basis, top:%d, bhash=%llx", pc(g),
                 g->nfact, g->niter, rec->histpos, static_cast<unsigned long long>(g->bhash));
    }
    if (rec == &g->oldbas) g->nused = rec->nused;
    return 0;
}

int kxi_restore_bas(glp *g, savedbas *rec) {
    rec->nused += 1;
    rec->ncalls += 1;
    if (rec == &g->oldbas) g->nused = rec->nused;
    g->spxflags |= SPXF_RESTORED;
    const int N = g->n + g->m;
    for (int k = 0; k < N; ++k) {
        int s = rec->cbas[k];
        if (s >= 0) {
            g->rbas[s] = k;
            if (g->pord == 0 && g->rhsf) g->rhsf[s] = g->clb[k] <= -g->infinity ? 'F' : 'N';
        } else if (g->dphase == 3) {
            if (g->clb[k] <= -g->infinity) {
                s = -3;
            } else if (g->pord == 1) {
                if (g->clb[k] <= -g->bndinf)
                    s = -3;
                else if (g->cub[k] >= g->infinity || g->cub[k] >= g->bndinf)
                    s = -1;
            } else if (g->cub[k] >= g->infinity) {
                s = -1;
            }
        }
        g->cbas[k] = s;
    }
    if (g->pord == 1) reset_nnb(g);
    g->crcflag = 1;
    if (g->prtfg)
        KXlogmod(g->model, g->prtfg,
                 "\n%c%6d %8.0f : restored fallback basis (#nused:%d, #ncalls:%d, iter-saved:%g, hist_idx:%d, "
                 "cond2est:%g, rcond:%g, bhash:%llx)",
                 pc(g), g->nfact, g->niter, rec->nused, rec->ncalls, rec->niter, rec->histpos, rec->cond2est,
                 rec->rcond, 0ULL);
    int r = kxi_reset_norms(g, 1);
    if (g->npshift) kxi_remove_pshifts(g);
    return r;
}

int kxi_restore_oldbas(glp *g) { return kxi_restore_bas(g, &g->oldbas); }
int kxi_restore_bestbas(glp *g) { return kxi_restore_bas(g, &g->bestbas); }

void kxi_undo_lastpiv(glp *g) {
    if (g->pivi == -2 || g->pivj < 0) return;
    if (g->pivi < 0) {
        swing(g, g->pivj);
    } else {
        g->cbas[g->vleave] = g->pivi;
        g->rbas[g->pivi] = g->vleave;
        g->cbas[g->pivj] = g->enterstat;
        if (g->rhsf) g->rhsf[g->pivi] = bound_tag(g, g->vleave);
    }
    if (g->prtfg & kTrace)
        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f :Previous basis is restored, pivi:%d, in:%d, out:%d (rej:%d)",
                 pc(g), g->nfact, g->niter, g->pivi, g->vleave, g->pivj, 1);
    kxi_reject_col(g, g->pivj, kUnit, 1);
}

int kxi_restore_prevbas(glp *g, int reject) {
    histlist *h = &g->hist1;
    if (h->top < 0 || h->recs == nullptr) {
        if (g->prtfg & kTrace)
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : WARNING: cannot rollback, no iterations were logged (top:%d)",
                     pc(g), g->nfact, g->niter, h->top);
        return -1;
    }
    if (h->top == h->bottom) {
        if (g->prtfg & kTrace)
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : WARNING: cannot rollback, reached to tail:%d (top:%d)", pc(g),
                     g->nfact, g->niter, h->bottom, h->top);
        return -1;
    }
    const histrec e = h->recs[h->top];
    if (e.pivi < 0) {
        const int s = g->cbas[e.pivj];
        if (s == -1 || s == -2)
            swing(g, e.pivj);
        else
            KXlogmod(g->model, g->prtfg, "\nWARNING: swing bound cbas[%d]=%d, lb=%g, ub=%g", e.pivj, s, g->clb[e.pivj],
                     g->cub[e.pivj]);
    } else {
        g->cbas[e.vleave] = e.pivi;
        g->rbas[e.pivi] = e.vleave;
        g->cbas[e.pivj] = e.pivbas;
        if (g->rhsf) g->rhsf[e.pivi] = bound_tag(g, e.vleave);
    }
    g->perturb = e.per;
    h->top -= 1;
    if (h->top < 0) h->top = h->len - 1;
    if (g->prtfg & kTrace)
        KXlogmod(g->model, g->prtfg,
                 "\n%c%6d %8.0f : Basis is rolled back to iter %g (top:%d), pivi:%d, in:%d, out:%d, pivbas=%d (rej:%d)",
                 pc(g), g->nfact, g->niter, h->recs[h->top].it, h->top, e.pivi, e.vleave, e.pivj, e.pivbas, reject);
    if (reject) kxi_reject_col(g, e.pivj, kUnit, 2);
    return h->top;
}

int kxi_restore_prevfac(glp *g, int *steps) {
    histlist *h = &g->hist1;
    auto prev_of = [h](int t) { return t > 0 ? t - 1 : (h->nwraps > 0 ? h->len - 1 : -1); };
    if (h->top < 0 || h->recs == nullptr) return -1;
    int cur = h->top;
    int prev = prev_of(cur);
    if (prev < 0) return -1;
    int n = 0, r = h->top;
    while (h->recs[cur].fiter > h->recs[prev].fiter) {
        r = kxi_restore_prevbas(g, h->recs[cur].fiter <= 2 ? 1 : 0);
        if (r < 0) break;
        ++n;
        cur = prev;
        prev = prev_of(cur);
        if (prev < 0) break;
    }
    kxi_reset_norms(g, 1);
    if (steps) *steps = n;
    if (g->prtfg)
        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : rolled back to previous fact in %d steps, top:%d, size:%d", pc(g),
                 g->nfact, g->niter, n, r, h->len);
    if (g->pord == 1) reset_nnb(g);
    return r;
}

int recover_basis1(glp *g, int *nfact) {
    if (nfact) *nfact = 0;
    if (slack_basis(g)) return 0;
    int r = kxi_restore_oldbas(g);
    if (r != 0) return r;
    if (g->refacfrq <= g->refacmin || g->niter == 0) return 3;
    int s = KXI_lu_fact(g);
    if (nfact) *nfact += 1;
    if (s == 0) {
        kxi_reset_prgstats(g);
        return 0;
    }
    if (s == 2 || s == 4) return s;
    return 3;
}

int recover_basis2(glp *g, int *nfact, int *nslack) {
    if (nfact) *nfact = 0;
    if (nslack) *nslack = 0;
    if (slack_basis(g)) return 0;
    const char *me = "kxi_restore_artbas";
    int r = KXI_lu_stat(g);
    while (r == 1) {
        if (g->prtfg & kTrace)
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : %s: Pivoting in artificials...", pc(g), g->nfact, g->niter,
                     me);
        int k = 0;
        KXI_lu_sing_num(g, &k);
        if (k < 1) {
            if (g->prtfg & kTrace) {
                KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : %s: Warning -- no dependent rows/cols were found.",
                         pc(g), g->nfact, g->niter, me);
                KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : %s: Terminating with numerical error.", pc(g), g->nfact,
                         g->niter, me);
            }
            r = 3;
            break;
        }
        bool failed = false;
        for (int i = 0; i < k; ++i) {
            int q = -1, w = -1, pos = -1;
            KXI_lu_sing_idx(g, &q, &w, i);
            g->pivi = q;
            g->pivj = g->n + w;
            g->vleave = (q >= 0 && q < g->m) ? g->rbas[q] : -1;
            if (q < 0 || w < 0 || kxi_spx_baschg(g, g->n + w, g->vleave, -1, &pos) != 0) {
                g->pivi = -2;
                g->pivj = -1;
                failed = true;
                break;
            }
            if (g->prtfg & kTrace)
                KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : %s: pivout=%6d, pivin=%6d at row=%6d", pc(g), g->nfact,
                         g->niter, me, g->vleave, g->pivj, g->pivi);
            g->niter += 1;
            simhist_update(g, &g->hist1);
        }
        if (failed) {
            r = 3;
            break;
        }
        if (nslack) *nslack += k;
        r = KXI_lu_fact(g);
        if (nfact) *nfact += 1;
        if (g->prtfg)
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : pivoted-in %d artificial vars, rank:%d (%d)", pc(g), g->nfact,
                     g->niter, k, KXI_lu_get_rank(g), g->m);
        if (r == 1) {
            if (g->prtfg & kTrace)
                KXlogmod(g->model, g->prtfg,
                         "\n%c%6d %8.0f :%s: Repaired basis is still singular... Adding more artificial vars...", pc(g),
                         g->nfact, g->niter, "recover_basis2");
            continue;
        }
        if (r == 0) {
            kxi_reset_prgstats(g);
            r = kxi_reset_norms(g, 0);
        }
        break;
    }
    if (g->prtfg) {
        KXlogmod(g->model, g->prtfg, "\n Basis recovery (2) terminated (retval=%d). ", r);
        KXlogmod(g->model, g->prtfg, " rcond(B)   : %g", g->rcond);
        KXlogmod(g->model, g->prtfg, " cond2est(B): %g", g->cond2est_B);
        KXlogmod(g->model, g->prtfg, " cond4est(B): %g", g->cond4est_B);
    }
    return r;
}

int recover_basis3(glp *g, int *nfact, int *nroll) {
    if (nfact) *nfact = 0;
    if (nroll) *nroll = 0;
    if (slack_basis(g)) return 0;
    if ((g->prtfg & kTrace) && (g->prtfg & kTraceHist)) dbg_disp_simhist(g, &g->hist1, g->oldbas.niter);
    kxi_undo_lastpiv(g);
    int steps = 0;
    int r = kxi_restore_prevfac(g, &steps);
    if (r < 0) return recover_basis1(g, nfact);
    steps += 1;
    if (g->ratrange != 2 && g->ratrange0 > 1 && KXI_lu_set_ipar(g, 1000, 2) == 0) {
        if (g->prtfg)
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : set ratrange:%d (old:%d), ierr=%d, file=%s(%d)", pc(g),
                     g->nfact, g->niter, 2, g->ratrange, 0, kUnit, 3);
        g->ratrange = 2;
    }
    int s = KXI_lu_fact(g);
    if (nfact) *nfact += 1;
    if (s == 1 && (g->prtfg & kTrace))
        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : Repaired basis is still singular... ", pc(g), g->nfact,
                 g->niter);
    if (s == 3 && (g->prtfg & kTrace))
        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : Numeric error during basis recovery. ", pc(g), g->nfact,
                 g->niter);
    if (s == 2 && (g->prtfg & kTrace))
        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : Out-of-memory during basis recovery. ", pc(g), g->nfact,
                 g->niter);
    if (s == 0) {
        g->pivi = 0;
        g->pivj = -1;
        s = kxi_reset_norms(g, 0);
    }
    if (nroll) *nroll = steps;
    return s;
}

}  // extern "C"
