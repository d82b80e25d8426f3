/* Weights of the dual pricing: exact dual steepest edge, dual Devex and
 * approximate dual Devex. */
#include <algorithm>
#include <cmath>

#include "simplex/dual.h"
#include "simplex/lu_calls.h"

namespace {

/* Calls f(i, alpha_i) for every entry of pivcol taken by the updates. */
template <class F> void each_entry(const sparsv *v, int m, double droptol, F f)
{
    if (v->nnz < 0) {
        for (int i = 0; i < m; ++i)
            if (std::fabs(v->val[i]) > droptol) f(i, v->val[i]);
    } else {
        for (int k = 0; k < v->nnz; ++k) f(v->ind[k], v->val[k]);
    }
}

double devex_floor(double w) { return w < 1e-8 ? 1.00000001 : w; }

kxi_dual_weight_obs g_obs = nullptr;
void *g_obs_data = nullptr;

} // namespace

extern "C" {

void kxi_dual_set_weight_observer(kxi_dual_weight_obs fn, void *data)
{
    g_obs = fn;
    g_obs_data = data;
}

void kxi_dual_weight_note(int event, int row)
{
    if (g_obs) g_obs(event, row, 0.0, g_obs_data);
}

void init_dual_norm(glp *g)
{
    const int m = g->m;
    kxi_dual_weight_note(KXI_WT_RESET, -1);
    if (g->spxflags & SPXF_REOPT) {
        if (g->prtfg) KXlogmod(g->model, g->prtfg, "\nSetting dual norms to unity for reopt...");
        for (int i = 0; i < m; ++i) g->dpwt[i] = 1.0;
        return;
    }
    if (g->prtfg) KXlogmod(g->model, g->prtfg, "\nInitializing dual norms...");
    sparsv *in = &g->bvec, *out = &g->rwork2;
    for (int i = 0; i < m; ++i) {
        in->nnz = 1;
        in->ind[0] = i;
        in->val[0] = 1.0;
        in->flags = 0;
        out->flags = 0;
        KXI_lu_btran(g, in, out);
        double s = 0.0;
        const int cnt = out->nnz <= 0 ? m : out->nnz;
        for (int k = 0; k < cnt; ++k) s += out->val[k] * out->val[k];
        g->dpwt[i] = s;
    }
    in->nnz = 0;
}

void updnorm(int r, const sparsv *pivcol, const sparsv *tau, double *dnorm, double *dwork, int m, double alpha_r,
             double beta, double droptol)
{
    dnorm[r] = beta / (alpha_r * alpha_r);
    const double *t;
    const bool scattered = tau->nnz >= 0;
    if (scattered) {
        for (int k = 0; k < tau->nnz; ++k) dwork[tau->ind[k]] = tau->val[k];
        t = dwork;
    } else {
        t = tau->val;
    }
    if (g_obs) {
        g_obs(KXI_WT_EXACT, r, dnorm[r], g_obs_data);
        each_entry(pivcol, m, droptol, [&](int i, double a) {
            if (i == r) return;
            const double q = a / alpha_r;
            const double w = dnorm[i] - 2.0 * q * t[i] + q * q * beta, f = q * q + 1.0;
            const double size = std::max({std::fabs(dnorm[i]), std::fabs(2.0 * q * t[i]), q * q * beta});
            g_obs(f > w ? KXI_WT_FLOOR : KXI_WT_UPDATE, i, size, g_obs_data);
            dnorm[i] = std::max(w, f);
        });
    } else {
        each_entry(pivcol, m, droptol, [&](int i, double a) {
            if (i == r) return;
            const double q = a / alpha_r;
            dnorm[i] = std::max(dnorm[i] - 2.0 * q * t[i] + q * q * beta, q * q + 1.0);
        });
    }
    if (scattered)
        for (int k = 0; k < tau->nnz; ++k) dwork[tau->ind[k]] = 0.0;
}

void updnorm3(int r, const sparsv *pivcol, double *dnorm, int m, double alpha_r, double beta, double droptol)
{
    dnorm[r] = std::max(beta / (alpha_r * alpha_r), 1.0);
    each_entry(pivcol, m, droptol, [&](int i, double a) {
        if (i == r) return;
        const double q = a / alpha_r;
        dnorm[i] = devex_floor(std::max(q * q * beta, dnorm[i]));
    });
}

void updnorm4(int r, const sparsv *pivcol, double *dnorm, int m, double alpha_r, double beta, double droptol)
{
    dnorm[r] = std::max(beta / (alpha_r * alpha_r), dnorm[r]);
    each_entry(pivcol, m, droptol, [&](int i, double a) {
        if (i == r) return;
        const double q = a / alpha_r;
        dnorm[i] = devex_floor(std::max(q * q * beta - 2.0 * a * a, dnorm[i]));
    });
}

} // extern "C"
