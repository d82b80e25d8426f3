#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "loader_fixture.h"

using loader_test::LoaderFixture;

namespace {

std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream o;
    o << in.rdbuf();
    return o.str();
}

void put_file(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

struct PriorityFile : LoaderFixture {
    std::string dir;
    void SetUp() override
    {
        LoaderFixture::SetUp();
        load(4, "LL");
        dir = ::testing::TempDir();
    }
    void name_columns()
    {
        char r0[] = "r0", r1[] = "r1", x1[] = "x1", x2[] = "x2", x3[] = "x3", longer[] = "abcdefgh";
        char *rows[] = {r0, r1}, *cols[] = {x1, x2, x3, longer};
        ASSERT_EQ(KXloadNameData(m, "t", "obj", "rhs", "rng", "bnd", rows, cols, nullptr), 0);
    }
};

TEST_F(PriorityFile, ReadsPairsAndSkipsOtherLines)
{
    name_columns();
    const int earlier[] = {9, 9, 9, 9};
    ASSERT_EQ(KXloadVarPriorities(m, earlier), 0);
    const std::string f = dir + "read.pri";
    put_file(f, "* comment\n  x1 7\nx2 0\nx3 abc\n\nabcdefgh -4\n");
    ASSERT_EQ(KXreadVarPriorities(m, f.c_str()), 0);
    EXPECT_EQ(std::vector<int>(m->priority, m->priority + 4), (std::vector<int>{7, 0, 0, 0}));
    EXPECT_EQ(m->var_hash, nullptr);
}

TEST_F(PriorityFile, FailedReadKeepsEarlierPriorities)
{
    const std::string f = dir + "unknown.pri";
    put_file(f, "x1 7\nx9 3\nx2 5\n");
    const int earlier[] = {1, 2, 3, 4};
    ASSERT_EQ(KXloadVarPriorities(m, earlier), 0);
    // Without column names nothing can be looked up.
    EXPECT_EQ(KXreadVarPriorities(m, f.c_str()), KXERR_INFO_NOT_AVAILABLE);

    name_columns();
    capture_log();
    EXPECT_EQ(KXreadVarPriorities(m, f.c_str()), 2068);
    EXPECT_TRUE(logged("Warning: Column token is not found. (token:'x9', error:2068)"));
    EXPECT_EQ(std::vector<int>(m->priority, m->priority + 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(KXreadVarPriorities(m, (dir + "missing.pri").c_str()), KXERR_CANNOT_OPEN_FILE);
    EXPECT_EQ(KXreadVarPriorities(m, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXreadVarPriorities(nullptr, f.c_str()), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(std::vector<int>(m->priority, m->priority + 4), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(PriorityFile, WritesRandomPermutationReproducibly)
{
    const std::string a = dir + "a.pri", b = dir + "b.pri";
    EXPECT_EQ(KXwriteVarPriorities(m, a.c_str(), 3), KXERR_INFO_NOT_AVAILABLE);
    ASSERT_EQ(KXwriteVarPriorities(m, a.c_str(), 0), 0);
    ASSERT_EQ(KXwriteVarPriorities(m, b.c_str(), 0), 0);
    const std::string text = slurp(a);
    EXPECT_EQ(text, slurp(b));
    std::istringstream in(text);
    std::string line, c;
    std::vector<int> seen;
    int k = 0;
    while (std::getline(in, line)) {
        ++k;
        EXPECT_EQ(line.size(), 2u + 13 + 4 + 12) << line;
        char expect[16];
        std::snprintf(expect, sizeof expect, "  C%-7d", k);
        EXPECT_EQ(line.substr(2, 10), expect);
        seen.push_back(std::stoi(line.substr(19)));
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));

    ASSERT_EQ(KXwriteVarPriorities(m, a.c_str(), -2), 0);
    std::istringstream in2(slurp(a));
    while (std::getline(in2, line)) {
        const int v = std::stoi(line.substr(19));
        EXPECT_TRUE(v >= 0 && v <= 2) << line;
    }
    EXPECT_EQ(KXwriteVarPriorities(m, (dir + "no/such/dir.pri").c_str(), 0), KXERR_CANNOT_OPEN_FILE);
    EXPECT_EQ(KXwriteVarPriorities(nullptr, a.c_str(), 0), KXERR_ILLEGAL_NULL_POINTER);
}

TEST_F(PriorityFile, WrittenFileReadsBack)
{
    name_columns();
    const int prio[] = {5, 0, 12, 3};
    ASSERT_EQ(KXloadVarPriorities(m, prio), 0);
    const std::string f = dir + "names.pri";
    ASSERT_EQ(KXwriteVarPriorities(m, f.c_str(), 7), 0);
    const std::string text = slurp(f);
    EXPECT_EQ(text.substr(0, 32), "  x1                          5\n");
    ASSERT_EQ(KXloadVarPriorities(m, nullptr), 0);
    ASSERT_EQ(KXreadVarPriorities(m, f.c_str()), 0);
    EXPECT_EQ(std::vector<int>(m->priority, m->priority + 4), (std::vector<int>{5, 0, 12, 3}));
}

}  // namespace
