/* Column-wise, row-wise and nonlinear-pattern matrices of a model's
 * constraint matrix. */
#include <cmath>
#include <cstdint>

#include "env/memory.h"
#include "linalg/lmat.h"
#include "model/model_query.h"

namespace {

bool retained(double v, double tol, int drop_small, bool nonlinear)
{
    return std::fabs(v) > tol || (tol == 0.0 && !drop_small) || nonlinear;
}

bool sizes_fit(int base, int extra)
{
    return extra >= 0 && static_cast<int64_t>(base) + extra <= INT32_MAX;
}

}  // namespace

lmat *lmat_get_acol_model(KXmodelRec *model, int extra_vec, int extra_nnz, int mark_nlp, int drop_small,
                          int *n_dropped, double tol)
{
    int dropped = 0;
    if (n_dropped) *n_dropped = 0;
    int n = 0, m = 0, nz = 0;
    if (KXgetDimensions(model, &n, &m, nullptr, &nz, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr))
        return nullptr;
    if (!sizes_fit(n, extra_vec) || !sizes_fit(nz, extra_nnz)) return nullptr;
    int *work = nullptr;
    if (IntCalloc(&work, static_cast<uint64_t>(m) + 2 * static_cast<uint64_t>(n) + 1, __FILE__, __LINE__))
        return nullptr;
    if (n == 0) {
        KXI_Free(&work);
        return nullptr;
    }
    lmat *a = lmat_make(n, n + extra_vec, nz + extra_nnz);
    if (!a) {
        KXI_Free(&work);
        return nullptr;
    }
    int *nl_rows = work + n;
    bool ok = true;
    int p = 0;
    a->adjlist[0] = 0;
    for (int j = 0; ok && j < n; ++j) {
        int len = 0;
        ok = KXgetLPVariableDataj(model, j, nullptr, nullptr, nullptr, nullptr, &len, nullptr, nullptr) == 0 &&
             len >= 0 && static_cast<int64_t>(p) + len <= a->maxnnz &&
             KXgetLPVariableDataj(model, j, nullptr, nullptr, nullptr, nullptr, &len, a->subs + p,
                                  a->vals + p) == 0;
        work[j] = len;
        p += len;
        a->adjlist[j + 1] = p;
    }
    int w = 0;
    for (int j = 0; ok && j < n; ++j) {
        const int s = a->adjlist[j];
        const int e = s + work[j];
        a->adjlist[j] = w;
        int k = 0;
        ok = KXgetNLPVariableDataj(model, j, &k, nl_rows, nullptr) == 0 && k >= 0 && k <= m;
        int q = 0;
        for (int t = s; ok && t < e; ++t) {
            const int i = a->subs[t];
            double v = a->vals[t];
            while (q < k && nl_rows[q] < i) ++q;
            const bool nonlinear = q < k && nl_rows[q] == i;
            if (!retained(v, tol, drop_small, nonlinear)) {
                ++dropped;
                continue;
            }
            if (mark_nlp && nonlinear && std::fabs(v) <= tol) v = 1.0;
            a->subs[w] = i;
            a->vals[w] = v;
            ++w;
        }
    }
    KXI_Free(&work);
    if (!ok) {
        lmat_destroy(&a);
        return nullptr;
    }
    a->adjlist[n] = w;
    if (n_dropped) *n_dropped = dropped;
    return a;
}

lmat *lmat_get_arow_model(KXmodelRec *model, int extra_vec, int extra_nnz, int with_vals, int drop_small,
                          double tol)
{
    int n = 0, m = 0, nz = 0, nlnz = 0;
    if (KXgetDimensions(model, &n, &m, nullptr, &nz, nullptr, nullptr, &nlnz, nullptr, nullptr, nullptr,
                        nullptr))
        return nullptr;
    if (!sizes_fit(m, extra_vec) || !sizes_fit(nz, extra_nnz)) return nullptr;
    int *work = nullptr;
    if (IntCalloc(&work, 2 * static_cast<uint64_t>(m) + 1, __FILE__, __LINE__)) return nullptr;
    lmat *a = with_vals ? lmat_make(m, m + extra_vec, nz + extra_nnz)
                        : lmat_make_novals(m, m + extra_vec, nz + extra_nnz);
    if (!a) {
        KXI_Free(&work);
        return nullptr;
    }
    int *counter = work;
    int *nl_rows = work + m;
    int64_t total = 0;
    bool ok = true;
    for (int j = 0; ok && j < n; ++j) {
        for (int t = model->col_beg[j]; t < model->col_beg[j] + model->col_len[j]; ++t) {
            const int i = model->row_ndx[t];
            if (i < 0 || i >= m) {
                ok = false;
                break;
            }
            ++counter[i];
            ++total;
        }
    }
    ok = ok && total <= a->maxnnz;
    if (ok) {
        a->adjlist[0] = 0;
        for (int i = 0; i < m; ++i) {
            a->adjlist[i + 1] = a->adjlist[i] + counter[i];
            counter[i] = 0;
        }
    }
    int dropped = 0;
    for (int j = 0; ok && j < n; ++j) {
        int k = 0;
        if (nlnz > 0) ok = KXgetNLPVariableDataj(model, j, &k, nl_rows, nullptr) == 0 && k >= 0 && k <= m;
        int q = 0;
        for (int t = model->col_beg[j]; ok && t < model->col_beg[j] + model->col_len[j]; ++t) {
            const int i = model->row_ndx[t];
            const double v = model->coef[t];
            while (q < k && nl_rows[q] < i) ++q;
            const bool nonlinear = q < k && nl_rows[q] == i;
            if (!retained(v, tol, drop_small, nonlinear)) {
                ++dropped;
                continue;
            }
            const int pos = a->adjlist[i] + counter[i]++;
            a->subs[pos] = j;
            if (a->vals) a->vals[pos] = v;
        }
    }
    if (ok && dropped > 0) {
        int w = 0;
        for (int i = 0; i < m; ++i) {
            const int s = a->adjlist[i];
            a->adjlist[i] = w;
            for (int t = 0; t < counter[i]; ++t) {
                a->subs[w + t] = a->subs[s + t];
                if (a->vals) a->vals[w + t] = a->vals[s + t];
            }
            w += counter[i];
        }
        a->adjlist[m] = w;
    }
    KXI_Free(&work);
    if (!ok) lmat_destroy(&a);
    return a;
}

lmat *lmat_get_arow_model_nlp(KXmodelRec *model, int with_vals)
{
    int n = 0, m = 0, nz = 0;
    if (KXgetDimensions(model, &n, &m, nullptr, &nz, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr))
        return nullptr;
    int *work = nullptr;
    if (IntCalloc(&work, 2 * static_cast<uint64_t>(m), __FILE__, __LINE__)) return nullptr;
    if (m == 0) {
        KXI_Free(&work);
        return nullptr;
    }
    lmat *a = with_vals ? lmat_make(m, m, nz) : lmat_make_novals(m, m, nz);
    if (!a) {
        KXI_Free(&work);
        return nullptr;
    }
    int *counter = work;
    int *rows = work + m;
    int cmax = 0;
    bool ok = true;
    int64_t total = 0;
    for (int j = 0; ok && j < n; ++j) {
        int k = 0;
        ok = KXgetNLPVariableDataj(model, j, &k, rows, nullptr) == 0 && k >= 0 && k <= m;
        for (int t = 0; ok && t < k; ++t) {
            if (rows[t] < 0 || rows[t] >= m) ok = false;
            else ++counter[rows[t]];
        }
        total += k;
        if (k > cmax) cmax = k;
    }
    ok = ok && total <= a->maxnnz;
    double *colvals = nullptr;
    if (ok) {
        a->adjlist[0] = 0;
        for (int i = 0; i < m; ++i) {
            a->adjlist[i + 1] = a->adjlist[i] + counter[i];
            counter[i] = 0;
        }
        ok = DoubleMalloc(&colvals, static_cast<uint64_t>(cmax) + 1, __FILE__, __LINE__) == 0;
    }
    for (int j = 0; ok && j < n; ++j) {
        int k = 0;
        ok = KXgetNLPVariableDataj(model, j, &k, rows, colvals) == 0 && k >= 0 && k <= cmax;
        for (int t = 0; ok && t < k; ++t) {
            const int i = rows[t];
            /* a column that answers differently from the counting pass must
             * not write past its row's room */
            if (i < 0 || i >= m || a->adjlist[i] + counter[i] >= a->adjlist[i + 1]) {
                ok = false;
                break;
            }
            const int pos = a->adjlist[i] + counter[i]++;
            a->subs[pos] = j;
            if (a->vals) a->vals[pos] = colvals[t];
        }
    }
    KXI_Free(&colvals);
    KXI_Free(&work);
    if (!ok) lmat_destroy(&a);
    return a;
}
