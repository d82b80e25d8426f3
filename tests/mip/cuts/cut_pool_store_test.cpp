// Cut pool storage: appending, growth and trimming, the direct appenders,
// allocation failures and the limits of the growth sums.
#include <climits>

#include "cut_pool_fixture.h"
#include "env/memory.h"
#include "model/model_results.h"

namespace {

using cutfx::PoolModel;
using cutfx::PoolSnapshot;

TEST_F(PoolModel, FirstAppendSizesTheStorage)
{
    // nothing to add: no change, with or without a pool
    EXPECT_EQ(KXaddCuts(m, 0, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, 0, 100), 0);
    EXPECT_EQ(pool()->max_cuts, 0);
    KXfreeCutpool(m);
    EXPECT_EQ(KXaddCuts(m, 0, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, 0, 100), 0);
    EXPECT_EQ(pool(), nullptr);

    // 3 cuts, 10 entries, hint 100: 1,103 slots and 5,101 entries
    const int beg[] = {0, 4, 7, 10}, ind[] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0};
    const double val[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 1e-9}, rhs[] = {1, 2, 3};
    const char status[] = {0, -5, 2}, type[] = {'L', 'G', 'E'};
    ASSERT_EQ(KXaddCuts(m, 3, status, type, beg, val, 1e-9, ind, rhs, 0, 100), 0);
    cut_pool *cp = pool();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->max_cuts, 1103);
    EXPECT_EQ(cp->cuts->maxnnz, 5101);
    EXPECT_EQ(cp->ncuts, 3);
    // the entry of exactly tol is dropped; a negative status byte stores 1
    EXPECT_EQ(cp->cuts->adjlist[3], 9);
    EXPECT_EQ(cp->status[0], 0);
    EXPECT_EQ(cp->status[1], 1);
    EXPECT_EQ(cp->status[2], 2);
    EXPECT_EQ(cp->slack_bound[2], 1e30);
    EXPECT_EQ(cp->coef_max[1], 7);
    // col_count: the last new cut (1-based) with a stored entry in the column
    EXPECT_EQ(cp->col_count[0], 2);
    EXPECT_EQ(cp->col_count[1], 3);
    EXPECT_EQ(m->cut_flag, 0);

    // a cut whose entries all drop is stored empty; NULL status stores 1
    const int b2[] = {0, 1}, i2[] = {1};
    const double v2[] = {1e-12}, r2[] = {0.5};
    const char t2[] = {'L'};
    ASSERT_EQ(KXaddCuts(m, 1, nullptr, t2, b2, v2, 1e-9, i2, r2, 0, 100), 0);
    EXPECT_EQ(cp->ncuts, 4);
    EXPECT_EQ(cp->cuts->adjlist[4] - cp->cuts->adjlist[3], 0);
    EXPECT_EQ(cp->coef_max[3], 0);
    EXPECT_EQ(cp->status[3], 1);

    // a column outside the model: 2012, nothing appended
    const int bad[] = {3};
    EXPECT_EQ(KXaddCuts(m, 1, nullptr, t2, b2, v2, 0, bad, r2, 1, 100), KXERR_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(cp->ncuts, 4);
}

TEST_F(PoolModel, NegativeHintAndSolutionRows)
{
    ASSERT_EQ(KXallocateSolution(m), 0);
    m->sol->primal_status = 7;
    const int beg[] = {0, 1, 2, 3}, ind[] = {0, 1, 2};
    const double val[] = {1, 1, 1}, rhs[] = {1, 1, 1};
    const char type[] = {'L', 'L', 'L'};
    ASSERT_EQ(KXaddCuts(m, 3, nullptr, type, beg, val, 0, ind, rhs, 1, -1), 0);
    EXPECT_EQ(pool()->max_cuts, 103);
    EXPECT_EQ(m->sol->primal_status, 7);
    for (int r = 2; r < 5; ++r) EXPECT_EQ(m->sol->row_status[r], r);
}

TEST_F(PoolModel, GrowthChecksAndTrimming)
{
    for (int i = 0; i < 50; ++i) ASSERT_EQ(add({0, 1}, {1, 1}, 'L', 1), 0);
    cut_pool *cp = pool();
    ASSERT_EQ(cp->max_cuts, 1101);
    // KXcheckFreeSpaceCutpool: need + 1 >= free grows to cap + 10 (need - free) + 1000
    const int used = cp->cuts->adjlist[cp->ncuts];
    const int cap = cp->cuts->maxnnz, fr = cap - used;
    KXcheckFreeSpaceCutpool(m, fr - 2);
    EXPECT_EQ(cp->cuts->maxnnz, cap);
    KXcheckFreeSpaceCutpool(m, fr - 1);
    EXPECT_EQ(cp->cuts->maxnnz, cap + 10 * (fr - 1 - fr) + 1000);
    // trimming: 50 cuts leave 150 slots, entries used + 1000
    ASSERT_EQ(KXfixCutpoolSpace(m), 0);
    EXPECT_EQ(cp->max_cuts, 150);
    EXPECT_EQ(cp->cuts->maxnnz, used + 1000);
    for (int i = 50; i < 100; ++i) ASSERT_EQ(add({2}, {1}, 'L', 1), 0);
    EXPECT_EQ(cp->ncuts, 100);
    // a growth past the int range is refused
    const PoolSnapshot before = PoolSnapshot::of(cp);
    EXPECT_EQ(KXincCutpoolSpace(m, INT_MAX - 10, 0), KXERR_OUT_OF_MEMORY);
    EXPECT_EQ(KXincCutpoolSpace(m, 0, INT_MAX - 10), KXERR_OUT_OF_MEMORY);
    EXPECT_TRUE(PoolSnapshot::of(cp) == before);
}

TEST_F(PoolModel, TrimmingLeavesAFullPoolAlone)
{
    std::vector<int> beg(951), ind(950, 0);
    std::vector<double> val(950, 1.0), rhs(950, 1.0);
    std::vector<char> type(950, 'L');
    for (int i = 0; i <= 950; ++i) beg[i] = i;
    ASSERT_EQ(KXincCutpoolSpace(m, 1000, 2000), 0);
    ASSERT_EQ(KXaddCuts(m, 950, nullptr, type.data(), beg.data(), val.data(), 0, ind.data(), rhs.data(), 1, -1), 0);
    ASSERT_EQ(pool()->max_cuts, 1000);
    ASSERT_EQ(KXfixCutpoolSpace(m), 0);
    EXPECT_EQ(pool()->max_cuts, 1000);
    EXPECT_EQ(pool()->cuts->maxnnz, 950 + 1000);
}

TEST_F(PoolModel, AllocationFailuresLeaveThePoolUsable)
{
    for (int i = 0; i < 1101; ++i) ASSERT_EQ(add({0}, {1}, 'L', 1), 0); // full pool
    cut_pool *cp = pool();
    ASSERT_EQ(cp->ncuts, cp->max_cuts);
    // every array of the next growth step fails in turn
    for (uint64_t k = 1; k <= 12; ++k) {
        const PoolSnapshot before = PoolSnapshot::of(cp);
        kxi_test_fail_alloc_from(k);
        const int rc = add({1}, {2}, 'G', 3);
        kxi_test_fail_alloc_from(0);
        if (rc == 0) {
            EXPECT_EQ(cp->ncuts, before.ncuts + 1);
            break;
        }
        EXPECT_EQ(rc, KXERR_OUT_OF_MEMORY);
        EXPECT_EQ(cp->ncuts, before.ncuts);
        EXPECT_EQ(cp->max_cuts, before.max_cuts);
        EXPECT_TRUE(PoolSnapshot::of(cp) == before) << "failure at allocation " << k;
    }
    EXPECT_EQ(add({2}, {1}, 'L', 1), 0);
    // a failed shrink keeps arrays at least max_cuts long
    ASSERT_EQ(KXdeleteCuts(m, 1000, std::vector<int>([] {
                                        std::vector<int> v(1000);
                                        for (int i = 0; i < 1000; ++i) v[i] = i;
                                        return v;
                                    }())
                                        .data()),
              0);
    kxi_test_fail_alloc_from(5); // the entries and two arrays shrink, the rest keep their blocks
    EXPECT_EQ(KXfixCutpoolSpace(m), 0);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(cp->max_cuts, cp->ncuts + 100);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(add({0}, {1}, 'L', 1), 0); // writes up to max_cuts
}

TEST(PoolDirect, AppendersWithoutAModel)
{
    cut_pool *cp = cp_create();
    ASSERT_NE(cp, nullptr);
    const int ind[] = {4, 2};
    const double val[] = {-3, 1};
    ASSERT_EQ(cp_insert_one_cut_cutpool(cp, 2, ind, val, 0.0, -1, 7.0), 0);
    EXPECT_EQ(cp->max_cuts, 100);
    EXPECT_EQ(cp->cuts->maxnnz, 2 + 1001);
    EXPECT_EQ(cp->type[0], 'G');
    EXPECT_EQ(cp->status[0], 0);
    EXPECT_EQ(cp->coef_max[0], 3);
    EXPECT_EQ(cp->slack_bound[0], 1e30);
    cp_destroy(&cp);
    EXPECT_EQ(cp, nullptr);

    // rows of a row-wise matrix: n + 10 slots and t + 1 entries
    lmat *A = lmat_make(3, 3, 5);
    ASSERT_NE(A, nullptr);
    const int adj[] = {0, 2, 3, 5}, sub[] = {0, 1, 2, 0, 2};
    const double v[] = {1, 2, 3, 4, 0};
    std::copy(adj, adj + 4, A->adjlist);
    std::copy(sub, sub + 5, A->subs);
    std::copy(v, v + 5, A->vals);
    const int rows[] = {2, 0};
    const double rhs[] = {10, 11, 12};
    const int sense[] = {-1, 1, 0};
    cp = cp_create();
    ASSERT_EQ(cp_insert_cuts_cutpool(cp, 2, rows, A, rhs, sense), 0);
    EXPECT_EQ(cp->max_cuts, 12);
    EXPECT_EQ(cp->cuts->maxnnz, 5);
    EXPECT_EQ(cp->ncuts, 2);
    EXPECT_EQ(cp->type[0], 'E');
    EXPECT_EQ(cp->type[1], 'G');
    EXPECT_EQ(cp->rhs[0], 12);
    EXPECT_EQ(cp->cuts->adjlist[2], 4); // every entry kept, the zero too
    cp_destroy(&cp);
    lmat_destroy(&A);
    cp_destroy(&cp); // NULL is left alone
}

} // namespace
