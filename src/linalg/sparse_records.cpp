/* Life cycle of the sparse-kit records: initialise, delete, resize, free. */
#include "linalg/sparse_kit.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "env/memory.h"

namespace {

constexpr int kOutOfMemory = 2001;
constexpr int kInternalError = 2015;
constexpr uint64_t kMaxLen = static_cast<uint64_t>(std::numeric_limits<int>::max());

/* Length of a resize request in 64 bits; kBad when negative or beyond the
 * int32 fields of the records. */
constexpr uint64_t kBad = ~static_cast<uint64_t>(0);

uint64_t checked(int64_t len)
{
    if (len < 0 || static_cast<uint64_t>(len) > kMaxLen) return kBad;
    return static_cast<uint64_t>(len);
}

int dense_count(int code, int n, uint64_t *cnt)
{
    if (n < 0) return kOutOfMemory;
    const uint64_t un = static_cast<uint64_t>(n);
    const uint64_t c = code == SPK_DENSE_FULL ? un * un : un * (un + 1) / 2;
    if (c > kMaxLen) return kOutOfMemory;
    *cnt = c;
    return 0;
}

template <typename Rec>
int free_record(Rec **r, int (*del)(Rec *))
{
    if (!r || !*r) return 0;
    del(*r);
    KXI_Free(r);
    return 0;
}

}  // namespace

/* ---- DenseVector ---------------------------------------------------------- */

int DenseVector_Initialize(DenseVector *r)
{
    r->n = 0;
    r->val = nullptr;
    return 0;
}

int DenseVector_Delete(DenseVector *r)
{
    KXI_Free(&r->val);
    return DenseVector_Initialize(r);
}

int DenseVector_Resize(DenseVector *r, int n)
{
    if (n != r->n) {
        const uint64_t len = checked(n);
        if (len == kBad || KX_CALLOC(DoubleRealloc, r->val, len)) {
            DenseVector_Delete(r);
            return kOutOfMemory;
        }
    }
    r->n = n;
    return 0;
}

/* ---- SparseVector --------------------------------------------------------- */

int SparseVector_Initialize(SparseVector *r)
{
    std::memset(r, 0, sizeof *r);
    return 0;
}

int SparseVector_Delete(SparseVector *r)
{
    KXI_Free(&r->ind);
    KXI_Free(&r->val);
    return SparseVector_Initialize(r);
}

int SparseVector_Resize(SparseVector *r, int n)
{
    if (n != r->maxnnz) {
        const uint64_t len = checked(n);
        if (len == kBad || KX_CALLOC(DoubleRealloc, r->val, len) ||
            KX_CALLOC(IntRealloc, r->ind, len)) {
            SparseVector_Delete(r);
            return kOutOfMemory;
        }
    }
    r->maxnnz = n;
    return 0;
}

int SparseVector_Free(SparseVector **r) { return free_record(r, SparseVector_Delete); }

/* ---- SparseMatrix --------------------------------------------------------- */

int SparseMatrix_Initialize(SparseMatrix *r)
{
    std::memset(r, 0, sizeof *r);
    return 0;
}

int SparseMatrix_Delete(SparseMatrix *r)
{
    KXI_Free(&r->colstart);
    KXI_Free(&r->rowind);
    KXI_Free(&r->val);
    return SparseMatrix_Initialize(r);
}

int SparseMatrix_Resize(SparseMatrix *r, int nrow, int ncol, int nnz)
{
    if (nnz < 0) {
        const uint64_t cnt = static_cast<uint64_t>(static_cast<int64_t>(nrow) * ncol);
        if (nrow < 0 || ncol < 0 || cnt > kMaxLen || KX_CALLOC(DoubleRealloc, r->val, cnt)) {
            SparseMatrix_Delete(r);
            return kOutOfMemory;
        }
        r->maxnnz = static_cast<int>(cnt);
        r->nnz = nnz;
    } else {
        const uint64_t starts = checked(static_cast<int64_t>(ncol) + 1);
        if (ncol < 0 || starts == kBad || KX_CALLOC(IntRealloc, r->colstart, starts)) {
            SparseMatrix_Delete(r);
            return kOutOfMemory;
        }
        if (nnz != r->maxnnz &&
            (KX_CALLOC(DoubleRealloc, r->val, nnz) || KX_CALLOC(IntRealloc, r->rowind, nnz))) {
            SparseMatrix_Delete(r);
            return kOutOfMemory;
        }
        r->maxstart = static_cast<int>(starts);
        r->maxnnz = nnz;
    }
    r->nrow = nrow;
    r->ncol = ncol;
    return 0;
}

int SparseMatrix_Free(SparseMatrix **r) { return free_record(r, SparseMatrix_Delete); }

int SparseMatrix_datacol(const SparseMatrix *m, int j, int **rows, double **vals)
{
    const int beg = m->colstart[j];
    *rows = m->rowind ? m->rowind + beg : nullptr;
    *vals = m->val ? m->val + beg : nullptr;
    return m->colstart[j + 1] - beg;
}

/* ---- SparseFactor --------------------------------------------------------- */

int SparseFactor_Initialize(SparseFactor *r)
{
    std::memset(r, 0, sizeof *r);
    r->densefrom = -1;
    return 0;
}

int SparseFactor_Delete(SparseFactor *r)
{
    KXI_Free(&r->snode);
    KXI_Free(&r->colstart);
    KXI_Free(&r->rowind);
    KXI_Free(&r->val);
    KXI_Free(&r->dependent);
    KXI_Free(&r->perm);
    KXI_Free(&r->iperm);
    KXI_Free(&r->work);
    KXI_Free(&r->iwork);
    return SparseFactor_Initialize(r);
}

namespace {

int factor_fail(SparseFactor *r, int code)
{
    SparseFactor_Delete(r);
    return code;
}

int factor_resize_dense(SparseFactor *r, int n, int code)
{
    uint64_t cnt = 0;
    if (dense_count(code, n, &cnt) || KX_CALLOC(DoubleRealloc, r->val, cnt))
        return factor_fail(r, kOutOfMemory);
    r->n = n;
    r->nnz = code;
    r->maxnnz = static_cast<int>(cnt);
    return 0;
}

}  // namespace

int SparseFactor_Resize(SparseFactor *r, int withvalues, int n, int nnz)
{
    if (nnz == SPK_DENSE_FULL || nnz == SPK_DENSE_PACKED) return factor_resize_dense(r, n, nnz);
    if (nnz < 0) return factor_fail(r, kInternalError);

    if (n != r->maxcol) {
        const uint64_t len = checked(n);
        const uint64_t starts = checked(static_cast<int64_t>(n) + 1);
        if (len == kBad || starts == kBad || KX_CALLOC(IntRealloc, r->colstart, starts) ||
            KX_CALLOC(IntRealloc, r->snode, len) || KX_CALLOC(IntRealloc, r->perm, len) ||
            KX_CALLOC(IntRealloc, r->iperm, len) || KX_CALLOC(IntRealloc, r->dependent, len))
            return factor_fail(r, kOutOfMemory);
        if (len) std::memset(r->dependent, 0, sizeof(int) * len);
    }
    if (nnz == 0) {
        KXI_Free(&r->rowind);
        KXI_Free(&r->val);
        r->nnz = 0;
    } else if (nnz != r->maxnnz || !r->rowind) {
        /* An existing value array follows the pattern's length even when the
         * caller asks for no values, so a later resize with values never
         * finds it short. */
        if (KX_CALLOC(IntRealloc, r->rowind, nnz) ||
            ((withvalues || r->val) && KX_CALLOC(DoubleRealloc, r->val, nnz)))
            return factor_fail(r, kOutOfMemory);
        if (r->nnz > nnz) r->nnz = nnz;
    } else if (!r->val && withvalues) {
        if (KX_CALLOC(DoubleMalloc, r->val, nnz)) return factor_fail(r, kOutOfMemory);
    }
    r->maxcol = n;
    r->maxnnz = nnz;
    return 0;
}

int SparseFactor_Free(SparseFactor **r) { return free_record(r, SparseFactor_Delete); }

/* ---- SparseQMatrix -------------------------------------------------------- */

int SparseQMatrix_Initialize(SparseQMatrix *r)
{
    std::memset(r, 0, sizeof *r);
    return 0;
}

int SparseQMatrix_Delete(SparseQMatrix *r)
{
    if (!r) return 0;
    KXI_Free(&r->row);
    KXI_Free(&r->col);
    KXI_Free(&r->val);
    return SparseQMatrix_Initialize(r);
}

int SparseQMatrix_Resize(SparseQMatrix *r, int n)
{
    const uint64_t len = checked(n);
    int rc = 0;
    if (len == kBad) {
        rc = kOutOfMemory;
    } else if (r->maxnnz == 0) {
        rc = KX_CALLOC(DoubleCalloc, r->val, len);
        if (!rc) rc = KX_CALLOC(IntCalloc, r->row, len);
        if (!rc) rc = KX_CALLOC(IntCalloc, r->col, len);
    } else if (r->maxnnz != n) {
        rc = KX_CALLOC(DoubleRealloc, r->val, len);
        if (!rc) rc = KX_CALLOC(IntRealloc, r->row, len);
        if (!rc) rc = KX_CALLOC(IntRealloc, r->col, len);
    }
    if (rc) {
        SparseQMatrix_Delete(r);
        return kOutOfMemory;
    }
    r->maxnnz = n;
    return 0;
}

int SparseQMatrix_Free(SparseQMatrix **r) { return free_record(r, SparseQMatrix_Delete); }
