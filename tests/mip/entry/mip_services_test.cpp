/* MIP services: slacks of the MIP solution, best bounds, alike columns
 * and the rounded MIP solution. */
#include <gtest/gtest.h>

#include <vector>

#include "korva.h"
#include "mip/entry/entry_fixture.h"
#include "model/model.h"
#include "model/model_results.h"

namespace {

/* x + y <= 1 over binaries, x >= 1. */
mipfx::Dense pair_row() { return entryfx::two_binaries('L', 1, 1); }

TEST(BestBounds, RowsTightenTheCopyNotTheModel)
{
    mipfx::Model model;
    ASSERT_EQ(model.load(pair_row()), 0);
    std::vector<double> lo(2, -7), up(2, -7);
    ASSERT_EQ(KXgetBestBounds(model, lo.data(), up.data()), 0);
    EXPECT_EQ(up[1], 0.0);
    EXPECT_EQ(lo[0], 1.0);
    double u = 0;
    ASSERT_EQ(KXgetLPData(model, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, up.data()),
              0);
    EXPECT_EQ(up[1], 1.0);
    (void)u;
    /* only the upper output */
    std::vector<double> up2(2, -7);
    ASSERT_EQ(KXgetBestBounds(model, nullptr, up2.data()), 0);
    EXPECT_EQ(up2[1], 0.0);
    EXPECT_EQ(KXgetBestBounds(model, nullptr, nullptr), 0);
    EXPECT_EQ(KXgetBestBounds(nullptr, nullptr, up2.data()), KXERR_ILLEGAL_NULL_POINTER);
}

TEST(DuplicateColumns, GroupsAreContiguousFromTheirHeadsAndSkipEmptyColumns)
{
    /* columns 2, 5, 7 alike; 0, 3 alike; 8 and 9 empty; 1, 4, 6 distinct */
    mipfx::Dense d;
    const int n = 10;
    d.cost.assign(n, 0);
    d.a = {{1, 2, 3, 1, 0, 3, 1, 3, 0, 0}, {2, 0, 4, 2, 1, 4, 0, 4, 0, 0}, {0, 1, 0, 0, 1, 0, 5, 0, 0, 0}};
    d.types = "LLL";
    d.rhs = {10, 10, 10};
    mipfx::Model model;
    ASSERT_EQ(model.load(d), 0);
    int groups = -1;
    std::vector<int> ends(n + 1, -1), members(n, -1);
    ASSERT_EQ(KXgetDuplicateColumns(model, 1, &groups, ends.data(), members.data()), 0);
    ASSERT_EQ(groups, 2);
    EXPECT_EQ(ends[0], 0);
    EXPECT_EQ(ends[1], 2);
    EXPECT_EQ(ends[2], 5);
    std::vector<int> g0(members.begin(), members.begin() + 2), g1(members.begin() + 2, members.begin() + 5);
    std::sort(g0.begin(), g0.end());
    std::sort(g1.begin(), g1.end());
    EXPECT_EQ(g0, (std::vector<int>{0, 3}));
    EXPECT_EQ(g1, (std::vector<int>{2, 5, 7}));
    EXPECT_EQ(KXgetDuplicateColumns(model, 1, nullptr, ends.data(), members.data()), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXgetDuplicateColumns(nullptr, 1, &groups, ends.data(), members.data()), KXERR_ILLEGAL_NULL_POINTER);
}

TEST(MipSlacks, NeedAUsableSolution)
{
    mipfx::Model model;
    ASSERT_EQ(model.load(pair_row()), 0);
    std::vector<double> s(1, -7);
    EXPECT_EQ(KXgetMIPSlacks(model, s.data()), KXERR_INFO_NOT_AVAILABLE);
    ASSERT_NE(entryfx::hold(model, 3), nullptr);
    EXPECT_EQ(KXgetMIPSlacks(model, s.data()), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(s[0], -7);
    entryfx::hold(model, 5, {1, 0});
    ASSERT_EQ(KXgetMIPSlacks(model, s.data()), 0);
    EXPECT_EQ(s[0], 0);
    EXPECT_EQ(KXgetMIPSlacks(model, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXgetMIPSlacks(nullptr, s.data()), KXERR_ILLEGAL_NULL_POINTER);
}

/* min x0 + y, x0 + y >= 2.5, x0 integer [0, 3], y continuous [0, 10]. */
mipfx::Dense mixed()
{
    mipfx::Dense d;
    d.cost = {1, 1};
    d.a = {{1, 1}};
    d.types = "G";
    d.rhs = {2.5};
    d.lb = {0, 0};
    d.ub = {3, 10};
    d.vartypes = "IC";
    return d;
}

TEST(RoundMipSolution, RoundsMeasuresAndEarnsItsStatus)
{
    mipfx::Model model;
    ASSERT_EQ(model.load(mixed()), 0);
    double xr[2] = {}, obj = 0, viol = -1;
    int status = -1;
    /* 2.5 rounds to 3: feasible */
    const double a[2] = {2.5, 0};
    ASSERT_EQ(KXgetRoundMIPsolution(model, a, xr, &obj, &viol, &status, 0, 0), 0);
    EXPECT_EQ(xr[0], 3);
    EXPECT_EQ(viol, 0);
    EXPECT_EQ(status, 5);
    /* 3.7 rounds to 4 above the bound: one unit back, 3 */
    const double b[2] = {3.7, 0};
    ASSERT_EQ(KXgetRoundMIPsolution(model, b, xr, &obj, &viol, &status, 0, 0), 0);
    EXPECT_EQ(xr[0], 3);
    /* 1.2 rounds to 1 and breaks the row: no status is earned */
    const double c[2] = {1.2, 1.3};
    ASSERT_EQ(KXgetRoundMIPsolution(model, c, xr, &obj, &viol, &status, 0, 0), 0);
    EXPECT_DOUBLE_EQ(viol, 0.2);
    EXPECT_EQ(status, 12);
    /* with re-optimisation the continuous column repairs it */
    ASSERT_EQ(KXgetRoundMIPsolution(model, c, xr, &obj, &viol, &status, 1, 0), 0);
    EXPECT_EQ(xr[0], 1);
    EXPECT_NEAR(xr[1], 1.5, 1e-9);
    EXPECT_NEAR(obj, 2.5, 1e-9);
    EXPECT_EQ(status, 5);
    /* bounds and parameters as before */
    std::vector<double> lo(2), up(2);
    ASSERT_EQ(KXgetLPData(model, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          lo.data(), up.data()),
              0);
    EXPECT_EQ(lo, (std::vector<double>{0, 0}));
    EXPECT_EQ(up, (std::vector<double>{3, 10}));
    double ftol = 0;
    ASSERT_EQ(KXgetModelDouParameter(model, KX_DPARAM_SOLVER_FEASTOL, &ftol), 0);
    EXPECT_EQ(ftol, 1e-7);
}

TEST(RoundMipSolution, HeldSolutionAndItsBound)
{
    mipfx::Model model;
    ASSERT_EQ(model.load(mixed()), 0);
    double obj = 0, viol = 0;
    int status = 0;
    EXPECT_EQ(KXgetRoundMIPsolution(model, nullptr, nullptr, &obj, &viol, &status, 0, 0), KXERR_INFO_NOT_AVAILABLE);
    ASSERT_NE(entryfx::hold(model, 3), nullptr);
    EXPECT_EQ(KXgetRoundMIPsolution(model, nullptr, nullptr, &obj, &viol, &status, 0, 0), KXERR_INFO_NOT_AVAILABLE);
    /* an integral feasible point meeting the bound is optimal */
    MIPSolution *mip = entryfx::hold(model, 5, {2, 0.5});
    mip->best_bound = 2.5;
    ASSERT_EQ(KXgetRoundMIPsolution(model, nullptr, nullptr, &obj, &viol, &status, 0, 0), 0);
    EXPECT_EQ(status, 1);
    mip->best_bound = 2.0;
    ASSERT_EQ(KXgetRoundMIPsolution(model, nullptr, nullptr, &obj, &viol, &status, 0, 0), 0);
    EXPECT_EQ(status, 5);
}

} // namespace
