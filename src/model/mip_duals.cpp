/* Dual information of a MIP incumbent (from the LP with the integer
 * columns fixed, computed once and kept in the MIP record), solution
 * vectors by kind, and the status texts. */
#include <cstring>

#include "env/memory.h"
#include "model/model.h"
#include "model/query_common.h"
#include "model/query_standins.h"
#include "model/solution_query.h"
#include "simplex/splex_pam.h"

namespace {

void drop_fixed(MIPSolution *mip)
{
    KXI_Free(&mip->mip_row_status);
    KXI_Free(&mip->mip_col_status);
    KXI_Free(&mip->mip_y);
    KXI_Free(&mip->mip_dj);
}

/* Makes sure the four fixed-LP arrays hold the results; 0 or a code. */
int ensure_fixed(KXmodel m, bool present)
{
    MIPSolution *mip = m->mipsol;
    if (present) return 0;
    const uint64_t rows = static_cast<uint64_t>(m->n_cons > 0 ? m->n_cons : 0) + 1;
    const uint64_t cols = static_cast<uint64_t>(m->n_vars > 0 ? m->n_vars : 0) + 1;
    if (!mip->mip_row_status && IntMalloc(&mip->mip_row_status, rows, "clib/base/query", __LINE__)) return 2001;
    if (!mip->mip_col_status && IntMalloc(&mip->mip_col_status, cols, "clib/base/query", __LINE__)) return 2001;
    if (!mip->mip_y && DoubleMalloc(&mip->mip_y, rows, "clib/base/query", __LINE__)) return 2001;
    if (!mip->mip_dj && DoubleMalloc(&mip->mip_dj, cols, "clib/base/query", __LINE__)) return 2001;
    const int rc =
        KXgetDualMIPsolution(m, nullptr, mip->mip_y, mip->mip_dj, mip->mip_col_status, mip->mip_row_status);
    if (rc) {
        drop_fixed(m->mipsol);
        return rc;
    }
    return 0;
}

int mip_checks(KXmodel m)
{
    if (!m->mipsol) return 2009;
    if (!kxi_status_has_solution(m->mipsol->MIPstatus)) return 2009;
    return 0;
}

}  // namespace

int KXgetMIPDualSolution(KXmodel model, double *y)
{
    if (!model || !y) return 2010;
    if (int rc = mip_checks(model)) return rc;
    if (int rc = ensure_fixed(model, model->mipsol->mip_y != nullptr)) return rc;
    if (model->n_cons > 0) std::memcpy(y, model->mipsol->mip_y, sizeof(double) * static_cast<size_t>(model->n_cons));
    return 0;
}

int KXgetMIPReducedCosts(KXmodel model, double *d)
{
    if (!model || !d) return 2010;
    if (int rc = mip_checks(model)) return rc;
    if (int rc = ensure_fixed(model, model->mipsol->mip_dj != nullptr)) return rc;
    if (model->n_vars > 0) std::memcpy(d, model->mipsol->mip_dj, sizeof(double) * static_cast<size_t>(model->n_vars));
    return 0;
}

int KXgetMIPBasis(KXmodel model, int *cbas, int *rbas)
{
    if (!model || (!cbas && !rbas)) return 2010;
    if (int rc = mip_checks(model)) return rc;
    const MIPSolution *mip = model->mipsol;
    if (int rc = ensure_fixed(model, mip->mip_row_status && mip->mip_col_status)) return rc;
    if (cbas && model->n_vars > 0)
        std::memcpy(cbas, model->mipsol->mip_col_status, sizeof(int) * static_cast<size_t>(model->n_vars));
    if (rbas && model->n_cons > 0)
        std::memcpy(rbas, model->mipsol->mip_row_status, sizeof(int) * static_cast<size_t>(model->n_cons));
    return 0;
}

int KXgetSolution(KXmodel model, int kind, double *x)
{
    if (!model || !x) return 2010;
    const ModelSolution *s = model->sol;
    if (!s || s->model_status == KX_STATUS_INFORUNB || model->model_state == KXI_STATUS_UNLOADED ||
        s->primal_status == KXI_STATUS_UNLOADED || model->busy < 0)
        return 2009;
    if (kind < 11 || kind > 18) return 2024;
    const bool ipmsol = model->SplexPam && model->SplexPam->ipmsol;
    const bool quad = model->qc_nnz > 0;
    if (kind <= 14 && (ipmsol || s->basic_status == KXI_STATUS_UNLOADED)) return 2009;
    if (kind >= 15 && !ipmsol && !quad && s->ipm_status == KXI_STATUS_UNLOADED) return 2009;
    const bool separate = !ipmsol && !quad;
    const int base = kind >= 15 ? kind - 4 : kind;
    const bool barrier = kind >= 15 && separate;
    const double *src = nullptr;
    int len = 0;
    switch (base) {
    case 11: src = barrier ? s->ipm_x : s->x; len = model->n_vars; break;
    case 12: src = barrier ? s->ipm_y : s->y; len = kxi_query_result_rows(model); break;
    case 13: src = barrier ? s->ipm_slack : s->slack; len = kxi_query_result_rows(model); break;
    default: src = barrier ? s->ipm_dj : s->dj; len = model->n_vars; break;
    }
    if (len > 0 && !src) return 2009;
    if (len > 0) std::memcpy(x, src, sizeof(double) * static_cast<size_t>(len));
    return 0;
}

int KXgetSolution2(KXmodel model, int solver, int *model_status, int *primal_status, int *dual_status,
                   int *basis_status, int *cbas, int *rbas, double *x, double *s, double *y, double *d, double *pobj,
                   double *dobj, double *pinf, double *dinf)
{
    int rc = KXgetSolutionInfo(model, nullptr, nullptr, nullptr, nullptr, nullptr, primal_status, dual_status,
                               basis_status, pobj, dobj, pinf, dinf);
    if (rc) return rc;
    if (model_status && (rc = KXgetInfo(model, KX_IINFO_MODEL_STATUS, model_status))) return rc;
    if ((rc = KXgetBasis(model, cbas, rbas))) return rc;
    const int off = solver == -1 ? 4 : 0;
    if ((rc = KXgetSolution(model, 11 + off, x))) return rc;
    if ((rc = KXgetSolution(model, 12 + off, y))) return rc;
    if ((rc = KXgetSolution(model, 13 + off, s))) return rc;
    return KXgetSolution(model, 14 + off, d);
}

const char *kxi_get_model_szstatus(int status)
{
    static const char *const texts[] = {"OPTIMAL",  "BASIC OPTIMAL",   "INFEASIBLE",      "UNBOUNDED",
                                        "FEASIBLE", "INFEASIBLE OR UNBOUNDED", "NEAR OPTIMAL", "LOCAL OPTIMAL",
                                        "LOCAL INFEASIBLE", "CUTOFF", "NUMERICAL ERROR", "UNKNOWN",
                                        "UNLOADED", "LOADED", "BOUNDED"};
    if (status < 1 || status > 15) return "N/A";
    return texts[status - 1];
}
