#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "env/info_report.h"
#include "korva.h"
#include "model/info_items.h"
#include "model/model.h"

namespace {

struct Reports : ::testing::Test {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    std::string path;
    std::vector<char> header = std::vector<char>(KX_MAX_FMT_LINE_LENGTH, 'H');
    std::vector<char> values = std::vector<char>(KX_MAX_FMT_LINE_LENGTH, 'V');
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        m = KXcreateModel(env, &err);
        ASSERT_NE(m, nullptr);
        path = ::testing::TempDir() + "fmt_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    void TearDown() override
    {
        std::remove(path.c_str());
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
    void load()
    {
        static const double cost[] = {1.0, 2.0};
        static const double rhs[] = {4.0, 5.0, 6.0};
        static const int beg[] = {0, 2, 3};
        static const int rows[] = {0, 2, 1};
        static const double val[] = {1.0, 2.0, 3.0};
        ASSERT_EQ(KXloadLPData(m, 3, 2, 1, 0.0, cost, rhs, "LGE", 3, beg, nullptr, val, rows, nullptr, nullptr), 0);
    }
    void write(const std::string &text) { std::ofstream(path) << text; }
    int report(const char *file, int type) { return KXgetFormattedInfo(m, file, header.data(), values.data(), type); }
    std::string h() const { return header.data(); }
    std::string v() const { return values.data(); }
};

TEST_F(Reports, BuiltInTables)
{
    load();
    report(nullptr, 0);
    EXPECT_EQ(h().rfind("  n_cons,  n_vars,    nonz,", 0), 0u) << h();
    EXPECT_EQ(v().rfind("       3,       2,       3,", 0), 0u) << v();
    report(nullptr, 3);
    EXPECT_NE(h().find(" to,"), std::string::npos) << h();
    header.assign(header.size(), 'H');
    values.assign(values.size(), 'V');
    EXPECT_EQ(report(nullptr, 17), 2024);
    EXPECT_EQ(header[0], 'H');
    EXPECT_EQ(values[0], 'V');
    EXPECT_EQ(KXgetFormattedInfo(nullptr, nullptr, header.data(), values.data(), 0), 2010);
    for (int type = 0; type <= 16; ++type) {
        const int rc = report(nullptr, type);
        EXPECT_TRUE(rc == 0 || rc == 2009) << type;
        EXPECT_LT(v().size(), static_cast<size_t>(KX_MAX_FMT_LINE_LENGTH)) << type;
    }
}

TEST_F(Reports, ParameterList)
{
    ASSERT_EQ(report(nullptr, 10), 0);
    const std::string vals = v(), head = h();
    int commas = 0;
    for (char c : vals) commas += c == ',';
    EXPECT_EQ(commas, 126);
    EXPECT_NE(vals.back(), ',');
    EXPECT_NE(vals.back(), ' ');
    EXPECT_EQ(head.find("KX_DPARAM_GOP_PEROPTTOL"), std::string::npos);
    EXPECT_EQ(head.rfind("KX_IPARAM_DECOMPOSITION_TYPE, ", 0), 0u);
}

TEST_F(Reports, FormatFiles)
{
    load();
    write("n_cons %8d KX_IINFO_NUM_CONS\n");
    ASSERT_EQ(report(path.c_str(), 0), 0);
    EXPECT_EQ(h(), "  n_cons");
    EXPECT_EQ(v(), "       3");
    write("a %d KX_IINFO_NUM_CONS extra\n");
    EXPECT_EQ(report(path.c_str(), 0), 2015);
    write("\nn_cons %8d KX_IINFO_NUM_CONS\n");
    ASSERT_EQ(report(path.c_str(), 0), 0);
    EXPECT_EQ(h(), "");
    EXPECT_EQ(v(), "");
    EXPECT_EQ(report((path + ".missing").c_str(), 0), 2002);
    write("lbl %12G KX_DINFO_POBJ\n");
    report(path.c_str(), 0);
    EXPECT_EQ(h(), "         lbl");
    EXPECT_EQ(v(), "          -1");
    write("sense %5d KX_IPARAM_OBJSENSE\n"); /* a parameter named in a file reports -1 */
    ASSERT_NE(report(path.c_str(), 0), 0);
    EXPECT_EQ(v(), "   -1");
}

TEST_F(Reports, UnsafeFormatsAreRefused)
{
    load();
    for (const char *line : {"x %n KX_IINFO_NUM_CONS", "x %s KX_IINFO_NUM_CONS", "x %d%d KX_IINFO_NUM_CONS",
                             "x %ld KX_IINFO_NUM_CONS", "x %*d KX_IINFO_NUM_CONS", "x %256d KX_IINFO_NUM_CONS",
                             "x %.256f KX_DINFO_POBJ", "x %012345678d KX_IINFO_NUM_CONS", "x %d KX_SINFO_MODEL_TYPE"}) {
        write(std::string(line) + "\n");
        header.assign(header.size(), 'H');
        values.assign(values.size(), 'V');
        EXPECT_EQ(report(path.c_str(), 0), 2015) << line;
        EXPECT_EQ(header[0], 'H') << line;
        EXPECT_EQ(values[0], 'V') << line;
    }
    write("x %255d KX_IINFO_NUM_CONS\n");
    EXPECT_EQ(report(path.c_str(), 0), 0);
    EXPECT_EQ(v().size(), 255u);
}

TEST_F(Reports, TextItemsAndSql)
{
    load();
    /* Text items are not in the item-name table: from a file they read id 0
     * and show a blank. */
    write("type %s KX_SINFO_MODEL_TYPE\n");
    EXPECT_EQ(report(path.c_str(), 0), 2009);
    EXPECT_EQ(v(), " ");
    info_fmt_t table[2] = {};
    table[0] = {KX_SINFO_MODEL_TYPE, "KX_SINFO_MODEL_TYPE", "type", " %s,", " '%s', "};
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_FMT_ISSQL, 1), 0);
    ASSERT_EQ(KXI_get_info_byfmt(m, table, values.data(), header.data()), 0);
    EXPECT_EQ(v(), " 'LP', ");
    table[0] = {KX_SINFO_MIP_THREAD_LOAD, "KX_SINFO_MIP_THREAD_LOAD", "t", "%5s,", " ? "};
    EXPECT_EQ(KXI_get_info_byfmt(m, table, values.data(), header.data()), 2009);
    EXPECT_EQ(v(), "     ,");
}

TEST_F(Reports, LargestFormatFileStaysWithinTheLineLimit)
{
    load();
    std::string text;
    for (int r = 0; r < KXI_KEY_LOOKUP_ROWS; ++r) {
        const std::string macro = key_lookup[r].name;
        const bool dbl = macro.find("DINFO") != std::string::npos;
        const std::string fmt = dbl ? "%255.200f" : "%255d";
        /* Lines are read up to 255 characters: the longest label that fits. */
        const size_t label = 254 - fmt.size() - macro.size() - 2;
        text += std::string(label, 'L') + " " + fmt + " " + macro + "\n";
    }
    write(text);
    const int rc = report(path.c_str(), 0);
    EXPECT_TRUE(rc == 0 || rc == 2009 || rc == 2010);
    EXPECT_LT(v().size(), static_cast<size_t>(KX_MAX_FMT_LINE_LENGTH));
    EXPECT_LT(h().size(), static_cast<size_t>(KX_MAX_FMT_LINE_LENGTH));
    EXPECT_GE(v().size(), 177u * 255u);
}

}  // namespace
