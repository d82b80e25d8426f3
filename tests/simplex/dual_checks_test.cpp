/* Verdicts of the dual simplex and their distrust: the final resolution on
 * scripted end states, the objective unscaled for a cutoff, the end of the
 * single-phase method at a loosened tolerance, and a breakdown of the row
 * copy in the middle of a run. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "simplex/dual.h"
#include "simplex/lu_calls.h"
#include "simplex/splex_pam.h"
#include "afiro_lp.h"

namespace {

const double kAfiroOpt = -464.7531428571;

struct DualChecks : SpxFixture {
    glp *g = nullptr;
    void TearDown() override
    {
        kxi_dual_set_refact_hook(nullptr, nullptr);
        freeglp(g);
        SpxFixture::TearDown();
    }
    /* afiro solved to its optimum, on a fresh factor, tracing on */
    void solved_afiro()
    {
        load(afiro_lp());
        capture_log();
        int err = 0;
        g = build(&err);
        ASSERT_NE(g, nullptr) << err;
        ASSERT_EQ(dsimplex(g), 0);
        ASSERT_EQ(g->xstat, XSTAT_OPT);
        ASSERT_EQ(KXI_lu_eta_size(g), 0);
        g->prtfg = 2;
        lines.clear();
    }
};

} // namespace

TEST_F(DualChecks, FinalResolutionOfScriptedEndStates)
{
    solved_afiro();
    /* a column at a lower bound: moved off it when the bound is cut */
    int low = -1;
    for (int j = 0; j < g->n && low < 0; ++j)
        if (g->cbas[j] == CBAS_LOWER && g->clb[j] != g->cub[j]) low = j;
    ASSERT_GE(low, 0);
    const struct {
        const char *what;
        int xstat, perturb, dphase, dpswitch, cutlow;
        int code, xstat_out, dpswitch_out;
        const char *line;
    } cases[] = {
        {"optimal on shifted costs", XSTAT_OPT, 1, 2, 1, 0, 0, XSTAT_SWITCH, 2,
         "\nEnding perturbation. wfact=0, stat=7, npinf=0"},
        {"infeasible on shifted costs", XSTAT_INF, 1, 2, 1, 0, 0, XSTAT_SWITCH, 2,
         "\nEnding perturbation. wfact=0, stat=7, npinf=0"},
        {"infeasible on shifted costs, too many hand-overs", XSTAT_INF, 1, 2, 51, 0, 3, XSTAT_INF, 51, nullptr},
        {"optimal, true costs", XSTAT_OPT, 0, 2, 1, 0, 0, XSTAT_OPT, 1, nullptr},
        {"single-phase optimum on a cut lower bound", XSTAT_OPT, 0, 3, 1, 1, 0, XSTAT_SWITCH, 2,
         "\nWarning: some nonbasics are at artificial bounds. (stat = 7)"},
    };
    for (const auto &c : cases) {
        lines.clear();
        g->xstat = c.xstat;
        g->perturb = c.perturb;
        g->dphase = c.dphase;
        g->dpswitch = c.dpswitch;
        g->wfact = WFACT_NO;
        const double lb = g->clb[low];
        if (c.cutlow) g->clb[low] = -g->bndinf;
        EXPECT_EQ(kxi_dual_final(g), c.code) << c.what;
        EXPECT_EQ(g->xstat, c.xstat_out) << c.what;
        EXPECT_EQ(g->dpswitch, c.dpswitch_out) << c.what;
        if (c.code == 0) { EXPECT_EQ(g->perturb, 0) << c.what; }
        if (c.line) { EXPECT_TRUE(logged(c.line)) << c.what; }
        if (c.xstat_out == XSTAT_OPT) { EXPECT_NEAR(g->dobj, kAfiroOpt, 1e-6 * 465) << c.what; }
        if (c.cutlow) {
            EXPECT_EQ(g->cbas[low], CBAS_FREE) << c.what;
            g->cbas[low] = CBAS_LOWER;
            g->clb[low] = lb;
        } else {
            EXPECT_FALSE(logged("artificial bounds")) << c.what;
        }
    }
}

TEST_F(DualChecks, InfeasibilityOnAnIllConditionedBasisIsNotTrusted)
{
    /* the Markowitz threshold is raised by 0.02 while it is at most 0.88 */
    for (const double thr : {0.5, 0.88, 0.89}) {
        solved_afiro();
        ASSERT_EQ(KXI_lu_set_dpar(g, 1103, thr), 0);
        g->mkweps = thr;
        /* an empty basic column: the factor fails and the basis counts as
         * hopelessly conditioned */
        int r = -1;
        for (int i = 0; i < g->m && r < 0; ++i)
            if (g->rbas[i] < g->n) r = i;
        ASSERT_GE(r, 0);
        const int j = g->rbas[r];
        const int len = g->col[j].len;
        g->col[j].len = 0;
        KXI_lu_fact(g);
        g->col[j].len = len;
        const int st = KXI_lu_stat(g);
        ASSERT_TRUE(st == 1 || st == 3) << st;
        g->xstat = XSTAT_INF;
        g->perturb = 0;
        g->dpswitch = 2;
        const double reps = g->reps;
        EXPECT_EQ(kxi_dual_final(g), 0);
        EXPECT_GT(g->cond1est_B, 1e15);
        EXPECT_EQ(g->xstat, XSTAT_SWITCH);
        EXPECT_EQ(g->dpswitch, 4); /* the distrust and the hand-over each count */
        EXPECT_TRUE(logged("\nWARNING: ignoring infeasibility signal, set xstat:7"));
        for (int i = 0; i < g->m; ++i) EXPECT_EQ(g->rbas[i], g->n + i) << "slack basis " << i;
        double v = 0.0;
        ASSERT_EQ(KXI_lu_get_dpar(g, 1103, &v), 0);
        EXPECT_DOUBLE_EQ(v, thr <= 0.88 ? thr + 0.02 : thr) << thr;
        if (10.0 * reps <= g->max_feastol) { EXPECT_DOUBLE_EQ(g->reps, 10.0 * reps); }
        freeglp(g);
        g = nullptr;
        KXdeleteModel(&model);
        int err = 0;
        model = KXcreateModel(env, &err);
        ASSERT_NE(model, nullptr);
    }
}

TEST_F(DualChecks, CutoffOnAScaledObjectiveGoesOnUnscaled)
{
    /* the costs carry a tiny objective scale: the slack basis looks dual
     * feasible and past a cutoff of -1000, but not once divided by the
     * scale, so the run unscales and goes on; the exit puts the scale back */
    load(afiro_lp());
    capture_log();
    set_int(KX_IPARAM_LP_PRTFG, 2);
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_SOLVER_USECUTOFFVAL, 1), 0);
    ASSERT_EQ(KXsetModelDouParameter(model, KX_DPARAM_SOLVER_CUTOFFVAL, -1000.0), 0);
    int err = 0;
    g = build(&err);
    ASSERT_NE(g, nullptr);
    const double scale = std::ldexp(1.0, -40);
    for (int j = 0; j < g->n; ++j) g->cost[j] *= scale; /* exact: a power of two */
    g->oscal *= scale;
    const double oscal = g->oscal;
    std::vector<double> cost(g->cost, g->cost + g->n);
    EXPECT_EQ(dsimplex(g), 0);
    EXPECT_EQ(g->xstat, XSTAT_CUTOFF);
    EXPECT_GT(g->niter, 0.0);                       /* it did not stop on the slack basis */
    EXPECT_LE(g->dobj, kAfiroOpt + 1e-6 * 465);     /* a valid bound */
    EXPECT_GT(g->dobj, -1000.0);
    EXPECT_EQ(g->oscal, oscal);
    for (int j = 0; j < g->n; ++j) EXPECT_EQ(g->cost[j], cost[j]) << j;
    /* reduced costs are back on the scaled objective */
    for (int j = 0; j < g->n; ++j) EXPECT_LE(std::fabs(g->dj[j]), 1e3 * scale) << j;
    EXPECT_TRUE(logged("\nWarning: stopping at cutoff obj="));
    int use = -1;
    KXgetModelIntParameter(model, KX_IPARAM_SOLVER_USECUTOFFVAL, &use);
    EXPECT_EQ(use, 0);
}

TEST_F(DualChecks, SinglePhaseEndAtALoosenedTolerance)
{
    /* primal and dual feasible with the true costs, ceps raised tenfold:
     * optimal only when dual feasible at the entry tolerance as well */
    solved_afiro();
    drecover(g, g->dj); /* back to the working sign of the slacks */
    int j = -1;
    for (int k = 0; k < g->n && j < 0; ++k)
        if (g->cbas[k] == CBAS_LOWER && g->clb[k] != g->cub[k]) j = k;
    ASSERT_GE(j, 0);
    const double ceps_in = g->ceps;
    for (const double d : {-2.0 * ceps_in, 0.0}) {
        g->xstat = XSTAT_CONT;
        g->dphase = 3;
        g->perturb = 0;
        g->npinf = g->ndinf = g->ncinf = 0;
        g->ceps = 10.0 * ceps_in;
        g->dj[j] = d;
        double dbound = 1000.0;
        check_progress_phase3(ceps_in, g, &dbound);
        EXPECT_EQ(g->xstat, d < 0.0 ? XSTAT_SWITCH : XSTAT_CONT) << d;
    }
}

namespace {

/* Spoils the column side of the row copy at the first refactorisation. */
void spoil_row_copy(glp *g, void *data)
{
    int *done = static_cast<int *>(data);
    if (*done) return;
    *done = 1;
    for (int j = 0; j < g->n; ++j)
        for (int e = 0; e < g->col[j].len; ++e) g->col[j].xref[e] = -1;
}

} // namespace

TEST_F(DualChecks, RowCopyBreakdownInARunHandsOver)
{
    for (const int mip : {0, 1}) {
        load(afiro_lp());
        capture_log();
        set_int(KX_IPARAM_LP_PRTFG, 1);
        int err = 0;
        g = build(&err);
        ASSERT_NE(g, nullptr);
        model->SplexPam->mip_mode = mip;
        int done = 0;
        kxi_dual_set_refact_hook(spoil_row_copy, &done);
        const int sw = g->dpswitch;
        const int code = dsimplex(g);
        kxi_dual_set_refact_hook(nullptr, nullptr);
        EXPECT_TRUE(logged("\nERROR: row update failed due to numerical issues")) << mip;
        EXPECT_NE(g->xstat, XSTAT_INF) << mip;
        if (mip) {
            EXPECT_EQ(code, 3);
        } else {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(g->xstat, XSTAT_SWITCH);
            EXPECT_EQ(g->dpswitch, sw + 2); /* the breakdown and the hand-over */
        }
        freeglp(g);
        g = nullptr;
        KXdeleteModel(&model);
        model = KXcreateModel(env, &err);
        ASSERT_NE(model, nullptr);
        lines.clear();
    }
}
