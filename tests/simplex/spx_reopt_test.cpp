/* Reoptimisation of a resident instance and unscaled reoptimisation. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "model/model.h"
#include "simplex/int_lists.h"
#include "spx_solve_fixture.h"

using namespace spxtest;

namespace {

/* State of the instance when the solve entry starts its method. */
struct Seen {
    int calls = 0, xstat = 0, pord = -1, nfact = -1, wfact = -1, reopt = 0;
    double niter = -1;
    int wfactsum = -1;
    std::vector<int> cbas;
    int result = 0;
};
Seen g_seen;

int seen_phase1(glp *g)
{
    ++g_seen.calls;
    g_seen.xstat = g->xstat;
    g_seen.pord = g->pord;
    g_seen.nfact = g->nfact;
    g_seen.wfact = g->wfact;
    g_seen.niter = g->niter;
    g_seen.reopt = (g->spxflags & SPXF_REOPT) != 0;
    g_seen.wfactsum = 0;
    for (int c : g->wfactcnt) g_seen.wfactsum += c;
    g_seen.cbas.assign(g->cbas, g->cbas + g->n + g->m);
    g->xstat = XSTAT_OPT;
    return g_seen.result;
}

struct Reopt : SolveFixture {
    kxi_spx_solve_ops before{};
    bool hooked = false;
    void hook()
    {
        g_seen = Seen{};
        kxi_spx_solve_ops o = *kxi_spx_get_solve_ops();
        o.phase1 = seen_phase1;
        before = kxi_spx_set_solve_ops(&o);
        hooked = true;
    }
    void TearDown() override
    {
        if (hooked) kxi_spx_set_solve_ops(&before);
        SolveFixture::TearDown();
    }
};

} // namespace

TEST_F(Reopt, WarmStartAfterABoundChangeReachesTheColdObjective)
{
    read("afiro");
    set_int(KX_IPARAM_LP_PRINTLEVEL, 0);
    make_resident();
    g->pord = 1;
    ASSERT_EQ(kxi_spx_solve(g, model, -1), 0);
    ASSERT_EQ(g->xstat, XSTAT_OPT);
    /* a basic structural with a positive value gets half of it as its
     * upper bound */
    int col = -1;
    for (int j = 0; j < g->n && col < 0; ++j)
        if (g->cbas[j] >= 0 && !g->cneg[j] && g->xbas[g->cbas[j]] > 1e-3 && g->cub[j] >= 1e30) col = j;
    ASSERT_GE(col, 0);
    const double cs = g->cscal ? g->cscal[col] : 1.0;
    const double newub = 0.5 * g->xbas[g->cbas[col]] * cs;

    /* cold solve of the changed model */
    glp *resident = g;
    model->glp = nullptr;
    const int cols[] = {col};
    const double ubs[] = {newub};
    ASSERT_EQ(KXmodifyUpperBounds(model, 1, cols, ubs), 0);
    int err = 0;
    glp *cold = build(&err);
    ASSERT_NE(cold, nullptr) << err;
    cold->pord = 1;
    ASSERT_EQ(kxi_spx_solve(cold, model, -1), 0);
    ASSERT_EQ(cold->xstat, XSTAT_OPT);
    const double cold_obj = objval(cold), cold_iter = cold->niter;
    freeglp(cold);
    model->glp = resident;

    const double oldub = g->cub[col];
    for (int method : {1, 2}) {
        SCOPED_TRACE(method);
        /* each method starts from the optimum of the unchanged bound */
        g->cub[col] = oldub;
        g->xstat = XSTAT_OPT;
        ASSERT_EQ(KXsplexReoptimize(model, method), 0);
        /* the old bound lives in the instance only: its optimum violates
         * the model's bound, and the solve entry then reoptimises it on the
         * unscaled data, so the new bound goes in at the current scale */
        g->cub[col] = newub / (g->cscal ? g->cscal[col] : 1.0);
        g->xstat = XSTAT_OPT;
        ASSERT_EQ(KXsplexReoptimize(model, method), 0);
        ASSERT_EQ(model->glp, g);
        EXPECT_EQ(g->pord, method == 1 ? 0 : 1);
        EXPECT_EQ(g->xstat, XSTAT_OPT);
        EXPECT_TRUE(rel_close(objval(g), cold_obj, 1e-9)) << objval(g) << " vs " << cold_obj;
        EXPECT_GT(g->niter, 0);
        EXPECT_LT(g->niter, cold_iter);
    }
}

TEST_F(Reopt, RunStateResetAndLogLines)
{
    capture_log();
    read("afiro");
    set_int(KX_IPARAM_LP_PRINTLEVEL, 1);
    make_resident();
    hook();
    g->iusol = 1;
    /* a fixed structural and a fixed slack; a pending refactorisation mark */
    g->cbas[0] = CBAS_FIXED;
    g->cbas[g->n] = CBAS_FIXED;
    g->wfactcnt[3] = 4;
    g->crcflag = 1;
    g->nfact = 9;
    g->niter = 77;
    g->xstat = XSTAT_OPT;
    ASSERT_EQ(KXsplexReoptimize(model, 1), 0);
    ASSERT_EQ(g_seen.calls, 1);
    EXPECT_EQ(g_seen.xstat, XSTAT_CONT);
    EXPECT_EQ(g_seen.pord, 0);
    EXPECT_EQ(g_seen.niter, 0.0);
    EXPECT_EQ(g_seen.nfact, 0);
    EXPECT_EQ(g_seen.wfact, WFACT_REFACT);
    EXPECT_EQ(g_seen.wfactsum, 0);
    EXPECT_EQ(g_seen.reopt, 1);
    EXPECT_EQ(g_seen.cbas[0], CBAS_LOWER);
    EXPECT_EQ(g_seen.cbas[g->n], CBAS_FIXED);
    EXPECT_EQ(g->spxflags & SPXF_REOPT, 0);
    EXPECT_TRUE(logged("\nReoptimizing model (rows:"));
    EXPECT_TRUE(logged("\nSolving..."));

    /* an iteration-limit stop resumes the same run */
    g->xstat = XSTAT_ITERLIM;
    g->niter = 55;
    g->pord = 0;
    ASSERT_EQ(KXsplexReoptimize(model, 2), 0);
    EXPECT_EQ(g_seen.niter, 55.0);
    EXPECT_EQ(g_seen.pord, 0);

    /* with the print flag the statistics block closes with the exit line */
    set_int(KX_IPARAM_LP_PRTFG, 1);
    g->xstat = XSTAT_OPT;
    lines.clear();
    ASSERT_EQ(KXsplexReoptimize(model, 1), 0);
    EXPECT_TRUE(logged("\niters/fact          = "));
    EXPECT_TRUE(logged("\nReopt exit status=2, (#pivots="));
}

TEST_F(Reopt, TraceLevelThreeKeepsTheCounterAndLogsNoTimeLimit)
{
    capture_log();
    read("afiro");
    set_int(KX_IPARAM_LP_PRINTLEVEL, 1);
    make_resident();
    hook();
    g->iusol = 1;
    g->prtfg = 3;
    auto total = [&]() {
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            const auto p = it->find("cnt:");
            if (it->find("Reoptimizing model") == std::string::npos || p == std::string::npos) continue;
            return it->substr(p, it->find(')', p) - p);
        }
        return std::string();
    };
    ASSERT_EQ(KXsplexReoptimize(model, 1), 0);
    const std::string first = total();
    EXPECT_TRUE(logged("timlim:-99)"));
    ASSERT_EQ(KXsplexReoptimize(model, 1), 0);
    EXPECT_EQ(total(), first);
}

TEST_F(Reopt, OutOfMemoryReleasesTheResidentInstance)
{
    read("afiro");
    make_resident();
    hook();
    g->iusol = 1;
    g_seen.result = 2;
    EXPECT_EQ(KXsplexReoptimize(model, 1), 2001);
    EXPECT_EQ(model->glp, nullptr);
    g = nullptr;
}

TEST_F(SolveFixture, UnscalingGivesTheUnscaledInstance)
{
    capture_log();
    read("share2b");
    set_int(KX_IPARAM_LP_SCALE, 0);
    int err = 0;
    glp *plain = build(&err);
    ASSERT_NE(plain, nullptr) << err;
    set_int(KX_IPARAM_LP_SCALE, 1);
    make();
    ASSERT_NE(g->scal, 0);
    ASSERT_NE(g->spxflags & SPXF_SCALED, 0);
    ASSERT_EQ(kxi_build_rows(g), 0);
    ASSERT_EQ(kxi_build_rows(plain), 0);

    lines.clear();
    EXPECT_EQ(kxi_unscale_opt(plain, 1, 1), 0);
    EXPECT_TRUE(lines.empty());

    ASSERT_EQ(kxi_unscale_opt(g, 0, 0), 0);
    EXPECT_EQ(g->scal, 0);
    EXPECT_EQ(g->spxflags & SPXF_SCALED, 0);
    for (int i = 0; i < g->m; ++i) EXPECT_EQ(g->rscal[i], 1.0);
    for (int j = 0; j < g->n; ++j) EXPECT_EQ(g->cscal[j], 1.0);
    const int N = g->n + g->m;
    for (int j = 0; j < N; ++j) {
        ASSERT_EQ(g->col[j].len, plain->col[j].len);
        for (int k = 0; k < g->col[j].len; ++k) EXPECT_EQ(g->col[j].val[k], plain->col[j].val[k]) << j;
        EXPECT_EQ(g->clb[j], plain->clb[j]) << j;
        EXPECT_EQ(g->cub[j], plain->cub[j]) << j;
        EXPECT_DOUBLE_EQ(g->cost[j], plain->cost[j]) << j;
    }
    for (int i = 0; i < g->m; ++i) {
        EXPECT_EQ(g->rhs[i], plain->rhs[i]);
        ASSERT_EQ(g->rowmat[i].len, plain->rowmat[i].len);
        for (int k = 0; k < g->rowmat[i].len; ++k) {
            EXPECT_EQ(g->rowmat[i].val[k], plain->rowmat[i].val[k]) << i;
            if (g->rowmat[i].ind[k] >= g->n) { EXPECT_EQ(std::fabs(g->rowmat[i].val[k]), 1.0); }
        }
    }
    freeglp(plain);
}

TEST_F(SolveFixture, UnscaledReoptimisation)
{
    read("share2b");
    set_int(KX_IPARAM_LP_PRINTLEVEL, 0);
    make();
    g->pord = 1;
    ASSERT_EQ(kxi_spx_solve(g, model, -1), 0);
    ASSERT_EQ(g->xstat, XSTAT_OPT);
    ASSERT_EQ(kxi_unscale_opt(g, 1, 0), 0);
    EXPECT_EQ(g->xstat, XSTAT_OPT);
    EXPECT_EQ(g->pord, 0);
    EXPECT_TRUE(rel_close(objval(g), -4.1573224074E+02, 1e-7)) << objval(g);

    /* an iteration-limit stop when an optimal end is needed */
    freeglp(g);
    make();
    g->ilim = 1;
    EXPECT_EQ(kxi_unscale_opt(g, 1, 1), 2009);
    EXPECT_EQ(g->xstat, XSTAT_ITERLIM);
}
