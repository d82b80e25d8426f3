/* Feasibility measures of points on the model they belong to. */
#include "presolve/mip/feas_measures.h"

#include <algorithm>
#include <cmath>

#include "env/memory.h"
#include "mip/bandb_pam.h"
#include "mip/data/ipdata.h"
#include "model/model.h"
#include "model/model_results.h"
#include "nlp/objective_slacks.h"

namespace {

double row_violation(int sense, double s)
{
    switch (sense) {
    case LPD_ROW_E: return std::fabs(s);
    case LPD_ROW_L: return std::max(0.0, -s);
    case LPD_ROW_N: return 0.0;
    default: return std::max(0.0, s);
    }
}

int sense_of_letter(char t)
{
    switch (t) {
    case 'E': return LPD_ROW_E;
    case 'L': return LPD_ROW_L;
    case 'N': return LPD_ROW_N;
    default: return LPD_ROW_G;
    }
}

double zero_tol_of(KXmodel model)
{
    const BandBPam *bb = model->BandBPam;
    return bb ? bb->coef_zero_tol : 1e-10;
}

double int_tol_of(KXmodel model)
{
    double v = 1e-6;
    KXgetModelDouParameter(model, KX_DPARAM_MIP_INTTOL, &v);
    return v;
}

/* Violation of one cone at x; members in k[0..n). */
double cone_violation(char type, double alpha, const int *k, int n, const double *x)
{
    const auto sum_sq = [&](int from) {
        double s = 0;
        for (int i = from; i < n; ++i) s += x[k[i]] * x[k[i]];
        return s;
    };
    const auto at = [&](int i) { return i < n ? x[k[i]] : 0.0; };
    double v = 0;
    switch (type) {
    case 'Q': v = sum_sq(1) - at(0) * at(0); break;
    case 'R': v = sum_sq(2) - 2.0 * at(0) * at(1); break;
    case 'E': v = at(1) * std::exp(at(2) / at(1)) + sum_sq(3) - at(0); break;
    case 'P': v = std::fabs(at(2)) + sum_sq(3) - std::pow(at(0), alpha) * std::pow(at(1), 1.0 - alpha); break;
    default: return 0.0;
    }
    return v > 0 ? v : 0.0;
}

/* Largest cone violation over ncone cones of the model; -1 when the member
 * array cannot be allocated. */
double cones_violation(KXmodel model, int ncone, const double *x)
{
    if (ncone <= 0) return 0.0;
    int *members = nullptr;
    if (IntMalloc(&members, static_cast<uint64_t>(std::max(1, model->n_vars)), __FILE__, __LINE__)) return -1.0;
    double worst = 0;
    for (int c = 0; c < ncone; ++c) {
        char type = 0;
        double alpha = 0;
        int n = 0;
        if (KXgetConeDatai(model, c, &type, &alpha, &n, members)) continue;
        worst = std::max(worst, cone_violation(type, alpha, members, n, x));
    }
    KXI_Free(&members);
    return worst;
}

struct WorkData {
    lpdata lp{};
    ipdata ip{};
    bool lp_made = false, ip_made = false;
    double *work = nullptr;
    ~WorkData()
    {
        KXI_Free(&work);
        if (ip_made) ipdata_delete(&ip);
        if (lp_made) lpdata_delete(&lp);
    }
};

} // namespace

extern "C" {

double kxi_feas_round(double v)
{
    if (std::fabs(v) >= 1e8) return v;
    const double t = std::trunc(v);
    if (v - t >= 0.5) return t + 1;
    if (v - t < -0.5) return t - 1;
    return t;
}

double do_slack_feas(const double *slacks, const lpdata *lp)
{
    double worst = 0;
    for (int i = 0; i < lp->m; ++i) worst = std::max(worst, row_violation(lp->rtype[i], slacks[i]));
    return worst;
}

double do_slack_feas_prob(const double *slacks, KXmodel model)
{
    double worst = 0;
    for (int i = 0; i < model->n_cons; ++i)
        worst = std::max(worst, row_violation(sense_of_letter(model->con_type[i]), slacks[i]));
    return worst;
}

double do_slack_feas_rhs(KXmodel model, const double *slacks, const lpdata *lp, double *rel_out)
{
    double worst = 0, sq = 0, rhs_sq = 0;
    for (int i = 0; i < lp->m; ++i) {
        const double v = row_violation(lp->rtype[i], slacks[i]);
        worst = std::max(worst, v);
        sq += v * v;
    }
    for (int i = 0; i < model->n_cons; ++i) rhs_sq += model->rhs[i] * model->rhs[i];
    if (rel_out) *rel_out = lp->m > 0 ? std::sqrt(sq) / (std::sqrt(rhs_sq) + 1.0) : 0.0;
    return worst;
}

double do_slack_feas_cones(KXmodel model, const double *x, const lpdata *lp, int *err_out)
{
    if (lp->ncone <= 0) return 0.0;
    const double v = cones_violation(model, lp->ncone, x);
    if (v < 0) {
        if (err_out) *err_out = KXERR_OUT_OF_MEMORY;
        return 0.0;
    }
    return v;
}

int mip_check_feas_omodel(KXmodel model, double *viol_out, double *intviol_out, int *nerr_out, int try_rounded,
                          void *, int *objdiff_out)
{
    if (objdiff_out) *objdiff_out = 0;
    *viol_out = 0;
    *intviol_out = 0;
    if (nerr_out) *nerr_out = 0;
    if (!model->sol)
        if (int rc = KXallocateSolution(model)) return rc;
    MIPSolution *mip = model->mipsol;
    if (!mip || !mip->x) return 0;
    const double ztol = zero_tol_of(model);
    WorkData w;
    if (lpdata_allocate(model, 1, 1, &w.lp, 0, 0, ztol, 0, 0, 0)) return 0;
    w.lp_made = true;
    int rounded_bounds = 0;
    if (ipdata_allocate(model, &w.lp, 0, 0, 0, &w.ip, ztol, int_tol_of(model), 0, &rounded_bounds)) return 0;
    w.ip_made = true;
    const int n = model->n_vars, m = model->n_cons;
    if (DoubleMalloc(&w.work, static_cast<uint64_t>(n + m) + 1, __FILE__, __LINE__)) return 0;
    double *slacks = w.work, *xr = w.work + m;
    double *x = mip->x;

    int err = 0;
    const double obj = KXcalObjective(model, x, &err);
    if (objdiff_out && std::fabs(obj - mip->mip_obj) > 1e-6 * (std::fabs(obj) + 1)) *objdiff_out = 1;

    double bound_viol = 0;
    bool changed = false;
    for (int j = 0; j < n; ++j) {
        const double lo = w.lp.lb0[j], up = w.lp.ub0[j];
        double v = std::min(std::max(x[j], lo), up);
        bound_viol = std::max(bound_viol, std::fabs(v - x[j]));
        const int e = w.ip.col2int ? w.ip.col2int[j] : -1;
        if (e >= 0 && std::fabs(x[j]) < 1e8) {
            v = kxi_feas_round(x[j]);
            if (w.ip.ilb[e] != INT32_MIN) v = std::max(v, static_cast<double>(w.ip.ilb[e]));
            if (w.ip.iub[e] != INT32_MAX) v = std::min(v, static_cast<double>(w.ip.iub[e]));
        }
        xr[j] = v;
        if (v != x[j]) changed = true;
    }
    int nerr = err ? 1 : 0;
    if (KXcalSlacks(model, x, slacks, nullptr, 0, 0)) ++nerr;
    mip->mip_obj = obj;
    if (nerr_out) *nerr_out = nerr;
    if (nerr) return 0;
    double v = std::max(bound_viol, do_slack_feas(slacks, &w.lp));

    if (try_rounded && changed) {
        int err2 = 0;
        const double obj2 = KXcalObjective(model, xr, &err2);
        if (KXcalSlacks(model, xr, slacks, nullptr, 0, 0) || err2) return 0;
        const double v2 = do_slack_feas(slacks, &w.lp);
        const double s = model->obj_sense < 0 ? -1.0 : 1.0;
        if (v >= v2 && s * obj2 < s * obj + ztol * std::fabs(obj)) {
            std::copy(xr, xr + n, x);
            mip->mip_obj = obj2;
            v = v2;
        }
    }

    double iv = 0;
    for (int e = 0; e < w.ip.nint; ++e) {
        const int j = w.ip.intcol[e];
        if (std::fabs(x[j]) >= 1e8) continue;
        if (w.ip.iub[e] < w.ip.ilb[e])
            iv = std::max(iv, 1.0);
        else
            iv = std::max(iv, std::fabs(x[j] - kxi_feas_round(x[j])));
    }
    if (w.lp.ncone > 0) {
        const double cv = cones_violation(model, w.lp.ncone, x);
        if (cv > 0) v = std::max(v, cv);
    }
    *viol_out = v;
    *intviol_out = iv;
    return 1;
}

int mip_cal_round_feas_model(KXmodel model, const double *x, double *x_out, double *viol_out, double *obj_out,
                             int *nerr_out)
{
    if (viol_out) *viol_out = 0;
    if (nerr_out) *nerr_out = 0;
    const int n = model->n_vars, m = model->n_cons;
    double *work = nullptr;
    if (DoubleMalloc(&work, static_cast<uint64_t>(n + m) + 1, __FILE__, __LINE__)) return -1;
    double *slacks = work, *xr = work + m;
    for (int j = 0; j < n; ++j) {
        xr[j] = x[j];
        if (!model->var_type || model->var_type[j] == 'C' || std::fabs(x[j]) >= 1e8) continue;
        const double r = kxi_feas_round(x[j]);
        xr[j] = r + 1 - (model->lower[j] <= r ? 1 : 0) - (r > model->upper[j] ? 1 : 0);
    }
    if (KXcalSlacks(model, xr, slacks, nullptr, 0, 0)) {
        if (nerr_out) *nerr_out = 1;
        KXI_Free(&work);
        return 0;
    }
    double v = do_slack_feas_prob(slacks, model);
    int err = 0;
    const double obj = KXcalObjective(model, xr, &err);
    if (obj_out) *obj_out = obj;
    if (x_out) std::copy(xr, xr + n, x_out);
    if (model->n_cones > 0) {
        const double cv = cones_violation(model, model->n_cones, xr);
        if (cv > 0) v = std::max(v, cv);
    }
    if (viol_out) *viol_out = v;
    KXI_Free(&work);
    return 1;
}

} // extern "C"
