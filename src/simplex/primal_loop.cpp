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

namespace {

std::atomic<int> g_cntlp{0};
const char *const kSite = "primal_loop";

void set_wfact(glp *g, int w, int line) { kxi_new_wfact(g, w, kSite, line); }

void set_xstat(glp *g, int s, int line) { kxi_new_xstat(g, s, kSite, line); }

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

int precover(glp *g)
{
    const int m = g->m, n = g->n;
    const int saved = g->npinf;
    g->npinf = 0;
    const int r = pcalcrdc(g);
    g->npinf = saved;
    if (r != 0) return r;
    for (int i = 0; i < m; ++i) g->dj[n + i] = g->ydual[i];
    return 0;
}

int psimplex(glp *g)
{
    const int lp = ++g_cntlp;
    int code = plpini(g, nullptr);
    if (code != 0) return 2;
    if (g->prtfg) pprinfo2h(g);
    int refact_tries = 0;
    while (g->xstat == XSTAT_CONT && code == 0) {
        if (g->wfact != WFACT_NO) {
            int r = 0;
            int tries = 0;
            do {
                r = KXI_spx_bupdate(g);
            } while ((r == 1 || r == 4) && ++tries < 10);
            if (r == 2) {
                code = 2;
                break;
            }
            if (r == 1 || r == 4) {
                /* the factorisation keeps failing: numerical difficulty */
                code = 3;
                break;
            }
            if (r != 0) {
                code = hand_over(g, __LINE__);
                break;
            }
            g->wfact = WFACT_NO;
            g->fiter = 0;
            if (pdrhs(g) != 0) {
                code = hand_over(g, __LINE__);
                break;
            }
            if (++refact_tries > 50 && g->niter == g->niter_mark) {
                code = hand_over(g, __LINE__);
                break;
            }
            g->niter_mark = g->niter;
        }
        pcalcstat_pinf(g);
        if (pcalcrdc(g) != 0) {
            code = hand_over(g, __LINE__);
            break;
        }
        if (g->prtfg && g->fiter == 0) pprinfo2(g);
        pgetp0j(g);
        if (g->pivj < 0 && g->nrejcol > 0) {
            /* only rejected columns are left: refactorise, which clears them */
            set_wfact(g, WFACT_NUMERR, __LINE__);
            continue;
        }
        if (g->pivj < 0) {
            g->ndinf = 0;
            if (pcheckterm(g) != 0) break;
            if (g->wfact != WFACT_NO) continue;
            code = hand_over(g, __LINE__);
            break;
        }
        if (g->ilim >= 0 && g->niter >= g->ilim) {
            set_xstat(g, XSTAT_ITERLIM, __LINE__);
            break;
        }
        const int t = timelapsed(g->model, g->time, 1, 0, g->tlim);
        if (t > 0) {
            set_xstat(g, XSTAT_TIMELIM, __LINE__);
            break;
        }
        if (t < 0) {
            code = 9;
            break;
        }
        const int gc = pgetcol(g, g->pivj);
        if (gc == -1) {
            kxi_reject_col(g, g->pivj, kSite, __LINE__);
            continue;
        }
        if (gc != 0) {
            code = hand_over(g, __LINE__);
            break;
        }
        const int row = pchuzr2(g);
        if (row == -2) {
            if (g->fiter > 0) {
                set_wfact(g, WFACT_CHKUNB, __LINE__);
                continue;
            }
            set_xstat(g, XSTAT_UNB, __LINE__);
            break;
        }
        if (row == -3) {
            if (g->fiter > 0) {
                set_wfact(g, WFACT_NUMERR, __LINE__);
                continue;
            }
            code = hand_over(g, __LINE__);
            break;
        }
        const int u = ppivot(g);
        if (u == 2) {
            code = 2;
            break;
        }
        if (u == 3) {
            code = hand_over(g, __LINE__);
            break;
        }
        if (u == 1 && g->wfact == WFACT_NO) set_wfact(g, WFACT_REFACT, __LINE__);
        if (g->prtfg & 0x10000) pprinfo2(g);
    }
    if (code == 0 && g->xstat == XSTAT_OPT) {
        g->pobj = objective(g);
        g->dobj = g->pobj;
    }
    if (g->nrejcol) kxi_unreject_allcol(g);
    if (g->nexcol) kxi_unexclude_allcol(g);
    if (code != 9 && timelapsed(g->model, g->time, 1, 1, -1.0) < 0) code = 9;
    if (code == 0 && g->xstat != XSTAT_INF && g->xstat != XSTAT_UNB && g->xstat != XSTAT_SWITCH) {
        if (precover(g) != 0) code = 3;
    }
    if (g->prtfg) {
        pprinfo2(g);
        kxi_exit_msg(g, lp);
    }
    return code;
}

} // extern "C"
