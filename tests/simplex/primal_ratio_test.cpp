/* Harris ratio tests of the primal simplex on hand-set basis positions. */
#include <gtest/gtest.h>

#include <vector>

#include "simplex/primal.h"
#include "spx_fixture.h"

namespace {

struct PrimalRatio : SpxFixture {
    glp *g = nullptr;
    void SetUp() override
    {
        SpxFixture::SetUp();
        /* 12 rows, one column: enough positions and variables for the cases */
        LpData d;
        d.m = 12;
        d.n = 1;
        d.c = {1};
        d.b.assign(12, 1.0);
        d.types = std::string(12, 'L');
        d.lo = {0};
        d.up = {1e30};
        d.beg = {0, 1};
        d.rows = {0};
        d.val = {1.0};
        load(d);
        int err = 0;
        g = build(&err);
        ASSERT_NE(g, nullptr);
        /* every position basic at 1 with bounds [0, 10], state 'N' */
        for (int i = 0; i < g->m; ++i) {
            g->rbas[i] = g->n + i;
            g->xbas[i] = 1.0;
            g->clb[g->n + i] = 0.0;
            g->cub[g->n + i] = 10.0;
            g->rhsf[i] = 'N';
        }
    }
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
    /* sparse column of (position, value) entries */
    void column(const std::vector<std::pair<int, double>> &e)
    {
        g->pivcol.nnz = static_cast<int>(e.size());
        for (size_t k = 0; k < e.size(); ++k) {
            g->pivcol.ind[k] = e[k].first;
            g->pivcol.val[k] = e[k].second;
        }
    }
    int run2(double *mrat)
    {
        return ratio2(g, g->m, &g->pivcol, g->xbas, g->rhsf, 1e-7, 1e-9, g->infinity, g->iscratch, g->dscratch, mrat, 0);
    }
    void expect_scratch_clear()
    {
        for (int i = 0; i < g->n + g->m; ++i) {
            ASSERT_EQ(g->iscratch[i], 0);
            ASSERT_EQ(g->dscratch[i], 0.0);
        }
    }
};

} // namespace

TEST_F(PrimalRatio, LargestMagnitudeAmongEqualRatiosAndListIndex)
{
    /* positions 7 and 3 with xbas 2 and 5: ratios 1 and 1 */
    g->xbas[7] = 2.0;
    g->xbas[3] = 5.0;
    column({{7, 2.0}, {3, 5.0}});
    double mrat = 0.0;
    EXPECT_EQ(run2(&mrat), 1); /* the list index, not position 3 */
    EXPECT_EQ(g->nrat, 2);
    EXPECT_DOUBLE_EQ(mrat, 1.0);
    expect_scratch_clear();
}

TEST_F(PrimalRatio, NoLimitingEntry)
{
    double mrat = 0.0;
    column({});
    EXPECT_EQ(run2(&mrat), -2);
    EXPECT_EQ(mrat, g->infinity);
    /* negative alpha against an infinite upper bound, and a free variable */
    g->cub[g->n + 2] = g->infinity;
    g->clb[g->n + 4] = -g->infinity;
    g->cub[g->n + 4] = g->infinity;
    g->rhsf[4] = 'F';
    column({{2, -1.0}, {4, 1.0}});
    EXPECT_EQ(run2(&mrat), -2);
    /* phase 1: only 'B' with positive and 'A' with negative alpha */
    g->rhsf[5] = 'B';
    g->rhsf[6] = 'A';
    column({{5, 1.0}, {6, -1.0}});
    EXPECT_EQ(ratio1(g, g->m, &g->pivcol, g->xbas, g->rhsf, 1e-7, 1e-9, g->infinity, g->iscratch, g->dscratch, &mrat,
                     0),
              -2);
    expect_scratch_clear();
}

TEST_F(PrimalRatio, SmallestIndexRuleUsesTheChosenRatio)
{
    g->ppartial = -1;
    struct Case {
        std::vector<std::tuple<int, double, int, double>> cand; /* position, alpha, variable, xbas */
        int chosen;
        double ratio;
    } cases[] = {
        {{{0, 1.0, 9, 1.0}, {1, 3.0, 4, 3.0}, {2, 2.0, 1, 2.0}}, 1, 1.0},
        {{{0, 1.0, 2, 1.0}, {1, 3.0, 7, 3.3}}, 0, 1.0},
    };
    for (auto &c : cases) {
        std::vector<std::pair<int, double>> e;
        for (auto &[pos, a, var, x] : c.cand) {
            g->rbas[pos] = var;
            g->clb[var] = 0.0;
            g->cub[var] = 10.0;
            g->xbas[pos] = x;
            e.push_back({pos, a});
        }
        column(e);
        double mrat = 0.0;
        /* wide tolerance so that every candidate lies within the bound */
        const int k =
            ratio2(g, g->m, &g->pivcol, g->xbas, g->rhsf, 0.5, 1e-9, g->infinity, g->iscratch, g->dscratch, &mrat, 0);
        EXPECT_EQ(k, c.chosen);
        EXPECT_DOUBLE_EQ(mrat, c.ratio);
        expect_scratch_clear();
    }
}

TEST_F(PrimalRatio, RandomPickAfterRepeatedRestoresIsReproducible)
{
    std::vector<std::pair<int, double>> e;
    for (int i = 0; i < 8; ++i) e.push_back({i, 1.0});
    column(e);
    g->nused = 6;
    KXsetRGSeed(g->rg, 77);
    std::vector<int> first;
    for (int r = 0; r < 5; ++r) {
        double mrat = 0.0;
        first.push_back(run2(&mrat));
        EXPECT_EQ(g->nrat, 0);
        expect_scratch_clear();
    }
    KXsetRGSeed(g->rg, 77);
    for (int r = 0; r < 5; ++r) {
        double mrat = 0.0;
        EXPECT_EQ(run2(&mrat), first[r]);
    }
}

TEST_F(PrimalRatio, RowChoiceRetriesBelowThePivotTolerance)
{
    /* the entering column 0 has no upper bound, so no bound swing */
    g->pivj = 0;
    g->pvteps = 1e-8;
    struct Case {
        const char *what;
        std::vector<std::pair<int, double>> col;
        int npinf, fiter;
        double min_pivtol;
        int pivi;        /* expected result */
        bool mrat_inf;   /* mrat = infinity */
        double pivcoe2;  /* the entry the relaxed retry found */
    } cases[] = {
        {"empty, phase 1", {}, 1, 0, 1e-11, -3, true, 0.0},
        {"empty, phase 2", {}, 0, 0, 1e-11, -2, true, 0.0},
        {"tiny pivot, phase 1", {{3, 1e-10}}, 1, 0, 1e-11, -3, true, 1e-10},
        {"tiny pivot, phase 2, updates held", {{3, 1e-10}}, 0, 1, 1e-11, -2, true, 1e-10},
        {"tiny pivot, phase 2, fresh, accepted", {{3, 1e-10}}, 0, 0, 1e-11, 3, false, 1e-10},
        {"tiny pivot, phase 2, fresh, refused", {{3, 1e-10}}, 0, 0, 1e-9, -3, true, 1e-10},
        {"usable pivot", {{3, 1e-10}, {5, 0.5}}, 0, 1, 1e-11, 5, false, 0.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        column(c.col);
        g->npinf = c.npinf;
        g->fiter = c.fiter;
        g->min_pivtol = c.min_pivtol;
        g->pivcoe2 = g->pivrat = 7.0;
        EXPECT_EQ(pchuzr2(g), c.pivi);
        EXPECT_EQ(g->mrat == g->infinity, c.mrat_inf) << g->mrat;
        EXPECT_EQ(g->pivcoe2, c.pivcoe2);
        if (c.pivcoe2 == 0.0) { EXPECT_EQ(g->pivrat, 0.0); }
        expect_scratch_clear();
    }
}
