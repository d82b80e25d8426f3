/* Compaction of a model's storage: the column-major matrix without gaps,
 * and the matrix and row arrays no longer than the data in use.  Values
 * never change; a shrink that cannot be made leaves the larger block. */
#include <cstring>

#include "linalg/lmat.h"
#include "model/model.h"
#include "model/modify_rules.h"

extern "C" void KXcompressModel(KXmodel model)
{
    if (!model || model->n_vars <= 0 || !model->col_len || !model->col_beg) return;
    /* the row-wise copies index the matrix as it was */
    if (model->nlp_mat1) lmat_destroy(&model->nlp_mat1);
    if (model->nlp_mat2) {
        lmat_destroy(&model->nlp_mat2);
        lmat_destroy(&model->nlp_mat3);
    }
    model->row_copy_valid = 0;

    const int n = model->n_vars;
    int *beg = model->col_beg, *len = model->col_len, *ndx = model->row_ndx;
    double *val = model->coef;
    int p = 0;
    for (int j = 0; j < n; ++j) {
        const int from = beg[j], count = len[j];
        beg[j] = p;
        /* entries only ever move down, front to back */
        if (from != p)
            for (int k = 0; k < count; ++k) {
                ndx[p + k] = ndx[from + k];
                val[p + k] = val[from + k];
            }
        p += count;
    }
    beg[n] = p;
    /* the p entries in use move into a block of p + 1: the old block may
     * hold exactly p */
    const uint64_t used = static_cast<uint64_t>(p), keep = used + 1;
    const bool ndx_ok = !model->row_ndx || kxi_resize(&model->row_ndx, used, keep) == 0;
    const bool val_ok = !model->coef || kxi_resize(&model->coef, used, keep) == 0;
    if (ndx_ok && val_ok) model->nnz_cap = p;
    model->n_nonz = p;

    /* row arrays: length m + 1 once any of them is shrunk */
    const int m = model->n_cons;
    if (m >= model->n_cons_cap || !model->con_type || !model->rhs) return;
    const uint64_t rows = static_cast<uint64_t>(m) + 1;
    if (kxi_resize(&model->con_type, rows, rows)) return;
    model->n_cons_cap = m;
    if (kxi_resize(&model->rhs, rows, rows)) return;
    if (model->nlp_row_flags && kxi_resize(&model->nlp_row_flags, rows, rows)) return;
    if (model->con_name_pos) (void)kxi_resize(&model->con_name_pos, rows, rows);
}
