/* Big-M rewrite of indicator rows and its undo. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loader_fixture.h"
#include "model/modify_indicators.h"

namespace {

using loader_test::LoaderFixture;

constexpr double M = 100000.0;

struct Indicators : LoaderFixture {
    /* Rows 'E', 'L', 'G' (column j in rows j-1 and j, right-hand sides 4);
     * column 4 is binary and in no row; one indicator per row on it. */
    void SetUp() override
    {
        LoaderFixture::SetUp();
        load(5, "ELG", {}, {10, 10, 10, 10, 1});
        ASSERT_EQ(KXloadVarType(m, "CCCCB"), 0);
        const int rows[] = {0, 1, 2}, cols[] = {4, 4, 4}, vals[] = {1, 0, 1};
        ASSERT_EQ(KXloadIndData(m, 3, rows, cols, vals), 0);
    }
    double coef(int row, int col) const
    {
        for (int p = m->col_beg[col]; p < m->col_beg[col] + m->col_len[col]; ++p)
            if (m->row_ndx[p] == row) return m->coef[p];
        return 0.0;
    }
    bool has_entry(int row, int col) const
    {
        for (int p = m->col_beg[col]; p < m->col_beg[col] + m->col_len[col]; ++p)
            if (m->row_ndx[p] == row) return true;
        return false;
    }
};

TEST_F(Indicators, ApplyAndUndo)
{
    capture_log();
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_MIP_PRINTLEVEL, 9), 0);
    EXPECT_EQ(KXIundoApplyIndic(m, 0), 0);  // not applied: nothing
    ASSERT_EQ(KXIapplyIndic(m, 0), 0);
    ASSERT_EQ(m->n_cons, 4);
    EXPECT_EQ(std::string(m->con_type, 4), "LLGG");
    // 'E' row, value 1: b + M with +M, and a 'G' companion with b - M and -M.
    EXPECT_EQ(m->rhs[0], 4.0 + M);
    EXPECT_EQ(coef(0, 4), M);
    EXPECT_EQ(m->rhs[3], 4.0 - M);
    EXPECT_EQ(coef(3, 4), -M);
    EXPECT_EQ(coef(3, 0), 1.0);
    EXPECT_EQ(coef(3, 1), 1.0);
    // 'L' row, value 0: right-hand side kept, coefficient -M.
    EXPECT_EQ(m->rhs[1], 4.0);
    EXPECT_EQ(coef(1, 4), -M);
    // 'G' row, value 1: b - M, coefficient -M.
    EXPECT_EQ(m->rhs[2], 4.0 - M);
    EXPECT_EQ(coef(2, 4), -M);
    EXPECT_EQ(m->nIndAddedRows, 1);
    EXPECT_EQ(m->indAddedRow[0], 3);
    EXPECT_TRUE(logged("\nIndicator rows linearized:3 (nle:1, neq=1, nge:1)."));

    const std::string applied = loader_test::snapshot(m);
    EXPECT_EQ(KXIapplyIndic(m, 0), 0);  // a second apply changes nothing
    EXPECT_EQ(loader_test::snapshot(m), applied);

    ASSERT_EQ(KXIundoApplyIndic(m, 0), 0);
    EXPECT_EQ(m->n_cons, 3);
    EXPECT_EQ(std::string(m->con_type, 3), "ELG");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m->rhs[i], 4.0) << i;
        EXPECT_EQ(coef(i, 4), 0.0) << i;
    }
    EXPECT_EQ(m->indApplied, 0);
    EXPECT_TRUE(logged("\nDeleted indicator linearization."));
}

TEST_F(Indicators, NonBinaryColumnChangesNothing)
{
    m->upper[4] = 2.0;
    const std::string before = loader_test::snapshot(m);
    EXPECT_EQ(KXIapplyIndic(m, 0), KXERR_ERROR_IN_INPUT);
    EXPECT_EQ(loader_test::snapshot(m), before);
    EXPECT_FALSE(has_entry(0, 4));
    m->upper[4] = 1.0;
    m->var_type[4] = 'C';
    EXPECT_EQ(KXIapplyIndic(m, 0), KXERR_ERROR_IN_INPUT);
    EXPECT_EQ(m->n_cons, 3);
    EXPECT_EQ(m->indApplied, 0);
}

}  // namespace
