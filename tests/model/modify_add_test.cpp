#include <cstring>

#include "modify_fixture.h"

namespace {

using AddRows = AfiroModel;

TEST_F(AddRows, OneRowIntoColumnsWithRoomMovesNothing)
{
    std::vector<int> extra(m->n_vars, 2);
    ASSERT_EQ(KXaddEmptySpacesAcolumns(m, extra.data()), 0);
    const std::vector<int> starts(m->col_beg, m->col_beg + m->n_vars + 1);
    Entries want = entries_of(m);
    const int beg[] = {0, 3};
    const int cols[] = {4, 0, 9};
    const double val[] = {1.5, -2.0, 3.0};
    const double rhs[] = {7.0};
    m->cols_sorted = 1;
    ASSERT_EQ(KXaddConstraints(m, 1, "G", nullptr, beg, val, cols, rhs), 0);
    EXPECT_EQ(std::vector<int>(m->col_beg, m->col_beg + m->n_vars + 1), starts);
    EXPECT_EQ(m->n_nonz, afiro::n_nonz + 3);
    EXPECT_EQ(m->n_cons, afiro::n_cons + 1);
    EXPECT_EQ(m->model_state, 14);
    EXPECT_EQ(m->cols_sorted, 1);
    EXPECT_EQ(m->rhs[afiro::n_cons], 7.0);
    EXPECT_EQ(m->con_type[afiro::n_cons], 'G');
    want[{27, 4}] = 1.5;
    want[{27, 0}] = -2.0;
    want[{27, 9}] = 3.0;
    EXPECT_EQ(entries_of(m), want);
    expect_matrix_sane(m);
    /* a second one-entry row into a column with room allocates nothing */
    const int beg1[] = {0, 1};
    const int col1[] = {4};
    const double v1[] = {1.0};
    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(KXaddConstraints(m, 1, "L", nullptr, beg1, v1, col1, nullptr), 0);
    kxi_test_fail_alloc_from(0);
    /* workInts: first two thirds zero between calls */
    ASSERT_NE(m->workInts, nullptr);
    for (int k = 0; k < 2 * m->n_vars; ++k) ASSERT_EQ(m->workInts[k], 0);
}

TEST_F(AddRows, ErrorsLeaveTheContent)
{
    const Entries before = entries_of(m);
    const int beg[] = {0, 2};
    struct Case {
        const char *types;
        int cols[2];
        int n;
        int code;
    } cases[] = {
        {"L", {3, 3}, 1, 2032}, {"L", {3, afiro::n_vars}, 1, 2012}, {"X", {1, 2}, 1, 2004}, {"L", {1, 2}, -1, 2024},
    };
    const double val[] = {1.0, 2.0};
    for (const Case &c : cases) {
        EXPECT_EQ(KXaddConstraints(m, c.n, c.types, nullptr, beg, val, c.cols, nullptr), c.code);
        EXPECT_EQ(m->n_cons, afiro::n_cons);
        EXPECT_EQ(entries_of(m), before);
    }
    const int bad_beg[] = {2, 1};
    EXPECT_EQ(KXaddConstraints(m, 1, "L", nullptr, bad_beg, val, cases[2].cols, nullptr), 2050);
    EXPECT_EQ(KXaddConstraints(m, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 2010);
    EXPECT_EQ(KXaddConstraints(nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 2010);
    /* G and N accepted */
    EXPECT_EQ(KXaddConstraints(m, 2, "GN", nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(m->n_cons, afiro::n_cons + 2);
}

TEST_F(AddRows, BasisMipRecordAndZeroRows)
{
    give_basis();
    ASSERT_EQ(kxi_test_make_mip_record(m), 0);
    m->mipsol->MIPstatus = 1;
    ASSERT_EQ(KXaddConstraints(m, 0, "", nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(m->mipsol, nullptr);
    EXPECT_EQ(m->sol->model_status, 14);
    EXPECT_EQ(m->sol->primal_status, 12);
    EXPECT_EQ(m->sol->method, 0);
    ASSERT_EQ(KXaddConstraints(m, 2, "LE", nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(m->sol->basic_status, 14);
    EXPECT_EQ(m->sol->row_status[27], 27);
    EXPECT_EQ(m->sol->row_status[28], 28);
    EXPECT_EQ(m->sol->row_status[3], 3);
}

TEST_F(AddRows, NamedRowsOnAnUnnamedModel)
{
    const char *names[] = {"cut1", "cut2"};
    ASSERT_EQ(KXaddConstraints(m, 2, "LL", names, nullptr, nullptr, nullptr, nullptr), 0);
    ASSERT_NE(m->con_name_pos, nullptr);
    for (int i = 0; i < afiro::n_cons; ++i) EXPECT_STREQ(m->con_names + m->con_name_pos[i], "");
    EXPECT_STREQ(m->con_names + m->con_name_pos[27], "cut1");
    EXPECT_STREQ(m->con_names + m->con_name_pos[28], "cut2");
    /* further unnamed rows get empty names after the named ones */
    ASSERT_EQ(KXaddConstraints(m, 1, "L", nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_STREQ(m->con_names + m->con_name_pos[29], "");
    EXPECT_STREQ(m->con_names + m->con_name_pos[28], "cut2");
}

using AddCols = AfiroModel;

TEST_F(AddCols, ColumnsArePackedAtTheEnd)
{
    give_basis();
    m->cols_sorted = 1;
    const Entries before = entries_of(m);
    const int beg[] = {0, 2, 2, 3};
    const int rows[] = {5, 1, 26};
    const double val[] = {1.0, 2.0, 3.0};
    const double lo[] = {0.0, -1e30, -5.0};
    const double up[] = {1e30, 1e30, 2.0};
    const double cost[] = {1.0, 2.0, 3.0};
    const char *names[] = {"a", "bb", "c"};
    ASSERT_EQ(KXaddVariables(m, 3, "CIB", names, beg, nullptr, val, rows, cost, lo, up), 0);
    EXPECT_EQ(m->n_vars, 35);
    EXPECT_EQ(m->n_nonz, afiro::n_nonz + 3);
    EXPECT_EQ(m->cols_sorted, 0);
    Entries want = before;
    want[{5, 32}] = 1.0;
    want[{1, 32}] = 2.0;
    want[{26, 34}] = 3.0;
    EXPECT_EQ(entries_of(m), want);
    expect_matrix_sane(m);
    EXPECT_EQ(m->col_beg[35], m->col_beg[32] + 3);
    EXPECT_EQ(m->sol->col_status[32], -1);
    EXPECT_EQ(m->sol->col_status[33], -3);
    EXPECT_EQ(m->sol->col_status[34], -2);
    EXPECT_EQ(m->sol->model_status, 12);
    EXPECT_EQ(m->var_type[0], 'C');
    EXPECT_EQ(m->var_type[33], 'I');
    EXPECT_STREQ(m->var_names + m->var_name_pos[33], "bb");
    EXPECT_STREQ(m->var_names + m->var_name_pos[3], "");
    /* defaults */
    ASSERT_EQ(KXaddVariables(m, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(m->upper[35], 1e30);
    EXPECT_EQ(m->lower[35], 0.0);
    EXPECT_EQ(m->var_type[35], 'C');
    EXPECT_EQ(m->col_len[35], 0);
}

TEST_F(AddCols, ErrorsAddNothing)
{
    const int beg[] = {0, 1};
    const int len_bad[] = {3};
    const int row_ok[] = {2};
    const int row_bad[] = {afiro::n_cons};
    const double val[] = {1.0};
    EXPECT_EQ(KXaddVariables(m, 1, "S", nullptr, beg, nullptr, val, row_ok, nullptr, nullptr, nullptr), 2024);
    EXPECT_EQ(KXaddVariables(m, 1, "C", nullptr, beg, nullptr, val, row_bad, nullptr, nullptr, nullptr), 2052);
    EXPECT_EQ(KXaddVariables(m, 1, "C", nullptr, beg, len_bad, val, row_ok, nullptr, nullptr, nullptr), 2050);
    EXPECT_EQ(m->n_vars, afiro::n_vars);
    EXPECT_EQ(m->n_nonz, afiro::n_nonz);
    const int before = m->n_vars_cap;
    EXPECT_EQ(KXaddVariables(m, 0, "C", nullptr, beg, nullptr, val, row_ok, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(m->n_vars_cap, before);
}

/* Rows and columns added to a model made empty, then everything read back. */
TEST(AddToEmpty, BuildsAModelFromNothing)
{
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXmodel m = KXcreateModel(env, &err);
    ASSERT_EQ(KXaddConstraints(m, 2, "LE", nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    const int beg[] = {0, 2, 3};
    const int rows[] = {0, 1, 1};
    const double val[] = {1.0, 2.0, 3.0};
    ASSERT_EQ(KXaddVariables(m, 2, nullptr, nullptr, beg, nullptr, val, rows, nullptr, nullptr, nullptr), 0);
    const int rbeg[] = {0, 2};
    const int rcols[] = {1, 0};
    const double rval[] = {4.0, 5.0};
    ASSERT_EQ(KXaddConstraints(m, 1, "G", nullptr, rbeg, rval, rcols, nullptr), 0);
    Entries want{{{0, 0}, 1.0}, {{1, 0}, 2.0}, {{1, 1}, 3.0}, {{2, 1}, 4.0}, {{2, 0}, 5.0}};
    EXPECT_EQ(entries_of(m), want);
    expect_matrix_sane(m);
    KXdeleteModel(&m);
    KXdeleteEnv(&env);
}

}  // namespace
