#include "simplex/bases.h"
#include "simplex/condest.h"
#include "simplex/lu_calls.h"
#include "spx_fixture.h"

namespace {

/* Two rows; column j has one entry d[j] in row j. */
LpData diag_lp(double d0, double d1)
{
    LpData d;
    d.m = 2;
    d.n = 2;
    d.c = {1, 1};
    d.b = {1, 1};
    d.types = "LL";
    d.lo = {0, 0};
    d.up = {1e30, 1e30};
    d.beg = {0, 1, 2};
    d.val = {d0, d1};
    d.rows = {0, 1};
    return d;
}

struct Condest : SpxFixture {
    glp *g = nullptr;
    void make(double d0, double d1)
    {
        load(diag_lp(d0, d1));
        set_int(KX_IPARAM_LP_SCALE, 0);
        ASSERT_EQ(KXsetModelDouParameter(model, KX_DPARAM_LU_EPS_PIVREL, 0.1), 0);
        g = build();
        ASSERT_NE(g, nullptr);
        capture_log();
        g->prtfg = 1;
    }
    void structural_basis()
    {
        g->cbas[0] = 0;
        g->cbas[1] = 1;
        g->cbas[2] = g->cbas[3] = -1;
        g->rbas[0] = 0;
        g->rbas[1] = 1;
        g->slackbas = 0;
    }
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
};

TEST_F(Condest, SlackBasisIsPerfectlyConditioned)
{
    make(1.0, 1e12);
    KXI_spx_set_biden(g, g->cbas, g->rbas);
    int fb = 0;
    EXPECT_EQ(kxi_check_condest(g, &fb), 0);
    EXPECT_EQ(g->cond1est_B, 1.0);
    EXPECT_EQ(g->bnorm1, 1.0);
    EXPECT_EQ(fb, 0);
    EXPECT_EQ(g->mkweps, 0.1);
}

TEST_F(Condest, IllConditionedBasisTightensThePivotTolerance)
{
    make(1.0, 1e12);
    structural_basis();
    int fb = 0;
    EXPECT_EQ(kxi_check_condest(g, &fb), 0);
    EXPECT_DOUBLE_EQ(g->cond1est_B, 1e12);
    EXPECT_EQ(g->bnorm1, 1e12);
    EXPECT_EQ(g->mkweps, 0.375);
    EXPECT_TRUE(logged("new mkweps:0.375"));
    EXPECT_EQ(fb, 0);
    EXPECT_EQ(g->cbas[0], 0);
}

TEST_F(Condest, UnusableBasisFallsBackToSlacks)
{
    make(1.0, 1e21);
    structural_basis();
    EXPECT_NE(kxi_check_condest(g, nullptr), 0); // never replaced without fallback
    EXPECT_EQ(g->cbas[0], 0);
    EXPECT_EQ(g->cbas[1], 1);
    g->reps = 1e-3;
    g->ceps = 1e-3;
    lines.clear();
    int fb = 0;
    EXPECT_EQ(kxi_check_condest(g, &fb), 0);
    EXPECT_EQ(fb, 1);
    EXPECT_EQ(g->cbas[2], 0);
    EXPECT_EQ(g->cbas[3], 1);
    EXPECT_LT(g->cbas[0], 0);
    EXPECT_EQ(g->cond1est_B, 1.0);
    EXPECT_EQ(g->reps, g->reps0);
    EXPECT_EQ(g->ceps, g->ceps0);
    EXPECT_TRUE(logged("\nWARNING: current basis is ill-conditioned, falling back to identity matrix (I)"));
}

TEST_F(Condest, FailedFactorisationGivesAHugeEstimate)
{
    make(1.0, 1.0);
    // both basic columns empty: singular
    g->col[0].len = 0;
    g->col[1].len = 0;
    structural_basis();
    KXI_lu_fact(g);
    const int st = KXI_lu_stat(g);
    ASSERT_TRUE(st == 1 || st == 3) << st;
    kxi_get_basis_cond1est(g);
    EXPECT_EQ(g->cond1est_B, 1e29);
}

} // namespace
