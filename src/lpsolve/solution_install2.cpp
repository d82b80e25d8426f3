/* Installation of a solution that the simplex-own presolve's postsolve
 * produced for the LP before the presolve: values and basis statuses, no
 * duals. */
#include <cmath>

#include "lpsolve/spx_driver.h"
#include "model/model.h"
#include "model/model_results.h"
#include "simplex/splex_pam.h"

namespace {

constexpr double kInf = 1e30;

} // namespace

extern "C" {

int putsolution2(KXmodel model, const double *x, const int *basis)
{
    if (!model || !x || !basis) return KXERR_ILLEGAL_NULL_POINTER;
    if (!model->sol || model->sol->cols_cap < model->n_vars || model->sol->rows_cap < model->n_cons) {
        const int r = model->sol ? KXreallocateSolution(model) : KXallocateSolution(model);
        if (r) return r;
    }
    ModelSolution *S = model->sol;
    glp *g = model->glp;
    const int n = model->n_vars, m = model->n_cons;
    const double tol = g ? g->reps : (model->SplexPam ? model->SplexPam->feastol : 1e-7);

    /* 2. statuses by the state of the reduced instance */
    S->basic_status = 14;
    S->dual_status = 14;
    double objval = model->obj_const;
    for (int j = 0; j < n; ++j) objval += model->obj_coef[j] * x[j];
    if (g) {
        switch (g->xstat) {
        case XSTAT_OPT:
            S->pobj = objval;
            g->pobj = g->dobj = objval;
            S->primal_status = 1;
            break;
        case XSTAT_INF:
            S->primal_status = 3;
            S->pobj = g->pinf_rec[0];
            break;
        case XSTAT_UNB:
            S->primal_status = 4;
            S->pobj = -model->obj_sense * kInf;
            break;
        default: break;
        }
    }

    /* 3. values and column violations */
    double pabs = 0.0, prel = 0.0;
    for (int j = 0; j < n; ++j) {
        const double xj = x[j], l = model->lower[j], u = model->upper[j];
        S->x[j] = xj;
        double v = 0.0, b = 0.0;
        if (xj < l) {
            v = l - xj;
            b = l;
        } else if (xj > u) {
            v = xj - u;
            b = u;
        }
        if (v > 0.0) {
            if (v > pabs) pabs = v;
            if (v / (std::fabs(b) + 1.0) > prel) prel = v / (std::fabs(b) + 1.0);
        }
    }

    /* 4. no duals */
    for (int i = 0; i < m; ++i) S->y[i] = 0.0;

    /* 5. slacks and row violations; the slack of a 'G' row is its surplus */
    for (int i = 0; i < m; ++i) {
        const double s = x[n + i];
        const char type = model->con_type[i];
        S->slack[i] = s;
        double v = 0.0;
        if (type == 'G' && s < 0.0) v = -s;
        else if ((type == 'L' && s < 0.0) || type == 'E') v = std::fabs(s);
        if (v > 0.0) {
            if (v > pabs) pabs = v;
            const double r = v / (std::fabs(model->rhs[i]) + 1.0);
            if (r > prel) prel = r;
        }
    }
    if (g) {
        g->pinf_rec[0] = pabs;
        g->pinf_rec[1] = prel;
        g->dinf_rec[0] = 1.0;
    }
    S->pinfeas = prel;

    /* 6. reduced costs */
    for (int j = 0; j < n; ++j) S->dj[j] = model->obj_coef[j];

    /* 7. column statuses; a nonbasic column away from its bounds is marked
     * free nonbasic in the record */
    for (int j = 0; j < n; ++j) {
        const double l = model->lower[j], u = model->upper[j];
        const bool lfin = l > -kInf, ufin = u < kInf;
        int b = basis[j];
        if (!lfin && ufin && (b == -1 || b == -2)) {
            b = b == -1 ? -2 : -1;
        } else if (b == -3 || b == -5) {
            b = -3;
        } else if (b == -4) {
            b = -1;
        } else if (b < -5) {
            b = S->col_status[j];
        }
        if (basis[j] < 0 && l != u) {
            const double xj = x[j];
            bool away;
            if (!lfin && !ufin) away = std::fabs(xj) > tol;
            else away = (!lfin || std::fabs(xj - l) > 10.0 * tol) && (!ufin || std::fabs(xj - u) > 10.0 * tol);
            if (away) b = -3;
        }
        S->col_status[j] = b;
    }

    /* 8. row statuses */
    for (int i = 0; i < m; ++i) {
        const int b = basis[n + i];
        const char type = model->con_type[i];
        if (b == -2) {
            if (type != 'E') return KXERR_INTERNAL_ERROR;
            S->row_status[i] = -1;
        } else if (b == -4 || (b == -3 && type == 'N')) {
            S->row_status[i] = -1;
        } else if (b < -1) {
            return KXERR_INTERNAL_ERROR;
        } else {
            S->row_status[i] = b;
        }
    }
    return 0;
}

} // extern "C"
