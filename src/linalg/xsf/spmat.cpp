/* Sparse symmetric matrix object: validated copy in four index forms, counts
 * of the triangles, completion of a one-triangle input into the full
 * symmetric matrix, compacted copy without empty rows and columns, sum. */
#include <cmath>

#include "env/memory.h"
#include "linalg/xsf/xsf.h"

namespace {

constexpr double kDropSum = 2.220446049250313e-16;

void release(xsf_spmat *m)
{
    if (!m) return;
    if (m->sub) release(m->sub);
    KXI_Free(&m->colbeg1);
    KXI_Free(&m->rowbeg1);
    KXI_Free(&m->colend1);
    KXI_Free(&m->rowend1);
    KXI_Free(&m->rowind1);
    KXI_Free(&m->colind1);
    KXI_Free(&m->colval);
    KXI_Free(&m->rowval);
    KXI_Free(&m->colbeg);
    KXI_Free(&m->rowind);
    KXI_Free(&m->rowbeg);
    KXI_Free(&m->colind);
    KXI_Free(&m->oldrow);
    KXI_Free(&m->oldcol);
    KXI_Free(&m->newrow);
    KXI_Free(&m->newcol);
    KXI_Free(&m);
}

xsf_spmat *fail(int code, int *err)
{
    if (err) *err = code;
    return nullptr;
}

/* Column starts begin at 0 and never decrease; every row index lies inside
 * the matrix.  Checked before anything is read by position. */
int check_structure(int nrows, int ncols, const int *rowind, const int *colbeg)
{
    if (colbeg[0] != 0) return XSF_ERR_INPUT;
    for (int j = 0; j < ncols; ++j)
        if (colbeg[j + 1] < colbeg[j]) return XSF_ERR_INPUT;
    for (int p = 0; p < colbeg[ncols]; ++p)
        if (rowind[p] < 0 || rowind[p] >= nrows) return XSF_ERR_INPUT;
    return 0;
}

xsf_spmat *sum_columns(int nrows, int ncols, const int *rowind_a, const int *colbeg_a,
                       const double *val_a, int nnz_a, const int *rowind_b, const int *colbeg_b,
                       const double *val_b, int nnz_b, bool full, int *err);

/* The constructor.  full: with completion and compaction (a sum built for a
 * completion has neither). */
xsf_spmat *build(int nrows, int ncols, const int *rowind, const int *colbeg, const double *values,
                 bool full, int *err)
{
    if (!rowind || !colbeg || !values) return fail(XSF_ERR_NULL, err);
    if (nrows < 1 || ncols < 1) return fail(XSF_ERR_ORDER, err);
    if (int rc = check_structure(nrows, ncols, rowind, colbeg)) return fail(rc, err);

    int *marker = nullptr;
    if (IntCalloc(&marker, static_cast<uint64_t>(nrows) + ncols, __FILE__, __LINE__))
        return fail(XSF_ERR_MEMORY, err);
    int rc = 0;
    xsf_spmat *m = nullptr;
    for (int j = 0; j < ncols && !rc; ++j) {
        for (int p = colbeg[j]; p < colbeg[j + 1]; ++p) {
            if (marker[rowind[p]]) {
                rc = XSF_ERR_DUPLICATE;
                break;
            }
            marker[rowind[p]] = 1;
        }
        for (int p = colbeg[j]; p < colbeg[j + 1]; ++p) marker[rowind[p]] = 0;
    }
    const int nnz = colbeg[ncols];
    if (!rc && KXI_BytesCalloc(reinterpret_cast<void **>(&m), sizeof(xsf_spmat), __FILE__, __LINE__))
        rc = XSF_ERR_MEMORY;
    if (!rc) {
        m->nrows = nrows;
        m->ncols = ncols;
        m->nnonz = nnz;
        if (IntMalloc(&m->colbeg, ncols + 1ULL, __FILE__, __LINE__) ||
            IntMalloc(&m->rowind, nnz, __FILE__, __LINE__) ||
            IntMalloc(&m->colbeg1, ncols + 1ULL, __FILE__, __LINE__) ||
            IntMalloc(&m->colend1, ncols, __FILE__, __LINE__) ||
            IntMalloc(&m->rowind1, nnz, __FILE__, __LINE__) ||
            DoubleMalloc(&m->colval, nnz, __FILE__, __LINE__) ||
            IntCalloc(&m->rowbeg1, nrows + 1ULL, __FILE__, __LINE__) ||
            IntMalloc(&m->rowend1, nrows, __FILE__, __LINE__) ||
            IntMalloc(&m->colind1, nnz, __FILE__, __LINE__) ||
            DoubleMalloc(&m->rowval, nnz, __FILE__, __LINE__) ||
            IntMalloc(&m->rowbeg, nrows + 1ULL, __FILE__, __LINE__) ||
            IntMalloc(&m->colind, nnz, __FILE__, __LINE__))
            rc = XSF_ERR_MEMORY;
    }
    if (!rc) {
        for (int j = 0; j <= ncols; ++j) {
            m->colbeg[j] = colbeg[j];
            m->colbeg1[j] = colbeg[j] + 1;
        }
        for (int j = 0; j < ncols; ++j) m->colend1[j] = colbeg[j + 1];
        for (int p = 0; p < nnz; ++p) {
            m->rowind[p] = rowind[p];
            m->rowind1[p] = rowind[p] + 1;
            m->colval[p] = values[p];
        }
        TransposeSparseRealMatrix(m->colval, m->colbeg1, m->colend1, m->rowind1, m->rowval,
                                  m->rowbeg1, m->rowend1, m->colind1, &m->nrows, &m->ncols);
        xsf_spmat_make_zerobased(m->rowbeg1, m->rowend1, m->colind1, nrows, m->rowbeg, m->colind);

        for (int j = 0; j < ncols; ++j) {
            if (colbeg[j] == colbeg[j + 1]) {
                ++m->nemptycols;
                marker[j] = -1;
                continue;
            }
            for (int p = colbeg[j]; p < colbeg[j + 1]; ++p) {
                if (rowind[p] < j) ++m->triunz;
                else if (rowind[p] > j) ++m->trilnz;
                else ++m->tridnz;
            }
        }
        for (int i = 0; i < nrows; ++i)
            if (m->rowbeg[i] == m->rowbeg[i + 1]) {
                ++m->nemptyrows;
                marker[ncols + i] = -1;
            }
        if (m->nemptyrows == nrows || m->nemptycols == ncols || nnz == 0) rc = XSF_ERR_EMPTY;
        else if (m->nemptyrows != m->nemptycols) rc = XSF_ERR_DIMENSION;
    }

    if (!rc && full && (m->trilnz == 0 || m->triunz == 0)) {
        /* One triangle of a symmetric matrix: M + M' with the diagonal
         * halved.  Defined for square matrices only. */
        xsf_spmat *s = nullptr;
        if (nrows != ncols) rc = XSF_ERR_DIMENSION;
        else s = sum_columns(nrows, ncols, m->rowind, m->colbeg, m->colval, nnz, m->colind,
                             m->rowbeg, m->rowval, nnz, false, &rc);
        if (s) {
            for (int j = 0; j < s->ncols; ++j)
                for (int p = s->colbeg[j]; p < s->colbeg[j + 1]; ++p)
                    if (s->rowind[p] == j) s->colval[p] *= 0.5;
            for (int i = 0; i < s->nrows; ++i)
                for (int p = s->rowbeg[i]; p < s->rowbeg[i + 1]; ++p)
                    if (s->colind[p] == i) s->rowval[p] *= 0.5;
            release(m);
            m = s;
            for (int j = 0; j < ncols; ++j) marker[j] = m->colbeg[j] == m->colbeg[j + 1] ? -1 : 0;
            for (int i = 0; i < nrows; ++i)
                marker[ncols + i] = m->rowbeg[i] == m->rowbeg[i + 1] ? -1 : 0;
        }
    }
    if (!rc && full && m->nemptycols > 0) {
        m->sub = xsf_spmat_new_sub(m, marker + ncols, marker, &rc);
    }
    KXI_Free(&marker);
    if (rc) {
        release(m);
        return fail(rc, err);
    }
    if (err) *err = 0;
    return m;
}

xsf_spmat *sum_columns(int nrows, int ncols, const int *rowind_a, const int *colbeg_a,
                       const double *val_a, int nnz_a, const int *rowind_b, const int *colbeg_b,
                       const double *val_b, int nnz_b, bool full, int *err)
{
    if (!rowind_a || !colbeg_a || !val_a || !rowind_b || !colbeg_b || !val_b)
        return fail(XSF_ERR_NULL, err);
    if (nrows < 1 || ncols < 1) return fail(XSF_ERR_ORDER, err);
    double *acc = nullptr, *vals = nullptr;
    int *seen = nullptr, *list = nullptr, *beg = nullptr, *rows = nullptr;
    const uint64_t cap = static_cast<uint64_t>(nnz_a > 0 ? nnz_a : 0) + (nnz_b > 0 ? nnz_b : 0);
    xsf_spmat *s = nullptr;
    int rc = 0;
    if (DoubleCalloc(&acc, nrows, __FILE__, __LINE__) || IntCalloc(&seen, nrows, __FILE__, __LINE__) ||
        IntMalloc(&list, nrows, __FILE__, __LINE__) || IntMalloc(&beg, ncols + 1ULL, __FILE__, __LINE__) ||
        IntMalloc(&rows, cap, __FILE__, __LINE__) || DoubleMalloc(&vals, cap, __FILE__, __LINE__)) {
        rc = XSF_ERR_MEMORY;
    } else {
        int kept = 0;
        beg[0] = 0;
        for (int k = 0; k < ncols; ++k) {
            int len = 0;
            for (int p = colbeg_a[k]; p < colbeg_a[k + 1]; ++p) {
                const int r = rowind_a[p];
                acc[r] = val_a[p];
                seen[r] = 1;
                list[len++] = r;
            }
            for (int p = colbeg_b[k]; p < colbeg_b[k + 1]; ++p) {
                const int r = rowind_b[p];
                acc[r] += val_b[p];
                if (!seen[r]) {
                    seen[r] = 1;
                    list[len++] = r;
                }
            }
            const int first = kept;
            for (int i = 0; i < len; ++i) {
                const int r = list[i];
                if (acc[r] > kDropSum || acc[r] < -kDropSum) {
                    rows[kept] = r;
                    vals[kept++] = acc[r];
                }
                acc[r] = 0.0;
                seen[r] = 0;
            }
            beg[k + 1] = kept;
            xsf_qsort_DI(vals, rows, first, kept - 1);
        }
        /* an empty sum still has valid (null) arrays for the constructor */
        int one_row = 0;
        double one_val = 0.0;
        s = build(nrows, ncols, kept ? rows : &one_row, beg, kept ? vals : &one_val, full, &rc);
    }
    KXI_Free(&acc);
    KXI_Free(&seen);
    KXI_Free(&list);
    KXI_Free(&beg);
    KXI_Free(&rows);
    KXI_Free(&vals);
    if (rc) return fail(rc, err);
    if (err) *err = 0;
    return s;
}

} // namespace

xsf_spmat *xsf_spmat_new(int nrows, int ncols, const int *rowind, const int *colbeg,
                         const double *values, int *err)
{
    return build(nrows, ncols, rowind, colbeg, values, true, err);
}

void xsf_spmat_dispose(xsf_spmat **p)
{
    if (!p || !*p) return;
    release(*p);
    *p = nullptr;
}

xsf_spmat *xsf_spmat_add(const xsf_spmat *A, const xsf_spmat *B, int *err)
{
    if (!A || !B) return fail(XSF_ERR_NULL, err);
    if (A->nrows != B->nrows || A->ncols != B->ncols) return fail(XSF_ERR_DIMENSION, err);
    return xsf_spmat_add_sub(A->nrows, A->ncols, A->rowind, A->colbeg, A->colval, A->nnonz,
                             B->nrows, B->ncols, B->rowind, B->colbeg, B->colval, B->nnonz, err);
}

xsf_spmat *xsf_spmat_add_sub(int nrows, int ncols, const int *rowind_a, const int *colbeg_a,
                             const double *val_a, int nnz_a, int, int, const int *rowind_b,
                             const int *colbeg_b, const double *val_b, int nnz_b, int *err)
{
    return sum_columns(nrows, ncols, rowind_a, colbeg_a, val_a, nnz_a, rowind_b, colbeg_b, val_b,
                       nnz_b, true, err);
}

xsf_spmat *xsf_spmat_new_sub(const xsf_spmat *M, const int *, const int *colmark, int *err)
{
    if (!M || !colmark) return fail(XSF_ERR_NULL, err);
    const int nrows = M->nrows, ncols = M->ncols;
    int *newrow = nullptr, *newcol = nullptr, *oldrow = nullptr, *oldcol = nullptr;
    int *beg = nullptr, *rows = nullptr;
    double *vals = nullptr;
    xsf_spmat *s = nullptr;
    int rc = 0;
    if (IntMalloc(&newrow, nrows, __FILE__, __LINE__) || IntMalloc(&newcol, ncols, __FILE__, __LINE__) ||
        IntMalloc(&beg, ncols + 1ULL, __FILE__, __LINE__) ||
        IntMalloc(&rows, M->nnonz, __FILE__, __LINE__) ||
        DoubleMalloc(&vals, M->nnonz, __FILE__, __LINE__)) {
        rc = XSF_ERR_MEMORY;
    } else {
        int nkeep = 0, nmet = 0, pos = 0;
        for (int i = 0; i < nrows; ++i) newrow[i] = -1;
        beg[0] = 0;
        for (int j = 0; j < ncols; ++j) {
            if (colmark[j] != 0) {
                newcol[j] = -1 - j;
                continue;
            }
            newcol[j] = nkeep++;
            for (int p = M->colbeg[j]; p < M->colbeg[j + 1]; ++p) {
                const int r = M->rowind[p];
                if (newrow[r] < 0) newrow[r] = nmet++;
                rows[pos] = newrow[r];
                vals[pos++] = M->colval[p];
            }
            beg[nkeep] = pos;
        }
        if (IntMalloc(&oldrow, nmet, __FILE__, __LINE__) || IntMalloc(&oldcol, nkeep, __FILE__, __LINE__)) {
            rc = XSF_ERR_MEMORY;
        } else {
            for (int i = 0; i < nrows; ++i)
                if (newrow[i] >= 0) oldrow[newrow[i]] = i;
            for (int j = 0; j < ncols; ++j)
                if (newcol[j] >= 0) oldcol[newcol[j]] = j;
            s = build(nmet, nkeep, rows, beg, vals, true, &rc);
        }
    }
    KXI_Free(&beg);
    KXI_Free(&rows);
    KXI_Free(&vals);
    if (s) {
        s->oldrow = oldrow;
        s->oldcol = oldcol;
        s->newrow = newrow;
        s->newcol = newcol;
    } else {
        KXI_Free(&oldrow);
        KXI_Free(&oldcol);
        KXI_Free(&newrow);
        KXI_Free(&newcol);
        return fail(rc, err);
    }
    if (err) *err = 0;
    return s;
}

xsf_spmat *xsf_spmat_new_ptr(int nrows, int ncols, int nnonz)
{
    xsf_spmat *v = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&v), sizeof(xsf_spmat), __FILE__, __LINE__))
        return nullptr;
    v->nrows = nrows;
    v->ncols = ncols;
    v->nnonz = nnonz;
    return v;
}

void xsf_spmat_dispose_ptr(xsf_spmat **p)
{
    if (!p || !*p) return;
    KXI_Free(p);
}

int xsf_spmat_trilnz(const xsf_spmat *M) { return M->trilnz; }
int xsf_spmat_triunz(const xsf_spmat *M) { return M->triunz; }

void xsf_spmat_make_zerobased(const int *beg1, const int *end1, const int *ind1, int n, int *beg0,
                              int *ind0)
{
    for (int i = 0; i < n; ++i) beg0[i] = beg1[i] - 1;
    beg0[n] = end1[n - 1];
    for (int k = 0; k < beg0[n]; ++k) ind0[k] = ind1[k] - 1;
}

void xsf_swapID(int *keys, double *vals, int i, int j)
{
    const int k = keys[i];
    keys[i] = keys[j];
    keys[j] = k;
    const double v = vals[i];
    vals[i] = vals[j];
    vals[j] = v;
}

void xsf_qsort_DI(double *vals, int *keys, int left, int right)
{
    if (left >= right) return;
    xsf_swapID(keys, vals, left, left + (right - left) / 2);
    int last = left;
    for (int i = left + 1; i <= right; ++i)
        if (keys[i] < keys[left]) xsf_swapID(keys, vals, ++last, i);
    xsf_swapID(keys, vals, left, last);
    xsf_qsort_DI(vals, keys, left, last - 1);
    xsf_qsort_DI(vals, keys, last + 1, right);
}
