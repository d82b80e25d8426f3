/* Initial-solution files: values by position or by name, basis status
 * keywords, comments, long lines and refused bases. */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "loader_fixture.h"

namespace {

using loader_test::LoaderFixture;

struct StartFile : LoaderFixture {
    /* one file per test: ctest runs the tests of this fixture in parallel */
    std::string path = ::testing::TempDir() + "korva_start_file_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sol";
    void write(const std::string &text) const
    {
        std::FILE *f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    void TearDown() override
    {
        std::remove(path.c_str());
        LoaderFixture::TearDown();
    }
    void name_all()
    {
        std::vector<std::string> cn{"x0", "x1", "x2"}, rn{"r0", "r1"};
        std::vector<char *> cp, rp;
        for (auto &s : cn) cp.push_back(s.data());
        for (auto &s : rn) rp.push_back(s.data());
        ASSERT_EQ(KXloadNameData(m, "t", nullptr, nullptr, nullptr, nullptr, rp.data(), cp.data(), nullptr), 0);
    }
    std::vector<double> start() const
    {
        std::vector<double> x(m->n_vars, -99.0);
        EXPECT_EQ(KXgetVarStartPoint(m, x.data()), 0);
        return x;
    }
};

TEST_F(StartFile, PositionalValuesWithoutNames)
{
    load(3, "LL");
    capture_log();
    write("a 1.5\nb 1.5\n   * comment\nc 1.5 z\n");
    EXPECT_EQ(KXreadVarStartPoint(m, path.c_str()), 0);
    EXPECT_EQ(start(), (std::vector<double>{1.5, 1.5, 1.5}));
    EXPECT_TRUE(logged("\nReading initial solution from file " + path));
    EXPECT_EQ(m->sol ? m->sol->basic_status : 13, 13);  // three tokens: no status, no basis
}

TEST_F(StartFile, NamesStatusesAndMessages)
{
    load(3, "LL", {0.0, 0.0, -1e30}, {10.0, 5.0, 1e30});
    name_all();
    capture_log();
    write("  ! header\n"
          "x9 4.0\n"                          // unknown: skipped
          "x1 2.0 - KX_BASTYPE_WHAT\n"         // line 3: unknown keyword
          "x1 3.0\n"                          // twice: the later value, counted twice
          "x0 abc - KX_BASTYPE_BAS\n"          // non-numeric value reads 0
          "r1 0 - KX_BASTYPE_ATLO\n"           // constraint record (three values stored)
          "r0 0 - KX_BASTYPE_BAS\n");
    EXPECT_EQ(KXreadVarStartPoint(m, path.c_str()), 0);
    EXPECT_EQ(start(), (std::vector<double>{0.0, 3.0, 0.0}));
    EXPECT_TRUE(logged("\nSkipping unknown token x9"));
    EXPECT_TRUE(logged("\nUnknown column basis status KX_BASTYPE_WHAT at line 3"));
    ASSERT_NE(m->sol, nullptr);
    // Column 1 took -1 from the unknown keyword; column 2 is free, never set: -3.
    EXPECT_EQ(m->sol->col_status[0], 0);
    EXPECT_EQ(m->sol->col_status[1], -1);
    EXPECT_EQ(m->sol->col_status[2], -3);
    EXPECT_EQ(m->sol->row_status[0], 0);
    EXPECT_EQ(m->sol->row_status[1], -1);
    EXPECT_EQ(m->var_hash_ready, 0);  // the name table is released
}

TEST_F(StartFile, UnsetEntriesFormTheSlackBasis)
{
    load(3, "LL", {0.0, -1e30, -1e30}, {10.0, 5.0, 1e30});
    write("a 1\nb 2\nc 3\nr 0 - KX_BASTYPE_BAS\n");
    EXPECT_EQ(KXreadVarStartPoint(m, path.c_str()), 0);
    ASSERT_NE(m->sol, nullptr);
    EXPECT_EQ(m->sol->col_status[0], -1);
    EXPECT_EQ(m->sol->col_status[1], -2);
    EXPECT_EQ(m->sol->col_status[2], -3);
    EXPECT_EQ(m->sol->row_status[0], 0);
    EXPECT_EQ(m->sol->row_status[1], 0);
}

TEST_F(StartFile, LongLinesAreReadInChunks)
{
    load(2, "L");
    capture_log();
    // 300 characters: a chunk of 254, then the rest as the next line.
    std::string longline = "a " + std::string(298, '7') + "\n";
    write(longline + "b 2.5 - KX_BASTYPE_NOPE\n");
    EXPECT_EQ(KXreadVarStartPoint(m, path.c_str()), 0);
    EXPECT_TRUE(logged("\nUnknown column basis status KX_BASTYPE_NOPE at line 3"));
}

TEST_F(StartFile, FailuresAndRefusedBasis)
{
    load(2, "L");
    capture_log();
    EXPECT_EQ(KXreadVarStartPoint(nullptr, path.c_str()), 2010);
    EXPECT_EQ(KXreadVarStartPoint(m, nullptr), 2010);
    EXPECT_EQ(KXreadVarStartPoint(m, std::string(255, 'p').c_str()), 2002);
    const std::string missing = ::testing::TempDir() + "no_such_korva_file.sol";
    EXPECT_EQ(KXreadVarStartPoint(m, missing.c_str()), 2002);
    EXPECT_TRUE(logged("\nFailed to open " + missing));
    EXPECT_EQ(m->start_x, nullptr);

    // A free status on a bounded column: the basis loader refuses, the point stays.
    write("a 1 - KX_BASTYPE_FNUL\nb 2\n");
    EXPECT_EQ(KXreadVarStartPoint(m, path.c_str()), 2042);
    EXPECT_TRUE(logged("\nFailed loading the given basis in file."));
    EXPECT_EQ(start(), (std::vector<double>{1.0, 2.0}));
}

}  // namespace
