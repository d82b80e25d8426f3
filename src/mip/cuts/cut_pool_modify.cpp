/* Changing stored cuts (right-hand side, type, single coefficients, the
 * whole cut), opening empty slots, and deletion with compaction. */
#include <algorithm>
#include <cmath>

#include "mip/cuts/cut_pool_int.h"
#include "model/model_release.h"
#include "model/modify_rules.h"
#include "model/profiler.h"
#include "simplex/glp.h"

using namespace cutpool;

namespace {

constexpr int kProfDelete = 128; /* "mip delete_cuts" */

/* Opens count empty slots at the end of cut pos (valid, room present). */
void open_slots(cut_pool *cp, int pos, int count)
{
    lmat *A = cp->cuts;
    const int end = A->adjlist[cp->ncuts];
    const int stop = A->adjlist[pos + 1];
    for (int p = end - 1; p >= stop; --p) {
        A->subs[p + count] = A->subs[p];
        A->vals[p + count] = A->vals[p];
    }
    for (int p = stop; p < stop + count; ++p) {
        A->subs[p] = 0;
        A->vals[p] = 0.0;
    }
    for (int i = pos + 1; i <= cp->ncuts; ++i) A->adjlist[i] += count;
}

/* Makes room for t more entries: 2 * shortfall + 1000 when short. */
int room_for(KXmodel m, cut_pool *cp, int64_t t)
{
    const int64_t fr = free_entries(cp);
    if (fr >= t) return 0;
    const int64_t e = 2 * (t - fr) + 1000;
    if (e > INT32_MAX) return KXERR_OUT_OF_MEMORY;
    return KXincCutpoolSpace(m, 0, static_cast<int>(e));
}

/* Position of column j in cut pos, searched from the first entry; -1. */
int find_col(const cut_pool *cp, int pos, int j)
{
    for (int p = beg_of(cp, pos); p < beg_of(cp, pos + 1); ++p)
        if (cp->cuts->subs[p] == j) return p;
    return -1;
}

/* The existing-entry case of the coefficient changes. */
void set_entry(KXmodel m, cut_pool *cp, int pos, int p, double value)
{
    lmat *A = cp->cuts;
    A->vals[p] = value;
    cp->coef_max[pos] = std::max(cp->coef_max[pos], std::fabs(value));
    cp->slack_bound[pos] = kInf;
    m->cut_flag = 0;
    if (value == 0.0 && pos == cp->ncuts - 1) {
        cp->coef_max[pos] = 0.0;
        int w = A->adjlist[pos];
        for (int q = A->adjlist[pos]; q < A->adjlist[pos + 1]; ++q) {
            if (A->vals[q] == 0.0) continue;
            A->subs[w] = A->subs[q];
            A->vals[w] = A->vals[q];
            ++w;
        }
        A->adjlist[pos + 1] = w;
    }
}

} // namespace

extern "C" {

int KXmodifyCutsRHS(KXmodel model, int n, const int *positions, const double *rhs)
{
    cut_pool *cp = pool_of(model);
    if (!cp || n <= 0 || !positions || !rhs) return 0;
    const bool push = model->cut_flag && prepare_work(model, cp);
    if (model->cuts_in_use && (!push || active_rows_only(model))) return KXERR_INTERNAL_ERROR;
    for (int k = 0; k < n; ++k) {
        const int i = positions[k];
        if (!valid(cp, i)) continue;
        cp->rhs[i] = rhs[k];
        cp->slack_bound[i] = kInf;
        cp->slack_count[i] = 0;
    }
    if (!model->cut_flag) return 0;
    if (active_rows_only(model) || !push) {
        model->cut_flag = 0;
        return 0;
    }
    const int nrows = own_rows(model);
    glp *g = model->glp;
    if (g && g->m != nrows + cp->ncuts) {
        KXfreeSolverMemory(model);
        g = nullptr;
    }
    /* the LP rows are built in the pool's work list; the caller's positions
     * stay as they are */
    int cnt = 0;
    bool all = true;
    for (int k = 0; k < n; ++k) {
        const int i = positions[k];
        if (!valid(cp, i)) {
            all = false;
            continue;
        }
        const int r = nrows + i;
        cp->work[cnt++] = r;
        model->rhs[r] = rhs[k];
        if (g) {
            double v = rhs[k] * (g->rscal ? g->rscal[r] : 1.0);
            if (g->rawload && model->con_type[r] == 'G') v = -v;
            g->rhs[r] = v;
        }
    }
    if (cnt == 0) return 0;
    int rc = 0;
    if (model->ext_task) {
        double *vals = nullptr;
        if (!all) {
            if (DoubleMalloc(&vals, static_cast<uint64_t>(cnt), __FILE__, __LINE__)) {
                model->cut_flag = 0;
                KXfreeSolverMemory(model);
                return 0;
            }
            int c = 0;
            for (int k = 0; k < n; ++k)
                if (valid(cp, positions[k])) vals[c++] = rhs[k];
        }
        const double *v = all ? rhs : vals;
        const int kept = model->n_cons;
        model->n_cons = nrows + cp->ncuts;
        rc = kxi_mod_forward_patch(
            model, [](const external_solver_ops *o) { return o->ModifyRHS != nullptr; },
            [&](external_solver_ops *o) { return o->ModifyRHS(model, model->ext_task, cnt, cp->work, v); });
        model->n_cons = kept;
        KXI_Free(&vals);
    }
    if (g) g->dataChanged = g->rowDataChanged = 1;
    model->model_state = KXI_STATUS_LOADED;
    if (ModelSolution *s = model->sol) {
        s->model_status = KXI_STATUS_LOADED;
        if (s->basic_status != KXI_STATUS_UNLOADED) s->basic_status = KXI_STATUS_LOADED;
        if (s->primal_status != KXI_STATUS_UNLOADED) s->primal_status = KXI_STATUS_UNKNOWN;
        s->method = 0;
    }
    if (active_rows_only(model)) model->cut_flag = 0;
    return rc;
}

int KXmodifyCutsType(KXmodel model, int n, const int *positions, const char *types)
{
    cut_pool *cp = pool_of(model);
    if (!cp || n <= 0 || !positions || !types) return 0;
    for (int k = 0; k < n; ++k)
        if (types[k] != 'L' && types[k] != 'G' && types[k] != 'E') return KXERR_PARAMETER_OUT_OF_RANGE;
    const bool push = model->cut_flag && prepare_work(model, cp);
    if (model->cuts_in_use && (!push || active_rows_only(model))) return KXERR_INTERNAL_ERROR;
    const int nrows = own_rows(model);
    int cnt = 0;
    for (int k = 0; k < n; ++k) {
        const int i = positions[k];
        if (!valid(cp, i)) continue;
        cp->type[i] = types[k];
        if (!push) {
            model->cut_flag = 0;
        } else if (cp->status[i] != 0) {
            cp->work[cnt] = nrows + i;
            work_letters(cp)[cnt] = types[k];
            ++cnt;
        }
    }
    if (push) push_or_rebuild(model, cp, cnt);
    return 0;
}

int KXmodifyCutsAij(KXmodel model, int pos, int j, double value)
{
    cut_pool *cp = pool_of(model);
    if (!valid(cp, pos)) return 0;
    if (model->cuts_in_use) return KXERR_INTERNAL_ERROR;
    const int p = cp->cuts ? find_col(cp, pos, j) : -1;
    if (p < 0) return KXERR_PARAMETER_OUT_OF_RANGE;
    set_entry(model, cp, pos, p, value);
    return 0;
}

int KXinsertCutsAij(KXmodel model, int pos, int j, double value)
{
    cut_pool *cp = pool_of(model);
    if (!valid(cp, pos)) return 0;
    if (model->cuts_in_use) return KXERR_INTERNAL_ERROR;
    if (j < 0 || j >= model->n_vars) return KXERR_INDEX_OUT_OF_RANGE;
    const int p = cp->cuts ? find_col(cp, pos, j) : -1;
    if (p >= 0) {
        set_entry(model, cp, pos, p, value);
        return 0;
    }
    if (value == 0.0) return 0;
    if (int rc = KXinsertEmptySpacesCut(model, pos, 1)) return rc;
    lmat *A = cp->cuts;
    const int b = A->adjlist[pos];
    int q = A->adjlist[pos + 1] - 2; /* last real entry */
    for (; q >= b && A->subs[q] > j; --q) {
        A->subs[q + 1] = A->subs[q];
        A->vals[q + 1] = A->vals[q];
    }
    A->subs[q + 1] = j;
    A->vals[q + 1] = value;
    cp->coef_max[pos] = std::max(cp->coef_max[pos], std::fabs(value));
    cp->slack_bound[pos] = kInf;
    model->cut_flag = 0;
    return 0;
}

int KXreplaceCut(KXmodel model, int pos, int nnz, const int *ind, const double *val, char type, double rhs, int cls)
{
    cut_pool *cp = pool_of(model);
    if (!valid(cp, pos) || model->cuts_in_use || nnz > nnz_of(cp, pos)) return 0;
    if (nnz > 0 && (!ind || !val)) return 0;
    for (int k = 0; k < nnz; ++k)
        if (ind[k] < 0 || ind[k] >= model->n_vars) return 0;
    lmat *A = cp->cuts;
    cp->status[pos] = 1;
    cp->rhs[pos] = rhs;
    cp->flag[pos] = 0;
    cp->cut_class[pos] = static_cast<unsigned char>(cls);
    cp->type[pos] = type;
    cp->slack_bound[pos] = kInf;
    cp->slack_count[pos] = 0;
    const int b = beg_of(cp, pos), e = beg_of(cp, pos + 1);
    double g = 0.0;
    for (int k = 0; k < nnz; ++k) {
        A->subs[b + k] = ind[k];
        A->vals[b + k] = val[k];
        g = std::max(g, std::fabs(val[k]));
    }
    for (int p = b + (nnz > 0 ? nnz : 0); p < e; ++p) A->vals[p] = 0.0;
    cp->coef_max[pos] = g;
    model->cut_flag = 0;
    return 1;
}

int cp_modifyCut(KXmodel model, int pos, char type, int nnz, const int *ind, const double *val, double rhs, int *work)
{
    cut_pool *cp = pool_of(model);
    if (!valid(cp, pos)) return 0;
    if (model->cuts_in_use) return KXERR_INTERNAL_ERROR;
    const int b = beg_of(cp, pos), e = beg_of(cp, pos + 1);
    if (nnz > 0 && e == b) return KXERR_PARAMETER_OUT_OF_RANGE;
    for (int k = 0; k < nnz; ++k)
        if (ind[k] < 0 || ind[k] >= model->n_vars) return KXERR_PARAMETER_OUT_OF_RANGE;
    lmat *A = cp->cuts;
    for (int p = b; p < e; ++p) work[A->subs[p]] = -1;
    for (int k = 0; k < nnz; ++k) work[ind[k]] = k;
    int found = 0;
    for (int p = b; p < e; ++p)
        if (work[A->subs[p]] >= 0) {
            ++found;
            work[A->subs[p]] = -2 - work[A->subs[p]]; /* counted once */
        }
    for (int p = b; p < e; ++p)
        if (work[A->subs[p]] <= -2) work[A->subs[p]] = -2 - work[A->subs[p]];
    if (nnz > found) return KXERR_PARAMETER_OUT_OF_RANGE;
    double g = 0.0;
    for (int p = b; p < e; ++p) {
        const int c = work[A->subs[p]];
        A->vals[p] = c >= 0 ? val[c] : 0.0;
        g = std::max(g, std::fabs(A->vals[p]));
    }
    cp->coef_max[pos] = g;
    cp->slack_bound[pos] = kInf;
    model->cut_flag = 0;
    (void)KXmodifyCutsType(model, 1, &pos, &type);
    (void)KXmodifyCutsRHS(model, 1, &pos, &rhs);
    return 0;
}

int cp_modified_cut(KXmodel model, int pos)
{
    cut_pool *cp = pool_of(model);
    if (!valid(cp, pos)) return 0;
    if (model->cuts_in_use) return KXERR_INTERNAL_ERROR;
    double g = 0.0;
    for (int p = beg_of(cp, pos); p < beg_of(cp, pos + 1); ++p)
        if (cp->cuts->subs[p] >= 0) g = std::max(g, std::fabs(cp->cuts->vals[p]));
    cp->coef_max[pos] = g;
    cp->slack_bound[pos] = kInf;
    model->cut_flag = 0;
    return 0;
}

int KXinsertEmptySpacesCuts(KXmodel model, const int *extra)
{
    cut_pool *cp = pool_of(model);
    if (!cp || cp->ncuts <= 0 || !extra || !cp->cuts) return 0;
    if (model->cuts_in_use) return KXERR_INTERNAL_ERROR;
    int64_t t = 0;
    for (int i = 0; i < cp->ncuts; ++i) t += std::max(extra[i], 0);
    if (t == 0) return 0;
    if (t + used_entries(cp) > INT32_MAX) return KXERR_OUT_OF_MEMORY;
    if (int rc = room_for(model, cp, t)) return rc;
    lmat *A = cp->cuts;
    /* last to first: each cut moves up by the slots opened below it */
    int shift = static_cast<int>(t);
    for (int i = cp->ncuts - 1; i >= 0; --i) {
        const int x = std::max(extra[i], 0);
        const int b = A->adjlist[i], e = A->adjlist[i + 1];
        const int move = shift - x;
        if (move > 0)
            for (int p = e - 1; p >= b; --p) {
                A->subs[p + move] = A->subs[p];
                A->vals[p + move] = A->vals[p];
            }
        for (int p = e + move; p < e + shift; ++p) {
            A->subs[p] = 0;
            A->vals[p] = 0.0;
        }
        A->adjlist[i + 1] = e + shift;
        shift = move;
    }
    return 0;
}

int KXinsertEmptySpacesCut(KXmodel model, int pos, int count)
{
    cut_pool *cp = pool_of(model);
    if (count <= 0 || !cp || cp->ncuts <= 0 || !cp->cuts) return 0;
    if (model->cuts_in_use) return KXERR_INTERNAL_ERROR;
    if (int rc = room_for(model, cp, count)) return rc;
    if (!valid(cp, pos)) return 0;
    open_slots(cp, pos, count);
    return 0;
}

int KXdeleteCuts(KXmodel model, int n, const int *positions)
{
    cut_pool *cp = pool_of(model);
    if (!cp) return 0;
    if (model->cuts_in_use) return KXERR_INTERNAL_ERROR;
    kxi_prof_tic(model, kProfDelete);
    bool any = false;
    for (int k = 0; positions && k < n; ++k)
        if (valid(cp, positions[k])) {
            cp->type[positions[k]] = 'N';
            any = true;
        }
    if (!any) {
        kxi_prof_toc(model, kProfDelete);
        return 0;
    }
    lmat *A = cp->cuts;
    int w = 0, wp = 0;
    for (int i = 0; i < cp->ncuts; ++i) {
        if (cp->type[i] == 'N') continue;
        const int b = A ? A->adjlist[i] : 0, e = A ? A->adjlist[i + 1] : 0;
        if (A) A->adjlist[w] = wp;
        for (int p = b; p < e; ++p) {
            if (A->vals[p] == 0.0) continue;
            A->subs[wp] = A->subs[p];
            A->vals[wp] = A->vals[p];
            ++wp;
        }
        cp->type[w] = cp->type[i];
        cp->cut_class[w] = cp->cut_class[i];
        cp->slack_bound[w] = cp->slack_bound[i];
        cp->coef_max[w] = cp->coef_max[i];
        cp->slack_count[w] = cp->slack_count[i];
        cp->rhs[w] = cp->rhs[i];
        cp->status[w] = cp->status[i];
        cp->flag[w] = cp->flag[i];
        ++w;
    }
    if (A) {
        A->adjlist[w] = wp;
        A->nvec = w;
    }
    cp->ncuts = w;
    model->cut_flag = 0;
    KXfreeSolverMemory(model);
    kxi_prof_toc(model, kProfDelete);
    return 0;
}

void KXdeleteFixed(KXmodel model, const double *lb, const double *ub)
{
    cut_pool *cp = pool_of(model);
    if (!cp || !cp->cuts || model->cuts_in_use || !lb || !ub) return;
    lmat *A = cp->cuts;
    const int before = used_entries(cp);
    int wp = 0;
    for (int i = 0; i < cp->ncuts; ++i) {
        const int b = A->adjlist[i], e = A->adjlist[i + 1];
        A->adjlist[i] = wp;
        for (int p = b; p < e; ++p) {
            const double a = A->vals[p];
            const int j = A->subs[p];
            if (a == 0.0) continue;
            if (lb[j] == ub[j]) {
                cp->rhs[i] -= lb[j] * a;
                continue;
            }
            A->subs[wp] = j;
            A->vals[wp] = a;
            ++wp;
        }
    }
    A->adjlist[cp->ncuts] = wp;
    if (wp != before) {
        model->cut_flag = 0;
        KXfreeSolverMemory(model);
    }
}

} // extern "C"
