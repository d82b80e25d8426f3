/* Cuts as rows of the working LP: insertion into the model's row arrays and
 * the columns' spare room, attaching and detaching around a solve, and the
 * warm pushes of activity and type changes into the live solver. */
#include <algorithm>
#include <cmath>

#include "mip/cuts/cut_pool_int.h"
#include "model/model_release.h"
#include "model/model_results.h"
#include "model/modify_capacity.h"
#include "model/modify_rules.h"
#include "model/profiler.h"
#include "simplex/glp.h"

using namespace cutpool;

namespace {

constexpr int kProfUse = 125;    /* "mip use_cuts in lp optimize" */
constexpr int kProfInsert = 126; /* "mip insert cuts in lp optimize" */

/* Values of a cut row's logical column for each row type. */
struct LogicalForm {
    double lo, up, coef;
    int status;
};

LogicalForm logical_form(char t, double inf)
{
    switch (t) {
    case 'G': return {0.0, inf, -1.0, CBAS_LOWER};
    case 'E': return {0.0, 0.0, 1.0, CBAS_FIXED};
    case 'N': return {-inf, inf, 1.0, CBAS_FREE};
    default: return {0.0, inf, 1.0, CBAS_LOWER};
    }
}

/* Writes a new type of row r into the instance's logical column. */
void patch_logical(glp *g, int r, char from, char to)
{
    const int k = g->n + r;
    const LogicalForm f = logical_form(to, g->infinity);
    g->clb[k] = f.lo;
    g->cub[k] = f.up;
    if (g->clb0) g->clb0[k] = f.lo;
    if (g->cub0) g->cub0[k] = f.up;
    if (g->col) {
        colrec &c = g->col[k];
        for (int e = 0; e < c.len; ++e)
            if (c.ind[e] == r) c.val[e] = f.coef;
    }
    if (g->cbas && g->cbas[k] < 0) g->cbas[k] = f.status;
    if ((from == 'G') != (to == 'G') && g->rowmat) {
        colrec &row = g->rowmat[r];
        for (int e = row.len - 1; e >= 0; --e)
            if (row.ind[e] == k) {
                row.val[e] = to == 'G' ? -1.0 : 1.0;
                break;
            }
    }
    if (g->ctype) g->ctype[r] = to;
}

/* Cut rows written into the model; active_only: only cuts with a nonzero
 * status carry entries (the rest are empty 'E' rows with rhs 0). */
int insert_cuts(KXmodel m, bool active_only)
{
    cut_pool *cp = m->cut_pool;
    if (m->cut_flag || !cp || cp->ncuts == 0) return 0;
    /* the rows are counted from the detached row count */
    if (m->cuts_in_use) return KXERR_INTERNAL_ERROR;
    const int n = m->n_vars, nrows = m->n_cons, K = cp->ncuts;
    const lmat *A = cp->cuts;
    /* a stored column beyond the model's (columns deleted since) */
    for (int i = 0; A && i < K; ++i)
        for (int p = A->adjlist[i]; p < A->adjlist[i + 1]; ++p)
            if (A->subs[p] < 0 || A->subs[p] >= n) return KXERR_INDEX_OUT_OF_RANGE;
    if (static_cast<int64_t>(nrows) + K > INT32_MAX) return KXERR_OUT_OF_MEMORY;

    KXfreeSolverMemory(m);
    if (prepare_col_count(cp, n)) return KXERR_OUT_OF_MEMORY;
    for (int i = 0; A && i < K; ++i) {
        if (active_only && cp->status[i] == 0) continue;
        for (int p = A->adjlist[i]; p < A->adjlist[i + 1]; ++p)
            if (A->vals[p] != 0.0) ++cp->col_count[A->subs[p]];
    }
    if (n > 0)
        if (int rc = KXaddEmptySpacesAcolumns2(m, cp->col_count)) return rc;
    if (m->n_cons_cap < nrows + K)
        if (int rc = KXsetProbAllocSizes(m, -1, nrows + K, -1, -1, -1, -1)) return rc;
    KXfreeSolverMemory(m);
    KXfreeRowMemory(m);
    if (m->sol && m->sol->rows_cap < nrows + K)
        if (int rc = KXreallocateSolution(m)) return rc;
    lmat_destroy(&m->nlp_mat1);
    lmat_destroy(&m->nlp_mat2);

    m->cut_flag = 1;
    if (n > 0) std::memset(cp->col_count, 0, sizeof(int) * static_cast<size_t>(n));
    for (int i = 0; i < K; ++i) {
        const int r = nrows + i;
        m->rhs[r] = 0.0;
        if (!active_only && m->row_range) m->row_range[r] = 0.0;
        if (m->nlp_row_flags) m->nlp_row_flags[r] = 0;
        m->con_type[r] = 'E';
        if (active_only && cp->status[i] == 0) continue;
        m->rhs[r] = cp->rhs[i];
        m->con_type[r] = cp->status[i] != 0 ? cp->type[i] : 'N';
        for (int p = A ? A->adjlist[i] : 0; A && p < A->adjlist[i + 1]; ++p) {
            const double a = A->vals[p];
            if (a == 0.0) continue;
            const int j = A->subs[p];
            const int at = m->col_beg[j] + m->col_len[j] + cp->col_count[j];
            m->row_ndx[at] = r;
            m->coef[at] = a;
            ++cp->col_count[j];
        }
    }
    return 0;
}

} // namespace

namespace cutpool {

int active_rows_only(KXmodel m)
{
    int v = 0;
    (void)KXgetModelIntParameter(m, KX_IPARAM_LP_OPRFREE, &v);
    return (v & CUT_ACTIVE_ROWS_ONLY) ? 1 : 0;
}

bool prepare_work(KXmodel m, cut_pool *cp)
{
    if (!m->cut_flag) return false;
    const int64_t want = static_cast<int64_t>(cp->ncuts) + cp->ncuts / 2;
    if (cp->work && want < cp->work_size) return true;
    const int64_t size = want + 1000;
    if (size > INT32_MAX) return false;
    if (resize_keep(&cp->work, cp->work ? cp->work_size : 0, size)) return false;
    cp->work_size = static_cast<int>(size);
    return true;
}

void push_or_rebuild(KXmodel m, cut_pool *cp, int cnt)
{
    if (cnt <= 0) return;
    if (KXmodifyCutsType_prob(m, cp, cnt, cp->work, work_letters(cp)) != 0) {
        m->cut_flag = 0;
        KXfreeSolverMemory(m);
    }
}

} // namespace cutpool

extern "C" {

int KXinsertCutsA(KXmodel model) { return model ? insert_cuts(model, false) : KXERR_ILLEGAL_NULL_POINTER; }

int KXinsertCutsB(KXmodel model) { return model ? insert_cuts(model, true) : KXERR_ILLEGAL_NULL_POINTER; }

int KXinsertCuts(KXmodel model)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    return active_rows_only(model) ? KXinsertCutsB(model) : KXinsertCutsA(model);
}

int KXuseCuts(KXmodel model)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    kxi_prof_tic(model, kProfUse);
    cut_pool *cp = model->cut_pool;
    if (!cp || cp->ncuts <= 0 || model->cuts_in_use) {
        kxi_prof_toc(model, kProfUse);
        return 0;
    }
    if (!model->cut_flag) {
        kxi_prof_tic(model, kProfInsert);
        if (int rc = KXinsertCuts(model)) {
            model->cut_flag = 0;
            kxi_prof_toc(model, kProfUse);
            return rc;
        }
        kxi_prof_toc(model, kProfInsert);
    }
    const int n = std::min(model->n_vars, cp->col_count_size);
    for (int j = 0; j < n; ++j) {
        model->col_len[j] += cp->col_count[j];
        model->n_nonz += cp->col_count[j];
    }
    model->n_cons += cp->ncuts;
    model->cuts_in_use = 1;
    kxi_prof_toc(model, kProfUse);
    return 0;
}

int KXunuseCuts(KXmodel model)
{
    cut_pool *cp = pool_of(model);
    if (!cp || !model->cuts_in_use) return 0;
    const int n = std::min(model->n_vars, cp->col_count_size);
    for (int j = 0; j < n; ++j) {
        model->col_len[j] -= cp->col_count[j];
        model->n_nonz -= cp->col_count[j];
    }
    model->n_cons -= cp->ncuts;
    model->cuts_in_use = 0;
    return 0;
}

int KXgetCutColPrt(KXmodel model, int j, int *count, int **rows, double **vals)
{
    if (count) *count = 0;
    if (rows) *rows = nullptr;
    if (vals) *vals = nullptr;
    cut_pool *cp = pool_of(model);
    if (!cp || cp->ncuts <= 0 || j < 0 || j >= model->n_vars) return 0;
    if (!model->cut_flag) {
        kxi_prof_tic(model, kProfInsert);
        const int rc = KXinsertCuts(model);
        if (rc) {
            model->cut_flag = 0;
            return rc;
        }
        kxi_prof_toc(model, kProfInsert);
    }
    if (j >= cp->col_count_size) return 0;
    /* while the cuts are attached the column's length already holds them */
    const int at = model->col_beg[j] + model->col_len[j] - (model->cuts_in_use ? cp->col_count[j] : 0);
    if (count) *count = cp->col_count[j];
    if (rows) *rows = model->row_ndx + at;
    if (vals) *vals = model->coef + at;
    return 0;
}

void cp_get_active_on_j(KXmodel model, int j, int *count, int *list)
{
    *count = 0;
    cut_pool *cp = pool_of(model);
    const ModelSolution *sol = model ? model->sol : nullptr;
    if (!cp || !sol || sol->basic_status == KXI_STATUS_UNLOADED || j < 0 || j >= model->n_vars) return;
    const bool mine = !model->cuts_in_use;
    const int nrows = own_rows(model);
    if (mine && KXuseCuts(model) != 0) return;
    for (int p = model->col_beg[j] + model->col_len[j] - 1; p >= model->col_beg[j]; --p) {
        const int r = model->row_ndx[p];
        if (r < nrows || r >= nrows + cp->ncuts) continue;
        const int i = r - nrows;
        if (cp->status[i] != 1 || r >= sol->rows_cap || sol->row_status[r] < 0) continue;
        if (!(std::fabs(sol->slack[r]) > 0.001)) continue;
        if (cp->flag[i] & (CUT_FLAG_KEEP | CUT_FLAG_NOTOUCH)) continue;
        if (cp->type[i] == 'E') continue;
        list[(*count)++] = i;
    }
    if (mine) (void)KXunuseCuts(model);
}

int KXmodifyCutsType_prob(KXmodel model, cut_pool *pool, int n, const int *rows, const char *types)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    if (n <= 0) return 0;
    if (active_rows_only(model)) {
        model->cut_flag = 0;
        return 0;
    }
    cut_pool *cp = pool ? pool : model->cut_pool;
    const int ncuts = cp ? cp->ncuts : 0;
    const int nrows = own_rows(model);
    glp *g = model->glp;
    /* an instance built without the cut rows cannot take the change */
    if (g && g->m != nrows + ncuts) {
        KXfreeSolverMemory(model);
        g = nullptr;
    }
    for (int k = 0; k < n; ++k) {
        const int r = rows[k];
        if (r < 0 || r >= nrows + ncuts) return KXERR_INDEX_OUT_OF_RANGE;
        const char t = types[k];
        if (t != 'L' && t != 'G' && t != 'E' && t != 'N') return KXERR_PARAMETER_OUT_OF_RANGE;
        const char old = model->con_type[r];
        model->con_type[r] = t;
        if (g && t != old) patch_logical(g, r, old, t);
    }
    int rc = 0;
    if (model->ext_task) {
        const int kept = model->n_cons;
        model->n_cons = nrows + ncuts;
        rc = kxi_mod_forward_patch(
            model, [](const external_solver_ops *o) { return o->ModifyConstraintType != nullptr; },
            [&](external_solver_ops *o) { return o->ModifyConstraintType(model, model->ext_task, n, rows, types); });
        model->n_cons = kept;
    }
    if (g) g->dataChanged = g->rowDataChanged = 1;
    model->model_state = KXI_STATUS_LOADED;
    if (ModelSolution *s = model->sol) {
        s->model_status = KXI_STATUS_LOADED;
        if (s->basic_status != KXI_STATUS_UNLOADED) s->basic_status = KXI_STATUS_LOADED;
        if (s->primal_status != KXI_STATUS_UNLOADED) s->primal_status = KXI_STATUS_LOADED;
    }
    if (active_rows_only(model)) model->cut_flag = 0;
    return rc;
}

int KXsetCutsActive(KXmodel model, int n, const int *positions)
{
    cut_pool *cp = pool_of(model);
    if (!cp || n <= 0 || !positions) return 0;
    const bool push = model->cut_flag && prepare_work(model, cp);
    if (model->cuts_in_use && (!push || active_rows_only(model))) return KXERR_INTERNAL_ERROR;
    const int nrows = own_rows(model);
    int cnt = 0;
    for (int k = 0; k < n; ++k) {
        const int i = positions[k];
        if (!valid(cp, i)) continue;
        if (cp->status[i] == 0) {
            cp->status[i] = 1;
            cp->slack_count[i] = 0;
            if (push) {
                cp->work[cnt] = nrows + i;
                work_letters(cp)[cnt] = cp->type[i];
                ++cnt;
            } else {
                model->cut_flag = 0;
            }
        } else if (cp->status[i] > 1) {
            cp->status[i] = 1;
        }
    }
    if (push) push_or_rebuild(model, cp, cnt);
    else if (!model->cut_flag) KXfreeSolverMemory(model);
    return 0;
}

int KXunsetCutsActive(KXmodel model, int n, const int *positions)
{
    cut_pool *cp = pool_of(model);
    if (!cp || n <= 0 || !positions) return 0;
    const bool push = model->cut_flag && prepare_work(model, cp);
    if (model->cuts_in_use && (!push || active_rows_only(model))) return KXERR_INTERNAL_ERROR;
    const int nrows = own_rows(model);
    int cnt = 0;
    for (int k = 0; k < n; ++k) {
        const int i = positions[k];
        if (!valid(cp, i) || cp->status[i] != 1) continue;
        cp->status[i] = 0;
        cp->slack_count[i] = 0;
        if (push) {
            cp->work[cnt] = nrows + i;
            work_letters(cp)[cnt] = 'N';
            ++cnt;
        } else {
            model->cut_flag = 0;
        }
    }
    if (push) push_or_rebuild(model, cp, cnt);
    else if (!model->cut_flag) KXfreeSolverMemory(model);
    return 0;
}

int KXsetCutsPermActive(KXmodel model, int n, const int *positions)
{
    cut_pool *cp = pool_of(model);
    if (!cp || n <= 0 || !positions) return 0;
    if (model->cuts_in_use) return KXERR_INTERNAL_ERROR;
    for (int k = 0; k < n; ++k) {
        const int i = positions[k];
        if (!valid(cp, i)) continue;
        if (cp->status[i] == 0) {
            cp->status[i] = 2;
            cp->slack_count[i] = 0;
            model->cut_flag = 0;
        }
        cp->flag[i] |= CUT_FLAG_NOTOUCH;
    }
    if (!model->cut_flag) KXfreeSolverMemory(model);
    return 0;
}

} // extern "C"
