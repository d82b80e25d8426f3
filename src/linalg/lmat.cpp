/* Sparse vector-list matrix: creation, capacities, transpose, compaction,
 * placeholders and diagnostic printouts. */
#include "linalg/lmat.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "env/memory.h"

/* Debug builds stop at an inconsistent matrix; builds with the test hooks
 * keep running so the tests can check the error return. */
#if defined(KORVA_DEBUG_ASSERTS) || (!defined(NDEBUG) && !defined(KORVA_TEST_HOOKS))
#include <cassert>
#define LMAT_FATAL_CHECK() assert(!"lmat: inconsistent matrix")
#else
#define LMAT_FATAL_CHECK() ((void)0)
#endif

namespace {

constexpr int kInternalError = 2015;

inline int plain_index(int s) { return s < 0 ? -s - 1 : s; }

/* Value count of a square storage form; 0 when it does not fit an int-sized
 * allocation, so the caller refuses it. */
uint64_t square_values(int code, int n)
{
    const uint64_t un = static_cast<uint64_t>(n);
    uint64_t cnt = 0;
    if (code == LMAT_DENSE) cnt = un * un + 1;
    else if (code == LMAT_PACKED) cnt = un * (un + 1);
    if (cnt > static_cast<uint64_t>(std::numeric_limits<int>::max())) return 0;
    return cnt;
}

lmat *make_common(int nvec, int maxnvec, int maxnnz, bool with_vals)
{
    if (nvec < 0 || maxnvec < 0 || nvec > maxnvec) return nullptr;
    lmat *m = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&m), sizeof(lmat), __FILE__, __LINE__) || !m)
        return nullptr;
    m->nvec = nvec;
    m->maxnvec = maxnvec;
    m->maxnnz = maxnnz;
    if (maxnnz >= 0) {
        if (IntCalloc(&m->adjlist, static_cast<uint64_t>(maxnvec) + 1, __FILE__, __LINE__) ||
            IntCalloc(&m->subs, static_cast<uint64_t>(maxnnz) + 1, __FILE__, __LINE__) ||
            (with_vals &&
             DoubleCalloc(&m->vals, static_cast<uint64_t>(maxnnz) + 1, __FILE__, __LINE__))) {
            lmat_destroy(&m);
            return nullptr;
        }
    } else if (maxnnz == LMAT_DENSE || maxnnz == LMAT_PACKED) {
        const uint64_t cnt = square_values(maxnnz, nvec);
        if (cnt == 0 || DoubleCalloc(&m->vals, cnt, __FILE__, __LINE__) || !m->vals) {
            lmat_destroy(&m);
            return nullptr;
        }
    }
    return m;
}

/* Resizes an int array keeping its first `keep` entries; on failure the old
 * array stays untouched. */
template <typename T, typename Alloc>
bool resize_keep(T **arr, int keep, int n, Alloc alloc)
{
    T *fresh = nullptr;
    if (n > 0 && (alloc(&fresh, static_cast<uint64_t>(n), __FILE__, __LINE__) || !fresh))
        return false;
    if (fresh && *arr && keep > 0)
        std::memcpy(fresh, *arr, sizeof(T) * static_cast<size_t>(keep < n ? keep : n));
    KXI_Free(arr);
    *arr = fresh;
    return true;
}

}  // namespace

lmat *lmat_make(int nvec, int maxnvec, int maxnnz)
{
    return make_common(nvec, maxnvec, maxnnz, true);
}

lmat *lmat_make_novals(int nvec, int maxnvec, int maxnnz)
{
    if (maxnnz < 0) return nullptr;
    return make_common(nvec, maxnvec, maxnnz, false);
}

void lmat_destroy(lmat **m)
{
    if (!m || !*m) return;
    KXI_Free(&(*m)->adjlist);
    KXI_Free(&(*m)->subs);
    KXI_Free(&(*m)->vals);
    KXI_Free(m);
}

int lmat_resize_maxnvec(lmat *m, int k)
{
    if (!m || m->maxnnz < 0 || k < m->nvec || k < 0) return 0;
    if (!resize_keep(&m->adjlist, m->nvec + 1, k + 1, IntMalloc)) return 0;
    m->maxnvec = k;
    return 1;
}

int lmat_set_nvec(lmat *m, int k)
{
    if (!m || m->maxnnz < 0 || k < 0 || k > m->maxnvec) return 0;
    for (int j = m->nvec + 1; j <= k; ++j) m->adjlist[j] = m->adjlist[m->nvec];
    m->nvec = k;
    return 1;
}

int lmat_resize_nnz(lmat *m, int k)
{
    if (!m || m->maxnnz < 0) return 0;
    const int used = m->adjlist ? m->adjlist[m->nvec] : 0;
    if (k < used || k < 0) return 0;
    const int old = m->maxnnz;
    if (!resize_keep(&m->subs, used, k, IntMalloc)) return 0;
    if (m->vals && !resize_keep(&m->vals, used, k, DoubleMalloc)) {
        /* subs already has k entries, vals keeps old: stay within both. */
        m->maxnnz = k < old ? k : old;
        return 0;
    }
    m->maxnnz = k;
    return 1;
}

int lmat_transpose(const lmat *src, lmat *dst)
{
    if (!src || !dst || src->maxnnz < 0 || dst->maxnnz < 0) return kInternalError;
    const int ncol = src->nvec;
    const int nrow = dst->nvec;
    const int total = src->adjlist[ncol];
    if (dst->maxnnz < total || nrow > dst->maxnvec) {
        std::fprintf(stderr, "\n fatal error arow  mxnnz is to small in transpose");
        std::fprintf(stderr, "\n mxnnz=%u adjlist[ncol]=%u \n", static_cast<unsigned>(dst->maxnnz),
                     static_cast<unsigned>(total));
        std::fprintf(stderr, "\n ncol=%u nrow=%u \n", static_cast<unsigned>(ncol),
                     static_cast<unsigned>(nrow));
        LMAT_FATAL_CHECK();
        return kInternalError;
    }
    /* Check every index first so a bad source leaves dst untouched. */
    for (int p = src->adjlist[0]; p < total; ++p) {
        const int i = plain_index(src->subs[p]);
        if (i >= nrow) {
            std::fprintf(stderr, "\n fatal error in index in acol in transpose i=%d ", src->subs[p]);
            LMAT_FATAL_CHECK();
            return kInternalError;
        }
    }
    int *adj = dst->adjlist;
    for (int k = 0; k <= nrow; ++k) adj[k] = 0;
    for (int j = 0; j < ncol; ++j)
        for (int p = src->adjlist[j]; p < src->adjlist[j + 1]; ++p) ++adj[plain_index(src->subs[p]) + 1];
    for (int k = 2; k <= nrow; ++k) adj[k] += adj[k - 1];
    const bool values = src->vals && dst->vals;
    for (int j = 0; j < ncol; ++j) {
        for (int p = src->adjlist[j]; p < src->adjlist[j + 1]; ++p) {
            const int i = plain_index(src->subs[p]);
            const int q = adj[i]++;
            dst->subs[q] = j;
            if (values) dst->vals[q] = src->vals[p];
        }
    }
    for (int k = nrow; k >= 1; --k) adj[k] = adj[k - 1];
    adj[0] = 0;
    return 0;
}

int lmat_compress_a(lmat *m)
{
    if (!m || m->maxnnz < 0 || !m->vals) return 0;
    int w = 0;
    for (int j = 0; j < m->nvec; ++j) {
        const int s = m->adjlist[j];
        const int e = m->adjlist[j + 1];
        m->adjlist[j] = w;
        for (int p = s; p < e; ++p) {
            if (m->vals[p] == 0.0) continue;
            if (w != p) {
                m->subs[w] = m->subs[p];
                m->vals[w] = m->vals[p];
            }
            ++w;
        }
    }
    m->adjlist[m->nvec] = w;
    return lmat_resize_nnz(m, w);
}

int lmat_insert_emptyspaces_a(lmat *m, const int *extra)
{
    if (!m || m->maxnnz < 0 || !extra) return 0;
    if (m->nvec < 1) return 1;
    int64_t b = 0;
    for (int j = 0; j < m->nvec; ++j) b += extra[j] > 0 ? extra[j] : 0;
    if (b == 0) return 1;
    const int64_t need = static_cast<int64_t>(m->adjlist[m->nvec]) + b;
    if (need > std::numeric_limits<int>::max()) return 0;
    if (m->maxnnz < need && !lmat_resize_nnz(m, static_cast<int>(need))) return 0;
    int g = static_cast<int>(need);
    for (int j = m->nvec - 1; j >= 0; --j) {
        const int s = m->adjlist[j];
        const int e = m->adjlist[j + 1];
        const int len = e - s;
        const int k = extra[j] > 0 ? extra[j] : 0;
        m->adjlist[j + 1] = g;
        const int ns = g - (len + k);
        if (ns != s) {
            for (int t = len - 1; t >= 0; --t) {
                m->subs[ns + t] = m->subs[s + t];
                m->vals[ns + t] = m->vals[s + t];
            }
        }
        for (int t = 0; t < k; ++t) {
            m->subs[ns + len + t] = 0;
            m->vals[ns + len + t] = 0.0;
        }
        g = ns;
    }
    return 1;
}

int lmat_check_a(const lmat *m, int bound, const char *label)
{
    if (!m || m->maxnnz < 0) return 0;
    for (int p = m->adjlist[0]; p < m->adjlist[m->nvec]; ++p) {
        if (plain_index(m->subs[p]) >= bound) {
            std::fprintf(stderr, "\n fatal error in index in a in check_a i=%d ", m->subs[p]);
            std::fprintf(stderr, "\n check a =%s", label ? label : "");
            LMAT_FATAL_CHECK();
            return kInternalError;
        }
    }
    return 0;
}

int lmat_dump(const lmat *m, const char *title)
{
    if (!m) return 0;
    const int n = m->nvec;
    double **pic = nullptr;
    if (n > 0) {
        if (DoublePtrMalloc(&pic, static_cast<uint64_t>(n), __FILE__, __LINE__)) return 2001;
        for (int j = 0; j < n; ++j) pic[j] = nullptr;
        for (int j = 0; j < n; ++j) {
            if (DoubleCalloc(&pic[j], static_cast<uint64_t>(n), __FILE__, __LINE__)) {
                for (int t = 0; t < j; ++t) KXI_Free(&pic[t]);
                KXI_Free(&pic);
                return 2001;
            }
        }
    }
    std::printf("%s\n", title ? title : "");
    if (m->maxnnz > 0) {
        for (int j = 0; j < n; ++j)
            for (int p = m->adjlist[j]; p < m->adjlist[j + 1]; ++p) {
                const int i = plain_index(m->subs[p]);
                if (i >= n) continue;
                const double v = m->vals ? m->vals[p] : 1.0;
                pic[j][i] = v; /* (i, j) */
                pic[i][j] = v; /* (j, i) */
            }
    } else if (m->maxnnz == LMAT_PACKED) {
        for (int i = 0; i < n; ++i)
            for (int j = i; j < n; ++j) pic[i][j] = m->vals[i + static_cast<int64_t>(j) * (j + 1) / 2];
    } else if (m->maxnnz == LMAT_DENSE) {
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) pic[j][i] = m->vals[static_cast<int64_t>(j) * n + i];
    }
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) std::printf("%15.7f ", pic[j][i]);
        std::printf("\n");
    }
    std::fflush(stdout);
    for (int j = 0; j < n; ++j) KXI_Free(&pic[j]);
    KXI_Free(&pic);
    return 0;
}

void lmat_dump_raw(const lmat *m, const char *label)
{
    if (!m) return;
    std::printf("\nwhere: %s\n", label ? label : "");
    std::printf("nvec: %d\n", m->nvec);
    std::printf("maxnvec: %d\n", m->maxnvec);
    std::printf("maxnnz: %d\n", m->maxnnz);
    std::printf("adjlist:\n");
    if (m->adjlist) {
        std::printf("%6d ", m->adjlist[0]);
        for (int k = 1; k <= m->nvec; ++k) {
            std::printf("%6d ", m->adjlist[k]);
            if (k % 20 == 0) std::printf("\n");
        }
    }
    std::printf("\n");
    std::printf("[subs,vals]:\n");
    if (m->maxnnz > 0 && m->subs) {
        for (int k = 0; k < m->maxnnz; ++k) {
            std::printf("%6d %14g", m->subs[k], m->vals ? m->vals[k] : 0.0);
            if (k > 0 && k % 10 == 0) std::printf("\n");
        }
    }
    std::printf("\n");
    std::fflush(stdout);
}
