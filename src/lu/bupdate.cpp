/* Basis update after a simplex pivot: a factor update when nothing is
 * pending, otherwise a refactorisation with a health check of the new
 * factor, tolerance adaptation and, for a singular basis, a recovery.
 *
 * Results: 0 factor up to date; 1 singular (call again); 2 out of memory;
 * 3 numerical trouble; 4 out of storage or update limit (call again); any
 * other engine status passed through. */
#include <stdio.h>

#include "lu/basis_recovery.h"
#include "lu/lu_dispatch.h"
#include "lu/lu_standins.h"
#include "lu/profiler_row.h"
#include "env/timer.h"
#include "simplex/bases.h"
#include "simplex/condest.h"
#include "simplex/reject_lists.h"
#include "simplex/spx_standins.h"
#include "simplex/spx_trace.h"

namespace {

const int kTrace = 0x100;
const char *const kUnit = "bupdate";
const double kMachEps = 2.220446049250313e-16;
const double kRcondCheck = 1.4901161193847656e-08; /* 2^-26 */
const double kCondSingular = 4503599627370496.0;   /* 2^52 */

char pc(const glp *g) { return kxi_trc_char(g); }

profiler_entry *prow(glp *g, int k) {
    if (!(g->proflevel & 1) || g->profrec == nullptr) return nullptr;
    return static_cast<profiler_entry *>(g->profrec) + k;
}
void prof_start(glp *g, int k) {
    if (profiler_entry *r = prow(g, k)) {
        r->start = lt_tic_cputime();
        r->calls += 1;
    }
}
void prof_stop(glp *g, int k) {
    if (profiler_entry *r = prow(g, k)) r->cpu += lt_tic_cputime() - r->start;
}

void new_reason(glp *g, int w, int place) {
    if (g->prtfg > 0) {
        kxi_new_wfact(g, w, kUnit, place);
    } else {
        if (w >= 0 && w < KXI_NWFACTCNT) g->wfactcnt[w] += 1;
        g->wfact = w;
    }
}

int update_path(glp *g) {
    if (g->pivi < 0) return 0;
    prof_start(g, LU_PROF_BUPDATE);
    int result;
    const int s = KXI_lu_update(g);
    g->rcond = KXI_lu_get_rcond(g);
    const int e = KXI_lu_eta_size(g);
    if (s == 2) {
        result = 2;
    } else if (s == 4) {
        if (g->prtfg)
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f :WARNING: LU update returned CLU_OUT_OF_SPACE, pivj=%d", pc(g),
                     g->nfact, g->niter, g->pivj);
        new_reason(g, WFACT_LUSPACE, 1);
        result = 4;
    } else if (s == 1) {
        if (g->prtfg)
            KXlogmod(g->model, g->prtfg,
                     "\n%c%6d %8.0f :WARNING: LU update returned CLU_SINGULAR, pivj=%d, rcond:%g, m=%d, rank=%d, "
                     "ratrange=%d",
                     pc(g), g->nfact, g->niter, g->pivj, KXI_lu_get_rcond(g), g->m, KXI_lu_get_rank(g), g->ratrange);
        new_reason(g, WFACT_BUPERR, 2);
        result = 1;
    } else if (e >= g->refacfrq) {
        g->wfact = WFACT_LUSPACE;
        result = 4;
    } else if (s != 0) {
        result = s;
    } else {
        g->nupd += 1;
        result = 0;
        if (g->rcond < kMachEps) {
            /* the estimates are refreshed whatever the print flags */
            g->cond2est_B = KXI_lu_get_condest(g, 2);
            g->cond4est_B = KXI_lu_get_condest(g, 4);
            if (g->prtfg & kTrace)
                KXlogmod(g->model, g->prtfg,
                         "\n%c%6d %8.0f : WARNING: too small rcond:%g, cond2est:%g, fiter=%d, pivi=%d, pivj=%d, "
                         "vleave:%d, %s(%d)",
                         pc(g), g->nfact, g->niter, g->rcond, g->cond2est_B, g->fiter, g->pivi, g->pivj, g->vleave,
                         kUnit, 3);
            new_reason(g, WFACT_BUPERR, 4);
            result = 1;
        }
    }
    prof_stop(g, LU_PROF_BUPDATE);
    return result;
}

void pvteps_line(glp *g, double p, double factor) {
    if (g->prtfg)
        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : new pvteps:%e (factor:%e), fiter=%d, file=%s(%d)", pc(g),
                 g->nfact, g->niter, p, factor, g->fiter, kUnit, 5);
}

int recovery(glp *g, int s, int mark) {
    if (g->prtfg)
        KXlogmod(g->model, g->prtfg,
                 "\n%c%6d %8.0f :WARNING: LU factorz returned CLU_SINGULAR(%d), recovering (pivj=%d, rcond:%g, m=%d, "
                 "rank=%d, top:%d, ratrange:%d), bhash:%llx",
                 pc(g), g->nfact, g->niter, mark, g->pivj, KXI_lu_get_rcond(g), g->m, KXI_lu_get_rank(g), g->hist1.top,
                 g->ratrange, static_cast<unsigned long long>(g->bhash));
    int method = g->basrecov;
    if (method <= 1 && s == 1) {
        const int nused = g->oldbas.nused;
        if (nused > 7 || (nused >= 2 && nused <= 7 && !(g->cond1est_B <= kCondSingular))) {
            method = 2;
            if (g->prtfg)
                KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : Switched to basis recovery method %d", pc(g), g->nfact,
                         g->niter, 2);
        }
    }
    if (g->ratrange > 2 && g->ratrange - 1 <= g->ratrange0 && KXI_lu_set_ipar(g, 1000, g->ratrange - 1) == 0) {
        if (g->prtfg)
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : new ratrange:%d (old:%d), ierr=%d, file=%s(%d)", pc(g),
                     g->nfact, g->niter, g->ratrange - 1, g->ratrange, 0, kUnit, 6);
        g->ratrange -= 1;
    }
    double x = 0.0;
    if (g->lucore == 4 && KXI_lu_get_dpar(g, 1103, &x) == 0 && x <= 0.88 && x + 0.02 >= g->mkweps) {
        KXI_lu_set_dpar(g, 1103, x + 0.02);
        if (g->prtfg)
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : new _mkweps:%g, fiter:%d, rcond:%g, cond2est:%g, file=%s(%d)",
                     pc(g), g->nfact, g->niter, x + 0.02, g->fiter, g->rcond, g->cond2est_B, kUnit, 7);
    }
    int nf = 0, extra = 0, r;
    if (method <= 1) {
        if (g->pord == 1) {
            if (g->dpickrow == 0) {
                g->dpickrow = 2;
            } else {
                g->dpickrow += 1;
                if (g->prtfg & kTrace)
                    KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f :Warning: increased dpickrow = %d", pc(g), g->nfact,
                             g->niter, g->dpickrow);
            }
        }
        r = recover_basis1(g, &nf);
    } else if (method == 3) {
        r = recover_basis3(g, &nf, &extra);
    } else {
        r = recover_basis2(g, &nf, &extra);
    }
    if (r >= 1 && r <= 4) {
        static const char *const texts[] = {"", " Singularity persists during basis recovery. ",
                                            " Ran out of memory during basis recovery, quiting...",
                                            " Numeric error during basis recovery. ",
                                            " Ran out of space during basis recovery, quiting..."};
        if (g->prtfg & kTrace)
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f :%s", pc(g), g->nfact, g->niter, texts[r]);
        return r;
    }
    if (r != 0) return r;
    if (g->prtfg & kTrace)
        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : Stable basis is constructed, #nrolls:%d, top:%d", pc(g), g->nfact,
                 g->niter, method == 3 ? extra : 0, g->hist1.top);
    snprintf(g->label, sizeof g->label, "%s (%d) ", " basis recovery", method);
    int result = 0;
    if (countbas(g, g->label) != 0)
        result = 3;
    else
        KXI_spx_save_curbas(g, &g->oldbas);
    kxi_adjust_param(g);
    return result;
}

int refactor_path(glp *g) {
    prof_start(g, LU_PROF_REFACTOR);
    g->fiter = 0;
    g->ystate = 0;
    const int w = g->wfact;
    if (w >= WFACT_CHKOPT && w <= WFACT_CHKUNB) {
        if (g->nexcol) kxi_unexclude_allcol(g);
        if (g->npshift) kxi_remove_pshifts(g);
    }
    if (g->nrejcol) kxi_unreject_allcol(g);
    if (g->rejrowflag > 0) {
        g->rejrowflag -= 1;
        if (g->rejrowflag == 0) {
            kxi_unreject_allrow(g);
            if (g->nrejcol) kxi_unreject_allcol(g);
        }
    }
    if (w == WFACT_BUPERR) {
        kxi_undo_lastpiv(g);
        kxi_restore_prevbas(g, 1);
        g->pivi = 0;
        g->pivj = -1;
        if (g->pord == 1) reset_nnb(g);
    } else if (w == WFACT_NUMERR && (g->spxflags & 0x400)) {
        if (g->usebest)
            kxi_restore_bestbas(g);
        else
            kxi_restore_oldbas(g);
        g->spxflags &= ~0x400;
        g->pivi = 0;
        g->pivj = -1;
    }
    g->npcand = KXI_lu_npcand(g);
    const int s = KXI_lu_fact(g);
    int r = s;
    int mark = 0;
    int result;
    bool recover = false;
    /* The health check reads estimates refreshed only by a complete factor. */
    if (s == 0 && g->rcond < kRcondCheck) {
        if (g->cond2est_B > kCondSingular) {
            if (g->prtfg & kTrace)
                KXlogmod(g->model, g->prtfg,
                         "\n%c%6d %8.0f : WARNING: too high cond2est:%g, fiter=%d, pivi=%d, pivj=%d, vleave:%d, %s(%d)",
                         pc(g), g->nfact, g->niter, g->cond2est_B, g->fiter, g->pivi, g->pivj, g->vleave, kUnit, 8);
            mark = 1;
            recover = true;
        } else if (g->cond2est_B > 1e12) {
            const int v = kxi_check_condest(g, nullptr);
            if (g->cond1est_B <= kCondSingular) {
                r = v;
            } else {
                r = 1;
                mark = 1;
            }
            const double p = 5.0 * g->pvteps;
            if (g->min_pivtol < p && p < g->max_pivtol) {
                g->pvteps = p;
                pvteps_line(g, p, 5.0);
            }
        } else if (g->cond2est_B > 1e11) {
            const double p = 2.0 * g->pvteps;
            if (g->min_pivtol < p && p < g->max_pivtol) {
                g->pvteps = p;
                pvteps_line(g, p, 2.0);
            }
        } else if (g->pvteps0 != g->pvteps && g->min_pivtol <= g->pvteps0 && g->pvteps0 <= g->max_pivtol) {
            if (g->prtfg)
                KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : set pvteps:%e (%e), fiter=%d, file=%s(%d)", pc(g),
                         g->nfact, g->niter, g->pvteps0, g->pvteps, g->fiter, kUnit, 9);
            g->pvteps = g->pvteps0;
        }
    }
    if (!recover && s == 0 && g->rcond < kMachEps) {
        mark = 1;
        recover = true;
    }
    g->nupd = 0;
    g->nfact += 1;
    if (recover || r == 1) {
        result = recovery(g, s, mark);
    } else if (r == 0) {
        g->slackbas = 0;
        if (g->pord == 1 && g->dpickrow) {
            if ((g->prtfg & kTrace) && g->dpickrow > 1)
                KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f :Warning: reset dpickrow = 1", pc(g), g->nfact, g->niter);
            g->dpickrow = 1;
        }
        KXI_spx_save_curbas(g, &g->oldbas);
        result = 0;
    } else {
        result = r;
    }
    int v = 0;
    if (KXI_lu_get_iinfo(g, 21502, &v) == 0) g->nlufact = v;
    if (KXI_lu_get_iinfo(g, 21503, &v) == 0) g->nlutries = v;
    prof_stop(g, LU_PROF_REFACTOR);
    return result;
}

}  // namespace

extern "C" {

void kxi_adjust_param(glp *g) {
    if (g->refacfrq - 9 > g->refacmin) {
        g->refacfrq -= 10;
        if (g->prtfg)
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : new refactfrq:%d (change:%d), fiter=%d, file=%s(%d)", pc(g),
                     g->nfact, g->niter, g->refacfrq, -10, g->fiter, kUnit, 10);
    }
}

void kxi_reset_prgstats(glp *g) {
    g->pivi = 0;
    g->pivj = -1;
    if ((g->prtfg & kTrace) && g->perturb)
        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : removing perturbation(%d), file=%s(%d)", pc(g), g->nfact,
                 g->niter, g->npert, kUnit, 11);
    g->perturb = 0;
    g->ppstart = 0;
    g->crcflag = 1;
}

int KXI_spx_bupdate(glp *g) {
    if (g == nullptr) return 3;
    if (g->wfact == WFACT_NO) return update_path(g);
    return refactor_path(g);
}

}  // extern "C"
