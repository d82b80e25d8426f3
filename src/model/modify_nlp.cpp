/* Adding to the nonlinear structure of a loaded model: columns of the
 * nonlinear objective, and nonlinear entries of one column. */
#include <algorithm>
#include <vector>

#include "mip/bandb_pam.h"
#include "model/input_values.h"
#include "model/model_load.h"
#include "model/model_release.h"
#include "model/modify_capacity.h"
#include "model/modify_rules.h"

namespace {

/* Indices in [0, limit), strictly ascending: 2012, 2032 (equal), 2063. */
int check_ascending(const int *idx, int n, int limit)
{
    for (int k = 0; k < n; ++k) {
        if (idx[k] < 0 || idx[k] >= limit) return KXERR_INDEX_OUT_OF_RANGE;
        if (k > 0 && idx[k] == idx[k - 1]) return KXERR_INDEX_DUPLICATE;
        if (k > 0 && idx[k] < idx[k - 1]) return KXERR_INDEX_NOT_ASCENDING;
    }
    return 0;
}

bool conic_or_quadratic(const KXmodel m) { return m->cone_nnz + m->qc_nnz > 0; }

}  // namespace

extern "C" {

int KXaddNLPobj(KXmodel m, int n, const int *cols, const double *values)
{
    if (n == 0) return 0;
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (conic_or_quadratic(m)) return KXERR_ALREADY_LOADED;
    if (!cols) return KXERR_ILLEGAL_NULL_POINTER;
    if (n < 0) return KXERR_ERROR_IN_INPUT;
    int rc = check_ascending(cols, n, m->n_vars);
    if (rc) return rc;
    if (kxi_any_nan(values, n)) return KXERR_VALUES_OUT_OF_RANGE;
    const uint64_t cap = static_cast<uint64_t>(std::max(m->n_vars_cap, m->n_vars));
    if (!m->nlp_obj_cols || !m->nlp_obj_flags) {
        int *c = nullptr, *f = nullptr;
        if (kxi_resize(&c, 0, cap) || kxi_resize(&f, 0, cap)) {
            KXI_Free(&c);
            KXI_Free(&f);
            return KXERR_OUT_OF_MEMORY;
        }
        KXI_Free(&m->nlp_obj_cols);
        KXI_Free(&m->nlp_obj_flags);
        m->nlp_obj_cols = c;
        m->nlp_obj_flags = f;
        m->n_nlp_obj = 0;
    }
    int fresh = 0;
    for (int k = 0; k < n; ++k) fresh += m->nlp_obj_flags[cols[k]] == 0 ? 1 : 0;
    /* Merge from the end: each listed entry moves at most once. */
    int *list = m->nlp_obj_cols, *mark = m->nlp_obj_flags;
    int old = m->n_nlp_obj - 1, put = m->n_nlp_obj + fresh - 1;
    for (int k = n - 1; k >= 0; --k) {
        const int c = cols[k];
        if (mark[c] != 0) continue;
        while (old >= 0 && list[old] > c) {
            list[put] = list[old];
            mark[list[put]] = put + 1;
            --old;
            --put;
        }
        list[put] = c;
        mark[c] = put + 1;
        --put;
        if (!m->nlp_col_len || m->nlp_col_len[c] == 0) ++m->n_nlp_vars;
    }
    m->n_nlp_obj += fresh;

    KXdeleteJacobian(m);
    if (m->cut_pool) m->cut_flag = 0;
    kxi_mod_sol_std(m);
    if (m->prep_model) KXfreePresolvMemory(m);
    KXfreeSolverMemory(m);
    KXfreeNLPSolverMemory(m);
    if (!kxi_mod_in_mip(m) && m->mipsol) m->mipsol->MIPstatus = KXI_STATUS_UNKNOWN;
    kxi_mod_analysis_rule(m);
    if (values)
        for (int k = 0; k < n; ++k) m->obj_coef[cols[k]] = values[k];
    return 0;
}

int KXaddNLPAj(KXmodel m, int col, int n, const int *rows, const double *values)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (conic_or_quadratic(m)) return KXERR_ALREADY_LOADED;
    if (!rows && n > 0) return KXERR_ILLEGAL_NULL_POINTER;
    if (col < 0 || col >= m->n_vars) return KXERR_INDEX_OUT_OF_RANGE;
    if (n < 0) return KXERR_ERROR_IN_INPUT;
    int rc = check_ascending(rows, n, m->n_cons);
    if (rc) return rc;
    if (kxi_any_nan(values, n)) return KXERR_VALUES_OUT_OF_RANGE;
    if (!m->cols_sorted && (rc = KXtransposeA(m)) != 0) return rc;
    if (!m->nlp_col_len) {
        if ((rc = KXsetProbAllocSizes(m, -1, -1, -1, -1, -1, n + 10)) != 0) return rc;
        if (m->BandBPam) m->BandBPam->nlp_convex = 0;
    }
    if (n == 0) return 0;
    if ((rc = KXmodifyAj(m, col, n, rows, values)) != 0) return rc;

    /* The column after the update: positions of its entries by row. */
    const int beg = m->col_beg[col], len = m->col_len[col];
    std::vector<char> nonlinear(static_cast<size_t>(m->n_cons), 0);
    int *list = m->nlp_row_ndx + m->nlp_col_beg[col];
    const int had = m->nlp_col_len[col];
    for (int k = 0; k < had; ++k) nonlinear[static_cast<size_t>(m->row_ndx[beg + list[k]])] = 1;
    std::vector<int> add_pos;
    add_pos.reserve(static_cast<size_t>(n));
    {
        int p = 0;
        for (int k = 0; k < n; ++k) {
            if (nonlinear[static_cast<size_t>(rows[k])]) continue;
            while (p < len && m->row_ndx[beg + p] != rows[k]) ++p;
            if (p == len) return KXERR_INTERNAL_ERROR;  /* the update inserted every row */
            add_pos.push_back(p);
        }
    }
    const int add = static_cast<int>(add_pos.size());
    if (add == 0) return 0;

    /* Room for the new entries in the column's nonlinear slot. */
    const int nv = m->n_vars;
    const int room = m->nlp_col_beg[col + 1] - m->nlp_col_beg[col] - had;
    if (room < add) {
        const int d = add - room;
        if (m->nlp_col_beg[nv] + d >= m->nlpNnzCapacity &&
            (rc = KXsetProbAllocSizes(m, -1, -1, -1, -1, -1, m->nlpNnzCapacity + d + 100)) != 0)
            return rc;
        for (int j = nv - 1; j > col; --j) {
            const int s = m->nlp_col_beg[j];
            for (int k = m->nlp_col_len[j] - 1; k >= 0; --k) m->nlp_row_ndx[s + d + k] = m->nlp_row_ndx[s + k];
        }
        for (int j = col + 1; j <= nv; ++j) m->nlp_col_beg[j] += d;
        list = m->nlp_row_ndx + m->nlp_col_beg[col];
    }
    if (had == 0 && (!m->nlp_obj_flags || m->nlp_obj_flags[col] == 0)) ++m->n_nlp_vars;
    for (int k = 0; k < n; ++k) {
        if (nonlinear[static_cast<size_t>(rows[k])]) continue;
        int &flag = m->nlp_row_flags[rows[k]];
        if (flag == 0) {
            flag = -1;
            ++m->n_nlp_cons;
        } else if (flag > 0) {
            ++flag;
        }
    }
    /* Merge the new positions into the ascending list from the end. */
    int a = had - 1, b = add - 1;
    for (int put = had + add - 1; put >= 0; --put) {
        if (b < 0 || (a >= 0 && list[a] > add_pos[static_cast<size_t>(b)])) list[put] = list[a--];
        else list[put] = add_pos[static_cast<size_t>(b--)];
    }
    m->nlp_col_len[col] += add;
    m->nlp_nnz += add;
    return 0;
}

}  // extern "C"
