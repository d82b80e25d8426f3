/* Least forms of the queries the loaders and statistics read. */
#include "model/model_query.h"

#include <cstring>

#include "env/memory.h"
#include "model/data_query.h"

namespace {

bool refused(const KXmodelRec *m) { return m->model_state == KXI_STATUS_UNLOADED || m->busy < 0; }

int name_bytes(const int *pos, const char *names, int n) { return kxi_name_pool_bytes(pos, names, n); }

bool is_binary(const KXmodelRec *m, int j)
{
    const char t = m->var_type ? m->var_type[j] : 'C';
    if (t == 'C') return false;
    return t == 'B' || (m->lower[j] == 0.0 && m->upper[j] == 1.0);
}

}  // namespace

int KXgetDimensions(KXmodel model, int *n_vars, int *n_cons, int *n_cones, int *n_nonz, int *qc_nnz,
                    int *cone_nnz, int *nlp_nnz, int *nlp_obj, int *var_name_len, int *con_name_len,
                    int *cone_name_len)
{
    if (!model) return 2010;
    if (refused(model)) return 2009;
    if (n_vars) *n_vars = model->n_vars;
    if (n_cons) *n_cons = model->n_cons;
    if (n_cones) *n_cones = model->n_cones;
    if (n_nonz) *n_nonz = model->n_nonz;
    if (qc_nnz) *qc_nnz = model->qc_nnz;
    if (cone_nnz) *cone_nnz = model->cone_nnz;
    if (nlp_nnz) *nlp_nnz = model->nlp_nnz;
    if (nlp_obj) *nlp_obj = model->n_nlp_obj;
    if (var_name_len) *var_name_len = name_bytes(model->var_name_pos, model->var_names, model->n_vars);
    if (con_name_len) *con_name_len = name_bytes(model->con_name_pos, model->con_names, model->n_cons);
    if (cone_name_len) *cone_name_len = name_bytes(model->cone_name_pos, model->cone_names, model->n_cones);
    return 0;
}

int KXgetSETSData(KXmodel model, int *n_sets, int *n_set_nnz, char *types, int *card, int *count,
                  int *begin, int *members)
{
    if (!model) return 2010;
    if (n_sets) *n_sets = model->n_sets;
    if (n_set_nnz) *n_set_nnz = model->set_nnz;
    if (model->n_sets <= 0 || !model->set_beg) return 0;
    int pos = 0;
    for (int i = 0; i < model->n_sets; ++i) {
        const int len = model->set_len ? model->set_len[i] : model->set_beg[i + 1] - model->set_beg[i];
        if (types && model->set_type) types[i] = model->set_type[i];
        if (card) card[i] = (model->set_type && model->set_type[i] == 4 && model->set_card) ? model->set_card[i] : 0;
        if (count) count[i] = len;
        if (begin) begin[i] = pos;
        if (members && model->set_cols)
            std::memcpy(members + pos, model->set_cols + model->set_beg[i], sizeof(int) * static_cast<size_t>(len));
        pos += len;
    }
    if (begin) begin[model->n_sets] = pos;
    return 0;
}

int KXgetVarTypeCount(KXmodel model, int *n_cont, int *n_bin, int *n_int)
{
    if (!model) return 2010;
    if (refused(model)) return 2009;
    int c = 0, b = 0, i = 0;
    if (!model->var_type) {
        c = model->n_vars;
    } else {
        for (int j = 0; j < model->n_vars; ++j) {
            const char t = model->var_type[j];
            if (t == 'C') ++c;
            else if (is_binary(model, j)) ++b;
            else if (t == 'I') ++i;
        }
    }
    if (n_bin) {
        /* Set members and semicontinuous columns count as binary. */
        int set_nnz = 0, n_sc = 0;
        KXgetSETSData(model, nullptr, &set_nnz, nullptr, nullptr, nullptr, nullptr, nullptr);
        KXgetSemiContData(model, &n_sc, nullptr, nullptr, nullptr);
        b += set_nnz + n_sc;
    }
    if (n_cont) *n_cont = c;
    if (n_bin) *n_bin = b;
    if (n_int) *n_int = i;
    return 0;
}

int KXgetVarTypeCountByCons(KXmodel model, int *n_cont_rows, int *n_bin_rows, int *n_int_rows)
{
    if (!model) return 2010;
    if (refused(model)) return 2009;
    int c = 0, b = 0, i = 0;
    if (!model->var_type) {
        c = model->n_cons;
    } else if (model->n_cons > 0) {
        char *mark = nullptr;
        if (CharCalloc(&mark, static_cast<uint64_t>(model->n_cons), __FILE__, __LINE__)) return 2001;
        for (int j = 0; j < model->n_vars; ++j) {
            const char t = model->var_type[j];
            const char bit = t == 'C' ? 1 : (t == 'B' || is_binary(model, j)) ? 2 : 4;
            for (int p = model->col_beg[j]; p < model->col_beg[j] + model->col_len[j]; ++p)
                mark[model->row_ndx[p]] = static_cast<char>(mark[model->row_ndx[p]] | bit);
        }
        for (int r = 0; r < model->n_cons; ++r) {
            c += (mark[r] & 1) != 0;
            b += (mark[r] & 2) != 0;
            i += (mark[r] & 4) != 0;
        }
        KXI_Free(&mark);
    }
    if (n_cont_rows) *n_cont_rows = c;
    if (n_bin_rows) *n_bin_rows = b;
    if (n_int_rows) *n_int_rows = i;
    return 0;
}

int KXgetLPVariableDataj(KXmodel model, int j, char *type, double *cost, double *lower,
                         double *upper, int *nnz, int *rows, double *vals)
{
    if (!model) return 2010;
    if (refused(model)) return 2009;
    if (j < 0 || j >= model->n_vars) return 2012;
    if (type) *type = model->var_type ? model->var_type[j] : 'C';
    if (cost) *cost = model->obj_coef[j];
    if (lower) *lower = model->lower[j];
    if (upper) *upper = model->upper[j];
    const int len = model->col_len[j];
    const int beg = model->col_beg[j];
    if (nnz) *nnz = len;
    if (rows && len > 0) std::memcpy(rows, model->row_ndx + beg, sizeof(int) * static_cast<size_t>(len));
    if (vals && len > 0) std::memcpy(vals, model->coef + beg, sizeof(double) * static_cast<size_t>(len));
    return 0;
}

int KXgetNLPVariableDataj(KXmodel model, int j, int *count, int *rows, double *vals)
{
    if (!model || !count) return 2010;
    if (refused(model)) return 2009;
    if (j < 0 || j >= model->n_vars) return 2012;
    if (!model->nlp_col_len || !model->nlp_col_beg || !model->nlp_row_ndx) {
        *count = 0;
        return 0;
    }
    const int k = model->nlp_col_len[j];
    *count = k;
    for (int e = 0; e < k; ++e) {
        const int pos = model->col_beg[j] + model->nlp_row_ndx[model->nlp_col_beg[j] + e];
        if (rows) rows[e] = model->row_ndx[pos];
        if (vals) vals[e] = model->coef[pos];
    }
    return 0;
}
