/* Cut pool record, appenders and the growth and trimming of its storage. */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "korva.h"
#include "mip/cuts/cut_pool_int.h"
#include "model/model_results.h"

using namespace cutpool;

namespace cutpool {

int pool_grow(cut_pool *cp, int64_t s, int64_t e)
{
    if (s < 0) s = 0;
    if (e < 0) e = 0;
    if (cp->max_cuts == 0) {
        if (s <= 0) return 0;
        if (s > INT32_MAX || e + 1 > INT32_MAX) return KXERR_OUT_OF_MEMORY;
        const int S = static_cast<int>(s);
        cut_pool t{};
        t.cuts = lmat_make(0, S, static_cast<int>(e + 1));
        bool ok = t.cuts != nullptr;
        ok = ok && !resize_keep(&t.type, 0, S) && !resize_keep(&t.rhs, 0, S) && !resize_keep(&t.slack_bound, 0, S) &&
             !resize_keep(&t.coef_max, 0, S) && !resize_keep(&t.status, 0, S) && !resize_keep(&t.flag, 0, S) &&
             !resize_keep(&t.cut_class, 0, S) && !resize_keep(&t.slack_count, 0, S);
        if (!ok) {
            lmat_destroy(&t.cuts);
            KXI_Free(&t.type), KXI_Free(&t.rhs), KXI_Free(&t.slack_bound), KXI_Free(&t.coef_max);
            KXI_Free(&t.status), KXI_Free(&t.flag), KXI_Free(&t.cut_class), KXI_Free(&t.slack_count);
            return KXERR_OUT_OF_MEMORY;
        }
        lmat_destroy(&cp->cuts);
        KXI_Free(&cp->type), KXI_Free(&cp->rhs), KXI_Free(&cp->slack_bound), KXI_Free(&cp->coef_max);
        KXI_Free(&cp->status), KXI_Free(&cp->flag), KXI_Free(&cp->cut_class), KXI_Free(&cp->slack_count);
        cp->cuts = t.cuts;
        cp->type = t.type, cp->rhs = t.rhs, cp->slack_bound = t.slack_bound, cp->coef_max = t.coef_max;
        cp->status = t.status, cp->flag = t.flag, cp->cut_class = t.cut_class, cp->slack_count = t.slack_count;
        cp->max_cuts = S;
        cp->ncuts = 0;
        return 0;
    }
    if (!cp->cuts) {
        /* the matrix was released alone: the cuts are empty from now on */
        cp->cuts = lmat_make(0, cp->max_cuts, 1);
        if (!cp->cuts || !lmat_set_nvec(cp->cuts, cp->ncuts)) {
            lmat_destroy(&cp->cuts);
            return KXERR_OUT_OF_MEMORY;
        }
    }
    if (s > 0) {
        const int64_t old = cp->max_cuts, cap = old + s;
        if (cap > INT32_MAX) return KXERR_OUT_OF_MEMORY;
        if (cp->cuts->maxnvec < cap && !lmat_resize_maxnvec(cp->cuts, static_cast<int>(cap)))
            return KXERR_OUT_OF_MEMORY;
        if (resize_keep(&cp->type, old, cap) || resize_keep(&cp->rhs, old, cap) ||
            resize_keep(&cp->slack_bound, old, cap) || resize_keep(&cp->coef_max, old, cap) ||
            resize_keep(&cp->status, old, cap) || resize_keep(&cp->flag, old, cap) ||
            resize_keep(&cp->cut_class, old, cap) || resize_keep(&cp->slack_count, old, cap))
            return KXERR_OUT_OF_MEMORY;
        cp->max_cuts = static_cast<int>(cap);
    }
    if (e > 0) {
        const int64_t cap = static_cast<int64_t>(cp->cuts->maxnnz) + e;
        if (cap > INT32_MAX) return KXERR_OUT_OF_MEMORY;
        if (!lmat_resize_nnz(cp->cuts, static_cast<int>(cap))) return KXERR_OUT_OF_MEMORY;
    }
    return 0;
}

int prepare_col_count(cut_pool *cp, int n)
{
    if (!cp->col_count || cp->col_count_size != n) {
        int *fresh = nullptr;
        if (n > 0 && IntCalloc(&fresh, static_cast<uint64_t>(n), __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
        KXI_Free(&cp->col_count);
        cp->col_count = fresh;
        cp->col_count_size = n;
        return 0;
    }
    if (n > 0) std::memset(cp->col_count, 0, sizeof(int) * static_cast<size_t>(n));
    return 0;
}

double coef_max_of(const cut_pool *cp, int i)
{
    double g = 0.0;
    if (!cp->cuts) return g;
    for (int k = beg_of(cp, i); k < beg_of(cp, i + 1); ++k) g = std::max(g, std::fabs(cp->cuts->vals[k]));
    return g;
}

} // namespace cutpool

namespace {

char type_of_sense(int sense) { return sense < 0 ? 'G' : sense > 0 ? 'L' : 'E'; }

/* Stores one complete cut at slot ncuts (room checked by the caller). */
void put_cut(cut_pool *cp, int nnz, const int *ind, const double *val, char type, double rhs, signed char status)
{
    lmat *A = cp->cuts;
    const int k = cp->ncuts;
    int p = A->adjlist[k];
    double g = 0.0;
    for (int t = 0; t < nnz; ++t, ++p) {
        A->subs[p] = ind[t];
        A->vals[p] = val[t];
        g = std::max(g, std::fabs(val[t]));
    }
    cp->coef_max[k] = g;
    cp->status[k] = status;
    cp->flag[k] = cp->cut_class[k] = 0;
    cp->slack_count[k] = 0;
    cp->type[k] = type;
    cp->rhs[k] = rhs;
    cp->slack_bound[k] = kInf;
    A->adjlist[k + 1] = p;
    A->nvec = k + 1;
    cp->ncuts = k + 1;
}

} // namespace

extern "C" {

cut_pool *cp_create(void)
{
    cut_pool *cp = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&cp), sizeof(cut_pool), __FILE__, __LINE__)) return nullptr;
    return cp;
}

void cp_destroy(cut_pool **pool)
{
    if (!pool || !*pool) return;
    cut_pool *cp = *pool;
    lmat_destroy(&cp->cuts);
    KXI_Free(&cp->col_count);
    KXI_Free(&cp->type), KXI_Free(&cp->rhs), KXI_Free(&cp->slack_bound), KXI_Free(&cp->coef_max);
    KXI_Free(&cp->status), KXI_Free(&cp->flag), KXI_Free(&cp->cut_class), KXI_Free(&cp->slack_count);
    KXI_Free(&cp->spare);
    KXI_Free(&cp->work);
    KXI_Free(pool);
}

void KXfreeCutpool(KXmodel model)
{
    if (!model) return;
    /* the rows leave the model before the pool that counts them */
    if (model->cut_pool && model->cuts_in_use) (void)KXunuseCuts(model);
    model->cuts_in_use = 0;
    cp_destroy(&model->cut_pool);
    KXcompressModel(model);
}

void KXdeleteCutsVals(KXmodel model)
{
    cut_pool *cp = pool_of(model);
    if (!cp || attached(model)) return;
    lmat_destroy(&cp->cuts);
}

int KXincCutpoolSpace(KXmodel model, int slots, int entries)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    if (!model->cut_pool && !(model->cut_pool = cp_create())) return KXERR_OUT_OF_MEMORY;
    cut_pool *cp = model->cut_pool;
    if (cp->max_cuts == 0) {
        if (slots <= 0) return 0;
        if (prepare_col_count(cp, model->n_vars)) return KXERR_OUT_OF_MEMORY;
    }
    return pool_grow(cp, slots, entries);
}

int KXaddCuts(KXmodel model, int n, const char *status, const char *type, const int *beg, const double *val,
              double tol, const int *ind, const double *rhs, int keep_all, int hint)
{
    if (n <= 0) return 0;
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    if (!type || !beg || !rhs || (beg[n] > beg[0] && (!ind || !val))) return KXERR_ILLEGAL_NULL_POINTER;
    if (attached(model)) return KXERR_INTERNAL_ERROR;
    /* every column index names a column of the model */
    for (int t = beg[0]; t < beg[n]; ++t)
        if (ind[t] < 0 || ind[t] >= model->n_vars) return KXERR_INDEX_OUT_OF_RANGE;
    if (!model->cut_pool && !(model->cut_pool = cp_create())) return KXERR_OUT_OF_MEMORY;
    cut_pool *cp = model->cut_pool;

    const int64_t cap = cp->max_cuts, k = cp->ncuts, need = beg[n];
    const int64_t capacity = cp->cuts ? cp->cuts->maxnnz : 0;
    const int64_t fr = cap > 0 ? capacity - used_entries(cp) : 0;
    int64_t e = 0, s = 0;
    if (cap == 0) {
        e = 10 * need + 5000;
    } else if (fr < need) {
        const double sum = static_cast<double>(capacity / 10) + 2.0 * static_cast<double>(need - fr) +
                           std::max(5000.0, static_cast<double>(fr) / 10.0) + 2.0 * static_cast<double>(cap - k);
        if (sum > static_cast<double>(INT32_MAX)) return KXERR_OUT_OF_MEMORY;
        e = static_cast<int64_t>(sum);
    }
    if (cap - k < n) {
        const int64_t g = hint < 0 ? cap / 2 : std::max<int64_t>(1000, std::min<int64_t>(hint - cap, 2 * cap - n - 100));
        s = n + 100 + g;
    }
    if (cap + s > INT32_MAX || capacity + e + 1 > INT32_MAX) return KXERR_OUT_OF_MEMORY;
    if (e != 0 || s != 0) {
        if (int rc = KXincCutpoolSpace(model, static_cast<int>(s), static_cast<int>(e))) return rc;
    }
    if (prepare_col_count(cp, model->n_vars)) return KXERR_OUT_OF_MEMORY;
    model->cut_flag = 0;

    lmat *A = cp->cuts;
    for (int i = 1; i <= n; ++i) {
        const int slot = cp->ncuts;
        int p = A->adjlist[slot];
        double g = 0.0;
        for (int t = beg[i - 1]; t < beg[i]; ++t) {
            const double a = val[t];
            if (!keep_all && !(std::fabs(a) > tol)) continue;
            A->subs[p] = ind[t];
            A->vals[p] = a;
            ++p;
            cp->col_count[ind[t]] = i;
            g = std::max(g, std::fabs(a));
        }
        cp->coef_max[slot] = g;
        const signed char st = status ? static_cast<signed char>(status[i - 1]) : 1;
        cp->status[slot] = st < 0 ? 1 : st;
        cp->flag[slot] = cp->cut_class[slot] = 0;
        cp->slack_count[slot] = 0;
        cp->type[slot] = type[i - 1];
        cp->rhs[slot] = rhs[i - 1];
        cp->slack_bound[slot] = kInf;
        A->adjlist[slot + 1] = p;
        A->nvec = slot + 1;
        cp->ncuts = slot + 1;
    }

    if (ModelSolution *sol = model->sol) {
        const int rows = model->n_cons + cp->ncuts;
        if (sol->rows_cap < rows) {
            const int third = sol->primal_status;
            if (int rc = KXreallocateSolution(model)) return rc;
            sol->primal_status = third;
        }
        if (sol->row_status && sol->rows_cap >= rows)
            for (int r = model->n_cons + static_cast<int>(k); r < rows; ++r) sol->row_status[r] = r;
    }
    return 0;
}

int cp_insert_one_cut_cutpool2(KXmodel model, cut_pool *, int nnz, const int *ind, const double *val, double rhs,
                               double tol, int sense)
{
    const int beg[2] = {0, nnz > 0 ? nnz : 0};
    const char type = type_of_sense(sense);
    const char status = 1;
    return KXaddCuts(model, 1, &status, &type, beg, val, tol, ind, &rhs, 0, 100);
}

int cp_insert_one_cut_cutpool(cut_pool *cp, int nnz, const int *ind, const double *val, double, int sense,
                              double rhs)
{
    if (!cp) return KXERR_ILLEGAL_NULL_POINTER;
    if (nnz < 0) nnz = 0;
    if (nnz > 0 && (!ind || !val)) return KXERR_ILLEGAL_NULL_POINTER;
    if (cp->max_cuts == 0) {
        if (int rc = pool_grow(cp, 100, static_cast<int64_t>(nnz) + 1000)) return rc;
    } else {
        if (cp->ncuts == cp->max_cuts)
            if (int rc = pool_grow(cp, 100, 0)) return rc;
        if (free_entries(cp) < nnz)
            if (int rc = pool_grow(cp, 0, static_cast<int64_t>(nnz) + 1000)) return rc;
    }
    put_cut(cp, nnz, ind, val, type_of_sense(sense), rhs, 0);
    return 0;
}

int cp_insert_cuts_cutpool(cut_pool *cp, int n, const int *rows, const lmat *rowmat, const double *rhs,
                           const int *sense)
{
    if (!cp) return KXERR_ILLEGAL_NULL_POINTER;
    if (n <= 0) return 0;
    if (!rows || !rowmat || !rhs || !sense) return KXERR_ILLEGAL_NULL_POINTER;
    int64_t t = 0;
    for (int k = 0; k < n; ++k) t += rowmat->adjlist[rows[k] + 1] - rowmat->adjlist[rows[k]];
    if (cp->max_cuts == 0) {
        if (int rc = pool_grow(cp, static_cast<int64_t>(n) + 10, t)) return rc;
    } else {
        if (cp->max_cuts - cp->ncuts < n)
            if (int rc = pool_grow(cp, static_cast<int64_t>(n) + 10, 0)) return rc;
        if (free_entries(cp) < t)
            if (int rc = pool_grow(cp, 0, t)) return rc;
    }
    for (int k = 0; k < n; ++k) {
        const int r = rows[k];
        const int b = rowmat->adjlist[r], len = rowmat->adjlist[r + 1] - b;
        const char type = sense[r] == -1 ? 'G' : sense[r] == 1 ? 'L' : 'E';
        put_cut(cp, len, rowmat->subs + b, rowmat->vals + b, type, rhs[r], 0);
    }
    return 0;
}

void KXcheckFreeSpaceCutpool(KXmodel model, int need)
{
    cut_pool *cp = pool_of(model);
    if (!cp || !cp->cuts) return;
    const int64_t fr = free_entries(cp);
    if (static_cast<int64_t>(need) + 1 < fr) return;
    const int64_t cap = static_cast<int64_t>(cp->cuts->maxnnz) + 10 * (static_cast<int64_t>(need) - fr) + 1000;
    if (cap > INT32_MAX || cap <= cp->cuts->maxnnz) return;
    (void)lmat_resize_nnz(cp->cuts, static_cast<int>(cap));
}

int KXfixCutpoolSpace(KXmodel model)
{
    cut_pool *cp = pool_of(model);
    if (!cp) return 0;
    if (cp->cuts) {
        const int64_t cap = static_cast<int64_t>(used_entries(cp)) + 1000;
        if (cap <= INT32_MAX) (void)lmat_resize_nnz(cp->cuts, static_cast<int>(cap));
    }
    if (cp->ncuts + 99 < cp->max_cuts) {
        /* a shrink that fails keeps its larger block */
        const int64_t old = cp->max_cuts, cap = cp->ncuts + 100;
        (void)resize_keep(&cp->type, old, cap);
        (void)resize_keep(&cp->rhs, old, cap);
        (void)resize_keep(&cp->slack_bound, old, cap);
        (void)resize_keep(&cp->coef_max, old, cap);
        (void)resize_keep(&cp->status, old, cap);
        (void)resize_keep(&cp->flag, old, cap);
        (void)resize_keep(&cp->cut_class, old, cap);
        (void)resize_keep(&cp->slack_count, old, cap);
        cp->max_cuts = static_cast<int>(cap);
    }
    return 0;
}

} // extern "C"
