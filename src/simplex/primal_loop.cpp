/* Primal simplex run: the start basis with its bound flips, the main loop
 * (refactorisation and recomputation, limits, pricing, ratio test, pivot),
 * the verdicts that are decided again on a fresh factorisation, and the
 * exit with the dual values. */
#include <atomic>
#include <cmath>

#include "env/memory.h"
#include "env/run_control.h"
#include "lu/basis_recovery.h"
#include "simplex/bases.h"
#include "simplex/iter_log.h"
#include "simplex/lu_calls.h"
#include "simplex/dual.h"
#include "simplex/primal.h"
#include "simplex/reject_lists.h"
#include "simplex/spx_trace.h"
#include "simplex/coef_ranges.h"
#include "simplex/condest.h"
#include "simplex/sim_hist.h"
#include "simplex/spx_diag.h"
#include "simplex/splex_pam.h"
#include "lu/lu_dispatch.h"
#include "model/model.h"

namespace {

std::atomic<int> g_cntlp{0};
const char *const kSite = "primal_loop";

void set_wfact(glp *g, int w, int line) { kxi_new_wfact(g, w, kSite, line); }

void set_xstat(glp *g, int s, int line) { kxi_new_xstat(g, s, kSite, line); }

/* Numerical trouble the run cannot settle: hand over to the other method. */
int hand_over(glp *g, int line)
{
    if (g->dpswitch > 4) return 3;
    g->dpswitch += 1;
    set_xstat(g, XSTAT_SWITCH, line);
    return 0;
}

} // namespace

extern "C" {

} // extern "C"

namespace {

/* Entry values that every exit but a switch puts back. */
struct EntryValues {
    double ptval, bigM, ceps, reps;
    int lptool4;
};

void restore_entry(glp *g, const EntryValues &e)
{
    if (g->xstat == XSTAT_SWITCH) return;
    g->lptool4 = e.lptool4;
    g->ptval = e.ptval;
    g->ceps = e.ceps;
    g->reps = e.reps;
    g->pvteps = g->pvteps0;
}

void log_bigm(glp *g, int line)
{
    if (g->prtfg)
        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : set bigM:%e, file=%s(%d)", kxi_trc_char(g), g->nfact, g->niter,
                 g->bigM, kSite, line);
}

/* bigM at exit: raised at a switch that leaves primal infeasibilities,
 * otherwise the entry value. */
void exit_bigm(glp *g, double entry)
{
    const double before = g->bigM;
    if (g->xstat == XSTAT_SWITCH && g->npinf != 0 && g->maxoc != 0.0) {
        if (g->bigM < 1e10 && g->maxoc > g->bigM * g->ceps * 0.01) g->bigM = std::fmin(1e10, 100.0 * g->maxoc / g->ceps);
        else if (g->bigM > 1e9) g->bigM = 1e10;
    } else {
        g->bigM = entry;
    }
    if (g->bigM != before) log_bigm(g, __LINE__);
}

/* Bound shifts, rejected and excluded columns removed; true when any was. */
bool clean_up(glp *g)
{
    bool any = false;
    if (g->npshift) {
        kxi_remove_pshifts(g);
        any = true;
    }
    if (g->nrejcol) {
        kxi_unreject_allcol(g);
        any = true;
    }
    if (g->nexcol) {
        kxi_unexclude_allcol(g);
        any = true;
    }
    return any;
}

void do_switch(glp *g, int line)
{
    g->dpswitch += 1;
    set_xstat(g, XSTAT_SWITCH, line);
}

/* Plausibility of an infeasible or unbounded verdict against the final
 * measures; an override to optimal needs a primal infeasibility below the
 * working tolerance as well. */
void final_checks(glp *g, int code)
{
    pcalcstat(g, g->objconst, g->cost, &g->pobj, &g->pinfnorm, &g->pinfsum, &g->dinfsum, &g->pinfmax, &g->dinfmax, 1);
    if (code == 0 && g->xstat != XSTAT_SWITCH) kxi_get_basis_cond1est(g);
    const bool cut = (g->spxflags & SPXF_OBJCUT_ACTIVE) != 0;
    const bool pfeas = g->pinfmax < g->reps;
    if (g->xstat == XSTAT_INF) {
        const bool feasible = g->dinfmax < g->ceps && g->pinfmax < 10.0 * g->reps;
        bool override = false, sw = false;
        if (!(g->spxflags & SPXF_PFEAS)) {
            if (cut && feasible) {
                if (pfeas) override = true;
                else sw = true;
            }
        } else if (feasible) {
            if (pfeas) override = true;
            else sw = true;
        } else {
            sw = true;
        }
        if (override) {
            set_xstat(g, XSTAT_OPT, __LINE__);
            if (g->prtfg) KXlogmod(g->model, g->prtfg, "\nWARNING: overridden infeasibility signal, set xstat:%d", 2);
        } else if (sw) {
            do_switch(g, __LINE__);
        }
    } else if (g->xstat == XSTAT_UNB) {
        auto unscaled = [&] {
            if (g->prtfg && g->pinfmax > g->reps)
                KXlogmod(g->model, g->prtfg, "\nWARNING: unscaled infeasibility is %g", g->pinfmax);
        };
        if (g->oscaleps == 0 && g->dinfmax < g->ceps * g->oscal) {
            if (pfeas) {
                set_xstat(g, XSTAT_OPT, __LINE__);
                if (g->prtfg) KXlogmod(g->model, g->prtfg, "\nWARNING: overridden unboundedness signal, set xstat:%d", 2);
            } else {
                do_switch(g, __LINE__);
                if (g->prtfg) KXlogmod(g->model, g->prtfg, "\nWARNING: overridden unboundedness signal, set xstat:%d", 7);
            }
            unscaled();
        } else {
            const double thr = kxi_primal_unb_threshold(g->cond1est_B);
            if (g->dinfmax < thr) {
                do_switch(g, __LINE__);
                if (g->prtfg) KXlogmod(g->model, g->prtfg, "\nWARNING: overridden unboundedness signal, set xstat:%d", 7);
            }
            unscaled();
        }
    }
}

} // namespace

extern "C" {

double kxi_primal_unb_threshold(double cond1est)
{
    const double t = std::floor(std::log10(cond1est * std::ldexp(1.0, -52)));
    return t > -2.0 ? 0.1 : std::pow(10.0, t + 1.0);
}

int psimplex(glp *g)
{
    const EntryValues entry{g->ptval, g->bigM, g->ceps, g->reps, g->lptool4};
    int lp = ++g_cntlp;
    int count1 = 0, count2 = 0;
    const char *title = (g->spxflags & SPXF_REOPT) ? "Reentering" : "Entering";
    g->spxflags &= ~SPXF_PFEAS;
    g->xbas_aux = 0;
    if (plpini(g, g->slackbas ? nullptr : g->cbas) != 0) {
        restore_entry(g, entry);
        return 2;
    }
    if ((g->prtfg & 0x20000000) && lp >= 0) fwrite_glp(g, nullptr, -lp, 2);
    if (g->cond1est_B > 1e12 && g->ratrange > 2 && g->ratrange - 1 <= g->ratrange0) {
        if (KXI_lu_set_ipar(g, 1000, g->ratrange - 1) == 0) {
            if (g->prtfg)
                KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : new ratrange:%d (old:%d), ierr=%d, file=%s(%d)",
                         kxi_trc_char(g), g->nfact, g->niter, g->ratrange - 1, g->ratrange, 0, kSite, __LINE__);
            g->ratrange -= 1;
        }
    }
    g->nfixbas = 0;
    for (int i = 0; i < g->m; ++i) {
        const int v = g->rbas[i];
        if (v < g->n && g->clb[v] == g->cub[v]) ++g->nfixbas;
    }
    if (g->prtfg > 0) {
        int t = g->time.sec;
        double tl = g->tlim;
        if (g->prtfg == 3) {
            g_cntlp = 0;
            lp = 0;
            t = -99;
            tl = -99.0;
        }
        KXlogmod(g->model, g->prtfg,
                 "\n%s primal simplex. (LP=%d, m=%d, n=%d, nonz=%d, nint=%d, xstat=%d, time:%d, tlim:%g, ilim:%g, "
                 "shifts=%d, nfixbas:%d, pertmode:%d)",
                 title, lp, g->m, g->n, g->nzmax, kxi_numint(g), g->xstat, t, tl, g->ilim, -1, g->nfixbas, g->xmode);
    }
    g->pivj_xray = -1;
    g->pivi = 0;
    g->pivj = -1;
    if (g->prtfg) pprinfo2h(g);
    int code = 0;
    for (;;) {
        /* a pass */
        g->npass += 1;
        g->niter_mark = g->niter;
        int fact_no_pivot = 0; /* refactorisations without a pivot in between */
        while (g->xstat == XSTAT_CONT && code == 0) {
            if (g->wfact != WFACT_NO) {
                if (++fact_no_pivot > 2) {
                    /* the same request again right after its factorisation */
                    if (g->dpswitch > 2) code = 3;
                    else do_switch(g, __LINE__);
                    break;
                }
                int r = 0;
                int tries = 0;
                do {
                    r = KXI_spx_bupdate(g);
                } while ((r == 1 || r == 4) && ++tries < 10);
                if (r == 1 || r == 4) r = 3; /* the factorisation keeps failing */
                if (r != 0) {
                    if (g->dpswitch > 2 || r == 2 || r == 3) code = r;
                    else if (g->model && g->model->SplexPam && g->model->SplexPam->mip_mode) code = r;
                    else do_switch(g, __LINE__);
                    break;
                }
                if (g->pprice == -1) pckstp(g);
                g->wfact = WFACT_NO;
                g->fiter = 0;
                if (pdrhs(g) != 0) {
                    code = hand_over(g, __LINE__);
                    break;
                }
            }
            const bool was_feasible = g->npinf == 0;
            const int npinf = pcalcstat_pinf(g);
            /* feasibility state of the values and its number of changes */
            if (npinf == 0) {
                if (g->dphase_aux == 1) {
                    g->nphasechg += 1;
                    g->dphase_aux = 2;
                }
            } else {
                if (g->dphase_aux == 2) g->nphasechg += 1;
                g->dphase_aux = 1;
            }
            if (g->fiter == 0) {
                /* values recomputed from the factorisation */
                if (npinf == 0) {
                    if (!g->perturb) g->spxflags |= SPXF_PFEAS;
                } else if ((g->spxflags & SPXF_PFEAS) && g->scanfull && g->ndinf == 0) {
                    /* feasibility lost while the duals are feasible: the
                     * dual simplex takes over */
                    g->ndinf = kxi_num_dinfs(g);
                    if (g->ndinf == 0) {
                        set_xstat(g, XSTAT_SWITCH, __LINE__);
                        break;
                    }
                }
            }
            if (npinf == 0) {
                /* under reference weights the reduced costs updated through
                 * phase 1 carry the rounding of the bigM terms: recomputed
                 * (and the pricer list rebuilt) for the true costs */
                if (!was_feasible && g->stpedg == 2) g->ystate = 0;
            } else if (g->ystate == 2 && was_feasible) {
                g->ystate = 0; /* the pending change holds for the true costs only */
            }
            const bool partial = kxi_primal_partial(g) != 0;
            /* under reference weights the exchange has already updated the
             * reduced costs through the pivot row */
            const bool rdc_current = g->stpedg == 2 && g->fiter > 0 && g->ystate == 2 && g->pnorm;
            if ((!partial || g->fiter == 0) && !rdc_current && pcalcrdc(g) != 0) {
                code = hand_over(g, __LINE__);
                break;
            }
            /* statistics once per factorisation (every iteration in the pool
             * search) */
            const bool pool = kxi_primal_pool_search(g) != 0;
            bool stats = g->fiter == 0 || pool;
            if (!pool && g->dynobj) {
                /* the dynamic objective sees every iteration */
                g->dynobj(g);
                if (!(g->dynobjmode == 1 && g->fiter != 0)) stats = true;
            }
            if (stats) {
                pcalcstat(g, g->objconst, g->cost, &g->pobj, &g->pinfnorm, &g->pinfsum, &g->dinfsum, &g->pinfmax,
                          &g->dinfmax, 1);
                g->pinfref = g->pinfsum;
                if (pool) {
                    const int r = kxi_check_optpool(g, &count1, &count2);
                    if (r == 2 || r == 11 || r == 12) {
                        restore_entry(g, entry);
                        return r;
                    }
                    if (r != 0) {
                        code = r;
                        break;
                    }
                    if (g->xstat == XSTAT_OPT) break;
                }
                const int pr = pprogress(g);
                if (pr == 1) {
                    if (g->prtfg) KXlogmod(g->model, g->prtfg, "\nWARNING: suspicious infeasibility certificate");
                    set_xstat(g, XSTAT_INF, __LINE__);
                    break;
                }
                if (pr == 2) do_switch(g, __LINE__);
                if (pr == 3) {
                    code = 3;
                    break;
                }
                if (g->prtfg && g->fiter == 0) pprinfo2(g);
                if (g->wfact != WFACT_NO) continue; /* served at the loop top */
                if (g->xstat != XSTAT_CONT) break;
            } else if (g->prtfg & 0x10000) {
                pprinfo2(g);
            }
            simhist_update(g, &g->hist1);
            const int gp = pgetpj(g);
            if (gp == 3) continue; /* bigM raised: price again */
            if (gp < 0) {
                code = hand_over(g, __LINE__);
                break;
            }
            if (gp > 0 || g->xstat != XSTAT_CONT) break;
            /* a check asked for after this step is served after the pivot */
            int post = WFACT_NO;
            if ((g->wfact == WFACT_CYCLING || g->wfact == WFACT_CHKOPT) && g->pivj >= 0 && g->pivi >= -1) {
                post = g->wfact;
                g->wfact = WFACT_NO;
            }
            if (g->wfact != WFACT_NO) continue;
            if (g->pivj < 0) {
                code = hand_over(g, __LINE__);
                break;
            }
            if (g->pivi == -2) {
                /* no blocking row: decided only on a fresh factorisation */
                if (g->fiter > 0 || KXI_lu_eta_size(g) > 0) {
                    if (!g->perturb) {
                        set_wfact(g, WFACT_CHKFSB, __LINE__);
                    } else {
                        if (g->prtfg)
                            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : removing perturbation(%d), file=%s(%d)",
                                     kxi_trc_char(g), g->nfact, g->niter, g->npert, kSite, __LINE__);
                        g->perturb = 0;
                        set_wfact(g, WFACT_ENDPERT, __LINE__);
                    }
                    continue;
                }
                g->crcflag = 1;
                if (g->npinf == 0) {
                    if (g->dpswitch > 2 || std::fabs(g->dj[g->pivj]) >= 100.0 * g->ceps) set_xstat(g, XSTAT_UNB, __LINE__);
                    else do_switch(g, __LINE__);
                } else {
                    if (g->dpswitch <= 2 && g->pinfref < 100.0 * g->reps) do_switch(g, __LINE__);
                    else set_xstat(g, XSTAT_INF, __LINE__);
                }
                break;
            }
            const int u = ppivot(g);
            fact_no_pivot = 0;
            if (u == 2) {
                code = 2;
                break;
            }
            if (u == 3) {
                code = hand_over(g, __LINE__);
                break;
            }
            if (u == 1 && g->wfact == WFACT_NO) set_wfact(g, WFACT_REFACT, __LINE__);
            if (post != WFACT_NO && g->wfact == WFACT_NO) set_wfact(g, post, __LINE__);
            /* limits and run control, once the iteration's pivot is made */
            if (g->ilim >= 0 && g->niter + g->niter0 >= g->ilim) {
                set_xstat(g, XSTAT_ITERLIM, __LINE__);
                break;
            }
            const int t = timelapsed(g->model, g->time, 0, 0, g->tlim);
            if (t > 0) {
                set_xstat(g, XSTAT_TIMELIM, __LINE__);
                break;
            }
            if (t < 0) {
                code = 9;
                break;
            }
        }
        kxi_psanity(g);
        /* end of pass: clean up, and restart when the clean-up may have
         * changed the verdict */
        const bool cleaned = clean_up(g);
        const int xs = g->xstat;
        if (code == 0 && cleaned && (xs == XSTAT_OPT || xs == XSTAT_INF || xs == XSTAT_UNB || xs == XSTAT_CUTOFF)) {
            if (g->ndinf != 0) {
                if (g->nbad <= 24) {
                    g->xstat = XSTAT_CONT;
                    set_wfact(g, WFACT_INIT, __LINE__);
                    g->pivi = -1;
                    continue;
                }
            } else if (g->npass <= 9) {
                g->xstat = XSTAT_CONT;
                if (g->stpedg == 2) {
                    if (g->prtfg)
                        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : switch to partial", kxi_trc_char(g), g->nfact,
                                 g->niter);
                    g->stpedg = 0;
                    g->pprice = 0;
                    g->ppartial = 2;
                }
                g->pivi = -1;
                set_wfact(g, WFACT_INIT, __LINE__);
                continue;
            } else {
                do_switch(g, __LINE__);
            }
        }
        break;
    }
    if (code == 0 || code == 9) final_checks(g, code);
    if (code == 0 && g->xstat == XSTAT_OPT) {
        g->pobj = kxi_true_objective(g);
        g->dobj = g->pobj;
        g->upobj = g->pobj;
    }
    if (code == 0 && g->xstat != XSTAT_INF && g->xstat != XSTAT_UNB && g->xstat != XSTAT_SWITCH) {
        if (precover(g) != 0) code = 3;
    }
    /* exit */
    if (g->prtfg) {
        pprinfo2(g);
        kxi_exit_msg(g, lp);
    }
    clean_up(g);
    if (code == 3 && g->prtfg)
        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : numerical difficulties", kxi_trc_char(g), g->nfact, g->niter);
    if (code != 9 && timelapsed(g->model, g->time, 0, 1, -1.0) < 0) code = 9;
    g->spxflags &= ~0x200;
    if (g->xstat == XSTAT_OPT && g->wfact != WFACT_NO) g->spxflags |= 0x200;
    if (g->lucore == 3) KXI_lu_reset_lusp(g);
    exit_bigm(g, entry.bigM);
    if (g->prtfg & 0x40) {
        dbg_disp_simhist(g, &g->hist1, -1.0);
        dbg_disp_simhist(g, &g->hist2, -1.0);
    }
    kxi_dbgchk_inf(g, lp);
    restore_entry(g, entry);
    return code;
}

} // extern "C"
