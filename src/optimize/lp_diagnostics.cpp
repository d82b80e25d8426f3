/* LP diagnostic services: histogram logs of column and row vectors, the
 * nonzero statistics query, and the simplex instance's log line. */
#include "optimize/lp_diagnostics.h"

#include <cassert>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/model.h"
#include "model/model_stats.h"

extern "C" {

int kxi_glp_whist_n(KXmodel model, const int *colvec, int n, const char *coltitle, int colopt, const int *rowvec,
                    int m, const char *rowtitle, double colgm, double rowgm, int prtsw, int mode)
{
    if (!prtsw) return 0;
    KXlogmod(model, 1, "\n");
    kxi_histwork w;
    if (kxi_whist(colvec, n, colopt, mode, &w) == 0) kxi_whist_disp(model, coltitle, colgm, &w);
    if (kxi_whist(rowvec, m, 0, mode, &w) == 0) kxi_whist_disp(model, rowtitle, rowgm, &w);
    return 0;
}

int kxi_glp_whist(KXmodel model, const int *colvec, const char *coltitle, int colopt, const int *rowvec,
                  const char *rowtitle, double colgm, double rowgm, kxi_histwork, int prtsw, int mode)
{
    if (!model) return 0;
    return kxi_glp_whist_n(model, colvec, model->n_vars, coltitle, colopt, rowvec, model->n_cons, rowtitle, colgm,
                           rowgm, prtsw, mode);
}

int kxi_spx_log(glp *g, int sw, const char *fmt, ...)
{
    assert(fmt != nullptr);
    if (!sw || !g || !g->model || !g->model->log_relay) return 0;
    char line[4096];
    va_list ap;
    va_start(ap, fmt);
    const int len = std::vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    g->model->log_relay(g->model, line, g->model->log_data);
    return len;
}

KX_API int KXgetNnzData(KXmodel model, int code, int *dest)
{
    if (!model || !dest) return KXERR_ILLEGAL_NULL_POINTER;
    ModelStats *s = model->stats;
    if (!s) return KXERR_INFO_NOT_AVAILABLE;
    const int n = model->n_vars, m = model->n_cons;
    if (!s->col_nnz_rank || !s->row_nnz_rank || s->rank_dims[0] != m || s->rank_dims[1] != n) {
        double total = 0, rt = 0, ct = 0;
        if (int rc = KXI_LoadNnzData(model, &total, &rt, &ct)) return rc == KXERR_ILLEGAL_NULL_POINTER ? KXERR_INFO_NOT_AVAILABLE : rc;
    }
    const int *src = nullptr;
    int len = 0;
    switch (code) {
    case KX_NNZDATA_COL_RANK: src = s->cols_by_nnz, len = n; break;
    case KX_NNZDATA_ROW_RANK: src = s->rows_by_nnz, len = m; break;
    case KX_NNZDATA_COL_ORDER: src = s->col_nnz_rank, len = n; break;
    case KX_NNZDATA_ROW_ORDER: src = s->row_nnz_rank, len = m; break;
    case KX_NNZDATA_COL_COUNT: src = model->col_len, len = n; break;
    case KX_NNZDATA_ROW_COUNT:
        src = model->row_pos && model->row_pos_dims[0] == n && model->row_pos_dims[1] == m ? model->row_nnz : nullptr;
        len = m;
        break;
    default: return 0;
    }
    if (!src && len > 0) return KXERR_INFO_NOT_AVAILABLE;
    if (len > 0) std::memcpy(dest, src, sizeof(int) * static_cast<size_t>(len));
    return 0;
}

} // extern "C"
