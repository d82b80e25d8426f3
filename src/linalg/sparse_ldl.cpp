/* L·D·L' of a symmetric matrix with the sparse kit: left-looking over
 * per-column linked lists, the trailing run of full columns as a dense block
 * in panels of 16 columns.  A pivot that is too small is replaced by 1 and
 * its column marked dependent; a clearly negative pivot ends the
 * factorisation with the verdict "not positive semidefinite". */
#include <algorithm>
#include <cmath>

#include "env/memory.h"
#include "linalg/lmat.h"
#include "linalg/sparse_ldl.h"
#include "model/model_params.h"

namespace {

constexpr int kPanel = 16;

int ensure_work(SparseFactor *f)
{
    const int n = f->n;
    if (!f->work && DoubleCalloc(&f->work, 2ULL * (n > 0 ? n : 1), __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    if (!f->iwork && IntCalloc(&f->iwork, 3ULL * (n > 0 ? n : 1), __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    return 0;
}

/* The dense block: columns from..n-1, column s stored full from its
 * diagonal at val[colstart[s]].  Returns false when a pivot below negbound
 * stops it. */
bool dense_tail(SparseFactor *f, int from, const int *first, double tiny, double negbound, int *ndependent)
{
    const int n = f->n;
    double *val = f->val;
    const int *cs = f->colstart, *ri = f->rowind;
    auto at = [&](int r, int s) -> double & { return val[cs[s] + (r - s)]; };
    /* contributions of the sparse columns reaching the block */
    for (int k = 0; k < from; ++k) {
        const double dk = val[cs[k]];
        int q0 = std::max(first[k], cs[k] + 1);
        while (q0 < cs[k + 1] && ri[q0] < from) ++q0;
        for (int p = q0; p < cs[k + 1]; ++p) {
            const double lp = val[p] * dk;
            for (int q = p; q < cs[k + 1]; ++q) at(ri[q], ri[p]) -= val[q] * lp;
        }
    }
    for (int c0 = from; c0 < n; c0 += kPanel) {
        const int c1 = std::min(c0 + kPanel, n);
        /* the panel, one column at a time */
        for (int c = c0; c < c1; ++c) {
            double d = at(c, c);
            bool dep = false;
            if (d < tiny) {
                if (d < negbound) return false;
                dep = true;
                d = 1.0;
                f->dependent[c] = 1;
                ++*ndependent;
            }
            at(c, c) = d;
            for (int r = c + 1; r < n; ++r) at(r, c) = dep ? 0.0 : at(r, c) / d;
            if (dep) continue;
            for (int s = c + 1; s < c1; ++s) {
                const double ls = at(s, c) * d;
                for (int r = s; r < n; ++r) at(r, s) -= at(r, c) * ls;
            }
        }
        /* the panel's contributions to the columns on its right together */
        for (int s = c1; s < n; ++s)
            for (int c = c0; c < c1; ++c) {
                const double ls = at(s, c) * at(c, c);
                if (ls == 0.0) continue;
                for (int r = s; r < n; ++r) at(r, s) -= at(r, c) * ls;
            }
    }
    return true;
}

} // namespace

int SparseFactor_CholeskyFactor(SparseFactor *f, int *indefinite, int *ndependent, double tol)
{
    *indefinite = 0;
    *ndependent = 0;
    const int n = f->n;
    if (int rc = ensure_work(f)) return rc;
    double *work = f->work, *val = f->val;
    int *first = f->iwork, *link = f->iwork + n;
    const int *cs = f->colstart, *ri = f->rowind;
    for (int i = 0; i < n; ++i) work[i] = 0.0;
    for (int k = 0; k < n; ++k) {
        first[k] = n + 1;
        link[k] = -1;
        f->dependent[k] = 0;
    }
    double scale = 0.0;
    for (int j = 0; j < n; ++j) scale = std::fmax(scale, std::fabs(val[cs[j]]));
    scale = std::fmin(scale, 1.0);
    const double tiny = tol * scale;
    const double negbound = tiny > 1e-8 ? -tiny : -1e-8;

    const int stop = f->densefrom >= 0 ? f->densefrom : n;
    for (int j = 0; j < stop; ++j) {
        double d = val[cs[j]];
        for (int k = link[j], next; k >= 0; k = next) {
            next = link[k];
            const int p = first[k];
            const double ljk = val[p], dk = val[cs[k]];
            d -= dk * ljk * ljk;
            first[k] = p + 1;
            if (p + 1 < cs[k + 1]) {
                const int r = ri[p + 1];
                link[k] = link[r];
                link[r] = k;
                const double m = dk * ljk;
                for (int q = p + 1; q < cs[k + 1]; ++q) work[ri[q]] += val[q] * m;
            }
        }
        for (int q = cs[j] + 1; q < cs[j + 1]; ++q) val[q] -= work[ri[q]];
        bool dep = false;
        if (d < tiny) {
            if (d < negbound) {
                *indefinite = 1;
                for (int q = cs[j] + 1; q < cs[j + 1]; ++q) work[ri[q]] = 0.0;
                return 0;
            }
            dep = true;
            f->dependent[j] = 1;
            d = 1.0;
            ++*ndependent;
        }
        val[cs[j]] = d;
        first[j] = cs[j] + 1;
        if (cs[j + 1] > cs[j] + 1) {
            const int r = ri[cs[j] + 1];
            link[j] = link[r];
            link[r] = j;
        }
        for (int q = cs[j] + 1; q < cs[j + 1]; ++q) {
            val[q] = dep ? 0.0 : val[q] / d;
            work[ri[q]] = 0.0;
        }
    }
    if (f->densefrom >= 0) {
        int *starts = nullptr; /* the block's column pointers */
        if (IntMalloc(&starts, static_cast<uint64_t>(n - f->densefrom) + 1, __FILE__, __LINE__))
            return KXERR_OUT_OF_MEMORY;
        for (int s = f->densefrom; s <= n; ++s) starts[s - f->densefrom] = cs[s];
        if (!dense_tail(f, f->densefrom, first, tiny, negbound, ndependent)) *indefinite = 1;
        KXI_Free(&starts);
    }
    return 0;
}

int SparseFactor_FSolve3(SparseFactor *f, double *y, const double *b)
{
    const int n = f->n;
    if (ensure_work(f)) return KXERR_OUT_OF_MEMORY;
    double *t = f->work;
    const int *cs = f->colstart, *ri = f->rowind;
    const double *val = f->val;
    for (int i = 0; i < n; ++i) t[i] = b[f->perm[i]];
    for (int i = 0; i < n; ++i) {
        const double yi = t[i];
        if (yi == 0.0) continue;
        for (int q = cs[i] + 1; q < cs[i + 1]; ++q) t[ri[q]] -= val[q] * yi;
    }
    for (int i = 0; i < n; ++i) y[f->perm[i]] = f->dependent[i] ? 0.0 : t[i] / std::sqrt(val[cs[i]]);
    return 0;
}

namespace {

void times_factor(SparseFactor *f, const double *w, double *y)
{
    const int n = f->n;
    const int *cs = f->colstart, *ri = f->rowind;
    const double *val = f->val;
    for (int i = 0; i < n; ++i) y[i] = 0.0;
    for (int i = 0; i < n; ++i) {
        const double g = std::sqrt(val[cs[i]]) * w[i];
        y[f->perm[i]] += g;
        for (int q = cs[i] + 1; q < cs[i + 1]; ++q) y[f->perm[ri[q]]] += val[q] * g;
    }
}

} // namespace

int SparseFactor_TimesDensearray2(SparseFactor *f, const double *x, double *y)
{
    if (ensure_work(f)) return KXERR_OUT_OF_MEMORY;
    for (int i = 0; i < f->n; ++i) f->work[i] = x[f->perm[i]];
    times_factor(f, f->work, y);
    return 0;
}

int SparseFactor_TimesDensearray(SparseFactor *f, const double *x, double *y)
{
    times_factor(f, x, y);
    return 0;
}

int setup_factor_Q(KXmodel model, SparseFactor *f, lmat *A, int n, int *type)
{
    int level = 0;
    if (model) kxi_model_get_iparam(model, KXI_P_LP_PRINTLEVEL, &level);
    const bool log = model && level > 1;
    if (log) KXlogmod(model, level, "\nLDL' factorization started.");
    *type = 2;
    int *count = nullptr;
    double *work = nullptr;
    lmat *T = lmat_make(n, n, A->maxnnz);
    int rc = 0;
    if (!T) rc = KXERR_OUT_OF_MEMORY;
    if (!rc && (lmat_transpose(A, T) || lmat_transpose(T, A))) rc = KXERR_INTERNAL_ERROR;
    const int nnz = A->adjlist[n];
    if (!rc) rc = SparseFactor_Resize(f, 0, n, 2 * nnz);
    if (!rc) {
        f->n = n;
        if (IntCalloc(&count, n, __FILE__, __LINE__) || DoubleCalloc(&work, 2ULL * n, __FILE__, __LINE__))
            rc = KXERR_OUT_OF_MEMORY;
    }
    if (!rc) {
        /* column i: the rows mirrored from the columns before it, then its
         * own rows on and below the diagonal */
        int total = 0;
        for (int i = 0; i < n; ++i) {
            f->colstart[i] = total;
            total += count[i];
            for (int p = A->adjlist[i]; p < A->adjlist[i + 1]; ++p) {
                const int r = A->subs[p];
                if (r < i) continue;
                f->rowind[total++] = r;
                if (r > i) ++count[r];
            }
        }
        f->colstart[n] = total;
        f->nnz = total;
        for (int i = 0; i < n; ++i) count[i] = 0;
        for (int j = 0; j < n; ++j)
            for (int p = A->adjlist[j]; p < A->adjlist[j + 1]; ++p) {
                const int r = A->subs[p];
                if (r > j) f->rowind[f->colstart[r] + count[r]++] = j;
            }
        rc = KXI_MinimumDegreeHeuristic(f);
    }
    if (!rc) {
        /* values of P A P': row k of A (T's column k) wins over column k */
        for (int i = 0; i < n; ++i) {
            const int k = f->perm[i];
            for (const lmat *src : {static_cast<const lmat *>(A), static_cast<const lmat *>(T)})
                for (int p = src->adjlist[k]; p < src->adjlist[k + 1]; ++p) {
                    const int r = f->iperm[src->subs[p]];
                    if (r >= i) work[r] = src->vals[p];
                }
            for (int p = f->colstart[i]; p < f->colstart[i + 1]; ++p) {
                f->val[p] = work[f->rowind[p]];
                work[f->rowind[p]] = 0.0;
            }
        }
        int indefinite = 0, ndependent = 0;
        rc = SparseFactor_CholeskyFactor(f, &indefinite, &ndependent, 1e-12);
        if (!rc && indefinite) *type = 1;
        else if (!rc && ndependent > 0) *type = 4;
    }
    if (log) KXlogmod(model, level, "\nLDL' factorization %s (%d).", rc ? "FAILED" : "SUCCEEDED", rc);
    KXI_Free(&count);
    KXI_Free(&work);
    lmat_destroy(&T);
    return rc;
}
