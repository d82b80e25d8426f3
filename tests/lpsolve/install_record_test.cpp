/* The solution installation on solved fixture instances: limits, cutoff
 * verdicts, bound violations with the relative slack, flag words, basis
 * counts, composition of the primal vector and postsolved solutions. */
#include <cmath>

#include "driver_fixture.h"

namespace {

struct InstallTest : DriverFixture {
    /* Solves the LP to optimality through the driver; the instance stays. */
    glp *solve(int method = 2)
    {
        EXPECT_EQ(KXsplexOptimize(model, method), 0);
        return model->glp;
    }
};

} // namespace

TEST_F(InstallTest, IterationLimitOnAfiro)
{
    read_netlib("afiro");
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_ITRLMT, 1), 0);
    EXPECT_EQ(KXsplexOptimize(model, 2), KXERR_ITER_LIMIT);
    const ModelSolution *S = model->sol;
    EXPECT_EQ(S->model_status, 14);
    EXPECT_EQ(S->primal_status, 12);
    EXPECT_EQ(S->dual_status, 12);
    EXPECT_EQ(model->err_optim, KXERR_ITER_LIMIT);
    /* the dual objective is recomputed from the duals and reduced costs */
    double sum = model->obj_const;
    for (int i = 0; i < model->n_cons; ++i) sum += S->y[i] * model->rhs[i];
    for (int j = 0; j < model->n_vars; ++j) {
        if (S->col_status[j] == -1) sum += S->dj[j] * model->lower[j];
        if (S->col_status[j] == -2) sum += S->dj[j] * model->upper[j];
    }
    EXPECT_NEAR(S->dobj, sum, 1e-9 * (1.0 + std::fabs(sum)));
}

TEST_F(InstallTest, CutoffVerdictNotConfirmedByTheDualObjective)
{
    load(1, {-1, -1}, {{1, 2}, {3, 1}}, "LL", {4, 6}, {0, 0}, {1e30, 1e30});
    glp *g = solve();
    ASSERT_NE(g, nullptr);
    /* the optimum -2.8 lies below a cutoff of -1 when minimising */
    g->xstat = XSTAT_CUTOFF;
    g->cutoffval = -1.0;
    model->err_optim = 0;
    EXPECT_EQ(kxi_spx_install_sol(g, model), KXERR_NUMERIC_INSTABILITY);
    EXPECT_EQ(model->sol->primal_status, 12);
    EXPECT_EQ(model->sol->dual_status, 12);
    EXPECT_NEAR(model->sol->dobj, -2.8, 1e-12);
    /* a cutoff at -3 is confirmed */
    g->cutoffval = -3.0;
    model->err_optim = 0;
    EXPECT_EQ(kxi_spx_install_sol(g, model), 0);
    EXPECT_EQ(model->sol->model_status, 10);
    EXPECT_EQ(model->sol->primal_status, 10);
}

TEST_F(InstallTest, RelativeSlackAndFlagWords)
{
    /* min x + y, x + y >= -4999, x in [-5000, 10], y in [0.5, 10] */
    load(1, {1, 1}, {{1, 1}}, "G", {-4999}, {-5000, 0.5}, {10, 10});
    glp *g = solve();
    ASSERT_NE(g, nullptr);
    const int n = g->n;
    std::vector<double> x(g->n + g->m), duals(g->dj, g->dj + g->n + g->m);
    x[0] = -5000.004;
    x[1] = 0.5;
    x[n] = 0.496; /* the surplus of the row at that point */
    ASSERT_EQ(putsolution(model, g, XSTAT_OPT, x.data(), duals.data(), 1), 0);
    EXPECT_NEAR(g->pinf_rec[0], 0.004 - 5e-9, 1e-12);
    EXPECT_EQ(model->sol->viol_flags[0] & 2, 2);
    EXPECT_EQ(model->sol->viol_flags[1] & 2, 2); /* continuous, beyond 10 tol */

    /* below a bound of 0.5 no relative slack applies */
    x[0] = -5000.0;
    x[1] = 0.5 - 0.004;
    ASSERT_EQ(putsolution(model, g, XSTAT_OPT, x.data(), duals.data(), 1), 0);
    EXPECT_NEAR(g->pinf_rec[0], 0.004, 1e-15);

    /* an integer column does not set the second word */
    const char types[] = {'C', 'I'};
    ASSERT_EQ(KXloadVarType(model, types), 0);
    ASSERT_EQ(putsolution(model, g, XSTAT_OPT, x.data(), duals.data(), 1), 0);
    EXPECT_EQ(model->sol->viol_flags[0] & 2, 2);
    EXPECT_EQ(model->sol->viol_flags[1], 0);

    /* a violated row sets bit 4 */
    x[1] = 0.5;
    x[n] = -0.01;
    ASSERT_EQ(putsolution(model, g, XSTAT_OPT, x.data(), duals.data(), 1), 0);
    EXPECT_EQ(model->sol->viol_flags[0] & 4, 4);
}

TEST_F(InstallTest, IncompleteBasisGives2015)
{
    load(1, {-1, -1}, {{1, 2}, {3, 1}}, "LL", {4, 6}, {0, 0}, {1e30, 1e30});
    glp *g = solve();
    ASSERT_NE(g, nullptr);
    std::vector<double> x(g->xsol, g->xsol + g->n + g->m), duals(g->dj, g->dj + g->n + g->m);
    ASSERT_EQ(putsolution(model, g, XSTAT_OPT, x.data(), duals.data(), 0), 0);
    const int saved = g->cbas[0];
    g->cbas[0] = CBAS_LOWER;
    EXPECT_EQ(putsolution(model, g, XSTAT_OPT, x.data(), duals.data(), 0), KXERR_INTERNAL_ERROR);
    g->cbas[0] = saved;
}

TEST_F(InstallTest, StatesWithoutAModelAndUnexpectedStates)
{
    load(1, {-1, -1}, {{1, 2}, {3, 1}}, "LL", {4, 6}, {0, 0}, {1e30, 1e30});
    glp *g = solve();
    ASSERT_NE(g, nullptr);
    const struct {
        int state, code;
    } table[] = {{1, 0}, {2, 0}, {5, 0}, {10, 0}, {6, 2016}, {8, 2017}, {9, 2023}, {7, 2015}};
    for (auto t : table) EXPECT_EQ(kxi_spx_install_sol((g->xstat = t.state, g), nullptr), t.code) << t.state;
    /* with the model: user interrupt and an unknown state */
    capture_log();
    g->xstat = 9;
    EXPECT_EQ(kxi_spx_install_sol(g, model), KXERR_USER_INTERRUPT);
    EXPECT_EQ(model->sol->model_status, 14);
    EXPECT_EQ(model->sol->primal_status, 14);
    EXPECT_EQ(model->SplexPam->nosol_mark, 1);
    g->xstat = 7;
    model->sol->model_status = 2;
    EXPECT_EQ(kxi_spx_install_sol(g, model), KXERR_INTERNAL_ERROR);
    EXPECT_EQ(model->sol->model_status, 2);
    EXPECT_EQ(count_logged("\nWarning: Unexpected LP status 7 in kxi_spx_install_sol"), 1);
}

TEST_F(InstallTest, CompositionUndoesScalingAndFlips)
{
    /* badly scaled rows so that the instance is scaled; a column bounded
     * above only is held negated */
    load(-1, {1, 1000}, {{1000, 1}, {0.001, 1}}, "LL", {5000, 3}, {-1e30, 0}, {3, 1e30});
    glp *g = solve(1);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->ncneg, 1);
    std::vector<double> x(g->n + g->m);
    compsol(g, g->xbas, x.data());
    const ModelSolution *S = model->sol;
    for (int j = 0; j < model->n_vars; ++j) EXPECT_NEAR(x[j], S->x[j], 1e-12);
    /* slacks are b - a x in model units */
    EXPECT_NEAR(x[g->n + 0], 5000 - (1000 * S->x[0] + S->x[1]), 1e-9);
    EXPECT_NEAR(x[g->n + 1], 3 - (0.001 * S->x[0] + S->x[1]), 1e-12);
    EXPECT_NEAR(S->x[0], 3.0, 1e-12);
}

TEST_F(InstallTest, PostsolvedSolutionInstall)
{
    /* min -x - y, x + 2y <= 4, 3x + y <= 6 at its optimum, given as a
     * postsolve would: basic entries name rows */
    load(1, {-1, -1}, {{1, 2}, {3, 1}}, "LL", {4, 6}, {0, 0}, {1e30, 1e30});
    const double x[] = {1.6, 1.2, 0.0, 0.0};
    const int basis[] = {1, 0, -1, -1};
    ASSERT_EQ(putsolution2(model, x, basis), 0);
    const ModelSolution *S = model->sol;
    EXPECT_EQ(S->col_status[0], 1);
    EXPECT_EQ(S->col_status[1], 0);
    EXPECT_EQ(S->row_status[0], -1);
    EXPECT_EQ(S->dj[0], -1.0);
    EXPECT_EQ(S->y[1], 0.0);
    EXPECT_EQ(S->pinfeas, 0.0);

    /* a nonbasic column away from its bounds is marked free nonbasic in the
     * record; a -2 slack outside an equality row is refused */
    const double x2[] = {0.5, 1.2, 2.1, 3.3};
    const int basis2[] = {-1, 0, 1, -1};
    ASSERT_EQ(putsolution2(model, x2, basis2), 0);
    EXPECT_EQ(S->col_status[0], -3);
    EXPECT_EQ(S->row_status[0], 1);
    const int basis3[] = {1, 0, -2, -1};
    EXPECT_EQ(putsolution2(model, x, basis3), KXERR_INTERNAL_ERROR);
    EXPECT_EQ(putsolution2(model, nullptr, basis), KXERR_ILLEGAL_NULL_POINTER);
}
