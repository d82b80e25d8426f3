/* Diagonal shift of the quadratic matrix of one row: Q + s I, with the
 * amount recorded per quadratic row so that it can be read back and taken
 * off again.  The coefficients carry the shift while it is applied. */
#include "linalg/qc_services.h"

#include "env/memory.h"
#include "model/model.h"

int kxi_qc_find_row(KXmodel m, int row)
{
    const int n = m->n_qc_rows;
    int c = m->qc_cursor;
    if (c < 0 || c >= n || m->qc_row_ndx[c] > row) {
        c = 0;
        m->qc_cursor = 0;
    }
    while (c < n && m->qc_row_ndx[c] < row) m->qc_cursor = ++c;
    if (c >= n || m->qc_row_ndx[c] != row) return -1;
    /* A block emptied by a deletion holds no terms until compaction. */
    return m->qc_row_len[c] > 0 ? c : -1;
}

namespace {

int check_model(KXmodel m)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (m->qc_nnz == 0) return KXERR_QC_DATA_NOT_LOADED;
    return 0;
}

void add_to_diagonal(KXmodel m, int p, double s)
{
    const int beg = m->qc_row_beg[p], end = beg + m->qc_row_len[p];
    for (int k = beg; k < end; ++k)
        if (m->qc_cols1[k] == m->qc_cols2[k]) m->qc_coef[k] += s;
}

}  // namespace

int KXaddQCShift(KXmodel m, int row, double s)
{
    if (int rc = check_model(m)) return rc;
    const int p = kxi_qc_find_row(m, row);
    if (p < 0) return KXERR_INFO_NOT_AVAILABLE;

    /* Every variable of the row needs a diagonal term of its own. */
    int *mark = nullptr;
    if (KX_CALLOC(IntCalloc, mark, m->n_vars)) return KXERR_OUT_OF_MEMORY;
    const int beg = m->qc_row_beg[p], end = beg + m->qc_row_len[p];
    int diag = 0, vars = 0;
    for (int k = beg; k < end; ++k) {
        const int i = m->qc_cols1[k], j = m->qc_cols2[k];
        if (!mark[i]) mark[i] = 1, ++vars;
        if (!mark[j]) mark[j] = 1, ++vars;
        diag += i == j;
    }
    KXI_Free(&mark);
    if (vars != diag) {
        KXlogmod(m, 1, "\nWARNING: Qmatrix has implict zeros at %d diagonals. Terminating.", vars - diag);
        return KXERR_NOT_SUPPORTED;
    }
    if (!m->qc_shift && KX_CALLOC(DoubleCalloc, m->qc_shift, m->n_qc_rows)) return KXERR_OUT_OF_MEMORY;
    add_to_diagonal(m, p, s);
    /* The record holds everything added since the last reset, so one reset
     * always gives the host's matrix back. */
    m->qc_shift[p] += s;
    return 0;
}

int KXgetQCShift(KXmodel m, int row, double *s)
{
    if (int rc = check_model(m)) return rc;
    if (!s) return KXERR_ILLEGAL_NULL_POINTER;
    const int p = kxi_qc_find_row(m, row);
    if (p < 0) return KXERR_INFO_NOT_AVAILABLE;
    *s = m->qc_shift ? m->qc_shift[p] : 0.0;
    return 0;
}

int KXresetQCShift(KXmodel m, int row)
{
    if (int rc = check_model(m)) return rc;
    if (!m->qc_shift) return 0;
    const int p = kxi_qc_find_row(m, row);
    if (p < 0) return KXERR_INFO_NOT_AVAILABLE;
    const double x = m->qc_shift[p];
    m->qc_shift[p] = 0.0;
    add_to_diagonal(m, p, -x);
    return 0;
}
