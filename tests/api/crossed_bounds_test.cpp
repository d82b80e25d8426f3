// A column whose lower bound lies above its upper bound makes the model
// infeasible: every road that could call it solved (the LP road with and
// without presolve, cold and warm after a modification, the trivial road of
// a model without rows) ends with status 3, and the model solves again once
// the bound is put back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "data/afiro_fixture.h"
#include "korva.h"

namespace {

constexpr double kAfiroOpt = -4.6475314286E+02;

bool close_rel(double f, double star) { return std::fabs(f - star) <= 1e-6 * std::max(1.0, std::fabs(star)); }

struct Env {
    KXenv env = nullptr;
    Env()
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
    }
    ~Env() { KXdeleteEnv(&env); }
};

KXmodel afiro_model(KXenv env)
{
    int err = 0;
    KXmodel m = KXcreateModel(env, &err);
    EXPECT_EQ(KXloadLPData(m, afiro::n_cons, afiro::n_vars, 1, 0.0, afiro::cost, afiro::rhs, afiro::types,
                           afiro::n_nonz, afiro::starts, nullptr, afiro::coef, afiro::rows, nullptr, nullptr),
              0);
    return m;
}

/* Solves and returns the model status; the code must be 0. */
int solve(KXmodel m, int method, int level)
{
    EXPECT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, level), 0);
    int status = -1;
    EXPECT_EQ(KXoptimize(m, method, &status), 0);
    return status;
}

void expect_infeasible(KXmodel m, int method, int level, double gap)
{
    SCOPED_TRACE("method " + std::to_string(method) + ", presolve level " + std::to_string(level));
    EXPECT_EQ(solve(m, method, level), KX_STATUS_INFEASIBLE);
    int primal = 0;
    EXPECT_EQ(KXgetInfo(m, KX_IINFO_PRIMAL_STATUS, &primal), 0);
    EXPECT_EQ(primal, KX_STATUS_INFEASIBLE);
    double pinf = 0.0;
    EXPECT_EQ(KXgetInfo(m, KX_DINFO_PINFEAS, &pinf), 0);
    EXPECT_DOUBLE_EQ(pinf, gap);
}

const int kMethods[] = {KX_METHOD_FREE, KX_METHOD_PSIMPLEX, KX_METHOD_DSIMPLEX};
const int kLevels[] = {254, 0};

TEST(CrossedBounds, HandMadeLpAndAModelWithoutRowsAreInfeasible)
{
    Env e;
    // min x + y  s.t.  x + y >= 1, with x in [1, 0.5]: the row alone is easy.
    const double c[] = {1.0, 1.0}, b[] = {1.0}, lo[] = {1.0, 0.0}, up[] = {0.5, 10.0}, a[] = {1.0, 1.0};
    const int beg[] = {0, 1, 2}, row[] = {0, 0};
    for (int method : kMethods)
        for (int level : kLevels) {
            int err = 0;
            KXmodel lp = KXcreateModel(e.env, &err);
            ASSERT_EQ(KXloadLPData(lp, 1, 2, 1, 0.0, c, b, "G", 2, beg, nullptr, a, row, lo, up), 0);
            expect_infeasible(lp, method, level, 0.5);
            KXdeleteModel(&lp);

            // No rows: the trivial optimiser's road.
            KXmodel bare = KXcreateModel(e.env, &err);
            const int beg0[] = {0, 0, 0};
            ASSERT_EQ(KXloadLPData(bare, 0, 2, 1, 0.0, c, nullptr, nullptr, 0, beg0, nullptr, nullptr, nullptr, lo, up),
                      0);
            expect_infeasible(bare, method, level, 0.5);
            KXdeleteModel(&bare);
        }
}

TEST(CrossedBounds, AfiroWithAnUpperBoundBelowItsLowerBoundColdAndWarm)
{
    Env e;
    const int col = 5;
    const double crossed = -0.5, open = 1e30;
    for (int method : kMethods)
        for (int level : kLevels) {
            // Cold: modified before the first solve.
            KXmodel cold = afiro_model(e.env);
            ASSERT_EQ(KXmodifyUpperBounds(cold, 1, &col, &crossed), 0);
            expect_infeasible(cold, method, level, 0.5);
            KXdeleteModel(&cold);

            // Warm: solved, modified, solved again from what the first solve kept.
            KXmodel warm = afiro_model(e.env);
            ASSERT_EQ(solve(warm, method, level), KX_STATUS_BASIC_OPTIMAL);
            ASSERT_EQ(KXmodifyUpperBounds(warm, 1, &col, &crossed), 0);
            expect_infeasible(warm, method, level, 0.5);
            // A second solve of the unchanged infeasible model says the same.
            expect_infeasible(warm, method, level, 0.5);
            ASSERT_EQ(KXmodifyUpperBounds(warm, 1, &col, &open), 0);
            EXPECT_EQ(solve(warm, method, level), KX_STATUS_BASIC_OPTIMAL);
            double f = 0.0;
            EXPECT_EQ(KXgetInfo(warm, KX_DINFO_POBJ, &f), 0);
            EXPECT_TRUE(close_rel(f, kAfiroOpt)) << f;
            KXdeleteModel(&warm);
        }
}

TEST(CrossedBounds, NetlibModelsWithOneCrossedBound)
{
    Env e;
    struct Case {
        const char *name;
        double opt;
    };
    const Case cases[] = {{"adlittle", 2.2549496316E+05}, {"blend", -3.0812149846E+01}, {"sc50a", -6.4575077059E+01},
                          {"sc105", -5.2202061212E+01}, {"kb2", -1.7499001299E+03},     {"share2b", -4.1573224074E+02}};
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.name);
        int err = 0;
        KXmodel m = KXcreateModel(e.env, &err);
        const std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/" + cs.name + ".mps.gz";
        ASSERT_EQ(KXreadMPSFile(m, path.c_str(), 1), 0);
        ASSERT_EQ(solve(m, KX_METHOD_FREE, 254), KX_STATUS_BASIC_OPTIMAL);
        // The first column's lower bound goes 1 above its upper bound
        // (or above its lower bound when the column has no upper bound).
        const int j = 0;
        double lo = 0.0, up = 0.0;
        ASSERT_EQ(KXgetLowerBoundj(m, j, &lo), 0);
        ASSERT_EQ(KXgetUpperBoundj(m, j, &up), 0);
        const double lifted = (up < 1e30 ? up : std::max(lo, 0.0)) + 1.0;
        const double upper_now = up < 1e30 ? up : lifted - 1.0;
        if (up >= 1e30) {
            ASSERT_EQ(KXmodifyUpperBounds(m, 1, &j, &upper_now), 0);
        }
        ASSERT_EQ(KXmodifyLowerBounds(m, 1, &j, &lifted), 0);
        for (int method : kMethods)
            for (int level : kLevels) expect_infeasible(m, method, level, 1.0);
        ASSERT_EQ(KXmodifyLowerBounds(m, 1, &j, &lo), 0);
        ASSERT_EQ(KXmodifyUpperBounds(m, 1, &j, &up), 0);
        EXPECT_EQ(solve(m, KX_METHOD_FREE, 254), KX_STATUS_BASIC_OPTIMAL);
        double f = 0.0;
        EXPECT_EQ(KXgetInfo(m, KX_DINFO_POBJ, &f), 0);
        EXPECT_TRUE(close_rel(f, cs.opt)) << f;
        KXdeleteModel(&m);
    }
}

}  // namespace
