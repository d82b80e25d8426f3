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
#include "simplex/dual_prof.h"
#include "simplex/primal.h"
#include "simplex/pivot_activity.h"
#include "simplex/coef_ranges.h"
#include "simplex/dual_rhscnd.h"
#include "lu/lu_dispatch.h"
#include "simplex/iter_log.h"
#include "simplex/lu_calls.h"
#include "simplex/reject_lists.h"
#include "simplex/sim_hist.h"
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

/* The basis is the all-slack one with unit slack columns: B^-1 = B, and
 * every exact weight is 1. */
bool unit_slack_basis(const glp *g)
{
    for (int i = 0; i < g->m; ++i) {
        const int j = g->rbas[i];
        if (j != g->n + i || g->col[j].len != 1 || std::fabs(g->col[j].val[0]) != 1.0) return false;
    }
    return true;
}

void unit_weights(glp *g)
{
    kxi_dual_weight_note(KXI_WT_RESET, -1);
    for (int i = 0; i < g->m; ++i) g->dpwt[i] = 1.0;
}

/* Every 11th change from phase 1 to phase 2 while the duals are large
 * against the infeasibility left: ceps five times larger, within its limits. */
void raise_ceps_on_phase_change(glp *g)
{
    if (g->nphasechg % 11 != 0 || !(std::sqrt(g->ynorm) * g->ceps > g->dinfsumref)) return;
    const double v = 5.0 * g->ceps;
    if (v < g->min_opttol) {
        g->ceps = g->min_opttol;
    } else if (v <= g->max_opttol) {
        g->ceps = v;
        if (g->prtfg)
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : new ceps:%e (factor:%e), file=%s(%d)", kxi_trc_char(g),
                     g->nfact, g->niter, v, 5.0, kSite, __LINE__);
    }
    g->ceps0 = g->ceps;
}

/* reps ten times larger, within its limits. */
void raise_reps(glp *g)
{
    const double v = 10.0 * g->reps;
    if (v >= g->min_feastol && v <= g->max_feastol) {
        g->reps = v;
        if (g->prtfg)
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : new reps:%e (factor:%e), file=%s(%d)", kxi_trc_char(g),
                     g->nfact, g->niter, v, 10.0, kSite, __LINE__);
    }
    g->reps0 = g->reps;
}

/* Markowitz threshold of the factor raised by f times mkweps, never
 * above 0.9. */
/* Final resolution: Markowitz threshold 0.02 higher while at most 0.88. */
void raise_markowitz_final(glp *g)
{
    double v = 0.0;
    if (KXI_lu_get_dpar(g, 1103, &v) != 0) return;
    if (v <= 0.88 && v + 0.02 >= g->mkweps && KXI_lu_set_dpar(g, 1103, v + 0.02) == 0) {
        g->mkweps = v + 0.02;
        if (g->prtfg)
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : new _mkweps:%g, fiter:%d, rcond:%g, cond2est:%g, file=%s(%d)",
                     kxi_trc_char(g), g->nfact, g->niter, v + 0.02, g->fiter, g->rcond, g->cond2est_B, kSite, __LINE__);
    }
}

void raise_markowitz(glp *g, double f)
{
    double v = 0.0;
    if (KXI_lu_get_dpar(g, 1103, &v) != 0) return;
    const double w = v + f * g->mkweps;
    if (w <= 0.9 && w >= g->mkweps && KXI_lu_set_dpar(g, 1103, w) == 0) {
        g->mkweps = w;
        if (g->prtfg)
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : new _mkweps:%g, fiter:%d, rcond:%g, cond2est:%g, file=%s(%d)",
                     kxi_trc_char(g), g->nfact, g->niter, w, g->fiter, g->rcond, g->cond2est_B, kSite, __LINE__);
    }
}

/* The factor examines 3 pivot candidates again. */
void reset_pivot_search(glp *g)
{
    if (g->ratrange != 3 && g->ratrange0 >= 3 && KXI_lu_set_ipar(g, 1000, 3) == 0) {
        if (g->prtfg)
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : set ratrange:%d (old:%d), ierr=%d, file=%s(%d)",
                     kxi_trc_char(g), g->nfact, g->niter, 3, g->ratrange, 0, kSite, __LINE__);
        g->ratrange = 3;
    }
}

/* Mark of basis position i after its value changed: '1' within its bounds
 * (phase 1: a phase-1 value within -ceps and ceps), else '2' (counting
 * down the room before the next merge); rejected rows keep their mark. */
class RowMarker {
public:
    /* The arrays and tolerances are read once, so a pass over many
     * positions does not reload them after every mark written; the '2'
     * marks come off the room when the marker goes. */
    explicit RowMarker(glp *g)
        : g_(g), rhsf_(g->rhsf), w_(g->rlist.val), x_(g->xbas), lb_(g->clb), ub_(g->cub), rbas_(g->rbas),
          ceps_(g->ceps), reps_(g->reps), ph1_(g->dphase == 1)
    {
    }
    RowMarker(const RowMarker &) = delete;
    RowMarker &operator=(const RowMarker &) = delete;
    ~RowMarker() { g_->rhscndleft -= outside_; }
    void mark(int i)
    {
        if (rhsf_[i] == '3') return;
        bool inside;
        if (ph1_) {
            const double w = w_[i];
            inside = -ceps_ < w && w < ceps_;
        } else {
            const int j = rbas_[i];
            const double x = x_[i];
            inside = lb_[j] - reps_ < x && x < ub_[j] + reps_;
        }
        if (inside) {
            rhsf_[i] = '1';
        } else {
            rhsf_[i] = '2';
            ++outside_;
        }
    }

private:
    glp *g_;
    char *rhsf_;
    const double *w_, *x_, *lb_, *ub_;
    const int32_t *rbas_;
    double ceps_, reps_;
    bool ph1_;
    int outside_ = 0;
};

void mark_row(glp *g, int i) { RowMarker(g).mark(i); }

void merge_list(glp *g)
{
    kxi_dual_prof prof(g, KXI_PROF_DCHUZR_SCAN);
    if (g->dphase == 1)
        rhsmerg_phase1(g, g->ceps, g->m, g->clist, g->rhsf, g->rlist.val, g->dpwt, g->dscratch, g->iscratch,
                       &g->ncinf);
    else
        rhsmerg_phase2(g, g->reps, g->m, g->clist, g->rhsf, g->xbas, g->dpwt, g->rbas, g->clb, g->cub, g->dscratch,
                       g->iscratch, &g->ncinf);
}

/* Phase 1: position i is a leaving candidate when its phase-1 value w
 * asks its basic variable to move towards a finite bound; *dir is the side
 * it leaves at (1 upper, 0 lower). */
bool phase1_candidate(const glp *g, int i, int *dir)
{
    const double w = g->rlist.val[i];
    const double eps = g->ceps;
    const int j = g->rbas[i];
    if (g->clb[j] == g->cub[j]) {
        if (w >= eps) *dir = 0;
        else if (w <= -eps) *dir = 1;
        else return false;
        return true;
    }
    if (g->cub[j] < 1e30 && w < -eps) *dir = 1;
    else if (g->clb[j] > -1e30 && w > eps) *dir = 0;
    else return false;
    return true;
}

/* After a refactorisation: dense or sparse selection by the mean fill of
 * the pivot columns, then the list built, merged or only counted. */
void candidates(glp *g, bool reset)
{
    const double limit = g->m * g->pcolal;
    bool to_sparse = false;
    if (g->dpickrow == 0 && g->pcolalv > limit) {
        g->dpickrow = 1;
        if (g->prtfg > 0 && g->dphase == 3)
            KXlogmod(g->model, g->prtfg, "\nSwitch to DENSE selection of row psize_=%u",
                     static_cast<unsigned>(KXI_lu_eta_size(g)));
        else if (g->prtfg > 0)
            KXlogmod(g->model, g->prtfg, "\nSwitch to DENSE selection of row (pcolal = %f, m=%d)", g->pcolalv, g->m);
    } else if (g->dpickrow != 0 && g->pcolalv <= limit) {
        g->dpickrow = 0;
        to_sparse = true;
        if (g->prtfg > 0)
            KXlogmod(g->model, g->prtfg, "\nSwitch to SPARSE selection of row (pcolal = %f, m=%d)", g->pcolalv, g->m);
    }
    const bool ph1 = g->dphase == 1;
    if (g->dpickrow != 0) {
        if (ph1) rhsfull_phase1(g);
        else rhsfull_phase2(g);
    } else if (reset || to_sparse) {
        if (ph1)
            rhssort_phase1(g->ceps, g->m, g->clist, g->rhsf, g->rlist.val, g->dpwt, g->dscratch, &g->ncinf);
        else
            rhssort_phase2(g->reps, g->m, g->clist, g->rhsf, g->xbas, g->dpwt, g->rbas, g->clb, g->cub, g->dscratch,
                           &g->ncinf);
    } else {
        merge_list(g);
    }
    if ((ph1 || (g->dphase == 2 && g->npinf > 0)) && g->ncinf == 0 && g->prtfg > 0)
        KXlogmod(g->model, g->prtfg, "\nWarning: pivot row candidate list is empty (%d)", g->dphase);
    rhspar_reset(g, 1);
}

/* The feasibility tolerance of the values about to be listed: the
 * expanding scheme's next value, or the base value, unless the
 * condition-based tolerances are in force. */
void rhs_tolerance(glp *g)
{
    if (!(g->spxflags & SPXF_EPS2COND)) kxi_set_dynreps(g);
}

/* Everything that is recomputed after a refactorisation. */
void recompute(glp *g, int reason, double *dbound)
{
    kxi_dual_unreject_rows(g);
    if (g->dynobj) g->dynobj(g);
    g->wfact = reason; /* an optimality or feasibility check ends the perturbation */
    compute_redcost(g);
    g->wfact = WFACT_NO;
    const int before = g->dphase;
    compute_dinfeas(g);
    const bool shifted = g->dphase == 2 && g->dinflo.nnz + g->dinfup.nnz > 0;
    if (shifted && (g->nfact & 1) && g->ndegit - g->ndegit_mark > 0.95 * (g->niter - g->niter_mark))
        dperturb(g, dbound, 0);
    if (g->dphase == 3 && (g->nfact & 1) && g->ndinf != 0 &&
        g->ndegit - g->ndegit_mark > 0.95 * (g->niter - g->niter_mark))
        dperturb(g, dbound, 0);
    if (g->dphase == 2 && g->nbad > 3 && g->nworse == 0 && std::fabs(g->dpobj) > 1e9 &&
        g->niter - g->ndegit > 0.05 * g->niter && 3 * g->niter < g->m)
        g->nbad -= 1;
    choose_dual_phase(g);
    if (before == 1 && g->dphase == 2 && reason != WFACT_PHASECHG) {
        /* phase 1 ended on a fresh factor */
        ++g->nphasechg;
        raise_ceps_on_phase_change(g);
    }
    reset_nnb(g);
    rhs_tolerance(g);
    compute_rhs(g);
    compute_pinfeas(g);
    /* weights anew for a new or restored basis, and at the change to phase
     * 2, where the exact weights are already those of the current basis:
     * the updates of every pivot brought them along */
    const bool phasechg = reason == WFACT_PHASECHG && g->dphase == 2;
    const bool reset =
        !g->dnormok || reason == WFACT_INIT || reason == WFACT_BUPERR || reason == WFACT_NUMERR || phasechg;
    if (reset) {
        if (g->slackbas || (g->stpedg == 1 && unit_slack_basis(g))) unit_weights(g);
        else if (g->stpedg == 1) {
            if (!phasechg || !g->dnormok) init_dual_norm(g);
        } else if (g->stpedg == 4 && g->rowmat) {
            kxi_dual_weight_note(KXI_WT_RESET, -1);
            for (int i = 0; i < g->m; ++i) g->dpwt[i] = g->rowmat[i].len;
        } else {
            unit_weights(g);
        }
        g->dnormok = 1;
    }
    candidates(g, reset || reason == WFACT_PHASECHG || g->nfact <= 1 || before != g->dphase);
}

/* Phase 3, primal feasible on a fresh factor but with shifted costs or
 * dual infeasibilities: the shifts are dropped and every variable whose
 * true reduced cost has the wrong sign for its bound moves to its other
 * bound: up to a cut upper bound too (as before the first iteration), but
 * down only to a lower bound that is not cut.  Returns the number moved. */
int phase3_bound_moves(glp *g)
{
    if (++g->nphasechg > 100) return 0;
    g->perturb = 0;
    compute_redcost(g);
    const int N = g->n + g->m;
    const double tol = g->ceps, b = g->bndinf;
    int moved = 0;
    for (int j = 0; j < N; ++j) {
        const int s = g->cbas[j];
        const double d = g->dj[j];
        if (s == CBAS_LOWER && d < -tol && g->cub[j] <= b) {
            g->cbas[j] = CBAS_UPPER;
            ++moved;
        } else if (s == CBAS_UPPER && d > tol && g->clb[j] > -b) { /* never onto a cut lower bound */
            g->cbas[j] = CBAS_LOWER;
            ++moved;
        }
    }
    if (moved > 0) reset_nnb(g);
    return moved;
}

/* Phase 3 without a candidate row: a check with the true costs on a fresh
 * factor first; primal feasible under a perturbation or with dual
 * infeasibilities left, bound moves where they help, else the primal. */
void phase3_status(glp *g, int eta)
{
    if (eta > 0 || g->fiter > 0) set_wfact(g, WFACT_CHKOPT, __LINE__);
    else if (!g->perturb && g->ndinf == 0)
        /* optimal only when dual feasible at the run's own tolerance */
        set_xstat(g, g->ceps <= g->opttol || check_if_feas_ceps(g, g->opttol) ? XSTAT_OPT : XSTAT_SWITCH, __LINE__);
    else if (phase3_bound_moves(g) > 0) set_wfact(g, WFACT_CHKFSB, __LINE__);
    else set_xstat(g, XSTAT_SWITCH, __LINE__);
}

/* No leaving row is left. */
void no_row(glp *g)
{
    if (g->dphase == 3) {
        phase3_status(g, KXI_lu_eta_size(g));
        return;
    }
    if (g->dphase == 1) {
        const int psize = KXI_lu_eta_size(g);
        if (g->ncinf == 0 && (g->perturb || psize != 0)) {
            /* no phase-1 value left: the lists are built anew */
            if (g->perturb && g->prtfg)
                KXlogmod(g->model, g->prtfg, "\nEnding perturbation. psize_=%d, wfact=%d, stat=%d, npinf=%d, ncinf=%d",
                         psize, WFACT_PHASECHG, g->xstat, g->npinf, g->ncinf);
            g->perturb = 0;
            set_wfact(g, WFACT_PHASECHG, __LINE__);
        } else if (psize != 0) {
            set_wfact(g, WFACT_CHKFSB, __LINE__);
        } else if (!g->perturb) {
            /* on a fresh factor the sum of the dual infeasibilities cannot
             * fall any further: the dual is infeasible */
            set_xstat(g, XSTAT_INFORUNB, __LINE__);
        } else {
            if (g->prtfg)
                KXlogmod(g->model, g->prtfg, "\nEnding perturbation. psize_=%d, wfact=%d, stat=%d, npinf=%d, ncinf=%d", 0,
                         WFACT_CHKFSB, g->xstat, g->npinf, g->ncinf);
            set_wfact(g, WFACT_CHKFSB, __LINE__);
            g->perturb = 0;
            g->dphase = 0;
        }
        return;
    }
    if (g->fiter > 0) {
        set_wfact(g, WFACT_CHKFSB, __LINE__);
        g->pivi_xray = -1;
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
    if (g->ceps > g->opttol && !check_if_feas_ceps(g, g->opttol)) {
        /* dual feasible only at a raised tolerance: go on at the run's own */
        g->ceps = g->ceps0 = g->opttol;
        g->dphase = 0;
        set_wfact(g, WFACT_CHKOPT, __LINE__);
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
        if (g->dphase != 3) g->dphase = 0;
        g->perturb = 0;
        set_wfact(g, WFACT_CHKFSB, __LINE__);
        return;
    }
    if (g->prtfg > 1) KXlogmod(g->model, g->prtfg, "\n A dual ray is found, primal is infeasible\n");
    set_xstat(g, XSTAT_INF, __LINE__);
}

/* Phase 3: nonbasic variables resting on a cut bound (magnitude bndinf or
 * more) are moved off it: to free at zero when the lower bound is cut too,
 * else to the lower bound.  Returns the number moved. */
int leave_artificial_bounds(glp *g)
{
    const int N = g->n + g->m;
    const double b = g->bndinf;
    int moved = 0;
    for (int j = 0; j < N; ++j) {
        const int s = g->cbas[j];
        if ((s == CBAS_LOWER || s == CBAS_FIXED) && g->clb[j] <= -b) {
            g->cbas[j] = CBAS_FREE;
            ++moved;
        } else if (s == CBAS_UPPER && g->cub[j] >= b) {
            g->cbas[j] = g->clb[j] <= -b ? CBAS_FREE : CBAS_LOWER;
            ++moved;
        }
    }
    return moved;
}

/* Cutoff of a dual feasible basis whose objective passed the cutoff value:
 * tested on a fresh factor only, where the objective is exact. */
struct Unscale {
    int done = 0;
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
            u->done = 1;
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

int check_terminate_phase3(double ceps_in, glp *g, int *unscaled, double *savedscale)
{
    kxi_dual_prof prof(g, KXI_PROF_CHECK_TERMINATE);
    if (g->wfact != WFACT_NO || (g->xstat != XSTAT_CONT && g->xstat != XSTAT_SWITCH)) return 0;
    const int eta = KXI_lu_eta_size(g);
    if (g->ilim >= 0 && g->niter + g->niter0 > g->ilim) {
        set_xstat(g, XSTAT_ITERLIM, __LINE__);
        return 0;
    }
    const int t = timelapsed(g->model, g->time, 1, 0, g->tlim);
    if (t > 0) {
        set_xstat(g, XSTAT_TIMELIM, __LINE__);
        return 0;
    }
    if (t < 0) return t;
    if (eta == 0) {
        /* the cutoff on a fresh factor, where the objective is exact */
        Unscale u;
        u.done = *unscaled;
        u.saved = *savedscale;
        cutoff_check(g, ceps_in, &u);
        *unscaled = u.done;
        *savedscale = u.saved;
        if (g->xstat == XSTAT_CUTOFF || g->wfact != WFACT_NO) return 0;
    }
    if (g->dpickrow != 0 || g->ncinf != 0) return 0;
    phase3_status(g, eta);
    return 0;
}

void kxi_dual_unreject_rows(glp *g)
{
    const int countdown = g->rejrowflag;
    kxi_unreject_allrow(g);
    g->rejrowflag = countdown;
}

void kxi_dual_recompute(glp *g, int reason, double *dbound) { recompute(g, reason, dbound); }

void kxi_dual_mark_row(glp *g, int i) { mark_row(g, i); }

void kxi_dual_list_upkeep(glp *g)
{
    if (g->dpickrow != 0 || g->rhscndleft >= 0) return;
    if (--g->mergeleft >= 0) merge_list(g);
    else set_wfact(g, WFACT_MAXDMERGE, __LINE__);
}

void kxi_dual_set_refact_hook(kxi_dual_hook_fn fn, void *data)
{
    g_hook = fn;
    g_hook_data = data;
}

/* Final resolution of a run that ended without an error code: an
 * infeasibility found on a doubtful basis is not trusted, no verdict stands
 * on shifted costs, the objective of an optimum or cutoff, the cut bounds of
 * the single-phase method left, and the hand-over end.  Returns the code. */
int kxi_dual_final(glp *g)
{
    int code = 0;
    if (g->xstat == XSTAT_INF) {
        kxi_get_basis_cond1est(g);
        if (g->cond1est_B > 1e15) {
            g->dpswitch += 1;
            set_xstat(g, XSTAT_SWITCH, __LINE__);
            if (g->prtfg) KXlogmod(g->model, g->prtfg, "\nWARNING: ignoring infeasibility signal, set xstat:%d", 7);
            KXI_spx_set_biden(g, g->cbas, g->rbas);
            raise_markowitz_final(g);
            raise_reps(g);
        } else if (g->spxflags & SPXF_PFEAS) {
            g->dpswitch += 1;
            set_xstat(g, XSTAT_SWITCH, __LINE__);
            if (g->prtfg)
                KXlogmod(g->model, g->prtfg,
                         "\nWARNING: overridden infeasibility signal (proven to be primal feasible), set xstat:%d", 7);
            raise_markowitz_final(g);
            if (g->cond1est_B > 1e8) raise_reps(g);
        }
    }
    bool perturbed_end = false;
    if ((g->xstat == XSTAT_OPT || g->xstat == XSTAT_INF) && g->perturb) {
        /* no verdict on shifted costs: the primal takes over */
        if (g->xstat == XSTAT_INF && g->dpswitch >= 51) {
            code = 3;
        } else {
            g->dpswitch += 1;
            set_xstat(g, XSTAT_SWITCH, __LINE__);
            perturbed_end = true;
        }
    }
    if (g->xstat == XSTAT_OPT) g->dobj = kxi_true_objective(g);
    int artificial = 0;
    if (g->dphase == 3 &&
        (g->xstat == XSTAT_OPT || g->xstat == XSTAT_INF || g->xstat == XSTAT_UNB || g->xstat == XSTAT_SWITCH)) {
        artificial = leave_artificial_bounds(g);
        if (artificial > 0 && g->xstat != XSTAT_SWITCH) set_xstat(g, XSTAT_SWITCH, __LINE__);
    }
    if (g->xstat == XSTAT_CUTOFF) g->dobj = g->objsense * (g->tobj / g->oscal + g->objconst);
    if (g->xstat == XSTAT_SWITCH) {
        if (g->perturb && g->prtfg)
            KXlogmod(g->model, g->prtfg, "\nEnding perturbation. wfact=%d, stat=%d, npinf=%d", g->wfact, 7, g->npinf);
        g->perturb = 0;
        if (artificial > 0 && g->prtfg)
            KXlogmod(g->model, g->prtfg, "\nWarning: some nonbasics are at artificial bounds. (stat = %d)", g->xstat);
        /* every hand-over counts, on top of what its cause counted */
        if (!perturbed_end) g->dpswitch += 1;
    }
    return code;
}

int drecover(glp *g, double *vec)
{
    for (int j = g->n; j < g->n + g->m; ++j)
        if (g->cbas[j] == CBAS_LOWER || g->cbas[j] == CBAS_FIXED) vec[j] = -vec[j];
    return 0;
}

/* Phase-1 values after the basis change: the columns whose phase-1 value
 * changed (the change lists of update_redcost) through one solve, then the
 * pivot column with step w_r / alpha. */
static void update_rhs_phase1(glp *g, int r, double alpha, const sparsv *col)
{
    const int m = g->m;
    double *w = g->rlist.val;
    double *d = g->dwork;
    int32_t *seen = g->iscratch;
    sparsv *in = &g->bvec;
    int touched = 0;
    auto add = [&](int e, double sign) {
        const int j = e >= 0 ? e : ~e;
        const double f = e >= 0 ? sign : -sign;
        const colrec &c = g->col[j];
        for (int k = 0; k < c.len; ++k) {
            const int i = c.ind[k];
            if (!seen[i]) {
                seen[i] = 1;
                in->ind[touched++] = i;
            }
            d[i] += f * c.val[k];
        }
    };
    for (int k = 0; k < g->dinflo.nnz; ++k) add(g->dinflo.ind[k], 1.0);
    for (int k = 0; k < g->dinfup.nnz; ++k) add(g->dinfup.ind[k], -1.0);
    int cnt = 0;
    for (int k = 0; k < touched; ++k) {
        const int i = in->ind[k];
        if (std::fabs(d[i]) > g->ceps) {
            in->ind[cnt] = i;
            in->val[cnt++] = d[i];
        }
        d[i] = 0.0;
        seen[i] = 0;
    }
    in->nnz = cnt;
    in->flags = 0;
    RowMarker marks(g);
    if (cnt > 0) {
        sparsv *out = &g->rwork2;
        out->flags = 0;
        KXI_lu_ftran(g, in, out, 0);
        if (out->nnz < 0) {
            for (int i = 0; i < m; ++i)
                if (out->val[i] != 0.0) {
                    w[i] += out->val[i];
                    marks.mark(i);
                }
        } else {
            for (int k = 0; k < out->nnz; ++k) {
                w[out->ind[k]] += out->val[k];
                marks.mark(out->ind[k]);
            }
        }
    }
    in->nnz = 0;
    const double theta = w[r] / alpha;
    if (col->nnz < 0) {
        for (int i = 0; i < m; ++i)
            if (i != r && col->val[i] != 0.0) {
                w[i] -= col->val[i] * theta;
                marks.mark(i);
            }
    } else {
        for (int k = 0; k < col->nnz; ++k) {
            const int i = col->ind[k];
            if (i == r) continue;
            w[i] -= col->val[k] * theta;
            marks.mark(i);
        }
    }
    w[r] = theta;
    marks.mark(r);
}

/* Leaving row of phases 2 and 3 from the candidate list or a scan;
 * returns the position (-1 none) and its distance beyond the bound. */
static int choose_row_phase2(glp *g, double *delta)
{
    const int m = g->m;
    int r = -1;
    *delta = 0.0;
    if (g->dpickrow == 0) {
        /* sparse selection: the first live entry of the candidate list; an
         * exhausted list is merged once more while merges are left */
        while (g->clpos < g->ncinf) {
            const int i = g->clist[g->clpos++];
            if (g->rhsf[i] == '0') {
                r = i;
                break;
            }
        }
        if (r < 0 && --g->mergeleft >= 0) {
            merge_list(g);
            if (g->ncinf > 0) {
                r = g->clist[0];
                g->clpos = 1;
            }
        }
        if (r >= 0) {
            const int j = g->rbas[r];
            const double x = g->xbas[r];
            if (x - g->cub[j] >= g->reps) *delta = x - g->cub[j];
            else if (x - g->clb[j] <= -g->reps) *delta = x - g->clb[j];
            else return -2; /* a listed row is feasible after all */
        }
        return r;
    }
    /* dense selection: largest squared violation over its weight
     * (randomised when dpickrow >= 2); rejected rows are skipped */
    kxi_dual_prof prof(g, KXI_PROF_DCHUZR_SCAN);
    const int32_t *rbas = g->rbas;
    const double *xbas = g->xbas, *lb = g->clb, *ub = g->cub, *dpwt = g->dpwt;
    const char *rhsf = g->rhsf;
    const double reps = g->reps;
    const int pick = g->dpickrow;
    int ninf = 0;
    double best = 0.0, dist = 0.0;
    for (int i = 0; i < m; ++i) {
        const int j = rbas[i];
        const double x = xbas[i];
        double v;
        if (x < lb[j] - reps) v = x - lb[j];
        else if (x > ub[j] + reps) v = x - ub[j];
        else continue;
        ++ninf;
        if (rhsf[i] == '3') continue;
        const double wt = dpwt[i] > 0.0 ? dpwt[i] : 1.0;
        double merit = v * v / wt;
        if (pick >= 2) merit *= 1.0 + 0.5 * pick * KXgetDoubleRV(g->rg);
        if (merit > best) {
            best = merit;
            r = i;
            dist = v;
        }
    }
    *delta = dist;
    g->ncinf = ninf;
    return r;
}

/* Leaving row of phase 1 (sets lvdir); -1 none. */
static int choose_row_phase1(glp *g)
{
    int dir = -1;
    if (g->dpickrow == 0) {
        for (int pass = 0; pass < 2; ++pass) {
            while (g->clpos < g->ncinf) {
                const int i = g->clist[g->clpos++];
                if (g->rhsf[i] == '0' && phase1_candidate(g, i, &dir)) {
                    g->lvdir = dir;
                    return i;
                }
            }
            /* the list is exhausted: one merge while merges are left */
            if (pass > 0 || --g->mergeleft < 0) break;
            merge_list(g);
            if (g->ncinf == 0) break;
        }
        return -1;
    }
    kxi_dual_prof prof(g, KXI_PROF_DCHUZR_SCAN);
    int r = -1, ninf = 0;
    double best = 0.0;
    const double *wv = g->rlist.val;
    const double ceps = g->ceps;
    for (int i = 0; i < g->m; ++i) {
        const double w = wv[i];
        const double aw = std::fabs(w);
        if (aw > ceps) ++ninf;
        /* a candidate lies at least ceps away from zero */
        if (!(aw >= ceps) || g->rhsf[i] == '3' || !phase1_candidate(g, i, &dir)) continue;
        const double wt = g->dpwt[i] > 0.0 ? g->dpwt[i] : 1.0;
        double merit = w * w / wt;
        if (g->dpickrow >= 2) merit *= 1.0 + 0.5 * g->dpickrow * KXgetDoubleRV(g->rg);
        if (merit > best) {
            best = merit;
            r = i;
            g->lvdir = dir;
        }
    }
    g->ncinf = ninf;
    return r;
}

/* Clears every rejection mark '3' of the row choice. */
static void clear_row_marks(glp *g)
{
    kxi_dual_unreject_rows(g);
    for (int i = 0; i < g->m; ++i)
        if (g->rhsf[i] == '3') g->rhsf[i] = 'N';
}

/* Marks row r rejected and lists it; false when the list is full. */
static bool reject_row(glp *g, int r)
{
    if (g->rejrow.nnz + 1 >= g->n) {
        if (g->prtfg)
            KXlogmod(g->model, g->prtfg, "\n too many rject=%u n=%u ", static_cast<unsigned>(g->rejrow.nnz),
                     static_cast<unsigned>(g->n));
        return false;
    }
    g->rhsf[r] = '3';
    g->rejrow.ind[g->rejrow.nnz++] = r;
    if (g->rejrowflag == 0) g->rejrowflag = 5;
    return true;
}

/* tau = B^-1 rho for the exact weights: in the work vector rlist, or in
 * phase 1, where the values of rlist are the phase-1 values, in rwork2. */
static sparsv *tau_vector(glp *g) { return g->dphase == 1 ? &g->rwork2 : &g->rlist; }

int getcol(glp *g)
{
    const int m = g->m, r = g->pivi, q = g->pivj;
    sparsv *rho = &g->binvi, *in = &g->bvec, *tau = tau_vector(g);
    kxi_dual_prof colprof(g, KXI_PROF_GETCOL);
    tau->flags = 0;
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
        else tau->nnz = 0;
        in->nnz = 0;
    } else {
        tau->nnz = 0;
    }
    /* entering column */
    load_column(g, q, in);
    sparsv *col = &g->pivcol;
    col->flags = 0;
    KXI_lu_ftran(g, in, col, 1);
    in->nnz = 0;
    const double alpha = entry_at(col, r);
    const double arow = g->rowpivcoe;
    const bool fresh = KXI_lu_eta_size(g) == 0;
    g->pivcoe = alpha;
    int verdict = 0; /* 0 accept, 1 reject the row, 2 refactorise */
    if (!(std::fabs(alpha) >= g->pvteps)) {
        verdict = fresh ? 1 : 2;
    } else if (std::fabs(std::fabs(arow) - std::fabs(alpha)) > g->piv_bigtol || alpha * arow < 0.0) {
        /* row and column disagree: stricter pivoting in the factor */
        raise_markowitz(g, fresh ? 0.2 : 0.1);
        verdict = fresh ? (g->cond2est_B > 1e12 ? 1 : 0) : 2;
    }
    if (verdict == 2) {
        set_wfact(g, WFACT_NUMERR, __LINE__);
        g->pivj = -1;
        reset_pivot_search(g);
    }
    return verdict;
}

int getrow(glp *g, int *fixedlist)
{
    kxi_dual_prof prof(g, KXI_PROF_GETROW);
    const int m = g->m;
    const bool ph1 = g->dphase == 1;
restart:
    int r = -1;
    double delta = 0.0;
    g->pivi = -1;
    g->pivj = -1;
    {
        kxi_dual_prof choose(g, KXI_PROF_DCHUZR);
        if (ph1) {
            g->lvdir = -1;
            r = choose_row_phase1(g);
            if (r >= 0) {
                const double w = std::fabs(g->rlist.val[r]);
                delta = g->lvdir == 1 ? w : -w;
            }
        } else {
            if (g->dphase == 3) g->pivi_xray = -1;
            if (g->dphase == 2 && g->pivi_xray >= 0) {
                /* resume the row a ratio test could not serve */
                const int i = g->pivi_xray;
                const int j = g->rbas[i];
                const double x = g->xbas[i];
                g->pivi_xray = -1;
                if (x - g->cub[j] >= g->reps) {
                    r = i;
                    delta = x - g->cub[j];
                } else if (x - g->clb[j] <= -g->reps) {
                    r = i;
                    delta = x - g->clb[j];
                } else if (g->fiter > 0) {
                    set_wfact(g, WFACT_CHKFSB, __LINE__);
                    return 2;
                }
            }
            if (r < 0) r = choose_row_phase2(g, &delta);
            if (r == -2) {
                set_wfact(g, WFACT_CHKFSB, __LINE__);
                return 2;
            }
        }
    }
    if (r < 0 && g->dpickrow == 0 && g->mergeleft < 0 && g->rejrow.nnz == 0) {
        set_wfact(g, WFACT_MAXDMERGE, __LINE__);
        return 0;
    }
    if (r < 0 && g->dphase == 3 && g->rejrow.nnz == 0 && !(g->dpickrow != 0 && g->ncinf > 0)) {
        /* single-phase method without a row: a merge that left the list
         * empty asks for a check on a fresh factor, whatever is pending;
         * a scan on a fresh factor under a perturbation hands over */
        if (g->dpickrow == 0) {
            set_wfact(g, WFACT_CHKOPT, __LINE__);
            return 0;
        }
        if (g->perturb && KXI_lu_eta_size(g) == 0 && g->fiter == 0) {
            if (g->xstat != XSTAT_SWITCH) set_xstat(g, XSTAT_SWITCH, __LINE__);
            return 0;
        }
    }
    if (r < 0 && (g->rejrow.nnz > 0 || (g->dpickrow != 0 && g->ncinf > 0 && !ph1))) {
        /* only rejected rows are left: never a verdict on them */
        if (g->prtfg)
            KXlogmod(g->model, g->prtfg,
                     "\n%c%6d %8.0f : no leaving vars (pivi=%d) yet rejected pivots. psize_=%d, wfact=%d, stat=%d, "
                     "dpickrow=%d",
                     kxi_trc_char(g), g->nfact, g->niter, -1, g->fiter, g->wfact, g->xstat, g->dpickrow);
        clear_row_marks(g);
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
    if (rho->nnz == 0) {
        /* an empty row of the basis inverse: a breakdown on a fresh factor,
         * else a refactorisation first */
        if (KXI_lu_eta_size(g) == 0) return 1;
        set_wfact(g, WFACT_CHKFSB, __LINE__);
        return 2;
    }
    g->pivi = r;
    {
        kxi_dual_prof prow(g, KXI_PROF_DUAL_PIVROW);
        kxi_dual_pivot_row(g);
    }
    const SplexPam *pam = g->model ? g->model->SplexPam : nullptr;
    int rt = 0;
    bool ray_known = false;
    if (pam && pam->lp_dratio == 0) {
        double theta = 0.0;
        int cnt = 0;
        if (dual_ratio1_harris(g, delta, &theta, &cnt) == 0) {
            rt = dual_ratio2_harris(g, delta, cnt, theta);
            if (rt == 2) {
                ray_known = g->xstat != XSTAT_CONT || g->wfact != WFACT_NO;
                g->pivi_xray = r;
            }
        }
        if (rt == 1) {
            g->pivi = -1;
            if (g->fiter > 0) {
                set_wfact(g, WFACT_NUMERR, __LINE__);
                return 0;
            }
            return 1;
        }
        if (rt == 3) return 0; /* the row is skipped; the caller goes on */
    } else if (ph1) {
        kxi_dual_ratio_phase1(g);
    } else if (kxi_dual_ratio(g, delta) != 0) {
        return 2;
    }
    const int q = g->pivj;
    if (q < 0) {
        g->pivj = -1;
        if (ray_known) {
            g->pivi = -1;
            return 2;
        }
        if (ph1) {
            /* the sum of the dual infeasibilities is bounded below: a row
             * without a breakpoint is a numerical failure, never a verdict */
            g->pivi = -1;
            if (g->fiter > 0) {
                set_wfact(g, WFACT_CHKFSB, __LINE__);
                return 2;
            }
            if (!reject_row(g, r)) return 1;
            goto restart;
        }
        if (!(pam && pam->lp_dratio == 0)) g->pivi_xray = r;
        g->pivi = -1;
        dual_ray(g);
        return 0;
    }
    const int nflip = ph1 ? 0 : g->nflip;
    const int32_t *flips = kxi_dual_flips(g);
    sparsv *tau = tau_vector(g);
    const int gc = getcol(g);
    if (gc == 2) {
        g->pivi = -1;
        return 0;
    }
    if (gc == 1) {
        /* the row gives no usable pivot: reject it and choose again */
        g->pivi = g->pivj = -1;
        if (!reject_row(g, r)) return 1;
        goto restart;
    }
    if (g->proflevel & 4) kxi_pivot_activity(g, true);
    sparsv *col = &g->pivcol;
    const double alpha = g->pivcoe;
    /* bound flips: statuses, then one solve for their effect on xbas */
    const sparsv *flipcol = nullptr;
    if (nflip > 0) {
        kxi_dual_prof swap(g, KXI_PROF_UPDATE_BASIS_SWAP);
        /* the change of b - N x_N, gathered over the touched rows only */
        double *d = g->dwork;
        int32_t *seen = g->iscratch;
        int touched = 0;
        for (int k = 0; k < nflip; ++k) {
            const int j = flips[k];
            /* only a variable at one of two finite bounds moves */
            if (g->cbas[j] != CBAS_LOWER && g->cbas[j] != CBAS_UPPER) continue;
            const double old = kxi_nonbasic_value(g, j);
            g->cbas[j] = g->cbas[j] == CBAS_LOWER ? CBAS_UPPER : CBAS_LOWER;
            const double dx = kxi_nonbasic_value(g, j) - old;
            const colrec &c = g->col[j];
            for (int e = 0; e < c.len; ++e) {
                const int i = c.ind[e];
                if (!seen[i]) {
                    seen[i] = 1;
                    in->ind[touched++] = i;
                }
                d[i] += c.val[e] * dx;
            }
        }
        int cnt = 0;
        for (int k = 0; k < touched; ++k) {
            const int i = in->ind[k];
            seen[i] = 0;
            if (d[i] != 0.0) {
                in->ind[cnt] = i;
                in->val[cnt++] = d[i];
            }
            d[i] = 0.0;
        }
        in->nnz = cnt;
        sparsv *out = &g->rwork2;
        out->flags = 0;
        if (cnt > 0) {
            KXI_lu_ftran(g, in, out, 0);
            flipcol = out;
            if (out->nnz < 0) {
                for (int i = 0; i < m; ++i) g->xbas[i] -= out->val[i];
            } else {
                for (int k = 0; k < out->nnz; ++k) g->xbas[out->ind[k]] -= out->val[k];
            }
        }
        in->nnz = 0;
        g->nswap += nflip;
    }
    {
        int nz = 0;
        if (col->nnz < 0) {
            for (int i = 0; i < m; ++i) nz += std::fabs(col->val[i]) > g->aij_zerotol;
        } else {
            nz = col->nnz;
        }
        g->pivcl = nz;
        const double k = KXI_lu_eta_size(g);
        g->pcolaltot += nz;
        g->pcolalv = (k * g->pcolalv + nz) / (k + 1.0);
    }
    const int p = g->rbas[r];
    g->lvdir = delta > 0.0 ? 1 : 0;
    g->rdc = g->dj[q];
    if (g->dphase == 3) {
        /* single-phase method: degenerate when the entering reduced cost,
         * taken on the side of its bound, is not above ceps; a step cut to
         * zero leaves a wrong-signed remainder, which a perturbation takes
         * into the cost shift so that the updated reduced costs stay exact */
        const double d = g->cbas[q] == CBAS_UPPER ? -g->rdc : g->rdc;
        if (d > g->ceps) {
            g->zerostep = 0;
        } else {
            g->zerostep += 1;
            if (g->perturb && g->mrat == 0.0) {
                g->cshift[q] -= g->rdc;
                g->dj[q] = 0.0;
            }
        }
        if (d < g->ceps) ++g->ndegit;
    } else {
        /* degenerate when the dual step is not above ceps */
        g->zerostep = std::fabs(g->mrat) <= g->ceps ? 1 : 0;
        if (g->zerostep) ++g->ndegit;
    }
    /* the primal step of phases 2 and 3, taken before the statuses change */
    const double xq = kxi_nonbasic_value(g, q);
    const double ptheta = ph1 ? 0.0 : (g->xbas[r] - (delta > 0.0 ? g->cub[p] : g->clb[p])) / alpha;
    /* basis change; a fixed leaving variable leaves the list of basic fixed
     * columns and, in phases 1 and 2, counts as no degenerate step */
    if (truly_fixed(g, p)) {
        g->cbas[p] = CBAS_FIXED;
        if (g->dphase != 3 && g->zerostep) --g->ndegit;
        if (p < g->n && fixedlist) {
            for (int k = 0; k < g->nfixbas; ++k)
                if (fixedlist[k] == p) {
                    if (k != g->nfixbas - 1) fixedlist[k] = fixedlist[g->nfixbas - 1];
                    --g->nfixbas;
                    break;
                }
        }
    } else {
        g->cbas[p] = delta > 0.0 ? CBAS_UPPER : CBAS_LOWER;
    }
    g->enterstat = g->cbas[q];
    g->rbas[r] = q;
    g->cbas[q] = r;
    g->vleave = p;
    g->pivi = r;
    g->pivj = q;
    {
        kxi_dual_prof rowprof(g, KXI_PROF_ROW_UPDATE);
        if (row_update(g, q, p) != 0) return 1; /* a breakdown: the primal takes over */
    }
    simhist_update(g, &g->hist1);
    update_redcost(g);
    {
        kxi_dual_prof rhsprof(g, KXI_PROF_UPDATE_RHS);
        /* weights */
        const double droptol = g->aij_zerotol;
        if (g->stpedg == 1) updnorm(r, col, tau, g->dpwt, g->dwork, m, alpha, g->binvnorm, droptol);
        else if (g->stpedg == 3) updnorm3(r, col, g->dpwt, m, alpha, g->binvnorm, droptol);
        else if (g->stpedg == 4) updnorm4(r, col, g->dpwt, m, alpha, g->binvnorm, droptol);
        if (ph1) {
            update_rhs_phase1(g, r, alpha, col);
        } else {
            if (col->nnz < 0) {
                for (int i = 0; i < m; ++i) g->xbas[i] -= ptheta * col->val[i];
            } else {
                for (int k = 0; k < col->nnz; ++k) g->xbas[col->ind[k]] -= ptheta * col->val[k];
            }
            g->xbas[r] = xq + ptheta;
            /* marks of the changed rows, and the candidate list kept up to date */
            RowMarker marks(g);
            if (col->nnz < 0) {
                for (int i = 0; i < m; ++i) marks.mark(i);
            } else {
                for (int k = 0; k < col->nnz; ++k) marks.mark(col->ind[k]);
            }
            if (flipcol) {
                if (flipcol->nnz < 0) {
                    for (int i = 0; i < m; ++i) marks.mark(i);
                } else {
                    for (int k = 0; k < flipcol->nnz; ++k) marks.mark(flipcol->ind[k]);
                }
            }
            marks.mark(r);
        }
        kxi_dual_list_upkeep(g);
    }
    g->niter += 1;
    g->fiter += 1;
    g->slackbas = 0;
    return 0;
}

} // extern "C"

extern "C" {

int dsimplex(glp *g)
{
    int lp = ++g_cntlp;
    const char *title = (g->spxflags & SPXF_REOPT) ? "Reentering" : "Entering";
    const int wfact_in = g->wfact;
    const int eta0 = KXI_lu_eta_size(g);
    const SplexPam *pam = g->model ? g->model->SplexPam : nullptr;
    const bool inmip = pam && pam->mip_mode != 0;
    if (inmip) g->dphase = 0;
    g->xbas_aux = 0;
    if (dlpini(g, g->slackbas ? nullptr : g->cbas) != 0) return 2;
    if (g->dphase == 1) g->dphase = 0;
    const double ceps_in = g->ceps, opttol_in = g->opttol;
    double dbound = g->dpswitch > 3 ? 0.0 : 1000.0;
    Unscale unscale;
    const bool pool = kxi_primal_pool_search(g) != 0;
    int pool_cnt1 = 0, pool_cnt2 = 0;
    g->ndegit = g->ndegit_mark = 0;
    g->niter_mark = g->niter;
    if (g->nfact & 1) g->nfact += 1;
    int code = 0;
    if (g->xstat != XSTAT_CONT) g->xstat = XSTAT_CONT;
    /* warm re-entry: values refreshed on the factor as it stands, which must
     * be a valid one */
    if (wfact_in == WFACT_NO && eta0 == 0 && g->crcflag == 0 && (g->spxflags & KXI_SPXF_WARM) &&
        KXI_lu_tpos(g) == 0 && KXI_lu_stat(g) == 0) {
        g->wfactcnt[WFACT_NO] += 1;
        g->wfact = WFACT_NO;
        g->fiter = 0;
        recompute(g, WFACT_NO, &dbound);
        g->pivi = -1;
    }
    g->spxflags &= ~KXI_SPXF_WARM;
    /* basic fixed structural columns, in basis order */
    int32_t *fixedlist = nullptr;
    g->nfixbas = 0;
    for (int i = 0; i < g->m; ++i) {
        const int j = g->rbas[i];
        if (j < g->n && g->clb[j] == g->cub[j]) ++g->nfixbas;
    }
    if (g->nfixbas > 0) {
        if (KXI_BytesCalloc(reinterpret_cast<void **>(&fixedlist), sizeof(int32_t) * static_cast<uint64_t>(g->nfixbas),
                            __FILE__, __LINE__) != 0) {
            code = 2;
        } else {
            int k = 0;
            for (int i = 0; i < g->m; ++i) {
                const int j = g->rbas[i];
                if (j < g->n && g->clb[j] == g->cub[j]) fixedlist[k++] = j;
            }
        }
    }
    if (g->prtfg) {
        int t = g->time.sec;
        double tl = g->tlim;
        if (g->prtfg == 3) {
            g_cntlp = 0;
            lp = 0;
            t = -99;
            tl = -99.0;
        }
        KXlogmod(g->model, g->prtfg,
                 "\n%s dual simplex.  (LP=%d, m=%d, n=%d, nonz=%d, nint=%d, xstat = %d, time:%d, tlim:%g, ilim:%g, "
                 "shifts=%d, nfixbas:%d)",
                 title, lp, g->m, g->n, g->nzmax, kxi_numint(g), g->xstat, t, tl, g->ilim, -1, g->nfixbas);
        dprinfo2h(g);
    }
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
                if (g->dphase == 3) check_progress_phase3(ceps_in, g, &dbound);
                else if (g->dphase == 2) check_progress_phase2(g, &dbound);
                else check_progress_phase1(g, &dbound);
                if (g->nfact & 1) {
                    g->niter_mark = g->niter;
                    g->ndegit_mark = g->ndegit;
                }
            }
            if (g->dphase != 3) cutoff_check(g, ceps_in, &unscale);
            if (g->prtfg) dprinfo2(g);
            if (g->xstat == XSTAT_SWITCH || g->xstat == XSTAT_CUTOFF) break;
            if (g->wfact != WFACT_NO) continue;
            const int nchk = g->wfactcnt[WFACT_CHKFSB];
            if (g->nphasechg > 100 || (nchk > 100 && nchk % 11 == 1)) {
                set_xstat(g, XSTAT_SWITCH, __LINE__);
                break;
            }
        }
        if (pool && g->fiter > 0) {
            /* the pool search reads exact reduced costs every iteration */
            compute_redcost(g);
            compute_dinfeas(g);
            choose_dual_phase(g);
            rhs_tolerance(g);
            compute_rhs(g);
            compute_pinfeas(g);
        }
        if (pool) {
            const int pr = kxi_check_optpool(g, &pool_cnt1, &pool_cnt2);
            if (pr != 0) {
                code = pr;
                break;
            }
            if (g->xstat == XSTAT_OPT) break;
        }
        if (g->dphase == 3) {
            const int t = check_terminate_phase3(ceps_in, g, &unscale.done, &unscale.saved);
            if (t < 0) {
                code = 9;
                break;
            }
            if (g->xstat != XSTAT_CONT) break;
            if (g->wfact != WFACT_NO) continue;
        } else {
            if (g->dphase == 1 && g->fiter > 0 && g->ndinf <= 0) {
                /* the dual infeasibilities are gone: phase 2 on a fresh factor */
                set_wfact(g, WFACT_PHASECHG, __LINE__);
                ++g->nphasechg;
                raise_ceps_on_phase_change(g);
                continue;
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
        }
        const int r = getrow(g, fixedlist);
        if (r == 2) {
            /* no pivot: a refactorisation or a state is pending */
            if (g->wfact == WFACT_NO && g->xstat == XSTAT_CONT) set_wfact(g, WFACT_CHKFSB, __LINE__);
            continue;
        }
        if (r == 1) {
            /* a numerical breakdown: the primal takes over, except in a MIP
             * relaxation or after too many hand-overs */
            if (g->dpswitch > 4 || inmip) {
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
    if (code == 0) code = kxi_dual_final(g);
    /* exit steps */
    if (g->nrejcol) kxi_unreject_allcol(g);
    if (g->nexcol) kxi_unexclude_allcol(g);
    kxi_dual_unreject_rows(g);
    if (g->npshift) kxi_remove_pshifts(g);
    else kxi_restore_bnds(g);
    if (g->dphase == 1) {
        /* Phase 1 keeps no primal values: a run stopped there (limit or
         * interrupt) says so, and the solution it installs takes the basic
         * values of the current basis from the factor, current at every
         * stop. */
        g->dphase = 0;
        g->xbas_aux = code == 9 || g->xstat == XSTAT_ITERLIM || g->xstat == XSTAT_TIMELIM;
    }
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
    if (g->npinf < g->bestnpinf) g->bestnpinf = g->npinf;
    g->ndinf_prev = g->ndinf;
    g->npinf_prev = g->npinf;
    g->pinfref = g->pinfsum;
    if (g->pinfsum < g->dinfref) g->dinfref = g->pinfsum;
    g->pobjref = g->dpobj;
    g->dinfsumref = g->dinfsum;
    g->spxflags &= ~KXI_SPXF_WARM;
    if (g->xstat == XSTAT_OPT && g->wfact != WFACT_NO) g->spxflags |= KXI_SPXF_WARM;
    /* the built-in engine's pool is released: its factor is not reused */
    if (g->lucore == 3) KXI_lu_reset_lusp(g);
    if (code != 9 && timelapsed(g->model, g->time, 1, 1, -1.0) < 0) code = 9;
    kxi_dbgchk_inf(g, lp);
    if (g->model) KXsetModelIntParameter(g->model, KX_IPARAM_SOLVER_USECUTOFFVAL, 0);
    if (g->xstat != XSTAT_SWITCH) {
        g->ceps = ceps_in;
        g->opttol = opttol_in;
        g->pvteps = g->pvteps0;
        if (code != 2 && code != 3 && code != 9) drecover(g, g->dj);
    }
    fflush(stdout);
    KXI_Free(&fixedlist);
    return code;
}

} // extern "C"
