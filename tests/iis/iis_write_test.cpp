// KXwriteIIS: the KORVA text report of an LP's IIS and the MPS form of
// other models.
#include <gtest/gtest.h>

#include "iis/iis_fixture.h"
#include "iis/iis_uinfo.h"
#include "model/model.h"

namespace {

using namespace iis_test;

/* A variant of (a) with names that need cleaning. */
KXmodel named_a(Env &env, Log *log, double coef = 1.0, bool blanks = true)
{
    Lp lp;
    lp.a = {{1, coef}, {1, coef}, {1, 0}};
    lp.b = {1, 0, 8};
    lp.types = "GLL";
    lp.c = {0, 0};
    lp.lo = {0, -5};
    lp.up = {10, kInf};
    KXmodel m = env.load(lp, log);
    char r0[] = "2 a", r1[] = "r#1", r2[] = "r3", c0[] = "x.1", c1[] = "1y";
    if (!blanks) r0[1] = '_';
    char *rows[] = {r0, r1, r2}, *cols[] = {c0, c1};
    EXPECT_EQ(KXloadNameData(m, nullptr, nullptr, nullptr, nullptr, nullptr, rows, cols, nullptr), 0);
    return m;
}

std::string temp_path()
{
    char path[] = "/tmp/korva_iisw_XXXXXX";
    const int fd = mkstemp(path);
    close(fd);
    return path;
}

std::string read_file(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(IisWrite, KvtReportOfAnLp)
{
    Env env;
    Log log;
    KXmodel m = named_a(env, &log);
    const std::string path = temp_path();
    EXPECT_EQ(KXwriteIIS(m, path.c_str()), KXERR_INFO_NOT_AVAILABLE);
    ASSERT_EQ(solve(m), 3);
    KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, 1);
    ASSERT_EQ(KXfindIIS(m, 1), 0);
    ASSERT_EQ(KXwriteIIS(m, path.c_str()), 0);
    const std::string text = read_file(path);
    std::remove(path.c_str());
    for (const char *s : {"! Filter algorithm     : 1", "! Necessary rows       : 2", "MINIMIZE  DUMMY",
                          "\nSUBJECT TO\n", "! The necessary rows in the IIS:\n", "R2_a)", "r_1)", "x_1", "C1y",
                          "\nEND\n", "Variable bounds were not included in the analysis,", "SUB   x_1 10.\n",
                          "SLB        C1y -5.\n"})
        EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
    EXPECT_NE(log.text.find("\nExported IIS in KORVA format " + path + " "), std::string::npos);
    EXPECT_EQ(KXwriteIIS(m, "/nonexistent-dir/x.txt"), KXERR_CANNOT_OPEN_FILE);
}

TEST(IisWrite, SufficientAndNecessaryHeadings)
{
    Env env;
    Lp lp;
    lp.a = {{1}, {1}, {1}, {1}, {1}};
    lp.b = {1, 0, 2, 3, 4};
    lp.types = "GLGGG";
    lp.c = {0};
    lp.lo = {-kInf};
    lp.up = {kInf};
    KXmodel m = env.load(lp);
    ASSERT_EQ(solve(m), 3);
    ASSERT_EQ(KXfindIIS(m, 1), 0);
    IISInfo *r = m->iis_info;
    r->n_suf_rows = 2;
    r->n_iis_rows = 5;
    for (int i = 0; i < 5; ++i) r->iis_rows[i] = i;
    const std::string path = temp_path();
    ASSERT_EQ(KXwriteIIS(m, path.c_str()), 0);
    const std::string text = read_file(path);
    std::remove(path.c_str());
    const size_t suf = text.find("! The sufficient rows in the IIS:\nR0000000)");
    const size_t nec = text.find("! The necessary rows in the IIS:\nR0000002)");
    EXPECT_NE(suf, std::string::npos) << text;
    EXPECT_NE(nec, std::string::npos) << text;
    /* an empty IIS is not written */
    r->n_suf_rows = r->n_iis_rows = 0;
    Log log;
    KXsetModelLogfunc(m, log_sink, &log);
    EXPECT_EQ(KXwriteIIS(m, path.c_str()), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_NE(log.text.find("\nFailed to write IIS, error code: 2009"), std::string::npos);
    std::remove(path.c_str());
}

TEST(IisWrite, NumbersReadBackExactly)
{
    Env env;
    KXmodel m = named_a(env, nullptr, 1e-7);
    ASSERT_EQ(solve(m), 3);
    ASSERT_EQ(KXfindIIS(m, 1), 0);
    const std::string path = temp_path();
    ASSERT_EQ(KXwriteIIS(m, path.c_str()), 0);
    const std::string text = read_file(path);
    std::remove(path.c_str());
    EXPECT_NE(text.find("+1e-07 C1y"), std::string::npos) << text;
    EXPECT_NE(text.find("   +1.000000 x_1"), std::string::npos) << text;
}

TEST(IisWrite, MpsFormOfAnIntegerClassedRecord)
{
    char out[256];
    for (auto [in, want] : {std::pair<const char *, const char *>{"out/iis.txt", "out/iis.mps"},
                            {"iis", "iis.mps"},
                            {"out.d/iis", "out.d/iis.mps"}}) {
        kxi_iis_mps_name(in, out, sizeof(out));
        EXPECT_STREQ(out, want);
    }
    Env env;
    Lp lp = fixture_b();
    lp.c = {0, 0};
    KXmodel m = env.load(lp);
    ASSERT_EQ(solve(m), 3);
    ASSERT_EQ(KXfindIIS(m, 3), 0);
    m->iis_info->is_lp = 0; /* written as for an integer model */
    m->iis_info->is_mip = 1;
    const std::string before = snapshot(m);
    const std::string base = temp_path();
    ASSERT_EQ(KXwriteIIS(m, (base + ".txt").c_str()), 0);
    EXPECT_EQ(snapshot(m), before);
    EXPECT_NE(KXwriteIIS(m, "/nonexistent-dir/iis.txt"), 0);
    EXPECT_EQ(snapshot(m), before);
    int err = 0;
    KXmodel back = KXcreateModel(env.env, &err);
    env.models.push_back(back);
    ASSERT_EQ(KXreadMPSFileFR(back, (base + ".mps").c_str(), 0, 0, 1), 0);
    std::remove((base + ".mps").c_str());
    std::remove(base.c_str());
    char types[3] = "";
    double lo[2], up[2];
    KXgetLPData(back, nullptr, nullptr, nullptr, nullptr, types, nullptr, nullptr, nullptr, nullptr, lo, up);
    EXPECT_EQ(std::string(types, 2), "GN");
    EXPECT_EQ(lo[0], 0.0); /* the IIS bound's column keeps both bounds */
    EXPECT_EQ(up[0], 1.0);
    EXPECT_EQ(lo[1], -kInf); /* the others are free */
    EXPECT_EQ(up[1], kInf);
}

}  // namespace
