/* One pricing step of the primal simplex: the entering column is chosen,
 * formed and given its row; columns that cannot enter are marked for the
 * rest of the call (status shifted by -5) and the next candidate is tried.
 * When no candidate is left, the rejections decide: a refactorisation
 * check while updates are held, otherwise infeasible, unbounded, a random
 * step out of a cycle, or a hand-over to the dual. */
#include <cmath>

#include "common/list.h"
#include "lu/lu_dispatch.h"
#include "simplex/primal.h"
#include "simplex/reject_lists.h"
#include "simplex/sim_hist.h"
#include "simplex/spx_trace.h"
#include "simplex/tolerances.h"

namespace {

const char *const kSite = "pcommon";
/* Room of the cycle list, whatever the number of rows. */
const int kCycleRoom = 21;

char pc(const glp *g) { return kxi_trc_char(g); }

void set_wfact(glp *g, int w, int line) { kxi_new_wfact(g, w, kSite, line); }

void set_xstat(glp *g, int s, int line)
{
    if (g->xstat != s) kxi_new_xstat(g, s, kSite, line);
}

void end_perturbation(glp *g, int line)
{
    if (g->prtfg)
        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : removing perturbation(%d), file=%s(%d)", pc(g), g->nfact,
                 g->niter, g->npert, kSite, line);
    g->perturb = 0;
    set_wfact(g, WFACT_ENDPERT, line);
}

/* The entering-variable choice of the active pricing rule. */
/* The alternative-optima search, once the basis is optimal and feasible,
 * walks its list of zero reduced costs instead of pricing. */
bool walks_optimal_face(glp *g)
{
    return kxi_primal_pool_search(g) && g->djnul && !list_isempty(g->djnul) && g->npinf == 0 && kxi_num_dinfs(g) == 0;
}

void price(glp *g)
{
    g->pivi = -2;
    g->pivj = -1;
    if (kxi_primal_pick_super(g)) {
        /* superbasics of a loaded basis are driven out first */
    } else if (kxi_primal_partial(g) || walks_optimal_face(g)) {
        pchuzc(g);
    } else if (g->stpedg == 2 && g->pnorm) {
        /* the pricer list kept by the reduced-cost update, else a full scan */
        if (g->ncandid > 0) pdscancandy(g);
        if (g->ncandid <= 0 || g->bestcandid < 0) pdscanfull(g);
        g->pivj = g->bestcandid;
        g->rdc = g->pivj >= 0 ? g->dj[g->pivj] : 0.0;
    } else {
        kxi_primal_price_full(g);
    }
}

void full_rescan(glp *g)
{
    if (kxi_primal_partial(g)) {
        ppscanfull(g);
    } else if (g->stpedg == 2 && g->pnorm) {
        pdscanfull(g);
        g->pivj = g->bestcandid;
    } else {
        kxi_primal_price_full(g);
    }
}

/* bigM stops growing at 2^52. */
const double kBigMCap = 4503599627370496.0;

/* While infeasible with no candidate left, the true costs may outweigh the
 * infeasibility: when some column can still reduce the infeasibility, weigh
 * it more and price again.  True when bigM was raised. */
bool raise_bigm(glp *g)
{
    if (g->npinf == 0 || g->bigM >= kBigMCap || kxi_primal_phase1_dual_feasible(g) != 0) return false;
    g->bigM = std::fmin(g->bigM * 100.0, kBigMCap);
    g->ystate = 0;
    if (g->prtfg)
        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : set bigM:%e, file=%s(%d)", pc(g), g->nfact, g->niter, g->bigM,
                 kSite, __LINE__);
    return true;
}

} // namespace

extern "C" {

int prestore_rejlist(glp *g, int nrej)
{
    const int N = g->n + g->m;
    const double tol = kxi_primal_dual_tol(g);
    if (g->prtfg & 0x80)
        KXlogmod(g->model, g->prtfg,
                 "\n%c%6d %8.0f :reseting reject list: nreject=%u, ndinf=%u numsp=%u npinf=%u stat=%u ", pc(g),
                 g->nfact, g->niter, nrej, g->ndinf, g->nsuper, g->npinf, g->xstat);
    int cnt = 0;
    for (int j = 0; j < N; ++j) {
        if (g->cbas[j] >= -5) continue;
        g->cbas[j] += 5;
        const int c = std::fabs(g->dj[j]) > tol ? 1 : 0;
        cnt += c;
        if (g->prtfg & 0x800)
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f :           + j=%u, rdc[j]=%g, count(eps)=%d", pc(g),
                     g->nfact, g->niter, j, g->dj[j], c);
    }
    if (g->prtfg & 0x80) {
        double a = 0.0;
        if (g->pivi >= 0) {
            const sparsv &col = g->pivcol;
            if (col.nnz < 0) a = g->pivi < g->m ? col.val[g->pivi] : 0.0;
            else if (g->pivi < col.nnz) a = col.val[g->pivi];
        }
        KXlogmod(g->model, g->prtfg,
                 "\n%c%6d %8.0f :completed reseting, nreject=%d, restored _ndinfs=%d, pivj=%d, pivi=%d, pivcoe=%e",
                 pc(g), g->nfact, g->niter, 0, cnt, g->pivj, g->pivi, a);
    }
    return cnt;
}

int pgetpj(glp *g)
{
    const int psize = KXI_lu_eta_size(g);
    if (g->dynpvteps) kxi_set_dynpvteps(g);
    g->spxflags &= ~SPXF_XRAY;
    g->pflags &= ~0x2;
    g->rdc = 1e30;
    g->scanfull = 0;
    g->rowpivcoe = 0.0;
    if ((g->nworse || g->noimp) && simhist_chkcyc(g, &g->hist1, -1, 50, g->kcycle, 1) >= 0) {
        g->pflags |= 0x2;
        g->kcycle += 1;
    }
    const bool pool = kxi_primal_pool_search(g) != 0;
    int cyc[kCycleRoom];
    int nrej = 0, nrejinf = 0, nrejcyc = 0, left = 0;
    int forced = -1;
    auto reject = [&](char why) {
        if (g->prtfg & 0x80)
            KXlogmod(g->model, g->prtfg,
                     "\n%c%6d %8.0f :getpj loop rejecting pivj=%d, pivi=%d, pivcn=%e, pivcl=%d, cbas[pivj]=%d, "
                     "npinf=%d(%c), ndinf=%d, numsp=%d, psize=%d",
                     pc(g), g->nfact, g->niter, g->pivj, g->pivi, g->pivcn, g->pivcl, g->cbas[g->pivj], g->npinf, why,
                     g->ndinf, g->nsuper, psize);
        ++nrej;
        if (g->cbas[g->pivj] >= -4) g->cbas[g->pivj] -= 5;
    };
    for (;;) {
        /* the candidate loop */
        const bool from_cycle = forced >= 0;
        if (forced >= 0) {
            g->pivj = forced;
            g->pivi = -2;
            g->rdc = g->dj[forced];
            forced = -1;
        } else {
            price(g);
            if (g->pivj < 0) {
                left = nrej > 0 ? prestore_rejlist(g, nrej) : 0;
                if (g->xstat != XSTAT_CONT || g->nsuper != 0 || nrej == 0 || g->pivi != -2) break;
                if (g->prtfg)
                    KXlogmod(g->model, g->prtfg,
                             "\n%c%6d %8.0f : WARNING: no pivots possible, dealing with %d post-rejections, left=%d, "
                             "(pivj=%d, pivi=%d) fiter=%d",
                             pc(g), g->nfact, g->niter, nrej, left, g->pivj, g->pivi, g->fiter);
                if (psize > 0) {
                    if (g->perturb) {
                        end_perturbation(g, __LINE__);
                    } else if (g->npinf > 0) {
                        set_wfact(g, WFACT_CHKFSB, __LINE__);
                    } else {
                        g->pivj_xray = g->pivj;
                        set_wfact(g, WFACT_CHKUNB, __LINE__);
                    }
                    g->pivi = -2;
                    return 0;
                }
                if (g->scanfull) {
                    if (g->prtfg)
                        KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : WARNING: reperforming a full-pricing, pvteps=%g..",
                                 pc(g), g->nfact, g->niter, g->pvteps);
                    if (g->nexcol) kxi_unexclude_allcol(g);
                    full_rescan(g);
                }
                if (nrejcyc > 0) {
                    /* out of a cycle: a random step among the cycle rejections */
                    int r = KXgetInt32RV(g->rg, 0, nrejcyc - 1);
                    if (r == 0 && nrejcyc > 1) r = KXgetInt32RV(g->rg, 0, nrejcyc - 1);
                    forced = cyc[r];
                    if (g->prtfg & 0x80)
                        KXlogmod(g->model, g->prtfg,
                                 "\n%c%6d %8.0f :WARNING: reject_cyc=%u, icyc=%d, randomized pivj=%d, file=%s(%d)",
                                 pc(g), g->nfact, g->niter, nrejcyc, r, forced, kSite, __LINE__);
                    nrej = nrejinf = nrejcyc = 0;
                    g->pflags &= ~0x2;
                    continue;
                }
                const bool mixed = nrejinf != nrej && nrej != left;
                if (left == 0 && g->perturb) {
                    end_perturbation(g, __LINE__);
                    g->pivi = -2;
                    return 0;
                }
                if (g->npinf == 0) {
                    if (left == 0) {
                        g->pivj_xray = g->pivj;
                        set_xstat(g, XSTAT_UNB, __LINE__);
                        return 1;
                    }
                    if (mixed) {
                        set_xstat(g, XSTAT_SWITCH, __LINE__);
                        return 2;
                    }
                    if (g->prtfg)
                        KXlogmod(g->model, g->prtfg,
                                 "\n%c%6d %8.0f : WARNING: %d (%d inf) rejections indicates unboundedness, left:%d..",
                                 pc(g), g->nfact, g->niter, nrej, nrejinf, left);
                    g->pivj_xray = g->pivj;
                    set_xstat(g, XSTAT_UNB, __LINE__);
                    return 1;
                }
                if (raise_bigm(g)) return 3;
                if (left == 0) {
                    set_xstat(g, XSTAT_INF, __LINE__);
                    return 1;
                }
                if (mixed) {
                    set_xstat(g, XSTAT_SWITCH, __LINE__);
                    return 2;
                }
                if (g->prtfg)
                    KXlogmod(g->model, g->prtfg,
                             "\n%c%6d %8.0f : WARNING: %d (%d inf) rejections indicates infeasibility, left:%d..",
                             pc(g), g->nfact, g->niter, nrej, nrejinf, left);
                set_xstat(g, XSTAT_INF, __LINE__);
                return 1;
            }
        }
        const int gc = pgetcol(g, g->pivj);
        if (gc == -1) {
            reject('G');
            continue;
        }
        if (gc != 0) {
            if (nrej > 0) prestore_rejlist(g, nrej);
            return -gc;
        }
        if ((g->pflags & 0x2) && !from_cycle && simhist_search_pivj(g, 20, g->pivj) > 0) {
            bool listed = false;
            for (int k = 0; k < nrejcyc; ++k) listed = listed || cyc[k] == g->pivj;
            if (!listed && nrejcyc < kCycleRoom) cyc[nrejcyc++] = g->pivj;
            reject('C');
            continue;
        }
        const int row = pchuzr2(g);
        if (row == -3) {
            reject(g->npinf > 0 ? 'I' : 'U');
            continue;
        }
        if (row == -2) {
            /* no blocking row and no finite upper bound: a ray */
            const bool empty = g->col[g->pivj].len == 0 || g->pivcol.nnz == 0;
            if (g->npinf > 0 && !empty) {
                reject('I');
                ++nrejinf;
                continue;
            }
            if (empty && g->npinf > 0 && g->nsuper == 0) {
                reject('R');
                continue;
            }
            if (!empty && psize == 0 && g->npinf == 0 && g->nsuper > 0) {
                reject('F');
                continue;
            }
            if (!empty && psize == 0 && g->npinf == 0 && g->nsuper == 0 && !g->perturb && pool) {
                reject('R');
                continue;
            }
            if (!empty || g->nsuper == 0) {
                if (g->perturb) {
                    end_perturbation(g, __LINE__);
                } else {
                    g->pivj_xray = g->pivj;
                    if (psize == 0) set_xstat(g, XSTAT_UNB, __LINE__);
                    else set_wfact(g, WFACT_CHKUNB, __LINE__);
                }
            }
        }
        if (nrej > 0) left = prestore_rejlist(g, nrej);
        if (g->pivi == -1 && g->hist1.recs && g->hist1.top >= 0) {
            /* the same column swinging its bound twice in a row */
            const histrec &h = g->hist1.recs[g->hist1.top];
            if (h.pivj == g->pivj && h.pivi == -1) {
                if (g->fiter > 0) {
                    set_wfact(g, WFACT_CYCLING, __LINE__);
                } else if (!pool) {
                    nrej = nrejinf = nrejcyc = 0;
                    reject('S');
                    continue;
                } else {
                    g->pivi = -2;
                    g->pivj = -1;
                }
            }
        }
        break;
    }
    if (g->pivi == -2 && g->wfact == WFACT_NO && g->xstat == XSTAT_CONT && g->pivj < 0) {
        /* no candidate and nothing rejected */
        if (g->nrejcol > 0) {
            /* only columns set aside until the next factorisation are left */
            set_wfact(g, WFACT_NUMERR, __LINE__);
            return 0;
        }
        if (raise_bigm(g)) return 3;
        g->ndinf = 0;
        g->crcflag = 0;
        const int r = pcheckterm(g);
        if (r != 0) return r;
    }
    if (g->wfact == WFACT_NO && g->xstat == XSTAT_CONT) {
        if (pool) set_wfact(g, WFACT_CHKOPT, __LINE__);
        else if (g->pflags & 0x2) set_wfact(g, WFACT_CYCLING, __LINE__);
    }
    return 0;
}


void pckstp(glp *g)
{
    /* only right after a refactorisation that was not a check request */
    if (g->wfact == WFACT_NO || (g->wfact >= WFACT_CHKOPT && g->wfact <= WFACT_CHKUNB)) return;
    if (g->nsuper != 0 || g->niter == 0.0 || g->niter == g->niter_mark) return;
    const double m = g->m;
    const double f = static_cast<double>(KXI_lu_num_lnonz(g)) + KXI_lu_num_unonz(g);
    const double h = f - 1.5 * m;
    const double nz = g->nzmax > 0 ? g->nzmax : 1;
    const double gr = h * h / (nz * (m > 0 ? m : 1.0)) +
                      static_cast<double>(g->ndegit - g->ndegit_mark) / (g->niter - g->niter_mark);
    const bool many = g->niter > m + g->n;
    if (g->stpedg == 0 && !g->dynobj) {
        if (gr > 1.2 || many) {
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : switch to devex", pc(g), g->nfact, g->niter);
            g->stpedg = 2;
            if (g->pnorm) kxi_reset_norms(g, 0);
            else if (kxi_primal_norms_init(g) != 0) g->stpedg = 0;
        }
    } else if (g->dphase_aux == 1 && g->npinf == 0) {
        g->dphase_aux = 2;
        if (gr < 1.0 && !many) {
            KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : switch to partial", pc(g), g->nfact, g->niter);
            g->stpedg = 0;
        }
    }
}

} // extern "C"
