// KXoptimize: call checks, the trivial optimiser, the threading prelude and
// the exit steps, with a recording stand-in for the LP road.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "env/timer.h"
#include "model/model.h"
#include "optimize/dispatch.h"
#include "simplex/splex_pam.h"

namespace {

struct RoadCall {
    int method, ipm_threads, prelevel, presolve_mode, cc_master;
};
std::vector<RoadCall> g_road;
int g_road_answer = 0;

int recording_road(KXmodel m, int method)
{
    RoadCall c{method, 0, 0, m->SplexPam->presolve_mode, static_cast<int>(m->SplexPam->cc_master)};
    KXgetModelIntParameter(m, KX_IPARAM_IPM_NUM_THREADS, &c.ipm_threads);
    KXgetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, &c.prelevel);
    g_road.push_back(c);
    return g_road_answer;
}

std::vector<int> g_locations;
int g_stop_at = -1;
int recording_callback(KXmodel, int loc, void *)
{
    g_locations.push_back(loc);
    return loc == g_stop_at ? 1 : 0;
}

std::vector<std::string> g_lines;
void record_line(KXmodel, const char *line, void *) { g_lines.emplace_back(line); }

struct Dispatch : ::testing::Test {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        m = KXcreateModel(env, &err);
        ASSERT_NE(m, nullptr);
        g_road.clear();
        g_road_answer = 0;
        g_locations.clear();
        g_stop_at = -1;
        g_lines.clear();
        kxi_test_set_lp_road(recording_road);
    }
    void TearDown() override
    {
        kxi_test_set_lp_road(nullptr);
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
    void load_columns(int sense, double c, double lo, double up, double constant = 0.0)
    {
        const int beg[2] = {0, 0};
        ASSERT_EQ(KXloadLPData(m, 0, 1, sense, constant, &c, nullptr, nullptr, 0, beg, nullptr, nullptr, nullptr,
                               &lo, &up),
                  0);
    }
    void load_rows(char type, double rhs)
    {
        const char types[2] = {type, 0};
        const int beg[1] = {0};
        ASSERT_EQ(KXloadLPData(m, 1, 0, 1, 0.0, nullptr, &rhs, types, 0, beg, nullptr, nullptr, nullptr, nullptr,
                               nullptr),
                  0);
    }
    void load_lp2x2()
    {
        const double c[2] = {1, 2}, b[2] = {4, 6}, a[4] = {1, 1, 1, 2};
        const int beg[3] = {0, 2, 4}, ndx[4] = {0, 1, 0, 1};
        ASSERT_EQ(KXloadLPData(m, 2, 2, 1, 0.0, c, b, "GG", 4, beg, nullptr, a, ndx, nullptr, nullptr), 0);
    }
    int info_i(int id)
    {
        int v = -999;
        EXPECT_EQ(KXgetInfo(m, id, &v), 0) << id;
        return v;
    }
    double info_d(int id)
    {
        double v = -999;
        EXPECT_EQ(KXgetInfo(m, id, &v), 0) << id;
        return v;
    }
    void set_i(int id, int v) { ASSERT_EQ(KXsetModelIntParameter(m, id, v), 0) << id; }
};

TEST_F(Dispatch, CallChecks)
{
    int s = 77;
    EXPECT_EQ(KXoptimize(nullptr, 0, &s), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(s, 77);
    set_i(KX_IPARAM_LP_PRELEVEL, 8446);
    EXPECT_EQ(KXoptimize(m, 0, &s), KXERR_NO_MODEL_DATA);
    EXPECT_EQ(s, 77);
    EXPECT_EQ(m->err_optim, KXERR_NO_MODEL_DATA);
    int level = 0;
    ASSERT_EQ(KXgetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, &level), 0);
    EXPECT_EQ(level, 8446);
    EXPECT_EQ(m->SplexPam->presolve_mode, 0);
    EXPECT_EQ(KXoptimize(m, 0, nullptr), KXERR_NO_MODEL_DATA);
    load_columns(1, 1.0, 0.0, 1.0);
    EXPECT_EQ(KXoptimize(m, 0, nullptr), 0);
}

TEST_F(Dispatch, TrivialOptimiserPlacesColumnsAtTheirBestBound)
{
    struct Case {
        int sense;
        double c, lo, up, constant;
        int status, basis;
        double x, pobj;
    } cases[] = {
        {1, 0.0, -5, 2, 0, 2, KX_BASTYPE_ATUP, 2, 0},
        {1, 0.0, -1, 7, 0, 2, KX_BASTYPE_ATLO, -1, 0},
        {1, 0.0, -1e30, 1e30, 0, 2, KX_BASTYPE_FNUL, 0, 0},
        {1, 3.0, 1, 4, 10, 2, KX_BASTYPE_ATLO, 1, 13},
        {-1, 3.0, 1, 4, 10, 2, KX_BASTYPE_ATUP, 4, 22},
        {1, -1.0, 0, 1e30, 0, 4, KX_BASTYPE_ATUP, 1e30, -1e30},
        {-1, 1.0, 0, 1e30, 0, 4, KX_BASTYPE_ATUP, 1e30, 1e30},
        {-1, -1.0, -1e30, 0, 0, 4, KX_BASTYPE_ATLO, -1e30, 1e30},
    };
    for (const Case &c : cases) {
        KXdeleteModel(&m);
        int err = 0;
        m = KXcreateModel(env, &err);
        load_columns(c.sense, c.c, c.lo, c.up, c.constant);
        int s = -1;
        ASSERT_EQ(KXoptimize(m, 0, &s), 0);
        EXPECT_EQ(s, c.status) << c.c << " " << c.lo << " " << c.up;
        EXPECT_EQ(info_i(KX_IINFO_MODEL_STATUS), c.status);
        EXPECT_EQ(info_i(KX_IINFO_PRIMAL_STATUS), c.status == 4 ? 4 : 2);
        EXPECT_EQ(info_i(KX_IINFO_DUAL_STATUS), c.status == 4 ? 3 : 1);
        EXPECT_EQ(info_d(KX_DINFO_POBJ), c.pobj);
        double x = -7;
        int cs = 99;
        ASSERT_EQ(KXgetPrimalSolution(m, &x), 0);
        EXPECT_EQ(x, c.x);
        ASSERT_EQ(KXgetBasis(m, &cs, nullptr), 0);
        EXPECT_EQ(cs, c.basis);
        EXPECT_TRUE(g_road.empty());
    }
}

TEST_F(Dispatch, TrivialOptimiserCallsTheProgressCallbackTwiceAndRefusesABadSense)
{
    load_columns(1, 1.0, 0.0, 1.0);
    ASSERT_EQ(KXsetCallback(m, recording_callback, nullptr), 0);
    ASSERT_EQ(KXoptimize(m, 0, nullptr), 0);
    EXPECT_EQ(g_locations, (std::vector<int>{0, 0, 11}));
    m->obj_sense = 0;
    EXPECT_EQ(KXtrivialOptimizer(m), KXERR_INVALID_OBJSENSE);
}

TEST_F(Dispatch, TrivialOptimiserJudgesRowsByTheirRightHandSide)
{
    load_rows('L', -1.0);
    int s = 0;
    ASSERT_EQ(KXoptimize(m, 0, &s), 0);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(info_i(KX_IINFO_PRIMAL_STATUS), 3);
    EXPECT_EQ(info_i(KX_IINFO_DUAL_STATUS), 4);
    EXPECT_EQ(info_d(KX_DINFO_PINFEAS), 1.0);
    int rs = -9;
    ASSERT_EQ(KXgetBasis(m, nullptr, &rs), 0);
    EXPECT_EQ(rs, 0);
    EXPECT_EQ(m->sol->slack[0], -1.0);

    KXdeleteModel(&m);
    int err = 0;
    m = KXcreateModel(env, &err);
    load_rows('E', 5e-8);
    ASSERT_EQ(KXoptimize(m, 0, &s), 0);
    EXPECT_EQ(s, 2);
}

TEST_F(Dispatch, EmptyModelIsOptimalAtItsConstant)
{
    const int beg[1] = {0};
    ASSERT_EQ(KXloadLPData(m, 0, 0, 1, 7.5, nullptr, nullptr, nullptr, 0, beg, nullptr, nullptr, nullptr,
                           nullptr, nullptr),
              0);
    int s = 0;
    ASSERT_EQ(KXoptimize(m, 0, &s), 0);
    EXPECT_EQ(s, 2);
    EXPECT_EQ(info_d(KX_DINFO_POBJ), 7.5);
}

TEST_F(Dispatch, ThreadingPrelude)
{
    load_lp2x2();
    set_i(KX_IPARAM_NUM_THREADS, 4);
    set_i(KX_IPARAM_MULTITHREAD_MODE, 2);
    set_i(KX_IPARAM_DECOMPOSITION_TYPE, 1);
    EXPECT_EQ(KXoptimize(m, KX_METHOD_DSIMPLEX, nullptr), KXERR_NOT_SUPPORTED);
    EXPECT_TRUE(g_road.empty());
    EXPECT_EQ(KXoptimize(m, KX_METHOD_BARRIER, nullptr), 0);
    ASSERT_EQ(g_road.size(), 1u);
    EXPECT_EQ(g_road[0].method, KX_METHOD_BARRIER);
    EXPECT_EQ(g_road[0].ipm_threads, 4);
    int t = 0;
    ASSERT_EQ(KXgetModelIntParameter(m, KX_IPARAM_IPM_NUM_THREADS, &t), 0);
    EXPECT_EQ(t, 1);

    // Free mode on a linear model: handed to the concurrent optimiser, whose
    // member call is internal.
    g_road.clear();
    set_i(KX_IPARAM_MULTITHREAD_MODE, -1);
    const int before = kxi_test_generic_cc_calls();
    EXPECT_EQ(KXoptimize(m, 0, nullptr), 0);
    EXPECT_EQ(kxi_test_generic_cc_calls(), before + 1);
    ASSERT_EQ(g_road.size(), 1u);
    EXPECT_EQ(g_road[0].cc_master, 1);
    EXPECT_EQ(m->SplexPam->cc_master, 0);
}

TEST_F(Dispatch, QuadraticConstraintsRefuseTotalDecomposition)
{
    load_lp2x2();
    const int row = 0, c1 = 0, c2 = 1;
    const double v = 1.0;
    ASSERT_EQ(KXloadQCData(m, 1, &row, &c1, &c2, &v), 0);
    set_i(KX_IPARAM_DECOMPOSITION_TYPE, 2);
    EXPECT_EQ(KXoptimize(m, 0, nullptr), KXERR_NOT_SUPPORTED);
    EXPECT_EQ(m->err_optim, KXERR_NOT_SUPPORTED);
}

TEST_F(Dispatch, SolverMethodParameterChoosesTheFreeMethod)
{
    load_lp2x2();
    struct {
        int param, expected;
    } cases[] = {{2, 2}, {5, 0}, {11, 11}, {7, 0}};
    for (auto c : cases) {
        g_road.clear();
        set_i(KX_IPARAM_SOLVER_METHOD, c.param);
        ASSERT_EQ(KXoptimize(m, 0, nullptr), 0);
        ASSERT_EQ(g_road.size(), 1u);
        EXPECT_EQ(g_road[0].method, c.expected) << c.param;
    }
}

TEST_F(Dispatch, FinalCallbackAndStop)
{
    load_lp2x2();
    ASSERT_EQ(KXsetCallback(m, recording_callback, nullptr), 0);
    ASSERT_EQ(KXoptimize(m, 0, nullptr), 0);
    ASSERT_FALSE(g_locations.empty());
    EXPECT_EQ(g_locations.back(), 11);
    g_stop_at = 11;
    int s = 0;
    EXPECT_EQ(KXoptimize(m, 0, &s), KXERR_USER_INTERRUPT);
    EXPECT_EQ(m->err_optim, KXERR_USER_INTERRUPT);
}

TEST_F(Dispatch, SummaryAndFinalCheckOnlyOnTopLevelCalls)
{
    load_lp2x2();
    set_i(KX_IPARAM_LP_PRINTLEVEL, 1);
    ASSERT_EQ(KXsetModelLogfunc(m, record_line, nullptr), 0);
    ASSERT_EQ(KXoptimize(m, 0, nullptr), 0);
    ASSERT_FALSE(g_lines.empty());
    EXPECT_NE(std::find(g_lines.begin(), g_lines.end(), "\n"), g_lines.end());

    // An internal call: no summary, and the final check is not forced.
    g_lines.clear();
    ASSERT_EQ(KXsetModelDouParameter(m, KX_DPARAM_CALLBACKFREQ, 1e6), 0);
    ASSERT_EQ(KXsetCallback(m, recording_callback, nullptr), 0);
    m->last_check = lt_get_cputime2();
    m->SplexPam->stoc_sub = 1;
    ASSERT_EQ(KXoptimize(m, 0, nullptr), 0);
    m->SplexPam->stoc_sub = 0;
    EXPECT_TRUE(g_lines.empty());
    EXPECT_TRUE(g_locations.empty());
}

TEST_F(Dispatch, OutOfMemoryOnTheLpRoadRetriesWithTheLowMemoryPresolve)
{
    load_lp2x2();
    set_i(KX_IPARAM_LP_PRELEVEL, 254);
    g_road_answer = KXERR_OUT_OF_MEMORY;
    EXPECT_EQ(KXoptimize(m, 0, nullptr), KXERR_OUT_OF_MEMORY);
    ASSERT_EQ(g_road.size(), 2u);
    EXPECT_EQ(g_road[0].prelevel, 254);
    EXPECT_EQ(g_road[0].presolve_mode, 0);
    EXPECT_EQ(g_road[1].prelevel, 0);
    EXPECT_EQ(g_road[1].presolve_mode, 2);
    int level = 0;
    ASSERT_EQ(KXgetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, &level), 0);
    EXPECT_EQ(level, 254);
    EXPECT_EQ(m->SplexPam->presolve_mode, 0);
}

TEST_F(Dispatch, ConicRoadByMethod)
{
    load_lp2x2();
    const int beg[2] = {0, 2}, cols[2] = {0, 1};
    ASSERT_EQ(KXloadConeData(m, 1, "Q", nullptr, beg, cols), 0);
    // The barrier is an outside solver that is not installed.
    EXPECT_EQ(KXoptimize(m, KX_METHOD_FREE, nullptr), KXERR_LIBRARY_NOT_INSTALLED);
    EXPECT_EQ(m->sol->method, KX_METHOD_BARRIER + 1);
    EXPECT_EQ(KXoptimize(m, KX_METHOD_NLP, nullptr), KXERR_UNKNOWN_SOLVER_TYPE);
    EXPECT_EQ(KXoptimize(m, KX_METHOD_PSIMPLEX, nullptr), KXERR_UNKNOWN_SOLVER_TYPE);
    EXPECT_TRUE(g_road.empty());
    // Solved as an LP on request.
    set_i(KX_IPARAM_NLP_SOLVE_AS_LP, 1);
    EXPECT_EQ(KXoptimize(m, KX_METHOD_FREE, nullptr), 0);
    EXPECT_EQ(g_road.size(), 1u);
}

}  // namespace
