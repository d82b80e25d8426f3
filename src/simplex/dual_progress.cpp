/* Progress checks of the dual simplex, run after every refactorisation:
 * they watch the measure the phase drives (the dual infeasibility sum in
 * phase 1, the objective and the primal infeasibility in phase 2), count
 * checks without progress and checks that went backwards, and react by
 * perturbing the costs, narrowing the pivot search of the factorisation or
 * handing the instance to the primal simplex.  Also the two tests of dual
 * feasibility used by the cutoff logic. */
#include <cmath>

#include "lu/basis_recovery.h"
#include "lu/lu_dispatch.h"
#include "simplex/dual.h"
#include "simplex/spx_solve.h"
#include "simplex/spx_trace.h"

namespace {

const double kAbs = 1e-10, kRel = 1e-12, kSmall = 1e-5;

void narrow_pivot_search(glp *g)
{
    if (g->ratrange > 2 && g->ratrange - 1 <= g->ratrange0) {
        if (KXI_lu_set_ipar(g, 1000, g->ratrange - 1) == 0) {
            if (g->prtfg)
                KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : new ratrange:%d (old:%d), ierr=%d, file=%s(%d)",
                         kxi_trc_char(g), g->nfact, g->niter, g->ratrange - 1, g->ratrange, 0, "dual_progress",
                         __LINE__);
            g->ratrange -= 1;
        }
    }
}

void give_up_if_due(glp *g, bool phase1)
{
    if (g->nbad > 4 && phase1 && g->prtfg)
        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : badnum threshold reached (cnt=%d)..", kxi_trc_char(g), g->nfact,
                 g->niter, g->nbad);
    if (g->nbad > 4 && g->xstat != XSTAT_SWITCH) kxi_new_xstat(g, XSTAT_SWITCH, "dual_progress", __LINE__);
}

void new_best(glp *g)
{
    g->nbad = 0;
    g->nworse = 0;
    g->noimp = 0;
    KXI_spx_save_curbas(g, &g->bestbas);
}

void prepert_step(glp *g, double *dbound)
{
    /* the instance's rule for the method of this run */
    if (g->pord == 1 && kxi_spx_is_prepert(g)) dperturb(g, dbound, -1);
}

void closing_line(const glp *g)
{
    if (g->prtfg && g->xstat != XSTAT_CONT)
        KXlogmod(g->model, g->prtfg, "\ncheck progress have set stat=%u.", static_cast<unsigned>(g->xstat));
}

/* The degeneracy tests on a run of checks without progress; true when one
 * of them applied. */
bool degeneracy_tests(glp *g, double *dbound, bool phase1)
{
    const int d = g->ndegit - g->ndegit_mark;
    const double i = g->niter - g->niter_mark;
    if (g->noimp > 10 && g->noimp % 10 == 1) {
        if ((d >= 0.95 * i || (phase1 && g->ndegit <= 0)) && g->noimp <= 100) {
            dperturb(g, dbound, 2);
        } else {
            g->noimp = 0;
            g->nbad += 1;
            narrow_pivot_search(g);
            give_up_if_due(g, phase1);
            dperturb(g, dbound, 1);
        }
        return true;
    }
    if (g->noimp > 5 && g->noimp % 5 == 1 && static_cast<double>(d) == i) {
        dperturb(g, dbound, 2);
        return true;
    }
    return false;
}

} // namespace

extern "C" {

void check_progress_phase1(glp *g, double *dbound)
{
    const double D = g->dinfsum;
    if (g->xstat == XSTAT_CONT) {
        if (g->dinfsumref - D >= kAbs) {
            if (D < g->bestdinf - kAbs) {
                g->bestdinf = D;
                new_best(g);
            }
            prepert_step(g, dbound);
        } else {
            g->noimp += 1;
            if (!degeneracy_tests(g, dbound, true)) prepert_step(g, dbound);
        }
        closing_line(g);
    }
    g->npinf_prev = g->npinf;
    g->pinfref = g->pinfsum;
    if (g->bestdinf >= 0.0) {
        if (D < g->bestdinf) g->bestdinf = D;
        if (g->ndinf < g->bestndinf) g->bestndinf = g->ndinf;
    } else {
        g->bestdinf = D;
        g->bestndinf = g->ndinf;
    }
    g->ndinf_prev = g->ndinf;
    g->dinfsumref = D;
}

void check_progress_phase2(glp *g, double *dbound)
{
    const double P = g->dpobj, S = g->pinfsum;
    if (g->xstat == XSTAT_CONT) {
        const double e = std::fabs(P - g->pobjref);
        const bool still = e < kAbs || (e < kSmall && e < kRel * std::fabs(P));
        const bool pbest = g->dinfref < 0.0 || g->npinf < g->bestnpinf || S + kAbs <= g->dinfref;
        const bool dstill = g->dinfsumref - g->dinfsum < kAbs;
        const bool none =
            dstill && ((pbest && still && g->pinfref - S < kAbs && g->npinf_prev <= g->npinf) || (!pbest && still));
        if (none) {
            g->noimp += 1;
            if (!degeneracy_tests(g, dbound, false)) prepert_step(g, dbound);
        } else {
            const double f = g->pobjref - P;
            if (f <= kRel * std::fabs(P) && f <= kAbs) {
                if (g->tobj - g->bestobj > kAbs) {
                    g->bestobj = g->tobj;
                    new_best(g);
                }
                prepert_step(g, dbound);
            } else {
                g->nworse += 1;
                if (g->nworse >= 11) {
                    narrow_pivot_search(g);
                    g->nbad += 1;
                    give_up_if_due(g, false);
                    g->nworse = 0;
                    dperturb(g, dbound, 1);
                } else {
                    prepert_step(g, dbound);
                }
            }
        }
        closing_line(g);
    }
    g->pinfref = S;
    if (S < g->dinfref) g->dinfref = S;
    g->pobjref = P;
    g->dinfsumref = g->dinfsum;
    if (g->npinf < g->bestnpinf) g->bestnpinf = g->npinf;
    g->ndinf_prev = g->ndinf;
    g->npinf_prev = g->npinf;
}

void check_progress_phase3(double ceps_in, glp *g, double *dbound)
{
    const double P = g->dpobj, S = g->pinfsum;
    if (g->xstat == XSTAT_CONT) {
        const double e = std::fabs(P - g->pobjref);
        const bool moved = e >= kRel * std::fabs(P) && e >= kAbs;
        const bool pbest = g->dinfref < 0.0 || g->npinf < g->bestnpinf || S + kAbs <= g->dinfref;
        const bool pimproved = (g->pinfref - S >= kAbs || g->npinf < g->npinf_prev) && pbest;
        const bool dimproved = g->dinfsumref - g->dinfsum >= kAbs;
        if (moved || pimproved || dimproved) {
            if (g->pobjref - P <= kRel * std::fabs(P)) {
                if (S < g->dinfref - g->reps) {
                    g->nbad = 0;
                    g->nworse = g->noimp = 0;
                    g->dinfref = S;
                }
                if (g->tobj - g->bestobj > g->ceps) {
                    g->bestobj = g->tobj;
                    new_best(g);
                }
                prepert_step(g, dbound);
            } else {
                g->nworse += 1;
                if (g->nworse > 20) {
                    narrow_pivot_search(g);
                    g->nworse = 0;
                    g->nbad += 1;
                    give_up_if_due(g, false);
                    dperturb(g, dbound, 1);
                } else {
                    prepert_step(g, dbound);
                }
            }
        } else {
            g->noimp += 1;
            if (!(g->noimp > 10 && g->noimp % 10 == 1)) {
                prepert_step(g, dbound);
            } else {
                const int d = g->ndegit - g->ndegit_mark;
                const double i = g->niter - g->niter_mark;
                if (d < 0.95 * i || g->noimp > 100) {
                    g->noimp = 0;
                    g->nbad += 1;
                    /* ceps ten times larger within its limits */
                    const double v = 10.0 * g->ceps;
                    if (v < g->min_opttol) {
                        g->ceps = g->min_opttol;
                    } else if (v <= g->max_opttol) {
                        g->ceps = v;
                        if (g->prtfg)
                            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : new ceps:%e (factor:%e), file=%s(%d)",
                                     kxi_trc_char(g), g->nfact, g->niter, v, 10.0, "dual_progress", __LINE__);
                    }
                    g->ceps0 = g->ceps;
                    narrow_pivot_search(g);
                    give_up_if_due(g, false);
                    dperturb(g, dbound, 1);
                } else {
                    dperturb(g, dbound, 2);
                }
            }
        }
        closing_line(g);
    }
    g->pobjref = P;
    g->pinfref = S;
    if (S < g->dinfref) g->dinfref = S;
    if (g->npinf < g->bestnpinf) g->bestnpinf = g->npinf;
    g->dinfsumref = g->dinfsum;
    g->ndinf_prev = g->ndinf;
    g->npinf_prev = g->npinf;
    /* primal feasible with true costs, but dual feasible only at a loosened
     * tolerance: no optimum, the primal takes over */
    if (g->xstat == XSTAT_CONT && g->npinf == 0 && g->ndinf == 0 && g->ncinf == 0 && !g->perturb &&
        g->ceps > ceps_in && !check_if_feas_ceps(g, ceps_in))
        kxi_new_xstat(g, XSTAT_SWITCH, "dual_progress", __LINE__);
}

int check_if_feas_ceps(const glp *g, double eps)
{
    const int N = g->n + g->m;
    for (int j = 0; j < N; ++j) {
        const int s = g->cbas[j];
        if (s >= 0 || g->clb[j] == g->cub[j]) continue;
        const double d = g->dj[j];
        if (s == CBAS_LOWER && d < -eps) return 0;
        if (s == CBAS_UPPER && !(d <= eps)) return 0;
        if (s == CBAS_FREE && std::fabs(d) > eps) return 0;
    }
    return 1;
}

int check_un_oscal_red(const glp *g, double eps)
{
    if (g->oscal >= 1.0) return 0;
    const double inv = 1.0 / g->oscal;
    int cnt = 0;
    for (int j = 0; j < g->n; ++j) {
        const int s = g->cbas[j];
        const double v = g->dj[j] * inv;
        if (s == CBAS_LOWER && v < -eps) ++cnt;
        else if (s == CBAS_UPPER && v > eps) ++cnt;
        else if (s == CBAS_FREE && std::fabs(v) > eps) ++cnt;
    }
    return cnt;
}

} // extern "C"
