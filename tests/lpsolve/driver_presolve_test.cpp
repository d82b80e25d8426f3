/* KXsplexOptimize with the simplex-own presolve switch set: the presolve
 * step is a double that answers as the presolve would (solved, failed, or a
 * postsolved basis and values for the warm start). */
#include <cstring>

#include "driver_fixture.h"
#include "env/memory.h"

namespace {

struct PrepScript {
    int result = 0;
    int solved = 0;
    std::vector<int> basis;
    std::vector<double> values;
    int calls = 0;
};
PrepScript g_prep;

int prep_double(KXmodel, int, int **basis, double **values, int *solved, int *state)
{
    ++g_prep.calls;
    *state = XSTAT_OPT;
    if (g_prep.result) return g_prep.result;
    if (g_prep.solved) {
        *solved = 1;
        return 0;
    }
    if (!g_prep.basis.empty()) {
        const auto len = static_cast<uint64_t>(g_prep.basis.size());
        if (IntMalloc(basis, len, __FILE__, __LINE__) || DoubleMalloc(values, len, __FILE__, __LINE__)) return 2001;
        std::memcpy(*basis, g_prep.basis.data(), sizeof(int) * len);
        std::memcpy(*values, g_prep.values.data(), sizeof(double) * len);
    }
    *solved = 0;
    return 0;
}

struct PresolveTest : DriverFixture {
    void SetUp() override
    {
        DriverFixture::SetUp();
        g_prep = PrepScript{};
        kxi_spx_test_set_prep(prep_double);
    }
};

} // namespace

TEST_F(PresolveTest, SolvedByThePresolveBuildsNoInstance)
{
    load(1, {-1, -1}, {{1, 2}, {3, 1}}, "LL", {4, 6}, {0, 0}, {1e30, 1e30});
    model->SplexPam->presolve_mode = 2;
    g_prep.solved = 1;
    EXPECT_EQ(KXsplexOptimize(model, 2), 0);
    EXPECT_EQ(g_prep.calls, 1);
    EXPECT_EQ(model->glp, nullptr);

    g_prep = PrepScript{};
    g_prep.result = KXERR_OUT_OF_MEMORY;
    EXPECT_EQ(KXsplexOptimize(model, 2), KXERR_OUT_OF_MEMORY);
    EXPECT_EQ(model->glp, nullptr);
    EXPECT_EQ(model->err_optim, KXERR_OUT_OF_MEMORY);

    /* switch off: the presolve is not called */
    model->SplexPam->presolve_mode = 0;
    g_prep = PrepScript{};
    EXPECT_EQ(KXsplexOptimize(model, 2), 0);
    EXPECT_EQ(g_prep.calls, 0);
    EXPECT_EQ(model->sol->model_status, 2);
}

TEST_F(PresolveTest, PostsolvedOptimalBasisWarmStartsThePrimal)
{
    read_netlib("afiro");
    ASSERT_EQ(KXsplexOptimize(model, 2), 0);
    const double opt = model->sol->pobj;
    const int n = model->n_vars, m = model->n_cons;
    for (int j = 0; j < n; ++j) {
        g_prep.basis.push_back(model->sol->col_status[j]);
        g_prep.values.push_back(model->sol->x[j]);
    }
    for (int i = 0; i < m; ++i) {
        g_prep.basis.push_back(model->sol->row_status[i]);
        g_prep.values.push_back(model->sol->slack[i]);
    }
    fresh_model();
    read_netlib("afiro");
    capture_log();
    model->SplexPam->presolve_mode = 2;
    ASSERT_EQ(KXsetModelIntParameter(model, KX_IPARAM_LP_PRTFG, 2), 0);
    ASSERT_EQ(KXsplexOptimize(model, 2), 0);
    ASSERT_NE(model->glp, nullptr);
    EXPECT_EQ(model->glp->pord, 0); /* the warm-started run is primal */
    EXPECT_EQ(model->glp->niter, 0.0);
    EXPECT_EQ(count_lines("\nNumber of superbasic variables = 0."), 1);
    EXPECT_EQ(model->sol->model_status, 2);
    EXPECT_NEAR(model->sol->pobj, opt, 1e-9 * std::fabs(opt));
}
