/* Duals and reduced costs of the primal simplex: the composite costs of
 * infeasible basic variables, pending dual changes, the full reduced-cost
 * recomputation, the slack duals at the end and the sanity warnings. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <utility>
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
    g->colflag[g->n + 1] |= COLF_REJECTED; /* a basic one too */
    g->nrejcol = 2;
    std::vector<double> y = {1.0, 0.5, 0.0};
    std::vector<double> dj(g->n + g->m, 7.0);
    int nd = -1;
    ASSERT_EQ(pdrdc(g, g->n, g->m, g->cost, g->col, g->cbas, g->ceps, dj.data(), y.data(), &nd), 0);
    EXPECT_EQ(dj[1], 0.0);
    for (int i = 0; i < g->m; ++i) EXPECT_EQ(dj[g->n + i], 0.0);
    EXPECT_NEAR(dj[0], g->cost[0] - 1.0 - 0.5, 1e-15);
    EXPECT_EQ(nd, dj[0] < -g->ceps ? 1 : 0);
    EXPECT_EQ(g->nrejcol, 0);
    for (int j = 0; j < g->n + g->m; ++j) EXPECT_FALSE(g->colflag[j] & COLF_REJECTED) << j;
    /* one line per column, in index order, with the count left */
    std::vector<std::string> want;
    for (const auto &[j, left] : {std::pair{0, 1}, std::pair{g->n + 1, 0}}) {
        char buf[120];
        std::snprintf(buf, sizeof buf, "\n%c%6d %8.0f : unrejected col %d, total: %d, pdevex(", kxi_trc_char(g),
                      g->nfact, g->niter, j, left);
        want.push_back(buf);
    }
    std::vector<std::string> got;
    for (const auto &l : lines)
        if (l.find("unrejected") != std::string::npos) got.push_back(l);
    ASSERT_EQ(got.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(got[k].rfind(want[k], 0), 0u) << got[k];
        EXPECT_EQ(got[k].back(), ')') << got[k];
    }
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

namespace {

/* y = B^-T c_B by a fresh solve of the current factorisation. */
std::vector<double> fresh_duals(glp *g)
{
    const int m = g->m;
    std::vector<double> y(m, 0.0);
    sparsv &in = g->bvec, &out = g->yvec;
    in.nnz = 0;
    in.flags = 0;
    out.flags = 0;
    for (int i = 0; i < m; ++i) {
        const double c = g->cost[g->rbas[i]];
        if (c == 0.0) continue;
        in.ind[in.nnz] = i;
        in.val[in.nnz++] = c;
    }
    if (in.nnz == 0) return y;
    EXPECT_EQ(KXI_lu_btran(g, &in, &out), 0);
    in.nnz = 0;
    if (out.nnz < 0) {
        for (int i = 0; i < m; ++i) y[i] = out.val[i];
    } else {
        for (int k = 0; k < out.nnz; ++k) y[out.ind[k]] = out.val[k];
    }
    return y;
}

} // namespace

TEST_F(PrimalDuals, DualsAtAnOptimalEndEqualAFreshSolve)
{
    /* whichever way the run kept its duals (recomputed under partial
     * pricing, updated through pending changes under reference weights),
     * at the optimal end they equal B^-T c_B, and the slack entries of dj
     * hold them */
    struct Setting {
        int pprice, ppartial;
    };
    const Setting settings[] = {{-1, 0}, {0, 1}, {0, 3}, {1, 0}, {2, 0}, {3, 0}};
    for (const char *name : {"afiro", "sc105", "share2b", "adlittle"}) {
        for (const Setting &s : settings) {
            SCOPED_TRACE(testing::Message() << name << " pprice " << s.pprice << " ppartial " << s.ppartial);
            KXdeleteModel(&model);
            int err = 0;
            model = KXcreateModel(env, &err);
            set_int(KX_IPARAM_SPLEX_PPRICING, s.pprice);
            set_int(KX_IPARAM_LP_PPARTIAL, s.ppartial);
            const std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz";
            ASSERT_EQ(KXreadMPSFile(model, path.c_str(), 0), 0);
            freeglp(g);
            g = build(&err);
            ASSERT_NE(g, nullptr);
            ASSERT_EQ(psimplex(g), 0);
            ASSERT_EQ(g->xstat, XSTAT_OPT);
            const std::vector<double> y = fresh_duals(g);
            for (int i = 0; i < g->m; ++i) {
                ASSERT_NEAR(g->ydual[i], y[i], 1e-9 * (1.0 + std::fabs(y[i]))) << "row " << i;
                ASSERT_EQ(g->dj[g->n + i], g->ydual[i]) << "row " << i;
            }
        }
    }
}

TEST_F(PrimalDuals, SlackDualsAreNotCopiedAfterInfeasibleUnboundedOrSwitchEnds)
{
    /* the copy of the duals into the slack entries of dj is made after an
     * optimal end only: after ends 3, 5 and 7 some slack entry still
     * differs from its dual (after the copy every one would equal it).  The
     * switch end comes from a per-iteration hook that asks for a
     * refactorisation again and again once a pivot is made. */
    struct Case {
        LpData d;
        bool refact_hook;
        int xstat;
    };
    const LpData small_max = lp2(-1, {3, 2}, "LLL", {4, 6, 3}, {1, 1, 1}, {1, 3, 0});
    const Case cases[] = {
        {lp2(1, {1, 1}, "LG", {1, 3}, {1, 1}, {1, 1}), false, XSTAT_INF},
        {lp2(-1, {1, 0}, "L", {1}, {1}, {-1}), false, XSTAT_UNB},
        {small_max, true, XSTAT_SWITCH},
        {small_max, false, XSTAT_OPT}, /* control: the optimal end copies them */
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.xstat);
        KXdeleteModel(&model);
        int err = 0;
        model = KXcreateModel(env, &err);
        set_int(KX_IPARAM_LP_SCALE, 0);
        load(c.d);
        freeglp(g);
        g = build(&err);
        ASSERT_NE(g, nullptr);
        if (c.refact_hook)
            g->dynobj = [](glp *h) {
                if (h->niter >= 1) h->wfact = WFACT_REFACT;
                return 0;
            };
        ASSERT_EQ(psimplex(g), 0);
        g->dynobj = nullptr;
        ASSERT_EQ(g->xstat, c.xstat);
        int differ = 0;
        for (int i = 0; i < g->m; ++i) differ += g->dj[g->n + i] != g->ydual[i];
        if (c.xstat == XSTAT_OPT) { EXPECT_EQ(differ, 0); }
        else { EXPECT_GT(differ, 0); }
    }
}
