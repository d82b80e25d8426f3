/* Linear data queries: reduced dimensions, names, the whole LP, single
 * bounds, costs and rows, and the variable types. */
#include <cstring>

#include "model/data_query.h"
#include "model/model.h"
#include "model/query_common.h"

namespace {

void copy_text(char *out, const char *src)
{
    if (!out) return;
    if (src) std::strcpy(out, src);
    else out[0] = '\0';
}

/* Total bytes of a name pool: offset of the last name plus its length plus 1. */
int pool_bytes(const int *pos, const char *pool, int n)
{
    if (!pos || !pool || n <= 0) return 0;
    return pos[n - 1] + static_cast<int>(std::strlen(pool + pos[n - 1])) + 1;
}

/* Copies a name pool and points each entry at its name; 2009 when absent. */
int copy_names(char **names, char *buf, const int *pos, const char *pool, int n)
{
    if (!buf) return 0;
    if (!pos || !pool) return 2009;
    if (n <= 0) return 0;
    std::memcpy(buf, pool, static_cast<size_t>(pool_bytes(pos, pool, n)));
    if (names)
        for (int i = 0; i < n; ++i) names[i] = buf + pos[i];
    return 0;
}

}  // namespace

int kxi_name_pool_bytes(const int *pos, const char *pool, int n) { return pool_bytes(pos, pool, n); }

int KXgetReducedDim(KXmodel model, int *n_vars, int *n_cons, int *n_nonz, int *n_int)
{
    if (!model) return 2010;
    if (kxi_query_refused(model)) return 2009;
    if (const MIPSolution *mip = model->mipsol) {
        if (n_vars) *n_vars = mip->n_vars_red;
        if (n_cons) *n_cons = mip->n_cons_red;
        if (n_nonz) *n_nonz = mip->n_nonz_red;
        if (n_int) *n_int = mip->n_int_red;
        return 0;
    }
    if (const ModelSolution *s = model->sol) {
        if (n_vars) *n_vars = s->n_vars_red;
        if (n_cons) *n_cons = s->n_cons_red;
        if (n_nonz) *n_nonz = s->n_nonz_red;
        if (n_int) *n_int = 0;
        return 0;
    }
    return 2009;
}

int KXgetNameData(KXmodel model, char *title, char *obj_name, char *rhs_name, char *rng_name, char *bnd_name,
                  char **con_names, char *con_buf, char **var_names, char *var_buf)
{
    if (!model) return 2010;
    if (kxi_query_refused(model)) return 2009;
    copy_text(title, model->title);
    copy_text(obj_name, model->obj_name);
    copy_text(rhs_name, model->rhs_name);
    copy_text(rng_name, model->rng_name);
    copy_text(bnd_name, model->bnd_name);
    if (int rc = copy_names(con_names, con_buf, model->con_name_pos, model->con_names, model->n_cons)) return rc;
    return copy_names(var_names, var_buf, model->var_name_pos, model->var_names, model->n_vars);
}

int KXgetLPData(KXmodel model, int *obj_sense, double *obj_const, double *cost, double *rhs, char *con_types,
                int *begin, int *length, double *value, int *row_idx, double *lower, double *upper)
{
    if (!model) return 2010;
    if (kxi_query_refused(model)) return 2009;
    const int n = model->n_vars, m = model->n_cons;
    const size_t nd = sizeof(double) * static_cast<size_t>(n > 0 ? n : 0);
    const size_t md = sizeof(double) * static_cast<size_t>(m > 0 ? m : 0);
    if (obj_sense) *obj_sense = model->obj_sense;
    if (obj_const) *obj_const = model->obj_const;
    if (cost && n > 0) std::memcpy(cost, model->obj_coef, nd);
    if (rhs && m > 0) std::memcpy(rhs, model->rhs, md);
    if (con_types && m > 0) std::memcpy(con_types, model->con_type, static_cast<size_t>(m));
    if (lower && n > 0) std::memcpy(lower, model->lower, nd);
    if (upper && n > 0) std::memcpy(upper, model->upper, nd);
    if (begin || length || value || row_idx) {
        int pos = 0;
        for (int j = 0; j < n; ++j) {
            const int len = model->col_len[j];
            const int beg = model->col_beg[j];
            if (begin) begin[j] = pos;
            if (length) length[j] = len;
            if (len > 0) {
                if (value) std::memcpy(value + pos, model->coef + beg, sizeof(double) * static_cast<size_t>(len));
                if (row_idx) std::memcpy(row_idx + pos, model->row_ndx + beg, sizeof(int) * static_cast<size_t>(len));
            }
            pos += len;
        }
        if (begin) begin[n > 0 ? n : 0] = pos;
    }
    return 0;
}

namespace {

int column_value(KXmodel model, int j, const double *src, double *out)
{
    if (!model || !out) return 2010;
    if (kxi_query_refused(model)) return 2009;
    if (j < 0 || j >= model->n_vars) return 2012;
    *out = src[j];
    return 0;
}

}  // namespace

int KXgetLowerBoundj(KXmodel model, int j, double *out)
{
    return column_value(model, j, model ? model->lower : nullptr, out);
}

int KXgetUpperBoundj(KXmodel model, int j, double *out)
{
    return column_value(model, j, model ? model->upper : nullptr, out);
}

int KXgetObjectivej(KXmodel model, int j, double *out)
{
    return column_value(model, j, model ? model->obj_coef : nullptr, out);
}

int KXgetConstraintDatai(KXmodel model, int i, char *type, char *is_nonlinear, double *rhs)
{
    if (!model) return 2010;
    if (kxi_query_refused(model)) return 2009;
    if (i < 0 || i >= model->n_cons) return 2012;
    if (type) *type = model->con_type[i];
    if (rhs) *rhs = model->rhs[i];
    if (is_nonlinear) *is_nonlinear = (model->nlp_row_flags && model->nlp_row_flags[i] != 0) ? 1 : 0;
    return 0;
}

int KXgetVarType(KXmodel model, char *types)
{
    if (!model) return 2010;
    if (kxi_query_refused(model)) return 2009;
    if (!types) return 0;
    for (int j = 0; j < model->n_vars; ++j) types[j] = model->var_type ? model->var_type[j] : 'C';
    return 0;
}
