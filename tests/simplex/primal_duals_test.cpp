/* Duals and reduced costs of the primal simplex: the composite costs of
 * infeasible basic variables, pending dual changes, the full reduced-cost
 * recomputation, the slack duals at the end and the sanity warnings. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/list.h"
#include "lu/basis_recovery.h"
#include "simplex/lu_calls.h"
#include "simplex/primal.h"
#include "spx_fixture.h"

namespace {

/* min x + 2y  s.t.  x + y >= 3,  x - y <= 1,  y <= 4 (row 2) */
LpData small_lp()
{
    LpData d;
    d.m = 3;
    d.n = 2;
    d.c = {1, 2};
    d.b = {3, 1, 4};
    d.types = "GLL";
    d.lo = {0, 0};
    d.up = {1e30, 1e30};
    d.beg = {0, 2, 5};
    d.rows = {0, 1, 0, 1, 2};
    d.val = {1, 1, 1, -1, 1};
    return d;
}

struct PrimalDuals : SpxFixture {
    glp *g = nullptr;
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
    /* the instance on its slack basis, factorised, values computed */
    void slack_start()
    {
        set_int(KX_IPARAM_LP_SCALE, 0);
        load(small_lp());
        int err = 0;
        g = build(&err);
        ASSERT_NE(g, nullptr);
        std::vector<int> st(g->n + g->m, CBAS_LOWER);
        for (int i = 0; i < g->m; ++i) st[g->n + i] = i;
        ASSERT_EQ(plpini(g, st.data()), 0);
        ASSERT_EQ(KXI_spx_bupdate(g), 0);
        g->wfact = WFACT_NO;
        g->fiter = 0;
        ASSERT_EQ(pdrhs(g), 0);
    }
};

} // namespace

TEST_F(PrimalDuals, CompositeCostsAndPendingChanges)
{
    slack_start();
    g->bigM = 1e6;
    ASSERT_EQ(pcalcstat_pinf(g), 1); /* the >= row starts violated */
    ASSERT_EQ(pcalcrdc(g), 0);
    EXPECT_EQ(g->ystate, 1);
    /* slack basis: y is the composite cost of each slack; the violated
     * row's slack sits on the wrong side of its bound */
    int bad = -1;
    for (int i = 0; i < g->m; ++i) {
        const int v = g->rbas[i];
        const double x = g->xbas[i];
        const bool below = x < g->clb[v] - g->reps, above = x > g->cub[v] + g->reps;
        const double want = (g->cost[v] + (below ? -1e6 : 0.0) + (above ? 1e6 : 0.0)) / g->col[v].val[0];
        EXPECT_NEAR(g->ydual[g->rbas[i] - g->n], want, 1e-6 * (1.0 + std::fabs(want)));
        if (below || above) bad = i;
    }
    ASSERT_GE(bad, 0);
    /* the tolerance of the counts is scaled by bigM */
    EXPECT_DOUBLE_EQ(kxi_primal_dual_tol(g), g->ceps * 1e6);
    /* a pending dense change: entries within the scaled drop tolerance are
     * left out; a listed change is added whole */
    std::vector<double> y0(g->ydual, g->ydual + g->m);
    g->ystate = 2;
    g->binvi.nnz = -1;
    for (int i = 0; i < g->m; ++i) g->binvi.val[i] = 0.5 * g->aij_zerotol * g->bigM;
    ASSERT_EQ(pddual(g), 0);
    EXPECT_EQ(g->ystate, 1);
    for (int i = 0; i < g->m; ++i) EXPECT_EQ(g->ydual[i], y0[i]);
    g->ystate = 2;
    g->binvi.nnz = 1;
    g->binvi.ind[0] = 1;
    g->binvi.val[0] = 1e-30;
    ASSERT_EQ(pddual(g), 0);
    EXPECT_EQ(g->ydual[1], y0[1] + 1e-30);
    g->binvi.nnz = 0;
    for (int i = 0; i < g->m; ++i) g->binvi.val[i] = 0.0;
}

TEST_F(PrimalDuals, FullReducedCostsAndDualsOfAnyObjective)
{
    capture_log();
    set_int(KX_IPARAM_LP_PRTFG, 1);
    slack_start();
    g->npinf = 0;
    /* a fixed nonbasic and a basic variable get 0; every rejection goes */
    g->cbas[1] = CBAS_FIXED;
    g->colflag[0] |= COLF_REJECTED;
    g->nrejcol = 1;
    std::vector<double> y = {1.0, 0.5, 0.0};
    std::vector<double> dj(g->n + g->m, 7.0);
    int nd = -1;
    ASSERT_EQ(pdrdc(g, g->n, g->m, g->cost, g->col, g->cbas, g->ceps, dj.data(), y.data(), &nd), 0);
    EXPECT_EQ(dj[1], 0.0);
    for (int i = 0; i < g->m; ++i) EXPECT_EQ(dj[g->n + i], 0.0);
    EXPECT_NEAR(dj[0], g->cost[0] - 1.0 - 0.5, 1e-15);
    EXPECT_EQ(nd, dj[0] < -g->ceps ? 1 : 0);
    EXPECT_EQ(g->nrejcol, 0);
    EXPECT_FALSE(g->colflag[0] & COLF_REJECTED);
    EXPECT_TRUE(logged("unrejected col 0, total: 0, pdevex("));
    /* on the slack basis the duals of any objective are its slack costs:
     * zero, so the reduced costs are the costs */
    g->cbas[1] = CBAS_LOWER;
    ASSERT_EQ(kxi_calc_dual(g, dj.data(), g->cost, &nd), 0);
    EXPECT_EQ(dj[0], g->cost[0]);
    EXPECT_EQ(dj[1], g->cost[1]);
    EXPECT_EQ(nd, 0);
    for (int i = 0; i < g->m; ++i) EXPECT_EQ(g->rlist.val[i], 0.0);
}

TEST_F(PrimalDuals, SlackDualsAndSanityWarnings)
{
    capture_log();
    set_int(KX_IPARAM_LP_PRTFG, 1);
    load(small_lp());
    int err = 0;
    g = build(&err);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(psimplex(g), 0);
    ASSERT_EQ(g->xstat, XSTAT_OPT);
    EXPECT_NEAR(g->pobj, 4.0, 1e-9);
    /* the check bit writes nothing when the values already agree */
    lines.clear();
    g->prtfg |= 0x4000;
    ASSERT_EQ(precover(g), 0);
    EXPECT_FALSE(logged(" i="));
    g->dj[g->n] += 1.0;
    ASSERT_EQ(precover(g), 0);
    EXPECT_TRUE(logged(" i=     0, rdc[j]="));
    EXPECT_EQ(g->dj[g->n], g->ydual[0]);
    g->prtfg = 1;
    /* sanity: only final states are checked */
    lines.clear();
    g->xstat = XSTAT_ITERLIM;
    g->wfact = WFACT_REFACT;
    kxi_psanity(g);
    EXPECT_TRUE(lines.empty());
    g->xstat = XSTAT_OPT;
    kxi_psanity(g);
    EXPECT_TRUE(logged("WARNING: unexpected value 'wfact=2, psize="));
    g->wfact = WFACT_NO;
}

TEST_F(PrimalDuals, ZeroReducedCostListSortsAndDisplays)
{
    capture_log();
    set_int(KX_IPARAM_LP_PRTFG, 1);
    load(small_lp());
    int err = 0;
    g = build(&err);
    ASSERT_NE(g, nullptr);
    g->djnul = list_create(LISTCOUNT_T_MAX);
    ASSERT_NE(g->djnul, nullptr);
    for (int j : {3, 0, 2}) list_append(g->djnul, lnode_create(&g->dj[j]));
    list_sort(g->djnul, kxi_sort_djlist);
    std::vector<long> order;
    for (lnode_t *nd = list_first(g->djnul); nd; nd = list_next(g->djnul, nd))
        order.push_back(static_cast<double *>(lnode_get(nd)) - g->dj);
    EXPECT_EQ(order, (std::vector<long>{0, 2, 3}));
    lines.clear();
    kxi_disp_djnul(g);
    std::string all;
    for (const auto &l : lines) all += l;
    EXPECT_EQ(all, "\ndjlist[]={0,2,3,} //|djlist|=3\n");
}
