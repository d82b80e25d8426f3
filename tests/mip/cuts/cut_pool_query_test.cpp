// Reading cuts, flags and classes, violations, and the row lists of the
// disaggregation cuts.
#include "cut_pool_fixture.h"
#include "env/memory.h"
#include "mip/cuts/cut_row_lists.h"
#include "mip/data/lpdata.h"
#include "model/model_results.h"

namespace {

using cutfx::PoolModel;

TEST_F(PoolModel, QueriesAndTags)
{
    char st[4] = {9, 9, 9, 9};
    int n = -1;
    KXfreeCutpool(m);
    EXPECT_EQ(KXgetCutsInfo(m, &n, st), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(st[0], 9);

    ASSERT_EQ(add({0, 1}, {4, 1}, 'E', 3), 0);
    ASSERT_EQ(add({0, 1}, {4, 1}, 'G', 3, 0), 0);
    ASSERT_EQ(add({}, {}, 'L', -2), 0);
    ASSERT_EQ(KXgetCutsInfo(m, &n, st), 0);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(st[1], 0);

    // violations: above an 'E' cut's rhs is 0; 2 below with coefficient 4 is 0.5 scaled
    const int pos[] = {0, 1, 2, 7};
    double viol[4] = {-1, -1, -1, -1};
    const double above[] = {1, 0, 0}, below[] = {0.25, 0, 0};
    ASSERT_EQ(KXgetCutsViolation(m, 1, pos, above, viol, 1), 0);
    EXPECT_EQ(viol[0], 0);
    ASSERT_EQ(KXgetCutsViolation(m, 4, pos, below, viol, 1), 0);
    EXPECT_DOUBLE_EQ(viol[0], 0.5);
    EXPECT_DOUBLE_EQ(viol[1], 0.5);
    EXPECT_DOUBLE_EQ(viol[2], 2 / 1e-8);
    EXPECT_EQ(viol[3], 0);
    ASSERT_EQ(KXgetCutsViolation(m, 3, pos, below, viol, 0), 0);
    EXPECT_DOUBLE_EQ(viol[0], 2);
    EXPECT_DOUBLE_EQ(viol[2], 2);

    // flags and classes
    const unsigned char f40[] = {0x40}, f20[] = {0x20};
    ASSERT_EQ(KXsetCutsFlag(m, 1, pos, f40), 0);
    ASSERT_EQ(KXsetCutsFlag(m, 1, pos, f20), 0);
    unsigned char got[2] = {0, 0};
    KXgetCutsFlag(m, 1, pos, got);
    EXPECT_EQ(got[0], 0x60);
    ASSERT_EQ(KXunsetCutsFlag(m, 1, pos, f40), 0);
    KXgetCutsFlag(m, 1, pos, got);
    EXPECT_EQ(got[0], 0x20);
    const unsigned char cls[] = {16, 23};
    ASSERT_EQ(KXsetCutsClass(m, 2, pos, cls), 0);
    KXgetCutsClass(m, 2, pos, got);
    EXPECT_EQ(got[1], 23);
    char types[2] = {};
    double rhs[2] = {};
    ASSERT_EQ(KXgetCutsConsType(m, 2, pos, types), 0);
    ASSERT_EQ(KXgetCutsRHS(m, 2, pos, rhs), 0);
    EXPECT_EQ(types[1], 'G');
    EXPECT_EQ(rhs[0], 3);
    cp_mark_cut_as_notouch(m, 1);
    cp_mark_cut_as_notouch(m, 1);
    EXPECT_EQ(pool()->notouch_count, 1);

    // whole cuts
    char cst = 9, ctype = 'x';
    unsigned char cflag = 9, ccls = 9;
    int nnz = -1, ind[2] = {-1, -1};
    double val[2] = {-1, -1}, crhs = -1;
    ASSERT_EQ(KXgetCut(m, 3, &cst, &cflag, &ccls, &ctype, &nnz, ind, val, &crhs), 0);
    EXPECT_EQ(nnz, 0);
    EXPECT_EQ(cst, 9);
    EXPECT_EQ(crhs, -1);
    EXPECT_EQ(ind[0], -1);
    ASSERT_EQ(KXgetCut(m, 1, &cst, &cflag, &ccls, &ctype, &nnz, ind, val, &crhs), 0);
    EXPECT_EQ(nnz, 2);
    EXPECT_EQ(ind[1], 1);
    EXPECT_EQ(val[0], 4);
    EXPECT_EQ(cflag, 0x80);
    EXPECT_EQ(ccls, 23);
    int *pi = nullptr;
    double *pv = nullptr;
    KXgetCutPrt(m, 0, nullptr, nullptr, nullptr, &nnz, &pi, &pv, nullptr);
    EXPECT_EQ(nnz, 2);
    EXPECT_EQ(pv[0], 4);
    int sense = 9;
    cp_get_cut(pool(), 1, &nnz, ind, val, &crhs, &sense);
    EXPECT_EQ(sense, -1);
}

TEST_F(PoolModel, ActiveCutsOnAColumn)
{
    ASSERT_EQ(add({0, 1}, {1, 1}, 'L', 10), 0);
    ASSERT_EQ(add({0}, {1}, 'L', 10), 0);
    ASSERT_EQ(KXallocateSolution(m), 0);
    ModelSolution *s = m->sol;
    for (int r = 2; r < 4; ++r) {
        s->row_status[r] = r;
        s->slack[r] = 5;
    }
    s->basic_status = 1;
    int list[4], cnt = -1;
    cp_get_active_on_j(m, 0, &cnt, list);
    EXPECT_EQ(cnt, 2);
    EXPECT_EQ(m->cuts_in_use, 0);
    ASSERT_EQ(KXuseCuts(m), 0); // attached by the caller: stays attached
    cp_get_active_on_j(m, 0, &cnt, list);
    EXPECT_EQ(cnt, 2);
    EXPECT_EQ(m->cuts_in_use, 1);
    KXunuseCuts(m);
    s->basic_status = 13;
    cp_get_active_on_j(m, 0, &cnt, list);
    EXPECT_EQ(cnt, 0);
}

TEST_F(PoolModel, RowListsByClass)
{
    const int M = 8;
    std::vector<uint8_t> cls = {6, 7, 20, 20, 8, 3, 27, 21};
    ASSERT_EQ(KXsetProbAllocSizes(m, -1, M, -1, -1, -1, -1), 0);
    const double rhs[M] = {1, 1, 5e-11, 1e-9, 0, 0, 0, 0};
    for (int i = 0; i < M; ++i) m->rhs[i] = rhs[i]; // within the row capacity
    lpdata lp{};
    lp.m = M;
    lp.rclass = cls.data();
    lp.model = m;
    cut_row_lists L{};
    ASSERT_EQ(cp_setup_info(&L, &lp), 0);
    EXPECT_EQ(L.count1, 1);
    EXPECT_EQ(L.count2, 3); // 7, 20 with rhs 5e-11, 27
    EXPECT_EQ(L.count3, 3); // 20 with rhs 1e-9, 8, 21
    EXPECT_EQ(L.rows1[0], 0);
    EXPECT_EQ(L.rows2[0], 1);
    EXPECT_EQ(L.rows2[2], 2);
    EXPECT_EQ(L.rows2[4], 6);
    for (int k = 0; k < L.count1; ++k) EXPECT_EQ(L.rows1[2 * k + 1], 0);
    for (int k = 0; k < L.count2; ++k) EXPECT_EQ(L.rows2[2 * k + 1], 0);
    EXPECT_EQ(L.rows3[0], 3);
    EXPECT_EQ(L.rows3[2], 7);
    cp_destroy_info(&L);
    EXPECT_EQ(L.count1 + L.count2 + L.count3, 0);
    EXPECT_EQ(L.rows1, nullptr);
    EXPECT_EQ(L.rows2, nullptr);
    EXPECT_EQ(L.rows3, nullptr);

    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(cp_setup_info(&L, &lp), KXERR_OUT_OF_MEMORY);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(L.count1 + L.count2 + L.count3, 0);
    EXPECT_EQ(L.rows1, nullptr);

    std::vector<uint8_t> none(M, 3);
    lp.rclass = none.data();
    ASSERT_EQ(cp_setup_info(&L, &lp), 0);
    EXPECT_EQ(L.count1 + L.count2 + L.count3, 0);
    EXPECT_EQ(L.rows1, nullptr);
}

} // namespace
