/* Start of a primal simplex run: run state, pricing thresholds, the given
 * basis or the crash basis (bound flips, column singletons into equality
 * rows, a lower-triangular crash over the remaining fixed slacks). */
#include <algorithm>
#include <cmath>
#include <vector>

#include "env/memory.h"
#include "model/model.h"
#include "simplex/bases.h"
#include "simplex/condest.h"
#include "simplex/int_lists.h"
#include "simplex/iter_log.h"
#include "simplex/objrow.h"
#include "simplex/primal.h"
#include "simplex/tolerances.h"
#include "simplex/reject_lists.h"

namespace {

bool is_fixed(const glp *g, int v) { return g->clb[v] == g->cub[v]; }

/* Infeasibility of a residual against the position's variable. */
double infeas(const glp *g, int i, double x)
{
    if (x < 0.0) return -x;
    const double ub = g->cub[g->rbas[i]];
    if (x > ub) return x - ub;
    return 0.0;
}

void set_wfact_init(glp *g)
{
    g->wfact = WFACT_INIT;
    g->wfactcnt[WFACT_INIT] += 1;
}

void enter(glp *g, int j, int i, bool mark)
{
    const int v = g->rbas[i];
    g->cbas[v] = CBAS_FIXED;
    g->cbas[j] = i;
    g->rbas[i] = j;
    if (mark && g->rhsf) g->rhsf[i] = 'F';
    g->slackbas = 0;
}

void crash_singletons(glp *g, bool second)
{
    const double inf = g->infinity;
    for (int j = 0; j < g->n; ++j) {
        const colrec &c = g->col[j];
        if (c.len != 1 || g->cub[j] < inf || g->cbas[j] >= 0) continue;
        const int i = c.ind[0];
        const int v = g->rbas[i];
        if (!is_fixed(g, v)) continue;
        g->slackbas = 0;
        if (second) {
            enter(g, j, i, false);
        } else if (g->clb[j] <= -inf) {
            enter(g, j, i, true);
        } else {
            const double a = c.val[0];
            if ((a > 0.0 && g->xbas[i] >= 0.0) || (a < 0.0 && g->xbas[i] <= 0.0)) enter(g, j, i, false);
        }
    }
}

void triangular(glp *g)
{
    const int m = g->m, n = g->n;
    const double inf = g->infinity;
    std::vector<int> count(n), order(n);
    std::vector<char> avail(m, 0);
    int bucket[11] = {0};
    for (int j = 0; j < n; ++j) {
        const int s = g->cbas[j];
        count[j] = (s == CBAS_LOWER || s == CBAS_UPPER || s == CBAS_FREE) && g->col[j].len < 10 ? -1 : 2 * m + 10;
    }
    for (int i = 0; i < m; ++i) {
        if (!is_fixed(g, g->rbas[i])) continue;
        avail[i] = 1;
        const colrec &r = g->rowmat[i];
        for (int p = 0; p < r.len; ++p) {
            const int j = r.ind[p];
            if (j >= n) continue;
            const int s = g->cbas[j];
            if (s == CBAS_LOWER || s == CBAS_UPPER || s == CBAS_FREE) count[j] += 1;
        }
    }
    int ncand = 0;
    for (int j = 0; j < n; ++j)
        if (count[j] >= 0 && count[j] <= 9) {
            ++bucket[g->col[j].len];
            ++ncand;
        }
    if (bucket[0] > 0) KXlogmod(g->model, g->prtfg, "\nWARNING: pcrashbas encountered an exception.");
    /* counting sort; each bucket filled from its end in increasing index */
    int start[12];
    start[0] = 0;
    for (int b = 0; b < 11; ++b) start[b + 1] = start[b] + bucket[b];
    int fill[11];
    for (int b = 0; b < 11; ++b) fill[b] = start[b + 1];
    for (int j = 0; j < n; ++j)
        if (count[j] >= 0 && count[j] <= 9) order[--fill[g->col[j].len]] = j;
    for (int L = 1; L <= 9; ++L) {
        if (bucket[L] == 0) continue;
        for (int t = 0; t < L; ++t) {
            for (int k = start[L]; k < start[L + 1]; ++k) {
                const int c = order[k];
                if (count[c] < 0 || count[c] > t) continue;
                const colrec &col = g->col[c];
                int r = -1;
                double best = 0.0;
                for (int e = 0; e < col.len; ++e) {
                    const int i = col.ind[e];
                    if (!avail[i]) continue;
                    const double a = std::fabs(col.val[e]);
                    if (a > best) {
                        best = a;
                        r = i;
                    }
                }
                if (r < 0) {
                    KXlogmod(g->model, g->prtfg, "\nWARNING: pcrashbas encountered an exception.");
                } else {
                    enter(g, c, r, g->clb[c] <= -inf);
                }
                for (int e = 0; e < col.len; ++e) {
                    const int i = col.ind[e];
                    if (!avail[i]) continue;
                    avail[i] = 0;
                    const colrec &row = g->rowmat[i];
                    for (int p = 0; p < row.len; ++p) {
                        const int j = row.ind[p];
                        if (j < n && count[j] >= 0 && count[j] <= 9) count[j] -= 1;
                    }
                }
            }
        }
    }
    (void)ncand;
}

} // namespace

extern "C" {

int pcrashbas(glp *g)
{
    const int m = g->m, n = g->n;
    const double inf = g->infinity;
    KXlogmod(g->model, g->prtfg, "\nCrashing an initial primal basis..");
    /* residuals of the slack basis */
    for (int i = 0; i < m; ++i) g->xbas[i] = g->rhs[i];
    int nempty = 0;
    double djmx = 1e30;
    for (int j = 0; j < n; ++j) {
        const colrec &c = g->col[j];
        if (c.len == 0) {
            ++nempty;
            if (g->cost[j] < djmx) djmx = g->cost[j];
            continue;
        }
        if (g->cbas[j] == CBAS_LOWER || g->cbas[j] == CBAS_FIXED)
            for (int e = 0; e < c.len; ++e) g->xbas[c.ind[e]] -= c.val[e] * g->clb[j];
    }
    /* bound flips in increasing (range * cost) */
    std::vector<int> flips;
    std::vector<double> key(n);
    for (int j = 0; j < n; ++j) {
        if (g->cub[j] >= inf || g->cbas[j] == CBAS_FIXED) continue;
        key[j] = (g->cub[j] - g->clb[j]) * g->cost[j];
        flips.push_back(j);
    }
    std::stable_sort(flips.begin(), flips.end(), [&](int a, int b) { return key[a] < key[b]; });
    for (int j : flips) {
        const colrec &c = g->col[j];
        const double range = g->cub[j] - g->clb[j];
        bool flip;
        if (c.len == 0) {
            flip = g->cost[j] < 0.0;
        } else {
            double delta = 0.0;
            for (int e = 0; e < c.len; ++e) {
                const int i = c.ind[e];
                delta += infeas(g, i, g->xbas[i]) - infeas(g, i, g->xbas[i] - c.val[e] * range);
            }
            if (std::isnan(delta)) delta = 0.0;
            flip = delta > 0.0 || (delta == 0.0 && g->cost[j] < 0.0);
        }
        if (!flip) continue;
        g->cbas[j] = CBAS_UPPER;
        for (int e = 0; e < c.len; ++e) g->xbas[c.ind[e]] -= c.val[e] * range;
    }
    crash_singletons(g, false);
    crash_singletons(g, true);
    triangular(g);
    KXlogmod(g->model, g->prtfg, " ok.");
    if (nempty > 0)
        KXlogmod(g->model, g->prtfg, "\nWARNING: %d columns are empty (djmx:%g) %s.", nempty, djmx,
                 djmx < 0.0 ? "*an xray may exist*" : "");
    return 0;
}

int plpini(glp *g, int *statuses)
{
    if (!g) return 1;
    const int m = g->m, n = g->n, N = m + n;
    set_wfact_init(g);
    g->fiter = 0;
    g->dphase_aux = 1;
    g->ncandid = 10;
    g->npcand = 10;
    g->ppstart = 0;
    g->enterstat = -1;
    g->crcflag = 1;
    g->nworse = g->noimp = g->nbad = 0;
    g->ndinf_prev = g->npinf_prev = N;
    g->hist1.top = g->hist2.top = -1;
    g->reps2 = g->reps;
    g->ndegit = 0;
    g->trcchar = 'P';
    g->nnormreset = g->nphasechg = 0;
    g->kcycle = 5;
    g->normtick = 5000;
    g->expmaxcyc = 2;
    g->expperiod = 10000;
    g->npass = 0;
    g->perturb = g->npert = 0;
    g->rejrowflag = 0;
    g->dinfmax = g->pinfmax = 0.0;
    g->bestobj = g->pobjref = g->pinfref = g->dinfsumref = g->dinfref = g->bestdinf = 1e30;
    g->bestnpinf = N;
    g->pord = 0;
    g->zerostep = 0;
    g->xstat = XSTAT_CONT;
    for (int j = 0; j < N; ++j) g->dj[j] = g->cost[j];
    if (g->ppartial == 0) g->ppartial = 2;
    if (g->pprice == -1) g->stpedg = g->dpswitch > 1 ? 2 : 0;
    else if (g->pprice == 0) g->stpedg = 0;
    else g->stpedg = g->nsuper ? 0 : 2;
    if (!g->ydual && DoubleCalloc(&g->ydual, static_cast<uint64_t>(m) + 1, __FILE__, __LINE__) != 0) return 1;
    if (g->model) KXgetModelIntParameter(g->model, KX_IPARAM_SOLVER_MODE, &g->solvermode);
    /* merit thresholds from the binary exponent of ceps */
    int e = 0;
    std::frexp(g->ceps, &e);
    const double s = std::ldexp(1.0, e);
    g->candthr[0] = 0.0;
    for (int k = 1; k <= 58; ++k) g->candthr[k] = std::ldexp(s, k - 1);
    g->candthr[59] = HUGE_VAL;
    g->nrdcupd = 0;
    if (!g->pertrhs && DoubleCalloc(&g->pertrhs, static_cast<uint64_t>(m) + 1, __FILE__, __LINE__) != 0) return 1;
    /* no perturbation of the right-hand side carries over into a run */
    for (int i = 0; i < m; ++i) g->pertrhs[i] = 0.0;
    if (g->pertrhs_sav)
        for (int i = 0; i < m; ++i) g->pertrhs_sav[i] = 0.0;
    if (g->rlist.val)
        for (int i = 0; i < m; ++i) g->rlist.val[i] = 0.0;
    if (!g->bucknext && IntCalloc(&g->bucknext, static_cast<uint64_t>(N) + 1, __FILE__, __LINE__) != 0) return 1;
    for (int j = 0; j < N; ++j) g->bucknext[j] = j;
    g->prefresh = 0;
    g->ppcand = N;
    if (kxi_build_rows(g) != 0) return 1;
    /* the crash basis, checked for its conditioning (an ill-conditioned
     * one falls back to the slack basis) */
    auto crash = [&]() {
        g->slackbas = 1;
        KXI_spx_set_biden(g, g->cbas, g->rbas);
        if (pcrashbas(g) == 2) return false;
        return kxi_check_condest(g, &g->slackbas) != 2;
    };
    if (!statuses) {
        if (!crash()) return 1;
    } else {
        g->slackbas = 0;
        const int k2 = kxi_copy_inibas(g, statuses, 1);
        if (k2 != m) {
            KXlogmod(g->model, g->prtfg, "\nWARNING: psetbas purging invalid initial basis, k2=%d, m=%d, #ncalls=%d", k2,
                     m, -1);
            KXlogmod(g->model, g->prtfg, "\nWARNING: and reverting back to identity matrix");
            KXI_spx_set_biden(g, g->cbas, g->rbas);
        } else {
            KXlogmod(g->model, g->prtfg, "\n(P) Setting specified basis (B) as initial basis (bhash=%llx).", 0ULL);
            if (kxi_check_condest(g, &g->slackbas) == 2) return 1;
            /* an ill-conditioned given basis asks for the crash instead */
            if (g->slackbas == 1 && !crash()) return 1;
        }
    }
    /* the fallback basis starts as the slack basis */
    if (g->oldbas.cbas) KXI_spx_set_biden(g, g->oldbas.cbas, nullptr);
    if (g->slackbas != 1) {
        if (countbas(g, "psetbas") != 0) KXI_spx_set_biden(g, g->cbas, g->rbas);
        kxi_verify_objrow_bas(g);
    }
    if (g->stpedg == 2 && kxi_primal_norms_init(g) != 0) return 1;
    /* the true bounds, for the shifts of this run to be removed against */
    kxi_init_expcyc(g);
    if (g->npshift == 0) kxi_backup_bnds(g);
    kxi_do_eps2cond(g);
    if (g->prtfg) kxi_init_msg(g);
    return 0;
}

} // extern "C"
