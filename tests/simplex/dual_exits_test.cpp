/* Ends of a dual run: a breakdown of every row choice hands over to the
 * primal (or ends with code 3), a stop from run control gives code 9, and
 * the exit steps hold on each. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simplex/dual.h"
#include "simplex/splex_pam.h"
#include "afiro_lp.h"

namespace {

struct DualExits : SpxFixture {
    glp *g = nullptr;
    int calls = 0, stop_after = -1;
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
    static int progress(KXmodel, int, void *data)
    {
        DualExits *t = static_cast<DualExits *>(data);
        return ++t->calls > t->stop_after ? 1 : 0;
    }
    void build_afiro()
    {
        load(afiro_lp());
        int err = 0;
        g = build(&err);
        ASSERT_NE(g, nullptr) << err;
        g->prtfg = 2;
        capture_log();
        ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_SOLVER_USECUTOFFVAL, 1), 0);
    }
    void expect_exit(const char *what, bool restored)
    {
        EXPECT_EQ(g->nrejcol, 0) << what;
        EXPECT_EQ(g->nexcol, 0) << what;
        EXPECT_EQ(g->rejrow.nnz, 0) << what;
        EXPECT_EQ(g->npshift, 0) << what;
        for (int j = 0; j < g->n + g->m; ++j) {
            EXPECT_EQ(g->clb[j], g->clb0[j]) << what << " " << j;
            EXPECT_EQ(g->cub[j], g->cub0[j]) << what << " " << j;
        }
        int use = -1;
        KXgetModelIntParameter(model, KX_IPARAM_SOLVER_USECUTOFFVAL, &use);
        EXPECT_EQ(use, 0) << what;
        if (restored) {
            EXPECT_EQ(g->ceps, ceps) << what;
            EXPECT_EQ(g->opttol, opttol) << what;
        }
    }
    double ceps = 0.0, opttol = 0.0;
};

} // namespace

TEST_F(DualExits, NoUsablePivotInAnyRow)
{
    /* every pivot is below the tolerance: each row is rejected in turn and
     * the run never ends in a verdict on them */
    const struct {
        int dpswitch, mip;
        int code, xstat;
    } cases[] = {{1, 0, 0, XSTAT_SWITCH}, {5, 0, 3, -1}, {1, 1, 3, -1}};
    for (const auto &c : cases) {
        build_afiro();
        g->dpswitch = c.dpswitch;
        model->SplexPam->mip_mode = c.mip;
        ceps = g->ceps;
        opttol = g->opttol;
        g->pvteps = g->pvteps0 = g->max_pivtol = 1e20;
        const int code = dsimplex(g);
        EXPECT_EQ(code, c.code) << c.dpswitch << " " << c.mip;
        if (c.xstat >= 0) {
            EXPECT_EQ(g->xstat, c.xstat);
            EXPECT_EQ(g->dpswitch, c.dpswitch + 1);
        }
        EXPECT_NE(g->xstat, XSTAT_INF);
        EXPECT_EQ(g->niter, 0.0);
        expect_exit("no pivot", code != 0);
        freeglp(g);
        g = nullptr;
        KXdeleteModel(&model);
        int err = 0;
        model = KXcreateModel(env, &err);
        ASSERT_NE(model, nullptr);
        lines.clear();
    }
}

TEST_F(DualExits, StopFromRunControl)
{
    build_afiro();
    ASSERT_EQ(KXsetModelDouParameter(model, KX_DPARAM_CALLBACKFREQ, 0.0), 0);
    g->model->SplexPam->callbackfreq = 0.0;
    ASSERT_EQ(KXsetCallback(model, progress, this), 0);
    stop_after = 3;
    ceps = g->ceps;
    opttol = g->opttol;
    EXPECT_EQ(dsimplex(g), 9);
    EXPECT_GT(calls, stop_after);
    EXPECT_GT(g->niter, 0.0);
    EXPECT_TRUE(logged("\nWarning: user break (stat = 1)."));
    expect_exit("code 9", true);
    /* the same instance goes on to the optimum once run control lets it */
    stop_after = 1 << 30;
    EXPECT_EQ(dsimplex(g), 0);
    EXPECT_EQ(g->xstat, XSTAT_OPT);
    expect_exit("code 0", true);
}
