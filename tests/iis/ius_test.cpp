// KXfindIUS and KXwriteIUS on small unbounded LPs.
#include <gtest/gtest.h>

#include "iis/iis_fixture.h"
#include "iis/iis_test_hooks.h"
#include "model/model.h"
#include "simplex/glp.h"

namespace {

using namespace iis_test;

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

/* The fast scan reads the held ray in either storage form of the pivot
 * column: packed (entries k < nnz at positions ind[k]) or dense (nnz -1,
 * one entry per basis position).  Each basis position of a structural
 * column is offered alone, so the scan must list exactly the entering
 * column and that one. */
TEST(Ius, FastScanReadsThePackedAndTheDenseRay)
{
    Lp lp = u1();
    /* rows that put slack-only positions into the basis */
    for (double cap : {5.0, 6.0, 7.0}) {
        for (auto &row : lp.a) row.push_back(0);
        std::vector<double> row(lp.c.size() + 1, 0.0);
        row.back() = 1;
        lp.a.insert(lp.a.begin(), row);
        lp.b.insert(lp.b.begin(), cap);
        lp.types = "L" + lp.types;
        lp.c.push_back(1);
        lp.lo.push_back(0);
        lp.up.push_back(kInf);
    }
    int tried = 0;
    for (int dense = 0; dense <= 1; ++dense) {
        Env env;
        KXmodel m = unbounded(env, lp, nullptr);
        glp *g = m->glp;
        ASSERT_NE(g, nullptr);
        ASSERT_NE(g->rbas, nullptr);
        const int n = m->n_vars, rows = g->m, entering = g->pivj_xray;
        ASSERT_GE(entering, 0);
        for (int p = 0; p < rows; ++p) {
            const int j = g->rbas[p];
            if (j < 0 || j >= n || j == entering) continue;
            SCOPED_TRACE(std::to_string(dense) + " position " + std::to_string(p));
            for (int i = 0; i < rows; ++i) g->pivcol.val[i] = 0.0;
            if (dense) {
                g->pivcol.nnz = -1;
                g->pivcol.val[p] = -1.0;
            } else {
                g->pivcol.nnz = 1;
                g->pivcol.ind[0] = p;
                g->pivcol.val[0] = -1.0;
            }
            ASSERT_EQ(KXfindIUS(m, 2), 0);
            EXPECT_EQ(as_set(get_ius(m).cols), std::set<int>({entering, j}));
            ASSERT_EQ(m->glp, g); /* no re-solve replaced the held ray */
            ++tried;
        }
    }
    EXPECT_GE(tried, 2);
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
