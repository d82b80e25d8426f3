// Release of solver memory, quadratic compaction and the Hessian copy.
#include <gtest/gtest.h>

#include "env/memory.h"
#include "fakes/fake_relay.h"
#include "model/model.h"
#include "model/model_load.h"
#include "model/model_release.h"
#include "optimize/solver_memory.h"
#include "simplex/lpini.h"

namespace {

struct Memory : ::testing::Test {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        m = KXcreateModel(env, &err);
        FakeRelay::reset();
    }
    void TearDown() override
    {
        kxi_test_fail_alloc_from(0);
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
    void load3()
    {
        const double c[2] = {1, 1}, b[3] = {1, 2, 3}, a[4] = {1, 1, 1, 1};
        const int beg[3] = {0, 2, 4}, ndx[4] = {0, 1, 1, 2};
        ASSERT_EQ(KXloadLPData(m, 3, 2, 1, 0.0, c, b, "LLL", 4, beg, nullptr, a, ndx, nullptr, nullptr), 0);
    }
};

TEST_F(Memory, NeverSolvedModelIsLeftAlone)
{
    load3();
    KXfreeSolverMemory(m);
    KXfreeSolverMemory(nullptr);
    EXPECT_EQ(m->glp, nullptr);
    EXPECT_EQ(m->ext_task, nullptr);
    EXPECT_EQ(m->prep_model, nullptr);
    EXPECT_EQ(m->n_cons, 3);
}

TEST_F(Memory, ReleasesInstanceOutsideCopyRowCopyAndNameTable)
{
    load3();
    char r0[] = "r0", r1[] = "r1", r2[] = "r2", cx[] = "x", cy[] = "y";
    char *rows[3] = {r0, r1, r2}, *cols[2] = {cx, cy};
    ASSERT_EQ(KXloadNameData(m, "t", "obj", nullptr, nullptr, nullptr, rows, cols, nullptr), 0);
    int idx = -1;
    ASSERT_EQ(KXgetConstraintIndex(m, "r2", &idx), 0);
    EXPECT_EQ(idx, 2);
    ASSERT_NE(m->con_hash, nullptr);
    // A row-wise copy as the row queries keep it.
    ASSERT_EQ(IntCalloc(&m->row_beg, 4, __FILE__, __LINE__), 0);
    ASSERT_EQ(IntCalloc(&m->row_col, 4, __FILE__, __LINE__), 0);
    m->row_copy_valid = 1;
    int err = 0;
    m->glp = lpini(m, m->obj_sense, m->n_cons, m->n_vars, m->obj_const, m->obj_coef, m->col_beg, m->col_len,
                   m->row_ndx, m->coef, m->rhs, m->lower, m->upper, m->con_type, &err);
    ASSERT_NE(m->glp, nullptr) << err;
    ASSERT_EQ(FakeRelay::install(env, 1), 0);
    FakeRelay::attach(m, &m->ext_task);

    KXfreeSolverMemory(m);
    EXPECT_EQ(FakeRelay::count("DeleteModel"), 1);
    EXPECT_EQ(FakeRelay::live, 0);
    EXPECT_EQ(m->glp, nullptr);
    EXPECT_EQ(m->ext_task, nullptr);
    EXPECT_EQ(m->row_beg, nullptr);
    EXPECT_EQ(m->con_hash, nullptr);
    EXPECT_EQ(m->con_hash_ready, 0);

    // The row memory takes the constraint name table along; a look-up
    // rebuilds it.
    ASSERT_EQ(KXgetConstraintIndex(m, "r1", &idx), 0);
    EXPECT_EQ(idx, 1);
    ASSERT_NE(m->con_hash, nullptr);
    KXfreeRowMemory(m);
    EXPECT_EQ(m->con_hash, nullptr);
    ASSERT_EQ(KXgetConstraintIndex(m, "r0", &idx), 0);
    EXPECT_EQ(idx, 0);
}

TEST_F(Memory, CompressQCDropsEmptiedRows)
{
    load3();
    const int qr[5] = {0, 1, 1, 2, 2}, q1[5] = {0, 0, 1, 0, 1}, q2[5] = {0, 1, 1, 0, 1};
    const double qv[5] = {1, 2, 3, 4, 5};
    ASSERT_EQ(KXloadQCData(m, 5, qr, q1, q2, qv), 0);
    ASSERT_EQ(m->n_qc_rows, 3);
    // Deleting the terms of the first QC row leaves its count at 0.
    m->qc_nnz -= m->qc_row_len[0];
    m->qc_row_len[0] = 0;
    m->qcCompressPending = 1;
    const int second = m->qc_row_len[1];
    compressQC(m);
    EXPECT_EQ(m->qcCompressPending, 0);
    ASSERT_EQ(m->n_qc_rows, 2);
    EXPECT_EQ(m->qc_row_beg[0], 0);
    EXPECT_EQ(m->qc_row_beg[1], second);
    EXPECT_EQ(m->qc_row_ndx[0], 1);
    EXPECT_EQ(m->qc_row_ndx[1], 2);
    EXPECT_EQ(m->qc_nnz, 4);
    EXPECT_EQ(m->qc_rows[0], 1);
    EXPECT_EQ(m->qc_rows[3], 2);
}

TEST_F(Memory, CopyHessian)
{
    int err = 0;
    KXmodel dst = KXcreateModel(env, &err);
    EXPECT_EQ(KXcopyHessian(m, dst), 0);
    EXPECT_EQ(dst->hess_nnz, 0);
    EXPECT_EQ(dst->hess_a, nullptr);

    load3();
    m->hess_nnz = 2;
    ASSERT_EQ(IntCalloc(&m->hess_a, 4, __FILE__, __LINE__), 0);
    ASSERT_EQ(IntCalloc(&m->hess_b, 5, __FILE__, __LINE__), 0);
    ASSERT_EQ(IntCalloc(&m->hess_c, 2, __FILE__, __LINE__), 0);
    ASSERT_EQ(IntCalloc(&m->hess_d, 2, __FILE__, __LINE__), 0);
    ASSERT_EQ(DoubleCalloc(&m->hess_e, 2, __FILE__, __LINE__), 0);
    m->hess_b[4] = 2;
    m->hess_e[1] = 2.5;
    EXPECT_EQ(KXcopyHessian(m, dst), 0);
    EXPECT_EQ(dst->hess_nnz, 2);
    EXPECT_EQ(dst->hess_b[4], 2);
    EXPECT_EQ(dst->hess_e[1], 2.5);

    // A failed allocation leaves a partial copy that KXdeleteHessian frees.
    kxi_test_fail_alloc_from(2);
    EXPECT_EQ(KXcopyHessian(m, dst), KXERR_OUT_OF_MEMORY);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(dst->hess_nnz, 2);
    EXPECT_EQ(KXdeleteHessian(dst), 0);
    EXPECT_EQ(dst->hess_a, nullptr);
    KXdeleteModel(&dst);
}

}  // namespace
