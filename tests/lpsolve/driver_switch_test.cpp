/* Return-code translation, the primal/dual switch loop driven by a simplex
 * double, and the driver's header line and sifting bit. */
#include "driver_fixture.h"
#include "simplex/lpini.h"

namespace {

struct Script {
    int calls = 0;
    int switches = 12; /* runs numbered below this end asking for the other variant */
    int code = 0;      /* return code of every run */
    std::vector<int> kinds;
};
Script g_script;

int scripted(glp *g, int dual)
{
    g_script.kinds.push_back(dual);
    ++g_script.calls;
    g->xstat = g_script.calls < g_script.switches ? XSTAT_SWITCH : XSTAT_OPT;
    return g_script.code;
}

/* Solve step that starts with one scripted run and continues in the loop. */
int scripted_solve(glp *g, KXmodel model, int)
{
    const int err = kxi_spx_ret2err(g, scripted(g, g->pord));
    if (err) return err;
    if (g->xstat == XSTAT_SWITCH) {
        const int r = kxi_spx_switch_loop(g);
        if (r) return r;
    }
    return kxi_spx_install_sol(g, model);
}

struct SwitchTest : DriverFixture {
    void SetUp() override
    {
        DriverFixture::SetUp();
        g_script = Script{};
        kxi_spx_test_set_runner(scripted);
        kxi_spx_test_set_solve(scripted_solve);
        load(1, {-1, -1}, {{1, 2}, {3, 1}}, "LL", {4, 6}, {0, 0}, {1e30, 1e30});
    }
};

} // namespace

TEST_F(SwitchTest, ReturnCodesTranslate)
{
    int err = 0;
    glp *g = lpini(model, 1, model->n_cons, model->n_vars, 0.0, model->obj_coef, model->col_beg, model->col_len,
                   model->row_ndx, model->coef, model->rhs, model->lower, model->upper, model->con_type, &err);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(KXallocateSolution(model), 0);
    const struct {
        int code, err;
    } table[] = {{0, 0}, {1, 0}, {2, 2001}, {3, 2019}, {9, 2023}, {10, 2088}, {4, 0}};
    for (auto t : table) {
        model->err_optim = 0;
        model->sol->model_status = 2;
        EXPECT_EQ(kxi_spx_ret2err(g, t.code), t.err) << t.code;
        EXPECT_EQ(model->err_optim, t.err) << t.code;
        EXPECT_EQ(model->sol->model_status, t.err ? 14 : 2) << t.code;
    }
    freeglp(g);
}

TEST_F(SwitchTest, ElevenSwitchRequestsGiveTenRecoveryRunsThenInstability)
{
    capture_log();
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_PRTFG, 1), 0);
    EXPECT_EQ(KXsplexOptimize(model, 2), KXERR_NUMERIC_INSTABILITY);
    ASSERT_EQ(g_script.calls, 11);
    for (int k = 0; k < 11; ++k) EXPECT_EQ(g_script.kinds[k], k % 2 == 0 ? 1 : 0) << k; /* dual first, alternating */
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(count_lines("\nRecovering from stat=7, #pass=" + std::to_string(k)), 1) << k;
    EXPECT_EQ(count_logged("#pass=11"), 1);
    EXPECT_EQ(count_logged("\nWARNING: Simplex failed to recover from stat=7, #pass=11"), 1);
    EXPECT_EQ(count_logged("\nWARNING: Simplex will return numerical instability"), 1);
    EXPECT_EQ(count_logged("\nUsing dprice=3 in switch-loop"), 5);
    EXPECT_EQ(model->sol->model_status, 14);
    EXPECT_EQ(model->err_optim, KXERR_NUMERIC_INSTABILITY);
}

TEST_F(SwitchTest, ReoptimisationRunsSayReoptAndLeaveStatusUnknown)
{
    capture_log();
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_PRTFG, 1), 0);
    ASSERT_EQ(KXallocateSolution(model), 0);
    int err = 0;
    glp *g = lpini(model, 1, model->n_cons, model->n_vars, 0.0, model->obj_coef, model->col_beg, model->col_len,
                   model->row_ndx, model->coef, model->rhs, model->lower, model->upper, model->con_type, &err);
    ASSERT_NE(g, nullptr);
    g->spxflags |= SPXF_REOPT;
    g->xstat = XSTAT_SWITCH;
    g_script.calls = 1;
    EXPECT_EQ(kxi_spx_switch_loop(g), KXERR_NUMERIC_INSTABILITY);
    EXPECT_EQ(count_logged("\nRecovering (Reopt) from stat=7, #pass=10"), 1);
    EXPECT_EQ(count_logged("\nWARNING: Simplex (Reopt) failed to recover from stat=7, #pass=11"), 1);
    EXPECT_EQ(count_logged("dprice"), 0);
    EXPECT_EQ(model->sol->model_status, 12);
    freeglp(g);
}

TEST_F(SwitchTest, LoopStopsOnTheFirstFailedRunOrSettledState)
{
    g_script.switches = 4; /* three switches, then an answer */
    EXPECT_EQ(KXsplexOptimize(model, 1), 0);
    EXPECT_EQ(g_script.calls, 4);
    EXPECT_EQ(model->sol->model_status, 2);

    g_script = Script{};
    g_script.code = 9;
    EXPECT_EQ(KXsplexOptimize(model, 1), KXERR_USER_INTERRUPT);
    EXPECT_EQ(g_script.calls, 1);
    EXPECT_EQ(model->err_optim, KXERR_USER_INTERRUPT);
    EXPECT_NE(model->glp, nullptr);

    /* memory failure releases the instance */
    g_script = Script{};
    g_script.code = 2;
    EXPECT_EQ(KXsplexOptimize(model, 2), KXERR_OUT_OF_MEMORY);
    EXPECT_EQ(model->glp, nullptr);
    EXPECT_EQ(model->sol->model_status, 14);
}

TEST_F(SwitchTest, HeaderLineAndSiftingBit)
{
    capture_log();
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_PRTFG, 3), 0);
    ASSERT_EQ(KXsetModelDouParameter(model, KX_DPARAM_SOLVER_TIMLMT, 50.0), 0);
    g_script.switches = 0;
    EXPECT_EQ(KXsplexOptimize(model, 2), 0);
    EXPECT_EQ(count_logged("\nOptimizing model (rows:2, cols:2, nnz:4, cnt:0, itrlim:-1, timlim:-99) ... "), 1);
    EXPECT_EQ(count_logged("\nSolving..."), 1);
    EXPECT_EQ(count_logged("\niters/fact          = "), 1);

    /* method 11 sets the sifting bit only for the call */
    int xmode = 0;
    ASSERT_EQ(KXgetModelIntParameter(model, KX_IPARAM_LP_XMODE, &xmode), 0);
    ASSERT_EQ(xmode & 16, 0);
    const int r = KXsplexOptimize(model, 11);
    EXPECT_EQ(model->err_optim, r);
    int after = -1;
    ASSERT_EQ(KXgetModelIntParameter(model, KX_IPARAM_LP_XMODE, &after), 0);
    EXPECT_EQ(after, xmode);
}

TEST_F(SwitchTest, ResetTimeStampsInstanceAndRecord)
{
    g_script.switches = 0;
    ASSERT_EQ(KXsplexOptimize(model, 2), 0);
    model->glp->time = lt_time{1, 0};
    model->sol->solve_start = lt_time{1, 0};
    KXsplexResetTime(model);
    EXPECT_GT(model->glp->time.sec, 1);
    EXPECT_EQ(model->glp->time.sec, model->sol->solve_start.sec);
    KXsplexResetTime(nullptr);
}
