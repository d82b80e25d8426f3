#include <cstring>

#include "modify_fixture.h"
#include "model/modify_rules.h"

namespace {

using DeleteCols = AfiroModel;

template <class T> T *make(int n) { T *p = nullptr; EXPECT_EQ(KXI_BytesCalloc((void **)&p, sizeof(T) * n, __FILE__, __LINE__), 0); return p; }

TEST_F(DeleteCols, PacksTheMatrixAndRenumbers)
{
    std::vector<int> extra(m->n_vars, 2);
    ASSERT_EQ(KXaddEmptySpacesAcolumns(m, extra.data()), 0);
    const Entries before = entries_of(m);
    const int last[] = {31};
    ASSERT_EQ(KXdeleteVariables(m, 1, last), 0);
    EXPECT_EQ(m->n_vars, 31);
    EXPECT_EQ(m->col_beg[31], m->n_nonz);
    for (int j = 0; j < 31; ++j) EXPECT_EQ(m->col_beg[j + 1], m->col_beg[j] + m->col_len[j]);
    Entries want;
    for (const auto &[k, v] : before)
        if (k.second != 31) want[k] = v;
    EXPECT_EQ(entries_of(m), want);
    /* bad and repeated indices are skipped */
    const int mixed[] = {40, 3, -1, 3, 0};
    ASSERT_EQ(KXdeleteVariables(m, 5, mixed), 0);
    EXPECT_EQ(m->n_vars, 29);
    EXPECT_EQ(m->obj_coef[0], afiro::cost[1]);
    EXPECT_EQ(m->obj_coef[1], afiro::cost[2]);
    EXPECT_EQ(m->obj_coef[2], afiro::cost[4]);
    expect_matrix_sane(m);
    /* n = 0 still invalidates */
    give_basis();
    ASSERT_EQ(KXdeleteVariables(m, 0, nullptr), 0);
    EXPECT_EQ(m->sol->model_status, 12);
    EXPECT_EQ(KXdeleteVariables(m, 1, nullptr), 2010);
    EXPECT_EQ(KXdeleteVariables(nullptr, 0, nullptr), 2010);
}

TEST_F(DeleteCols, BasisNamesPriorityAndLinkedBounds)
{
    const char *names[] = {"p", "q"};
    ASSERT_EQ(KXaddVariables(m, 2, nullptr, names, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    give_basis();
    m->priority = make<int>(m->n_vars_cap);
    for (int j = 0; j < m->n_vars; ++j) m->priority[j] = j;
    int map[34];
    for (int j = 0; j < 34; ++j) map[j] = 100 + j;
    double lo[1] = {}, up[1] = {};
    KXI_LinkedBounds lb{34, map, lo, up};
    m->linkedBounds = &lb;
    m->sol->col_status[5] = -2;
    const int nonbasic[] = {1, 2};
    ASSERT_EQ(KXdeleteVariables(m, 2, nonbasic), 0);
    EXPECT_EQ(m->sol->basic_status, 14);
    EXPECT_EQ(m->sol->col_status[3], -2);
    EXPECT_EQ(m->priority[3], 5);
    EXPECT_EQ(lb.n_cols, 32);
    EXPECT_EQ(map[3], 105);
    EXPECT_STREQ(m->var_names + m->var_name_pos[30], "p");
    EXPECT_STREQ(m->var_names + m->var_name_pos[31], "q");
    m->sol->col_status[0] = 0;
    const int basic[] = {0};
    ASSERT_EQ(KXdeleteVariables(m, 1, basic), 0);
    EXPECT_EQ(m->sol->basic_status, 13);
    EXPECT_EQ(m->sol->ipm_status, 13);
    m->linkedBounds = nullptr;
}

TEST_F(DeleteCols, SemicontinuousAndQuadratic)
{
    m->n_sc = 2;
    m->sc_cols = make<int>(2);
    m->sc_lower = make<double>(2);
    m->sc_pos = make<int>(m->n_vars_cap);
    m->sc_cols[0] = 3, m->sc_cols[1] = 8;
    m->sc_lower[0] = 1.5, m->sc_lower[1] = 2.5;
    m->sc_pos[3] = 1, m->sc_pos[8] = 2;
    ASSERT_EQ(KXsetProbAllocSizes(m, -1, -1, 4, -1, 10, -1), 0);
    /* block of row 2: terms (4,4) and (4,6); block of row 7: term (3,9) */
    const int trow[] = {2, 2, 7}, t1[] = {4, 4, 3}, t2[] = {4, 6, 9};
    for (int t = 0; t < 3; ++t) {
        m->qc_rows[t] = trow[t], m->qc_cols1[t] = t1[t], m->qc_cols2[t] = t2[t], m->qc_coef[t] = t;
    }
    m->qc_row_ndx[0] = 2, m->qc_row_len[0] = 2, m->qc_row_beg[0] = 0;
    m->qc_row_ndx[1] = 7, m->qc_row_len[1] = 1, m->qc_row_beg[1] = 2;
    m->qc_row_map[3] = 1, m->qc_row_map[8] = 2;
    m->n_qc_rows = 2, m->qc_nnz = 3;
    const int del[] = {0, 3, 6};
    ASSERT_EQ(KXdeleteVariables(m, 3, del), 0);
    EXPECT_EQ(m->n_sc, 1);
    EXPECT_EQ(m->sc_cols[0], 5);
    EXPECT_EQ(m->sc_lower[0], 2.5);
    EXPECT_EQ(m->sc_pos[5], 1);
    ASSERT_EQ(m->n_qc_rows, 1);
    EXPECT_EQ(m->qc_nnz, 1);
    EXPECT_EQ(m->qc_cols1[0], 2);
    EXPECT_EQ(m->qc_row_map[3], 1);
    EXPECT_EQ(m->qc_row_map[8], 0);
}

TEST_F(DeleteCols, ConesAndSets)
{
    /* cones: Q{0,1,2} Q{3,4,5} E{6,7,8} R{9,10,11} */
    m->n_cones = 4;
    m->cone_type = make<char>(4);
    std::memcpy(m->cone_type, "QQER", 4);
    m->cone_beg = make<int>(5);
    m->cone_len = make<int>(4);
    m->cone_cols = make<int>(12);
    m->cone_count = make<char>(m->n_vars_cap);
    for (int c = 0; c < 4; ++c) m->cone_beg[c] = 3 * c, m->cone_len[c] = 3;
    m->cone_beg[4] = 12;
    for (int k = 0; k < 12; ++k) m->cone_cols[k] = k, m->cone_count[k] = 1;
    m->cone_nnz = 12;
    m->cone_name_pos = make<int>(5);
    m->cone_names = make<char>(20);
    std::memcpy(m->cone_names, "c0\0c1\0c2\0c3\0", 12);
    for (int c = 0; c < 4; ++c) m->cone_name_pos[c] = 3 * c;
    /* sets: type 1 {12,13}, type 1 {14,15,16}, type 2 {17,18,19}, type 3 {20} */
    m->n_sets = 4;
    m->set_type = make<char>(4);
    const char st[] = {1, 1, 2, 3};
    std::memcpy(m->set_type, st, 4);
    m->set_beg = make<int>(5);
    m->set_len = make<int>(4);
    m->set_cols = make<int>(9);
    const int sb[] = {0, 2, 5, 8, 9};
    for (int s = 0; s < 4; ++s) m->set_beg[s] = sb[s], m->set_len[s] = sb[s + 1] - sb[s];
    m->set_beg[4] = 9;
    for (int k = 0; k < 9; ++k) m->set_cols[k] = 12 + k;
    m->set_nnz = 9;
    const int del[] = {0, 4, 7, 12, 16, 17};
    ASSERT_EQ(KXdeleteVariables(m, 6, del), 0);
    /* Q{0..} went, Q{3,5} stays shrunk, E went, R stays */
    ASSERT_EQ(m->n_cones, 2);
    EXPECT_EQ(m->cone_type[0], 'Q');
    EXPECT_EQ(m->cone_len[0], 2);
    EXPECT_EQ(m->cone_cols[m->cone_beg[0]], 2);
    EXPECT_EQ(m->cone_cols[m->cone_beg[0] + 1], 3);
    EXPECT_EQ(m->cone_type[1], 'R');
    EXPECT_EQ(m->cone_cols[m->cone_beg[1]], 6);
    EXPECT_STREQ(m->cone_names + m->cone_name_pos[0], "c1");
    EXPECT_STREQ(m->cone_names + m->cone_name_pos[1], "c3");
    EXPECT_EQ(m->cone_nnz, 5);
    EXPECT_EQ(m->cone_count[0], 0);
    EXPECT_EQ(m->cone_count[2], 1);
    /* type-1 {13} removed, type-1 {14,15} stays, type-2 {18,19} removed, type-3 stays */
    ASSERT_EQ(m->n_sets, 2);
    EXPECT_EQ(m->set_type[0], 1);
    EXPECT_EQ(m->set_len[0], 2);
    EXPECT_EQ(m->set_cols[m->set_beg[0]], 14 - 4);
    EXPECT_EQ(m->set_type[1], 3);
    EXPECT_EQ(m->set_nnz, 3);
}

TEST_F(DeleteCols, NonlinearColumnOfAnInstructionModelIsRefused)
{
    ASSERT_EQ(IntCalloc(&m->nlp_obj_flags, m->n_vars_cap, __FILE__, __LINE__), 0);
    ASSERT_EQ(IntCalloc(&m->nlp_obj_cols, m->n_vars_cap, __FILE__, __LINE__), 0);
    m->nlp_obj_cols[0] = 4;
    m->nlp_obj_flags[4] = 1;
    m->n_nlp_obj = 1;
    int dummy = 0;
    m->inst = reinterpret_cast<struct InstructionData *>(&dummy);
    m->inst_loaded = 1;
    const int cols[] = {2, 4};
    EXPECT_EQ(KXdeleteVariables(m, 2, cols), 2029);
    EXPECT_EQ(m->n_vars, afiro::n_vars);
    m->inst = nullptr;
    m->inst_loaded = 0;
    ASSERT_EQ(KXdeleteVariables(m, 2, cols), 0);
    EXPECT_EQ(m->n_nlp_obj, 0);
}

}  // namespace
