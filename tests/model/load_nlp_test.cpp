/* Nonlinear structure: inserted matrix positions, values, objective
 * columns, refused loads, and the dense black-box code. */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "env/memory.h"
#include "loader_fixture.h"
#include "mip/bandb_pam.h"
#include "model/load_nlp.h"

namespace {

using loader_test::LoaderFixture;
using loader_test::snapshot;

struct NlpTest : LoaderFixture {
    /* 5 'L' rows, 6 columns: column 0 rows {1, 4} with {1, 2}; column 1
     * row 0; column 2 row 3; columns 3 to 5 row 2. */
    void SetUp() override
    {
        LoaderFixture::SetUp();
        std::vector<double> c(6, 1.0), b(5, 4.0), lo(6, 0.0), up(6, 10.0);
        std::vector<int> beg{0, 2, 3, 4, 5, 6, 7}, rows{1, 4, 0, 3, 2, 2, 2};
        std::vector<double> val{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0};
        ASSERT_EQ(KXloadLPData(m, 5, 6, 1, 0.0, c.data(), b.data(), "LLLLL", 7, beg.data(), nullptr, val.data(),
                               rows.data(), lo.data(), up.data()),
                  0);
    }
    /* The matrix's live entries and the nonlinear arrays, as text. */
    std::string full() const
    {
        std::ostringstream o;
        o << snapshot(m);
        for (int j = 0; j < m->n_vars; ++j) {
            o << '|';
            for (int p = m->col_beg[j]; p < m->col_beg[j] + m->col_len[j]; ++p)
                o << m->row_ndx[p] << ':' << m->coef[p] << ',';
        }
        loader_test::put(o, "nb", m->nlp_col_beg, m->nlp_col_beg ? m->n_vars + 1 : 0);
        loader_test::put(o, "nr", m->nlp_row_ndx, m->nlp_nnz);
        loader_test::put(o, "oc", m->nlp_obj_cols, m->n_nlp_obj);
        loader_test::put(o, "of", m->nlp_obj_flags, m->nlp_obj_flags ? m->n_vars : 0);
        o << m->n_nlp_vars << '/' << m->n_nlp_cons;
        for (int j = 0; j < m->n_vars; ++j) o << ',' << m->obj_coef[j];
        return o.str();
    }
    std::vector<int> column_rows(int j) const
    {
        return {m->row_ndx + m->col_beg[j], m->row_ndx + m->col_beg[j] + m->col_len[j]};
    }
    std::vector<double> column_coefs(int j) const
    {
        return {m->coef + m->col_beg[j], m->coef + m->col_beg[j] + m->col_len[j]};
    }
};

TEST_F(NlpTest, InsertsMissingPositionsAndRanksObjective)
{
    const std::vector<int> beg{0, 2, 2, 3, 3, 3}, len{2, 0, 1, 0, 0, 0}, rows{4, 2, 3}, obj{5, 2};
    ASSERT_EQ(KXloadNLPData(m, beg.data(), len.data(), nullptr, rows.data(), 2, obj.data(), nullptr), 0);
    EXPECT_EQ(column_rows(0), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(column_coefs(0), (std::vector<double>{1.0, 0.0, 2.0}));
    EXPECT_EQ(m->n_nonz, 8);
    EXPECT_EQ(m->nlp_nnz, 3);
    EXPECT_EQ(std::vector<int>(m->nlp_row_ndx, m->nlp_row_ndx + 3), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(std::vector<int>(m->nlp_col_beg, m->nlp_col_beg + 7), (std::vector<int>{0, 2, 2, 3, 3, 3, 3}));
    EXPECT_EQ(m->nlp_row_flags[2], 1);
    EXPECT_EQ(m->nlp_row_flags[0], 0);
    EXPECT_EQ(m->n_nlp_obj, 2);
    EXPECT_EQ(m->nlp_obj_cols[0], 2);
    EXPECT_EQ(m->nlp_obj_cols[1], 5);
    EXPECT_EQ(m->nlp_obj_flags[5], 2);
    EXPECT_EQ(m->nlp_obj_flags[2], 1);
    EXPECT_EQ(m->nlp_obj_flags[0], 0);
    EXPECT_EQ(m->n_nlp_vars, 3);  // columns 0 and 2, and 5 through the objective
    EXPECT_EQ(m->n_nlp_cons, 4);  // rows 2, 3, 4 and the objective
    EXPECT_EQ(m->BandBPam->nlp_convex, 0);

    // Loading again replaces the structure; values overwrite the matrix and
    // the objective coefficients; the inserted zero entry stays.
    const std::vector<int> beg2{0, 1, 1, 1, 1, 1}, len2{1, 0, 0, 0, 0, 0}, rows2{1};
    const std::vector<double> val2{9.0}, objval{-3.0};
    const std::vector<int> obj2{4};
    ASSERT_EQ(KXloadNLPData(m, beg2.data(), len2.data(), val2.data(), rows2.data(), 1, obj2.data(), objval.data()),
              0);
    EXPECT_EQ(column_coefs(0), (std::vector<double>{9.0, 0.0, 2.0}));
    EXPECT_EQ(m->nlp_nnz, 1);
    EXPECT_EQ(m->nlp_row_ndx[0], 0);
    EXPECT_EQ(m->nlp_obj_flags[5], 0);
    EXPECT_EQ(m->nlp_obj_flags[4], 1);
    EXPECT_EQ(m->obj_coef[4], -3.0);
    EXPECT_EQ(m->n_nonz, 8);
}

TEST_F(NlpTest, ValuesFollowTheGivenOrder)
{
    // Column 0 rows given {4, 2}: 2 is inserted, values land by row.
    const std::vector<int> beg{0, 2, 3, 3, 3, 3}, len{2, 1, 0, 0, 0, 0}, rows{4, 2, 0};
    const std::vector<double> val{7.0, 8.0, 5.5};
    ASSERT_EQ(KXloadNLPData(m, beg.data(), len.data(), val.data(), rows.data(), 0, nullptr, nullptr), 0);
    EXPECT_EQ(column_rows(0), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(column_coefs(0), (std::vector<double>{1.0, 8.0, 7.0}));
    EXPECT_EQ(column_coefs(1), (std::vector<double>{5.5}));
    EXPECT_EQ(m->n_nlp_obj, 0);
    // Every column still reads back through the matrix query.
    int nnz = 0;
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_NUM_NONZ, &nnz), 0);
    EXPECT_EQ(nnz, 8);
}

TEST_F(NlpTest, RefusedLoadsChangeNothing)
{
    const std::vector<int> okbeg{0, 1, 1, 1, 1, 1}, oklen{1, 0, 0, 0, 0, 0}, okrows{2}, okobj{3};
    ASSERT_EQ(KXloadNLPData(m, okbeg.data(), oklen.data(), nullptr, okrows.data(), 1, okobj.data(), nullptr), 0);
    const std::string before = full();
    struct Case {
        std::vector<int> beg, len, rows, obj;
        int code;
    } cases[] = {
        {{0, 1, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 0}, {5}, {}, 2012},           // row m
        {{0, 2, 2, 2, 2, 2}, {2, 0, 0, 0, 0, 0}, {3, 3}, {}, 2032},        // row twice
        {{0, 1, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 0}, {3}, {6}, 2012},          // objective column n
        {{0, 1, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 0}, {3}, {1, 1}, 2032},       // objective twice
        {{0, 1, 1, 1, 1, 1}, {1, -1, 0, 0, 0, 0}, {3}, {}, 2025},          // negative length
        {{0, 2, 1, 1, 1, 1}, {1, 1, 0, 0, 0, 0}, {3, 3}, {}, 2025},        // decreasing begins
        {{0, 1, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 0}, {-1}, {}, 2012},          // negative row
    };
    for (const auto &c : cases) {
        EXPECT_EQ(KXloadNLPData(m, c.beg.data(), c.len.data(), nullptr, c.rows.data(), static_cast<int>(c.obj.size()),
                                c.obj.data(), nullptr),
                  c.code);
        EXPECT_EQ(full(), before) << c.code;
    }
    EXPECT_EQ(KXloadNLPData(m, nullptr, oklen.data(), nullptr, okrows.data(), 0, nullptr, nullptr), 2010);
    EXPECT_EQ(KXloadNLPData(m, okbeg.data(), oklen.data(), nullptr, okrows.data(), 1, nullptr, nullptr), 2010);
    EXPECT_EQ(KXloadNLPData(nullptr, okbeg.data(), oklen.data(), nullptr, okrows.data(), 0, nullptr, nullptr), 2010);
    EXPECT_EQ(full(), before);

    // Allocation failures, including the widening of column slots.
    const std::vector<int> beg{0, 2, 3, 3, 3, 3}, len{2, 1, 0, 0, 0, 0}, rows{4, 2, 1};
    for (uint64_t k = 1; k < 60; ++k) {
        kxi_test_fail_alloc_from(k);
        const int rc = KXloadNLPData(m, beg.data(), len.data(), nullptr, rows.data(), 0, nullptr, nullptr);
        kxi_test_fail_alloc_from(0);
        if (rc == 0) break;
        EXPECT_EQ(rc, KXERR_OUT_OF_MEMORY);
        EXPECT_EQ(full(), before) << k;
    }
    EXPECT_EQ(column_rows(1), (std::vector<int>{0, 1}));
}

TEST_F(NlpTest, ObjectiveAlone)
{
    const std::vector<int> first{1, 3, 5}, second{3};
    ASSERT_EQ(KXloadNLPObjectiveData(m, 3, first.data(), nullptr), 0);
    EXPECT_EQ(m->nlp_obj_flags[5], 3);
    const std::vector<double> v{2.5};
    ASSERT_EQ(KXloadNLPObjectiveData(m, 1, second.data(), v.data()), 0);
    EXPECT_EQ(m->n_nlp_obj, 1);
    EXPECT_EQ(m->nlp_obj_cols[0], 3);
    EXPECT_EQ(m->nlp_obj_flags[3], 1);
    EXPECT_EQ(m->nlp_obj_flags[1], 0);
    EXPECT_EQ(m->nlp_obj_flags[5], 0);
    EXPECT_EQ(m->obj_coef[3], 2.5);
    const std::vector<int> bad{2, 6};
    EXPECT_EQ(KXloadNLPObjectiveData(m, 2, bad.data(), nullptr), 2012);
    EXPECT_EQ(m->nlp_obj_cols[0], 3);
    EXPECT_EQ(KXloadNLPObjectiveData(m, 1, nullptr, nullptr), 2010);
    ASSERT_EQ(KXloadNLPObjectiveData(m, 0, nullptr, nullptr), 0);
    EXPECT_EQ(m->n_nlp_obj, 0);
    EXPECT_EQ(m->nlp_obj_cols, nullptr);
}

TEST_F(NlpTest, DenseCode)
{
    int *code = nullptr, *beg = nullptr, *len = nullptr, n_code = 0;
    double *numbers = nullptr;
    ASSERT_EQ(kxi_nlp_dense_code(2, 3, &code, &n_code, &numbers, &beg, &len), 0);
    EXPECT_EQ(n_code, 30);
    const std::vector<int> block1{EP_PUSH_NUM, 1, EP_PUSH_VAR, 0, EP_PUSH_VAR, 1, EP_PUSH_VAR, 2, EP_USER, 4};
    EXPECT_EQ(std::vector<int>(code + 10, code + 20), block1);
    EXPECT_EQ(code[0], EP_PUSH_NUM);
    EXPECT_EQ(code[1], 0);
    EXPECT_EQ(code[21], 2);
    EXPECT_EQ(std::vector<double>(numbers, numbers + 3), (std::vector<double>{-1.0, 0.0, 1.0}));
    EXPECT_EQ(std::vector<int>(beg, beg + 3), (std::vector<int>{0, 10, 20}));
    EXPECT_EQ(std::vector<int>(len, len + 3), (std::vector<int>{10, 10, 10}));
    KXI_Free(&code);
    KXI_Free(&numbers);
    KXI_Free(&beg);
    KXI_Free(&len);
    EXPECT_EQ(kxi_nlp_dense_code(-1, 3, &code, &n_code, &numbers, &beg, &len), 2025);
    // The instruction-list loader is not built yet.
    EXPECT_EQ(KXloadNLPDense(m, 2, 3, 1, "LL", "CCC", nullptr, nullptr, nullptr), KXERR_NOT_SUPPORTED);
}

}  // namespace
