#include "simplex/pivot_activity.h"

#include "model/model.h"

void kxi_pivot_activity(glp *g, bool dual)
{
    KXmodel md = g->model;
    const int q = g->pivj, n = g->n;
    int cnt = 0;
    if (md) {
        int *col = md->pivact_col, *row = md->pivact_row;
        if (q < n) {
            if (col && q < md->pivact_col_cap) cnt = ++col[q];
        } else if (!dual) {
            const int i = q - n;
            if (row && i < md->pivact_row_cap) cnt = ++row[i];
        }
        if (dual && row && g->pivi >= 0 && g->pivi < md->pivact_row_cap) row[g->pivi] += 2;
    }
    if (!(g->prtfg & 0x8) || q >= n || !(g->col[q].len > 0.1 * g->m)) return;
    const int len = g->col[q].len;
    const double ratio = static_cast<double>(len) / g->m;
    if (dual)
        KXlogmod(md, g->prtfg, "\niter:%g Dense col[%d]=%d will enter B (act=%d), nzj=%d (%.2f) ", g->niter, q,
                 g->cbas[q], cnt, len, ratio);
    else
        KXlogmod(md, g->prtfg, "\niter:%g: Dense col[%d]=%d will enter B (act=%d), nzj=%d (%.2f) ", g->niter, q,
                 g->cbas[q], cnt, len, ratio);
}
