/* Start of the primal simplex: thresholds, pricing choice, the given basis
 * and the crash basis. */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "simplex/primal.h"
#include "spx_fixture.h"

namespace {

/* Columns given as (row, value) lists. */
LpData lp(std::vector<double> c, std::string types, std::vector<double> b,
          std::vector<std::vector<std::pair<int, double>>> cols, std::vector<double> lo, std::vector<double> up)
{
    LpData d;
    d.m = static_cast<int>(b.size());
    d.n = static_cast<int>(c.size());
    d.c = c;
    d.b = b;
    d.types = types;
    d.lo = lo;
    d.up = up;
    d.beg = {0};
    for (auto &col : cols) {
        for (auto &e : col) {
            d.rows.push_back(e.first);
            d.val.push_back(e.second);
        }
        d.beg.push_back(static_cast<int>(d.rows.size()));
    }
    return d;
}

struct PrimalInit : SpxFixture {
    glp *g = nullptr;
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
    void make(const LpData &d)
    {
        capture_log();
        set_int(KX_IPARAM_LP_PRTFG, 1);
        set_int(KX_IPARAM_LP_SCALE, 0);
        load(d);
        int err = 0;
        g = build(&err);
        ASSERT_NE(g, nullptr) << err;
    }
};

const double INF = 1e30;

} // namespace

TEST_F(PrimalInit, ThresholdsAndPricingChoice)
{
    make(lp({1}, "L", {1}, {{{0, 1.0}}}, {0}, {INF}));
    g->ceps = 1e-7;
    g->pprice = -1;
    g->dpswitch = 1;
    ASSERT_EQ(plpini(g, nullptr), 0);
    EXPECT_EQ(g->candthr[1], std::ldexp(1.0, -23));
    EXPECT_EQ(g->candthr[58], std::ldexp(1.0, 34));
    EXPECT_TRUE(std::isinf(g->candthr[59]));
    EXPECT_EQ(g->stpedg, 0);
    g->dpswitch = 2;
    ASSERT_EQ(plpini(g, nullptr), 0);
    EXPECT_EQ(g->stpedg, 2);
}

TEST_F(PrimalInit, InequalityRowsGetBoundFlipsOnly)
{
    /* min -x - y, x + y <= 4 with x, y in [0, 1]: both flip, no column enters */
    make(lp({-1, -1}, "L", {4}, {{{0, 1.0}}, {{0, 1.0}}}, {0, 0}, {1, 1}));
    ASSERT_EQ(plpini(g, nullptr), 0);
    EXPECT_EQ(g->cbas[0], CBAS_UPPER);
    EXPECT_EQ(g->cbas[1], CBAS_UPPER);
    EXPECT_EQ(g->rbas[0], g->n);
    EXPECT_EQ(g->slackbas, 1);
}

TEST_F(PrimalInit, SingletonsEnterEqualityRows)
{
    /* row 0: free singleton x0 = 2; row 1: bounded singleton -x1 = 3 whose
     * sign does not match the residual (enters only in the second pass);
     * row 2: -x2 + x3 = 3, where the mismatched x2 comes first but the
     * matching x3 takes the row in the first pass */
    make(lp({0, 0, 0, 0}, "EEE", {2, 3, 3}, {{{0, 1.0}}, {{1, -1.0}}, {{2, -1.0}}, {{2, 1.0}}}, {-INF, 0, 0, 0},
            {INF, INF, INF, INF}));
    ASSERT_EQ(plpini(g, nullptr), 0);
    EXPECT_EQ(g->cbas[0], 0);
    EXPECT_EQ(g->rhsf[0], 'F');
    EXPECT_EQ(g->cbas[1], 1);
    EXPECT_NE(g->rhsf[1], 'F');
    EXPECT_EQ(g->cbas[3], 2);
    EXPECT_EQ(g->cbas[2], CBAS_LOWER);
    EXPECT_EQ(g->cbas[g->n + 2], CBAS_FIXED);
    EXPECT_EQ(g->slackbas, 0);
    EXPECT_EQ(psimplex(g), 0);
    EXPECT_EQ(g->xstat, XSTAT_INF);
}

TEST_F(PrimalInit, TriangularCrashOrderAndLongColumns)
{
    /* two length-2 columns sharing equality row 0: the higher index enters
     * first and takes row 0 (its largest entry) */
    make(lp({1, 1}, "EE", {1, 1}, {{{0, 1.0}, {1, 1.0}}, {{0, 2.0}, {1, 1.0}}}, {0, 0}, {INF, INF}));
    ASSERT_EQ(plpini(g, nullptr), 0);
    EXPECT_EQ(g->cbas[1], 0);
    EXPECT_LT(g->cbas[0], 0);
}

TEST_F(PrimalInit, LongColumnNeverEntersTriangularCrash)
{
    std::vector<std::pair<int, double>> col;
    for (int i = 0; i < 10; ++i) col.push_back({i, 1.0});
    make(lp({1}, std::string(10, 'E'), std::vector<double>(10, 1.0), {col}, {0}, {INF}));
    ASSERT_EQ(plpini(g, nullptr), 0);
    EXPECT_LT(g->cbas[0], 0);
}

TEST_F(PrimalInit, EmptyColumnWarningAndInvalidGivenBasis)
{
    /* the singleton x1 of the equality row enters in the crash */
    make(lp({-1, 1}, "E", {1}, {{}, {{0, 1.0}}}, {0, 0}, {INF, INF}));
    ASSERT_EQ(plpini(g, nullptr), 0);
    EXPECT_TRUE(logged("\nWARNING: 1 columns are empty (djmx:-1) *an xray may exist*."));
    EXPECT_EQ(g->rbas[0], 1);
    /* an invalid given basis falls back to the slack basis, with no crash */
    lines.clear();
    std::vector<int> bad(g->n + g->m, CBAS_LOWER);
    ASSERT_EQ(plpini(g, bad.data()), 0);
    EXPECT_TRUE(logged("\nWARNING: psetbas purging invalid initial basis, k2=0, m=1, #ncalls=-1"));
    EXPECT_TRUE(logged("\nWARNING: and reverting back to identity matrix"));
    EXPECT_FALSE(logged("Crashing an initial primal basis"));
    EXPECT_EQ(g->rbas[0], g->n);
    EXPECT_EQ(g->cbas[1], CBAS_LOWER);
    EXPECT_EQ(g->slackbas, 0);
}

TEST_F(PrimalInit, IllConditionedGivenBasisFallsBackToTheCrash)
{
    /* x in row 0 with 1e9, y in row 1 with 1e-9: a basis of both is valid
     * but its condition is about 1e18 */
    make(lp({1, 1}, "LL", {1, 1}, {{{0, 1e9}}, {{1, 1e-9}}}, {0, 0}, {INF, INF}));
    std::vector<int> given = {0, 1, CBAS_LOWER, CBAS_LOWER};
    ASSERT_EQ(plpini(g, given.data()), 0);
    EXPECT_TRUE(logged("Checking condest of B"));
    EXPECT_TRUE(logged("current basis is ill-conditioned"));
    EXPECT_EQ(g->slackbas, 1);
    EXPECT_EQ(g->rbas[0], g->n);
    EXPECT_EQ(g->rbas[1], g->n + 1);
    /* a well-conditioned given basis is kept */
    lines.clear();
    g->col[0].val[0] = 1.0;
    g->col[1].val[0] = 1.0;
    ASSERT_EQ(plpini(g, given.data()), 0);
    EXPECT_TRUE(logged("Checking condest of B"));
    EXPECT_FALSE(logged("ill-conditioned"));
    EXPECT_EQ(g->rbas[0], 0);
    EXPECT_EQ(g->rbas[1], 1);
}

TEST_F(PrimalInit, StartClearsCarriedStateAndExpandsTolerances)
{
    /* a crash basis differs from the slack basis the fallback is reset to */
    make(lp({0, 0}, "EL", {2, 3}, {{{0, 1.0}}, {{1, 1.0}}}, {-INF, 0}, {INF, 5}));
    const int m = g->m, n = g->n;
    ASSERT_NE(g->oldbas.cbas, nullptr);
    for (int j = 0; j < n + m; ++j) g->oldbas.cbas[j] = 7;
    ASSERT_EQ(plpini(g, nullptr), 0); /* allocates the perturbation arrays */
    for (int i = 0; i < m; ++i) {
        g->pertrhs[i] = 1.0;
        if (g->pertrhs_sav) g->pertrhs_sav[i] = 1.0;
        if (g->rlist.val) g->rlist.val[i] = 1.0;
    }
    for (int j = 0; j < n + m; ++j) g->oldbas.cbas[j] = 7;
    g->expand = 1;
    g->pord = 0;
    g->reps0 = 1e-6;
    ASSERT_EQ(plpini(g, nullptr), 0);
    EXPECT_EQ(g->cbas[0], 0); /* the free singleton took row 0 */
    for (int i = 0; i < m; ++i) {
        EXPECT_EQ(g->pertrhs[i], 0.0);
        if (g->pertrhs_sav) { EXPECT_EQ(g->pertrhs_sav[i], 0.0); }
        if (g->rlist.val) { EXPECT_EQ(g->rlist.val[i], 0.0); }
    }
    EXPECT_EQ(g->oldbas.cbas[0], CBAS_FREE);
    EXPECT_EQ(g->oldbas.cbas[1], CBAS_LOWER);
    for (int i = 0; i < m; ++i) EXPECT_EQ(g->oldbas.cbas[n + i], 0);
    EXPECT_TRUE(logged("as fallback basis"));
    /* expanding tolerances start from a hundredth of the primal one */
    EXPECT_DOUBLE_EQ(g->reps, 0.01 * g->reps0);
    EXPECT_DOUBLE_EQ(g->repsstep, 0.98 * g->reps0 / g->expperiod);
}
