#include <gtest/gtest.h>

#include <vector>

#include "loader_fixture.h"

using loader_test::LoaderFixture;
using loader_test::snapshot;

namespace {

struct StartTest : LoaderFixture {
    void SetUp() override
    {
        LoaderFixture::SetUp();
        load(4, "LL");
    }
};

TEST_F(StartTest, FullPoints)
{
    std::vector<double> x{1, 2, 3, 4}, got(4);
    EXPECT_EQ(KXgetVarStartPoint(m, got.data()), KXERR_INFO_NOT_AVAILABLE);
    ASSERT_EQ(KXloadVarStartPoint(m, x.data()), 0);
    const double *first = m->start_x;
    ASSERT_EQ(KXgetVarStartPoint(m, got.data()), 0);
    EXPECT_EQ(got, x);
    x[2] = 9;
    ASSERT_EQ(KXloadVarStartPoint(m, x.data()), 0);
    EXPECT_EQ(m->start_x, first);  // reused in place
    EXPECT_EQ(m->start_x[2], 9.0);
    ASSERT_EQ(KXloadVarStartPoint(m, nullptr), 0);
    EXPECT_EQ(KXgetVarStartPoint(m, got.data()), KXERR_INFO_NOT_AVAILABLE);
    ASSERT_EQ(KXloadMIPVarStartPoint(m, x.data()), 0);
    ASSERT_EQ(KXgetMIPVarStartPoint(m, got.data()), 0);
    EXPECT_EQ(got, x);
}

TEST_F(StartTest, PartialPoints)
{
    const int cols[] = {2, 0};
    const double vals[] = {1.5, 2.5};
    ASSERT_EQ(KXloadVarStartPointPartial(m, 2, cols, vals), 0);
    const std::string before = snapshot(m);
    const int bad[] = {0, 4, 1};
    const double v3[] = {1, 2, 3};
    EXPECT_EQ(KXloadVarStartPointPartial(m, 3, bad, v3), KXERR_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(KXloadVarStartPointPartial(m, -1, bad, v3), KXERR_ERROR_IN_INPUT);
    EXPECT_EQ(KXloadVarStartPointPartial(m, 2, nullptr, v3), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(snapshot(m), before);
    int count = 0, got_c[2];
    double got_v[2];
    ASSERT_EQ(KXgetVarStartPointPartial(m, &count, got_c, got_v), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(got_c[0], 2);
    EXPECT_EQ(got_v[1], 2.5);
    ASSERT_EQ(KXloadVarStartPointPartial(m, 0, nullptr, nullptr), 0);
    EXPECT_EQ(KXgetVarStartPointPartial(m, &count, got_c, got_v), KXERR_INFO_NOT_AVAILABLE);
}

TEST_F(StartTest, DispatcherByColumnTypes)
{
    capture_log();
    KXsetModelIntParameter(m, 4035, 1);
    std::vector<double> x{1, 2, 3, 4};
    EXPECT_EQ(KXloadPrimalStartPoint(m, 5, nullptr, x.data()), KXERR_ERROR_IN_INPUT);
    EXPECT_EQ(m->start_x, nullptr);
    ASSERT_EQ(KXloadPrimalStartPoint(m, 4, nullptr, x.data()), 0);  // an LP: the full primal store
    ASSERT_NE(m->start_x, nullptr);
    EXPECT_EQ(m->mip_start_x, nullptr);
    EXPECT_TRUE(logged("\nLoaded primal starting point through 'KXloadVarStartPoint'"));

    ASSERT_EQ(KXloadVarType(m, "IICB"), 0);
    const int cols[] = {0, 1, 2, 3};
    const double vals[] = {1.9, -0.5, 3.0, 0.9999999};
    ASSERT_EQ(KXloadPrimalStartPoint(m, 4 - 0, cols, vals), 0);  // count = n: full MIP point
    EXPECT_NE(m->mip_start_x, nullptr);
    ASSERT_EQ(KXloadPrimalStartPoint(m, 3, cols + 1, vals + 1), 0);
    int count = 0, got_c[3], got_v[3];
    ASSERT_EQ(KXgetMIPVarStartPointPartial(m, &count, got_c, got_v), 0);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(got_v[0], 0);
    EXPECT_EQ(got_v[1], 3);
    EXPECT_EQ(got_v[2], 1);  // within the integrality tolerance of 1
    const int c1[] = {0};
    const double v1[] = {1.9};
    ASSERT_EQ(KXloadPrimalStartPoint(m, 1, c1, v1), 0);
    ASSERT_EQ(KXgetMIPVarStartPointPartial(m, &count, got_c, got_v), 0);
    EXPECT_EQ(got_v[0], 1);  // truncated
    EXPECT_TRUE(logged("\nLoaded primal starting point through 'KXloadMIPVarStartPointPartial'"));
    EXPECT_EQ(KXloadPrimalStartPoint(m, 2, nullptr, nullptr), KXERR_ILLEGAL_NULL_POINTER);
}

}  // namespace
