// Row-wise view of a model's column-major matrix.
#include "io/row_view.h"

#include "env/memory.h"
#include "model/model.h"

RowView::~RowView() {
    KXI_Free(&start);
    KXI_Free(&col);
    KXI_Free(&ent);
}

int kxi_row_view(KXmodel m, RowView &v) {
    const int nrow = m->n_cons, ncol = m->n_vars;
    uint64_t nnz = 0;
    for (int j = 0; j < ncol; ++j) nnz += static_cast<uint64_t>(m->col_len[j]);
    if (KX_CALLOC(IntCalloc, v.start, nrow + 1) != 0 || KX_CALLOC(IntMalloc, v.col, nnz + 1) != 0 ||
        KX_CALLOC(IntMalloc, v.ent, nnz + 1) != 0)
        return KXERR_OUT_OF_MEMORY;
    for (int j = 0; j < ncol; ++j)
        for (int p = m->col_beg[j]; p < m->col_beg[j] + m->col_len[j]; ++p) ++v.start[m->row_ndx[p] + 1];
    for (int i = 0; i < nrow; ++i) v.start[i + 1] += v.start[i];
    /* start[i] is used as the cursor of row i, then shifted back */
    for (int j = 0; j < ncol; ++j)
        for (int p = m->col_beg[j]; p < m->col_beg[j] + m->col_len[j]; ++p) {
            const int q = v.start[m->row_ndx[p]]++;
            v.col[q] = j;
            v.ent[q] = p;
        }
    for (int i = nrow; i > 0; --i) v.start[i] = v.start[i - 1];
    v.start[0] = 0;
    return 0;
}
