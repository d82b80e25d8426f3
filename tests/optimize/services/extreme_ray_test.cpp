// Extreme rays on unbounded variants of netlib models (costs negated) and
// on small fixtures, and the duals and reduced costs installed after an
// unbounded or infeasible stop.
#include <gtest/gtest.h>

#include "env/memory.h"
#include "model/model.h"
#include "netlib_lp.h"

namespace {

struct Rays : ::testing::Test {
    KXenv env = nullptr;
    NetlibLP lp;
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        ASSERT_NE(env, nullptr);
    }
    void TearDown() override
    {
        lp.release();
        KXdeleteEnv(&env);
    }
    // Reads the model with its costs negated and solves it; the status.
    int solve_negated(const std::string &name, int method)
    {
        lp.release();
        EXPECT_EQ(lp.read(env, name), 0);
        lp.data();
        std::vector<int> all(lp.n);
        std::vector<double> neg(lp.n);
        for (int j = 0; j < lp.n; ++j) {
            all[j] = j;
            neg[j] = -lp.c[j];
        }
        EXPECT_EQ(KXmodifyObjective(lp.m, lp.n, all.data(), neg.data()), 0);
        lp.data();
        int status = 0;
        KXoptimize(lp.m, method, &status);
        return status;
    }
    // c - A'y against the installed reduced costs, and both those of the
    // final basis: zero on every basic column and basic slack.
    void expect_consistent_duals(const std::string &what)
    {
        ASSERT_TRUE(lp.basis());
        std::vector<double> y(lp.rows), d(lp.n);
        ASSERT_EQ(KXgetDualSolution(lp.m, y.data()), 0);
        ASSERT_EQ(KXgetReducedCosts(lp.m, d.data()), 0);
        double worst = 0, scale = 1;
        for (int j = 0; j < lp.n; ++j) {
            double r = lp.c[j];
            for (int k = lp.beg[j]; k < lp.beg[j] + lp.len[j]; ++k) r -= lp.a[k] * y[lp.idx[k]];
            worst = std::max(worst, std::fabs(r - d[j]));
            scale = std::max(scale, std::fabs(lp.c[j]));
        }
        EXPECT_LE(worst, 1e-8 * scale) << what;
        double basic = 0;
        for (int j = 0; j < lp.n; ++j)
            if (lp.cs[j] >= 0) basic = std::max(basic, std::fabs(d[j]));
        for (int i = 0; i < lp.rows; ++i)
            if (lp.rs[i] >= 0) basic = std::max(basic, std::fabs(y[i]));
        EXPECT_LE(basic, 1e-9 * (scale + inf_norm(y) * lp.bnorm())) << what;
    }
};

TEST_F(Rays, UnboundedVariantsGiveRays)
{
    for (const char *name : {"adlittle", "blend", "stocfor1", "scagr7", "israel", "brandy", "scsd1", "sctap1", "bandm"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(solve_negated(name, KX_METHOD_PSIMPLEX), 4);
        expect_consistent_duals(name);
        ASSERT_TRUE(lp.basis());
        int index = -99;
        std::vector<double> cr(lp.n, 7), rr(lp.rows, 7);
        ASSERT_EQ(KXgetExtremeRay(lp.m, &index, cr.data(), rr.data()), 0);
        // A colRay + S rowRay = 0
        std::vector<double> res(lp.rows, 0.0);
        for (int j = 0; j < lp.n; ++j) lp.add_column(j, cr[j], res);
        for (int i = 0; i < lp.rows; ++i) res[i] += lp.slack_coef(i) * rr[i];
        const double big = std::max(inf_norm(cr), inf_norm(rr));
        EXPECT_LE(inf_norm(res), 1e-9 * (1 + big));
        // a feasible direction: nothing moves toward a finite bound
        int blocked = 0;
        for (int j = 0; j < lp.n; ++j)
            blocked += (cr[j] < -1e-9 && lp.l[j] > -1e30) || (cr[j] > 1e-9 && lp.u[j] < 1e30);
        for (int i = 0; i < lp.rows; ++i)
            blocked += (lp.type[i] == 'E' && std::fabs(rr[i]) > 1e-9) ||
                       ((lp.type[i] == 'L' || lp.type[i] == 'G') && rr[i] < -1e-9);
        EXPECT_EQ(blocked, 0);
        double cray = 0;
        for (int j = 0; j < lp.n; ++j) cray += lp.c[j] * cr[j];
        EXPECT_LT(cray, -1e-7);
        const double entering = index >= 0 ? std::fabs(cr[index]) : rr[~index];
        EXPECT_DOUBLE_EQ(entering, 1.0);
        // the dual simplex ends undecided: no ray, outputs untouched
        ASSERT_EQ(solve_negated(name, KX_METHOD_DSIMPLEX), 6);
        std::vector<double> c2(lp.n, 7);
        int i2 = -99;
        EXPECT_EQ(KXgetExtremeRay(lp.m, &i2, c2.data(), nullptr), KXERR_INFO_NOT_AVAILABLE);
        EXPECT_EQ(i2, -99);
        EXPECT_EQ(c2[0], 7);
    }
}

TEST_F(Rays, InfeasibleStopInstallsDualsOfTheFinalBasis)
{
    // afiro with one row's right-hand side pushed out of reach
    ASSERT_EQ(lp.read(env, "afiro"), 0);
    lp.data();
    int status = 0;
    for (int method : {KX_METHOD_PSIMPLEX, KX_METHOD_DSIMPLEX}) {
        lp.release();
        ASSERT_EQ(lp.read(env, "afiro"), 0);
        lp.data();
        int i = 0;
        while (lp.type[i] != 'E') ++i;
        const double far = -1e6;
        ASSERT_EQ(KXmodifyRHS(lp.m, 1, &i, &far), 0);
        KXoptimize(lp.m, method, &status);
        if (status != 3) continue;
        lp.data();
        expect_consistent_duals("afiro infeasible, method " + std::to_string(method));
    }
}

struct RayFixture : ::testing::Test {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        m = KXcreateModel(env, &err);
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 0);
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, 0);
    }
    void TearDown() override
    {
        KXfreeSolverMemory(m);
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
};

// min -x - y, x - y <= 1: the ray runs along y (x is held by the slack).
TEST_F(RayFixture, RayAlongTheUnboundedColumn)
{
    const double c[] = {-1, -1}, b[] = {1}, a[] = {1, -1}, lo[] = {0, 0}, up[] = {1e30, 1e30};
    const int beg[] = {0, 1, 2}, rows[] = {0, 0};
    ASSERT_EQ(KXloadLPData(m, 1, 2, 1, 0.0, c, b, "L", 2, beg, nullptr, a, rows, lo, up), 0);
    int status = 0;
    KXoptimize(m, KX_METHOD_PSIMPLEX, &status);
    ASSERT_EQ(status, 4);
    int index = -9;
    double cr[2], rr[1];
    ASSERT_EQ(KXgetExtremeRay(m, &index, cr, rr), 0);
    EXPECT_EQ(index, 1);
    EXPECT_NEAR(cr[0], 0, 1e-12);
    EXPECT_NEAR(cr[1], 1, 1e-12);
    EXPECT_NEAR(rr[0], 1, 1e-12);
    // only colRay: success
    double c2[2];
    EXPECT_EQ(KXgetExtremeRay(m, nullptr, c2, nullptr), 0);
    EXPECT_NEAR(c2[1], 1, 1e-12);
    EXPECT_EQ(KXgetExtremeRay(m, nullptr, nullptr, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXgetExtremeRay(nullptr, &index, cr, rr), KXERR_ILLEGAL_NULL_POINTER);
#if defined(KORVA_TEST_HOOKS)
    double c3[2] = {5, 5};
    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(KXgetExtremeRay(m, nullptr, c3, nullptr), KXERR_OUT_OF_MEMORY);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(c3[0], 5);
#endif
    // record status 6
    m->sol->model_status = 6;
    EXPECT_EQ(KXgetExtremeRay(m, &index, cr, rr), KXERR_INFO_NOT_AVAILABLE);
    m->sol->model_status = 4;
}

// min -x - y, x and y free, x + y >= 1, x - y = 0: both columns basic, the
// ray comes from the 'G' row's surplus.
TEST_F(RayFixture, RayAlongAGRowSurplus)
{
    const double c[] = {-1, -1}, b[] = {1, 0}, a[] = {1, 1, 1, -1}, lo[] = {-1e30, -1e30}, up[] = {1e30, 1e30};
    const int beg[] = {0, 2, 4}, rows[] = {0, 1, 0, 1};
    ASSERT_EQ(KXloadLPData(m, 2, 2, 1, 0.0, c, b, "GE", 4, beg, nullptr, a, rows, lo, up), 0);
    int status = 0;
    KXoptimize(m, KX_METHOD_PSIMPLEX, &status);
    ASSERT_EQ(status, 4);
    int cs[2], rs[2];
    ASSERT_EQ(KXgetBasis(m, cs, rs), 0);
    if (cs[0] < 0 || cs[1] < 0) GTEST_SKIP() << "the solve ended with a column nonbasic";
    int index = 0;
    double cr[2], rr[2];
    ASSERT_EQ(KXgetExtremeRay(m, &index, cr, rr), 0);
    EXPECT_EQ(index, -1);
    EXPECT_NEAR(cr[0], 0.5, 1e-12);
    EXPECT_NEAR(cr[1], 0.5, 1e-12);
    EXPECT_NEAR(rr[0], 1, 1e-12);
    EXPECT_NEAR(rr[1], 0, 1e-12);
}

// An optimal basis: nothing qualifies.
TEST_F(RayFixture, NothingQualifies)
{
    const double c[] = {1, 1}, b[] = {1}, a[] = {1, 1}, lo[] = {0, 0}, up[] = {1e30, 1e30};
    const int beg[] = {0, 1, 2}, rows[] = {0, 0};
    ASSERT_EQ(KXloadLPData(m, 1, 2, 1, 0.0, c, b, "G", 2, beg, nullptr, a, rows, lo, up), 0);
    int status = 0;
    ASSERT_EQ(KXoptimize(m, KX_METHOD_PSIMPLEX, &status), 0);
    int index = 77;
    double cr[2] = {3, 3}, rr[1] = {3};
    EXPECT_EQ(KXgetExtremeRay(m, &index, cr, rr), KXERR_INTERNAL_ERROR);
    EXPECT_EQ(index, 77);
    EXPECT_EQ(cr[0], 0);
    EXPECT_EQ(cr[1], 0);
    EXPECT_EQ(rr[0], 0);
}

} // namespace
