#include "modify_fixture.h"
#include "model/model_load.h"
#include "model/modify_rules.h"
#include "simplex/splex_pam.h"

namespace {

struct DeleteRows : AfiroModel {
    /* Quadratic blocks: objective (2 terms), row 3 (1 term), row 5 (1 term). */
    void give_quadratic()
    {
        ASSERT_EQ(KXsetProbAllocSizes(m, -1, -1, 4, -1, 10, -1), 0);
        const int brow[] = {-1, 3, 5}, bcnt[] = {2, 1, 1}, bbeg[] = {0, 2, 3};
        const int trow[] = {-1, -1, 3, 5}, tc1[] = {0, 1, 2, 3}, tc2[] = {0, 1, 2, 4};
        for (int b = 0; b < 3; ++b) {
            m->qc_row_ndx[b] = brow[b];
            m->qc_row_len[b] = bcnt[b];
            m->qc_row_beg[b] = bbeg[b];
            m->qc_row_aux[b] = 10 + b;
            m->qc_row_map[brow[b] + 1] = b + 1;
        }
        for (int t = 0; t < 4; ++t) {
            m->qc_rows[t] = trow[t];
            m->qc_cols1[t] = tc1[t];
            m->qc_cols2[t] = tc2[t];
            m->qc_coef[t] = t + 1.0;
        }
        m->n_qc_rows = 3;
        m->qc_nnz = 4;
    }
};

TEST_F(DeleteRows, EveryRow)
{
    give_quadratic();
    const std::vector<int> starts(m->col_beg, m->col_beg + m->n_vars + 1);
    std::vector<int> all(m->n_cons);
    for (int i = 0; i < m->n_cons; ++i) all[i] = m->n_cons - 1 - i;
    ASSERT_EQ(KXdeleteConstraints(m, m->n_cons, all.data()), 0);
    EXPECT_EQ(m->n_cons, 0);
    EXPECT_EQ(m->n_nonz, 0);
    EXPECT_EQ(std::vector<int>(m->col_beg, m->col_beg + m->n_vars + 1), starts);
    for (int j = 0; j < m->n_vars; ++j) EXPECT_EQ(m->col_len[j], 0);
    EXPECT_EQ(m->n_qc_rows, 1);
    EXPECT_EQ(m->qc_row_ndx[0], -1);
    EXPECT_EQ(m->qc_nnz, 2);
    EXPECT_EQ(m->qc_row_map[0], 1);
    EXPECT_EQ(m->nlp_nnz, 0);
}

TEST_F(DeleteRows, RenumbersMatrixQuadraticNamesAndRhs)
{
    give_quadratic();
    const char *names[] = {"x", "yy"};
    ASSERT_EQ(KXaddConstraints(m, 2, "LG", names, nullptr, nullptr, nullptr, nullptr), 0);
    const Entries before = entries_of(m);
    const int rows[] = {3, 0};
    ASSERT_EQ(KXdeleteConstraints(m, 2, rows), 0);
    EXPECT_EQ(m->n_cons, afiro::n_cons);
    Entries want;
    for (const auto &[k, v] : before) {
        const int r = k.first;
        if (r == 0 || r == 3) continue;
        want[{r - 1 - (r > 3), k.second}] = v;
    }
    EXPECT_EQ(entries_of(m), want);
    expect_matrix_sane(m);
    EXPECT_EQ(m->rhs[1], afiro::rhs[2]);
    EXPECT_EQ(m->con_type[3], afiro::types[5]);
    EXPECT_STREQ(m->con_names + m->con_name_pos[25], "x");
    EXPECT_STREQ(m->con_names + m->con_name_pos[26], "yy");
    /* row 3's block went, row 5's block is now row 3 with its conic mark */
    ASSERT_EQ(m->n_qc_rows, 2);
    EXPECT_EQ(m->qc_row_ndx[1], 3);
    EXPECT_EQ(m->qc_row_aux[1], 12);
    EXPECT_EQ(m->qc_row_beg[1], 2);
    EXPECT_EQ(m->qc_rows[2], 3);
    EXPECT_EQ(m->qc_cols2[2], 4);
    EXPECT_EQ(m->qc_row_map[4], 2);
    EXPECT_EQ(m->qc_row_map[6], 0);
    EXPECT_EQ(m->qc_nnz, 3);
}

TEST_F(DeleteRows, RepeatsAndRangeChangeNothing)
{
    const Entries before = entries_of(m);
    const int rep[] = {1, 4, 1};
    EXPECT_EQ(KXdeleteConstraints(m, 3, rep), 2032);
    const int bad[] = {1, 27};
    EXPECT_EQ(KXdeleteConstraints(m, 2, bad), 2012);
    EXPECT_EQ(KXdeleteConstraints(m, 1, nullptr), 2010);
    EXPECT_EQ(KXdeleteConstraints(nullptr, 0, nullptr), 0);
    EXPECT_EQ(m->n_cons, afiro::n_cons);
    EXPECT_EQ(entries_of(m), before);
}

TEST_F(DeleteRows, BasisAndMipRecord)
{
    give_basis();
    ASSERT_EQ(kxi_test_make_mip_record(m), 0);
    m->mipsol->MIPstatus = 1;
    int err = 0;
    m->bexpModel = KXcreateModel(env, &err);
    m->sol->row_status[5] = -1;
    const int basic[] = {2};
    ASSERT_EQ(KXdeleteConstraints(m, 1, basic), 0);
    EXPECT_EQ(m->sol->basic_status, 14);
    EXPECT_EQ(m->sol->row_status[2], 3);
    EXPECT_EQ(m->sol->primal_status, 12);
    EXPECT_EQ(m->mipsol->MIPstatus, 5);
    EXPECT_EQ(m->bexpModel, nullptr);
    m->SplexPam->mip_mode = 1;
    m->mipsol->MIPstatus = 2;
    const int nonbasic[] = {4}; /* old row 5 */
    ASSERT_EQ(KXdeleteConstraints(m, 1, nonbasic), 0);
    m->SplexPam->mip_mode = 0;
    EXPECT_EQ(m->sol->basic_status, 13);
    EXPECT_EQ(m->sol->ipm_status, 13);
    EXPECT_EQ(m->mipsol->MIPstatus, 2);
}

TEST_F(DeleteRows, NonlinearEntriesFollow)
{
    ASSERT_EQ(KXtransposeA(m), 0);
    std::vector<int> extra(m->n_vars, 0);
    extra[0] = 2;
    ASSERT_EQ(KXaddEmptySpacesNLPAcolumns(m, extra.data()), 0);
    /* column 0: rows 0, 1, 2, 23; entries of rows 1 and 23 are nonlinear */
    m->nlp_row_ndx[m->nlp_col_beg[0]] = 1;
    m->nlp_row_ndx[m->nlp_col_beg[0] + 1] = 3;
    m->nlp_col_len[0] = 2;
    m->nlp_nnz = 2;
    m->nlp_row_flags[1] = m->nlp_row_flags[23] = 1;
    m->n_nlp_vars = 1;
    m->n_nlp_cons = 2;
    const int rows[] = {0, 1};
    ASSERT_EQ(KXdeleteConstraints(m, 2, rows), 0);
    EXPECT_EQ(m->nlp_col_len[0], 1);
    EXPECT_EQ(m->nlp_nnz, 1);
    EXPECT_EQ(m->row_ndx[m->col_beg[0] + m->nlp_row_ndx[m->nlp_col_beg[0]]], 21);
    EXPECT_EQ(m->n_nlp_cons, 1);
    EXPECT_EQ(m->nlp_row_flags[21], 1);
    EXPECT_EQ(m->n_nlp_vars, 1);
}

TEST_F(DeleteRows, NonlinearObjectiveList)
{
    ASSERT_EQ(IntCalloc(&m->nlp_obj_flags, m->n_vars_cap, __FILE__, __LINE__), 0);
    ASSERT_EQ(IntCalloc(&m->nlp_obj_cols, m->n_vars_cap, __FILE__, __LINE__), 0);
    const int listed[] = {2, 5, 9};
    for (int k = 0; k < 3; ++k) {
        m->nlp_obj_cols[k] = listed[k];
        m->nlp_obj_flags[listed[k]] = k + 1;
    }
    m->n_nlp_obj = 3;
    m->n_nlp_vars = 3;
    give_basis();
    const int absent[] = {4};
    ASSERT_EQ(KXdeleteNLPobj(m, 1, absent), 0);
    EXPECT_EQ(m->sol->primal_status, 1);
    const int two[] = {5, 5, 2};
    ASSERT_EQ(KXdeleteNLPobj(m, 3, two), 0);
    EXPECT_EQ(m->n_nlp_obj, 1);
    EXPECT_EQ(m->nlp_obj_cols[0], 9);
    EXPECT_EQ(m->nlp_obj_flags[9], 1);
    EXPECT_EQ(m->nlp_obj_flags[5], 0);
    EXPECT_EQ(m->n_nlp_vars, 1);
    EXPECT_EQ(m->sol->primal_status, 12);
    const int bad[] = {40};
    EXPECT_EQ(KXdeleteNLPobj(m, 1, bad), 2012);
    m->qc_nnz = 1; /* with quadratic terms: nothing happens */
    const int nine[] = {9};
    EXPECT_EQ(KXdeleteNLPobj(m, 1, nine), 0);
    EXPECT_EQ(m->n_nlp_obj, 1);
    m->qc_nnz = 0;
}

}  // namespace
