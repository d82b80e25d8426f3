#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "mip/cuts/cut_pool.h"
#include "model/query_common.h"
#include "model/solution_query.h"
#include "query_fixture.h"

namespace {

constexpr double kSentinel = 12345.678;

using SolutionQueries = SmallModel;

enum State { CREATED, UNSOLVED, INFORUNB, NO_SOLUTION, NO_BASIS, LOCKED, COMPLETE, N_STATES };

struct Call {
    const char *name;
    std::function<int(KXmodel, double *, int *)> run;
    int expect[N_STATES];
};

TEST_F(SolutionQueries, AvailabilityFollowsTheRecordState)
{
    const std::vector<Call> calls = {
        {"objective", [](KXmodel m, double *d, int *) { return KXgetObjective(m, d); },
         {2009, 2009, 2009, 0, 0, 2009, 0}},
        {"primal", [](KXmodel m, double *d, int *) { return KXgetPrimalSolution(m, d); },
         {2009, 2009, 2009, 2009, 0, 2009, 0}},
        {"dual", [](KXmodel m, double *d, int *) { return KXgetDualSolution(m, d); },
         {2009, 2009, 2009, 2009, 0, 2009, 0}},
        {"slacks", [](KXmodel m, double *d, int *) { return KXgetSlacks(m, d); },
         {2009, 2009, 2009, 2009, 0, 2009, 0}},
        {"redcost", [](KXmodel m, double *d, int *) { return KXgetReducedCosts(m, d); },
         {2009, 2009, 2009, 2009, 0, 2009, 0}},
        {"redcost cone", [](KXmodel m, double *d, int *) { return KXgetReducedCostsCone(m, d); },
         {2009, 2009, 2009, 2009, 0, 2009, 0}},
        {"sdp (no blocks)", [](KXmodel m, double *d, int *) { return KXgetSDPSolution(m, d, d + 8); },
         {2009, 2009, 2009, 2009, 2009, 2009, 2009}},
        {"basis", [](KXmodel m, double *, int *i) { return KXgetBasis(m, i, i + 8); },
         {2009, 2009, 0, 0, 2009, 2009, 0}},
        {"solution status", [](KXmodel m, double *, int *i) { return KXgetSolutionStatus(m, i); },
         {2009, 2009, 0, 0, 0, 2009, 0}},
        {"error row", [](KXmodel m, double *, int *i) { return KXgetErrorRowIndex(m, i); },
         {2009, 2009, 2009, 2009, 2009, 2009, 2009}},
    };
    for (int st = 0; st < N_STATES; ++st) {
        TearDown();
        SetUp();
        if (st != CREATED) load();
        if (st >= INFORUNB) solve_fake();
        if (st == INFORUNB) m->sol->model_status = 6;
        if (st == NO_SOLUTION) m->sol->primal_status = 13;
        if (st == NO_BASIS) m->sol->basic_status = 13;
        if (st == LOCKED) m->busy = -1;
        for (const Call &c : calls) {
            double d[16];
            int iv[16];
            for (int k = 0; k < 16; ++k) {
                d[k] = kSentinel;
                iv[k] = -777;
            }
            const int rc = c.run(m, d, iv);
            EXPECT_EQ(rc, c.expect[st]) << c.name << " in state " << st;
            if (rc != 0) {
                for (int k = 0; k < 16; ++k) {
                    EXPECT_EQ(d[k], kSentinel) << c.name << " wrote on failure, state " << st;
                    EXPECT_EQ(iv[k], -777) << c.name << " wrote on failure, state " << st;
                }
            }
        }
    }
}

TEST_F(SolutionQueries, CompleteRecordCopiesAndSpecialCases)
{
    load();
    solve_fake();
    double x[3], y[3], d[3];
    ASSERT_EQ(KXgetPrimalSolution(m, x), 0);
    EXPECT_EQ(x[2], 3.0);
    ASSERT_EQ(KXgetDualSolution(m, y), 0);
    EXPECT_EQ(y[1], -2.0);
    double obj = 0;
    ASSERT_EQ(KXgetObjective(m, &obj), 0);
    EXPECT_EQ(obj, -42.0);
    /* No cones: nVars zeros. */
    for (double &v : d) v = kSentinel;
    ASSERT_EQ(KXgetReducedCostsCone(m, d), 0);
    EXPECT_EQ(d[0], 0.0);
    EXPECT_EQ(d[2], 0.0);
    /* NULL outputs of the status calls. */
    EXPECT_EQ(KXgetSolutionStatus(m, nullptr), 0);
    EXPECT_EQ(KXgetObjective(m, nullptr), 2010);
    EXPECT_EQ(KXgetObjective(nullptr, &obj), 2010);
    /* The error row answers only after a numerical error. */
    int row = -5;
    m->sol->error_row = 2;
    EXPECT_EQ(KXgetErrorRowIndex(m, &row), 2009);
    m->sol->model_status = 11;
    ASSERT_EQ(KXgetErrorRowIndex(m, &row), 0);
    EXPECT_EQ(row, 2);
}

TEST_F(SolutionQueries, ModelWithoutColumnsHasAnEmptyPrimal)
{
    ASSERT_EQ(KXloadLPData(m, 0, 0, 1, 0.0, nullptr, nullptr, "", 0, (const int[]){0}, nullptr, nullptr, nullptr,
                           nullptr, nullptr),
              0);
    ASSERT_EQ(KXallocateSolution(m), 0);
    m->sol->primal_status = 1;
    m->sol->model_status = 1;
    double x = kSentinel;
    EXPECT_EQ(KXgetPrimalSolution(m, &x), 0);
    EXPECT_EQ(x, kSentinel);
}

TEST_F(SolutionQueries, CutRowsCountWhileAMipSolveRuns)
{
    load();
    m->cut_pool->ncuts = 5;
    m->SplexPam->mip_mode = 1;
    solve_fake();
    std::vector<double> y(12, kSentinel), s(12, kSentinel);
    std::vector<int> rb(12, -777);
    ASSERT_EQ(KXgetDualSolution(m, y.data()), 0);
    EXPECT_NE(y[7], kSentinel);
    EXPECT_EQ(y[8], kSentinel);
    ASSERT_EQ(KXgetBasis(m, nullptr, rb.data()), 0);
    EXPECT_NE(rb[7], -777);
    EXPECT_EQ(rb[8], -777);
    ASSERT_EQ(KXgetSlacks(m, s.data()), 0);
    EXPECT_NE(s[2], kSentinel);
    EXPECT_EQ(s[3], kSentinel);
    m->SplexPam->mip_mode = 0;
}

struct LogProbe {
    int obj_rc = -1, status_rc = -1;
};

void probe(KXmodel m, const char *, void *data)
{
    auto *p = static_cast<LogProbe *>(data);
    double obj = 0;
    int st = 0;
    p->obj_rc = KXgetObjective(m, &obj);
    p->status_rc = KXgetSolutionStatus(m, &st);
}

TEST_F(SolutionQueries, LogCallbackOfAnInternalModelIsRefused)
{
    load();
    solve_fake();
    LogProbe p;
    ASSERT_EQ(KXsetModelLogfunc(m, probe, &p), 0);
    m->cbQueryMode = -1;
    m->log_relay(m, "line", m->log_data);
    EXPECT_EQ(p.obj_rc, 2009);
    EXPECT_EQ(p.status_rc, 2009);
    EXPECT_EQ(m->busy, 0);
    m->cbQueryMode = 0;
    m->log_relay(m, "line", m->log_data);
    EXPECT_EQ(p.obj_rc, 0);
}

TEST_F(SolutionQueries, MipResultAndReportedStatus)
{
    load();
    double obj = 0, x[3];
    int st = 0;
    EXPECT_EQ(KXgetMIPSolutionStatus(m, &st), 2009);
    ASSERT_EQ(KXmipallocateSolution(m), 0);
    MIPSolution *mip = m->mipsol;
    mip->MIPstatus = 3;
    EXPECT_EQ(KXgetMIPSolution(m, &obj, x), 2009);
    mip->MIPstatus = 12;
    mip->n_sols = 2;
    ASSERT_EQ(KXgetMIPSolutionStatus(m, &st), 0);
    EXPECT_EQ(st, 5);
    EXPECT_EQ(KXgetMIPSolution(m, &obj, x), 2009);
    EXPECT_EQ(KXgetMIPSolutionStatus(m, nullptr), 0);
    mip->status_override = 1;
    mip->override_status = 9;
    ASSERT_EQ(KXgetMIPSolutionStatus(m, &st), 0);
    EXPECT_EQ(st, 9);
    mip->status_override = 0;
    mip->MIPstatus = 1;
    mip->mip_obj = 3.5;
    mip->x[1] = 7.0;
    ASSERT_EQ(KXgetMIPSolution(m, &obj, x), 0);
    EXPECT_EQ(obj, 3.5);
    EXPECT_EQ(x[1], 7.0);
    double only = 0;
    ASSERT_EQ(KXgetMIPObjective(m, &only), 0);
    EXPECT_EQ(only, 3.5);
    m->busy = -1;
    EXPECT_EQ(KXgetMIPPrimalSolution(m, x), 2009);
    m->busy = 0;
}

}  // namespace
