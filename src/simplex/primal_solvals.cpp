/* Values that belong to the current basis outside the iterations: primal
 * values with their bound violations, the objective in column orientation,
 * the zero reduced-cost columns, and the derivative of the fractionality
 * objective. */
#include <cfloat>
#include <cmath>

#include "common/list.h"
#include "simplex/lu_calls.h"
#include "simplex/primal.h"

extern "C" {

int kxi_calc_primal(glp *g, double *x, int withpert, int *nviol)
{
    const int m = g->m, n = g->n, N = n + m;
    double *w = g->dwork;
    for (int i = 0; i < m; ++i) w[i] = g->rhs[i] + (withpert && g->pertrhs ? g->pertrhs[i] : 0.0);
    for (int k = 0; k < g->nsuper; ++k) {
        const colrec &c = g->col[g->superidx[k]];
        for (int e = 0; e < c.len; ++e) w[c.ind[e]] -= g->superval[k] * c.val[e];
    }
    for (int j = 0; j < N; ++j) {
        const int s = g->cbas[j];
        double v = 0.0;
        if (s == CBAS_LOWER || s == CBAS_FIXED) v = -g->clb[j];
        else if (s == CBAS_UPPER) v = -g->cub[j];
        if (v == 0.0) continue;
        const colrec &c = g->col[j];
        for (int e = 0; e < c.len; ++e) w[c.ind[e]] += v * c.val[e];
    }
    sparsv *in = &g->bvec, *out = &g->rwork2;
    in->flags = 0;
    out->flags = 0;
    in->nnz = 0;
    for (int i = 0; i < m; ++i) {
        if (w[i] != 0.0) {
            in->ind[in->nnz] = i;
            in->val[in->nnz++] = w[i];
        }
        w[i] = 0.0;
    }
    if (in->nnz > 0) {
        const int r = KXI_lu_ftran(g, in, out, 0);
        in->nnz = 0;
        if (r != 0) return r;
        if (out->nnz < 0) {
            for (int i = 0; i < m; ++i) w[i] = out->val[i];
        } else {
            for (int k = 0; k < out->nnz; ++k) w[out->ind[k]] = out->val[k];
        }
    }
    int cnt = 0;
    for (int p = 0; p < m; ++p) {
        const int v = g->rbas[p];
        if (!(g->clb[v] > -g->infinity)) continue;
        const double lo = w[p] - g->clb[v];
        if (lo < -g->reps || (lo >= g->reps && w[p] - g->cub[v] >= g->reps)) ++cnt;
    }
    for (int j = 0; j < N; ++j) {
        const int s = g->cbas[j];
        if (s >= 0) x[j] = w[s];
        else if (s == CBAS_LOWER) x[j] = g->clb[j];
        else if (s == CBAS_UPPER || s == CBAS_FIXED) x[j] = g->cub[j];
        else x[j] = 0.0;
    }
    for (int i = 0; i < m; ++i) w[i] = 0.0;
    if (nviol) *nviol = cnt;
    return 0;
}

void kxi_calc_objv(glp *g, const double *c, double *out)
{
    const int n = g->n, m = g->m;
    for (int j = 0; j < n; ++j) out[j] = c[j];
    for (int i = 0; i < m; ++i) out[n + i] = 0.0;
    for (int k = 0; k < g->ncneg; ++k) out[g->cneglist[k]] = -out[g->cneglist[k]];
}

void kxi_calc_djnul(glp *g, const int *status, const double *dj, int *count, double tol)
{
    const int N = g->n + g->m;
    if (g->oscaleps) tol *= g->oscal;
    if (g->npinf != 0) tol *= g->bigM;
    int cnt = 0;
    for (int i = 0; i < N; ++i) {
        if (g->colflag && (g->colflag[i] & COLF_REJECTED)) {
            g->colflag[i] &= ~COLF_REJECTED;
            g->nrejcol -= 1;
            if (g->prtfg)
                KXlogmod(g->model, g->prtfg, "\n%c%6d %8.0f : unrejected col %d, total: %d, %s(%d)", kxi_trc_char(g),
                         g->nfact, g->niter, i, g->nrejcol, "clib/simplex/common", __LINE__);
        }
        const int s = status[i];
        if ((s == CBAS_LOWER || s == CBAS_UPPER || s == CBAS_FREE) && std::fabs(dj[i]) <= tol && g->col[i].len > 0) {
            ++cnt;
            if (g->djnul) {
                lnode_t *node = lnode_create(const_cast<double *>(&g->dj[i]));
                if (node) list_append(g->djnul, node);
            }
        }
    }
    if (count) *count = cnt;
}

double kxi_calc_dfdx(glp *, double f, double x)
{
    /* f = 0 or 1 would divide by zero: keep f inside the open interval */
    if (f < DBL_EPSILON) f = DBL_EPSILON;
    if (f > 1.0 - DBL_EPSILON) f = 1.0 - DBL_EPSILON;
    if (f >= x) return -2.0 * (f - x) / (f * f);
    return -2.0 * (f - x) / ((1.0 - f) * (1.0 - f));
}

} // extern "C"
