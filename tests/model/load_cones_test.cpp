#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "env/memory.h"
#include "loader_fixture.h"
#include "model/load_cones.h"

using loader_test::LoaderFixture;
using loader_test::snapshot;

namespace {

struct ConeTest : LoaderFixture {
    void SetUp() override
    {
        LoaderFixture::SetUp();
        load(10, "LL");
    }
};

TEST_F(ConeTest, RefusedConesKeepTheEarlierOnes)
{
    const int beg[] = {0, 3}, cols[] = {7, 1, 2};
    ASSERT_EQ(KXloadConeData(m, 1, "Q", nullptr, beg, cols), 0);
    const std::string before = snapshot(m);
    struct Case {
        const char *types;
        std::vector<int> beg, cols;
        bool alpha;
        int rc;
    } cases[] = {
        {"R", {0, 1}, {0}, false, KXERR_INVALID_COLUMN_LENGTHS},
        {"E", {0, 4}, {0, 1, 2, 3}, false, KXERR_INVALID_COLUMN_LENGTHS},
        {"P", {0, 3}, {0, 1, 2}, false, KXERR_INVALID_CONSTRAINT_TYPE},
        {"X", {0, 1}, {0}, false, KXERR_INVALID_CONSTRAINT_TYPE},
        {"QQ", {0, 2, 4}, {7, 1, 2, 7}, false, KXERR_COLUMN_INDEX_OUT_OF_RANGE},
        {"Q", {0, 1}, {10}, false, KXERR_COLUMN_INDEX_OUT_OF_RANGE},
        {"QQ", {0, 2, 1}, {0, 1}, false, KXERR_INVALID_COLUMN_LENGTHS},
        {"Q", {-1, 1}, {0, 1}, false, KXERR_ERROR_IN_INPUT},
    };
    const double alpha[] = {0.3, 0.3};
    for (const auto &c : cases) {
        const int n = static_cast<int>(c.beg.size()) - 1;
        EXPECT_EQ(KXloadConeData(m, n, c.types, c.alpha ? alpha : nullptr, c.beg.data(), c.cols.data()), c.rc)
            << c.types;
        EXPECT_EQ(snapshot(m), before) << c.types;
    }
    EXPECT_EQ(KXloadConeData(m, 0, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(m->n_cones, 1);
    m->nlp_nnz = 1;
    EXPECT_EQ(KXloadConeData(m, 1, "Q", nullptr, beg, cols), KXERR_ALREADY_LOADED);
    m->nlp_nnz = 0;
    for (uint64_t k = 1; k < 30; ++k) {
        kxi_test_fail_alloc_from(k);
        const int rc = KXloadConeData(m, 1, "P", alpha, beg, cols);
        kxi_test_fail_alloc_from(0);
        if (rc == 0) break;
        EXPECT_EQ(snapshot(m), before) << k;
    }
}

TEST_F(ConeTest, ConesArePacked)
{
    const int beg[] = {2, 5, 7}, cols[] = {-9, -9, 4, 5, 6, 1, 0};
    const double alpha[] = {0.25, 0.0};
    ASSERT_EQ(KXloadConeData(m, 2, "PR", alpha, beg, cols), 0);
    EXPECT_EQ(m->cone_nnz, 5);
    EXPECT_EQ(m->cone_beg[1], 3);
    EXPECT_EQ(m->cone_len[1], 2);
    EXPECT_EQ(m->cone_cols[3], 1);
    EXPECT_EQ(m->cone_alpha[0], 0.25);
    EXPECT_EQ(m->cone_count[6], 1);
}

TEST_F(ConeTest, PosdBlocks)
{
    const int dim[] = {2}, beg[] = {0, 3}, r[] = {0, 1, 1}, c[] = {0, 0, 1}, v[] = {4, 5, 6};
    ASSERT_EQ(KXloadPOSDData(m, 1, dim, beg, r, c, v), 0);
    ASSERT_EQ(m->nPOSD, 1);
    EXPECT_EQ(m->POSDBlock[0].posd_tag, -1);
    EXPECT_EQ(m->POSDBlock[0].tri_size, 3);
    EXPECT_EQ(m->POSDBlock[0].var_ndx[1], 5);
    const std::string before = snapshot(m);
    struct Case {
        int d;
        std::vector<int> r, c, v;
        int rc;
    } cases[] = {
        {2, {0}, {1}, {1}, KXERR_INDEX_OUT_OF_RANGE},      // above the diagonal
        {2, {2}, {0}, {1}, KXERR_INDEX_OUT_OF_RANGE},      // row beyond the order
        {2, {1}, {0}, {10}, KXERR_INDEX_OUT_OF_RANGE},     // column n_vars
        {2, {0, 1}, {0, 1}, {3, 3}, KXERR_INDEX_DUPLICATE}, // a column used twice
        {70000, {0}, {0}, {1}, KXERR_ERROR_IN_INPUT},      // triangle beyond int32
        {-1, {}, {}, {}, KXERR_ERROR_IN_INPUT},
    };
    for (const auto &k : cases) {
        const int b[] = {0, static_cast<int>(k.r.size())};
        const int *rp = k.r.empty() ? r : k.r.data(), *cp = k.c.empty() ? c : k.c.data(),
                  *vp = k.v.empty() ? v : k.v.data();
        EXPECT_EQ(KXloadPOSDData(m, 1, &k.d, b, rp, cp, vp), k.rc) << k.d;
        EXPECT_EQ(snapshot(m), before);
    }
    EXPECT_EQ(KXloadPOSDData(m, 1, dim, beg, r, c, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(snapshot(m), before);
    const int dim2[] = {3};
    for (uint64_t k = 1; k < 30; ++k) {
        kxi_test_fail_alloc_from(k);
        const int rc = KXloadPOSDData(m, 1, dim2, beg, r, c, v);
        kxi_test_fail_alloc_from(0);
        if (rc == 0) break;
        EXPECT_EQ(snapshot(m), before) << k;
    }
}

TEST_F(ConeTest, PosdSourceText)
{
    EXPECT_EQ(KXI_writePOSDDataSrc(m, nullptr, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    const int dim[] = {2}, beg[] = {0, 3}, r[] = {0, 1, 1}, c[] = {0, 0, 1}, v[] = {4, 5, 6};
    ASSERT_EQ(KXloadPOSDData(m, 1, dim, beg, r, c, v), 0);
    const std::string path = ::testing::TempDir() + "posd_src.txt";
    ASSERT_EQ(KXI_writePOSDDataSrc(m, path.c_str(), nullptr), 0);
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "\n\n{ // begin POSD data\n\nint nPOSD = 1;\nint paiPOSDdim[] = {\n 2,\n -1};"
                        "\nint paiPOSDbeg[] = {\n 0,\n 3 };\nint paiPOSDrowndx[] = {\n 0, 1, 1,\n -1 };"
                        "\nint paiPOSDcolndx[] = {\n 0, 0, 1,\n -1 };\nint paiPOSDvarndx[] = {\n 4, 5, 6,\n -1 };"
                        "\n} // end POSD data\n\n\n");
    std::remove(path.c_str());
    EXPECT_EQ(KXI_writePOSDDataSrc(m, "/nonexistent-dir/x.c", nullptr), KXERR_CANNOT_OPEN_FILE);
}

using LogicalTest = LoaderFixture;

TEST_F(LogicalTest, AllDifferent)
{
    load(8, "LLLLLLL", {0, 0, 0, 0, 0, 0, 0, 0}, {9, 9, 2, 9, 9, 9, 9, 9});
    const int dim[] = {3, 2}, lo[] = {1, 0}, up[] = {3, 9}, beg[] = {0, 3}, vars[] = {2, 5, 7, 5, 1};
    ASSERT_EQ(KXloadALLDIFFData(m, 2, dim, lo, up, beg, vars), 0);
    EXPECT_EQ(m->var_type[2], 'I');
    EXPECT_EQ(m->var_type[0], 'C');
    EXPECT_EQ(m->lower[2], 1.0);
    EXPECT_EQ(m->upper[2], 2.0);
    EXPECT_EQ(m->upper[7], 3.0);
    EXPECT_EQ(m->n_alldiff, 2);
    const std::string before = snapshot(m);
    const int dim1[] = {3}, bad_vars[] = {2, 5, 5}, out_vars[] = {2, 8, 1};
    EXPECT_EQ(KXloadALLDIFFData(m, 1, dim1, lo, up, beg, bad_vars), KXERR_INDEX_DUPLICATE);
    EXPECT_EQ(KXloadALLDIFFData(m, 1, dim1, lo, up, beg, out_vars), KXERR_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(KXloadALLDIFFData(m, 1, dim1, lo, up, nullptr, out_vars), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(snapshot(m), before);
    const int vars2[] = {0, 3, 4};
    for (uint64_t k = 1; k < 30; ++k) {
        kxi_test_fail_alloc_from(k);
        const int rc = KXloadALLDIFFData(m, 1, dim1, lo, up, beg, vars2);
        kxi_test_fail_alloc_from(0);
        if (rc == 0) break;
        EXPECT_EQ(snapshot(m), before) << k;
    }
}

TEST_F(LogicalTest, Indicators)
{
    load(4, "LLLLLLL", {0, 0, 0, 0}, {1, 2, 1, 1});
    const int rows[] = {1, 4, 6}, cols[] = {0, 2, 3}, vals[] = {1, 0, 1};
    EXPECT_EQ(KXloadIndData(m, 3, rows, cols, vals), KXERR_NOT_SUPPORTED);  // no column types
    ASSERT_EQ(KXloadVarType(m, "BIIB"), 0);
    const std::string before = snapshot(m);
    const int bad_col[] = {1}, dup_rows[] = {2, 2}, out_row[] = {7};
    EXPECT_EQ(KXloadIndData(m, 1, rows, bad_col, vals), KXERR_INVALID_VARIABLE_TYPE);  // 'I' on [0, 2]
    EXPECT_EQ(KXloadIndData(m, 2, dup_rows, cols, vals), KXERR_INDEX_DUPLICATE);
    EXPECT_EQ(KXloadIndData(m, 1, out_row, cols, vals), KXERR_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(snapshot(m), before);
    m->rhs[4] = 7.5;
    m->con_type[4] = 'G';
    ASSERT_EQ(KXloadIndData(m, 3, rows, cols, vals), 0);  // column 2 is 'I' on [0, 1]
    EXPECT_EQ(KXloadIndData(m, 3, rows, cols, vals), KXERR_ALREADY_LOADED);
    const int del[] = {4};
    ASSERT_EQ(KXdeleteIndConstraints(m, 1, del), 0);
    ASSERT_EQ(m->n_ind, 2);
    EXPECT_EQ(m->ind_rows[1], 6);
    EXPECT_EQ(m->ind_cols[1], 3);
    EXPECT_EQ(m->ind_vals[0], 1);
    EXPECT_EQ(m->ind_rhs[1], 4.0);
    EXPECT_EQ(m->ind_con_type[1], 'L');
    const int del_all[] = {1, 6};
    ASSERT_EQ(KXdeleteIndConstraints(m, 2, del_all), 0);
    EXPECT_EQ(m->n_ind, 0);
}

}  // namespace
