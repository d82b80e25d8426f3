/* The primal phase-1 mode (feasibility problem, then the real costs) and the
 * pool check of the search for alternative optima. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "env/memory.h"
#include "model/kkt_pool.h"
#include "simplex/primal.h"
#include "spx_fixture.h"

namespace {

struct Phase1 : SpxFixture {
    glp *g = nullptr;
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
    void make(const LpData &d)
    {
        load(d);
        int err = 0;
        g = build(&err);
        ASSERT_NE(g, nullptr) << err;
    }
    int count(const std::string &text) const
    {
        int k = 0;
        for (const auto &l : lines)
            if (l.find(text) != std::string::npos) ++k;
        return k;
    }
};

int stop_now(KXmodel, int, void *) { return 1; }

} // namespace

TEST_F(Phase1, FeasibleModelTwoRunsReachTheOptimum)
{
    capture_log();
    set_int(KX_IPARAM_LP_PRTFG, 1);
    make(lp2(-1, {3, 2}, "LLL", {4, 6, 3}, {1, 1, 1}, {1, 3, 0}));
    const std::vector<double> cost(g->cost, g->cost + g->n);
    ASSERT_EQ(psimplex_phase1_mode(g), 0);
    ASSERT_EQ(g->xstat, XSTAT_OPT);
    EXPECT_NEAR(g->pobj, 11.0, 1e-9);
    EXPECT_TRUE(g->spxflags & 0x8);
    for (int j = 0; j < g->n; ++j) EXPECT_EQ(g->cost[j], cost[j]);
    /* two start lines with consecutive run numbers */
    std::vector<int> lps;
    for (const auto &l : lines) {
        const auto p = l.find("Entering primal simplex. (LP=");
        if (p != std::string::npos) lps.push_back(std::stoi(l.substr(p + 29)));
    }
    ASSERT_EQ(lps.size(), 2u);
    EXPECT_EQ(lps[1], lps[0] + 1);
}

TEST_F(Phase1, InfeasibleModelRaisesBigMOnlyForLargeCosts)
{
    struct Case {
        double maxoc, bigm_after;
        int lines;
    } cases[] = {{50.0, 1e10, 1}, {1e-4, 1e6, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.maxoc);
        KXdeleteModel(&model);
        int err = 0;
        model = KXcreateModel(env, &err);
        lines.clear();
        capture_log();
        set_int(KX_IPARAM_LP_PRTFG, 1);
        set_int(KX_IPARAM_SOLVER_IUSOL, 1);
        freeglp(g);
        g = nullptr;
        make(lp2(1, {1, 1}, "LG", {1, 3}, {1, 1}, {1, 1}));
        g->bigM = 1e6;
        g->ceps = 1e-7;
        g->maxoc = c.maxoc;
        ASSERT_EQ(psimplex_phase1_mode(g), 0);
        EXPECT_EQ(g->xstat, XSTAT_INF);
        EXPECT_EQ(g->bigM, c.bigm_after);
        EXPECT_EQ(count("set bigM:1.000000e+10"), c.lines);
        EXPECT_EQ(g->maxoc, c.maxoc);
        EXPECT_EQ(count("Entering primal simplex. (LP="), 2);
    }
    /* without iusol the infeasible verdict of the first run stands */
    KXdeleteModel(&model);
    int err = 0;
    model = KXcreateModel(env, &err);
    freeglp(g);
    g = nullptr;
    make(lp2(1, {1, 1}, "LG", {1, 3}, {1, 1}, {1, 1}));
    g->iusol = 0;
    ASSERT_EQ(psimplex_phase1_mode(g), 0);
    EXPECT_EQ(g->xstat, XSTAT_INF);
}

TEST_F(Phase1, FailingFirstRunRestoresCostsAndWeights)
{
    make(lp2(-1, {3, 2}, "LLL", {4, 6, 3}, {1, 1, 1}, {1, 3, 0}));
    const std::vector<double> cost(g->cost, g->cost + g->n);
    g->bigM = 1e6;
    g->maxoc = 7.0;
    ASSERT_EQ(KXsetCallback(model, stop_now, nullptr), 0);
    EXPECT_EQ(psimplex_phase1_mode(g), 9);
    for (int j = 0; j < g->n; ++j) EXPECT_EQ(g->cost[j], cost[j]);
    EXPECT_EQ(g->bigM, 1e6);
    EXPECT_EQ(g->maxoc, 7.0);
    /* the slack start is feasible: the real objective is reported */
    EXPECT_EQ(g->npinf, 0);
    EXPECT_EQ(g->upobj, 0.0);
}

namespace {

int g_hook_result = 0, g_hook_added = 0, g_hook_calls = 0;

int test_hook(KXmodel m, int, int, int *added)
{
    ++g_hook_calls;
    *added = g_hook_added;
    if (g_hook_added) m->obj_pool->n_sols += 1;
    return g_hook_result;
}

} // namespace

TEST_F(Phase1, PoolCheckCapsAndVerdicts)
{
    const std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/sc105.mps.gz";
    ASSERT_EQ(KXreadMPSFile(model, path.c_str(), 0), 0);
    int err = 0;
    g = build(&err);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(psimplex(g), 0);
    ASSERT_EQ(g->xstat, XSTAT_OPT);
    ASSERT_GE(g->m, 100);
    const int N = g->n + g->m;
    /* every nonbasic reduced cost nonzero: a unique optimum */
    std::vector<double> keep(g->dj, g->dj + N);
    for (int j = 0; j < N; ++j) g->dj[j] = g->cbas[j] >= 0 ? 0.0 : 1.0;
    int c1 = 0, c2 = 0;
    g->xstat = XSTAT_CONT;
    EXPECT_EQ(kxi_check_optpool(g, &c1, &c2), 0);
    EXPECT_EQ(g->xstat, XSTAT_OPT);
    /* three zero reduced costs: d = 3 */
    int zeros = 0;
    for (int j = 0; j < N && zeros < 3; ++j)
        if (g->cbas[j] < 0 && g->cbas[j] != CBAS_FIXED && g->col[j].len > 0) {
            g->dj[j] = 0.0;
            ++zeros;
        }
    ASSERT_EQ(zeros, 3);
    model->obj_pool = KKT_create_pool(model, 0, &err);
    ASSERT_NE(model->obj_pool, nullptr);
    ASSERT_EQ(KXI_BytesCalloc(reinterpret_cast<void **>(&model->obj_pool->sols), 8 * sizeof(KKT_sol *), __FILE__, __LINE__),
              0);
    model->obj_pool->sol_callback = test_hook;
    g->pivj = 0;
    g->pivi = 1;
    set_int(KX_IPARAM_SOLPOOL_LIM, 20);
    /* nothing added: ends with 11 at the 8th check (min(20, m, 2^3)) */
    g_hook_added = 0;
    int r = 0, checks = 0;
    c1 = c2 = 0;
    while (r == 0 && checks < 100) {
        r = kxi_check_optpool(g, &c1, &c2);
        ++checks;
    }
    EXPECT_EQ(r, 11);
    EXPECT_EQ(checks, 8);
    /* the run's budget: 10 m checks without an addition */
    c1 = 0;
    c2 = 10 * g->m - 1;
    EXPECT_EQ(kxi_check_optpool(g, &c1, &c2), 12);
    /* an addition resets the run of failures; the pool reaching its
     * capacity ends the search */
    set_int(KX_IPARAM_SOLPOOL_LIM, 2);
    g_hook_added = 1;
    c1 = 5;
    c2 = 0;
    EXPECT_EQ(kxi_check_optpool(g, &c1, &c2), 0);
    EXPECT_EQ(c1, 0);
    EXPECT_EQ(kxi_check_optpool(g, &c1, &c2), 10);
    /* out of memory in the hook */
    g_hook_result = 2001;
    EXPECT_EQ(kxi_check_optpool(g, &c1, &c2), 2);
    g_hook_result = 0;
    /* no pivot made: the hook is not asked */
    const int calls = g_hook_calls;
    g->pivj = -1;
    EXPECT_EQ(kxi_check_optpool(g, &c1, &c2), 0);
    EXPECT_EQ(g_hook_calls, calls);
    for (int j = 0; j < N; ++j) g->dj[j] = keep[j];
}
