/* Linear objective and row slacks.  Quadratic terms and instruction lists
 * are evaluated by their own modules, not yet built. */
#include "nlp/objective_slacks.h"

#include "model/model.h"

namespace {
bool nonlinear(KXmodel m) { return m->qc_nnz > 0 || m->inst_loaded; }
}  // namespace

extern "C" {

double KXcalObjective(KXmodel m, const double *x, int *err) {
    if (!m || !x) {
        if (err) *err = KXERR_ILLEGAL_NULL_POINTER;
        return 0.0;
    }
    if (nonlinear(m)) {
        if (err) *err = KXERR_NOT_SUPPORTED;
        return 0.0;
    }
    double obj = m->obj_const;
    if (m->obj_coef)
        for (int j = 0; j < m->n_vars; ++j) obj += m->obj_coef[j] * x[j];
    if (err) *err = 0;
    return obj;
}

int KXcalSlacks(KXmodel m, const double *x, double *slacks, int *status, int reserved1, int reserved2) {
    (void)reserved1;
    (void)reserved2;
    if (!m || !x || !slacks) return KXERR_ILLEGAL_NULL_POINTER;
    if (nonlinear(m)) return KXERR_NOT_SUPPORTED;
    for (int i = 0; i < m->n_cons; ++i) slacks[i] = m->rhs ? m->rhs[i] : 0.0;
    if (m->col_beg && m->row_ndx && m->coef)
        for (int j = 0; j < m->n_vars; ++j) {
            int len = m->col_len ? m->col_len[j] : m->col_beg[j + 1] - m->col_beg[j];
            for (int k = m->col_beg[j]; k < m->col_beg[j] + len; ++k) slacks[m->row_ndx[k]] -= m->coef[k] * x[j];
        }
    if (status) *status = 0;
    return 0;
}

}  // extern "C"
