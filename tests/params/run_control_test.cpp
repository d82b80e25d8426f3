// The run-control check: time limit, progress passes, interrupt, MIP hooks.
#include "param_fixture.h"

#include "env/run_control.h"
#include "mip/bandb_pam.h"
#include "model/model_test_support.h"
#include "simplex/splex_pam.h"

#include <csignal>
#include <vector>

namespace {

struct RunControl : ParamFixture {
    struct sigaction saved;
    void SetUp() override {
        ParamFixture::SetUp();
        sigaction(SIGINT, nullptr, &saved);
    }
    void TearDown() override {
        sigaction(SIGINT, &saved, nullptr);
        ParamFixture::TearDown();
    }
    lt_time seconds_ago(int s) {
        lt_time t = lt_get_cputime();
        t.sec -= s;
        return t;
    }
    lt_time cpu_ago(double s) {
        lt_time now = lt_get_cputime2();
        double x = lt_get_dsec(now) - s;
        lt_time t;
        t.sec = (int)x;
        t.msec = (int)((x - t.sec) * 1000);
        if (x < 0) {
            t.sec = -1;
            t.msec = 0;
        }
        return t;
    }
};

struct CallLog {
    int calls = 0;
    int answer = 0;
    int busy_seen = 99;
    KXmodel model_seen = nullptr;
};

int progress(KXmodel m, int, void *data) {
    CallLog *log = static_cast<CallLog *>(data);
    ++log->calls;
    log->busy_seen = m->busy;
    log->model_seen = m;
    return log->answer;
}

TEST_F(RunControl, TimeLimitAndStopRequests) {
    model->SplexPam->callbackfreq = -1; /* passes only when forced */
    EXPECT_EQ(timelapsed(model, seconds_ago(3), 0, 0, 2.0), 1);
    EXPECT_EQ(timelapsed(model, seconds_ago(3), 0, 0, -1.0), 0);
    EXPECT_EQ(timelapsed(model, seconds_ago(3), 0, 0, 5.0), 0);
    CallLog log;
    KXsetCallback(model, progress, &log);
    log.answer = 5;
    EXPECT_EQ(timelapsed(model, seconds_ago(3), 0, 0, 2.0), 1); /* not forced: no pass */
    EXPECT_EQ(log.calls, 0);
    EXPECT_EQ(timelapsed(model, seconds_ago(3), 0, 1, 2.0), -5); /* a stop request wins */
    log.answer = -3;
    EXPECT_EQ(timelapsed(model, seconds_ago(0), 0, 1, -1), -3);
    EXPECT_EQ(log.calls, 2);
    EXPECT_EQ(log.busy_seen, model->cbQueryMode);
    EXPECT_EQ(model->busy, 0);
    model->cbQueryMode = -1;
    log.answer = 0;
    EXPECT_EQ(timelapsed(model, seconds_ago(0), 0, 1, -1), 0);
    EXPECT_EQ(log.busy_seen, -1);
    EXPECT_EQ(model->busy, 0);
    EXPECT_EQ(KXsetCallback(nullptr, progress, &log), KXERR_ILLEGAL_NULL_POINTER);
}

TEST_F(RunControl, CallbackFrequencyUsesProcessTime) {
    CallLog log;
    KXsetCallback(model, progress, &log);
    model->SplexPam->callbackfreq = 0.5;
    model->last_check = cpu_ago(0.6);
    EXPECT_EQ(timelapsed(model, seconds_ago(0), 0, 0, -1), 0);
    EXPECT_EQ(log.calls, 1); /* due */
    EXPECT_EQ(timelapsed(model, seconds_ago(0), 0, 0, -1), 0);
    EXPECT_EQ(log.calls, 1); /* last_check was just set */
    model->SplexPam->callbackfreq = -1;
    model->last_check = cpu_ago(10);
    EXPECT_EQ(timelapsed(model, seconds_ago(0), 0, 0, -1), 0);
    EXPECT_EQ(log.calls, 1);
    EXPECT_EQ(timelapsed(model, seconds_ago(0), 0, 1, -1), 0);
    EXPECT_EQ(log.calls, 2);
}

TEST_F(RunControl, InterruptIsConsumedOnceWhenAllowed) {
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_ALLOW_CNTRLBREAK, 1), 0);
    model->SplexPam->callbackfreq = -1;
    raise(SIGINT);
    EXPECT_EQ(timelapsed(model, seconds_ago(0), 0, 0, -1), -1);
    EXPECT_EQ(timelapsed(model, seconds_ago(0), 0, 0, -1), 0);
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_ALLOW_CNTRLBREAK, 0), 0);
    raise(SIGINT); /* the handler installed above is still in place */
    EXPECT_EQ(timelapsed(model, seconds_ago(0), 0, 0, -1), 0);
    EXPECT_EQ(KXcheckctrlc(), 1);
    KXresetctrlc();
}

TEST_F(RunControl, SecondHookGoesToTheParent) {
    KXmodel child = new_model();
    CallLog parent_log, own_log;
    model->aux_callback = progress;
    model->callback_data = &parent_log;
    child->parent = model;
    child->aux_callback = progress;
    child->callback_data = &own_log;
    child->SplexPam->callbackfreq = -1;
    EXPECT_EQ(timelapsed(child, seconds_ago(0), 0, 1, -1), 0);
    EXPECT_EQ(parent_log.calls, 1);
    EXPECT_EQ(parent_log.model_seen, model);
    EXPECT_EQ(own_log.calls, 0);
    /* The reduced form calls no second hook. */
    EXPECT_EQ(timelapsed0(child, seconds_ago(0), 0, 1, -1), 0);
    EXPECT_EQ(parent_log.calls, 1);
    KXdeleteModel(&child);
}

struct PassedPoint {
    std::vector<double> x;
    int polls = 0;
};

int pass_point(KXmodel, void *data, double *x, double) {
    PassedPoint *p = static_cast<PassedPoint *>(data);
    ++p->polls;
    for (size_t j = 0; j < p->x.size(); ++j) x[j] = p->x[j];
    return 1;
}

int pass_objective(KXmodel, void *data, double *v, double *v2) {
    *v = *static_cast<double *>(data);
    *v2 = 2 * *v;
    return 1;
}

TEST_F(RunControl, PassedMipPointsAreCheckedBeforeTheyAreTaken) {
    /* min x0 + x1 + x2, row x0 + x1 + x2 >= -5, x0 integer in [-3, 3], x1 binary, x2 in [0, 10]. */
    const double obj[] = {1, 1, 1}, lb[] = {-3, 0, 0}, ub[] = {3, 1, 10}, val[] = {1, 1, 1}, rhs[] = {-5};
    const int beg[] = {0, 1, 2, 3}, ndx[] = {0, 0, 0};
    ASSERT_EQ(kxi_test_place_lp(model, 1, 3, obj, 0.0, lb, ub, "IBC", beg, ndx, val, rhs, "G"), 0);
    ASSERT_EQ(kxi_test_make_mip_record(model), 0);
    model->SplexPam->mip_mode = 1;
    model->SplexPam->callbackfreq = -1;
    PassedPoint p;
    KXsetMIPCallbackInsMIPSol(model, pass_point, &p);
    CallLog log;
    KXsetCallback(model, progress, &log);
    /* In order: each row's verdict depends on the incumbent the rows before left. */
    struct Case { std::vector<double> x; bool taken; } cases[] = {
        {{-2.0000000001, 1, 0.5}, true}, /* integral within the tolerance: objective -0.5 */
        {{0.3, 1, 0}, false},             /* fractional integer column */
        {{-2, 1, 11}, false},             /* above a bound */
        {{-3, 0, 0}, true},               /* feasible and better: objective -3 */
        {{-2, 1, 0.4}, false},            /* feasible but not better than -3 */
    };
    double best = 1e30;
    for (const Case &c : cases) {
        p.x = c.x;
        EXPECT_EQ(timelapsed(model, seconds_ago(0), KXLOC_MIP, 0, -1), 0);
        if (c.taken) {
            EXPECT_EQ(model->mipsol->MIPstatus, 5);
            EXPECT_EQ(model->mipsol->x[0], c.x[0]);
            best = model->mipsol->mip_obj;
        }
        EXPECT_EQ(model->mipsol->mip_obj == best, true);
    }
    EXPECT_DOUBLE_EQ(best, -3.0);
    /* A point violating the row is dropped even when it would improve. */
    const double tight[] = {-1};
    ASSERT_EQ(kxi_test_place_lp(model, 1, 3, obj, 0.0, lb, ub, "IBC", beg, ndx, val, tight, "G"), 0);
    p.x = {-3, 0, 0};
    model->mipsol->MIPstatus = 12;
    EXPECT_EQ(timelapsed(model, seconds_ago(0), KXLOC_MIP, 0, -1), 0);
    EXPECT_EQ(model->mipsol->MIPstatus, 12);
    /* Location 11 in a MIP solve calls no progress callback but polls the hooks. */
    int polls = p.polls;
    EXPECT_EQ(timelapsed(model, seconds_ago(0), KXLOC_EXIT_SOLVER, 1, -1), 0);
    EXPECT_EQ(log.calls, 0);
    EXPECT_EQ(p.polls, polls + 1);
    /* A model holding quadratic terms cannot evaluate rows: points are dropped. */
    model->qc_nnz = 1;
    const double loose[] = {-5};
    ASSERT_EQ(kxi_test_place_lp(model, 1, 3, obj, 0.0, lb, ub, "IBC", beg, ndx, val, loose, "G"), 0);
    p.x = {-3, 0, 0};
    EXPECT_EQ(timelapsed(model, seconds_ago(0), KXLOC_MIP, 0, -1), 0);
    EXPECT_EQ(model->mipsol->MIPstatus, 12);
    model->qc_nnz = 0;
    /* A passed objective is taken when it beats the bound. */
    double value = -7;
    KXsetMIPCallbackInsMIPObj(model, pass_objective, &value);
    KXsetMIPCallbackInsMIPSol(model, nullptr, nullptr);
    EXPECT_EQ(timelapsed(model, seconds_ago(0), KXLOC_MIP, 0, -1), 0);
    EXPECT_EQ(model->mipsol->insObjStatus, 5);
    EXPECT_EQ(model->mipsol->insObjValue, -7);
    EXPECT_EQ(model->mipsol->insObjValue2, -14);
    EXPECT_EQ(KXsetMIPCallbackInsMIPObj(nullptr, pass_objective, &value), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXsetMIPCallbackInsMIPSol(nullptr, pass_point, &p), KXERR_ILLEGAL_NULL_POINTER);
    model->SplexPam->mip_mode = 0;
}

TEST_F(RunControl, PassedPointsFollowAModelThatGainedColumns) {
    /* min sum x, row sum x >= -5, integer columns in [-3, 3]. */
    const double obj[] = {1, 1, 1, 1, 1}, lb[] = {-3, -3, -3, -3, -3}, ub[] = {3, 3, 3, 3, 3};
    const double val[] = {1, 1, 1, 1, 1}, rhs[] = {-5};
    const int beg[] = {0, 1, 2, 3, 4, 5}, ndx[] = {0, 0, 0, 0, 0};
    ASSERT_EQ(kxi_test_place_lp(model, 1, 3, obj, 0.0, lb, ub, "III", beg, ndx, val, rhs, "G"), 0);
    ASSERT_EQ(kxi_test_make_mip_record(model), 0);
    model->SplexPam->mip_mode = 1;
    model->SplexPam->callbackfreq = -1;
    PassedPoint p;
    KXsetMIPCallbackInsMIPSol(model, pass_point, &p);
    p.x = {-1, -1, -1};
    EXPECT_EQ(timelapsed(model, seconds_ago(0), KXLOC_MIP, 0, -1), 0);
    EXPECT_EQ(model->mipsol->MIPstatus, 5);
    /* Reloaded with five columns: the hook fills five entries. */
    ASSERT_EQ(kxi_test_place_lp(model, 1, 5, obj, 0.0, lb, ub, "IIIII", beg, ndx, val, rhs, "G"), 0);
    p.x = {-1, -1, -1, -1, -1};
    EXPECT_EQ(timelapsed(model, seconds_ago(0), KXLOC_MIP, 0, -1), 0);
    EXPECT_EQ(model->mipsol->mip_obj, -5);
    EXPECT_EQ(model->mipsol->x[4], -1);
    model->SplexPam->mip_mode = 0;
}

}  // namespace
