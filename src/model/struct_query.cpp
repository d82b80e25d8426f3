/* Quadratic, nonlinear, set and semicontinuous data queries. */
#include <cstring>

#include "model/model.h"
#include "model/query_common.h"

int KXgetQCData(KXmodel model, int *rows, int *cols1, int *cols2, double *coef)
{
    if (!model) return 2010;
    if (kxi_query_refused(model)) return 2009;
    if (model->qc_nnz < 1) return 0;
    int out = 0;
    for (int k = 0; k < model->n_qc_rows; ++k) {
        const int cnt = model->qc_row_len[k], beg = model->qc_row_beg[k];
        if (cnt <= 0) continue;
        if (out + cnt > model->qc_nnz) {
            out += cnt;
            break;
        }
        const size_t ib = sizeof(int) * static_cast<size_t>(cnt);
        if (rows) std::memcpy(rows + out, model->qc_rows + beg, ib);
        if (cols1) std::memcpy(cols1 + out, model->qc_cols1 + beg, ib);
        if (cols2) std::memcpy(cols2 + out, model->qc_cols2 + beg, ib);
        if (coef) std::memcpy(coef + out, model->qc_coef + beg, sizeof(double) * static_cast<size_t>(cnt));
        out += cnt;
    }
    if (out != model->qc_nnz) {
        /* The blocks do not account for the stored terms: the quadratic
         * data is inconsistent.  No block past the total was copied. */
        KXlogmod(model, 1, "\n internal KORVA fault ");
        return 2015;
    }
    return 0;
}

int KXgetQCDatai(KXmodel model, int row, int *nnz, int *col1, int *col2, double *coef)
{
    if (!model) return 2010;
    if (kxi_query_refused(model)) return 2009;
    const int m = model->n_qc_rows;
    if (model->qc_nnz < 1 || m <= 0) {
        if (nnz) *nnz = 0;
        return 0;
    }
    int p = model->qc_cursor;
    if (p < 0 || p >= m || model->qc_row_ndx[p] > row) p = 0;
    while (p < m && model->qc_row_ndx[p] < row) ++p;
    if (p < m && model->qc_row_ndx[p] == row) {
        model->qc_cursor = p;
        const int cnt = model->qc_row_len[p], beg = model->qc_row_beg[p];
        if (cnt > 0) {
            const size_t ib = sizeof(int) * static_cast<size_t>(cnt);
            if (col1) std::memcpy(col1, model->qc_cols1 + beg, ib);
            if (col2) std::memcpy(col2, model->qc_cols2 + beg, ib);
            if (coef) std::memcpy(coef, model->qc_coef + beg, sizeof(double) * static_cast<size_t>(cnt));
        }
        if (nnz) *nnz = cnt;
        return 0;
    }
    model->qc_cursor = p > 0 ? p - 1 : 0;
    if (nnz) *nnz = 0;
    return 0;
}

int KXgetNLPObjectiveData(KXmodel model, int *count, int *cols, double *coef)
{
    if (!model || !count) return 2010;
    if (kxi_query_refused(model)) return 2009;
    *count = model->n_nlp_obj;
    if (model->n_nlp_obj <= 0 || (!cols && !coef) || !model->nlp_obj_cols) return 0;
    for (int i = 0; i < model->n_nlp_obj; ++i) {
        const int j = model->nlp_obj_cols[i];
        if (cols) cols[i] = j;
        if (coef) coef[i] = model->obj_coef[j];
    }
    return 0;
}

int KXgetNLPData(KXmodel model, int *begin, int *count, double *coef, int *row_idx, int *obj_count, int *obj_cols,
                 double *obj_coef, char *row_is_nonlinear)
{
    if (!model) return 2010;
    if (kxi_query_refused(model)) return 2009;
    const int n = model->n_vars, m = model->n_cons;
    if (model->nlp_nnz < 1 && !begin) {
        if (count)
            for (int j = 0; j < n; ++j) count[j] = 0;
        if (row_is_nonlinear)
            for (int i = 0; i < m; ++i) row_is_nonlinear[i] = 0;
    } else {
        if (model->nlp_col_beg && model->nlp_row_ndx) {
            int pos = 0;
            for (int j = 0; j < n; ++j) {
                const int k = model->nlp_col_len ? model->nlp_col_len[j] : 0;
                if (begin) begin[j] = pos;
                if (count) count[j] = k;
                for (int t = 0; t < k; ++t) {
                    const int e = model->col_beg[j] + model->nlp_row_ndx[model->nlp_col_beg[j] + t];
                    if (row_idx) row_idx[pos + t] = model->row_ndx[e];
                    if (coef) coef[pos + t] = model->coef[e];
                }
                pos += k;
            }
            if (begin) begin[n] = pos;
        } else if (begin) {
            for (int j = 0; j <= n; ++j) begin[j] = 0;
        }
        if (row_is_nonlinear)
            for (int i = 0; i < m; ++i)
                row_is_nonlinear[i] = (model->nlp_row_flags && model->nlp_row_flags[i] > 0) ? 1 : 0;
    }
    if (model->n_nlp_obj != 0 && model->nlp_obj_cols) {
        if (obj_count) *obj_count = model->n_nlp_obj;
        if (obj_cols)
            for (int i = 0; i < model->n_nlp_obj; ++i) {
                obj_cols[i] = model->nlp_obj_cols[i];
                if (obj_coef) obj_coef[i] = model->obj_coef[model->nlp_obj_cols[i]];
            }
    } else if (obj_count) {
        *obj_count = 0;
    }
    return 0;
}

int KXgetSETSDatai(KXmodel model, int set, char *type, int *card, int *count, int *members)
{
    if (!model) return 2010;
    if (set < 0 || set >= model->n_sets) return 2012;
    const char t = model->set_type ? model->set_type[set] : 0;
    const int len = model->set_len ? model->set_len[set] : model->set_beg[set + 1] - model->set_beg[set];
    if (type) *type = t;
    if (card) *card = t == 1 ? 1 : (t == 4 && model->set_card) ? model->set_card[set] : 0;
    if (count) *count = len;
    if (members && len > 0 && model->set_cols)
        std::memcpy(members, model->set_cols + model->set_beg[set], sizeof(int) * static_cast<size_t>(len));
    return 0;
}

int KXgetSemiContData(KXmodel model, int *n, int *cols, double *lower, double *upper)
{
    if (!model) return 2010;
    if (n) *n = model->n_sc;
    for (int i = 0; i < model->n_sc && model->sc_cols; ++i) {
        const int j = model->sc_cols[i];
        if (cols) cols[i] = j;
        if (lower) lower[i] = model->sc_lower ? model->sc_lower[i] : 0.0;
        if (upper) upper[i] = model->upper[j];
    }
    return 0;
}
