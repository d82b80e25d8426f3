/* Start of a dual simplex run: run state, pricing mode, work arrays, the
 * starting basis (given, or the dual crash) and the row copy. */
#include <cmath>
#include <cstring>

#include "env/memory.h"
#include "model/model.h"
#include "simplex/bases.h"
#include "simplex/condest.h"
#include "simplex/dual.h"
#include "common/list.h"
#include "simplex/primal.h"
#include "simplex/int_lists.h"
#include "simplex/iter_log.h"
#include "simplex/reject_lists.h"
#include "simplex/splex_pam.h"
#include "simplex/tolerances.h"

namespace {

void dcrashbas(glp *g, int *slackbas)
{
    const int n = g->n, m = g->m;
    const double inf = g->infinity;
    if (g->prtfg) KXlogmod(g->model, g->prtfg, "\nCrashing an initial dual basis..");
    int nfree = 0;
    int32_t *freelist = g->iscratch;
    for (int j = 0; j < n; ++j) {
        if (g->clb[j] == g->cub[j]) {
            g->cbas[j] = CBAS_FIXED;
        } else if (g->dphase != 3 && g->clb[j] <= -inf && g->cub[j] >= inf) {
            g->cbas[j] = CBAS_FREE;
            if (g->col[j].len == 1) freelist[nfree++] = j;
        } else {
            g->cbas[j] = CBAS_LOWER;
        }
    }
    for (int i = 0; i < m; ++i) {
        g->cbas[n + i] = i;
        g->rbas[i] = n + i;
    }
    for (int j = 0; j < n; ++j) g->dj[j] = g->cost[j];
    for (int i = 0; i < m; ++i) g->dj[n + i] = 0.0;
    for (int i = 0; i < m; ++i) {
        const int v = g->rbas[i];
        const colrec &r = g->rowmat[i];
        if (!(g->clb[v] == 0.0 && g->cub[v] == 0.0) || r.len == 0) continue;
        int best = -1;
        double bestH = -0.001, besta = 0.0;
        for (int p = 0; p < r.len; ++p) {
            const int j = r.ind[p];
            if (j >= n || g->cub[j] < inf || g->col[j].len != 1) continue;
            const double w = g->dj[j] / r.val[p];
            double H = 0.0;
            for (int q = 0; q < r.len; ++q) {
                const int k = r.ind[q];
                if (q == p || g->cub[k] < inf) continue;
                const double old = g->dj[k], nw = old - r.val[q] * w;
                if (old < 0.0 && nw >= 0.0) H += -old;
                else if (old < 0.0 && nw < 0.0) H += nw - old;
                else if (old >= 0.0 && nw < 0.0) H += nw;
            }
            if (H > bestH) {
                bestH = H;
                best = j;
                besta = r.val[p];
            }
        }
        if (best < 0) continue;
        const double w = g->dj[best] / besta;
        g->cbas[best] = i;
        g->cbas[v] = CBAS_FIXED;
        g->rbas[i] = best;
        *slackbas = 0;
        for (int q = 0; q < r.len; ++q)
            if (r.ind[q] != best) g->dj[r.ind[q]] -= r.val[q] * w;
        g->dj[best] = 0.0;
    }
    if (nfree > 0) {
        if (g->prtfg) KXlogmod(g->model, g->prtfg, "\nPivoting in %d superbasic columns.", nfree);
        for (int k = 0; k < nfree; ++k) {
            const int j = freelist[k];
            freelist[k] = 0;
            const int r = g->col[j].ind[0];
            if (g->cbas[j] == CBAS_FREE && g->rbas[r] >= n) {
                g->cbas[g->rbas[r]] = CBAS_LOWER;
                g->cbas[j] = r;
                g->rbas[r] = j;
                *slackbas = 0;
            }
        }
    }
}

int dsetbas(glp *g, int *B)
{
    int result = 0;
    bool checked = false;
    if (B) {
        g->slackbas = 0;
        const int k2 = kxi_copy_inibas(g, B, 2);
        if (k2 != g->m) {
            if (g->prtfg) {
                KXlogmod(g->model, g->prtfg, "\nWARNING: dsetbas purging invalid initial basis, k2=%d, m=%d, #calls=%d",
                         k2, g->m, -1);
                KXlogmod(g->model, g->prtfg, "\nWARNING: and reverting back to identity matrix");
            }
            KXI_spx_set_biden(g, g->cbas, g->rbas);
            g->slackbas = 1;
            checked = true;
        } else {
            if (g->prtfg)
                KXlogmod(g->model, g->prtfg, "\n(D) Setting specified basis (B) as initial basis (bhash=%llx).", 0ULL);
            result = kxi_check_condest(g, &g->slackbas);
            if (result == 2) return 2;
            checked = g->slackbas != 1;
        }
    } else {
        g->slackbas = 1;
    }
    if (!checked) {
        dcrashbas(g, &g->slackbas);
        result = kxi_check_condest(g, &g->slackbas);
        if (result == 2) return 2;
    }
    if (g->slackbas != 1 && countbas(g, "dsetbas") != 0) {
        KXI_spx_set_biden(g, g->cbas, g->rbas);
        g->slackbas = 1;
        result = 0;
    }
    return result;
}

template <class T> bool ensure(T *&p, int64_t count)
{
    if (p) return true;
    return KXI_BytesCalloc(reinterpret_cast<void **>(&p), static_cast<uint64_t>(count > 0 ? count : 1) * sizeof(T),
                           __FILE__, __LINE__) == 0;
}

} // namespace

extern "C" {

int dlpini(glp *g, int *B)
{
    const int m = g->m, N = g->n + g->m;
    g->fiter = 0;
    g->pivdir = 0;
    g->dpickrow = 0;
    g->nrejpiv = 0;
    g->rejpivi = -1;
    g->rejpivcoe = 0.0;
    g->rhscndleft = g->rhscndmax;
    g->mergeleft = g->maxmerge;
    g->wfact = WFACT_INIT;
    g->wfactcnt[WFACT_INIT] += 1;
    const SplexPam *p = g->model ? g->model->SplexPam : nullptr;
    if (p) {
        g->usecutoff = p->use_cutoffval;
        g->cutoffval = p->cutoffval;
    }
    g->nworse = g->noimp = g->nbad = 0;
    g->ndinf_prev = g->npinf_prev = N;
    g->bestobj = g->pobjref = -1e50;
    g->pinfref = g->dinfsumref = 1e30;
    g->bestnpinf = g->bestndinf = N;
    g->hist1.top = g->hist2.top = -1;
    g->perturb = 0;
    g->dnoshift = 0;
    g->pivi_xray = -1;
    g->trcchar = 'D';
    g->normtick = 5000;
    g->expmaxcyc = 2;
    g->expperiod = 10000;
    g->nnormreset = g->nphasechg = 0;
    g->npass = 0;
    g->rejrowflag = 0;
    g->dinfref = g->bestdinf = 1e30;
    g->pivi = 0;
    g->pivj = -1;

    if (g->dprice == 3 || g->dprice == 4) g->stpedg = g->dprice;
    else if (g->dprice == 0) g->stpedg = 0;
    else g->stpedg = 1;
    if (p && p->mip_mode != 0) g->stpedg = 3; /* relaxations of a MIP run on dual Devex */
    if (g->stpedg != 0 && !ensure(g->dpwt_sav, m)) return 1;
    if (!ensure(g->dpwt, m) || !ensure(g->clist, m) || !ensure(g->cshift, N) || !ensure(g->cshift_sav, N)) return 1;
    if (g->flipqlen < N) {
        KXI_Free(&g->flipq);
        const uint64_t bytes = static_cast<uint64_t>(N > 0 ? N : 1) * (sizeof(kxi_brk) + sizeof(int32_t));
        if (KXI_BytesCalloc(&g->flipq, bytes, __FILE__, __LINE__)) {
            g->flipqlen = 0;
            return 1;
        }
        g->flipqlen = N;
    }
    if (p) g->solvermode = p->solver_mode;
    if (kxi_primal_pool_search(g)) {
        /* the zero-reduced-cost list of the pool search, empty at the start */
        if (g->djnul) list_destroy_nodes(g->djnul);
        else if ((g->djnul = list_create(static_cast<uint64_t>(-1))) == nullptr) return 1;
    }
    std::memset(g->dpwt, 0, sizeof(double) * static_cast<size_t>(m));
    std::memset(g->cshift, 0, sizeof(double) * static_cast<size_t>(N));
    kxi_backup_bnds(g);
    /* the single-phase method works on bounds cut at +-bndinf; the true
     * ones come back at exit */
    if (g->dphase == 3) kxi_truncate_bnds(g);
    if (kxi_build_rows(g) != 0) return 1;
    /* a warm request keeps the basis (and its positions) as it stands */
    if (!(B == g->cbas && (g->spxflags & KXI_SPXF_WARM)) && dsetbas(g, B) == 2) return 1;
    kxi_init_expcyc(g);
    if (g->rowmat && reset_nnb(g) != 0) return 1;
    kxi_do_eps2cond(g);
    if (g->prtfg) kxi_init_msg(g);
    g->dnormok = 0;
    return 0;
}

} // extern "C"
