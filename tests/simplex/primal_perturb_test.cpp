/* Progress control of the primal simplex: the perturbation of degenerate
 * basic values, the escalation events and the cycling threshold. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lu/basis_recovery.h"
#include "simplex/primal.h"
#include "spx_fixture.h"

namespace {

/* One row: x + y <= 0 with x in [0, ub]; the slack basis is degenerate. */
LpData one_row(double ub)
{
    LpData d;
    d.m = 1;
    d.n = 2;
    d.c = {1, 1};
    d.b = {0};
    d.types.assign(1, 'L');
    d.lo = {0, 0};
    d.up = {ub, 1e30};
    d.beg = {0, 1, 2};
    d.rows = {0, 0};
    d.val = {1, 1};
    return d;
}

struct PrimalPerturb : SpxFixture {
    glp *g = nullptr;
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
    void start(const LpData &d)
    {
        set_int(KX_IPARAM_LP_SCALE, 0);
        load(d);
        int err = 0;
        g = build(&err);
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(plpini(g, nullptr), 0);
        ASSERT_EQ(KXI_spx_bupdate(g), 0);
        g->wfact = WFACT_NO;
        g->fiter = 0;
        ASSERT_EQ(pdrhs(g), 0);
    }
};

} // namespace

TEST_F(PrimalPerturb, PerturbationMovesDegenerateValuesAndBooksTheRhs)
{
    start(one_row(1e30));
    ASSERT_EQ(g->m, 1);
    ASSERT_EQ(g->xbas[0], 0.0);
    g->ptval = 1e-4;
    g->npert = 0;
    /* with m = 1 the integer draw is 0: the move is 0.5 ptval u at most */
    ASSERT_EQ(pperturb0(g), 0);
    EXPECT_EQ(g->perturb, 1);
    EXPECT_EQ(g->npert, 1);
    EXPECT_EQ(g->ptval, 1e-4); /* the first perturbation keeps the size */
    const double moved = g->xbas[0];
    EXPECT_GT(moved, 0.0);
    EXPECT_LE(moved, 0.5e-4);
    /* the move is booked as a right-hand-side change: a recomputation on a
     * fresh factorisation gives the same value */
    EXPECT_NE(g->pertrhs[0], 0.0);
    g->fiter = 0;
    ASSERT_EQ(pdrhs(g), 0);
    EXPECT_NEAR(g->xbas[0], moved, 1e-15);
    /* a restart shrinks the size; ending the perturbation drops the change */
    ASSERT_EQ(pperturb0(g), 0);
    EXPECT_DOUBLE_EQ(g->ptval, 2e-5);
    g->perturb = 0;
    ASSERT_EQ(pdrhs(g), 0);
    EXPECT_EQ(g->xbas[0], 0.0);
    EXPECT_EQ(g->pertrhs[0], 0.0);
}

TEST_F(PrimalPerturb, ZeroUpperBoundIsNotMoved)
{
    /* make the basic variable a structural with cub 0 at its lower bound */
    start(one_row(0.0));
    const int v = g->rbas[0];
    g->cub[v] = 0.0;
    g->clb[v] = 0.0;
    g->xbas[0] = 0.0;
    g->ptval = 1e-4;
    ASSERT_EQ(pperturb0(g), 0);
    EXPECT_EQ(g->xbas[0], 0.0);
}

TEST_F(PrimalPerturb, EventsAndThresholds)
{
    start(one_row(1e30));
    int perturbed = 0;
    /* the eleventh event without improvement at ptval 1e-10 ends a running
     * perturbation instead of starting one */
    g->ptval = 1e-10;
    g->perturb = 1;
    g->noimp = 10;
    g->dpswitch = 0;
    g->maxoc = 0.0;
    EXPECT_EQ(pevent_noimp(g, &perturbed), 0);
    EXPECT_EQ(perturbed, 0);
    EXPECT_EQ(g->perturb, 0);
    EXPECT_EQ(g->wfact, WFACT_ENDPERT);
    /* above the threshold a perturbation starts */
    g->wfact = WFACT_NO;
    g->ptval = 1e-4;
    g->noimp = 10;
    EXPECT_EQ(pevent_noimp(g, &perturbed), 0);
    EXPECT_EQ(perturbed, 1);
    EXPECT_EQ(g->perturb, 1);
    EXPECT_EQ(g->noimp, 0);
    /* the cycling threshold: stop, or switch while one or two switches
     * were made */
    g->kcycle = 20;
    g->dpswitch = 0;
    EXPECT_EQ(pprogress(g), 3);
    g->dpswitch = 1;
    EXPECT_EQ(pprogress(g), 2);
    g->kcycle = 0;
    /* ceps never drops below its minimum on worse solutions */
    g->nworse = 3;
    g->tobj = 0.0;
    g->pinfnorm = 1.0;
    g->pobjref = -1e30;
    g->ceps = 2e-9;
    g->min_opttol = 1e-9;
    EXPECT_EQ(pevent_nworse(g, &perturbed), 0);
    EXPECT_EQ(g->ceps, 1e-9);
}

TEST_F(PrimalPerturb, BigMGrowthStopsAtTwoToThe52)
{
    start(one_row(1e30));
    g->bigM = 1e15;
    g->ceps = 1e-9;
    g->pobj = 1e12;
    g->pinfnorm = 0.0;
    g->pinfref = 1.0;
    g->dinfref = 1.0;
    g->pobjref = 1e12;
    g->kcycle = 0;
    EXPECT_EQ(pprogress(g), 0);
    EXPECT_EQ(g->bigM, 4503599627370496.0);
}
