#include <gtest/gtest.h>

#include <vector>

#include "loader_fixture.h"

using loader_test::LoaderFixture;
using loader_test::snapshot;

namespace {

struct PriorityTest : LoaderFixture {
    void SetUp() override
    {
        LoaderFixture::SetUp();
        load(3, "LL");
    }
};

TEST_F(PriorityTest, NegativePriorityStoresNothing)
{
    const int first[] = {1, 2, 3}, bad[] = {3, -1, 5}, next[] = {0, 7, 0};
    ASSERT_EQ(KXloadVarPriorities(m, first), 0);
    const std::string before = snapshot(m);
    EXPECT_EQ(KXloadVarPriorities(m, bad), KXERR_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(snapshot(m), before);
    ASSERT_EQ(KXloadVarPriorities(m, next), 0);
    EXPECT_EQ(m->priority[1], 7);
    ASSERT_EQ(KXloadVarPriorities(m, nullptr), 0);
    EXPECT_EQ(m->priority, nullptr);
}

TEST_F(PriorityTest, IisPrioritiesAndRanges)
{
    const int rows[] = {4, 5}, cols[] = {1, 2, 3};
    ASSERT_EQ(KXloadIISPriorities(m, rows, cols), 0);
    EXPECT_EQ(m->iis_row_priority[1], 5);
    EXPECT_EQ(m->iis_col_priority[2], 3);
    ASSERT_EQ(KXloadIISPriorities(m, nullptr, cols), 0);
    EXPECT_EQ(m->iis_row_priority, nullptr);
    EXPECT_NE(m->iis_col_priority, nullptr);
    ASSERT_EQ(KXloadIISPriorities(m, rows, nullptr), 0);
    EXPECT_EQ(m->iis_col_priority, nullptr);

    std::vector<double> r(2, -1.0);
    EXPECT_EQ(KXgetRangeData(m, r.data()), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXgetRangeData(nullptr, r.data()), KXERR_ILLEGAL_NULL_POINTER);
}

}  // namespace
