// KXfindIUS and KXwriteIUS on small unbounded LPs.
#include <gtest/gtest.h>

#include "iis/iis_fixture.h"
#include "iis/iis_test_hooks.h"

namespace {

using namespace iis_test;

constexpr double kInf = 1e30;

/* U1: min -x1; x1 - x2 <= 1; x2 - x3 <= 2; x >= 0; x4 of cost +1 */
Lp u1()
{
    Lp lp;
    lp.a = {{1, -1, 0, 0}, {0, 1, -1, 0}};
    lp.b = {1, 2};
    lp.types = "LL";
    lp.c = {-1, 0, 0, 1};
    lp.lo = {0, 0, 0, 0};
    lp.up = {kInf, kInf, kInf, kInf};
    return lp;
}

/* U3: min -x1; x1 - x2 <= 1; x3 >= 1; x3 in [1, 5] */
Lp u3()
{
    Lp lp;
    lp.a = {{1, -1, 0}, {0, 0, 1}};
    lp.b = {1, 1};
    lp.types = "LG";
    lp.c = {-1, 0, 0};
    lp.lo = {0, 0, 1};
    lp.up = {kInf, kInf, 5};
    return lp;
}

struct Ius {
    int nSuf = 0, n = 0;
    std::vector<int> cols;
};

Ius get_ius(KXmodel m)
{
    Ius s;
    s.cols.resize(64);
    EXPECT_EQ(KXgetIUS(m, &s.nSuf, &s.n, s.cols.data()), 0);
    s.cols.resize(s.n);
    return s;
}

KXmodel unbounded(Env &env, const Lp &lp, Log *log)
{
    KXmodel m = env.load(lp, log);
    EXPECT_EQ(solve(m, KX_METHOD_PSIMPLEX), 4);
    return m;
}

TEST(Ius, DeletionAndFastScanFindTheRayColumns)
{
    for (int method : {1, 0}) {
        SCOPED_TRACE(method);
        Env env;
        Log log;
        KXmodel m = unbounded(env, u1(), &log);
        const std::string before = snapshot(m), params = param_snapshot(m, true);
        KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, method);
        const std::string params2 = param_snapshot(m, true);
        EXPECT_EQ(KXfindIUS(m, 0), 0);
        const Ius s = get_ius(m);
        EXPECT_EQ(as_set(s.cols), std::set<int>({0, 1, 2}));
        EXPECT_EQ(s.nSuf, 0);
        EXPECT_EQ(snapshot(m), before);
        EXPECT_EQ(param_snapshot(m, true), params2);
        if (method == 1) {
            EXPECT_NE(log.text.find("***  IUS final results    ***"), std::string::npos);
            EXPECT_NE(log.text.find("Number of necessary  columns =        3"), std::string::npos);
        }
    }
}

TEST(Ius, SufficientColumnsAtLevelTen)
{
    Env env;
    Log log;
    KXmodel m = unbounded(env, u1(), &log);
    KXsetModelIntParameter(m, KX_IPARAM_IIS_PRINT_LEVEL, 2);
    const std::string before = snapshot(m);
    EXPECT_EQ(KXfindIUS(m, 10), 0);
    const Ius s = get_ius(m);
    EXPECT_EQ(as_set(s.cols), std::set<int>({0, 1, 2}));
    EXPECT_EQ(s.nSuf, 3);
    EXPECT_NE(log.text.find(" Analyzing col[0].\n"), std::string::npos);
    EXPECT_EQ(snapshot(m), before);
}

TEST(Ius, ColumnsAreTestedAtTheirBoundNearestZero)
{
    Env env;
    Log log;
    KXmodel m = unbounded(env, u3(), &log);
    const std::string before = snapshot(m);
    KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, 1);
    EXPECT_EQ(KXfindIUS(m, 0), 0);
    EXPECT_EQ(as_set(get_ius(m).cols), std::set<int>({0, 1}));
    EXPECT_EQ(snapshot(m), before);
}

int near_optimal(KXmodel, int, int *status)
{
    *status = 7;
    return 0;
}

TEST(Ius, UnclassifiableStatusIsAnError)
{
    Env env;
    Log log;
    KXmodel m = unbounded(env, u3(), &log);
    const std::string before = snapshot(m);
    KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, 1);
    iis_test_solve_hook = near_optimal;
    const int rc = KXfindIUS(m, 0);
    iis_test_solve_hook = nullptr;
    EXPECT_EQ(rc, KXERR_INTERNAL_ERROR);
    EXPECT_NE(log.text.find("IUS (partial) results"), std::string::npos);
    EXPECT_EQ(snapshot(m), before);
}

TEST(Ius, EmptyColumnOfNegativeCostOnAfiro)
{
    for (int method : {1, 0}) {
        Env env;
        KXmodel m = env.read_mps(std::string(KORVA_SHARED_DATA) + "/netlib/afiro.mps.gz");
        const double c = -1, lo = 0, up = kInf;
        const int beg[2] = {0, 0};
        ASSERT_EQ(KXaddVariables(m, 1, nullptr, nullptr, beg, nullptr, nullptr, nullptr, &c, &lo, &up), 0);
        ASSERT_EQ(solve(m, KX_METHOD_PSIMPLEX), 4);
        KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, method);
        EXPECT_EQ(KXfindIUS(m, 0), 0);
        EXPECT_EQ(as_set(get_ius(m).cols).count(32), 1u);
    }
}

std::string read_file(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(Ius, WriteIusFile)
{
    Env env;
    KXmodel m = unbounded(env, u1(), nullptr);
    EXPECT_EQ(KXwriteIUS(m, "/tmp/never.ius"), KXERR_INFO_NOT_AVAILABLE);
    KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, 1);
    ASSERT_EQ(KXfindIUS(m, 0), 0);
    char path[] = "/tmp/korva_ius_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_EQ(KXwriteIUS(m, path), 0);
    const std::string text = read_file(path);
    std::remove(path);
    for (const char *s : {"MINIMIZE\n", "C0000000\n", "   -1.000000 C0000000   ! necessary column.\n", "\nSUBJECT TO\n",
                          "R0000000)\n", "\nEND\n", "SUB  C0000000 1000000000000000019884624838656.000000\n"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
    EXPECT_EQ(text.find("SLB"), std::string::npos);
}

}  // namespace
