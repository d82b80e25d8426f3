/* Adding nonlinear objective columns and nonlinear entries to a loaded
 * model, and the artificial penalty columns of the simplex driver. */
#include <gtest/gtest.h>

#include <vector>

#include "loader_fixture.h"
#include "mip/bandb_pam.h"
#include "model/art_columns.h"

namespace {

using loader_test::LoaderFixture;

std::vector<int> ints(const int *p, int n) { return p ? std::vector<int>(p, p + n) : std::vector<int>{}; }

struct ModifyNlp : LoaderFixture {
    /* Column j's nonlinear rows, read through the positions. */
    std::vector<int> nl_rows(int j) const
    {
        std::vector<int> r;
        for (int k = 0; k < m->nlp_col_len[j]; ++k)
            r.push_back(m->row_ndx[m->col_beg[j] + m->nlp_row_ndx[m->nlp_col_beg[j] + k]]);
        return r;
    }
};

TEST_F(ModifyNlp, ObjectiveColumnsMergeInOrder)
{
    EXPECT_EQ(KXaddNLPobj(nullptr, 0, nullptr, nullptr), 0);
    load(10, "LLLL");
    const int first[] = {2, 5, 9}, more[] = {3, 7};
    ASSERT_EQ(KXaddNLPobj(m, 3, first, nullptr), 0);
    ASSERT_EQ(KXaddNLPobj(m, 2, more, nullptr), 0);
    EXPECT_EQ(m->n_nlp_obj, 5);
    EXPECT_EQ(ints(m->nlp_obj_cols, 5), (std::vector<int>{2, 3, 5, 7, 9}));
    for (int k = 0; k < 5; ++k) EXPECT_EQ(m->nlp_obj_flags[m->nlp_obj_cols[k]], k + 1);
    EXPECT_EQ(m->n_nlp_vars, 5);
    EXPECT_EQ(m->model_state, 14);

    // A listed column again: only its cost changes.
    const int again[] = {5};
    const double cost[] = {-4.0};
    ASSERT_EQ(KXaddNLPobj(m, 1, again, cost), 0);
    EXPECT_EQ(m->n_nlp_obj, 5);
    EXPECT_EQ(m->obj_coef[5], -4.0);

    const std::string before = loader_test::snapshot(m);
    const int equal[] = {4, 4}, smaller[] = {4, 2}, outside[] = {10};
    EXPECT_EQ(KXaddNLPobj(m, 2, equal, nullptr), 2032);
    EXPECT_EQ(KXaddNLPobj(m, 2, smaller, nullptr), 2063);
    EXPECT_EQ(KXaddNLPobj(m, 1, outside, nullptr), 2012);
    EXPECT_EQ(KXaddNLPobj(m, 1, nullptr, nullptr), 2010);
    EXPECT_EQ(loader_test::snapshot(m), before);
    EXPECT_EQ(m->n_nlp_obj, 5);
    m->qc_nnz = 1;
    EXPECT_EQ(KXaddNLPobj(m, 1, outside, nullptr), 2030);
    EXPECT_EQ(KXaddNLPAj(m, 0, 1, outside, nullptr), 2030);
    m->qc_nnz = 0;
}

TEST_F(ModifyNlp, EntriesOfOneColumn)
{
    load(4, "LLLL");  // column j holds rows j-1 and j
    EXPECT_EQ(m->BandBPam->nlp_convex, 1);
    const int rows13[] = {1, 3};
    const double vals[] = {2.0, 3.0};
    ASSERT_EQ(KXaddNLPAj(m, 0, 2, rows13, vals), 0);
    EXPECT_EQ(m->BandBPam->nlp_convex, 0);
    EXPECT_EQ(m->col_len[0], 3);
    EXPECT_EQ(m->nlp_col_len[0], 2);
    EXPECT_EQ(ints(m->nlp_row_ndx + m->nlp_col_beg[0], 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(nl_rows(0), (std::vector<int>{1, 3}));
    EXPECT_EQ(m->nlp_nnz, 2);
    EXPECT_EQ(m->n_nlp_vars, 1);
    EXPECT_EQ(m->nlp_row_flags[1], -1);
    EXPECT_EQ(m->n_nlp_cons, 2);

    // Repeating the call changes no nonlinear data.
    ASSERT_EQ(KXaddNLPAj(m, 0, 2, rows13, vals), 0);
    EXPECT_EQ(m->nlp_nnz, 2);
    EXPECT_EQ(m->nlp_col_len[0], 2);

    // Another column, then an existing entry of the first one.
    const int row2[] = {2}, row0[] = {0};
    ASSERT_EQ(KXaddNLPAj(m, 2, 1, row2, nullptr), 0);
    ASSERT_EQ(KXaddNLPAj(m, 0, 1, row0, nullptr), 0);
    EXPECT_EQ(nl_rows(0), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(nl_rows(2), (std::vector<int>{2}));
    EXPECT_EQ(m->nlp_nnz, 4);
    EXPECT_EQ(m->n_nlp_vars, 2);
    EXPECT_EQ(m->n_nlp_cons, 4);

    // The objective counts a column once with its nonlinear entries.
    const int c0[] = {0};
    ASSERT_EQ(KXaddNLPobj(m, 1, c0, nullptr), 0);
    EXPECT_EQ(m->n_nlp_vars, 2);

    const int equal[] = {3, 3}, smaller[] = {3, 1}, outside[] = {4};
    EXPECT_EQ(KXaddNLPAj(m, 1, 2, equal, nullptr), 2032);
    EXPECT_EQ(KXaddNLPAj(m, 1, 2, smaller, nullptr), 2063);
    EXPECT_EQ(KXaddNLPAj(m, 1, 1, outside, nullptr), 2012);
    EXPECT_EQ(KXaddNLPAj(m, 4, 1, row0, nullptr), 2012);
    EXPECT_EQ(m->nlp_nnz, 4);
}

TEST_F(ModifyNlp, ArtificialColumns)
{
    // x0 >= 5 breaks the 'L' row 0 at the point nearest to zero; the 'G'
    // row 2 (x2 >= 4) is broken too; row 1 holds.
    load(3, "LLG", {5.0, 0.0, 0.0});
    capture_log();
    EXPECT_EQ(KXdelArtColumns(m, 0), 2009);
    ASSERT_EQ(KXaddArtColumns(m, 0, 0.0), 0);
    EXPECT_EQ(m->n_art_cols, 2);
    ASSERT_EQ(m->n_vars, 5);
    EXPECT_TRUE(logged("\nAdded 2 artificial cols with penalty '0'"));
    EXPECT_EQ(m->row_ndx[m->col_beg[3]], 0);
    EXPECT_EQ(m->coef[m->col_beg[3]], -1.0);
    EXPECT_EQ(m->row_ndx[m->col_beg[4]], 2);
    EXPECT_EQ(m->coef[m->col_beg[4]], 1.0);
    EXPECT_EQ(m->obj_coef[3], 1e8);
    EXPECT_EQ(m->upper[4], 1e30);
    EXPECT_EQ(KXaddArtColumns(m, 0, 5.0), 2062);
    ASSERT_EQ(KXdelArtColumns(m, 0), 0);
    EXPECT_EQ(m->n_vars, 3);
    EXPECT_EQ(m->n_art_cols, 0);
    EXPECT_TRUE(logged("\nRemoved artificial 2 cols"));

    // Maximising: the penalty lowers the objective.
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_OBJSENSE, -1), 0);
    ASSERT_EQ(KXaddArtColumns(m, 0, 3.0), 0);
    EXPECT_EQ(m->obj_coef[3], -3.0);
    EXPECT_EQ(KXaddArtColumns(nullptr, 0, 1.0), 2010);
}

}  // namespace
