#include "modify_fixture.h"
#include "model/modify_capacity.h"

namespace {

using Capacity = AfiroModel;

TEST_F(Capacity, RequestsNeverDropData)
{
    const Entries before = entries_of(m);
    const int vcap = m->n_vars_cap, ccap = m->n_cons_cap, ncap = m->nnz_cap;
    ASSERT_EQ(KXsetProbAllocSizes(m, -1, -1, -1, -1, -1, -1), 0);
    EXPECT_EQ(m->n_vars_cap, vcap);
    EXPECT_EQ(m->n_cons_cap, ccap);
    EXPECT_EQ(m->nnz_cap, ncap);
    ASSERT_EQ(KXsetProbAllocSizes(m, 0, 0, -1, -1, -1, -1), 0);
    EXPECT_EQ(m->n_vars_cap, vcap);
    EXPECT_EQ(m->n_cons_cap, ccap);
    ASSERT_EQ(KXsetProbAllocSizes(m, 200, 300, -1, 5000, -1, -1), 0);
    EXPECT_EQ(m->n_vars_cap, 200);
    EXPECT_EQ(m->n_cons_cap, 300);
    EXPECT_EQ(m->nnz_cap, 5000);
    ASSERT_EQ(KXsetProbAllocSizes(m, 5, 5, -1, -1, -1, -1), 0);
    EXPECT_EQ(m->n_vars_cap, afiro::n_vars);
    EXPECT_EQ(m->n_cons_cap, afiro::n_cons);
    /* exactly the capacity: max(request, used) + 1 */
    ASSERT_EQ(KXsetProbAllocSizes(m, -1, -1, -1, m->nnz_cap, -1, -1), 0);
    EXPECT_EQ(m->nnz_cap, 5001);
    ASSERT_EQ(KXsetProbAllocSizes(m, -1, -1, -1, 10, -1, -1), 0);
    EXPECT_EQ(m->nnz_cap, afiro::n_nonz + 1);
    EXPECT_EQ(entries_of(m), before);
    for (int j = 0; j < afiro::n_vars; ++j) EXPECT_EQ(m->obj_coef[j], afiro::cost[j]);
    for (int i = 0; i < afiro::n_cons; ++i) EXPECT_EQ(m->rhs[i], afiro::rhs[i]);
}

TEST_F(Capacity, QuadraticBlocksKeepTheirEntriesAndTermsNeedBlocks)
{
    ASSERT_EQ(KXsetProbAllocSizes(m, -1, -1, -1, -1, 50, -1), 0);
    EXPECT_EQ(m->qcNnzCapacity, 0);
    EXPECT_EQ(m->qc_rows, nullptr);
    ASSERT_EQ(KXsetProbAllocSizes(m, -1, -1, 2, -1, -1, -1), 0);
    m->n_qc_rows = 2;
    for (int k = 0; k < 2; ++k) {
        m->qc_row_len[k] = 10 + k;
        m->qc_row_ndx[k] = k - 1;
        m->qc_row_beg[k] = 20 + k;
        m->qc_row_aux[k] = 30 + k;
    }
    ASSERT_EQ(KXsetProbAllocSizes(m, -1, -1, 40, -1, 100, -1), 0);
    EXPECT_EQ(m->qcBlockCapacity, 40);
    EXPECT_EQ(m->qcNnzCapacity, 100);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(m->qc_row_len[k], 10 + k);
        EXPECT_EQ(m->qc_row_ndx[k], k - 1);
        EXPECT_EQ(m->qc_row_beg[k], 20 + k);
        EXPECT_EQ(m->qc_row_aux[k], 30 + k);
    }
    m->n_qc_rows = 0;
    ASSERT_EQ(KXsetProbAllocSizes(m, -1, -1, 0, -1, -1, -1), 0);
    EXPECT_EQ(m->qcBlockCapacity, 0);
    EXPECT_EQ(m->qc_row_len, nullptr);
    EXPECT_EQ(m->qc_rows, nullptr);
}

/* Both forms: every column gets its room, entries and first start stay. */
TEST_F(Capacity, EmptySpacesOpenRoomInPlace)
{
    const Entries before = entries_of(m);
    const int first = m->col_beg[0];
    std::vector<int> extra(m->n_vars, 0);
    for (int j = 0; j < m->n_vars; ++j) extra[j] = j % 3;
    ASSERT_EQ(KXaddEmptySpacesAcolumns(m, extra.data()), 0);
    for (int j = 0; j < m->n_vars; ++j)
        EXPECT_GE(m->col_beg[j + 1] - m->col_beg[j] - m->col_len[j], extra[j]) << j;
    EXPECT_EQ(m->col_beg[0], first);
    EXPECT_EQ(entries_of(m), before);
    expect_matrix_sane(m);
    /* within the room: nothing moves */
    const std::vector<int> starts(m->col_beg, m->col_beg + m->n_vars + 1);
    const int cap = m->nnz_cap;
    ASSERT_EQ(KXaddEmptySpacesAcolumns(m, extra.data()), 0);
    EXPECT_EQ(std::vector<int>(m->col_beg, m->col_beg + m->n_vars + 1), starts);
    EXPECT_EQ(m->nnz_cap, cap);
}

TEST_F(Capacity, SecondFormCarriesValuesPastTheLength)
{
    std::vector<int> extra(m->n_vars, 0);
    extra[0] = 1;
    ASSERT_EQ(KXaddEmptySpacesAcolumns2(m, extra.data()), 0);
    /* write past column 1's length into its free slot, then move it */
    const int slot = m->col_beg[0] + m->col_len[0];
    m->row_ndx[slot] = 7;
    m->coef[slot] = 4.5;
    std::fill(extra.begin(), extra.end(), 0);
    extra[0] = 3;
    ASSERT_EQ(KXaddEmptySpacesAcolumns2(m, extra.data()), 0);
    EXPECT_EQ(m->row_ndx[m->col_beg[0] + m->col_len[0]], 7);
    EXPECT_EQ(m->coef[m->col_beg[0] + m->col_len[0]], 4.5);
    std::fill(extra.begin(), extra.end(), 0);
    extra[1] = 50; /* moves every later column, column 0 keeps its slots */
    const int at = m->col_beg[1] + m->col_len[1];
    m->row_ndx[at] = 9;
    extra[1] = 60;
    ASSERT_EQ(KXaddEmptySpacesAcolumns2(m, extra.data()), 0);
    EXPECT_EQ(m->row_ndx[m->col_beg[1] + m->col_len[1]], 9);
}

TEST_F(Capacity, NonlinearRoomCreatesTheStructure)
{
    std::vector<int> extra(m->n_vars, 0);
    extra[2] = 2;
    extra[5] = 1;
    ASSERT_EQ(KXaddEmptySpacesNLPAcolumns(m, extra.data()), 0);
    ASSERT_NE(m->nlp_col_len, nullptr);
    EXPECT_EQ(m->nlp_col_beg[0], 0);
    for (int j = 0; j < m->n_vars; ++j) {
        EXPECT_EQ(m->nlp_col_len[j], 0);
        EXPECT_GE(m->nlp_col_beg[j + 1] - m->nlp_col_beg[j], extra[j]);
    }
    EXPECT_GE(m->nlpNnzCapacity, 4);
}

/* Every allocation failing in turn: 2001, counts and content unchanged. */
TEST_F(Capacity, AllocationFailuresKeepTheModel)
{
    const Entries before = entries_of(m);
    std::vector<int> extra(m->n_vars, 3);
    for (uint64_t k = 1; k < 40; ++k) {
        kxi_test_fail_alloc_from(k);
        const int a = KXsetProbAllocSizes(m, 100 + (int)k, 100 + (int)k, 3, 3000 + (int)k, 10, 10);
        const int b = KXaddEmptySpacesAcolumns(m, extra.data());
        kxi_test_fail_alloc_from(0);
        EXPECT_TRUE(a == 0 || a == 2001);
        EXPECT_TRUE(b == 0 || b == 2001);
        EXPECT_EQ(m->n_vars, afiro::n_vars);
        EXPECT_EQ(m->n_cons, afiro::n_cons);
        EXPECT_EQ(entries_of(m), before);
        expect_matrix_sane(m);
        for (int i = 0; i < afiro::n_cons; ++i) ASSERT_EQ(m->rhs[i], afiro::rhs[i]);
        for (int j = 0; j < afiro::n_vars; ++j) ASSERT_EQ(m->obj_coef[j], afiro::cost[j]);
    }
    const int vcap = m->n_vars_cap;
    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(KXsetProbAllocSizes(m, 500, -1, -1, -1, -1, -1), 2001);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(m->n_vars_cap, vcap);
}

TEST(CapacityNull, NullModel)
{
    EXPECT_EQ(KXsetProbAllocSizes(nullptr, 1, 1, 1, 1, 1, 1), 2010);
    EXPECT_EQ(KXsetProbNameAllocSizes(nullptr, 1, 1), 2010);
    EXPECT_EQ(KXaddEmptySpacesAcolumns(nullptr, nullptr), 2010);
    EXPECT_EQ(KXaddEmptySpacesNLPAcolumns(nullptr, nullptr), 2010);
}

}  // namespace
