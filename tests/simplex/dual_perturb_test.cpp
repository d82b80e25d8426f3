/* Cost perturbation and progress checks of the dual simplex on an instance
 * of afiro with scripted statuses and reduced costs. */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "simplex/dual.h"
#include "simplex/lu_calls.h"
#include "afiro_lp.h"

namespace {

struct DualPerturb : SpxFixture {
    glp *g = nullptr;
    int N = 0;
    void SetUp() override
    {
        SpxFixture::SetUp();
        load(afiro_lp());
        capture_log();
        int err = 0;
        g = build(&err);
        ASSERT_NE(g, nullptr) << err;
        ASSERT_EQ(dlpini(g, nullptr), 0);
        N = g->n + g->m;
    }
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
    /* Nonbasic statuses cycling lower, upper, free, fixed over the
     * structural columns, all reduced costs zero, no shifts. */
    void script()
    {
        const int kinds[] = {CBAS_LOWER, CBAS_UPPER, CBAS_FREE, CBAS_FIXED};
        for (int j = 0; j < g->n; ++j) {
            g->cbas[j] = kinds[j % 4];
            g->dj[j] = 0.0;
            g->cshift[j] = 0.0;
        }
        for (int i = 0; i < g->m; ++i) {
            g->cbas[g->n + i] = i;
            g->rbas[i] = g->n + i;
            g->dj[g->n + i] = 0.0;
            g->cshift[g->n + i] = 0.0;
        }
    }
};

} // namespace

TEST_F(DualPerturb, StartRestartAndShiftSizes)
{
    script();
    g->dphase = 2;
    g->prtfg = 2;
    g->ceps = 1e-7;
    double scale = 1000.0;
    dperturb(g, &scale, 2);
    EXPECT_EQ(g->perturb, 1);
    EXPECT_EQ(scale, 500.0);
    EXPECT_TRUE(logged("Starting dual perturbation due to degeneracy... (toldeg-olddeg="));
    /* no reduced cost above tol: delta0 is clamped to 0.05 */
    const double delta = 0.0025 / N, tol = g->ceps;
    for (int j = 0; j < g->n; ++j) {
        const double c1 = (std::fabs(g->cost[j]) + 1.0) * delta;
        const double lo = N * c1 + tol, hi = (2 * N - 1) * c1 + tol;
        switch (g->cbas[j]) {
        case CBAS_LOWER:
            EXPECT_GE(g->cshift[j], lo * (1 - 1e-12)) << j;
            EXPECT_LE(g->cshift[j], hi * (1 + 1e-12)) << j;
            EXPECT_EQ(g->dj[j], g->cshift[j]);
            break;
        case CBAS_UPPER:
            EXPECT_LE(g->cshift[j], -lo * (1 - 1e-12)) << j;
            EXPECT_GE(g->cshift[j], -hi * (1 + 1e-12)) << j;
            EXPECT_EQ(g->dj[j], g->cshift[j]);
            break;
        case CBAS_FREE:
            EXPECT_GE(g->dj[j], -tol);
            EXPECT_LT(g->dj[j], tol);
            break;
        default: EXPECT_EQ(g->cshift[j], 0.0) << "fixed variable shifted " << j;
        }
    }
    for (int i = 0; i < g->m; ++i) EXPECT_EQ(g->cshift[g->n + i], 0.0); /* basic */
    /* a restart applies shifts again but never halves the scale */
    lines.clear();
    script();
    dperturb(g, &scale, 1);
    EXPECT_EQ(scale, 500.0);
    EXPECT_TRUE(logged("Restarting dual perturbation due to stalling... (nnoimp="));
    int shifted = 0;
    for (int j = 0; j < g->n; ++j) shifted += g->cshift[j] != 0.0;
    EXPECT_GT(shifted, 0);
}

TEST_F(DualPerturb, NoLinesBelowPrintLevelTwoAndPrePerturbation)
{
    script();
    g->dphase = 0;
    g->prtfg = 1;
    double scale = 8.0;
    g->umode |= 0x100;
    g->clb[1] = -1e30;
    dperturb(g, &scale, -1);
    EXPECT_EQ(scale, 4.0);
    EXPECT_FALSE(logged("pre-perturbation"));
    EXPECT_EQ(g->cshift[1], 0.0); /* no finite lower bound: not shifted */
    EXPECT_EQ(g->dj[1], 0.0);
    int shifted = 0;
    for (int j = 0; j < g->n; ++j) {
        if (g->cshift[j] == 0.0) continue;
        ++shifted;
        EXPECT_GT(g->cshift[j], 0.0);
        EXPECT_EQ(g->dj[j], g->cshift[j]);
    }
    EXPECT_GT(shifted, g->n / 2);
}

TEST_F(DualPerturb, ProgressChecksReact)
{
    script();
    g->prtfg = 1;
    g->xstat = XSTAT_CONT;
    double dbound = 1000.0;
    /* phase 1, dinfsum stuck, every iteration degenerate: the eleventh check
     * without progress perturbs for degeneracy and counts no stalling */
    g->dphase = 1;
    g->dinfsum = 5.0;
    g->dinfsumref = 5.0;
    g->ndegit = 40;
    g->ndegit_mark = 0;
    g->niter = 40;
    g->niter_mark = 0;
    for (int k = 0; k < 11; ++k) check_progress_phase1(g, &dbound);
    EXPECT_EQ(g->noimp, 11);
    EXPECT_EQ(g->perturb, 1);
    EXPECT_EQ(g->nbad, 0);
    EXPECT_EQ(dbound, 500.0);
    /* phase 2, objective falling at every check: the eleventh counts a
     * stalling episode */
    script();
    g->perturb = 0;
    g->dphase = 2;
    g->nworse = 0;
    g->nbad = 0;
    g->dpobj = 100.0;
    g->pobjref = 100.0;
    g->ratrange = g->ratrange0 = 5;
    for (int k = 0; k < 12; ++k) {
        g->dpobj -= 1.0;
        check_progress_phase2(g, &dbound);
    }
    EXPECT_EQ(g->nbad, 1);
    EXPECT_EQ(g->ratrange, 4); /* the factor looks at one pivot candidate less */
    EXPECT_EQ(g->perturb, 1);
    /* too many stalling episodes hand over */
    g->nbad = 4;
    g->noimp = 20;
    g->ndegit_mark = g->ndegit; /* no degenerate iterations since the mark */
    g->niter += 100;
    g->dphase = 1;
    g->dinfsumref = g->dinfsum;
    check_progress_phase1(g, &dbound);
    EXPECT_EQ(g->nbad, 5);
    EXPECT_EQ(g->xstat, XSTAT_SWITCH);
    EXPECT_TRUE(logged("badnum threshold reached (cnt=5).."));
    EXPECT_TRUE(logged("check progress have set stat=7."));
}

TEST_F(DualPerturb, FeasibilityTestsAtATolerance)
{
    script();
    g->dphase = 2;
    const double eps = 1e-6;
    EXPECT_EQ(check_if_feas_ceps(g, eps), 1);
    g->dj[1] = 2 * eps; /* at upper bound: infeasible in phases 1 and 2 */
    EXPECT_EQ(check_if_feas_ceps(g, eps), 0);
    g->dphase = 3; /* reduced costs keep their natural sign in every phase */
    EXPECT_EQ(check_if_feas_ceps(g, eps), 0);
    g->dphase = 2;
    g->dj[1] = 0.0;
    /* a fixed column is ignored by the first test, counted by the second */
    g->dj[3] = -1.0;
    g->clb[3] = g->cub[3] = 0.0;
    g->cbas[3] = CBAS_LOWER;
    EXPECT_EQ(check_if_feas_ceps(g, eps), 1);
    g->oscal = 1.0;
    EXPECT_EQ(check_un_oscal_red(g, eps), 0);
    g->oscal = 0.5;
    EXPECT_EQ(check_un_oscal_red(g, eps), 1);
}

TEST_F(DualPerturb, CheckRequestEndsThePerturbation)
{
    ASSERT_EQ(KXI_spx_bupdate(g), 0); /* factorise the starting basis */
    g->prtfg = 1;
    g->perturb = 1;
    for (int j = 0; j < N; ++j) g->cshift[j] = 0.5;
    g->wfact = WFACT_CHKOPT;
    compute_redcost(g);
    EXPECT_EQ(g->perturb, 0);
    int ends = 0;
    for (const auto &l : lines) ends += l.find("Ending perturbation") != std::string::npos;
    EXPECT_EQ(ends, 1);
    for (int j = 0; j < N; ++j) {
        EXPECT_EQ(g->cshift[j], 0.0);
        if (g->cbas[j] < 0) { EXPECT_NEAR(g->dj[j], g->cost[j] - 0.0, 1e-12) << j; } /* slack basis: y = 0 */
    }
    g->wfact = WFACT_NO;
}

TEST_F(DualPerturb, SinglePhaseClassification)
{
    script();
    g->dphase = 3;
    g->ceps = 1e-9;
    g->oscaleps = 0;
    const int j = 0; /* at lower, boxed */
    ASSERT_EQ(g->cbas[j], CBAS_LOWER);
    g->cub[j] = 5.0;
    g->dj[j] = -1.0;
    g->niter = 0;
    compute_dinfeas(g);
    EXPECT_EQ(g->cbas[j], CBAS_UPPER); /* before the first iteration: a bound move */
    EXPECT_EQ(g->cshift[j], 0.0);
    EXPECT_EQ(g->ndinf, 1);
    g->cbas[j] = CBAS_LOWER;
    g->niter = 7;
    g->perturb = 0;
    compute_dinfeas(g);
    EXPECT_EQ(g->cbas[j], CBAS_LOWER); /* afterwards: a shift in [1e-7, 1e-6) */
    EXPECT_GE(g->dj[j], 1e-7);
    EXPECT_LT(g->dj[j], 1e-6);
    EXPECT_DOUBLE_EQ(g->cshift[j], g->dj[j] + 1.0);
    EXPECT_EQ(g->perturb, 1);
    choose_dual_phase(g);
    EXPECT_EQ(g->dphase, 3); /* never left */
}

TEST_F(DualPerturb, SinglePhaseStallingRaisesCeps)
{
    script();
    g->prtfg = 1;
    g->xstat = XSTAT_CONT;
    g->dphase = 3;
    g->ceps = 1e-7;
    g->min_opttol = 1e-9;
    g->max_opttol = 1e-5;
    g->dpobj = g->pobjref = 10.0;
    g->pinfsum = g->pinfref = 1.0;
    g->dinfref = 1.0;
    g->npinf = g->npinf_prev = g->bestnpinf = 3;
    g->dinfsum = g->dinfsumref = 0.0;
    g->ndegit = g->ndegit_mark = 0; /* no degenerate iterations */
    g->niter = 50;
    g->niter_mark = 0;
    double dbound = 1000.0;
    for (int k = 0; k < 11; ++k) check_progress_phase3(1e-7, g, &dbound);
    EXPECT_EQ(g->nbad, 1);
    EXPECT_EQ(g->noimp, 0);
    EXPECT_DOUBLE_EQ(g->ceps, 1e-6);
    EXPECT_EQ(g->ceps0, g->ceps);
    EXPECT_EQ(g->perturb, 1);
    EXPECT_TRUE(logged("new ceps:1.000000e-06 (factor:1.000000e+01)"));
}
