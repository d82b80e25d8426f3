#include "simplex/condest.h"

#include <cmath>

#include "env/memory.h"
#include "simplex/bases.h"
#include "simplex/lu_calls.h"

namespace {

struct Dense {
    sparsv v{};
    int alloc(int m)
    {
        const int64_t len = static_cast<int64_t>(m) + 1;
        if (KX_CALLOC(IntCalloc, v.ind, len) || KX_CALLOC(DoubleCalloc, v.val, len)) return 1;
        v.nnz = -1;
        return 0;
    }
    ~Dense()
    {
        KXI_Free(&v.ind);
        KXI_Free(&v.val);
    }
};

} // namespace

extern "C" {

int kxi_get_basis_cond1est(glp *g)
{
    const int st = KXI_lu_stat(g);
    if (st == 1 || st == 3) {
        g->cond1est_B = 1e29;
        return 0;
    }
    const int m = g->m;
    if (m == 0) {
        g->cond1est_B = g->bnorm1 = 0.0;
        return 0;
    }
    Dense x, y;
    if (x.alloc(m) || y.alloc(m)) return 0;
    double est = 0.0;
    int jprev = -1;
    for (int k = 1; k <= 5; ++k) {
        if (k == 1) {
            for (int i = 0; i < m; ++i) x.v.val[i] = 1.0 / m;
        } else {
            /* x holds z of the previous step */
            int j = 0;
            for (int i = 1; i < m; ++i)
                if (std::fabs(x.v.val[i]) > std::fabs(x.v.val[j])) j = i;
            if (j == jprev) break;
            for (int i = 0; i < m; ++i) x.v.val[i] = 0.0;
            x.v.val[j] = 1.0;
            jprev = j;
        }
        x.v.nnz = -1;
        y.v.nnz = -1;
        KXI_lu_ftran(g, &x.v, &y.v, 0);
        double e = 0.0;
        for (int i = 0; i < m; ++i) e += std::fabs(y.v.val[i]);
        if (k > 1 && est >= e) {
            est = e;
            break;
        }
        for (int i = 0; i < m; ++i) y.v.val[i] = y.v.val[i] < 0 ? -1.0 : 1.0;
        y.v.nnz = -1;
        x.v.nnz = -1;
        KXI_lu_btran(g, &y.v, &x.v);
        est = e;
    }
    double bn = 0.0;
    for (int i = 0; i < m; ++i) {
        const int j = g->rbas[i];
        if (j < 0) continue;
        double s = 0.0;
        for (int k = 0; k < g->col[j].len; ++k) s += std::fabs(g->col[j].val[k]);
        if (s > bn) bn = s;
    }
    g->bnorm1 = bn;
    g->cond1est_B = est * bn;
    return 0;
}

int kxi_check_condest(glp *g, int *fallback)
{
    KXmodel md = g->model;
    const int lv = g->prtfg;
    const int psize = KXI_lu_eta_size(g);
    int st = KXI_lu_stat(g);
    KXlogmod(md, lv, "\nChecking condest of B (psize=%d, stat=%d) ...", psize, st);
    if (psize >= 1 || st == 5) {
        KXlogmod(md, lv, "\nFactoring B ...");
        st = KXI_lu_fact(g);
    }
    if (st == 0) {
        KXlogmod(md, lv, "\nComputing condest of B ...");
        kxi_get_basis_cond1est(g);
        if (lv) {
            KXlogmod(md, lv, " cond1est(B): %g", g->cond1est_B);
            KXlogmod(md, lv, " cond2est(B): %g", g->cond2est_B);
            KXlogmod(md, lv, " cond4est(B): %g", g->cond4est_B);
        }
        const double c1 = g->cond1est_B;
        if (c1 > 1e20 || (c1 > 1e15 && g->cond2est_B > 1e15)) {
            st = 3;
        } else {
            double t;
            if (c1 > 1e10 && c1 < 1e15) t = g->mkweps > 0.375 ? g->mkweps : 0.375;
            else if (c1 > 1e7 && c1 < 1e10) t = g->mkweps > 0.1825 ? g->mkweps : 0.1825;
            else return 0;
            if (t > 0.9 || t < 0.001) return 0;
            const int r = KXI_lu_set_dpar(g, 1103, t);
            if ((r == 0 || r == 2010) && lv)
                KXlogmod(md, lv, "\n%c%6d %8.0f : new mkweps:%g, fiter:%d, rcond:%g, cond2est:%g, file=%s(%d)",
                         kxi_trc_char(g), g->nfact, g->niter, t, g->fiter, g->rcond, g->cond2est_B, __FILE__,
                         __LINE__);
            return 0;
        }
    } else {
        if (lv) {
            KXlogmod(md, lv, "\nWARNING: Factorization failed. ");
            KXlogmod(md, lv, " rcond(B)   : %g", g->rcond);
            KXlogmod(md, lv, " cond2est(B): %g", g->cond2est_B);
            KXlogmod(md, lv, " cond4est(B): %g", g->cond4est_B);
            KXlogmod(md, lv, " rank       : %d (%d)", KXI_lu_get_rank(g), g->m);
        }
        if (g->basrecov != 2 && KXI_lu_stat(g) == 1) {
            int a = 0, b = 0;
            st = recover_basis2(g, &a, &b);
            if (st == 0) return 0;
        }
        if (st == 2 || st == 4) return st;
    }
    if (lv) KXlogmod(md, lv, " (*unstable*)");
    if (!fallback) return st;
    if (lv) KXlogmod(md, lv, "\nWARNING: current basis is ill-conditioned, falling back to identity matrix (I)");
    KXI_spx_set_biden(g, g->cbas, g->rbas);
    g->cond1est_B = 1.0;
    *fallback = 1;
    g->ceps = g->ceps0;
    g->reps = g->reps0;
    return 0;
}

} // extern "C"
