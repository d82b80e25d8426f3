/* Solution queries: copy the results of the last solve out of the
 * continuous record `sol` and the MIP record `mipsol`.  Nothing is computed
 * here; a call that fails writes nothing. */
#include <cstring>

#include "model/model.h"
#include "model/query_common.h"
#include "model/solution_query.h"

namespace {

enum : unsigned {
    T_RECORD = 1,     /* sol exists */
    T_NOT_INFORUNB = 2, /* model_status is not 6 */
    T_MODEL = 8,      /* model_state is not 13 */
    T_SOLSTATUS = 16, /* primal_status is not 13 */
    T_LOCK = 32       /* busy is not negative */
};

constexpr unsigned kAllTests = T_RECORD | T_NOT_INFORUNB | T_MODEL | T_SOLSTATUS | T_LOCK;

/* 0 when the record passes the tests asked for, else 2009. */
int sol_available(const KXmodelRec *m, unsigned tests)
{
    const ModelSolution *s = m->sol;
    if (!s) return 2009;
    if ((tests & T_NOT_INFORUNB) && s->model_status == KX_STATUS_INFORUNB) return 2009;
    if ((tests & T_MODEL) && m->model_state == KXI_STATUS_UNLOADED) return 2009;
    if ((tests & T_SOLSTATUS) && s->primal_status == KXI_STATUS_UNLOADED) return 2009;
    if ((tests & T_LOCK) && m->busy < 0) return 2009;
    return 0;
}

int copy_doubles(double *out, const double *src, int n)
{
    if (n > 0) std::memcpy(out, src, sizeof(double) * static_cast<size_t>(n));
    return 0;
}

/* The shared body of the vector copies. */
int copy_sol_vector(KXmodel m, double *out, const double *src, int n, bool empty_ok)
{
    if (!m || !out) return 2010;
    if (int rc = sol_available(m, kAllTests)) return rc;
    if (!src && !(empty_ok && n == 0)) return 2009;
    return copy_doubles(out, src, n);
}

}  // namespace

int KXgetObjective(KXmodel model, double *obj)
{
    if (!model || !obj) return 2010;
    if (int rc = sol_available(model, T_RECORD | T_NOT_INFORUNB | T_MODEL | T_LOCK)) return rc;
    *obj = model->sol->pobj;
    return 0;
}

int KXgetPrimalSolution(KXmodel model, double *x)
{
    if (!model) return 2010;
    return copy_sol_vector(model, x, model->sol ? model->sol->x : nullptr, model->n_vars, true);
}

int KXgetDualSolution(KXmodel model, double *y)
{
    if (!model) return 2010;
    return copy_sol_vector(model, y, model->sol ? model->sol->y : nullptr, kxi_query_result_rows(model), false);
}

int KXgetSlacks(KXmodel model, double *s)
{
    if (!model) return 2010;
    return copy_sol_vector(model, s, model->sol ? model->sol->slack : nullptr, model->n_cons, false);
}

int KXgetReducedCosts(KXmodel model, double *d)
{
    if (!model) return 2010;
    return copy_sol_vector(model, d, model->sol ? model->sol->dj : nullptr, model->n_vars, false);
}

int KXgetReducedCostsCone(KXmodel model, double *d)
{
    if (!model || !d) return 2010;
    if (int rc = sol_available(model, kAllTests)) return rc;
    if (!model->sol->dj) return 2009;
    if (model->n_cones <= 0) {
        for (int j = 0; j < model->n_vars; ++j) d[j] = 0.0;
        return 0;
    }
    if (!model->sol->cone_dj) return 2009;
    return copy_doubles(d, model->sol->cone_dj, model->n_vars);
}

int KXgetSDPSolution(KXmodel model, double *X, double *Z)
{
    if (!model || !X || !Z) return 2010;
    if (int rc = sol_available(model, kAllTests)) return rc;
    const ModelSolution *s = model->sol;
    if (!s->y) return 2009;
    if (model->nPOSD <= 0) return 2009;
    if (s->posd_len > 0 && (!s->posd_x || !s->posd_y)) return 2009;
    copy_doubles(X, s->posd_x, s->posd_len);
    return copy_doubles(Z, s->posd_y, s->posd_len);
}

int KXgetBasis(KXmodel model, int *cbas, int *rbas)
{
    if (!model) return 2010;
    if (int rc = sol_available(model, T_RECORD | T_MODEL | T_LOCK)) return rc;
    const ModelSolution *s = model->sol;
    if (s->basic_status == KXI_STATUS_UNLOADED) return 2009;
    const int rows = kxi_query_result_rows(model);
    if (cbas && model->n_vars > 0 && !s->col_status) return 2009;
    if (rbas && rows > 0 && !s->row_status) return 2009;
    if (cbas && model->n_vars > 0) std::memcpy(cbas, s->col_status, sizeof(int) * static_cast<size_t>(model->n_vars));
    if (rbas && rows > 0) std::memcpy(rbas, s->row_status, sizeof(int) * static_cast<size_t>(rows));
    return 0;
}

int KXgetSolutionStatus(KXmodel model, int *status)
{
    if (!model) return 2010;
    if (int rc = sol_available(model, T_RECORD | T_LOCK)) return rc;
    if (status) *status = model->sol->primal_status;
    return 0;
}

int KXgetErrorRowIndex(KXmodel model, int *row)
{
    if (!model || !row) return 2010;
    if (!model->sol || model->sol->model_status != KX_STATUS_NUMERICAL_ERROR) return 2009;
    *row = model->sol->error_row;
    return 0;
}

int KXgetMIPSolution(KXmodel model, double *obj, double *x)
{
    if (!model) return 2010;
    const MIPSolution *mip = model->mipsol;
    if (!mip || !mip->x || model->busy < 0 || !kxi_status_has_solution(mip->MIPstatus)) return 2009;
    if (obj) *obj = mip->mip_obj;
    if (x) copy_doubles(x, mip->x, model->n_vars);
    return 0;
}

int KXgetMIPPrimalSolution(KXmodel model, double *x)
{
    if (!model || !x) return 2010;
    return KXgetMIPSolution(model, nullptr, x);
}

int KXgetMIPObjective(KXmodel model, double *obj)
{
    if (!model || !obj) return 2010;
    return KXgetMIPSolution(model, obj, nullptr);
}

int KXgetMIPSolutionStatus(KXmodel model, int *status)
{
    if (!model) return 2010;
    if (!model->mipsol) return 2009;
    if (status) *status = kxi_mip_reported_status(model->mipsol);
    return 0;
}

int KXgetObjBestBound(KXmodel model, double *bound)
{
    if (!model) return 2010;
    return KXgetCurrentMIPSolutionInfo(model, nullptr, nullptr, bound, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}
