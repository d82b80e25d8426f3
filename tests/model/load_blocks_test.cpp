#include <gtest/gtest.h>

#include <vector>

#include "loader_fixture.h"

using loader_test::LoaderFixture;
using loader_test::snapshot;

namespace {

struct BlockTest : LoaderFixture {
    void SetUp() override
    {
        LoaderFixture::SetUp();
        load(4, "LLL");
        capture_log();
    }
};

TEST_F(BlockTest, BlocksAndTheirMembers)
{
    const int rows[] = {0, 1, 0}, cols[] = {1, 1, 0, 0};
    ASSERT_EQ(KXloadBlockStructure(m, 2, rows, cols, 1), 0);
    EXPECT_TRUE(logged("\nLoaded block stage structure..."));
    const BlockInfo *b = m->block_info;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::vector<int>(b->blk_rows[0], b->blk_rows[0] + 2), (std::vector<int>{0, 2}));
    EXPECT_EQ(b->blk_rows[1][0], 1);
    EXPECT_EQ(std::vector<int>(b->blk_cols[0], b->blk_cols[0] + 2), (std::vector<int>{2, 3}));
    EXPECT_EQ(std::vector<int>(b->blk_cols[1], b->blk_cols[1] + 2), (std::vector<int>{0, 1}));
    EXPECT_EQ(b->blk_c[0], 2);
    EXPECT_EQ(b->blk_c[1], 1);
    EXPECT_EQ(b->blk_d[0], 2);
    EXPECT_EQ(b->blk_g[1], 3);  // column 0 holds one entry, column 1 two

    const std::string before = snapshot(m);
    const int col_out[] = {1, 2, 0, 0};
    EXPECT_EQ(KXloadBlockStructure(m, 2, rows, col_out, 1), KXERR_INDEX_OUT_OF_RANGE);
    EXPECT_TRUE(logged("\nFailed to load block stage structure (error: 2012)..."));
    EXPECT_EQ(KXloadBlockStructure(m, 0, rows, cols, 1), KXERR_ERROR_IN_INPUT);
    EXPECT_EQ(KXloadBlockStructure(m, 2, rows, cols, 7), KXERR_ERROR_IN_INPUT);
    EXPECT_EQ(snapshot(m), before);
    EXPECT_EQ(m->block_info, b);
}

TEST_F(BlockTest, TemporalStages)
{
    const int rb[] = {0, 2, 3}, cb[] = {0, 1, 4};
    ASSERT_EQ(KXloadTemporalBlockStructure(m, 2, rb, cb, 0), 0);
    const BlockInfo *b = m->block_info;
    EXPECT_EQ(std::vector<int>(b->row_block, b->row_block + 3), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(std::vector<int>(b->col_block, b->col_block + 4), (std::vector<int>{0, 1, 1, 1}));
    EXPECT_EQ(std::vector<int>(b->blk_a, b->blk_a + 3), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(std::vector<int>(b->blk_b, b->blk_b + 3), (std::vector<int>{0, 1, 4}));
    const int uncovered[] = {0, 2, 2};
    EXPECT_EQ(KXloadTemporalBlockStructure(m, 2, uncovered, cb, 0), KXERR_ERROR_IN_INPUT);
    const int down[] = {0, 3, 2, 3};
    const int cb3[] = {0, 1, 2, 4};
    EXPECT_EQ(KXloadTemporalBlockStructure(m, 3, down, cb3, 0), KXERR_ERROR_IN_INPUT);
    EXPECT_EQ(m->block_info, b);
}

}  // namespace
