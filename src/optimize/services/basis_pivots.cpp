/* Single basis exchanges on the final basis of an LP solve, kept in step
 * with the model's solution record, and the two list forms that bring row
 * slacks in or take columns out. */
#include <vector>

#include "korva.h"
#include "model/model.h"
#include "simplex/bases.h"
#include "simplex/glp.h"

namespace {

/* Record status of the instance code of a leaving variable: a column the
 * instance holds negated has its bound roles swapped. */
int record_code(const glp *g, int v, int code)
{
    if (v < g->n && g->cneg && g->cneg[v]) {
        if (code == CBAS_LOWER) return CBAS_UPPER;
        if (code == CBAS_UPPER) return CBAS_LOWER;
    }
    return code;
}

bool has_status_arrays(KXmodel model) { return model->sol && model->sol->col_status && model->sol->row_status; }

} // namespace

extern "C" {

int KXdoPivotij(KXmodel model, int enter, int leave, int leaveStatus)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    glp *g = model->glp;
    if (!g) return KXERR_INVALID_BASIS;
    if (g->n != model->n_vars || g->m != model->n_cons) return KXERR_INTERNAL_ERROR;
    int pos = -1;
    if (int rc = kxi_spx_baschg(g, enter, leave, leaveStatus, &pos)) return rc;
    ModelSolution *S = model->sol;
    if (S && S->col_status && S->row_status) {
        const int n = g->n;
        /* the record mirrors the exchange */
        if (enter < n) S->col_status[enter] = pos;
        else S->row_status[enter - n] = pos;
        const int code = record_code(g, leave, g->cbas[leave]);
        if (leave < n) S->col_status[leave] = code;
        else S->row_status[leave - n] = code;
    }
    return 0;
}

int KXdoPivotIn(KXmodel model, const int *rows, int count)
{
    if (!model || !rows) return KXERR_ILLEGAL_NULL_POINTER;
    const int m = model->n_cons, n = model->n_vars;
    if (count < 0 || count >= m) return KXERR_ERROR_IN_INPUT;
    if (!has_status_arrays(model)) return KXERR_ILLEGAL_NULL_POINTER;
    const int *cs = model->sol->col_status, *rs = model->sol->row_status;
    /* lowest column basic at each position, kept through the exchanges */
    std::vector<int> col_at(static_cast<size_t>(m), -1);
    for (int j = n - 1; j >= 0; --j)
        if (cs[j] >= 0 && cs[j] < m) col_at[static_cast<size_t>(cs[j])] = j;
    for (int k = 0; k < count; ++k) {
        const int r = rows[k];
        if (r < 0 || r >= m) return KXERR_ROW_INDEX_OUT_OF_RANGE;
        if (rs[r] >= 0) continue;
        const int j = col_at[static_cast<size_t>(r)];
        if (j < 0) return KXERR_INVALID_BASIS;
        if (int rc = KXdoPivotij(model, n + r, j, -1)) return rc;
        col_at[static_cast<size_t>(r)] = -1;
    }
    return 0;
}

int KXdoPivotOut(KXmodel model, const int *cols, int count)
{
    if (!model || !cols) return KXERR_ILLEGAL_NULL_POINTER;
    const int m = model->n_cons, n = model->n_vars;
    if (count < 0 || count >= n) return KXERR_ERROR_IN_INPUT;
    if (!has_status_arrays(model)) return KXERR_ILLEGAL_NULL_POINTER;
    const int *cs = model->sol->col_status, *rs = model->sol->row_status;
    int last = 0;
    int cursor = 0; /* lowest row whose slack may still be nonbasic */
    for (int k = 0; k < count; ++k) {
        const int j = cols[k];
        if (j < 0 || j >= n) return KXERR_COLUMN_INDEX_OUT_OF_RANGE;
        if (cs[j] < 0) continue;
        int p = cs[j];
        if (p >= m) return KXERR_INVALID_BASIS;
        if (rs[p] >= 0) {
            while (cursor < m && rs[cursor] >= 0) ++cursor;
            if (cursor == m) break;
            p = cursor;
        }
        last = KXdoPivotij(model, n + p, j, -1);
    }
    return last;
}

} // extern "C"
