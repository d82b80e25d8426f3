// The trivial optimiser: a linear model without rows (every column at its
// best bound) or without columns (every row judged by its right-hand side).
#include <cmath>

#include "env/env.h"
#include "model/model.h"
#include "model/model_results.h"
#include "optimize/dispatch.h"
#include "simplex/splex_pam.h"

namespace {

enum { kBasicOptimal = 2, kOptimal = 1, kInfeasible = 3, kUnbounded = 4 };

/* Places column j at its bound; true when the objective is unbounded by it. */
bool place_column(KXmodel m, int j, double inf, int sense, double *x, int *st)
{
    const double c = m->obj_coef ? m->obj_coef[j] : 0.0;
    const double l = m->lower[j], u = m->upper[j];
    const double dir = sense * c; /* > 0: the objective wants the column small */
    if (dir < 0) {
        *x = u;
        *st = KX_BASTYPE_ATUP;
        return u >= inf;
    }
    if (dir > 0) {
        *x = l;
        *st = KX_BASTYPE_ATLO;
        return l <= -inf;
    }
    if (l <= -inf && u >= inf) {
        *x = 0.0;
        *st = KX_BASTYPE_FNUL;
    } else if (std::fabs(u) > std::fabs(l)) {
        *x = l;
        *st = KX_BASTYPE_ATLO;
    } else {
        *x = u;
        *st = KX_BASTYPE_ATUP;
    }
    return false;
}

bool row_violated(char type, double b, double tol)
{
    return (type == 'E' && std::fabs(b) > tol) || (type == 'G' && b > tol) || (type == 'L' && b < -tol);
}

}  // namespace

extern "C" int KXtrivialOptimizer(KXmodel m)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (!m->sol) {
        const int rc = KXallocateSolution(m);
        if (rc != 0) return rc;
    }
    const bool top = !kxi_is_internal_solve(m);
    ModelSolution *s = m->sol;
    const double inf = m->env ? m->env->envInfinity : KXI_INF;
    const double tol = m->SplexPam ? m->SplexPam->feastol : 1e-7;
    s->refac_ok = s->refac_stab = s->refac_total = 0;
    s->bar_iter = s->sim_iter = 0;
    s->pobj = m->obj_const;
    if (kxi_crossed_bounds_verdict(m)) {
        /* infeasible whatever the columns' costs; nothing is placed */
    } else if (m->n_vars > 0) {
        const int sense = m->obj_sense;
        if (sense != 1 && sense != -1) return KXERR_INVALID_OBJSENSE;
        for (int j = 0; j < m->n_vars; ++j) {
            double x = 0.0;
            int st = 0;
            s->dj[j] = m->obj_coef ? m->obj_coef[j] : 0.0;
            if (place_column(m, j, inf, sense, &x, &st)) {
                s->model_status = kUnbounded;
                s->primal_status = kUnbounded;
                s->dual_status = kInfeasible;
                s->pobj = sense > 0 ? -inf : inf;
            } else if (s->model_status != kUnbounded) {
                s->pobj += s->dj[j] * x;
            }
            s->x[j] = x;
            s->col_status[j] = st;
            /* A minimisation reports its dual objective and infeasibilities
             * as the maximisation does, so nothing stale remains. */
            s->dobj = s->pobj;
            s->pinfeas = s->dinfeas = 0.0;
        }
    } else {
        s->model_status = kBasicOptimal;
        s->pinfeas = s->dinfeas = 0.0;
        if (m->n_cons == 0) {
            s->dobj = m->obj_const;
        } else {
            double worst = 0.0;
            for (int i = 0; i < m->n_cons; ++i) {
                const double b = m->rhs[i];
                s->row_status[i] = i;
                s->slack[i] = b;
                s->y[i] = 0.0;
                if (row_violated(m->con_type[i], b, tol)) {
                    s->model_status = s->basic_status = kInfeasible;
                    s->primal_status = kInfeasible;
                    s->dual_status = kUnbounded;
                    if (std::fabs(b) > worst) worst = std::fabs(b);
                }
            }
            s->pinfeas = worst;
            s->dobj = s->pobj;
        }
    }
    if (s->model_status != kInfeasible && s->model_status != kUnbounded) {
        s->model_status = s->basic_status = kBasicOptimal;
        s->primal_status = kBasicOptimal;
        s->dual_status = kOptimal;
    }
    int rc = 0;
    s->in_final_cb = 1;
    if (m->callback) {
        if (kxi_progress_check(m, KXLOC_PRIMAL, top) < 0)
            rc = KXERR_USER_INTERRUPT;
        else if (m->callback && kxi_progress_check(m, KXLOC_PRIMAL, top) < 0)
            rc = KXERR_USER_INTERRUPT;
    }
    s->in_final_cb = 0;
    return rc;
}
