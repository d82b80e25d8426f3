// Method choice and recovery of one LP solve, with a scripted simplex.
#include <vector>

#include "lp_fixture.h"
#include "optimize/lp_driver.h"
#include "simplex/splex_pam.h"

namespace {

struct Step {
    int result;     // code of the run
    double niter;   // iterations the run made
    int scal;       // scale mark of the instance
    int primal;     // primal status left in the record
};

std::vector<Step> g_script;
std::vector<int> g_methods;
std::vector<int> g_scales;
size_t g_next = 0;

int scripted(KXmodel model, int method, int)
{
    g_methods.push_back(method);
    int scale = 0;
    KXgetModelIntParameter(model, KX_IPARAM_LP_SCALE, &scale);
    g_scales.push_back(scale);
    const Step s = g_next < g_script.size() ? g_script[g_next] : g_script.back();
    ++g_next;
    glp *g = SmallLP::plant(model);
    g->niter = s.niter;
    g->scal = s.scal;
    model->sol->primal_status = s.primal;
    model->sol->model_status = s.primal;
    return s.result;
}

struct Recovery : SmallLP {
    void SetUp() override
    {
        SmallLP::SetUp();
        g_script.clear();
        g_methods.clear();
        g_scales.clear();
        g_next = 0;
        kxi_test_set_lp_simplex(scripted);
    }
    void TearDown() override
    {
        kxi_test_set_lp_simplex(nullptr);
        SmallLP::TearDown();
    }
    std::vector<size_t> positions(const std::vector<std::string> &texts) const
    {
        const std::string all = joined();
        std::vector<size_t> at;
        for (const auto &t : texts) at.push_back(all.find(t));
        return at;
    }
};

TEST_F(Recovery, InstabilityOnAScaledInstanceWalksTheFourCombinations)
{
    KXsetModelIntParameter(m, KX_IPARAM_LP_SCALE, 3);
    g_script = {{2019, 5, 1, 12}};
    EXPECT_EQ(ydo_the_lp_opt(m, 2), 2019);
    EXPECT_EQ(g_methods.size(), 5u); // the first run and four retries, no fifth
    const auto at = positions({"\nWarning: scaling off, warm-start on", "\nWarning: scaling on, warm-start on",
                               "\nWarning: scaling on, warm-start off", "\nWarning: scaling off, warm-start off"});
    for (size_t k = 0; k < at.size(); ++k) {
        ASSERT_NE(at[k], std::string::npos) << k;
        if (k) {
            EXPECT_LT(at[k - 1], at[k]);
        }
    }
    EXPECT_EQ(g_scales, (std::vector<int>{3, 0, 1, 1, 0}));
    int scale = 0;
    KXgetModelIntParameter(m, KX_IPARAM_LP_SCALE, &scale);
    EXPECT_EQ(scale, 3);
    EXPECT_EQ(m->sol->primal_status, 12); // the last result stands
}

TEST_F(Recovery, SingularStartRetriesColdOnceWithoutScalingWarning)
{
    g_script = {{2019, 0, 1, 12}, {0, 7, 1, 2}};
    EXPECT_EQ(ydo_the_lp_opt(m, 0), 0);
    EXPECT_EQ(g_methods.size(), 2u);
    EXPECT_EQ(g_methods[0], 2); // method 0 means the dual
    EXPECT_TRUE(logged("Warning: initial basis singular"));
    EXPECT_FALSE(logged("Warning: scaling"));
    EXPECT_EQ(m->sol->method, 2 + 1);
}

TEST_F(Recovery, InstabilityUnscaledGivesOneRetryWithAnotherMethod)
{
    g_script = {{2019, 4, 0, 12}};
    EXPECT_EQ(ydo_the_lp_opt(m, 1), 2019);
    EXPECT_EQ(g_methods.size(), 2u);
    EXPECT_TRUE(logged("optimizing model using another method"));
}

TEST_F(Recovery, MemoryEndsTheCallAtOnce)
{
    g_script = {{2001, 4, 1, 12}};
    EXPECT_EQ(ydo_the_lp_opt(m, 2), 2001);
    EXPECT_EQ(g_methods.size(), 1u);
}

TEST_F(Recovery, MethodsTheRoutineDoesNotRun)
{
    EXPECT_EQ(ydo_the_lp_opt(m, 14), 2029); // no outside solver chosen
    EXPECT_EQ(ydo_the_lp_opt(m, 5), 2006);
    EXPECT_TRUE(g_methods.empty());
}

TEST_F(Recovery, RestartDropsTheResidentInstance)
{
    plant(m);
    KXsetModelIntParameter(m, KX_IPARAM_SOLVER_RESTART, 1);
    int chosen = 0;
    EXPECT_EQ(pick_imethod_lp(m, -1, 0, &chosen), 0);
    EXPECT_EQ(m->glp, nullptr);
    EXPECT_EQ(chosen, 2);
    // Retry choices: by the record's infeasibilities.
    m->sol->pinfeas = 1.0;
    m->sol->dinfeas = 0.0;
    EXPECT_EQ(pick_imethod_lp(m, 3, 1, &chosen), 0);
    EXPECT_EQ(chosen, 2);
    m->sol->pinfeas = 0.0;
    EXPECT_EQ(pick_imethod_lp(m, 3, 2, &chosen), 0);
    EXPECT_EQ(chosen, 1);
}

TEST_F(Recovery, PivotHistogramWithoutCounts)
{
    KXsetModelIntParameter(m, KX_IPARAM_PROFILER_LEVEL, 512);
    g_script = {{0, 3, 1, 2}};
    EXPECT_EQ(ydo_the_lp_opt(m, 2), 0);
    EXPECT_TRUE(logged("Col pivot act."));
    EXPECT_TRUE(logged("Row pivot act."));
}

} // namespace
