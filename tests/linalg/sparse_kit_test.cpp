#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "env/memory.h"
#include "linalg/sparse_kit.h"

namespace {

bool factor_empty(const SparseFactor &f)
{
    return !f.snode && !f.colstart && !f.rowind && !f.val && !f.dependent && !f.perm && !f.iperm &&
           !f.work && !f.iwork && f.maxcol == 0 && f.maxnnz == 0 && f.n == 0 && f.nnz == 0 &&
           f.densefrom == -1;
}

/* A 3 x 3 matrix whose columns list their rows out of order:
 *   col 0: rows 2, 0   col 1: row 1   col 2: rows 1, 0, 2 */
void fill_unsorted(SparseMatrix &m)
{
    ASSERT_EQ(SparseMatrix_Resize(&m, 3, 3, 6), 0);
    const int start[] = {0, 2, 3, 6};
    const int ind[] = {2, 0, 1, 1, 0, 2};
    const double val[] = {20, 0.5, 11, 12, 2, 22};
    std::copy(start, start + 4, m.colstart);
    std::copy(ind, ind + 6, m.rowind);
    std::copy(val, val + 6, m.val);
    m.nnz = 6;
}

std::vector<double> dense_of(const SparseMatrix &m)
{
    std::vector<double> d(static_cast<size_t>(m.nrow) * m.ncol, 0.0);
    for (int j = 0; j < m.ncol; ++j)
        for (int p = m.colstart[j]; p < m.colstart[j + 1]; ++p) d[m.rowind[p] * m.ncol + j] = m.val[p];
    return d;
}

bool columns_sorted(const int *start, const int *ind, int ncol)
{
    for (int j = 0; j < ncol; ++j)
        for (int p = start[j] + 1; p < start[j + 1]; ++p)
            if (ind[p - 1] >= ind[p]) return false;
    return true;
}

TEST(SparseKit, ResizeRules)
{
    /* Vector: same length allocates nothing, 0 releases both arrays. */
    SparseVector v;
    SparseVector_Initialize(&v);
    ASSERT_EQ(SparseVector_Resize(&v, 4), 0);
    v.nnz = 2;
    int *ind = v.ind;
    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(SparseVector_Resize(&v, 4), 0);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(v.ind, ind);
    EXPECT_EQ(SparseVector_Resize(&v, 0), 0);
    EXPECT_EQ(v.ind, nullptr);
    EXPECT_EQ(v.val, nullptr);
    EXPECT_EQ(v.maxnnz, 0);
    EXPECT_EQ(v.nnz, 2);  /* the holder's count is its own */

    /* Factor: per-column arrays stay when the pattern is released. */
    SparseFactor f;
    SparseFactor_Initialize(&f);
    ASSERT_EQ(SparseFactor_Resize(&f, 1, 3, 5), 0);
    f.nnz = 5;
    f.dependent[1] = 7;
    ASSERT_EQ(SparseFactor_Resize(&f, 0, 3, 0), 0);
    EXPECT_EQ(f.rowind, nullptr);
    EXPECT_EQ(f.val, nullptr);
    EXPECT_EQ(f.nnz, 0);
    EXPECT_NE(f.colstart, nullptr);
    EXPECT_NE(f.perm, nullptr);
    EXPECT_EQ(f.dependent[1], 7);  /* same order: not reallocated, not cleared */

    /* Same length, no values yet: only val is allocated. */
    ASSERT_EQ(SparseFactor_Resize(&f, 0, 3, 4), 0);
    EXPECT_EQ(f.val, nullptr);
    int *rowind = f.rowind;
    ASSERT_EQ(SparseFactor_Resize(&f, 1, 3, 4), 0);
    EXPECT_EQ(f.rowind, rowind);
    ASSERT_NE(f.val, nullptr);

    /* A value array follows a length change made without values, so a
     * later resize with values leaves maxnnz usable entries. */
    ASSERT_EQ(SparseFactor_Resize(&f, 0, 3, 9), 0);
    ASSERT_EQ(SparseFactor_Resize(&f, 1, 3, 9), 0);
    for (int p = 0; p < f.maxnnz; ++p) f.val[p] = p;  /* ASan: within bounds */

    /* A new order clears the dependency marks. */
    ASSERT_EQ(SparseFactor_Resize(&f, 1, 4, 9), 0);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(f.dependent[j], 0);

    /* Dense codes. */
    ASSERT_EQ(SparseFactor_Resize(&f, 1, 3, SPK_DENSE_PACKED), 0);
    EXPECT_EQ(f.maxnnz, 6);
    EXPECT_EQ(f.nnz, -2);
    EXPECT_EQ(f.n, 3);
    EXPECT_EQ(SparseFactor_Resize(&f, 1, 3, -3), 2015);
    EXPECT_TRUE(factor_empty(f));
    ASSERT_EQ(SparseFactor_Resize(&f, 1, 3, SPK_DENSE_FULL), 0);
    EXPECT_EQ(f.maxnnz, 9);
    /* n*n beyond the int32 fields. */
    EXPECT_EQ(SparseFactor_Resize(&f, 1, 50000, SPK_DENSE_FULL), 2001);
    EXPECT_TRUE(factor_empty(f));

    /* Coordinate matrix: fresh is zero-filled, growth keeps entries. */
    SparseQMatrix q;
    SparseQMatrix_Initialize(&q);
    ASSERT_EQ(SparseQMatrix_Resize(&q, 3), 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(q.row[k], 0);
        EXPECT_EQ(q.col[k], 0);
        EXPECT_EQ(q.val[k], 0.0);
        q.row[k] = k;
        q.col[k] = 2 * k;
        q.val[k] = 0.5 * k;
    }
    ASSERT_EQ(SparseQMatrix_Resize(&q, 8), 0);
    EXPECT_EQ(q.maxnnz, 8);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(q.row[k], k);
        EXPECT_EQ(q.col[k], 2 * k);
        EXPECT_EQ(q.val[k], 0.5 * k);
    }
    EXPECT_EQ(SparseQMatrix_Delete(nullptr), 0);

    /* Matrix: dense code sizes val only; datacol of an empty column. */
    SparseMatrix m;
    SparseMatrix_Initialize(&m);
    ASSERT_EQ(SparseMatrix_Resize(&m, 2, 3, SPK_DENSE_FULL), 0);
    EXPECT_EQ(m.maxnnz, 6);
    EXPECT_EQ(m.colstart, nullptr);
    ASSERT_EQ(SparseMatrix_Delete(&m), 0);
    ASSERT_EQ(SparseMatrix_Resize(&m, 2, 2, 1), 0);
    m.colstart[0] = 0;
    m.colstart[1] = 0;
    m.colstart[2] = 1;
    m.rowind[0] = 1;
    m.val[0] = 3;
    int *rows = nullptr;
    double *vals = nullptr;
    EXPECT_EQ(SparseMatrix_datacol(&m, 0, &rows, &vals), 0);
    EXPECT_EQ(SparseMatrix_datacol(&m, 1, &rows, &vals), 1);
    EXPECT_EQ(rows[0], 1);

    SparseVector *pv = nullptr;
    ASSERT_EQ(KXI_BytesCalloc(reinterpret_cast<void **>(&pv), sizeof *pv, __FILE__, __LINE__), 0);
    ASSERT_EQ(SparseVector_Resize(pv, 5), 0);
    EXPECT_EQ(SparseVector_Free(&pv), 0);
    EXPECT_EQ(pv, nullptr);
    EXPECT_EQ(SparseVector_Free(&pv), 0);

    SparseFactor_Delete(&f);
    SparseQMatrix_Delete(&q);
    SparseMatrix_Delete(&m);
}

TEST(SparseKit, TransposesSortColumns)
{
    SparseMatrix m, t;
    SparseMatrix_Initialize(&m);
    SparseMatrix_Initialize(&t);
    fill_unsorted(m);
    const std::vector<double> a = dense_of(m);

    ASSERT_EQ(SparseMatrix_Transpose(&m, &t), 0);
    EXPECT_EQ(t.nnz, 6);
    EXPECT_TRUE(columns_sorted(t.colstart, t.rowind, 3));
    const std::vector<double> at = dense_of(t);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(at[i * 3 + j], a[j * 3 + i]);

    /* Twice in place: the same matrix, columns sorted. */
    ASSERT_EQ(SparseMatrix_SelfTranspose(&m), 0);
    ASSERT_EQ(SparseMatrix_SelfTranspose(&m), 0);
    EXPECT_TRUE(columns_sorted(m.colstart, m.rowind, 3));
    EXPECT_EQ(dense_of(m), a);

    /* A non-square matrix swaps its dimensions. */
    SparseMatrix r;
    SparseMatrix_Initialize(&r);
    ASSERT_EQ(SparseMatrix_Resize(&r, 3, 1, 2), 0);
    r.colstart[0] = 0;
    r.colstart[1] = 2;
    r.rowind[0] = 2;
    r.rowind[1] = 0;
    r.val[0] = 5;
    r.val[1] = 6;
    r.nnz = 2;
    ASSERT_EQ(SparseMatrix_SelfTranspose(&r), 0);
    EXPECT_EQ(r.nrow, 1);
    EXPECT_EQ(r.ncol, 3);
    EXPECT_EQ(dense_of(r), (std::vector<double>{6, 0, 5}));

    /* Factor pattern: twice sorts rows, values stay where they were. */
    SparseFactor f;
    SparseFactor_Initialize(&f);
    ASSERT_EQ(SparseFactor_Resize(&f, 1, 3, 6), 0);
    f.n = 3;
    f.nnz = 6;
    std::copy(m.colstart, m.colstart + 4, f.colstart);
    const int ind[] = {2, 0, 1, 1, 0, 2};
    std::copy(ind, ind + 6, f.rowind);
    for (int p = 0; p < 6; ++p) f.val[p] = p + 1;
    ASSERT_EQ(SparseFactor_SelfTransposeStructure(&f), 0);
    ASSERT_EQ(SparseFactor_SelfTransposeStructure(&f), 0);
    EXPECT_TRUE(columns_sorted(f.colstart, f.rowind, 3));
    EXPECT_EQ((std::vector<int>(f.rowind, f.rowind + 6)), (std::vector<int>{0, 2, 1, 0, 1, 2}));
    for (int p = 0; p < 6; ++p) EXPECT_EQ(f.val[p], p + 1);

    /* With values: the new factor holds the transpose, the input is kept. */
    SparseFactor *ft = SparseFactor_Transpose(&f);
    ASSERT_NE(ft, nullptr);
    EXPECT_EQ(ft->n, 3);
    EXPECT_EQ(ft->nnz, 6);
    ASSERT_EQ(SparseFactor_SelfTranspose(&f), 0);
    EXPECT_EQ((std::vector<int>(f.colstart, f.colstart + 4)), (std::vector<int>(ft->colstart, ft->colstart + 4)));
    EXPECT_EQ((std::vector<int>(f.rowind, f.rowind + 6)), (std::vector<int>(ft->rowind, ft->rowind + 6)));
    EXPECT_EQ((std::vector<double>(f.val, f.val + 6)), (std::vector<double>(ft->val, ft->val + 6)));
    SparseFactor_Free(&ft);

    /* Nothing stored: nothing to do. */
    SparseFactor e;
    SparseFactor_Initialize(&e);
    EXPECT_EQ(SparseFactor_SelfTransposeStructure(&e), 0);
    EXPECT_EQ(SparseFactor_Transpose(&e), nullptr);

    SparseMatrix_Delete(&m);
    SparseMatrix_Delete(&t);
    SparseMatrix_Delete(&r);
    SparseFactor_Delete(&f);
}

TEST(SparseKit, DumpPrintsTitleAndRows)
{
    SparseMatrix m;
    SparseMatrix_Initialize(&m);
    ASSERT_EQ(SparseMatrix_Resize(&m, 2, 2, 1), 0);
    m.colstart[0] = 0;
    m.colstart[1] = 1;
    m.colstart[2] = 1;
    m.rowind[0] = 1;
    m.val[0] = 3;
    m.nnz = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(SparseMatrix_Dump(&m, "M"), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    char row0[64], row1[64];
    std::snprintf(row0, sizeof row0, "%15.7f %15.7f \n", 0.0, 0.0);
    std::snprintf(row1, sizeof row1, "%15.7f %15.7f \n", 3.0, 0.0);
    EXPECT_EQ(out, std::string("M\n") + row0 + row1);

    /* The dense factor shows its upper triangle; out of memory prints nothing. */
    SparseFactor f;
    SparseFactor_Initialize(&f);
    ASSERT_EQ(SparseFactor_Resize(&f, 1, 2, SPK_DENSE_PACKED), 0);
    f.val[0] = 1;
    f.val[1] = 2;
    f.val[2] = 4;
    testing::internal::CaptureStdout();
    EXPECT_EQ(SparseFactor_Dump(&f, "F"), 0);
    std::snprintf(row0, sizeof row0, "%15.7f %15.7f \n", 1.0, 2.0);
    std::snprintf(row1, sizeof row1, "%15.7f %15.7f \n", 0.0, 4.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("F\n") + row0 + row1);
    testing::internal::CaptureStdout();
    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(SparseFactor_Dump(&f, "F"), 2001);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    SparseMatrix_Delete(&m);
    SparseFactor_Delete(&f);
}

/* Each allocation of a resize fails in turn: 2001 and an emptied record;
 * transposes keep their input. ASan reports anything leaked. */
TEST(SparseKit, AllocationFailuresEmptyTheRecord)
{
    for (uint64_t k = 1;; ++k) {
        SparseFactor f;
        SparseFactor_Initialize(&f);
        kxi_test_fail_alloc_from(k);
        int rc = SparseFactor_Resize(&f, 1, 4, 7);
        if (!rc) rc = SparseFactor_Resize(&f, 1, 5, 9);
        kxi_test_fail_alloc_from(0);
        if (!rc) {
            SparseFactor_Delete(&f);
            break;
        }
        EXPECT_EQ(rc, 2001);
        EXPECT_TRUE(factor_empty(f)) << k;
    }
    for (uint64_t k = 1;; ++k) {
        SparseMatrix m, t;
        SparseMatrix_Initialize(&m);
        SparseMatrix_Initialize(&t);
        fill_unsorted(m);
        const std::vector<double> a = dense_of(m);
        kxi_test_fail_alloc_from(k);
        int rc = SparseMatrix_SelfTranspose(&m);
        if (!rc) rc = SparseMatrix_Transpose(&m, &t);
        kxi_test_fail_alloc_from(0);
        const bool done = rc == 0;
        if (!done) {
            EXPECT_EQ(rc, 2001);
            EXPECT_EQ(t.colstart, nullptr);
            EXPECT_EQ(t.val, nullptr);
        }
        SparseMatrix_Delete(&m);
        SparseMatrix_Delete(&t);
        if (done) break;
    }
    for (uint64_t k = 1;; ++k) {
        SparseVector v;
        SparseQMatrix q;
        SparseVector_Initialize(&v);
        SparseQMatrix_Initialize(&q);
        kxi_test_fail_alloc_from(k);
        int rc = SparseVector_Resize(&v, 3);
        if (!rc) rc = SparseQMatrix_Resize(&q, 3);
        if (!rc) rc = SparseQMatrix_Resize(&q, 6);
        kxi_test_fail_alloc_from(0);
        const bool done = rc == 0;
        if (!done) {
            EXPECT_EQ(rc, 2001);
            EXPECT_TRUE(q.row == nullptr && q.col == nullptr && q.val == nullptr && q.maxnnz == 0);
        }
        SparseVector_Delete(&v);
        SparseQMatrix_Delete(&q);
        if (done) break;
    }
}

}  // namespace
