#include <gtest/gtest.h>

#include "env/memory.h"
#include "loader_fixture.h"
#include "mip/bandb_pam.h"
#include "model/load_quadratic.h"

using loader_test::LoaderFixture;
using loader_test::snapshot;

namespace {

struct QuadraticTest : LoaderFixture {
    void SetUp() override
    {
        LoaderFixture::SetUp();
        load(6, "LEGN");
        KXsetModelIntParameter(m, KX_IPARAM_NLP_LINEARZ, 0);
    }
    int qc(std::vector<int> rows, std::vector<int> c1, std::vector<int> c2, std::vector<double> v)
    {
        return KXloadQCData(m, static_cast<int>(rows.size()), rows.data(), c1.data(), c2.data(), v.data());
    }
};

TEST_F(QuadraticTest, DuplicatesMergeByTheMeanInGroupOrder)
{
    // row 2: (5,3) and (3,5) are one pair; groups by the smaller column in order of first occurrence: 4, 3, 1
    ASSERT_EQ(qc({2, 2, 2, -1, 2}, {4, 5, 3, 1, 4}, {4, 3, 5, 0, 1}, {1.0, 4.0, 2.0, 7.0, 6.0}), 0);
    ASSERT_EQ(m->n_qc_rows, 2);
    EXPECT_EQ(m->qc_row_ndx[0], -1);
    EXPECT_EQ(m->qc_row_map[0], 1);
    EXPECT_EQ(m->qc_row_map[3], 2);
    ASSERT_EQ(m->qc_nnz, 4);
    const int c1[] = {0, 4, 3, 1}, c2[] = {1, 4, 5, 4};
    const double v[] = {7.0, 1.0, 3.0, 6.0};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(m->qc_cols1[k], c1[k]) << k;
        EXPECT_EQ(m->qc_cols2[k], c2[k]) << k;
        EXPECT_EQ(m->qc_coef[k], v[k]) << k;
    }
    EXPECT_EQ(m->qc_row_beg[1], 1);
    EXPECT_EQ(m->qc_row_len[1], 3);
    EXPECT_EQ(m->qc_col_terms[4], 3);  // square term twice, (1,4) once
    EXPECT_EQ(m->n_qc_vars, 5);
    EXPECT_EQ(m->BandBPam->nlp_convex, 1);  // rows 2 is 'G', the objective
}

TEST_F(QuadraticTest, ZerosEqualityRowsAndReplacement)
{
    ASSERT_EQ(qc({0, 1}, {0, 1}, {0, 1}, {0.0, 0.0}), 0);
    EXPECT_EQ(m->n_qc_rows, 0);
    ASSERT_EQ(qc({1, 0}, {0, 1}, {0, 1}, {1.0, 2.0}), 0);  // row 1 is 'E'
    EXPECT_EQ(m->BandBPam->nlp_convex, 0);
    ASSERT_EQ(qc({3}, {2}, {2}, {5.0}), 0);  // a second load replaces the first
    EXPECT_EQ(m->qc_nnz, 1);
    EXPECT_EQ(m->qc_rows[0], 3);
    EXPECT_EQ(m->BandBPam->nlp_convex, 1);
    // terms that cancel leave no stored term
    ASSERT_EQ(qc({0, 0}, {1, 2}, {2, 1}, {1.0, -1.0}), 0);
    EXPECT_EQ(m->qc_nnz, 0);
}

TEST_F(QuadraticTest, RefusedLoadsKeepTheEarlierTerms)
{
    ASSERT_EQ(qc({-1}, {0}, {1}, {2.0}), 0);
    const std::string before = snapshot(m);
    EXPECT_EQ(qc({4}, {0}, {0}, {1.0}), KXERR_ROW_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(qc({-2}, {0}, {0}, {1.0}), KXERR_ROW_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(qc({0}, {0}, {6}, {1.0}), KXERR_COLUMN_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(KXloadQCData(m, 1, nullptr, nullptr, nullptr, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(snapshot(m), before);
    for (uint64_t k = 1; k < 40; ++k) {
        kxi_test_fail_alloc_from(k);
        const int rc = qc({0, 0, 1}, {1, 2, 0}, {2, 1, 0}, {1.0, 3.0, 1.0});
        kxi_test_fail_alloc_from(0);
        if (rc == 0) break;
        EXPECT_EQ(rc, KXERR_OUT_OF_MEMORY);
        EXPECT_EQ(snapshot(m), before) << k;
    }
    // with cones the terms are refused
    m->cone_nnz = 1;
    EXPECT_EQ(qc({0}, {0}, {0}, {1.0}), KXERR_ALREADY_LOADED);
    m->cone_nnz = 0;
}

TEST_F(QuadraticTest, LinearisationSetting)
{
    KXsetModelIntParameter(m, KX_IPARAM_NLP_LINEARZ, -1);
    ASSERT_EQ(qc({0}, {0}, {1}, {1.0}), 0);  // no column types: stored unchanged
    EXPECT_EQ(m->qc_nnz, 1);
    ASSERT_EQ(KXloadVarType(m, "CICCCC"), 0);
    EXPECT_EQ(qc({0}, {0}, {1}, {1.0}), KXERR_NOT_SUPPORTED);
    KXsetModelIntParameter(m, KX_IPARAM_NLP_LINEARZ, 0);
    EXPECT_EQ(qc({0}, {0}, {1}, {1.0}), 0);
}

}  // namespace
