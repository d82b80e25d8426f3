#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "data/afiro_fixture.h"
#include "loader_fixture.h"
#include "model/load_basis.h"

using loader_test::LoaderFixture;
using loader_test::snapshot;

namespace {

struct BasisTest : LoaderFixture {
    std::string path = ::testing::TempDir() + "basis_test.bas";
    void TearDown() override
    {
        std::remove(path.c_str());
        LoaderFixture::TearDown();
    }
};

TEST_F(BasisTest, StatusesAreCheckedAgainstBounds)
{
    const double inf = 1e30;
    load(4, "LG", {0, -inf, -inf, 0}, {inf, inf, 5, 1});
    const std::vector<int> rows{0, 1};
    ASSERT_EQ(KXloadBasis(m, std::vector<int>{-1, -3, -2, -4}.data(), rows.data()), 0);
    EXPECT_EQ(m->sol->basic_status, KX_STATUS_LOADED);
    const std::string before = snapshot(m);
    struct {
        std::vector<int> cols, rows;
        int rc;
    } cases[] = {
        {{-2, 0, 1, -1}, {-1, -1}, KXERR_INVALID_BASIS_VALUE},  // upper bound 1e30
        {{-3, 0, 1, -1}, {-1, -1}, KXERR_INVALID_BASIS_VALUE},  // lower bound 0
        {{0, 1, -5, -1}, {-1, -1}, KXERR_INTERNAL_ERROR},
        {{0, 1, -2, -1}, {-2, -1}, KXERR_INTERNAL_ERROR},        // a row at its upper bound
        {{0, 1, -2, -1}, {-1, -7}, KXERR_INTERNAL_ERROR},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(KXloadBasis(m, c.cols.data(), c.rows.data()), c.rc);
        EXPECT_EQ(snapshot(m), before);
    }
    // NULL removes the basis; BASIC OPTIMAL becomes OPTIMAL
    m->sol->primal_status = KX_STATUS_BASIC_OPTIMAL;
    ASSERT_EQ(KXloadBasis(m, nullptr, rows.data()), 0);
    EXPECT_EQ(m->sol->basic_status, KX_STATUS_UNLOADED);
    EXPECT_EQ(m->sol->primal_status, KX_STATUS_OPTIMAL);
    EXPECT_EQ(m->sol->model_status, KX_STATUS_OPTIMAL);
    EXPECT_EQ(KXwriteBasis(m, path.c_str(), 1), KXERR_INFO_NOT_AVAILABLE);
}

TEST_F(BasisTest, AfiroSlackBasisRoundTrip)
{
    ASSERT_EQ(KXloadLPData(m, afiro::n_cons, afiro::n_vars, 1, 0.0, afiro::cost, afiro::rhs, afiro::types,
                           afiro::n_nonz, afiro::starts, nullptr, afiro::coef, afiro::rows, nullptr, nullptr),
              0);
    ASSERT_EQ(afiro::n_cons, 27);
    ASSERT_EQ(afiro::n_vars, 32);
    std::vector<int> cols(32, -1), rows(27);
    for (int i = 0; i < 27; ++i) rows[i] = i;
    ASSERT_EQ(KXloadBasis(m, cols.data(), rows.data()), 0);
    EXPECT_EQ(m->sol->basic_status, 14);
    ASSERT_EQ(KXwriteBasis(m, path.c_str(), 1), 0);
    FILE *f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 0, SEEK_END);
    EXPECT_EQ(std::ftell(f), 236);
    std::fclose(f);

    // a different basis, then the file brings the slack basis back
    std::vector<int> other_rows(27, -1);
    std::vector<int> other_cols(32, -1);
    for (int j = 0; j < 27; ++j) other_cols[j] = j;
    ASSERT_EQ(KXloadBasis(m, other_cols.data(), other_rows.data()), 0);
    ASSERT_EQ(KXreadBasis(m, path.c_str(), 1), 0);
    std::vector<int> got_c(32), got_r(27);
    ASSERT_EQ(KXgetBasis(m, got_c.data(), got_r.data()), 0);
    EXPECT_EQ(got_c, cols);
    EXPECT_EQ(got_r, rows);

    EXPECT_EQ(KXwriteBasis(m, path.c_str(), 5), KXERR_PARAMETER_OUT_OF_RANGE);
    EXPECT_EQ(KXwriteBasis(m, (path + ".txt").c_str(), 3), 0);
    EXPECT_EQ(KXreadBasis(m, path.c_str(), 2), KXERR_PARAMETER_OUT_OF_RANGE);
    EXPECT_EQ(KXreadBasis(m, (path + ".missing").c_str(), 1), KXERR_CANNOT_OPEN_FILE);
    // a file one byte short
    f = std::fopen(path.c_str(), "wb");
    std::vector<char> bytes(235, 0);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    const std::string before = snapshot(m);
    EXPECT_EQ(KXreadBasis(m, path.c_str(), 1), KXERR_INTERNAL_ERROR);
    EXPECT_EQ(snapshot(m), before);
}

}  // namespace
