/* Candidate lists of the dual row choice on a solved instance: the marks at
 * the tolerance band, the dense/sparse switch, merge or rebuild after a
 * refactorisation, the merge budget and the phase-1 statistics. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "lu/basis_recovery.h"
#include "simplex/dual.h"
#include "simplex/dual_rhscnd.h"
#include "simplex/lu_calls.h"
#include "simplex/tolerances.h"
#include "dual_fixture.h"

namespace {

struct DualLists : DualAfiro {
    void solved_afiro() { ASSERT_NO_FATAL_FAILURE(solve_afiro()); }
    void refactor(int reason)
    {
        g->wfact = reason;
        ASSERT_EQ(KXI_spx_bupdate(g), 0);
        double dbound = 1000.0;
        kxi_dual_recompute(g, reason, &dbound);
    }
};

} // namespace

TEST_F(DualLists, ValueOnTheBandEdge)
{
    solved_afiro();
    g->dphase = 2;
    const int i = 0, j = g->rbas[i];
    g->clb[j] = 1.0;
    g->cub[j] = 2.0;
    /* exactly on clb - reps: changed and infeasible for the update, but
     * neither counted nor an infeasibility of the statistics */
    g->xbas[i] = g->clb[j] - g->reps;
    g->rhsf[i] = '1';
    g->rhscndleft = 5;
    kxi_dual_mark_row(g, i);
    EXPECT_EQ(g->rhsf[i], '2');
    EXPECT_EQ(g->rhscndleft, 4);
    const int32_t before = g->ncinf = 0;
    rhsfull_phase2(g);
    EXPECT_EQ(g->ncinf, before);
    EXPECT_EQ(compute_pinfeas(g), 0);
    /* a hair further out counts */
    g->xbas[i] = g->clb[j] - 2.0 * g->reps;
    rhsfull_phase2(g);
    EXPECT_EQ(g->ncinf, 1);
    EXPECT_EQ(compute_pinfeas(g), 1);
    /* inside the band: '1'; a rejected row keeps its mark */
    g->xbas[i] = g->clb[j];
    kxi_dual_mark_row(g, i);
    EXPECT_EQ(g->rhsf[i], '1');
    g->rhsf[i] = '3';
    g->xbas[i] = -5.0;
    kxi_dual_mark_row(g, i);
    EXPECT_EQ(g->rhsf[i], '3');
    EXPECT_EQ(g->rhscndleft, 4);
    /* phase 1: a value of exactly ceps is marked '2' */
    g->dphase = 1;
    g->rlist.val[1] = g->ceps;
    kxi_dual_mark_row(g, 1);
    EXPECT_EQ(g->rhsf[1], '2');
    g->rlist.val[1] = 0.5 * g->ceps;
    kxi_dual_mark_row(g, 1);
    EXPECT_EQ(g->rhsf[1], '1');
}

TEST_F(DualLists, DenseSwitchAndRebuildOrMerge)
{
    solved_afiro();
    capture_log();
    g->prtfg = 1;
    const double limit = g->m * g->pcolal;
    /* an infeasible row, and a '3' mark no merge touches */
    const int i = 2, j = g->rbas[i];
    g->cub[j] = g->xbas[i] - 1.0;
    g->clb[j] = std::min(g->clb[j], g->cub[j]);
    auto refresh = [&](int reason, double mean) {
        g->pcolalv = mean;
        g->rhsf[i] = '3';
        refactor(reason);
    };
    /* mean exactly at the limit: sparse selection stays, the list merged */
    g->dpickrow = 0;
    ASSERT_EQ(g->dphase, 2);
    refresh(WFACT_REFACT, limit);
    EXPECT_EQ(g->dpickrow, 0);
    EXPECT_EQ(g->rhsf[i], '3');
    EXPECT_FALSE(logged("Switch to DENSE"));
    /* the only infeasible row is rejected: an empty list, reported */
    EXPECT_EQ(g->ncinf, 0);
    EXPECT_EQ(g->npinf, 1);
    EXPECT_TRUE(logged("\nWarning: pivot row candidate list is empty (2)"));
    /* just above: dense selection with its line, rows only counted */
    refresh(WFACT_REFACT, limit * (1.0 + 1e-12) + 1e-12);
    EXPECT_EQ(g->dpickrow, 1);
    char want[128];
    std::snprintf(want, sizeof want, "\nSwitch to DENSE selection of row (pcolal = %f, m=%d)", g->pcolalv, g->m);
    EXPECT_TRUE(logged(want)) << want;
    EXPECT_EQ(g->rhsf[i], '3');
    EXPECT_GE(g->ncinf, 1);
    /* back to sparse: the list is rebuilt, which re-marks the row */
    refresh(WFACT_REFACT, 0.5 * limit);
    EXPECT_EQ(g->dpickrow, 0);
    EXPECT_TRUE(logged("\nSwitch to SPARSE selection of row"));
    EXPECT_EQ(g->rhsf[i], '0');
    ASSERT_GE(g->ncinf, 1);
    EXPECT_EQ(g->clist[0], i);
    /* the single-phase method names the factor's update count instead */
    g->dphase = 3;
    refresh(WFACT_REFACT, 2.0 * limit);
    EXPECT_EQ(g->dpickrow, 1);
    EXPECT_TRUE(logged("\nSwitch to DENSE selection of row psize_=0"));
    g->dphase = 2;
    refresh(WFACT_REFACT, 0.5 * limit);
    EXPECT_EQ(g->dpickrow, 0);
    /* a new start rebuilds as well */
    refresh(WFACT_INIT, 0.5 * limit);
    EXPECT_EQ(g->rhsf[i], '0');
    EXPECT_EQ(g->mergeleft, g->maxmerge);
    EXPECT_EQ(g->rhscndleft, g->rhscndmax);
}

TEST_F(DualLists, MergeBudgetEndsInARefactorisationRequest)
{
    solved_afiro();
    capture_log();
    g->prtfg = 1;
    g->dphase = 2;
    g->dpickrow = 0;
    g->maxmerge = 2;
    rhspar_reset(g, 1);
    const int before = g->wfactcnt[WFACT_MAXDMERGE];
    for (int round = 1; round <= 3; ++round) {
        g->rhscndleft = -1; /* more than rhscndmax rows marked '2' */
        kxi_dual_list_upkeep(g);
        if (round < 3) {
            EXPECT_EQ(g->wfact, WFACT_NO) << round;
            EXPECT_EQ(g->mergeleft, 2 - round);
        }
    }
    EXPECT_EQ(g->wfact, WFACT_MAXDMERGE);
    EXPECT_EQ(g->wfactcnt[WFACT_MAXDMERGE], before + 1);
    EXPECT_TRUE(logged("WFACT_MAXDMERGE"));
    /* dense selection: the room may run far below zero, nothing happens */
    g->wfact = WFACT_NO;
    g->dpickrow = 1;
    g->mergeleft = 0;
    g->rhscndleft = -1000;
    kxi_dual_list_upkeep(g);
    EXPECT_EQ(g->wfact, WFACT_NO);
    EXPECT_EQ(g->mergeleft, 0);
}

TEST_F(DualLists, PhaseOneStatisticsOnlyClearTheRequest)
{
    solved_afiro();
    g->dphase = 1;
    g->npinf = 7;
    g->pinfsum = 3.5;
    g->tobj = 11.0;
    g->dpobj = 12.0;
    g->wfact = WFACT_CHKFSB;
    const int cnt = g->wfactcnt[WFACT_NO];
    compute_pinfeas(g);
    EXPECT_EQ(g->wfact, WFACT_NO);
    EXPECT_EQ(g->wfactcnt[WFACT_NO], cnt + 1);
    EXPECT_EQ(g->npinf, 7);
    EXPECT_EQ(g->pinfsum, 3.5);
    EXPECT_EQ(g->tobj, 11.0);
    EXPECT_EQ(g->dpobj, 12.0);
}

TEST_F(DualLists, RecomputationSetsTheFeasibilityToleranceFirst)
{
    /* the values are listed with the expanding scheme's next tolerance, or
     * with the base value; the condition-based tolerances are left alone */
    solved_afiro();
    const double r0 = g->reps0, step = 1e-3 * r0;
    struct Case {
        int expand;
        bool eps2cond;
        double want;
    } cases[] = {{1, false, 0.5 * r0 + step}, {0, false, r0}, {1, true, 0.5 * r0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "expand " << c.expand << " eps2cond " << c.eps2cond);
        g->expand = c.expand;
        g->pord = 0;
        g->reps = 0.5 * r0;
        g->repsstep = step;
        g->spxflags &= ~SPXF_EPS2COND;
        if (c.eps2cond) g->spxflags |= SPXF_EPS2COND;
        refactor(WFACT_REFACT);
        EXPECT_EQ(g->reps, c.want);
    }
    g->spxflags &= ~SPXF_EPS2COND;
    g->expand = 0;
}

TEST_F(DualLists, RejectedRowsReleasedWhenTheirCountdownEnds)
{
    solved_afiro();
    g->rhsf[0] = '3';
    g->rejrow.ind[0] = 0;
    g->rejrow.nnz = 1;
    g->rejrowflag = 2;
    g->wfact = WFACT_REFACT;
    ASSERT_EQ(KXI_spx_bupdate(g), 0);
    EXPECT_EQ(g->rejrow.nnz, 1); /* one refactorisation left */
    EXPECT_EQ(g->rejrowflag, 1);
    g->wfact = WFACT_REFACT;
    ASSERT_EQ(KXI_spx_bupdate(g), 0);
    EXPECT_EQ(g->rejrow.nnz, 0);
    EXPECT_EQ(g->rhsf[0], 'N');
    EXPECT_EQ(g->rejrowflag, 0);
}
