/* Row-wise reads of the matrix: one row's linear entries, and the columns
 * that occur nonlinearly in a row.  Rows are served from the record's
 * row-wise copy, built in one counting pass on first demand and kept until
 * the matrix changes, so a sweep over all rows costs one pass. */
#include <cstring>

#include "env/memory.h"
#include "linalg/lmat.h"
#include "model/data_query.h"
#include "model/model.h"
#include "model/model_load.h"
#include "model/query_common.h"

int setup_Acolpos(KXmodel model)
{
    const int n = model->n_vars, m = model->n_cons;
    if (n <= 0) return 0;
    int *pos = nullptr;
    if (IntCalloc(&pos, static_cast<uint64_t>(n) + static_cast<uint64_t>(m > 0 ? m : 0), __FILE__, __LINE__))
        return 2001;
    KXI_Free(&model->row_pos);
    model->row_pos = pos;
    model->row_pos_dims[0] = n;
    model->row_pos_dims[1] = m;
    model->row_nnz = pos + n;
    for (int j = 0; j < n; ++j)
        for (int p = model->col_beg[j]; p < model->col_beg[j] + model->col_len[j]; ++p) ++model->row_nnz[model->row_ndx[p]];
    return 0;
}

namespace {

bool row_pos_current(const KXmodelRec *m)
{
    return m->row_pos && m->row_nnz && m->row_pos_dims[0] == m->n_vars && m->row_pos_dims[1] == m->n_cons;
}

int ensure_row_pos(KXmodel m)
{
    if (m->n_vars <= 0 || row_pos_current(m)) return 0;
    return setup_Acolpos(m);
}

bool row_copy_current(const KXmodelRec *m)
{
    return m->row_copy_valid && m->row_beg && m->row_copy_dims[0] == m->n_vars &&
           m->row_copy_dims[1] == m->n_cons && m->row_copy_dims[2] == m->n_nonz;
}

/* Sorts the columns when they are not known to be sorted; 0 or 2001. */
int ensure_sorted(KXmodel m)
{
    if (m->cols_sorted) return 0;
    return KXtransposeA(m) == 0 ? 0 : 2001;
}

}  // namespace

int kxi_setup_row_copy(KXmodel model)
{
    if (row_copy_current(model)) return 0;
    const int n = model->n_vars, m = model->n_cons;
    int total = 0;
    for (int j = 0; j < n; ++j) total += model->col_len[j];
    int *beg = nullptr, *col = nullptr;
    double *val = nullptr;
    const uint64_t cap = static_cast<uint64_t>(total) + 1;
    if (IntCalloc(&beg, static_cast<uint64_t>(m) + 1, __FILE__, __LINE__) ||
        IntMalloc(&col, cap, __FILE__, __LINE__) || DoubleMalloc(&val, cap, __FILE__, __LINE__)) {
        KXI_Free(&beg);
        KXI_Free(&col);
        KXI_Free(&val);
        return 2001;
    }
    for (int j = 0; j < n; ++j)
        for (int p = model->col_beg[j]; p < model->col_beg[j] + model->col_len[j]; ++p) ++beg[model->row_ndx[p] + 1];
    for (int i = 0; i < m; ++i) beg[i + 1] += beg[i];
    /* Fill with a moving cursor per row (the start array shifted by one). */
    for (int j = 0; j < n; ++j)
        for (int p = model->col_beg[j]; p < model->col_beg[j] + model->col_len[j]; ++p) {
            const int q = beg[model->row_ndx[p]]++;
            col[q] = j;
            val[q] = model->coef[p];
        }
    for (int i = m; i > 0; --i) beg[i] = beg[i - 1];
    beg[0] = 0;
    KXI_Free(&model->row_beg);
    KXI_Free(&model->row_col);
    KXI_Free(&model->row_val);
    model->row_beg = beg;
    model->row_col = col;
    model->row_val = val;
    model->row_copy_dims[0] = n;
    model->row_copy_dims[1] = m;
    model->row_copy_dims[2] = model->n_nonz;
    model->row_copy_valid = 1;
    return 0;
}

int KXgetLPConstraintDatai(KXmodel model, int i, char *type, double *rhs, int *nnz, int *col_idx, double *value)
{
    if (!model) return 2010;
    if (kxi_query_refused(model)) return 2009;
    if (i < 0 || i >= model->n_cons) return 2012;
    const bool entries = col_idx || value;
    if (entries && !(model->cols_sorted && row_copy_current(model))) {
        if (ensure_sorted(model)) return 2001;
        if (kxi_setup_row_copy(model)) return 2001;
    }
    if (nnz && ensure_row_pos(model)) return 2001;
    if (type) *type = model->con_type[i];
    if (rhs) *rhs = model->rhs[i];
    if (nnz) *nnz = model->n_vars > 0 ? model->row_nnz[i] : 0;
    if (entries) {
        const int b = model->row_beg[i], len = model->row_beg[i + 1] - b;
        const int *src_col = model->row_col + b;
        const double *src_val = model->row_val + b;
        /* Rows are short: plain loops beat the library copy here. */
        if (col_idx)
            for (int k = 0; k < len; ++k) col_idx[k] = src_col[k];
        if (value)
            for (int k = 0; k < len; ++k) value[k] = src_val[k];
    }
    return 0;
}

int KXgetNLPConstraintDatai(KXmodel model, int i, int *count, int *col_idx, double *coef)
{
    if (!model) return 2010;
    if (kxi_query_refused(model)) return 2009;
    if (i < 0 || i >= model->n_cons) return 2012;
    const int k = model->nlp_row_flags ? model->nlp_row_flags[i] : 0;
    if (count) {
        if (ensure_row_pos(model)) return 2001;
        *count = k > 0 ? k : 0;
    }
    if ((!col_idx && !coef) || k <= 0) return 0;
    if (ensure_sorted(model)) return 2001;
    if (ensure_row_pos(model)) return 2001;
    if (!model->nlp_mat1) {
        model->nlp_mat1 = lmat_get_arow_model_nlp(model, 0);
        if (!model->nlp_mat1) return 2001;
    }
    const lmat *nl = model->nlp_mat1;
    if (i >= nl->nvec) return 0;
    const int nb = nl->adjlist[i], ne = nl->adjlist[i + 1];
    if (!coef) {
        if (ne > nb) std::memcpy(col_idx, nl->subs + nb, sizeof(int) * static_cast<size_t>(ne - nb));
        return 0;
    }
    if (kxi_setup_row_copy(model)) return 2001;
    /* Both lists are in ascending column order: merge. */
    int p = model->row_beg[i];
    const int pe = model->row_beg[i + 1];
    for (int t = nb; t < ne; ++t) {
        const int j = nl->subs[t];
        if (col_idx) col_idx[t - nb] = j;
        while (p < pe && model->row_col[p] < j) ++p;
        if (p < pe && model->row_col[p] == j) coef[t - nb] = model->row_val[p];
    }
    return 0;
}
