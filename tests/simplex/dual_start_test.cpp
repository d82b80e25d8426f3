/* Start of a dual run: the crash basis, the pricing mode, the row copy
 * partition and an invalid given basis. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simplex/dual.h"
#include "simplex/splex_pam.h"
#include "spx_fixture.h"

namespace {

struct DualStart : SpxFixture {
    glp *g = nullptr;
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
    /* rows: 0  f + x + y <= 4   (f a free column singleton)
     *       1      x - y >= -2
     *       2      x + z <= 3   (z fixed at 1)
     * no equality row */
    void build_lp(int dphase = -1)
    {
        LpData d;
        d.m = 3;
        d.n = 4;
        d.sense = 1;
        d.c = {1.0, -1.0, 2.0, 0.5};
        d.b = {4.0, -2.0, 3.0};
        d.types = "LGL";
        d.lo = {-1e30, 0.0, 0.0, 1.0};
        d.up = {1e30, 1e30, 1e30, 1.0};
        d.beg = {0, 1, 4, 6, 7};
        d.rows = {0, 0, 1, 2, 0, 1, 2};
        d.val = {1.0, 1.0, 1.0, 1.0, 1.0, -1.0, 1.0};
        load(d);
        if (dphase >= 0) set_int(KX_IPARAM_SPLEX_DUAL_PHASE, dphase);
        int err = 0;
        g = build(&err);
        ASSERT_NE(g, nullptr) << err;
        g->prtfg = 1;
        capture_log();
    }
};

} // namespace

TEST_F(DualStart, CrashWithoutEqualityRowsPivotsOnlyFreeSingletons)
{
    build_lp();
    ASSERT_EQ(dlpini(g, nullptr), 0);
    EXPECT_TRUE(logged("\nCrashing an initial dual basis.."));
    EXPECT_TRUE(logged("\nPivoting in 1 superbasic columns."));
    EXPECT_EQ(g->cbas[0], 0); /* f basic in its row */
    EXPECT_EQ(g->rbas[0], 0);
    EXPECT_EQ(g->cbas[g->n + 0], CBAS_LOWER);
    EXPECT_EQ(g->cbas[1], CBAS_LOWER);
    EXPECT_EQ(g->cbas[2], CBAS_LOWER);
    EXPECT_EQ(g->cbas[3], CBAS_FIXED);
    EXPECT_EQ(g->rbas[1], g->n + 1);
    EXPECT_EQ(g->rbas[2], g->n + 2);
    EXPECT_EQ(g->slackbas, 0);
    for (int j = 0; j < g->n + g->m; ++j) EXPECT_EQ(g->iscratch[j], 0) << j;
}

TEST_F(DualStart, SinglePhaseMethodHasNoFreeColumn)
{
    build_lp(3);
    ASSERT_EQ(g->dphase, 3);
    ASSERT_EQ(dlpini(g, nullptr), 0);
    EXPECT_FALSE(logged("superbasic columns"));
    EXPECT_EQ(g->cbas[0], CBAS_LOWER);
    for (int i = 0; i < g->m; ++i) EXPECT_EQ(g->rbas[i], g->n + i);
}

TEST_F(DualStart, PricingModeFromTheRuleAndTheMipFlag)
{
    build_lp();
    const struct {
        int dprice, mip, want;
    } cases[] = {{-1, 0, 1}, {0, 0, 0}, {2, 0, 1}, {3, 0, 3}, {4, 0, 4}, {5, 0, 1}, {0, 1, 3}, {4, 1, 3}, {-1, 1, 3}};
    for (const auto &c : cases) {
        g->dprice = c.dprice;
        model->SplexPam->mip_mode = c.mip;
        ASSERT_EQ(dlpini(g, nullptr), 0);
        EXPECT_EQ(g->stpedg, c.want) << c.dprice << " " << c.mip;
    }
    model->SplexPam->mip_mode = 0;
}

TEST_F(DualStart, RowCopyPartitionByStatus)
{
    build_lp();
    ASSERT_EQ(dlpini(g, nullptr), 0);
    const int n = g->n;
    /* row 0 (f, x, y, its slack): all nonbasic and not fixed */
    g->cbas[0] = CBAS_FREE;
    g->cbas[1] = CBAS_LOWER;
    g->cbas[2] = CBAS_UPPER;
    g->cbas[n + 0] = CBAS_LOWER;
    /* row 2 (x basic there, z fixed, slack basic) */
    g->cbas[3] = CBAS_FIXED;
    g->cbas[n + 2] = 2;
    g->cbas[n + 1] = 1;
    /* row 2 gets x as basic: only basic or fixed entries */
    g->cbas[1] = 0;
    g->rbas[0] = 1;
    ASSERT_EQ(reset_nnb(g), 0);
    EXPECT_EQ(g->nnbrow[0], g->rowmat[0].len - 1); /* all but the basic x */
    EXPECT_EQ(g->nnbrow[2], 0);
    EXPECT_EQ(g->nnbrow[1], 1); /* y; x and the slack are basic */
    for (int i = 0; i < g->m; ++i) {
        const colrec &r = g->rowmat[i];
        for (int p = 0; p < r.len; ++p) {
            const int s = g->cbas[r.ind[p]];
            const bool good = s == CBAS_LOWER || s == CBAS_UPPER || s == CBAS_FREE;
            EXPECT_EQ(good, p < g->nnbrow[i]) << i << " " << p;
        }
    }
    EXPECT_EQ(check_row(g), 0);
    /* every entry nonbasic and not fixed: the whole row */
    g->cbas[1] = CBAS_LOWER;
    ASSERT_EQ(reset_nnb(g), 0);
    EXPECT_EQ(g->nnbrow[0], g->rowmat[0].len);
    EXPECT_EQ(check_row(g), 0);
}

TEST_F(DualStart, GivenBasisWithTheWrongCountIsPurged)
{
    build_lp();
    std::vector<int> B(static_cast<size_t>(g->n + g->m), CBAS_LOWER); /* no basic variable at all */
    ASSERT_EQ(dlpini(g, B.data()), 0);
    EXPECT_TRUE(logged("\nWARNING: dsetbas purging invalid initial basis, k2="));
    EXPECT_TRUE(logged("\nWARNING: and reverting back to identity matrix"));
    EXPECT_FALSE(logged("Crashing"));
    EXPECT_EQ(g->slackbas, 1);
    for (int i = 0; i < g->m; ++i) EXPECT_EQ(g->rbas[i], g->n + i);
}

TEST_F(DualStart, EqualityRowCrashTakesTheSingletonThatHelpsMost)
{
    /* row 0: a + b = 1 (two column singletons, costs 1 and -2), row 1:
     * c <= 5; without scaling */
    LpData d;
    d.m = 2;
    d.n = 3;
    d.sense = 1;
    d.c = {1.0, -2.0, 1.0};
    d.b = {1.0, 5.0};
    d.types = "EL";
    d.lo = {0.0, 0.0, 0.0};
    d.up = {1e30, 1e30, 1e30};
    d.beg = {0, 1, 2, 3};
    d.rows = {0, 0, 1};
    d.val = {1.0, 1.0, 1.0};
    set_int(KX_IPARAM_LP_SCALE, 0);
    load(d);
    int err = 0;
    g = build(&err);
    ASSERT_NE(g, nullptr) << err;
    ASSERT_EQ(dlpini(g, nullptr), 0);
    /* a entering would leave b more infeasible (H = -1); b entering (w = -2)
     * keeps a feasible (H = 0) */
    EXPECT_EQ(g->cbas[1], 0);
    EXPECT_EQ(g->rbas[0], 1);
    EXPECT_EQ(g->cbas[g->n + 0], CBAS_FIXED);
    EXPECT_EQ(g->cbas[0], CBAS_LOWER);
    EXPECT_EQ(g->rbas[1], g->n + 1); /* an inequality row keeps its slack */
    EXPECT_EQ(g->slackbas, 0);
    EXPECT_EQ(g->dj[0], 3.0);
    EXPECT_EQ(g->dj[1], 0.0);
    EXPECT_EQ(g->dj[g->n + 0], 2.0); /* the slack included */
    EXPECT_EQ(check_row(g), 0);
}
