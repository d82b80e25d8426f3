// KXfindLtf and KXapplyLtf.
#include <gtest/gtest.h>

#include <cmath>

#include "iis/iis_fixture.h"

namespace {

using namespace iis_test;

constexpr double kInf = 1e30;

Lp triangle(bool emptyColumn)
{
    Lp lp;
    lp.a = {{1, 2, 3}, {4, 0, 0}, {5, 6, 0}};
    if (emptyColumn)
        for (auto &row : lp.a) row.push_back(0);
    lp.b = {1, 2, 3};
    lp.types = "LGE";
    lp.c = {1, 2, 3};
    lp.lo = {0, -1, 0};
    lp.up = {kInf, 4, 7};
    if (emptyColumn) {
        lp.c.push_back(4);
        lp.lo.push_back(1);
        lp.up.push_back(2);
    }
    return lp;
}

TEST(Ltf, SmallTriangleAndRoundTrip)
{
    for (bool empty : {false, true}) {
        Env env;
        KXmodel m = env.load(triangle(empty));
        char r0[] = "r0", r1[] = "r1", r2[] = "r2", c0[] = "x0", c1[] = "x1", c2[] = "x2", c3[] = "x3";
        char *rows[] = {r0, r1, r2}, *cols[] = {c0, c1, c2, c3};
        ASSERT_EQ(KXloadNameData(m, nullptr, nullptr, nullptr, nullptr, nullptr, rows, cols, nullptr), 0);
        const int n = empty ? 4 : 3;
        std::vector<int> cp(n), rp(3), cpos(n), rpos(3);
        ASSERT_EQ(KXfindLtf(m, cp.data(), rp.data(), cpos.data(), rpos.data()), 0);
        EXPECT_EQ(rp, std::vector<int>({1, 2, 0}));
        EXPECT_EQ(rpos, std::vector<int>({2, 0, 1}));
        if (empty) {
            EXPECT_EQ(cp, std::vector<int>({0, 1, 2, 3}));
            EXPECT_EQ(cpos[3], -1);
        } else {
            EXPECT_EQ(cp, std::vector<int>({0, 1, 2}));
            EXPECT_EQ(cpos, std::vector<int>({0, 1, 2}));
        }
        const std::string before = snapshot(m);
        ASSERT_EQ(KXapplyLtf(m, cp.data(), rp.data(), cpos.data(), rpos.data(), 1), 0);
        int nnz = 0;
        char name[64] = "";
        KXgetLPConstraintDatai(m, 0, nullptr, nullptr, &nnz, nullptr, nullptr);
        KXgetConstraintNamei(m, 0, name);
        EXPECT_EQ(nnz, 1);
        EXPECT_STREQ(name, "r1");
        ASSERT_EQ(KXapplyLtf(m, cp.data(), rp.data(), cpos.data(), rpos.data(), -1), 0);
        EXPECT_EQ(snapshot(m), before);
    }
}

TEST(Ltf, Refusals)
{
    Env env;
    KXmodel m = env.load(triangle(false));
    std::vector<int> cp(3), rp(3), cpos(3), rpos(3);
    EXPECT_EQ(KXfindLtf(m, nullptr, rp.data(), cpos.data(), rpos.data()), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXapplyLtf(m, cp.data(), rp.data(), nullptr, rpos.data(), 1), KXERR_ILLEGAL_NULL_POINTER);
    ASSERT_EQ(KXfindLtf(m, cp.data(), rp.data(), cpos.data(), rpos.data()), 0);
    EXPECT_EQ(KXapplyLtf(m, cp.data(), rp.data(), cpos.data(), rpos.data(), 0), KXERR_NOT_SUPPORTED);
    const std::string before = snapshot(m);
    std::vector<int> bad = {0, 0, 2};
    EXPECT_EQ(KXapplyLtf(m, bad.data(), rp.data(), cpos.data(), rpos.data(), 1), KXERR_INDEX_OUT_OF_RANGE);
    bad = {0, 1, 3};
    EXPECT_EQ(KXapplyLtf(m, bad.data(), rp.data(), cpos.data(), rpos.data(), 1), KXERR_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(snapshot(m), before);
}

TEST(Ltf, NetlibModelsSolveInTheNewOrderAndComeBack)
{
    struct Case {
        const char *name;
        double optimum;
    };
    const Case cases[] = {{"afiro", -4.6475314286E+02},  {"adlittle", 2.2549496316E+05}, {"blend", -3.0812149846E+01},
                          {"sc50a", -6.4575077059E+01},  {"sc105", -5.2202061212E+01},   {"kb2", -1.7499001299E+03},
                          {"share2b", -4.1573224074E+02}, {"recipe", -2.6661600000E+02}, {"boeing2", -3.1501872802E+02},
                          {"israel", -8.9664482186E+05}, {"scagr7", -2.3313898243E+06},  {"stocfor1", -4.1131976219E+04}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Env env;
        KXmodel m = env.read_mps(std::string(KORVA_SHARED_DATA) + "/netlib/" + c.name + ".mps.gz");
        int n = 0, r = 0;
        KXgetInfo(m, KX_IINFO_NUM_VARS, &n);
        KXgetInfo(m, KX_IINFO_NUM_CONS, &r);
        std::vector<int> cp(n), rp(r), cpos(n), rpos(r);
        ASSERT_EQ(KXfindLtf(m, cp.data(), rp.data(), cpos.data(), rpos.data()), 0);
        std::vector<int> sc(cp), sr(rp);
        std::sort(sc.begin(), sc.end());
        std::sort(sr.begin(), sr.end());
        for (int j = 0; j < n; ++j) ASSERT_EQ(sc[j], j);
        for (int i = 0; i < r; ++i) ASSERT_EQ(sr[i], i);
        const std::string before = snapshot(m);
        ASSERT_EQ(KXapplyLtf(m, cp.data(), rp.data(), cpos.data(), rpos.data(), 1), 0);
        ASSERT_EQ(solve(m), 2);
        double obj = 0;
        KXgetInfo(m, KX_DINFO_POBJ, &obj);
        EXPECT_NEAR(obj, c.optimum, 2e-6 * std::max(1.0, std::fabs(c.optimum)));
        ASSERT_EQ(KXapplyLtf(m, cp.data(), rp.data(), cpos.data(), rpos.data(), -1), 0);
        EXPECT_EQ(snapshot(m), before);
        /* the mapped-back primal satisfies the original rows */
        std::vector<double> x(n), slack(r);
        ASSERT_EQ(KXgetPrimalSolution(m, x.data()), 0);
        for (int i = 0; i < r; ++i) {
            char t = 0;
            double b = 0;
            int nnz = 0;
            std::vector<int> cols(n);
            std::vector<double> a(n);
            KXgetLPConstraintDatai(m, i, &t, &b, &nnz, cols.data(), a.data());
            double act = 0;
            for (int k = 0; k < nnz; ++k) act += a[k] * x[cols[k]];
            const double tol = 1e-6 * (1 + std::fabs(b));
            if (t == 'L') {
                EXPECT_LE(act, b + tol);
            } else if (t == 'G') {
                EXPECT_GE(act, b - tol);
            } else if (t == 'E') {
                EXPECT_NEAR(act, b, tol);
            }
        }
    }
}

}  // namespace
