/* Changing bounds, variable types, right-hand sides, constraint types, the
 * objective and its constant of a loaded model.  Every call checks all of
 * its entries (indices, letters, NaN values) before it changes anything. */
#include <cmath>

#include "env/memory.h"

#include "korva.h"
#include "model/input_values.h"
#include "model/instance_patch.h"
#include "model/model_release.h"
#include "model/model_results.h"
#include "model/modify_rules.h"
#include "model/modify_instruct.h"
#include "simplex/glp.h"
#include "model/in_use.h"

extern "C" void KXfreeSolverMemory(KXmodel model);

namespace {

bool bad_index(int k, int n) { return k < 0 || k >= n; }

int check_bounds(KXmodel m, int n, const int *cols, const double *values, const double *current, int *changed)
{
    *changed = 0;
    for (int k = 0; k < n; ++k) {
        const int j = cols[k];
        if (bad_index(j, m->n_vars)) return KXERR_INDEX_OUT_OF_RANGE;
        if (m->sc_loading == 0 && m->n_sc > 0 && m->sc_pos && m->sc_pos[j] > 0) return KXERR_VALUES_OUT_OF_RANGE;
        if (std::isnan(values[k])) return KXERR_VALUES_OUT_OF_RANGE;
        if (values[k] != current[j]) ++*changed;
    }
    return 0;
}

/* Basis statuses of nonbasic columns whose lower (lower = true) or upper
 * bound moves; the two rules are mirror images. */
void adjust_statuses(KXmodel m, int n, const int *cols, const double *values, bool lower)
{
    ModelSolution *s = m->sol;
    s->model_status = KXI_STATUS_LOADED;
    if (s->basic_status != KXI_STATUS_UNLOADED) {
        s->basic_status = KXI_STATUS_LOADED;
        for (int k = 0; k < n; ++k) {
            const int j = cols[k];
            const double v = values[k];
            const double lo = m->lower[j], up = m->upper[j];
            int &st = s->col_status[j];
            if (v == (lower ? lo : up) || st >= 0) continue;
            if (lo == up) {
                st = lower ? KX_BASTYPE_ATUP : KX_BASTYPE_ATLO;
            } else if (lower) {
                if (st == KX_BASTYPE_ATLO && v <= -KXI_INF) st = up < KXI_INF ? KX_BASTYPE_ATUP : KX_BASTYPE_FNUL;
                else if (st == KX_BASTYPE_FNUL && v > -KXI_INF) st = KX_BASTYPE_ATLO;
            } else {
                if (st == KX_BASTYPE_ATUP && v >= KXI_INF) st = lo > -KXI_INF ? KX_BASTYPE_ATLO : KX_BASTYPE_FNUL;
                else if (st == KX_BASTYPE_FNUL && v < KXI_INF) st = KX_BASTYPE_ATUP;
            }
        }
    }
    if (s->primal_status != KXI_STATUS_UNLOADED) s->primal_status = KXI_STATUS_UNKNOWN;
    s->method = 0;
}

int modify_bounds(KXmodel m, int n, const int *cols, const double *values, bool lower)
{
    double *target = lower ? m->lower : m->upper;
    if (!m || !target) return KXERR_ILLEGAL_NULL_POINTER;
    if (n <= 0) return 0;
    if (!cols || !values) return KXERR_ILLEGAL_NULL_POINTER;
    int changed = 0;
    int rc = check_bounds(m, n, cols, values, target, &changed);
    if (rc || changed == 0) return rc;
    if (auto *lb = static_cast<KXI_LinkedBounds *>(m->linkedBounds)) {
        double *copy = lower ? lb->lower : lb->upper;
        for (int k = 0; k < n; ++k)
            if (cols[k] < lb->n_cols && copy && lb->map) copy[lb->map[cols[k]]] = values[k];
    }
    m->model_state = KXI_STATUS_LOADED;
    if (m->sol) adjust_statuses(m, n, cols, values, lower);
    for (int k = 0; k < n; ++k)
        target[cols[k]] = lower ? std::fmax(values[k], -KXI_INF) : std::fmin(values[k], KXI_INF);
    kxi_inst_copy_bounds(m, n, cols, values, lower);
    if (lower) KXIapplyPostModifyCommonTasks(m, KXI_POST_MIP_UNKNOWN);
    kxi_mod_free_presolve(m);
    if (lower)
        rc = kxi_mod_forward_patch(
            m, [](const external_solver_ops *o) { return o->ModifyLowerBounds != nullptr; },
            [&](external_solver_ops *o) { return o->ModifyLowerBounds(m, m->ext_task, n, cols, values); });
    else
        rc = kxi_mod_forward_patch(
            m, [](const external_solver_ops *o) { return o->ModifyUpperBounds != nullptr; },
            [&](external_solver_ops *o) { return o->ModifyUpperBounds(m, m->ext_task, n, cols, values); });
    kxi_patch_bounds(m, n, cols, values, lower ? 1 : 0);
    if (!lower) KXIapplyPostModifyCommonTasks(m, KXI_POST_MIP_UNKNOWN);
    return rc;
}

}  // namespace

extern "C" {

int KXmodifyLowerBounds(KXmodel m, int n, const int *cols, const double *values)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    return modify_bounds(m, n, cols, values, true);
}

int KXmodifyUpperBounds(KXmodel m, int n, const int *cols, const double *values)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    return modify_bounds(m, n, cols, values, false);
}

int KXmodifyVariableType(KXmodel m, int n, const int *cols, const char *types)
{
    if (n == 0) return 0;
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (n < 0) return 0;
    if (!cols || !types) return KXERR_ILLEGAL_NULL_POINTER;
    const bool mip = kxi_mod_in_mip(m) != 0;
    const bool bounds = m->lower && m->upper;
    for (int k = 0; k < n; ++k) {
        const int j = cols[k];
        if (bad_index(j, m->n_vars)) return KXERR_INDEX_OUT_OF_RANGE;
        const char t = types[k];
        if (t != 'B' && t != 'C' && t != 'I') return KXERR_PARAMETER_OUT_OF_RANGE;
        if (t == 'B' && bounds && !mip && (m->upper[j] < 1.0 || m->lower[j] > 0.0)) return KXERR_VALUES_OUT_OF_RANGE;
        if (t == 'B' && bounds && !mip && (m->upper[j] > 1.0 || m->lower[j] < 0.0) && m->sc_loading == 0 &&
            m->n_sc > 0 && m->sc_pos && m->sc_pos[j] > 0)
            return KXERR_VALUES_OUT_OF_RANGE;
    }
    if (!m->var_type) {
        const int len = m->n_vars_cap > m->n_vars ? m->n_vars_cap : m->n_vars;
        if (kxi_resize(&m->var_type, 0, static_cast<uint64_t>(len > 0 ? len : 1))) return KXERR_OUT_OF_MEMORY;
        for (int j = 0; j < m->n_vars; ++j) m->var_type[j] = 'C';
    }
    int changed = 0;
    for (int k = 0; k < n; ++k) {
        const int j = cols[k];
        if (types[k] == 'B' && bounds && !mip) {
            const double one = 1.0, zero = 0.0;
            int rc = m->upper[j] > 1.0 ? KXmodifyUpperBounds(m, 1, &j, &one) : 0;
            if (rc == 0 && m->lower[j] < 0.0) rc = KXmodifyLowerBounds(m, 1, &j, &zero);
            if (rc) return rc;
        }
        if (m->var_type[j] != types[k]) ++changed;
        m->var_type[j] = types[k];
    }
    if (changed) kxi_mod_free_presolve(m);
    if (mip) return 0;
    if (changed && m->mipsol) KXmipdeleteSolution(&m->mipsol);
    kxi_mod_stats_stale(m);
    return 0;
}

int KXmodifyRHS(KXmodel m, int n, const int *rows, const double *values)
{
    if (n == 0) return 0;
    if (!m || !m->rhs) return KXERR_ILLEGAL_NULL_POINTER;
    kxi_mod_free_presolve(m);
    if (n < 0) return 0;
    if (!rows || !values) return KXERR_ILLEGAL_NULL_POINTER;
    bool beyond = false;
    for (int k = 0; k < n; ++k) {
        if (bad_index(rows[k], m->n_cons)) return KXERR_INDEX_OUT_OF_RANGE;
        if (std::isnan(values[k])) return KXERR_VALUES_OUT_OF_RANGE;
        beyond = beyond || std::fabs(values[k]) > KXI_INF;
    }
    /* A right-hand side at or beyond 1e30 means no limit, stored as +-1e30
     * like an infinite bound; the instance and the outside copy get the
     * stored values. */
    double *clipped = nullptr;
    if (beyond) {
        if (DoubleMalloc(&clipped, static_cast<uint64_t>(n), __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
        for (int k = 0; k < n; ++k) clipped[k] = kxi_clip_inf(values[k]);
        values = clipped;
    }
    for (int k = 0; k < n; ++k) m->rhs[rows[k]] = values[k];
    const int patched = kxi_patch_rhs(m, n, rows, values);
    const int rc = kxi_mod_forward_patch(
        m, [](const external_solver_ops *o) { return o->ModifyRHS != nullptr; },
        [&](external_solver_ops *o) { return o->ModifyRHS(m, m->ext_task, n, rows, values); });
    KXI_Free(&clipped);
    if (patched && m->glp) m->glp->dataChanged = m->glp->rowDataChanged = 1;
    kxi_mod_sol_std(m);
    KXIapplyPostModifyCommonTasks(m, KXI_POST_MIP_UNKNOWN);
    return rc;
}

int KXmodifyConstraintType(KXmodel m, int n, const int *rows, const char *types)
{
    if (n == 0) return 0;
    if (!m || !m->con_type) return KXERR_ILLEGAL_NULL_POINTER;
    if (n < 0) return 0;
    if (!rows || !types) return KXERR_ILLEGAL_NULL_POINTER;
    for (int k = 0; k < n; ++k) {
        if (bad_index(rows[k], m->n_cons)) return KXERR_INDEX_OUT_OF_RANGE;
        const char t = types[k];
        if (t != 'E' && t != 'G' && t != 'L' && t != 'N') return KXERR_PARAMETER_OUT_OF_RANGE;
    }
    bool rebuild = false;
    for (int k = 0; k < n; ++k) {
        const int i = rows[k];
        const char from = m->con_type[i];
        m->con_type[i] = types[k];
        if (!m->glp || from == types[k]) continue;
        const int r = kxi_patch_row_type(m, i, from, types[k]);
        rebuild = rebuild || r == 1;
    }
    kxi_inst_copy_row_types(m, n, rows, types);
    kxi_mod_free_presolve(m);
    const int rc = kxi_mod_forward_patch(
        m, [](const external_solver_ops *o) { return o->ModifyConstraintType != nullptr; },
        [&](external_solver_ops *o) { return o->ModifyConstraintType(m, m->ext_task, n, rows, types); });
    if (m->glp) {
        m->glp->dataChanged = m->glp->rowDataChanged = 1;
        if (rebuild) kxi_patch_drop_instance(m);
    }
    m->model_state = KXI_STATUS_LOADED;
    if (ModelSolution *s = m->sol) {
        s->model_status = KXI_STATUS_LOADED;
        if (s->basic_status != KXI_STATUS_UNLOADED) s->basic_status = KXI_STATUS_LOADED;
        if (s->primal_status != KXI_STATUS_UNLOADED) s->primal_status = KXI_STATUS_LOADED;
    }
    KXIapplyPostModifyCommonTasks(m, KXI_POST_MIP_UNKNOWN);
    return rc;
}

int KXmodifyObjective(KXmodel m, int n, const int *cols, const double *values)
{
    if (!m || !m->obj_coef) return KXERR_ILLEGAL_NULL_POINTER;
    if (n > 0 && (!cols || !values)) return KXERR_ILLEGAL_NULL_POINTER;
    for (int k = 0; k < n; ++k) {
        if (bad_index(cols[k], m->n_vars)) return KXERR_INDEX_OUT_OF_RANGE;
        if (std::isnan(values[k])) return KXERR_VALUES_OUT_OF_RANGE;
    }
    for (int k = 0; k < n; ++k) m->obj_coef[cols[k]] = values[k];
    m->model_state = KXI_STATUS_LOADED;
    if (n != 0) kxi_mod_free_presolve(m);
    const int rc = n <= 0 ? 0
                          : kxi_mod_forward_patch(
                                m, [](const external_solver_ops *o) { return o->ModifyObjective != nullptr; },
                                [&](external_solver_ops *o) {
                                    return o->ModifyObjective(m, m->ext_task, n, cols, values);
                                });
    if (n > 0) kxi_patch_costs(m, n, cols, values);
    KXdeleteJacobian(m);
    if (ModelSolution *s = m->sol) {
        if (s->basic_status != KXI_STATUS_UNLOADED) s->basic_status = KXI_STATUS_LOADED;
        if (s->primal_status != KXI_STATUS_UNLOADED) s->primal_status = KXI_STATUS_UNKNOWN;
        s->model_status = KXI_STATUS_UNKNOWN;
        s->method = 0;
    }
    KXIapplyPostModifyCommonTasks(m, KXI_POST_DROP_MIP);
    return rc;
}

int KXmodifyObjConstant(KXmodel m, double value)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (int rc = kxi_model_in_use(m)) return rc;
    if (std::isnan(value)) return KXERR_VALUES_OUT_OF_RANGE;
    const double shift = value - m->obj_const;
    if (ModelSolution *s = m->sol) {
        const int st = s->primal_status;
        if (st == 1 || st == 2 || st == 7 || st == 8 || st == 12) s->pobj += shift;
    }
    if (MIPSolution *ms = m->mipsol) {
        const int st = ms->MIPstatus;
        if (!kxi_mod_in_mip(m) && (st == 1 || st == 2 || st == 5 || st == 8)) ms->mip_obj += shift;
    }
    m->obj_const = value;
    kxi_mod_free_presolve(m);
    if (m->ext_task)
        return kxi_mod_forward_patch(
            m, [](const external_solver_ops *o) { return o->ModifyObjConstant != nullptr; },
            [&](external_solver_ops *o) { return o->ModifyObjConstant(m, m->ext_task, value); });
    KXfreeSolverMemory(m);
    return 0;
}

}  // extern "C"
