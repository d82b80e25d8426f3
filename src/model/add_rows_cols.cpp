/* Appending rows (given row-wise) and columns (given column-wise) to a
 * loaded model, with everything derived from it brought up to date. */
#include <algorithm>

#include "korva.h"
#include "linalg/lmat.h"
#include "model/input_values.h"
#include "model/model_release.h"
#include "model/model_results.h"
#include "model/modify_names.h"
#include "model/modify_rules.h"
#include "model/modify_instruct.h"
#include "optimize/external_ops.h"
#include "model/in_use.h"

namespace {

bool row_type_ok(char t) { char c = static_cast<char>(t & ~0x02); return c == 'E' || c == 'L'; }
bool var_type_ok(char t) { return t == 'B' || t == 'C' || t == 'I'; }

/* Checks the new rows: types, starts, column indices, repeats.  Uses the
 * second third of workInts as marks and leaves it zero. */
int check_rows(KXmodel m, int n, const char *types, const int *beg, const int *cols)
{
    for (int i = 0; i < n; ++i)
        if (!row_type_ok(types[i])) return KXERR_INVALID_CONSTRAINT_TYPE;
    if (!beg) return 0;
    for (int i = 0; i < n; ++i)
        if (beg[i + 1] < beg[i] || beg[i] < 0) return KXERR_INVALID_COLUMN_LENGTHS;
    int *mark = m->workInts + m->n_vars;
    int rc = 0;
    for (int i = 0; i < n && rc == 0; ++i) {
        int p = beg[i];
        for (; p < beg[i + 1]; ++p) {
            const int j = cols[p];
            if (j < 0 || j >= m->n_vars) { rc = KXERR_INDEX_OUT_OF_RANGE; break; }
            if (mark[j]) { rc = KXERR_INDEX_DUPLICATE; break; }
            mark[j] = 1;
        }
        for (int q = beg[i]; q < p; ++q) mark[cols[q]] = 0;
    }
    return rc;
}

/* Places the new rows' entries column-wise after opening the room they need. */
int place_rows(KXmodel m, int n, const int *beg, const double *coef, const int *cols)
{
    const int nv = m->n_vars;
    int *count = m->workInts;
    int *list = m->workInts + 2 * nv;
    int listed = 0;
    for (int p = beg[0]; p < beg[n]; ++p) {
        const int j = cols[p];
        if (count[j]++ == 0) list[listed++] = j;
    }
    int64_t need = 0;
    for (int k = 0; k < listed; ++k) {
        const int j = list[k];
        const int room = m->col_beg[j + 1] - m->col_beg[j] - m->col_len[j];
        need += std::max(0, count[j] - room);
    }
    int rc = need > 0 ? KXaddEmptySpacesAcolumns(m, count) : 0;
    for (int k = 0; k < listed; ++k) count[list[k]] = 0;
    if (rc) return rc;
    for (int i = 0; i < n; ++i)
        for (int p = beg[i]; p < beg[i + 1]; ++p) {
            const int j = cols[p];
            const int s = m->col_beg[j] + m->col_len[j]++;
            m->row_ndx[s] = m->n_cons + i;
            m->coef[s] = coef[p];
            ++m->n_nonz;
        }
    return 0;
}

void destroy_nlp_copies(KXmodel m)
{
    lmat_destroy(&m->nlp_mat1);
    lmat_destroy(&m->nlp_mat2);
    lmat_destroy(&m->nlp_mat3);
}

int add_rows(KXmodel m, int n, const char *types, const char *const *names, const int *beg, const double *coef,
             const int *cols, const double *rhs)
{
    if (n < 0) return KXERR_PARAMETER_OUT_OF_RANGE;
    /* No rows to add to a model without data: nothing to bring up to date. */
    if (n == 0 && kxi_mod_no_data(m)) return 0;
    if (n > 0 && !types) return KXERR_ILLEGAL_NULL_POINTER;
    if (beg && n > 0 && (!coef || !cols)) return KXERR_ILLEGAL_NULL_POINTER;
    int rc = kxi_mod_work_ints(m);
    if (rc) return rc;
    rc = check_rows(m, n, types, beg, cols);
    if (rc) return rc;
    if (kxi_any_nan(rhs, n) || (beg && n > 0 && beg[n] > beg[0] && kxi_any_nan(coef + beg[0], beg[n] - beg[0])))
        return KXERR_VALUES_OUT_OF_RANGE;
    if (static_cast<int64_t>(m->n_cons) + n > m->n_cons_cap) {
        if (static_cast<int64_t>(m->n_cons) + n + 100 >= INT32_MAX) return KXERR_OUT_OF_MEMORY;
        rc = KXsetProbAllocSizes(m, -1, m->n_cons + n + 100, -1, -1, -1, -1);
        if (rc) return rc;
    }
    rc = kxi_mod_store_names(m, 1, n, names);
    if (rc) return rc;
    if (beg && n > 0) {
        rc = place_rows(m, n, beg, coef, cols);
        if (rc) return rc;
    }
    for (int i = 0; i < n; ++i) {
        const int r = m->n_cons + i;
        m->rhs[r] = rhs ? kxi_clip_inf(rhs[i]) : 0.0; /* beyond 1e30: no limit */
        if (m->row_range) m->row_range[r] = 0.0;
        m->con_type[r] = types[i];
        if (m->qc_row_map && r + 1 < m->qc_row_map_cap) m->qc_row_map[r + 1] = 0;
        if (m->nlp_row_flags) m->nlp_row_flags[r] = 0;
    }
    const int old_rows = m->n_cons;
    m->row_copy_valid = 0;
    m->model_state = KXI_STATUS_LOADED;
    m->n_cons += n;
    m->con_type[m->n_cons] = '\0';
    KXfreeRowMemory(m);
    kxi_model_drop_hash(&m->con_hash, &m->con_hash_ready);
    KXdeleteJacobian(m);
    if (m->sol) {
        rc = KXreallocateSolution(m);
        if (rc) return rc;
    }
    destroy_nlp_copies(m);
    if (ModelSolution *s = m->sol) {
        s->model_status = KXI_STATUS_LOADED;
        if (s->basic_status == 14 || s->basic_status == 2) {
            s->basic_status = KXI_STATUS_LOADED;
            for (int r = old_rows; r < m->n_cons; ++r) s->row_status[r] = r;
        }
        if (s->primal_status != KXI_STATUS_UNLOADED) s->primal_status = KXI_STATUS_UNKNOWN;
        s->method = 0;
    }
    KXIapplyPostModifyCommonTasks(m, KXI_POST_DROP_MIP);
    kxi_mod_free_presolve(m);
    int result = 0;
    external_solver_ops *ops = kxi_mod_outside(m);
    if (ops && ops->AddConstraints) {
        result = ops->AddConstraints(m, m->ext_task, n, types, nullptr, beg, coef, cols, rhs);
        kxi_mod_free_solver_memory(m, 1);
        result = kxi_mod_forwarded(m, result);
    } else {
        if (ops) kxi_mod_drop_outside(m);
        kxi_mod_free_solver_memory(m, 0);
    }
    kxi_mod_analysis_rule(m);
    m->cut_flag = 0;
    kxi_mod_stats_stale(m);
    return result;
}

/* Checks the new columns: types, starts, lengths and row indices. */
int check_cols(KXmodel m, int n, const char *types, const int *beg, const int *len, const int *rows)
{
    if (types)
        for (int i = 0; i < n; ++i)
            if (!var_type_ok(types[i])) return KXERR_PARAMETER_OUT_OF_RANGE;
    if (!beg) return 0;
    for (int i = 0; i < n; ++i) {
        if (beg[i] < beg[0] || beg[i + 1] < beg[i]) return KXERR_INVALID_COLUMN_LENGTHS;
        const int64_t l = len ? len[i] : beg[i + 1] - beg[i];
        if (l < 0 || beg[i] + l > beg[n]) return KXERR_INVALID_COLUMN_LENGTHS;
    }
    for (int i = 0; i < n; ++i) {
        const int l = len ? len[i] : beg[i + 1] - beg[i];
        for (int p = beg[i]; p < beg[i] + l; ++p)
            if (rows[p] < 0 || rows[p] >= m->n_cons) return KXERR_ROW_INDEX_OUT_OF_RANGE;
    }
    return 0;
}

int new_col_status(double lo, double up)
{
    if (lo <= -KXI_INF || std::abs(lo) > std::abs(up)) return up >= KXI_INF ? KX_BASTYPE_FNUL : KX_BASTYPE_ATUP;
    return KX_BASTYPE_ATLO;
}

int add_cols(KXmodel m, int n, const char *types, const char *const *names, const int *beg, const int *len,
             const double *coef, const int *rows, const double *cost, const double *lower, const double *upper)
{
    if (n < 1) return 0;
    if (beg && (!coef || !rows) && beg[n] > beg[0]) return KXERR_ILLEGAL_NULL_POINTER;
    int rc = check_cols(m, n, types, beg, len, rows);
    if (rc) return rc;
    if (kxi_any_nan(cost, n) || kxi_any_nan(lower, n) || kxi_any_nan(upper, n) ||
        kxi_any_nan_cols(coef, beg, len, n))
        return KXERR_VALUES_OUT_OF_RANGE;
    const int64_t new_nz = beg ? static_cast<int64_t>(beg[n]) - beg[0] : 0;
    const int nv = m->n_vars;
    if (static_cast<int64_t>(nv) + n + 100 >= INT32_MAX) return KXERR_OUT_OF_MEMORY;
    if (m->n_vars_cap < nv + n) {
        rc = KXsetProbAllocSizes(m, nv + n + 100, -1, -1, -1, -1, -1);
        if (rc) return rc;
    }
    if (!m->var_type && types) {
        if (kxi_resize(&m->var_type, 0, static_cast<uint64_t>(m->n_vars_cap))) return KXERR_OUT_OF_MEMORY;
        std::fill(m->var_type, m->var_type + nv + n, 'C');
    }
    const int64_t used = nv > 0 ? m->col_beg[nv] : 0;
    const int64_t need = used + new_nz;
    if (m->nnz_cap == 0 || m->nnz_cap < need) {
        const int64_t want = need + std::max<int64_t>(new_nz, 1000) + 100;
        if (want >= INT32_MAX) return KXERR_OUT_OF_MEMORY;
        rc = KXsetProbAllocSizes(m, -1, -1, -1, static_cast<int>(want), -1, -1);
        if (rc) return rc;
    }
    rc = kxi_mod_store_names(m, 0, n, names);
    if (rc) return rc;
    if (m->n_sc > 0 && m->sc_pos && m->sc_loading == 0) {
        if (kxi_resize(&m->sc_pos, static_cast<uint64_t>(nv), static_cast<uint64_t>(nv) + n))
            return KXERR_OUT_OF_MEMORY;
    }
    if (nv == 0) m->col_beg[0] = 0;
    for (int i = 0; i < n; ++i) {
        const int q = nv + i;
        if (m->nlp_obj_flags) m->nlp_obj_flags[q] = 0;
        if (m->nlp_col_len) {
            m->nlp_col_len[q] = 0;
            m->nlp_col_beg[q + 1] = m->nlp_col_beg[q];
        }
        if (m->cone_count) m->cone_count[q] = 0;
        m->obj_coef[q] = cost ? cost[i] : 0.0;
        m->lower[q] = lower ? lower[i] : 0.0;
        m->upper[q] = upper ? upper[i] : KXI_INF;
        if (m->var_type) m->var_type[q] = types ? types[i] : 'C';
        if (m->priority) m->priority[q] = 0;
        if (m->start_x) m->start_x[q] = 0.0;
        if (m->mip_start_x) m->mip_start_x[q] = 0.0;
        const int s = m->col_beg[q];
        int cnt = 0;
        if (beg) {
            cnt = len ? len[i] : beg[i + 1] - beg[i];
            for (int k = 0; k < cnt; ++k) {
                m->row_ndx[s + k] = rows[beg[i] + k];
                m->coef[s + k] = coef[beg[i] + k];
            }
        }
        m->col_beg[q + 1] = s + cnt;
        m->col_len[q] = cnt;
        m->n_nonz += cnt;
    }
    m->cols_sorted = 0;
    m->row_copy_valid = 0;
    m->n_vars += n;
    if (m->sol) {
        m->sol->model_status = KXI_STATUS_LOADED;
        (void)KXreallocateSolution(m);
    }
    if (!kxi_mod_in_mip(m)) {
        if (m->mipsol) (void)KXmipreallocateSolution(m);
        KXI_Free(&m->mip_start_x);
        KXI_Free(&m->mip_start_part_ndx);
        KXI_Free(&m->mip_start_part_val);
        m->n_mip_start_part = 0;
        KXI_Free(&m->start_part_ndx);
        KXI_Free(&m->start_part_val);
        m->n_start_part = 0;
    }
    if (m->gopsol) (void)KXgopreallocateSolution(m);
    KXI_Free(&m->start_x);
    destroy_nlp_copies(m);
    if (ModelSolution *s = m->sol) {
        if (s->basic_status == 14 || s->basic_status == 2) {
            s->basic_status = KXI_STATUS_LOADED;
            for (int q = nv; q < m->n_vars; ++q) s->col_status[q] = new_col_status(m->lower[q], m->upper[q]);
        }
        if (s->primal_status != KXI_STATUS_UNLOADED) s->primal_status = KXI_STATUS_UNKNOWN;
        if (s->model_status != KXI_STATUS_UNLOADED) s->model_status = KXI_STATUS_UNKNOWN;
    }
    m->conicTestCache = 0;
    kxi_model_drop_hash(&m->var_hash, &m->var_hash_ready);
    KXfreeRowMemory(m);
    KXdeleteJacobian(m);
    KXIapplyPostModifyCommonTasks(m, KXI_POST_DROP_MIP);
    kxi_mod_free_presolve(m);
    int result = 0;
    external_solver_ops *ops = kxi_mod_outside(m);
    if (ops && ops->AddVariables) {
        result = ops->AddVariables(m, m->ext_task, n, types, nullptr, beg, len, coef, rows, cost, lower, upper);
        kxi_mod_free_solver_memory(m, 1);
        result = kxi_mod_forwarded(m, result);
    } else {
        if (ops) kxi_mod_drop_outside(m);
        kxi_mod_free_solver_memory(m, 0);
    }
    KXdeleteBlockInfo(&m->block_info);
    const int listed = kxi_inst_add_variables(m, n, types, beg, len, coef, rows, cost, lower, upper);
    if (listed) result = listed;
    m->cut_flag = 0;
    kxi_mod_stats_stale(m);
    return result;
}

}  // namespace

extern "C" {

int KXaddConstraints(KXmodel m, int nNew, const char *types, const char *const *names, const int *rowBegin,
                     const double *coef, const int *cols, const double *rhs)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (int rc = kxi_model_in_use(m)) return rc;
    const int rc = add_rows(m, nNew, types, names, rowBegin, coef, cols, rhs);
    if (rc) {
        KXI_Free(&m->workInts);
        m->workIntsCap = 0;
    }
    return rc;
}

int KXaddVariables(KXmodel m, int nNew, const char *types, const char *const *names, const int *colBegin,
                   const int *colLen, const double *coef, const int *rows, const double *cost, const double *lower,
                   const double *upper)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (int rc = kxi_model_in_use(m)) return rc;
    return add_cols(m, nNew, types, names, colBegin, colLen, coef, rows, cost, lower, upper);
}

}  // extern "C"
