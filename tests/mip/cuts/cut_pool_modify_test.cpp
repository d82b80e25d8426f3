// Changing and deleting stored cuts.
#include "cut_pool_fixture.h"
#include "model/profiler.h"
#include "model/profiler_entry.h"

namespace {

using cutfx::PoolModel;
using cutfx::PoolSnapshot;

std::vector<int> cols_of(const cut_pool *cp, int i)
{
    return std::vector<int>(cp->cuts->subs + cp->cuts->adjlist[i], cp->cuts->subs + cp->cuts->adjlist[i + 1]);
}
std::vector<double> vals_of(const cut_pool *cp, int i)
{
    return std::vector<double>(cp->cuts->vals + cp->cuts->adjlist[i], cp->cuts->vals + cp->cuts->adjlist[i + 1]);
}

class PoolEdit : public PoolModel {
protected:
    void SetUp() override
    {
        PoolModel::SetUp();
        // five cuts, the last two with distinct attributes
        for (int i = 0; i < 5; ++i) ASSERT_EQ(add({0, 2}, {1.0 + i, 2.0}, i % 2 ? 'G' : 'L', i), 0);
        cp = pool();
        cp->flag[4] = 0x40;
        cp->cut_class[4] = 9;
        cp->slack_count[4] = 6;
        cp->slack_bound[4] = 3.5;
        cp->status[4] = 2;
    }
    cut_pool *cp = nullptr;
};

TEST_F(PoolEdit, Deletion)
{
    ASSERT_EQ(KXIprofNew(m), 0);
    const profiler_entry *prof = static_cast<const profiler_entry *>(m->prof);
    const int none[] = {-1, 5};
    const PoolSnapshot before = PoolSnapshot::of(cp);
    ASSERT_EQ(KXdeleteCuts(m, 2, none), 0);
    EXPECT_TRUE(PoolSnapshot::of(cp) == before);
    EXPECT_EQ(prof[128].calls, 1);

    cp->cuts->vals[cp->cuts->adjlist[1]] = 0.0; // a zero coefficient of a kept cut
    const int del[] = {3, 3, 99};
    ASSERT_EQ(KXdeleteCuts(m, 3, del), 0);
    EXPECT_EQ(prof[128].calls, 2);
    EXPECT_EQ(cp->ncuts, 4);
    EXPECT_EQ(cols_of(cp, 1), (std::vector<int>{2}));
    EXPECT_EQ(vals_of(cp, 3), (std::vector<double>{5, 2}));
    EXPECT_EQ(cp->rhs[3], 4);
    EXPECT_EQ(cp->flag[3], 0x40);
    EXPECT_EQ(cp->cut_class[3], 9);
    EXPECT_EQ(cp->slack_count[3], 6);
    EXPECT_EQ(cp->slack_bound[3], 3.5);
    EXPECT_EQ(cp->status[3], 2);
    EXPECT_EQ(m->cut_flag, 0);

    cp->type[0] = 'N'; // marked earlier: dropped though not listed
    const int one[] = {2};
    ASSERT_EQ(KXdeleteCuts(m, 1, one), 0);
    EXPECT_EQ(cp->ncuts, 2);
    EXPECT_EQ(cp->rhs[0], 1);
    EXPECT_EQ(cp->rhs[1], 4);
}

TEST_F(PoolEdit, CoefficientChanges)
{
    // a model of ten columns, for the ascending order of inserted entries
    const double cost[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const double lb[10] = {}, ub[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const int beg[11] = {};
    fresh_model();
    ASSERT_EQ(KXloadLPData(m, 0, 10, 1, 0, cost, nullptr, "", 0, beg, nullptr, nullptr, nullptr, lb, ub), 0);
    ASSERT_EQ(add({2, 7, 9}, {1, 2, 3}, 'L', 4), 0);
    ASSERT_EQ(add({1}, {1}, 'L', 4), 0);
    cp = pool();
    ASSERT_EQ(KXinsertCutsAij(m, 0, 5, -6.0), 0);
    EXPECT_EQ(cols_of(cp, 0), (std::vector<int>{2, 5, 7, 9}));
    EXPECT_EQ(vals_of(cp, 0), (std::vector<double>{1, -6, 2, 3}));
    EXPECT_EQ(cp->coef_max[0], 6);
    EXPECT_EQ(cols_of(cp, 1), (std::vector<int>{1}));
    ASSERT_EQ(KXinsertCutsAij(m, 0, 7, 8.0), 0);
    EXPECT_EQ(cols_of(cp, 0), (std::vector<int>{2, 5, 7, 9}));
    EXPECT_EQ(vals_of(cp, 0)[2], 8);
    EXPECT_EQ(KXinsertCutsAij(m, 0, 4, 0.0), 0); // absent column, value 0: nothing
    EXPECT_EQ(cols_of(cp, 0).size(), 4u);

    EXPECT_EQ(KXmodifyCutsAij(m, 0, 3, 1.0), KXERR_PARAMETER_OUT_OF_RANGE);
    cp->slack_bound[0] = 2;
    ASSERT_EQ(KXmodifyCutsAij(m, 0, 9, 0.0), 0); // not the last cut: the zero stays
    EXPECT_EQ(cols_of(cp, 0), (std::vector<int>{2, 5, 7, 9}));
    EXPECT_EQ(cp->slack_bound[0], 1e30);
    ASSERT_EQ(KXmodifyCutsAij(m, 1, 1, 0.0), 0); // the last cut: its zeros leave
    EXPECT_TRUE(cols_of(cp, 1).empty());
    EXPECT_EQ(cp->coef_max[1], 0);

    // whole-cut rewrites
    const PoolSnapshot before = PoolSnapshot::of(cp);
    const int ind5[] = {2, 5, 7, 9, 1};
    const double val5[] = {1, 1, 1, 1, 1};
    EXPECT_EQ(KXreplaceCut(m, 0, 5, ind5, val5, 'G', 3, 4), 0);
    std::vector<int> work(10, 77);
    const int lacks[] = {2, 3};
    EXPECT_EQ(cp_modifyCut(m, 0, 'G', 2, lacks, val5, 3, work.data()), KXERR_PARAMETER_OUT_OF_RANGE);
    EXPECT_TRUE(PoolSnapshot::of(cp) == before);
    const int two[] = {9, 2};
    const double tv[] = {-4, 0.5};
    ASSERT_EQ(cp_modifyCut(m, 0, 'G', 2, two, tv, 3, work.data()), 0);
    EXPECT_EQ(vals_of(cp, 0), (std::vector<double>{0.5, 0, 0, -4}));
    EXPECT_EQ(cp->coef_max[0], 4);
    EXPECT_EQ(cp->type[0], 'G');
    EXPECT_EQ(cp->rhs[0], 3);
    ASSERT_EQ(KXreplaceCut(m, 0, 2, ind5, val5, 'E', 1, 7), 1);
    EXPECT_EQ(vals_of(cp, 0), (std::vector<double>{1, 1, 0, 0}));
    EXPECT_EQ(cols_of(cp, 0), (std::vector<int>{2, 5, 7, 9}));
    EXPECT_EQ(cp->cut_class[0], 7);
    EXPECT_EQ(cp->status[0], 1);
}

TEST_F(PoolEdit, RightHandSidesTypesAndSlots)
{
    cp->slack_count[1] = 5;
    cp->slack_bound[1] = 2;
    const int pos[] = {1, 42, 3};
    const int kept[] = {1, 42, 3};
    const double rhs[] = {-7, 0, 8};
    ASSERT_EQ(KXmodifyCutsRHS(m, 3, pos, rhs), 0);
    EXPECT_EQ(std::memcmp(pos, kept, sizeof pos), 0);
    EXPECT_EQ(cp->rhs[1], -7);
    EXPECT_EQ(cp->rhs[3], 8);
    EXPECT_EQ(cp->slack_count[1], 0);
    EXPECT_EQ(cp->slack_bound[1], 1e30);

    const PoolSnapshot before = PoolSnapshot::of(cp);
    EXPECT_EQ(KXmodifyCutsType(m, 2, pos, "LX"), KXERR_PARAMETER_OUT_OF_RANGE);
    EXPECT_EQ(KXmodifyCutsType(m, 1, pos, "N"), KXERR_PARAMETER_OUT_OF_RANGE);
    EXPECT_TRUE(PoolSnapshot::of(cp) == before);
    ASSERT_EQ(KXmodifyCutsType(m, 2, pos, "EL"), 0);
    EXPECT_EQ(cp->type[1], 'E');

    // empty slots at each cut's end, every entry intact
    const std::vector<std::vector<int>> cols = {cols_of(cp, 0), cols_of(cp, 1), cols_of(cp, 2), cols_of(cp, 3),
                                                cols_of(cp, 4)};
    const int extra[] = {1, 0, -3, 2, 1};
    ASSERT_EQ(KXinsertEmptySpacesCuts(m, extra), 0);
    for (int i = 0; i < 5; ++i) {
        std::vector<int> c = cols_of(cp, i);
        ASSERT_EQ(c.size(), cols[i].size() + std::max(extra[i], 0));
        EXPECT_TRUE(std::equal(cols[i].begin(), cols[i].end(), c.begin()));
        for (size_t p = cols[i].size(); p < c.size(); ++p) EXPECT_EQ(vals_of(cp, i)[p], 0.0);
    }
    EXPECT_EQ(vals_of(cp, 4)[0], 5);
    ASSERT_EQ(KXinsertEmptySpacesCut(m, 1, 3), 0);
    EXPECT_EQ(cols_of(cp, 1).size(), 5u);
    EXPECT_EQ(vals_of(cp, 3)[0], 4);
    EXPECT_EQ(KXinsertEmptySpacesCut(m, 9, 3), 0);

    // fixed columns fold away
    const double lb[] = {1, 0, 0}, ub[] = {1, 1, 1};
    KXdeleteFixed(m, lb, ub);
    EXPECT_EQ(cols_of(cp, 0), (std::vector<int>{2}));
    EXPECT_EQ(cp->rhs[0], 0 - 1.0);
}

} // namespace
