/* The node LP solution record: objective, primal values, slacks, reduced
 * costs and duals of the working model, cleaned of numerically tiny
 * reduced costs, with the interior-point result when asked for. */
#include "mip/nodes/solution.h"

#include <cmath>
#include <vector>

#include "env/memory.h"
#include "mip/bnb/bnb.h"
#include "mip/cut_pool_standin.h"
#include "model/model.h"
#include "simplex/splex_pam.h"

namespace {

bool use_position_rule(KXmodel model)
{
    int qc = 0, cone = 0, nlp = 0, nlpobj = 0;
    if (KXgetDimensions(model, nullptr, nullptr, nullptr, nullptr, &qc, &cone, &nlp, &nlpobj, nullptr, nullptr,
                        nullptr) == 0 &&
        (qc || cone || nlp || nlpobj))
        return true;
    return model->SplexPam && model->SplexPam->ipmsol;
}

void clean_by_position(solution *sol, KXmodel model, double s)
{
    double ft = 0.0;
    KXgetModelDouParameter(model, KX_DPARAM_SOLVER_FEASTOL, &ft);
    for (int j = 0; j < sol->n; ++j) {
        const double d = sol->dj[j] * s;
        if (std::fabs(d) >= 1e-8) continue;
        const double lb = model->lower[j], ub = model->upper[j], x = sol->x[j];
        const bool inside = x > lb + ft && x < ub - ft;
        if (inside || (x >= ub - ft && d > 0) || (x <= lb + ft && d < 0)) sol->dj[j] = 0.0;
    }
}

void clean_by_basis(solution *sol, KXmodel model, double s, const int *cstat, const int *rstat)
{
    for (int j = 0; j < sol->n; ++j) {
        if (model->lower[j] == model->upper[j]) continue;
        const double d = sol->dj[j] * s;
        if (std::fabs(d) >= 1e-8) continue;
        const int st = cstat[j];
        if (st >= 0 || st == -3 || st == -4 || (st == -2 && d > 0) || (st == -1 && d < 0)) sol->dj[j] = 0.0;
    }
    for (int i = 0; i < sol->m; ++i)
        if (rstat[i] >= 0) sol->dual[i] = 0.0;
}

void load_ipm(solution *sol, bnb *b, double sense)
{
    KXmodel model = b->model;
    int status = 13;
    if (KXgetInfo(model, KX_IINFO_IPM_STATUS, &status) || status == 13 || status == 14) {
        sol->has_ipm = 0;
        return;
    }
    const int n = sol->n, m = sol->m;
    if (!sol->ipm_x) {
        int ncuts = 0;
        KXgetCutsInfo(model, &ncuts, nullptr);
        if (KX_CALLOC(DoubleCalloc, sol->ipm_x, 2LL * n + m + 1) ||
            KX_CALLOC(DoubleCalloc, sol->ipm_dual, static_cast<long long>(m) + ncuts + 1)) {
            KXI_Free(&sol->ipm_x);
            sol->want_ipm = sol->has_ipm = 0;
            return;
        }
        sol->ncuts = ncuts;
        sol->ipm_slack = sol->ipm_x + n;
        sol->ipm_dj = sol->ipm_slack + m;
    }
    sol->ipm_status = status;
    KXgetInfo(model, KX_DINFO_IPM_POBJ, &sol->ipm_pobj);
    KXgetInfo(model, KX_DINFO_IPM_DOBJ, &sol->ipm_dbound);
    KXgetInfo(model, KX_DINFO_IPM_PINFEAS, &sol->ipm_pinf);
    KXgetInfo(model, KX_DINFO_IPM_DINFEAS, &sol->ipm_dinf);
    KXgetSolution(model, 15, sol->ipm_x);
    KXgetSolution(model, 18, sol->ipm_dj);
    double dist = 0.0;
    for (int j = 0; j < n; ++j) {
        const double w = sol->ipm_dj[j];
        const double lb = model->lower[j], ub = model->upper[j];
        if (sense * w < 0) {
            if (ub < 1e30) sol->ipm_dbound -= w * ub;
        } else if (lb > -1e30) {
            sol->ipm_dbound -= w * lb;
        }
        const double dx = sol->ipm_x[j] - sol->x[j];
        dist += dx * dx;
    }
    sol->ipm_dist = std::sqrt(dist);
    KXgetSolution(model, 17, sol->ipm_slack);
    KXgetSolution(model, 16, sol->ipm_dual);
    sol->has_ipm = 1;
}

}  // namespace

int solution_initialize(solution *sol, int n, int m, int want_ipm)
{
    *sol = solution{};
    sol->n = n;
    sol->m = m;
    sol->want_ipm = want_ipm;
    if (KX_CALLOC(DoubleCalloc, sol->x, 2LL * n + 2LL * m + 1)) return KXERR_OUT_OF_MEMORY;
    sol->slack = sol->x + n;
    sol->dj = sol->slack + m;
    sol->dual = sol->dj + n;
    return 0;
}

void solution_unload(solution *sol)
{
    KXI_Free(&sol->x);
    KXI_Free(&sol->ipm_x);
    KXI_Free(&sol->ipm_dual);
    sol->slack = sol->dj = sol->dual = nullptr;
    sol->ipm_slack = sol->ipm_dj = nullptr;
    sol->has_ipm = 0;
}

int solution_load(solution *sol, bnb *b, int with_dj, int *col_status)
{
    KXmodel model = b->model;
    int objsense = 1;
    KXgetModelIntParameter(model, KX_IPARAM_OBJSENSE, &objsense);
    const double s = objsense == -1 ? -1.0 : 1.0;
    if (KXgetObjective(model, &sol->obj) || KXgetPrimalSolution(model, sol->x)) return KXERR_INTERNAL_ERROR;
    if (sol->slack) KXgetSlacks(model, sol->slack);
    KXgetSolutionInfo(model, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, &sol->pinf, &sol->dinf);
    KXgetInfo(model, KX_DINFO_COEF_RATIO, &sol->extra_a);
    KXgetInfo(model, KX_DINFO_BASIS_CONDEST, &sol->extra_b);
    int rc = 0;
    if (with_dj && sol->dj) {
        if (KXgetReducedCosts(model, sol->dj)) return KXERR_INTERNAL_ERROR;
        sol->cut_value = b->cut_value;
        sol->cut_flag = b->cut_flag;
        if (KXgetDualSolution(model, sol->dual)) return KXERR_INTERNAL_ERROR;
        if (col_status) {
            std::vector<int> rstat(static_cast<size_t>(sol->m) + 1);
            const int brc = use_position_rule(model) ? -1 : KXgetBasis(model, col_status, rstat.data());
            if (brc == 0) {
                clean_by_basis(sol, model, s, col_status, rstat.data());
            } else {
                clean_by_position(sol, model, s);
                if (brc > 0) rc = brc;
            }
        }
    }
    if (sol->want_ipm) load_ipm(sol, b, b->lpdata.objsign != 0.0 ? b->lpdata.objsign : s);
    return rc;
}
