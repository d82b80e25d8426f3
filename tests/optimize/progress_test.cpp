// Callback information, the generic progress items and the solution
// information queries.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "iis/iis_pam.h"
#include "model/model.h"
#include "model/model_results.h"
#include "optimize/dispatch.h"
#include "optimize/progress.h"
#include "simplex/lpini.h"
#include "simplex/splex_pam.h"

namespace {

struct Progress : ::testing::Test {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        m = KXcreateModel(env, &err);
        const double c[2] = {1, 1}, b[2] = {1, 2}, a[2] = {1, 1};
        const int beg[3] = {0, 1, 2}, ndx[2] = {0, 1};
        ASSERT_EQ(KXloadLPData(m, 2, 2, 1, 0.0, c, b, "GG", 2, beg, nullptr, a, ndx, nullptr, nullptr), 0);
    }
    void TearDown() override
    {
        kxi_test_set_cbinfo(nullptr);
        kxi_test_set_lp_road(nullptr);
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
};

TEST_F(Progress, LoadingAndPresolveLocations)
{
    int v = -1;
    double d = -1;
    m->prestat_mark = 0;
    EXPECT_EQ(KXgetCallbackInfo(m, 12, 11900, &v), KXERR_INFO_NOT_AVAILABLE);
    m->prestat_mark = 1;
    for (int k = 0; k < 6; ++k) m->prestat[k] = 10 + k;
    for (int k = 0; k < 6; ++k) {
        ASSERT_EQ(KXgetCallbackInfo(m, 12, 11900 + k, &v), 0);
        EXPECT_EQ(v, 10 + k);
    }
    EXPECT_EQ(KXgetCallbackInfo(m, 12, KX_IINFO_NUM_CONS, &v), KXERR_INFO_NOT_AVAILABLE);
    m->gen_percent = 0.25;
    EXPECT_EQ(KXgetCallbackInfo(m, 8, KX_IINFO_NUM_CONS, &v), KXERR_INFO_NOT_AVAILABLE);
    ASSERT_EQ(KXgetCallbackInfo(m, 8, KX_DINFO_GEN_PERCENT, &d), 0);
    EXPECT_EQ(d, 0.25);
    EXPECT_EQ(KXgetCallbackInfo(nullptr, 1, KX_DINFO_POBJ, &d), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXgetMIPCallbackInfo(nullptr, 11300, &v), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXgetMIPCallbackInfo(m, 11313, &v), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(KXgetCallbackInfo(m, 2, KX_DINFO_POBJ, &d), KXERR_INFO_NOT_AVAILABLE);  // outside solver absent
}

TEST_F(Progress, SimplexLocationsReadTheInstance)
{
    int err = 0;
    ASSERT_EQ(KXreallocateSolution(m), 0);
    m->glp = lpini(m, m->obj_sense, m->n_cons, m->n_vars, m->obj_const, m->obj_coef, m->col_beg, m->col_len,
                   m->row_ndx, m->coef, m->rhs, m->lower, m->upper, m->con_type, &err);
    ASSERT_NE(m->glp, nullptr);
    m->glp->pobj = 12.5;
    m->glp->niter = 7;
    m->sol->pobj = 3.0;
    m->sol->sim_iter = 2;
    double d = 0, g = 0;
    int v = 0, gi = 0;
    ASSERT_EQ(KXgetCallbackInfo(m, 1, KX_DINFO_POBJ, &d), 0);
    ASSERT_EQ(KXgetInfo(m, 21003, &g), 0);
    EXPECT_EQ(d, g);
    EXPECT_EQ(d, 12.5);
    ASSERT_EQ(KXgetCallbackInfo(m, 1, KX_IINFO_SIM_ITER, &v), 0);
    ASSERT_EQ(KXgetInfo(m, 21001, &gi), 0);
    EXPECT_EQ(v, gi);
    EXPECT_EQ(v, 7);
    m->sol->report_flag = 1;
    ASSERT_EQ(KXgetCallbackInfo(m, 1, KX_DINFO_POBJ, &d), 0);
    EXPECT_EQ(d, 3.0);
    ASSERT_EQ(KXgetCallbackInfo(m, 0, KX_IINFO_SIM_ITER, &v), 0);
    EXPECT_EQ(v, 2);
    m->sol->report_flag = 0;
    // Under the multistart indicator the model status is the kept one.
    m->msw_running = 1;
    m->sol->comp_status = 8;
    ASSERT_EQ(KXgetCallbackInfo(m, 1, KX_IINFO_MODEL_STATUS, &v), 0);
    EXPECT_EQ(v, 8);
    m->msw_running = 0;
    // A MIP in progress: its recorded count plus the instance's.
    ASSERT_EQ(KXmipallocateSolution(m), 0);
    m->mipsol->sim_iter = 100;
    m->SplexPam->mip_mode = 1;
    ASSERT_EQ(KXgetCallbackInfo(m, 1, KX_IINFO_MIP_SIM_ITER, &v), 0);
    EXPECT_EQ(v, 107);
    m->SplexPam->mip_mode = 0;
}

int g_in_cb_iter = -1, g_in_cb_status = -1, g_cut_rc = 0, g_cut_value = 0, g_progress_iter = -1;
double g_subpinf = -1, g_pinfeas = -2;
int end_of_solve(KXmodel m, int loc, void *)
{
    if (loc != 11) return 0;
    KXgetQuickbackInfo(m, 11, KX_IINFO_CUR_ITER, &g_in_cb_iter);
    KXgetProgressInfo(m, 11, KX_IINFO_CUR_ITER, &g_progress_iter);
    KXgetQuickbackInfo(m, 11, KX_IINFO_CUR_STATUS, &g_in_cb_status);
    KXgetQuickbackInfo(m, 11, KX_DINFO_SUB_PINF, &g_subpinf);
    KXgetInfo(m, KX_DINFO_PINFEAS, &g_pinfeas);
    g_cut_value = 4242;
    g_cut_rc = KXgetQuickbackInfo(m, 11, KX_IINFO_CUR_CUT_COUNT, &g_cut_value);
    return 0;
}

int solved_road(KXmodel m, int)
{
    ModelSolution *s = m->sol;
    s->sim_iter = 5;
    s->bar_iter = 2;
    s->nlp_iter = 1;
    s->model_status = s->primal_status = s->basic_status = 2;
    s->dual_status = 1;
    s->pinfeas = 1e-9;
    s->method = 2 + 1;
    return 0;
}

TEST_F(Progress, EndOfSolveProgressItems)
{
    kxi_test_set_lp_road(solved_road);
    ASSERT_EQ(KXsetCallback(m, end_of_solve, nullptr), 0);
    ASSERT_EQ(KXoptimize(m, 2, nullptr), 0);
    EXPECT_EQ(g_in_cb_iter, 8);
    EXPECT_EQ(g_progress_iter, 8);
    EXPECT_EQ(g_in_cb_status, 2);
    EXPECT_EQ(g_subpinf, g_pinfeas);
    EXPECT_EQ(g_cut_rc, KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(g_cut_value, 4242);
    int method = -9, ps = 0;
    ASSERT_EQ(KXgetSolutionInfo(m, &method, nullptr, nullptr, nullptr, nullptr, &ps, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(method, 2);
    EXPECT_EQ(ps, 2);
}

TEST_F(Progress, AnalysisAndMultistartKinds)
{
    int v = 0;
    m->IISPam->analysis_active = 1;
    m->lp_running = 1;
    ASSERT_EQ(KXgetQuickbackInfo(m, 1, KX_IINFO_CUR_STATUS, &v), 0);
    EXPECT_EQ(v, 3);
    ASSERT_EQ(KXallocateSolution(m), 0);
    m->ius_info = static_cast<IUSInfo *>(calloc(1, sizeof(IUSInfo)));
    ASSERT_EQ(KXgetQuickbackInfo(m, 1, KX_IINFO_CUR_STATUS, &v), 0);
    EXPECT_EQ(v, 4);
    free(m->ius_info);
    m->ius_info = nullptr;
    m->IISPam->analysis_active = 0;
    m->lp_running = 0;
    // A multistart result: passes left.
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_NLP_MAXLOCALSEARCH, 9), 0);
    m->sol->msw_flag = 1;
    m->sol->msw_pass = 4;
    ASSERT_EQ(KXgetQuickbackInfo(m, 11, KX_IINFO_CUR_ACTIVE_COUNT, &v), 0);
    EXPECT_EQ(v, 5);
}

std::map<int, int> g_fail;
std::map<int, double> g_values;
std::vector<int> g_reads;
int fake_cbinfo(KXmodel, int, int item, void *out)
{
    g_reads.push_back(item);
    if (g_fail.count(item)) return g_fail[item];
    if (item >= 11362 && item <= 11364)
        *static_cast<double *>(out) = g_values[item];
    else
        *static_cast<int *>(out) = static_cast<int>(g_values[item]);
    return 0;
}

TEST_F(Progress, SumsReadEveryItemAndCap)
{
    kxi_test_set_cbinfo(fake_cbinfo);
    m->lp_running = 1;
    struct Case {
        std::map<int, int> fail;
        std::map<int, double> values;
        int rc, expected;
    } cases[] = {
        {{}, {{11210, 3}, {11209, 4}, {11211, 5}}, 0, 12},
        {{{11209, 2010}, {11211, 2009}}, {{11210, 3}}, 2009, 3},
        {{}, {{11210, 2147483000}, {11209, 2147483000}}, 0, INT_MAX},
    };
    for (const Case &c : cases) {
        g_fail = c.fail;
        g_values = c.values;
        g_reads.clear();
        int v = -1;
        EXPECT_EQ(KXgetQuickbackInfo(m, 0, KX_IINFO_CUR_ITER, &v), c.rc);
        EXPECT_EQ(v, c.expected);
        EXPECT_EQ(g_reads, (std::vector<int>{11210, 11209, 11211}));
    }
    // The MIP sum truncates doubles and caps.
    ASSERT_EQ(KXmipallocateSolution(m), 0);
    m->SplexPam->mip_mode = 1;
    g_fail.clear();
    g_values = {{11362, 3e9}, {11363, 1.5}, {11364, 0.0}};
    int v = 0;
    ASSERT_EQ(KXgetQuickbackInfo(m, 5, KX_IINFO_CUR_ITER, &v), 0);
    EXPECT_EQ(v, INT_MAX);
    m->SplexPam->mip_mode = 0;
    m->lp_running = 0;
}

TEST_F(Progress, SolutionInformation)
{
    int method = 5;
    EXPECT_EQ(KXgetSolutionInfo(nullptr, &method, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr),
              KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXgetSolutionInfo(m, &method, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr),
              KXERR_INFO_NOT_AVAILABLE);
    ASSERT_EQ(KXallocateSolution(m), 0);
    m->sol->primal_status = 12;
    m->sol->method = 0;
    EXPECT_EQ(KXgetSolutionInfo(m, &method, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr),
              KXERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(method, 5);
    m->sol->method = 3;
    ASSERT_EQ(KXgetSolutionInfo(m, &method, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(method, 2);
    EXPECT_EQ(KXgetSolutionInfo(m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr),
              0);
}

TEST(SolutionInfo, ColumnsOnlyModelAfterKXoptimize)
{
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXmodel m = KXcreateModel(env, &err);
    const double c = 3, lo = 1, up = 4;
    const int beg[2] = {0, 0};
    ASSERT_EQ(KXloadLPData(m, 0, 1, 1, 10.0, &c, nullptr, nullptr, 0, beg, nullptr, nullptr, nullptr, &lo, &up), 0);
    ASSERT_EQ(KXoptimize(m, 0, nullptr), 0);
    int method = 9, elapsed = -1, si = -1, bi = -1, ni = -1, ps = 0, ds = 0, bs = 0;
    double po = 0, dob = 0, pi = -1, di = -1;
    ASSERT_EQ(KXgetSolutionInfo(m, &method, &elapsed, &si, &bi, &ni, &ps, &ds, &bs, &po, &dob, &pi, &di), 0);
    EXPECT_EQ(method, -1);
    EXPECT_EQ(ps, 2);
    EXPECT_EQ(ds, 1);
    EXPECT_EQ(bs, 2);
    EXPECT_EQ(po, 13.0);
    EXPECT_EQ(dob, 13.0);
    EXPECT_EQ(pi, 0.0);
    EXPECT_EQ(si, 0);

    int status = 0;
    EXPECT_EQ(KXgetCurrentMIPSolutionInfo(m, &status, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr),
              KXERR_INFO_NOT_AVAILABLE);
    ASSERT_EQ(KXmipallocateSolution(m), 0);
    m->mipsol->MIPstatus = 12;
    m->mipsol->n_sols = 2;  // the phase marker of the pre-relaxation heuristics
    ASSERT_EQ(KXgetCurrentMIPSolutionInfo(m, &status, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr),
              0);
    EXPECT_EQ(status, 5);
    KXdeleteModel(&m);
    KXdeleteEnv(&env);
}

}  // namespace
