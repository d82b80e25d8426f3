#include <sys/mman.h>

#include "modify_fixture.h"
#include "model/model_load.h"
#include "model/modify_rules.h"

namespace {

using Coefs = AfiroModel;

TEST_F(Coefs, OverwriteAndInsert)
{
    ASSERT_EQ(KXtransposeA(m), 0);
    Entries want = entries_of(m);
    /* column 0 holds rows 0, 1, 2, 23 */
    const int rows[] = {1, 5};
    const double vals[] = {9.0, 7.0};
    ASSERT_EQ(KXmodifyAj(m, 0, 1, rows, vals), 0);
    EXPECT_EQ(m->n_nonz, afiro::n_nonz);
    want[{1, 0}] = 9.0;
    EXPECT_EQ(entries_of(m), want);
    /* insertion into a column with room moves no other column */
    std::vector<int> extra(m->n_vars, 0);
    extra[0] = 2;
    ASSERT_EQ(KXaddEmptySpacesAcolumns(m, extra.data()), 0);
    const std::vector<int> starts(m->col_beg, m->col_beg + m->n_vars + 1);
    ASSERT_EQ(KXmodifyAj(m, 0, 2, rows, vals), 0);
    EXPECT_EQ(std::vector<int>(m->col_beg, m->col_beg + m->n_vars + 1), starts);
    want[{5, 0}] = 7.0;
    EXPECT_EQ(entries_of(m), want);
    EXPECT_EQ(m->n_nonz, afiro::n_nonz + 1);
    for (int p = m->col_beg[0] + 1; p < m->col_beg[0] + m->col_len[0]; ++p)
        EXPECT_LT(m->row_ndx[p - 1], m->row_ndx[p]);
    /* insertion that needs room: later columns move, content stays */
    const int many[] = {3, 4, 6, 7, 8};
    ASSERT_EQ(KXmodifyAj(m, 1, 5, many, nullptr), 0);
    for (int r : many) want[{r, 1}] = 0.0;
    EXPECT_EQ(entries_of(m), want);
    expect_matrix_sane(m);
}

TEST_F(Coefs, DescendingEqualsAscendingAndRepeatsAreRefused)
{
    const int asc[] = {4, 9, 12}, desc[] = {12, 9, 4};
    const double va[] = {1.0, 2.0, 3.0}, vd[] = {3.0, 2.0, 1.0};
    ASSERT_EQ(KXmodifyAj(m, 3, 3, asc, va), 0);
    const Entries a = entries_of(m);
    ASSERT_EQ(KXmodifyAj(m, 5, 3, desc, vd), 0);
    for (int r : asc) EXPECT_EQ(entries_of(m).at({r, 5}), a.at({r, 3}));
    const int rep[] = {4, 10, 4};
    const Entries before = entries_of(m);
    EXPECT_EQ(KXmodifyAj(m, 3, 3, rep, va), 2032);
    EXPECT_EQ(KXmodifyAj(m, 3, 1, &m->n_cons, va), 2012);
    EXPECT_EQ(KXmodifyAj(m, 32, 1, asc, va), 2012);
    EXPECT_EQ(entries_of(m), before);
}

TEST_F(Coefs, ReadOnlyRowList)
{
    void *page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    int *rows = static_cast<int *>(page);
    rows[0] = 1;
    rows[1] = 11;
    ASSERT_EQ(mprotect(page, 4096, PROT_READ), 0);
    const double v[] = {2.0, 3.0};
    EXPECT_EQ(KXmodifyAj(m, 0, 2, rows, v), 0);
    EXPECT_EQ(KXdeleteAj(m, 0, 2, rows), 0);
    munmap(page, 4096);
    EXPECT_EQ(entries_of(m).count({1, 0}), 0u);
}

TEST_F(Coefs, NonlinearPositionsFollowTheirEntries)
{
    ASSERT_EQ(KXtransposeA(m), 0);
    std::vector<int> extra(m->n_vars, 0);
    extra[0] = 2;
    ASSERT_EQ(KXaddEmptySpacesNLPAcolumns(m, extra.data()), 0);
    /* column 0: rows 0, 1, 2, 23; entries at positions 1 and 3 are nonlinear */
    m->nlp_row_ndx[m->nlp_col_beg[0]] = 1;
    m->nlp_row_ndx[m->nlp_col_beg[0] + 1] = 3;
    m->nlp_col_len[0] = 2;
    m->nlp_nnz = 2;
    m->n_nlp_vars = 1;
    m->nlp_row_flags[1] = 1;
    m->nlp_row_flags[23] = 1;
    const int r[] = {0, 1};
    ASSERT_EQ(KXmodifyAj(m, 0, 1, &r[0] + 0, nullptr), 0); /* row 0 exists: no shift */
    const int ins[] = {20};
    ASSERT_EQ(KXmodifyAj(m, 0, 1, ins, nullptr), 0); /* before row 23 */
    EXPECT_EQ(m->nlp_row_ndx[m->nlp_col_beg[0]], 1);
    EXPECT_EQ(m->nlp_row_ndx[m->nlp_col_beg[0] + 1], 4);
    const int b = m->col_beg[0];
    EXPECT_EQ(m->row_ndx[b + 4], 23);
    /* delete row 1: the other nonlinear entry keeps pointing at row 23 */
    ASSERT_EQ(KXdeleteAj(m, 0, 1, &r[1]), 0);
    EXPECT_EQ(m->nlp_col_len[0], 1);
    EXPECT_EQ(m->nlp_nnz, 1);
    EXPECT_EQ(m->nlp_row_flags[1], 0);
    EXPECT_EQ(m->row_ndx[b + m->nlp_row_ndx[m->nlp_col_beg[0]]], 23);
    EXPECT_EQ(m->n_nlp_vars, 1);
    const int last[] = {23};
    ASSERT_EQ(KXdeleteAj(m, 0, 1, last), 0);
    EXPECT_EQ(m->n_nlp_vars, 0);
}

TEST_F(Coefs, DeletingAbsentRowsTouchesNothing)
{
    give_basis();
    FakeOutside outside(m, true);
    const int absent[] = {5, 6};
    ASSERT_EQ(KXdeleteAj(m, 0, 2, absent), 0);
    EXPECT_EQ(m->sol->primal_status, 1);
    EXPECT_TRUE(FakeOutside::calls.empty());
    const int some[] = {23, 1, 23};
    ASSERT_EQ(KXdeleteAj(m, 0, 3, some), 0);
    EXPECT_EQ(m->n_nonz, afiro::n_nonz - 2);
    EXPECT_EQ(m->col_len[0], 2);
    EXPECT_EQ(m->sol->primal_status, 12);
    EXPECT_EQ(FakeOutside::calls, std::vector<std::string>{"daj"});
    expect_matrix_sane(m);
}

}  // namespace
