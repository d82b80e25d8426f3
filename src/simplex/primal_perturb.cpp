/* Progress of the primal simplex, checked once per factorisation: the
 * comparison with the previous check, the escalation of passes without
 * improvement or with worse solutions, bigM growth, cycling, and the
 * perturbation that moves degenerate basic variables off their bounds. */
#include <cfloat>
#include <cmath>

#include "env/memory.h"
#include "lu/basis_recovery.h"
#include "lu/lu_dispatch.h"
#include "simplex/iter_log.h"
#include "simplex/primal.h"
#include "simplex/reject_lists.h"
#include "simplex/sim_hist.h"
#include "simplex/spx_solve.h"
#include "simplex/spx_trace.h"

namespace {

const char *const kSite = "pcommon";

char pc(const glp *g) { return kxi_trc_char(g); }

void trace_start(glp *g, int line)
{
    if (!g->prtfg) return;
    KXlogmod(g->model, g->prtfg,
             g->perturb ? "\n%c%6d %8.0f : restarting perturbation(%d), ptval=%e, fiter=%d, file=%s(%d)"
                        : "\n%c%6d %8.0f : starting   perturbation(%d), ptval=%e, fiter=%d, file=%s(%d)",
             pc(g), g->nfact, g->niter, g->npert, g->ptval, g->fiter, kSite, line);
}

/* Books the move mv of the basic variable v: objective and right-hand side
 * perturbation. */
void book_move(glp *g, int v, double mv)
{
    g->pobj += g->objsense * mv * g->cost[v] / g->oscal;
    if (mv == 0.0) return;
    const colrec &c = g->col[v];
    for (int e = 0; e < c.len; ++e) {
        const int r = c.ind[e];
        const double a = c.val[e];
        g->pertsum += (2.0 * g->pertrhs[r] + a * mv) * a * mv;
        g->pertrhs[r] += a * mv;
    }
}

bool ensure_pertrhs(glp *g)
{
    if (g->pertrhs) return true;
    return DoubleCalloc(&g->pertrhs, static_cast<uint64_t>(g->m) + 1, __FILE__, __LINE__) == 0;
}

void end_perturbation(glp *g, int line)
{
    if (g->perturb && g->prtfg)
        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : removing perturbation(%d), file=%s(%d)", pc(g), g->nfact,
                 g->niter, g->npert, kSite, line);
    g->perturb = 0;
    kxi_new_wfact(g, WFACT_ENDPERT, kSite, line);
}

void switch_to_partial(glp *g)
{
    if (g->prtfg) KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : switch to partial", pc(g), g->nfact, g->niter);
    g->stpedg = 0;
    g->pprice = 0;
    g->ppartial = 2;
}

} // namespace

extern "C" {

int pperturb0(glp *g)
{
    if (!ensure_pertrhs(g)) return 2;
    if (g->ptval > DBL_EPSILON && g->npert > 0) g->ptval *= 0.2;
    trace_start(g, __LINE__);
    g->perturb = 1;
    g->npert += 1;
    kxi_primal_set_rhsf(g);
    const int m = g->m;
    const double q = -0.5 * g->ptval / m;
    for (int i = 0; i < m; ++i) {
        const double u = KXgetDoubleRV(g->rg);
        const int gi = KXgetInt32RV(g->rg, 0, m - 1);
        const int v = g->rbas[i];
        const double w = g->cub[v] < 2.0 ? g->cub[v] / 2.0 : 1.0;
        const double d = (gi + (gi + 1) * u) * w * q;
        double mv = 0.0;
        if (g->rhsf[i] == 'L') {
            mv = -d;
            g->xbas[i] -= d;
            if (g->xbas[i] - g->clb[v] > g->reps) g->rhsf[i] = 'N';
        } else if (g->rhsf[i] == 'U') {
            mv = d;
            g->xbas[i] += d;
            if (g->cub[v] - g->xbas[i] > g->reps) g->rhsf[i] = 'N';
        }
        book_move(g, v, mv);
    }
    g->ystate = 0;
    return 0;
}

int pperturb1(glp *g)
{
    if (!ensure_pertrhs(g)) return 2;
    trace_start(g, __LINE__);
    g->perturb = 1;
    if (g->ptval > 1e-16 && g->npert != 0 && g->npert % 3 == 0) g->ptval *= 0.5;
    g->npert += 1;
    kxi_primal_set_rhsf(g);
    for (int i = 0; i < g->m; ++i) {
        const double u = KXgetDoubleRV(g->rg);
        const int v = g->rbas[i];
        const double s = u * g->reps * (1.0 - g->ptval);
        double mv = 0.0;
        if (g->rhsf[i] == 'L') {
            mv = g->clb[v] + s - g->xbas[i];
            g->xbas[i] = g->clb[v] + s;
            if (g->xbas[i] > g->clb[v] + g->reps) g->rhsf[i] = 'N';
        } else if (g->rhsf[i] == 'U') {
            mv = g->cub[v] - s - g->xbas[i];
            g->xbas[i] = g->cub[v] - s;
            if (g->cub[v] - g->xbas[i] > g->reps) g->rhsf[i] = 'N';
        }
        book_move(g, v, mv);
    }
    g->ystate = 0;
    return 0;
}

int pperturb(glp *g) { return (g->umode & 0x20) ? pperturb1(g) : pperturb0(g); }

int pevent_noimp(glp *g, int *perturbed)
{
    g->noimp += 1;
    if (g->noimp <= 10) return 0;
    if (g->ptval > 1e-10) {
        if (g->prtfg)
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : no improvements (cnt=%d).. ptval=%e", pc(g), g->nfact,
                     g->niter, g->noimp, g->ptval);
        if (pperturb(g) == 2) return 3;
        g->noimp = 0;
        *perturbed = 1;
    } else if (g->perturb || g->noimp > 100) {
        if (g->prtfg)
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : no improvements (cnt=%d).. ptval threshold reached %e", pc(g),
                     g->nfact, g->niter, g->noimp, g->ptval);
        end_perturbation(g, __LINE__);
        if ((g->dpswitch > 0 || g->noimp > 100) && g->maxoc > 0.0) return 2;
    }
    if (g->ndegit > 0 && 0.9 * (g->niter - g->niter_mark) > g->ndegit - g->ndegit_mark) {
        g->nbad += 1;
        if (g->nbad == 10 && g->stpedg == 2) switch_to_partial(g);
        return 0;
    }
    if (g->nbad > 24) {
        if (g->prtfg)
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : badnum threshold reached (cnt=%d)..", pc(g), g->nfact,
                     g->niter, g->nbad);
        if (!g->perturb) return (g->spxflags & SPXF_PFEAS) ? 2 : 1;
        end_perturbation(g, __LINE__);
    }
    return 0;
}

int pevent_nworse(glp *g, int *perturbed)
{
    g->nworse += 1;
    if (g->nworse > 20) {
        if (g->ptval > 1e-10) {
            if (g->prtfg)
                KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : inferior solutions", pc(g), g->nfact, g->niter);
            if (pperturb(g) == 2) return 3;
            *perturbed = 1;
        }
        g->nworse = 0;
        g->nbad += 1;
        if (g->nbad == 10) {
            if (g->stpedg == 2) {
                if (g->prtfg)
                    KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : severe degrading of solutions.", pc(g), g->nfact,
                             g->niter);
                switch_to_partial(g);
            }
        } else if (g->nbad > 24) {
            if (g->spxflags & SPXF_PFEAS) return 2;
            if (!g->perturb) return 1;
            end_perturbation(g, __LINE__);
        }
    } else if (g->nworse % 4 == 0) {
        if (g->refacfrq > 100 && g->refacfrq - 9 > g->refacmin) {
            g->refacfrq -= 10;
            if (g->prtfg)
                KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : new refactfrq:%d (change:%d), fiter=%d, file=%s(%d)",
                         pc(g), g->nfact, g->niter, g->refacfrq, -10, g->fiter, kSite, __LINE__);
        }
        if (std::fabs(g->tobj) < 1e10 && g->pinfnorm > 100.0 * g->reps && g->pobj + g->ceps > g->pobjref) {
            const double q = 0.2 * g->ceps;
            if (q < g->min_opttol) {
                g->ceps = g->min_opttol;
            } else if (q <= g->max_opttol) {
                g->ceps = q;
                if (g->prtfg)
                    KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : new ceps:%e (factor:%e), file=%s(%d)", pc(g),
                             g->nfact, g->niter, g->ceps, 0.2, kSite, __LINE__);
            }
            g->ceps0 = g->ceps;
        }
    }
    double v = 0.0;
    if (KXI_lu_get_dpar(g, 1103, &v) == 0 && v >= 5e-4 && v < 0.2) {
        const int r = KXI_lu_set_dpar(g, 1103, 2.0 * v);
        if ((r == 0 || r == 2010) && g->prtfg)
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : new mkweps:%g, fiter:%d, rcond:%g, cond2est:%g, file=%s(%d)",
                     pc(g), g->nfact, g->niter, 2.0 * v, g->fiter, g->rcond, g->cond2est_B, kSite, __LINE__);
    }
    return 0;
}

int pprogress(glp *g)
{
    g->spxflags &= ~SPXF_NEWBEST;
    int perturbed = 0;
    simhist_update(g, &g->hist2);
    if (g->dynobj) {
        /* the dynamic objective judges progress by its integer violations */
        const histlist &h = g->hist2;
        if (!h.recs || h.top < 0 || h.len < 2) return 0;
        const int prev = (h.top - 1 + h.len) % h.len;
        if (h.nwraps == 0 && h.top == 0) return 0;
        return h.recs[h.top].nintvio >= h.recs[prev].nintvio ? 5 : 0;
    }
    if (kxi_primal_pool_search(g)) return 0;
    if (g->kcycle > 19) {
        if (g->prtfg)
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : WARNING: cycling threshold (%d) reached", pc(g), g->nfact,
                     g->niter, g->kcycle);
        return (g->dpswitch == 1 || g->dpswitch == 2) ? 2 : 3;
    }
    const int cyc = simhist_chkcyc(g, &g->hist2, -1, 15, 5, 2);
    if (cyc >= 0) {
        kxi_exclude_col(g, cyc, kSite, __LINE__);
        g->kcycle += 1;
    } else if (cyc == -2) {
        g->kcycle += 1;
    }
    const double P = g->pinfnorm, O = g->pobj;
    const double dP = P - g->pinfref, dO = O - g->pobjref;
    double change, ref, best;
    if (g->pinfref == 0.0 || std::fabs(dP) <= g->progtol1) {
        if (P == 0.0) {
            change = dO;
            ref = g->pobjref;
        } else {
            change = (O + g->bigM * P) - (g->pobjref + g->bigM * g->pinfref);
            ref = g->pobjref + g->bigM * g->pinfref;
        }
        best = g->bestobj;
    } else {
        change = dP;
        ref = g->pinfref;
        best = g->dinfref;
    }
    const double T = g->progtol3 * std::fabs(ref);
    if ((-T < change && change < T) ||
        (std::fabs(change) < g->progtol1 && std::fabs(change) < std::fmax(1e-4, std::fabs(ref)) * 1e-6)) {
        const int r = pevent_noimp(g, &perturbed);
        g->nbest = 0;
        if (r != 0) return r;
    } else {
        g->noimp = 0;
    }
    if (change > T) {
        if (dP > 100.0 * g->reps && dO <= g->progtol1) {
            const int r = pevent_nworse(g, &perturbed);
            if (r != 0) return r;
        }
    } else {
        const double floor = g->dinfref >= 1e-12 ? g->dinfref - 1e-12 : 0.0;
        if (P <= floor) {
            if (std::fabs(O) > 1e9 && g->dinfref > g->reps && P <= 0.0) {
                while (std::fmax(std::fabs(O), 1000.0) / std::sqrt(g->ceps) > g->bigM && g->bigM < 4503599627370496.0) {
                    g->bigM = std::fmin(g->bigM * 10.0, 4503599627370496.0);
                    if (g->prtfg)
                        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : new bigM:%e (factor:%e), file=%s(%d)", pc(g),
                                 g->nfact, g->niter, g->bigM, 10.0, kSite, __LINE__);
                }
            }
            const double cmp = P == 0.0 ? O : change + ref;
            if (cmp < best || O < g->bestobj) {
                g->bestobj = O;
                g->dinfref = P;
                KXI_spx_save_curbas(g, &g->bestbas);
                g->spxflags |= SPXF_NEWBEST;
                g->nworse = 0;
                g->nbest += 1;
            }
        }
    }
    g->pinfref = P;
    g->pobjref = O;
    g->ndinf_prev = g->ndinf;
    g->dinfsumref = g->dinfsum;
    if (!perturbed && g->nfact % 20 == 1 && g->nfact >= 3 && g->niter - g->niter_mark > 15.0 * g->refacfrq &&
        !(g->wfact >= WFACT_CHKOPT && g->wfact <= WFACT_CHKUNB) && !(g->spxflags & SPXF_NEWBEST)) {
        if (0.9 * (g->niter - g->niter_mark) < g->ndegit - g->ndegit_mark && g->ptval > 1e-12 && g->niter != 0) {
            if (g->prtfg)
                KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : too many degenerate iterations.(%d/%g)", pc(g),
                         g->nfact, g->niter, g->ndegit - g->ndegit_mark, g->niter - g->niter_mark);
            if (pperturb(g) == 2) return 3;
        }
        g->ndegit_mark = g->ndegit;
        g->niter_mark = g->niter;
    } else {
        if (kxi_spx_is_prepert(g)) {
            if (g->prtfg) KXlogmod(g->model, g->prtfg, "\nPrimal pre-perturbation...");
            if (pperturb(g) == 2) return 3;
        }
        if (g->nfact % 20 == 1) {
            g->ndegit_mark = g->ndegit;
            g->niter_mark = g->niter;
        }
    }
    if (g->dinfref >= 0.0) {
        g->dinfref = std::fmin(g->dinfref, g->pinfref);
        g->bestnpinf = std::min(g->bestnpinf, g->npinf);
    } else {
        g->bestnpinf = g->npinf;
        g->dinfref = g->pinfref;
    }
    if (g->dinfsum < g->bestdinf - g->ceps) g->bestdinf = g->dinfsum;
    return 0;
}

} // extern "C"
