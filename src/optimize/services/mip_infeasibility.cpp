/* How far a point is from a feasible MIP solution of a loaded model: the
 * largest integrality violation and the largest bound or row violation. */
#include <cmath>

#include "env/memory.h"
#include "model/model.h"
#include "nlp/objective_slacks.h"

namespace {

constexpr double kInf = 1e30;
constexpr double kIntLimit = 1e8; /* larger values are not checked for integrality */

} // namespace

extern "C" int KXcalinfeasMIPsolution(KXmodel model, double *intInfeas, double *infeas, const double *x)
{
    if (!intInfeas || !infeas) return KXERR_ILLEGAL_NULL_POINTER;
    *intInfeas = 0.0;
    *infeas = 0.0;
    if (!model || model->model_state == 13 || model->busy < 0) return KXERR_INFO_NOT_AVAILABLE;
    if (!x) {
        const MIPSolution *ms = model->mipsol;
        if (!ms || !ms->x || (ms->MIPstatus != 1 && ms->MIPstatus != 2 && ms->MIPstatus != 5))
            return KXERR_INFO_NOT_AVAILABLE;
        x = ms->x;
    }
    const int n = model->n_vars, m = model->n_cons;
    double *slack = nullptr;
    if (DoubleCalloc(&slack, static_cast<uint64_t>(m) + 1, __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    int err = 0;
    (void)KXcalObjective(model, x, &err);

    double bound_viol = 0.0, int_viol = 0.0;
    bool nonfinite = false;
    for (int j = 0; j < n; ++j) {
        const double v = x[j];
        const bool integer = model->var_type && (model->var_type[j] == 'B' || model->var_type[j] == 'I');
        if (!std::isfinite(v)) {
            /* a NaN fails every comparison below and would pass as feasible */
            nonfinite = true;
            if (integer) int_viol = kInf;
            continue;
        }
        const double l = model->lower[j], u = model->upper[j];
        const double viol = v < l ? l - v : (v > u ? v - u : 0.0);
        if (viol > bound_viol) bound_viol = viol;
        if (integer && std::fabs(v) < kIntLimit) {
            const double t = std::trunc(v);
            double f = v - t;
            if (f >= 0.5) f = v - (t + 1.0);
            else if (f < -0.5) f = v - (t - 1.0);
            if (std::fabs(f) > int_viol) int_viol = std::fabs(f);
        }
    }
    *intInfeas = int_viol;
    if (nonfinite) {
        *infeas = kInf;
        KXI_Free(&slack);
        return 0;
    }
    const int serr = KXcalSlacks(model, x, slack, nullptr, 0, 0);
    if (err || serr) {
        *infeas = kInf;
        KXI_Free(&slack);
        return 0;
    }
    double row_viol = 0.0;
    for (int i = 0; i < m; ++i) {
        const char t = model->con_type[i];
        double v = 0.0;
        if (t == 'E') v = std::fabs(slack[i]);
        else if (t == 'L') v = -slack[i];
        else if (t == 'G') v = slack[i];
        if (v > row_viol) row_viol = v;
    }
    *infeas = bound_viol > row_viol ? bound_viol : row_viol;
    KXI_Free(&slack);
    return 0;
}
