// The outside-solver task over the recording fake relay.
#include <utility>
#include <vector>

#include "env/env.h"
#include "fakes/fake_relay.h"
#include "lp_fixture.h"
#include "optimize/lp_driver.h"
#include "model/profiler.h"
#include "optimize/lp_neighbours.h"

namespace {

std::vector<std::pair<int, double>> g_writes; // parameter writes in order
void *g_cb_data = nullptr;
int g_stop = 0;                               // stop code the relay run leaves
int g_bad_col = 0, g_row_status = -1;

int rec_int(KXmodel m, void *h, int id, int v)
{
    g_writes.emplace_back(id, v);
    return FakeRelay::SetModelIntParameter(m, h, id, v);
}
int rec_dou(KXmodel m, void *h, int id, double v)
{
    g_writes.emplace_back(id, v);
    return FakeRelay::SetModelDouParameter(m, h, id, v);
}
int rec_cb(KXmodel m, void *h, KXcallbackFunc f, void *ud)
{
    g_cb_data = ud;
    return FakeRelay::SetCallback(m, h, f, ud);
}
int run(KXmodel m, void *h, int method, int *status)
{
    if (g_stop && g_cb_data) *static_cast<int *>(g_cb_data) = g_stop;
    return FakeRelay::Optimize(m, h, method, status);
}
int solution(KXmodel m, void *h, int kind, int *ms, int *ps, int *ds, int *bs, int *cs, int *rs, double *x,
             double *sl, double *y, double *dj, double *pobj, double *dobj, double *pinf, double *dinf)
{
    cs[0] = 0;
    cs[1] = g_bad_col ? -7 : 1;
    rs[0] = g_row_status;
    rs[1] = -1;
    x[0] = x[1] = 1;
    sl[0] = sl[1] = 0;
    return FakeRelay::GetSolution2(m, h, kind, ms, ps, ds, bs, cs, rs, x, sl, y, dj, pobj, dobj, pinf, dinf);
}

struct Outside : SmallLP {
    void SetUp() override
    {
        SmallLP::SetUp();
        FakeRelay::reset();
        g_writes.clear();
        g_cb_data = nullptr;
        g_stop = 0;
        g_bad_col = 0;
        g_row_status = -1;
    }
    void install(int vendor)
    {
        ASSERT_EQ(FakeRelay::install(env, vendor), 0);
        external_solver_ops *ops = env->divivizOps;
        ops->SetModelIntParameter = rec_int;
        ops->SetModelDouParameter = rec_dou;
        ops->SetCallback = rec_cb;
        ops->Optimize = run;
        ops->GetSolution2 = solution;
        KXsetModelIntParameter(m, KX_IPARAM_SPLEX_USE_EXTERNAL, vendor);
    }
    double last_freq() const
    {
        double f = -1;
        for (auto &w : g_writes)
            if (w.first == KX_DPARAM_CALLBACKFREQ) f = w.second;
        return f;
    }
};

int progress(KXmodel, int, void *) { return 0; }

TEST_F(Outside, CallbackFrequencyFromTheTimeLimit)
{
    install(3);
    KXsetModelDouParameter(m, KX_DPARAM_SOLVER_TIMLMT, -1);
    EXPECT_EQ(optimizeExternalTask(m, 2, 0), 0);
    EXPECT_EQ(last_freq(), 1.0);
    KXsetModelDouParameter(m, KX_DPARAM_SOLVER_TIMLMT, 5000);
    EXPECT_EQ(optimizeExternalTask(m, 2, 0), 0);
    EXPECT_EQ(last_freq(), 60.0);
    KXsetCallback(m, progress, nullptr);
    KXsetModelDouParameter(m, KX_DPARAM_CALLBACKFREQ, 0.5);
    EXPECT_EQ(optimizeExternalTask(m, 2, 0), 0);
    EXPECT_EQ(last_freq(), 1.0);
    EXPECT_EQ(FakeRelay::count("CreateModel"), 1); // set up once
    EXPECT_EQ(FakeRelay::count("Optimize"), 3);
}

TEST_F(Outside, ParameterCopyOrder)
{
    install(3);
    FakeRelay::attach(m, &m->ext_task);
    int reads = 0, reads_ok = 0, writes = 0, writes_ok = 0;
    EXPECT_EQ(setup_external_params(m, 0, &reads, &reads_ok, &writes, &writes_ok), 0);
    EXPECT_EQ(reads, 27);
    EXPECT_EQ(writes, 27);
    EXPECT_EQ(writes_ok, 27);
    const int order[27] = {KX_IPARAM_SOLVER_CONCURRENT_OPTMODE, KX_IPARAM_LP_PRINTLEVEL, KX_IPARAM_SPLEX_DPRICING,
                           KX_IPARAM_SPLEX_PPRICING, KX_IPARAM_SPLEX_REFACFRQ, KX_IPARAM_LP_SCALE,
                           KX_IPARAM_LP_ITRLMT, KX_IPARAM_PROB_TO_SOLVE, KX_IPARAM_LP_PRELEVEL,
                           KX_IPARAM_SPLEX_DUAL_PHASE, KX_IPARAM_SOLVER_PRE_ELIM_FILL, KX_IPARAM_SOLVER_IUSOL,
                           KX_DPARAM_SOLVER_FEASTOL, KX_DPARAM_SOLVER_OPTTOL, KX_DPARAM_SOLVER_TIMLMT,
                           KX_IPARAM_NUM_THREADS, KX_DPARAM_CALLBACKFREQ, KX_DPARAM_MIP_TIMLIM,
                           KX_IPARAM_SOLVER_USECUTOFFVAL, KX_IPARAM_MIP_PRINTLEVEL, KX_DPARAM_MIP_RELOPTTOL,
                           KX_DPARAM_MIP_ABSOPTTOL, KX_DPARAM_MIP_INTTOL, KX_DPARAM_MIP_RELINTTOL,
                           KX_DPARAM_MIP_TIMLIM, KX_IPARAM_MIP_TIMLIM, KX_DPARAM_MIP_OBJ_THRESHOLD};
    ASSERT_EQ(g_writes.size(), 27u);
    for (int k = 0; k < 27; ++k) EXPECT_EQ(g_writes[k].first, order[k]) << k;
    // With a cutoff in use its value is copied in place of the flag; with
    // discrete columns the MIP pair is used.
    ASSERT_EQ(KXsetModelDouParameter(m, KX_DPARAM_SOLVER_CUTOFFVAL, 5.0), 0); // sets the flag
    g_writes.clear();
    EXPECT_EQ(setup_external_params(m, 0, &reads, nullptr, &writes, nullptr), 0);
    EXPECT_EQ(reads, 28);
    EXPECT_EQ(writes, 27);
    EXPECT_EQ(g_writes[18].first, KX_DPARAM_SOLVER_CUTOFFVAL);
    g_writes.clear();
    EXPECT_EQ(setup_external_params(m, 3, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(g_writes[18].first, KX_IPARAM_MIP_USECUTOFFOBJ);
}

TEST_F(Outside, BasisChecksOfTheRelaySolution)
{
    install(3);
    g_row_status = -2;
    EXPECT_EQ(optimizeExternalTask(m, 2, 0), 0);
    EXPECT_EQ(m->sol->row_status[0], -1); // -2 comes back as -1
    EXPECT_EQ(m->sol->basic_status, 2);
    g_bad_col = 1;
    EXPECT_EQ(optimizeExternalTask(m, 2, 0), 0);
    EXPECT_EQ(m->sol->basic_status, 13);
}

TEST_F(Outside, StopOnTheTimeLimitAndVendorChecks)
{
    install(1);
    g_stop = 1;
    EXPECT_EQ(optimizeExternalTask(m, 2, 0), 2017);
    EXPECT_EQ(m->sol->primal_status, 14);
    EXPECT_EQ(m->err_optim, 2017);
    // A table installed under another library id.
    KXsetModelIntParameter(m, KX_IPARAM_SPLEX_USE_EXTERNAL, 2);
    EXPECT_EQ(optimizeExternalTask(m, 2, 0), 2084);
    EXPECT_TRUE(logged("\nWarning: installed library's vendor_id (1) does not match associated parameter (2)"));
}

TEST_F(Outside, NoTableAndNoLoadGives2084)
{
    KXsetModelIntParameter(m, KX_IPARAM_SPLEX_USE_EXTERNAL, 17);
    EXPECT_EQ(optimizeExternalTask(m, 2, 0), 2084);
    EXPECT_EQ(ydo_the_lp_opt(m, 14), 2084);
    EXPECT_TRUE(FakeRelay::calls.empty());
}

} // namespace

TEST_F(Outside, OutsideSolvesAreTimedInTheProfilerTable)
{
    install(3);
    ASSERT_EQ(KXIprofNew(m), 0);
    auto calls = [&](int context) {
        int c = -1;
        EXPECT_EQ(KXgetProfilerInfo(m, 12000 + context, &c, nullptr), 0);
        return c;
    };
    EXPECT_EQ(ydo_the_lp_opt(m, 3), 0);
    EXPECT_EQ(calls(451), 1); // "optimize external task - barr"
    EXPECT_EQ(calls(453), 1); // "set_up external task"
    EXPECT_EQ(ydo_the_lp_opt(m, 2), 0);
    EXPECT_EQ(calls(452), 1); // "optimize external task - free"
    EXPECT_EQ(calls(453), 1); // the outside copy is set up once
    EXPECT_EQ(calls(451), 1);
}
