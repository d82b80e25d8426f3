/* Setting and deleting the coefficients of one column in given rows.  The
 * column's row indices are kept ascending; the positions of its nonlinear
 * entries follow the entries they belong to. */
#include <algorithm>

#include "korva.h"
#include "model/input_values.h"
#include "model/model_load.h"
#include "model/model_release.h"
#include "model/modify_rules.h"

namespace {

/* Position of row r in column j (or of the first entry past it), searching
 * on from *cursor while the requested rows ascend.  Entries marked by one's
 * complement compare by their row. */
int seek(KXmodel m, int j, int r, int *cursor, int *prev)
{
    const int beg = m->col_beg[j];
    const int end = beg + m->col_len[j];
    int p = (r > *prev) ? *cursor : beg;
    while (p < end) {
        int row = m->row_ndx[p];
        if (row < 0) row = ~row;
        if (row >= r) break;
        ++p;
    }
    *cursor = p;
    *prev = r;
    return p;
}

bool row_at(KXmodel m, int p, int j, int r)
{
    if (p >= m->col_beg[j] + m->col_len[j]) return false;
    const int row = m->row_ndx[p];
    return (row < 0 ? ~row : row) == r;
}

/* Tail of both calls. */
void after_change(KXmodel m)
{
    KXdeleteJacobian(m);
    m->row_copy_valid = 0;
    if (m->cut_pool) m->cut_flag = 0;
}

int insert_missing(KXmodel m, int j, int n, const int *rows, const double *values, const int *found, int missing)
{
    const int nv = m->n_vars;
    const int room = m->col_beg[j + 1] - m->col_beg[j] - m->col_len[j];
    if (missing > room) {
        const int d = missing - room;
        if (static_cast<int64_t>(m->col_beg[nv]) + d > m->nnz_cap) {
            if (static_cast<int64_t>(m->nnz_cap) + d + 100 >= INT32_MAX) return KXERR_OUT_OF_MEMORY;
            const int rc = KXsetProbAllocSizes(m, -1, -1, -1, m->nnz_cap + d + 100, -1, -1);
            if (rc) return rc;
        }
        for (int p = m->col_beg[nv] - 1; p >= m->col_beg[j + 1]; --p) {
            m->row_ndx[p + d] = m->row_ndx[p];
            m->coef[p + d] = m->coef[p];
        }
        for (int k = j + 1; k <= nv; ++k) m->col_beg[k] += d;
    }
    const bool nlp = m->nlp_nnz != 0 && m->nlp_col_len && m->nlp_col_len[j] != 0;
    int cursor = m->col_beg[j], prev = -1;
    for (int i = 0; i < n; ++i) {
        if (found[i]) continue;
        const int r = rows[i];
        const int p = seek(m, j, r, &cursor, &prev);
        const int end = m->col_beg[j] + m->col_len[j];
        for (int q = end; q > p; --q) {
            m->row_ndx[q] = m->row_ndx[q - 1];
            m->coef[q] = m->coef[q - 1];
        }
        m->row_ndx[p] = r;
        m->coef[p] = values ? values[i] : 0.0;
        ++m->col_len[j];
        ++m->n_nonz;
        if (nlp) {
            const int rel = p - m->col_beg[j];
            int *pos = m->nlp_row_ndx + m->nlp_col_beg[j];
            for (int k = 0; k < m->nlp_col_len[j]; ++k)
                if (pos[k] >= rel) ++pos[k];
        }
    }
    return 0;
}

}  // namespace

extern "C" {

int KXmodifyAj(KXmodel m, int j, int n, const int *rows, const double *values)
{
    if (!m || (!rows && n > 0)) return KXERR_ILLEGAL_NULL_POINTER;
    if (j < 0 || j >= m->n_vars) return KXERR_INDEX_OUT_OF_RANGE;
    for (int i = 0; i < n; ++i)
        if (rows[i] < 0 || rows[i] >= m->n_cons) return KXERR_INDEX_OUT_OF_RANGE;
    if (n > 0 && kxi_any_nan(values, n)) return KXERR_VALUES_OUT_OF_RANGE;
    int rc = 0;
    if (n > 0) {
        /* rows repeated in the list: marks per row, then cleared */
        rc = kxi_mod_work_ints_at_least(m, m->n_cons + n);
        if (rc) return rc;
        int *mark = m->workInts;
        for (int i = 0; i < n && rc == 0; ++i) {
            if (mark[rows[i]]) rc = KXERR_INDEX_DUPLICATE;
            mark[rows[i]] = 1;
        }
        for (int i = 0; i < n; ++i) mark[rows[i]] = 0;
        if (rc) return rc;
    }
    if (!m->cols_sorted) {
        rc = KXtransposeA(m);
        if (rc) return rc;
    }
    if (n > 0) {
        int *found = m->workInts + m->n_cons;
        int cursor = m->col_beg[j], prev = -1, missing = 0;
        for (int i = 0; i < n; ++i) {
            const int p = seek(m, j, rows[i], &cursor, &prev);
            if (row_at(m, p, j, rows[i])) {
                m->coef[p] = values ? values[i] : 0.0;
                found[i] = 1;
            } else {
                ++missing;
            }
        }
        if (missing) rc = insert_missing(m, j, n, rows, values, found, missing);
        std::fill(found, found + n, 0);
        if (rc) return rc;
    }
    after_change(m);
    kxi_mod_sol_std(m);
    kxi_mod_free_presolve(m);
    rc = kxi_mod_forward_rebuild(
        m, [](const external_solver_ops *o) { return o->ModifyAj != nullptr; },
        [&](external_solver_ops *o) { return o->ModifyAj(m, m->ext_task, j, n, rows, values); });
    KXfreeNLPSolverMemory(m);
    KXIapplyPostModifyCommonTasks(m, KXI_POST_MIP_UNKNOWN);
    kxi_mod_analysis_rule(m);
    return rc;
}

int KXmodifyAij(KXmodel m, int i, int j, double v) { return KXmodifyAj(m, j, 1, &i, &v); }

int KXdeleteAj(KXmodel m, int j, int n, const int *rows)
{
    if (!m || (!rows && n > 0)) return KXERR_ILLEGAL_NULL_POINTER;
    if (j < 0 || j >= m->n_vars) return KXERR_INDEX_OUT_OF_RANGE;
    for (int i = 0; i < n; ++i)
        if (rows[i] < 0 || rows[i] >= m->n_cons) return KXERR_INDEX_OUT_OF_RANGE;
    if (!m->cols_sorted) {
        const int rc = KXtransposeA(m);
        if (rc) return rc;
    }
    if (n < 1) return 0;
    int cursor = m->col_beg[j], prev = -1, count = 0;
    for (int i = 0; i < n; ++i) {
        const int p = seek(m, j, rows[i], &cursor, &prev);
        if (row_at(m, p, j, rows[i]) && m->row_ndx[p] >= 0) {
            m->row_ndx[p] = ~m->row_ndx[p];
            ++count;
        }
    }
    if (count == 0) return 0;
    m->n_nonz -= count;
    const int beg = m->col_beg[j];
    const bool nlp = m->nlp_col_len && m->nlp_col_len[j] != 0;
    int *pos = nlp ? m->nlp_row_ndx + m->nlp_col_beg[j] : nullptr;
    const int nl = nlp ? m->nlp_col_len[j] : 0;
    int w = 0, k = 0, kept_nl = 0;
    for (int q = 0; q < m->col_len[j]; ++q) {
        const int row = m->row_ndx[beg + q];
        const bool is_nl = k < nl && pos[k] == q;
        if (row < 0) {
            if (is_nl) {
                if (m->nlp_row_flags) --m->nlp_row_flags[~row];
                --m->nlp_nnz;
                ++k;
            }
            continue;
        }
        if (is_nl) {
            pos[kept_nl++] = w;
            ++k;
        }
        m->row_ndx[beg + w] = row;
        m->coef[beg + w] = m->coef[beg + q];
        ++w;
    }
    m->col_len[j] = w;
    if (nlp) {
        m->nlp_col_len[j] = kept_nl;
        if (kept_nl == 0 && (!m->nlp_obj_flags || m->nlp_obj_flags[j] == 0)) --m->n_nlp_vars;
    }
    after_change(m);
    kxi_mod_stats_stale(m);
    kxi_mod_sol_std(m);
    kxi_mod_free_presolve(m);
    const int rc = kxi_mod_forward_rebuild(
        m, [](const external_solver_ops *o) { return o->DeleteAj != nullptr; },
        [&](external_solver_ops *o) { return o->DeleteAj(m, m->ext_task, j, n, rows); });
    KXfreeNLPSolverMemory(m);
    KXIapplyPostModifyCommonTasks(m, KXI_POST_MIP_UNKNOWN);
    kxi_mod_analysis_rule(m);
    return rc;
}

}  // extern "C"
