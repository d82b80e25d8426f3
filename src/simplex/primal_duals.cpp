/* Duals and reduced costs of the primal simplex: the composite objective
 * (true costs plus bigM times the infeasibility of the basic variables),
 * the recomputation of every reduced cost, and the end-of-run checks. */
#include <cfloat>
#include <cmath>

#include "common/list.h"
#include "lu/basis_recovery.h"
#include "simplex/coef_ranges.h"
#include "simplex/lu_calls.h"
#include "model/model.h"
#include "simplex/primal.h"
#include "simplex/sparse_vec.h"
#include "simplex/spx_trace.h"

namespace {

/* Composite cost of the basic variable at position i: below its lower bound
 * the cost less bigM, above its upper bound the cost plus bigM. */
double composite_cost(const glp *g, int i)
{
    const int v = g->rbas[i];
    if (g->npinf == 0) return g->cost[v];
    const double x = g->xbas[i];
    if (g->clb[v] > -g->infinity && x < g->clb[v] - g->reps) return g->cost[v] - g->bigM;
    if (x > g->cub[v] + g->reps) return g->cost[v] + g->bigM;
    return g->cost[v];
}

/* y = B^-T w for the dense w in dwork (cleared on return). */
int btran_dense(glp *g, double *w, double *y)
{
    const int m = g->m;
    for (int i = 0; i < m; ++i) y[i] = 0.0;
    sparsv *in = &g->bvec, *out = &g->yvec;
    out->flags = 0;
    int r = 0;
    if (kxi_sparsv_pack(w, m, in) > 0) {
        r = KXI_lu_btran(g, in, out);
        if (r == 0) kxi_sparsv_scatter(out, m, y);
    }
    in->nnz = 0;
    for (int i = 0; i < m; ++i) w[i] = 0.0;
    return r;
}

/* Dual infeasibility of status s with reduced cost d beyond tol. */
bool dual_infeasible(int s, double d, double tol)
{
    if (s == CBAS_LOWER) return d < -tol;
    if (s == CBAS_UPPER) return d > tol;
    if (s == CBAS_FREE) return std::fabs(d) > tol;
    return false;
}

const char *const kSite = "primal_duals";

} // namespace

extern "C" {

double kxi_primal_dual_tol(const glp *g)
{
    double t = g->ceps;
    if (g->oscaleps) t *= g->oscal;
    if (g->npinf > 0) t *= g->bigM;
    return t;
}

int pupdual(glp *g)
{
    sparsv *in = &g->bvec, *out = &g->binvi;
    sparsv &row = g->alpharow;
    const int q = g->pivj;
    const bool at_pivot = g->pivi >= 0 && in->nnz > 0 && in->ind[0] == g->pivi;
    if (g->stpedg && in->nnz == 1 && at_pivot && row.nnz != 0 && g->rowpivcoe != 0.0) {
        /* only the cost at the pivot position changed: the pivot row the
         * weight update built (and rho = B^-T e_r of the old basis left in
         * binvi) scaled by theta carry the change, no solve needed */
        const double v = in->val[0];
        in->nnz = 0;
        if (q >= 0 && v != g->rdc) g->dj[q] += v - g->rdc;
        const double theta = v / g->rowpivcoe;
        if (row.nnz < 0) {
            const int N = g->n + g->m;
            for (int j = 0; j < N; ++j)
                if (std::fabs(row.val[j]) > g->aij_zerotol) row.val[j] *= theta;
        } else {
            for (int k = 0; k < row.nnz; ++k) row.val[k] *= theta;
        }
        const int cnt = out->nnz < 0 ? g->m : out->nnz;
        for (int k = 0; k < cnt; ++k) out->val[k] *= theta;
        if (g->ystate == 1) g->ystate = 2;
        return 0;
    }
    if (in->nnz == 0) return 0;
    /* the entering variable's reduced cost moves to the value the list
     * gives it; the basic ones stay 0 (the pivot row holds nonbasic
     * variables only) */
    if (g->stpedg && at_pivot && q >= 0 && in->val[0] != g->rdc) g->dj[q] += in->val[0] - g->rdc;
    out->flags = 0;
    const int r = KXI_lu_btran(g, in, out);
    in->nnz = 0;
    if (r != 0) return r;
    if (g->stpedg) pgetrow(g, 0);
    if (g->ystate == 1) g->ystate = 2;
    return 0;
}

int pddual(glp *g)
{
    const int m = g->m;
    if (g->ystate == 2) {
        double b = g->aij_zerotol;
        if (g->npinf > 0) b *= g->bigM;
        const sparsv &rho = g->binvi;
        if (rho.nnz < 0) {
            for (int i = 0; i < m; ++i)
                if (std::fabs(rho.val[i]) > b) g->ydual[i] += rho.val[i];
        } else {
            for (int k = 0; k < rho.nnz; ++k) g->ydual[rho.ind[k]] += rho.val[k];
        }
        g->ystate = 1;
        return 0;
    }
    double *w = g->dwork;
    for (int i = 0; i < m; ++i) w[i] = composite_cost(g, i);
    const int r = btran_dense(g, w, g->ydual);
    if (r != 0) return r;
    g->ystate = 1;
    return 0;
}

int ppdual(glp *g) { return pddual(g); }

int pdrdc(glp *g, int n, int m, const double *cost, const colrec *col, const int *cbas, double ceps, double *dj,
          const double *y, int *ndinf)
{
    double t = ceps;
    if (g->oscaleps) t *= g->oscal;
    if (g->npinf > 0) t *= g->bigM;
    int cnt = 0;
    for (int j = 0; j < n + m; ++j) {
        if (g->colflag && (g->colflag[j] & COLF_REJECTED)) {
            g->colflag[j] &= ~COLF_REJECTED;
            g->nrejcol -= 1;
            if (g->prtfg)
                KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : unrejected col %d, total: %d, %s(%d)", kxi_trc_char(g),
                         g->nfact, g->niter, j, g->nrejcol, "pdevex", __LINE__);
        }
        const int s = cbas[j];
        if (s == CBAS_LOWER || s == CBAS_UPPER || s == CBAS_FREE) {
            double d = cost[j];
            const colrec &c = col[j];
            for (int e = 0; e < c.len; ++e) d -= y[c.ind[e]] * c.val[e];
            dj[j] = d;
            if (dual_infeasible(s, d, t)) ++cnt;
        } else {
            dj[j] = 0.0;
        }
    }
    if (ndinf) *ndinf = cnt;
    return 0;
}

int pcalcrdc(glp *g)
{
    const int N = g->n + g->m;
    g->ystate = 0;
    const int r = pddual(g);
    if (r != 0) return r;
    const double *y = g->ydual;
    const double tol = kxi_primal_dual_tol(g);
    int nd = 0;
    double dsum = 0.0, dmax = 0.0;
    for (int j = 0; j < N; ++j) {
        const int s = g->cbas[j];
        if (s >= 0) {
            g->dj[j] = 0.0;
            continue;
        }
        double v = g->cost[j];
        const colrec &c = g->col[j];
        for (int e = 0; e < c.len; ++e) v -= y[c.ind[e]] * c.val[e];
        g->dj[j] = v;
        if (s == CBAS_FIXED) continue;
        double inf = 0.0;
        if (s == CBAS_LOWER && v < -tol) inf = -v;
        else if (s == CBAS_UPPER && v > tol) inf = v;
        else if (s == CBAS_FREE && std::fabs(v) > tol) inf = std::fabs(v);
        if (inf > 0.0) {
            ++nd;
            dsum += inf;
            if (inf > dmax) dmax = inf;
        }
    }
    g->ndinf = nd;
    g->ncandid = g->stpedg == 2 ? 0 : g->ncandid; /* the pricer list no longer matches */
    g->dinfsum = dsum;
    g->dinfmax = dmax;
    if (kxi_primal_partial(g)) {
        /* the order the partial choosers scan */
        int cnt = 0;
        if (g->ppartial == 2) {
            pprdc2(g, g->n, g->m, g->cost, g->col, g->cbas, g->ceps, g->dj, g->ydual, g->bucknext, g->iwork2, &cnt,
                   g->ppstart, &g->prefresh, &g->ppcand);
            if (cnt > 0) g->ppstart = 0;
        } else if (g->ppartial == 3) {
            pprdc3(g, g->n, g->m, g->cost, g->col, g->cbas, g->ceps, g->dj, g->ydual, g->bucknext, g->buckhead,
                   g->bucktail, g->iwork2, &cnt);
        } else {
            pprdc1(g, g->n, g->m, g->cost, g->col, g->cbas, g->ceps, g->dj, g->ydual, g->bucknext, g->iwork2, &cnt);
            g->ppstart = 0;
        }
    }
    return 0;
}

int kxi_primal_phase1_dual_feasible(glp *g)
{
    /* duals of the pure infeasibility costs (-1 below, +1 above) */
    const int m = g->m, N = g->n + g->m;
    double *w = g->dwork;
    for (int i = 0; i < m; ++i) {
        const int v = g->rbas[i];
        const double x = g->xbas[i];
        w[i] = 0.0;
        if (g->clb[v] > -g->infinity && x < g->clb[v] - g->reps) w[i] = -1.0;
        else if (x > g->cub[v] + g->reps) w[i] = 1.0;
    }
    double *y = g->rlist.val;
    if (btran_dense(g, w, y) != 0) {
        for (int i = 0; i < m; ++i) y[i] = 0.0;
        return -1;
    }
    int feasible = 1;
    for (int j = 0; j < N && feasible; ++j) {
        const int s = g->cbas[j];
        if (s >= 0 || s == CBAS_FIXED) continue;
        if (g->colflag && (g->colflag[j] & (COLF_REJECTED | COLF_EXCLUDED))) continue;
        double d = 0.0;
        const colrec &c = g->col[j];
        for (int e = 0; e < c.len; ++e) d -= y[c.ind[e]] * c.val[e];
        if (dual_infeasible(s, d, g->ceps)) feasible = 0;
    }
    for (int i = 0; i < m; ++i) y[i] = 0.0;
    return feasible;
}

int precover(glp *g)
{
    const int m = g->m, n = g->n;
    if (g->ystate != 1) {
        const int r = pddual(g);
        if (r != 0) return r;
    }
    double *d = g->dj;
    for (int i = 0; i < m; ++i) {
        if ((g->prtfg & 0x4000) && std::fabs(d[n + i] - g->ydual[i]) >= DBL_EPSILON) {
            const char ct = g->model && g->model->con_type && i < g->model->n_cons ? g->model->con_type[i] : ' ';
            KXlogmod(g->model, g->prtfg, "\n i=%6d, rdc[j]=%16e dual[i]=%16e, cbas=%2d, lj=%16e, uj=%16e, %c", i, d[n + i],
                     g->ydual[i], g->cbas[n + i], g->clb[n + i], g->cub[n + i], ct);
        }
        d[n + i] = g->ydual[i];
    }
    return 0;
}

int kxi_psanity(glp *g)
{
    const int psize = KXI_lu_eta_size(g);
    if (g->xstat != XSTAT_OPT && g->xstat != XSTAT_INF && g->xstat != XSTAT_UNB) return 0;
    if (g->perturb) {
        if (g->prtfg == 0) return 0;
        KXlogmod(g->model, g->prtfg, "\nWARNING: unexpected value 'perturb=%d'", g->perturb);
    }
    if ((g->wfact || psize) && g->prtfg)
        KXlogmod(g->model, g->prtfg, "\nWARNING: unexpected value 'wfact=%d, psize=%d'", g->wfact, psize);
    return 0;
}

int kxi_calc_dual(glp *g, double *dj, const double *cost, int *ndinf)
{
    const int m = g->m;
    double *w = g->dwork;
    for (int i = 0; i < m; ++i) w[i] = cost[g->rbas[i]];
    double *y = g->rlist.val;
    const int r = btran_dense(g, w, y);
    if (r != 0) {
        for (int i = 0; i < m; ++i) y[i] = 0.0;
        return r;
    }
    const int res = pdrdc(g, g->n, m, cost, g->col, g->cbas, g->ceps, dj, y, ndinf);
    for (int i = 0; i < m; ++i) y[i] = 0.0;
    return res;
}

int kxi_sort_djlist(const void *a, const void *b)
{
    /* the list hands over the nodes' data: addresses of dj entries */
    const double *pa = static_cast<const double *>(a), *pb = static_cast<const double *>(b);
    const auto diff = pa - pb;
    return diff < 0 ? -1 : (diff > 0 ? 1 : 0);
}

void kxi_disp_djnul(glp *g)
{
    if (!g->djnul) return;
    KXlogmod(g->model, g->prtfg, "\ndjlist[]={");
    int cnt = 0;
    for (lnode_t *nd = list_first(g->djnul); nd; nd = list_next(g->djnul, nd)) {
        kxi_lnode_disp(g->djnul, nd, g);
        ++cnt;
    }
    KXlogmod(g->model, g->prtfg, "} //|djlist|=%d\n", cnt);
}

} // extern "C"
