/* Appending quadratic terms, cones and sets to a loaded model. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loader_fixture.h"
#include "mip/bandb_pam.h"

namespace {

using loader_test::LoaderFixture;
using loader_test::snapshot;

struct AddStructs : LoaderFixture {
    void SetUp() override
    {
        LoaderFixture::SetUp();
        load(6, "LELL");
    }
    /* Terms of one row as (c1, c2, value) text. */
    std::string row_terms(int row) const
    {
        std::string s;
        for (int k = 0; k < m->qc_nnz; ++k)
            if (m->qc_rows[k] == row && m->qc_coef[k] != 0.0)
                s += std::to_string(m->qc_cols1[k]) + "," + std::to_string(m->qc_cols2[k]) + "=" +
                     std::to_string(m->qc_coef[k]) + ";";
        return s;
    }
};

TEST_F(AddStructs, QuadraticTermsForNewRows)
{
    const int r0[] = {-1}, a0[] = {0}, b0[] = {1};
    const double v0[] = {2.0};
    ASSERT_EQ(KXaddQCterms(m, 1, r0, a0, b0, v0), 0);  // first terms: loaded
    EXPECT_EQ(m->qc_nnz, 1);
    EXPECT_EQ(m->BandBPam->nlp_convex, 1);

    // Repeats within a new row keep the mean; zero values are skipped.
    const int r[] = {2, 2, 3}, a[] = {2, 5, 1}, b[] = {5, 2, 1};
    const double v[] = {1.0, 3.0, 0.0};
    ASSERT_EQ(KXaddQCterms(m, 3, r, a, b, v), 0);
    EXPECT_EQ(row_terms(2), "2,5=2.000000;");
    EXPECT_EQ(row_terms(3), "");
    EXPECT_EQ(row_terms(-1), "0,1=2.000000;");
    EXPECT_EQ(m->n_qc_rows, 2);

    const std::string before = snapshot(m);
    const int busy[] = {2}, out_row[] = {4}, c[] = {0}, bad_col[] = {6};
    const double one[] = {1.0}, zero[] = {0.0};
    EXPECT_EQ(KXaddQCterms(m, 1, busy, c, c, one), KXERR_DATA_ALREADY_PRESENT);
    EXPECT_EQ(KXaddQCterms(m, 1, out_row, c, c, one), KXERR_ROW_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(KXaddQCterms(m, 1, r + 2, bad_col, c, one), KXERR_COLUMN_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(KXaddQCterms(m, 1, r + 2, c, c, zero), 0);  // all zero: nothing changes
    EXPECT_EQ(snapshot(m), before);

    // A term in an equality row marks the model non-convex.
    const int eq[] = {1};
    ASSERT_EQ(KXaddQCterms(m, 1, eq, c, c, one), 0);
    EXPECT_EQ(m->BandBPam->nlp_convex, 0);
    EXPECT_EQ(KXaddCones(m, 1, "Q", nullptr, nullptr, std::vector<int>{0, 1}.data(), c), KXERR_ALREADY_LOADED);
}

TEST_F(AddStructs, Cones)
{
    const int beg1[] = {0, 1}, col0[] = {0};
    const char *const names[] = {"first"};
    ASSERT_EQ(KXaddCones(m, 1, "Q", nullptr, names, beg1, col0), 0);
    int index = -1;
    EXPECT_EQ(KXgetConeIndex(m, "first", &index), 0);
    EXPECT_EQ(index, 0);

    const std::string before = snapshot(m);
    const std::vector<int> beg2{0, 1}, beg3{0, 3}, one_col{1}, three{1, 2, 3}, taken{3, 0};
    EXPECT_EQ(KXaddCones(m, 1, "R", nullptr, nullptr, beg2.data(), one_col.data()), KXERR_INVALID_COLUMN_LENGTHS);
    EXPECT_EQ(KXaddCones(m, 1, "P", nullptr, nullptr, beg3.data(), three.data()), KXERR_INVALID_CONSTRAINT_TYPE);
    EXPECT_EQ(KXaddCones(m, 1, "X", nullptr, nullptr, beg2.data(), one_col.data()), KXERR_INVALID_CONSTRAINT_TYPE);
    const std::vector<int> beg_two{0, 2};
    EXPECT_EQ(KXaddCones(m, 1, "R", nullptr, nullptr, beg_two.data(), taken.data()), KXERR_COLUMN_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(snapshot(m), before);
    EXPECT_EQ(m->cone_count[3], 0);  // the refused call left no mark

    const double alpha[] = {0.5, 0.0};
    const std::vector<int> beg_pe{0, 3, 5}, cols_pe{1, 2, 3, 4, 5};
    ASSERT_EQ(KXaddCones(m, 2, "PR", alpha, nullptr, beg_pe.data(), cols_pe.data()), 0);
    EXPECT_EQ(m->n_cones, 3);
    EXPECT_EQ(m->cone_nnz, 6);
    EXPECT_EQ(m->cone_alpha[1], 0.5);
    EXPECT_EQ(m->cone_beg[2], 4);
    EXPECT_EQ(m->cone_beg[3], 6);
    EXPECT_EQ(KXgetConeIndex(m, "first", &index), 0);
    EXPECT_EQ(index, 0);
    const int qr[] = {0}, qc[] = {0};
    const double qv[] = {1.0};
    EXPECT_EQ(KXaddQCterms(m, 1, qr, qc, qc, qv), KXERR_ALREADY_LOADED);
}

TEST_F(AddStructs, Sets)
{
    const std::vector<int> beg{0, 2}, cols{1, 2};
    const char sos2[] = {2};
    ASSERT_EQ(KXaddSETS(m, 1, sos2, nullptr, beg.data(), cols.data()), 0);
    ASSERT_EQ(KXaddSETS(m, 1, sos2, nullptr, beg.data(), cols.data()), 0);  // same columns again
    EXPECT_EQ(m->n_sets, 2);
    EXPECT_EQ(m->set_card, nullptr);
    const char card_kind[] = {4};
    const int card[] = {1};
    ASSERT_EQ(KXaddSETS(m, 1, card_kind, card, beg.data(), cols.data()), 0);
    ASSERT_NE(m->set_card, nullptr);
    EXPECT_EQ(m->set_card[0], 0);
    EXPECT_EQ(m->set_card[2], 1);
    EXPECT_EQ(m->set_nnz, 6);
    EXPECT_EQ(m->set_beg[3], 6);

    const std::string before = snapshot(m);
    const std::vector<int> twice{3, 3}, outside{3, 6}, single{0, 1};
    const char sos1[] = {1}, bad[] = {5};
    EXPECT_EQ(KXaddSETS(m, 1, sos1, nullptr, beg.data(), twice.data()), KXERR_COLUMN_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(KXaddSETS(m, 1, sos1, nullptr, beg.data(), outside.data()), KXERR_COLUMN_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(KXaddSETS(m, 1, sos2, nullptr, single.data(), cols.data()), KXERR_INVALID_COLUMN_LENGTHS);
    EXPECT_EQ(KXaddSETS(m, 1, bad, nullptr, beg.data(), cols.data()), KXERR_INVALID_CONSTRAINT_TYPE);
    EXPECT_EQ(KXaddSETS(m, 1, card_kind, nullptr, beg.data(), cols.data()), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(snapshot(m), before);

    // The shared scratch stays clean for the row-adding call.
    const int rbeg[] = {0, 2}, rcols[] = {1, 2};
    const double rvals[] = {1.0, 1.0}, rhs[] = {3.0};
    ASSERT_EQ(KXaddConstraints(m, 1, "L", nullptr, rbeg, rvals, rcols, rhs), 0);
    EXPECT_EQ(m->n_cons, 5);
}

}  // namespace
