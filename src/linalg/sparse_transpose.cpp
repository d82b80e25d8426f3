/* Counting transposes and pictures of the sparse-kit matrices and factors. */
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "env/memory.h"
#include "linalg/sparse_kit.h"

namespace {

constexpr int kOutOfMemory = 2001;
constexpr int kInternalError = 2015;

/* The transposed pattern of an nrow x ncol compressed-column pattern:
 * tstart gets nrow+1 starts, tind (and tval when val is given) the entries.
 * Columns of the result list their rows in increasing order. */
void counting_transpose(int nrow, int ncol, const int *start, const int *ind, const double *val,
                        int *tstart, int *tind, double *tval)
{
    std::memset(tstart, 0, sizeof(int) * (static_cast<size_t>(nrow) + 1));
    for (int p = start[0]; p < start[ncol]; ++p) ++tstart[ind[p] + 1];
    for (int i = 0; i < nrow; ++i) tstart[i + 1] += tstart[i];
    /* tstart[i] now serves as the insertion cursor of row i; shift back after. */
    for (int j = 0; j < ncol; ++j) {
        for (int p = start[j]; p < start[j + 1]; ++p) {
            const int q = tstart[ind[p]]++;
            tind[q] = j;
            if (tval) tval[q] = val[p];
        }
    }
    for (int i = nrow; i > 0; --i) tstart[i] = tstart[i - 1];
    tstart[0] = 0;
}

/* Temporaries of one transpose: starts, indices and optional values. */
struct Pattern {
    int *start = nullptr;
    int *ind = nullptr;
    double *val = nullptr;

    int alloc(int nstart, int nnz, bool with_val)
    {
        if (KX_CALLOC(IntMalloc, start, static_cast<uint64_t>(nstart) + 1) ||
            KX_CALLOC(IntMalloc, ind, nnz) || (with_val && KX_CALLOC(DoubleMalloc, val, nnz))) {
            release();
            return kOutOfMemory;
        }
        return 0;
    }
    void release()
    {
        KXI_Free(&start);
        KXI_Free(&ind);
        KXI_Free(&val);
    }
};

/* Stored entries of a sparse factor: its colstart decides, nnz only says
 * whether there is anything. */
int factor_entries(const SparseFactor *f) { return f->colstart[f->n] - f->colstart[0]; }

int factor_self_transpose(SparseFactor *f, bool move_values)
{
    if (f->nnz == 0) return 0;
    if (f->nnz < 0 || !f->colstart || !f->rowind) return kInternalError;
    const int nnz = factor_entries(f);
    const bool with_val = move_values && f->val;
    Pattern t;
    if (t.alloc(f->n, nnz, with_val)) return kOutOfMemory;
    counting_transpose(f->n, f->n, f->colstart, f->rowind, f->val, t.start, t.ind, with_val ? t.val : nullptr);
    KXI_Free(&f->colstart);
    KXI_Free(&f->rowind);
    f->colstart = t.start;
    f->rowind = t.ind;
    f->maxnnz = nnz;
    if (f->maxcol < f->n) f->maxcol = f->n;
    if (with_val) {
        KXI_Free(&f->val);
        f->val = t.val;
    }
    return 0;
}

}  // namespace

int SparseFactor_SelfTransposeStructure(SparseFactor *f) { return factor_self_transpose(f, false); }

int SparseFactor_SelfTranspose(SparseFactor *f) { return factor_self_transpose(f, true); }

SparseFactor *SparseFactor_Transpose(const SparseFactor *f)
{
    if (f->nnz <= 0 || !f->colstart || !f->rowind) return nullptr;
    SparseFactor *t = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&t), sizeof *t, __FILE__, __LINE__) || !t)
        return nullptr;
    SparseFactor_Initialize(t);
    const int nnz = factor_entries(f);
    Pattern p;
    if (p.alloc(f->n, nnz, f->val != nullptr)) {
        KXI_Free(&t);
        return nullptr;
    }
    counting_transpose(f->n, f->n, f->colstart, f->rowind, f->val, p.start, p.ind, p.val);
    t->n = t->maxcol = f->n;
    t->nnz = t->maxnnz = nnz;
    t->colstart = p.start;
    t->rowind = p.ind;
    t->val = p.val;
    return t;
}

int SparseMatrix_SelfTranspose(SparseMatrix *m)
{
    if (m->nnz < 1) return 0;
    const int nnz = m->colstart[m->ncol] - m->colstart[0];
    Pattern t;
    if (t.alloc(m->nrow, nnz, m->val != nullptr)) return kOutOfMemory;
    counting_transpose(m->nrow, m->ncol, m->colstart, m->rowind, m->val, t.start, t.ind, t.val);
    KXI_Free(&m->colstart);
    KXI_Free(&m->rowind);
    KXI_Free(&m->val);
    m->colstart = t.start;
    m->rowind = t.ind;
    m->val = t.val;
    m->maxstart = m->nrow + 1;
    m->maxnnz = nnz;
    const int r = m->nrow;
    m->nrow = m->ncol;
    m->ncol = r;
    return 0;
}

int SparseMatrix_Transpose(const SparseMatrix *m, SparseMatrix *t)
{
    if (m->nnz == 0) return 0;
    if (m->nnz < 0) return kInternalError;
    if (SparseMatrix_Resize(t, m->ncol, m->nrow, m->nnz)) return kOutOfMemory;
    /* The target's arrays hold ncol+1 starts and nnz entries: fill them. */
    counting_transpose(m->nrow, m->ncol, m->colstart, m->rowind, m->val, t->colstart, t->rowind,
                       m->val ? t->val : nullptr);
    t->nnz = m->nnz;
    return 0;
}

/* ---- pictures ---------------------------------------------------------------- */

namespace {

int print_picture(const double *pic, int nrow, int ncol, const char *title)
{
    std::printf("%s\n", title ? title : "");
    std::fflush(stdout);
    for (int i = 0; i < nrow; ++i) {
        for (int j = 0; j < ncol; ++j) std::printf("%15.7f ", pic[static_cast<size_t>(i) * ncol + j]);
        std::printf("\n");
    }
    std::fflush(stdout);
    return 0;
}

/* Dense forms: the entries on and above the diagonal. */
void place_dense(double *pic, int nrow, int ncol, int code, const double *val)
{
    for (int j = 0; j < ncol; ++j) {
        for (int i = 0; i <= j && i < nrow; ++i) {
            const size_t pos = code == SPK_DENSE_FULL
                                   ? static_cast<size_t>(j) * nrow + i
                                   : static_cast<size_t>(j) * (j + 1) / 2 + i;
            pic[static_cast<size_t>(i) * ncol + j] = val[pos];
        }
    }
}

int alloc_picture(double **pic, int nrow, int ncol)
{
    if (nrow < 0 || ncol < 0) return kOutOfMemory;
    return KX_CALLOC(DoubleCalloc, *pic, static_cast<uint64_t>(nrow) * static_cast<uint64_t>(ncol));
}

}  // namespace

int SparseMatrix_Dump(const SparseMatrix *m, const char *title)
{
    double *pic = nullptr;
    if (alloc_picture(&pic, m->nrow, m->ncol)) return kOutOfMemory;
    if (m->nnz < 0) {
        if (m->val) place_dense(pic, m->nrow, m->ncol, m->nnz, m->val);
    } else if (m->colstart) {
        for (int j = 0; j < m->ncol; ++j)
            for (int p = m->colstart[j]; p < m->colstart[j + 1]; ++p)
                pic[static_cast<size_t>(m->rowind[p]) * m->ncol + j] = m->val ? m->val[p] : 0.0;
    }
    print_picture(pic, m->nrow, m->ncol, title);
    KXI_Free(&pic);
    return 0;
}

int SparseFactor_Dump(const SparseFactor *f, const char *title)
{
    double *pic = nullptr;
    const int n = f->n;
    if (alloc_picture(&pic, n, n)) return kOutOfMemory;
    if (f->nnz < 0) {
        if (f->val) place_dense(pic, n, n, f->nnz, f->val);
    } else if (f->nnz > 0 && f->colstart && f->val) {
        /* L D^(1/2): the diagonal entry leads its column. */
        for (int j = 0; j < n; ++j) {
            const int beg = f->colstart[j];
            if (beg >= f->colstart[j + 1]) continue;
            const double sd = std::sqrt(f->val[beg]);
            pic[static_cast<size_t>(j) * n + j] = sd;
            for (int p = beg + 1; p < f->colstart[j + 1]; ++p)
                pic[static_cast<size_t>(f->rowind[p]) * n + j] = f->val[p] * sd;
        }
    }
    print_picture(pic, n, n, title);
    KXI_Free(&pic);
    return 0;
}
