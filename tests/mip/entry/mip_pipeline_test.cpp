/* The serial MIP pipeline with a scripted tree search: verdicts and codes,
 * known incumbents, presolve outcomes, start points, and what the model
 * looks like after every kind of exit. */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "korva.h"
#include "mip/bandb_pam.h"
#include "mip/bnb/bnb.h"
#include "mip/data/mip_fixture.h"
#include "mip/entry/entry_fixture.h"
#include "mip/entry/entry_standin_calls.h"
#include "mip/entry/mip_entry.h"
#include "model/model.h"
#include "nlp/nlp_pam.h"
#include "simplex/splex_pam.h"

namespace {

/* min -5x0 - 4x1 - 3x2, 2x0 + 3x1 + x2 <= 4, binaries: optimum (1, 0, 1) = -8. */
mipfx::Dense knap()
{
    mipfx::Dense d;
    d.cost = {-5, -4, -3};
    d.a = {{2, 3, 1}};
    d.types = "L";
    d.rhs = {4};
    d.lb = {0, 0, 0};
    d.ub = {1, 1, 1};
    d.vartypes = "BBB";
    return d;
}

/* What the scripted search does. */
struct Script {
    int rc = 0;
    int reason = 0;
    int state = 0;
    std::vector<double> point; /* written as the incumbent when not empty */
    double obj = 0;
    int calls = 0;
} g_script;

int scripted_solve(bnb *b, int)
{
    ++g_script.calls;
    b->stop_reason = g_script.reason;
    b->search_status = g_script.state;
    if (!g_script.point.empty()) {
        MIPSolution *mip = b->model->mipsol;
        std::copy(g_script.point.begin(), g_script.point.end(), mip->x);
        mip->mip_obj = g_script.obj;
        mip->MIPstatus = 5;
    }
    return g_script.rc;
}

/* Scripted presolve outcome; a plan gives one outcome per call. */
int g_pre_outcome = 0;
std::vector<int> g_pre_plan;
int g_pre_calls = 0;
int scripted_pre(KXmodel, KXmodel *red, poststack *, int, int, int, double, double, int *status, int, cgraph *,
                 cgraph **graph, int, int, const lt_time *, int)
{
    ++g_pre_calls;
    *red = nullptr;
    *graph = nullptr;
    const size_t k = static_cast<size_t>(g_pre_calls - 1);
    *status = k < g_pre_plan.size() ? g_pre_plan[k] : g_pre_outcome;
    return 0;
}

using entryfx::collect;

struct PipelineTest : testing::Test {
    mipfx::Model model;
    std::string log;
    void SetUp() override
    {
        g_script = Script{};
        g_pre_outcome = 0;
        g_pre_plan.clear();
        g_pre_calls = 0;
        kxi_test_set_bnb_solve(scripted_solve);
        kxi_test_set_mip_pre(scripted_pre);
        ASSERT_EQ(model.load(knap()), 0);
        ASSERT_EQ(KXsetModelLogfunc(model, collect, &log), 0);
        ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_PREHEU_LEVEL, 0), 0);
    }
    void TearDown() override
    {
        kxi_test_set_bnb_solve(nullptr);
        kxi_test_set_mip_pre(nullptr);
    }
    int solve(int *status) { return KXsolveMIPSerial(model, status); }
    void load_optimum_start()
    {
        const double x[3] = {1, 0, 1};
        ASSERT_EQ(KXloadMIPVarStartPoint(model, x), 0);
    }
    double mip_obj()
    {
        double v = 0;
        EXPECT_EQ(KXgetInfo(model, KX_DINFO_MIP_OBJ, &v), 0);
        return v;
    }
};

struct VerdictCase {
    int rc, reason, state;
    bool known;
    int want_rc, want_status;
};

TEST_F(PipelineTest, EndReasonsAndSolutionStatesGiveTheCodesAndStatuses)
{
    const VerdictCase cases[] = {
        {0, 8, 0, false, 2006, 12}, {2028, 8, 0, false, 2028, 12}, {0, 5, 3, false, 2019, 12},
        {0, 6, 3, false, 2018, 12}, {0, 1, 0, false, 2017, 12},    {0, 7, 0, false, 2016, 12},
        {2016, 0, 0, false, 2016, 12}, {0, 0, 3, false, 0, 5},     {0, 0, 4, false, 0, 1},
        {0, 0, 2, false, 0, 3},     {0, 0, 1, false, 0, 4},
        /* a known incumbent: nothing better proven by a completed search */
        {0, 0, 0, true, 0, 5},      {0, 0, 2, true, 0, 1},
        /* but never declared optimal after a stop or a failure */
        {0, 1, 2, true, 2017, 5},   {2023, 0, 2, true, 2023, 5},   {0, 7, 2, true, 2016, 5},
    };
    for (const VerdictCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "rc " << c.rc << " reason " << c.reason << " state " << c.state
                                        << " known " << c.known);
        KXfreeMIPSolutionMemory(model);
        ASSERT_EQ(KXloadMIPVarStartPoint(model, nullptr), 0);
        if (c.known) load_optimum_start();
        g_script = Script{};
        g_script.rc = c.rc;
        g_script.reason = c.reason;
        g_script.state = c.state;
        if (c.state == 3 || c.state == 4) g_script.point = {1, 0, 1}, g_script.obj = -8;
        int status = -1;
        EXPECT_EQ(solve(&status), c.want_rc);
        EXPECT_EQ(status, c.want_status);
        int info = -1;
        EXPECT_EQ(KXgetInfo(model, KX_IINFO_MIP_STATUS, &info), 0);
        EXPECT_EQ(info, c.want_status);
        EXPECT_EQ(g_script.calls, 1);
    }
}

TEST_F(PipelineTest, LocalOptimumMarkTurnsStatuses)
{
    g_script.state = 4;
    g_script.point = {1, 0, 1};
    g_script.obj = -8;
    /* the mark set by the search itself */
    struct Mark {
        static int solve(bnb *b, int mode)
        {
            const int rc = scripted_solve(b, mode);
            b->model->mipsol->ltype = 1;
            return rc;
        }
    };
    kxi_test_set_bnb_solve(Mark::solve);
    int status = 0;
    ASSERT_EQ(solve(&status), 0);
    EXPECT_EQ(status, 8);
    model.get()->NLPPam->is_convex = 1;
    g_script.state = 2;
    g_script.point.clear();
    ASSERT_EQ(KXloadMIPVarStartPoint(model, nullptr), 0);
    KXfreeMIPSolutionMemory(model);
    ASSERT_EQ(solve(&status), 0);
    EXPECT_EQ(status, 9);
}

TEST_F(PipelineTest, AcceptedStartPointIsLoggedAndBecomesTheCutoffOnlyDuringTheRun)
{
    load_optimum_start();
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_PRINTLEVEL, 1), 0);
    struct Seen {
        int usecutoff = -1;
        double cutoff = 0;
    } seen;
    static Seen *s_seen = nullptr;
    s_seen = &seen;
    kxi_test_set_bnb_solve([](bnb *b, int mode) {
        KXgetModelIntParameter(b->model, KX_IPARAM_MIP_USECUTOFFOBJ, &s_seen->usecutoff);
        KXgetModelDouParameter(b->model, KX_DPARAM_MIP_CUTOFFOBJ, &s_seen->cutoff);
        return scripted_solve(b, mode);
    });
    g_script.state = 2; /* nothing better than the cutoff */
    int status = 0;
    ASSERT_EQ(solve(&status), 0);
    EXPECT_EQ(status, 1);
    EXPECT_DOUBLE_EQ(mip_obj(), -8);
    EXPECT_EQ(seen.usecutoff, 2);
    EXPECT_DOUBLE_EQ(seen.cutoff, -8);
    int after = -1;
    ASSERT_EQ(KXgetModelIntParameter(model, KX_IPARAM_MIP_USECUTOFFOBJ, &after), 0);
    EXPECT_EQ(after, 0);
    EXPECT_NE(log.find("\nStartpoint info (*):"), std::string::npos);
    EXPECT_NE(log.find("\nObjvalue                         : -8.000000e+00  (startpoint)"), std::string::npos);

    /* solved again: the held solution is checked first */
    log.clear();
    ASSERT_EQ(KXloadMIPVarStartPoint(model, nullptr), 0);
    ASSERT_EQ(solve(&status), 0);
    EXPECT_EQ(status, 1);
    EXPECT_NE(log.find("(current solution)"), std::string::npos);
}

TEST_F(PipelineTest, StartPointsThatAreNotBetterOrNotFeasibleAreRefused)
{
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_PRINTLEVEL, 1), 0);
    const double infeasible[3] = {1, 1, 1};
    ASSERT_EQ(KXloadMIPVarStartPoint(model, infeasible), 0);
    int status = 0;
    ASSERT_EQ(solve(&status), 0);
    EXPECT_NE(log.find("\nStartpoint info (not feasible):"), std::string::npos);
    EXPECT_EQ(status, 12);

    /* a feasible start no better than a set cutoff */
    KXfreeMIPSolutionMemory(model);
    load_optimum_start();
    ASSERT_EQ(KXsetModelDouParameter(model, KX_DPARAM_MIP_CUTOFFOBJ, -8), 0);
    ASSERT_EQ(solve(&status), 0);
    EXPECT_EQ(status, 12);
}

TEST_F(PipelineTest, NearlyIntegralStartIsRepairedAndAccepted)
{
    const double x[3] = {1 - 1e-5, 0, 1 + 1e-5};
    ASSERT_EQ(KXloadMIPVarStartPoint(model, x), 0);
    g_script.state = 2;
    int status = 0;
    ASSERT_EQ(solve(&status), 0);
    EXPECT_EQ(status, 1);
    std::vector<double> got(3);
    ASSERT_EQ(KXgetMIPPrimalSolution(model, got.data()), 0);
    EXPECT_EQ(got, (std::vector<double>{1, 0, 1}));
}

TEST_F(PipelineTest, PartialStartCoveringTooFewIntegersChangesNothing)
{
    const int cols[2] = {0, 2};
    const int vals[2] = {1, 1};
    ASSERT_EQ(KXloadMIPVarStartPointPartial(model, 2, cols, vals), 0);
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_USE_PARTIALSOL_LEVEL, 2), 0);
    int status = 0;
    ASSERT_EQ(solve(&status), 0);
    EXPECT_EQ(status, 12);
    EXPECT_EQ(g_script.calls, 1);
}

TEST_F(PipelineTest, PresolveOutcomesEndTheRunWithTheirStatuses)
{
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_PRINTLEVEL, 1), 0);
    struct Case {
        int outcome;
        bool known;
        const char *line;
        int status;
    } cases[] = {
        {-1, false, "Problem found infeasible in MIP presolving.\n", 3},
        {-1, true, "Model solved to optimality in MIP presolve.\n", 1},
        {-2, false, "Problem found unbounded in MIP presolving.\n", 4},
        {-3, false, "Problem found to have numerical errors.\n", 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.outcome);
        KXfreeMIPSolutionMemory(model);
        ASSERT_EQ(KXloadMIPVarStartPoint(model, nullptr), 0);
        if (c.known) load_optimum_start();
        log.clear();
        g_pre_outcome = c.outcome;
        g_script.calls = 0;
        int status = 0;
        EXPECT_EQ(solve(&status), 0);
        EXPECT_EQ(status, c.status);
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        EXPECT_EQ(g_script.calls, 0);
    }
}

TEST_F(PipelineTest, PresolveLevelZeroSkipsPresolveAndTheDefaultLevelLogsTheSizes)
{
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_PRINTLEVEL, 1), 0);
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_PRELEVEL, 0), 0);
    int status = 0;
    ASSERT_EQ(solve(&status), 0);
    EXPECT_EQ(log.find("Ori. size"), std::string::npos);
    EXPECT_EQ(g_pre_calls, 0);
    EXPECT_EQ(g_script.calls, 1);

    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_PRELEVEL, 3070), 0);
    log.clear();
    ASSERT_EQ(solve(&status), 0);
    EXPECT_EQ(g_pre_calls, 1);
    EXPECT_NE(log.find("\nOri. size (m, n, nz,  nip):      1,      3,        3,       3"), std::string::npos) << log;
    EXPECT_NE(log.find("\nNew  size (m, n, nz,  nip):      1,      3,        3,       3\n"), std::string::npos);
    EXPECT_NE(log.find("\nTime Consumed in probing: "), std::string::npos);
}

TEST_F(PipelineTest, PreRelaxationHeuristicRunsOnlyWhenItsLevelIsSet)
{
    const int before = kxi_test_prerelax_calls();
    int status = 0;
    ASSERT_EQ(solve(&status), 0);
    EXPECT_EQ(kxi_test_prerelax_calls(), before);
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_PREHEU_LEVEL, -1), 0);
    ASSERT_EQ(solve(&status), 0);
    EXPECT_EQ(kxi_test_prerelax_calls(), before + 1);
}

/* Parameters and records the run must leave as it found them. */
struct Snapshot {
    int usecutoff = 0, iusol = 0, feaschk = 0, lp_print = 0, nlp_print = 0, mip_threads = 0;
    double timlmt = 0, lbigm = 0;
    explicit Snapshot(KXmodel m)
    {
        KXgetModelIntParameter(m, KX_IPARAM_MIP_USECUTOFFOBJ, &usecutoff);
        KXgetModelIntParameter(m, KX_IPARAM_SOLVER_IUSOL, &iusol);
        KXgetModelIntParameter(m, KX_IPARAM_NLP_FEASCHK, &feaschk);
        KXgetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, &lp_print);
        KXgetModelIntParameter(m, KX_IPARAM_NLP_PRINTLEVEL, &nlp_print);
        KXgetModelIntParameter(m, KX_IPARAM_MIP_NUM_THREADS, &mip_threads);
        KXgetModelDouParameter(m, KX_DPARAM_SOLVER_TIMLMT, &timlmt);
        KXgetModelDouParameter(m, KX_DPARAM_MIP_LBIGM, &lbigm);
    }
    bool operator==(const Snapshot &o) const
    {
        return usecutoff == o.usecutoff && iusol == o.iusol && feaschk == o.feaschk && lp_print == o.lp_print &&
               nlp_print == o.nlp_print && mip_threads == o.mip_threads && timlmt == o.timlmt && lbigm == o.lbigm;
    }
};

TEST_F(PipelineTest, EveryExitPutsTheModelBack)
{
    ASSERT_EQ(KXsetModelDouParameter(model, KX_DPARAM_SOLVER_TIMLMT, 100), 0);
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_NLP_FEASCHK, 1), 0);
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_SOLVER_IUSOL, 1), 0);
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, 3), 0);
    /* a continuous solution held before */
    ASSERT_EQ(KXoptimize(model, KX_METHOD_FREE, nullptr), 0);
    std::vector<double> x_before(3), x_after(3);
    ASSERT_EQ(KXgetPrimalSolution(model, x_before.data()), 0);
    const Snapshot before(model);

    struct Exit {
        const char *what;
        int script_rc, reason;
        bool fail_record;
        int want;
    } exits[] = {{"success", 0, 0, false, 0},
                 {"time limit", 0, 1, false, 2017},
                 {"interrupt", 2023, 0, false, 2023},
                 {"tree record", 0, 0, true, 2001}};
    for (const Exit &e : exits) {
        SCOPED_TRACE(e.what);
        g_script = Script{};
        g_script.rc = e.script_rc;
        g_script.reason = e.reason;
        g_script.state = 2;
        load_optimum_start();
        kxi_test_fail_tree_record(e.fail_record);
        int status = 0;
        EXPECT_EQ(solve(&status), e.want);
        EXPECT_TRUE(Snapshot(model) == before);
        EXPECT_EQ(model.get()->SplexPam->mip_mode, 0);
        EXPECT_EQ(model.get()->mip_stop_latch, 0);
        ASSERT_EQ(KXgetPrimalSolution(model, x_after.data()), 0);
        EXPECT_EQ(x_after, x_before);
        int err = -1;
        EXPECT_EQ(KXgetInfo(model, KX_IINFO_ERR_OPTIM, &err), 0);
        EXPECT_EQ(err, e.want);
    }
}

TEST_F(PipelineTest, WithoutAContinuousSolutionBeforeThereIsNoneAfter)
{
    int status = 0;
    ASSERT_EQ(solve(&status), 0);
    std::vector<double> x(3);
    EXPECT_EQ(KXgetPrimalSolution(model, x.data()), KXERR_INFO_NOT_AVAILABLE);
}

struct Polls {
    std::vector<int> locations;
    std::vector<int> mip_mode;
    int stop_at_first_5 = 0;
};

int poll_cb(KXmodel m, int location, void *data)
{
    auto *p = static_cast<Polls *>(data);
    p->locations.push_back(location);
    p->mip_mode.push_back(m->SplexPam->mip_mode);
    const bool first5 = location == KXLOC_MIP &&
                        std::count(p->locations.begin(), p->locations.end(), KXLOC_MIP) == 1;
    return first5 && p->stop_at_first_5 ? 1 : 0;
}

TEST_F(PipelineTest, CallbackStopBeforeTheSearchAndOneEndOfSolvePoll)
{
    Polls polls;
    polls.stop_at_first_5 = 1;
    ASSERT_EQ(KXsetCallback(model, poll_cb, &polls), 0);
    int status = 0;
    EXPECT_EQ(solve(&status), KXERR_USER_INTERRUPT);
    EXPECT_EQ(g_script.calls, 0);
    ASSERT_FALSE(polls.locations.empty());
    EXPECT_EQ(polls.locations.back(), KXLOC_EXIT_SOLVER);
    EXPECT_EQ(polls.mip_mode.back(), 0);
    EXPECT_EQ(std::count(polls.locations.begin(), polls.locations.end(), KXLOC_EXIT_SOLVER), 1);

    /* the next solve is not stopped */
    polls = Polls{};
    EXPECT_EQ(solve(&status), 0);
    EXPECT_EQ(g_script.calls, 1);
    EXPECT_EQ(std::count(polls.locations.begin(), polls.locations.end(), KXLOC_EXIT_SOLVER), 1);
    EXPECT_EQ(polls.locations.back(), KXLOC_EXIT_SOLVER);
}

/* The search without objective: it runs only when asked for, with no point
 * known and a linear model; a copy proved infeasible ends the run without
 * the tree search; the costs come back exactly whatever it finds. */
TEST_F(PipelineTest, SearchWithoutObjective)
{
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_MIP_PRINTLEVEL, 1), 0);
    ASSERT_EQ(KXmodifyObjConstant(model, 0.125), 0);
    const mipfx::LPData loaded(model);
    struct Case {
        const char *what;
        int drop_obj;
        bool known, quadratic;
        int copy_outcome; /* the zero-objective presolve's verdict */
        bool runs, infeasible;
    } cases[] = {
        {"not asked for", 0, false, false, -1, false, false},
        {"a point known", 1, true, false, -1, false, false},
        {"copy proved infeasible", 1, false, false, -1, true, true},
        {"nothing found", 1, false, false, 0, true, false},
        {"quadratic objective", 1, false, true, -1, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        mipfx::Model m;
        mipfx::Dense d = knap();
        d.vartypes.clear(); /* quadratic terms load before the types */
        ASSERT_EQ(m.load(d), 0);
        if (c.quadratic) {
            const int row = -1, col = 0;
            const double q = 1.0;
            ASSERT_EQ(KXloadQCData(m, 1, &row, &col, &col, &q), 0);
        }
        ASSERT_EQ(KXloadVarType(m, knap().vartypes.c_str()), 0);
        ASSERT_EQ(KXmodifyObjConstant(m, 0.125), 0);
        std::string text;
        KXsetModelLogfunc(m, collect, &text);
        KXsetModelIntParameter(m, KX_IPARAM_MIP_PRINTLEVEL, 1);
        KXsetModelIntParameter(m, KX_IPARAM_MIP_PREHEU_LEVEL, 0);
        KXsetModelIntParameter(m, KX_IPARAM_MIP_HEU_DROP_OBJ, c.drop_obj);
        if (c.known) {
            const double x[3] = {1, 0, 1};
            ASSERT_EQ(KXloadMIPVarStartPoint(m, x), 0);
        }
        g_script = Script{};
        g_script.state = 2;
        g_pre_calls = 0;
        g_pre_plan = {0, c.copy_outcome};
        int status = 0;
        EXPECT_EQ(KXsolveMIPSerial(m, &status), 0);
        EXPECT_EQ(text.find("\nStarting heu with objective replaced off 0.0 \n") != std::string::npos, c.runs);
        EXPECT_EQ(text.find(" Presolving MIP without objective function...") != std::string::npos, c.runs);
        EXPECT_EQ(g_pre_calls, c.runs ? 2 : 1);
        EXPECT_EQ(text.find("\nProblem found infeasible in without OBJ heu.\n") != std::string::npos, c.infeasible);
        if (c.runs) {
            EXPECT_NE(text.find("\nEnd of heu \n"), std::string::npos);
        }
        if (c.infeasible) {
            EXPECT_EQ(status, KX_STATUS_INFEASIBLE);
            EXPECT_EQ(g_script.calls, 0);
        } else {
            EXPECT_EQ(g_script.calls, 1);
        }
        const mipfx::LPData after(m);
        EXPECT_EQ(after.c, loaded.c);
        EXPECT_EQ(after.cst, loaded.cst);
    }
}

TEST(MipReports, PresolveWorkEstimateOfAnUnchangedModel)
{
    const int none[11] = {};
    EXPECT_DOUBLE_EQ(kxi_mip_presolve_work(10, 10, 98, 5, 10, 10, 98, 5, none), 0.98);
    EXPECT_DOUBLE_EQ(kxi_mip_presolve_work(10, 10, 123456, 5, 10, 10, 123456, 5, none), 123.456);
    /* a reduction counted: the terms of its counter */
    int c[11] = {};
    c[4] = 1;
    EXPECT_DOUBLE_EQ(kxi_mip_presolve_work(10, 10, 1000, 5, 10, 10, 900, 5, c), 100.0 / 10000);
}

TEST(MipReports, WorkloadTableOfTwelveThreads)
{
    mipfx::Model model;
    std::string log;
    ASSERT_EQ(KXsetModelLogfunc(model, collect, &log), 0);
    std::vector<double> t(12, 1.0);
    kxi_mip_workload_table(model, "\nParallel MIP", 12, t.data());
    const std::string head = "\n\nParallel MIP workload: 12.00 secs\n    0   1   2   3   4   5   6   7   8   9 \n";
    EXPECT_EQ(log.substr(0, head.size()), head);
    EXPECT_EQ(log.substr(head.size()), "0:|8%|8%|8%|8%|8%|8%|8%|8%|8%|8%|\n1:|8%|8%|");
}

} // namespace
