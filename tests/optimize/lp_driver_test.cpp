// The LP driver around a scripted general presolve and a scripted simplex.
#include <vector>

#include "lp_fixture.h"
#include "model/prep_model.h"
#include "optimize/lp_driver.h"
#include "presolve/gen_presolve.h"
#include "model/profiler.h"

namespace {

int g_verdict = 0;
bool g_make_copy = false;
int g_runs = 0;
std::vector<KXmodel> g_solved; // model of each simplex run
ModelStats *g_stats_seen = nullptr;
int g_primal_after = 2;
double g_pinf_after = 0.0;

int scripted_pre(KXmodel model, KXmodel *reduced, struct poststack *state, int, int *verdict, const int *)
{
    *verdict = g_verdict;
    state->check_flag = 1;
    if (g_make_copy) {
        int err = 0;
        *reduced = KXcreateModel(model->env, &err);
        SmallLP::load(*reduced, 1);
    }
    return 0;
}

std::vector<int> g_reopt; // 1 for a reoptimisation of a resident instance
void *g_prof_seen = nullptr; // profiler table of the solved model

int scripted_simplex(KXmodel model, int, int reopt)
{
    ++g_runs;
    g_reopt.push_back(reopt);
    g_solved.push_back(model);
    g_stats_seen = model->stats;
    g_prof_seen = model->prof;
    if (model->prof) static_cast<profiler_entry *>(model->prof)[9].calls += 3; // a timed context
    glp *g = SmallLP::plant(model);
    g->niter = 2;
    g->scal = g_primal_after == 3 ? 0 : 1; // an unscaled infeasible verdict stands
    model->sol->primal_status = g_primal_after;
    model->sol->model_status = 2;
    model->sol->basic_status = 2;
    model->sol->pinfeas = g_pinf_after;
    return 0;
}

struct Driver : SmallLP {
    void SetUp() override
    {
        SmallLP::SetUp();
        g_verdict = 0;
        g_make_copy = false;
        g_runs = 0;
        g_solved.clear();
        g_reopt.clear();
        g_primal_after = 2;
        g_pinf_after = 0.0;
        g_prof_seen = nullptr;
        kxi_test_set_gen_pre(scripted_pre, nullptr);
        kxi_test_set_lp_simplex(scripted_simplex);
    }
    void TearDown() override
    {
        kxi_test_set_gen_pre(nullptr, nullptr);
        kxi_test_set_lp_simplex(nullptr);
        if (m && m->prep_model) {
            freeglp(m->prep_model->glp);
            m->prep_model->glp = nullptr;
        }
        SmallLP::TearDown();
    }
};

TEST_F(Driver, InfeasibleVerdictWithoutASolve)
{
    g_verdict = -1;
    EXPECT_EQ(KXoptimizeLP(m, 0), 0);
    EXPECT_EQ(m->sol->model_status, 3);
    EXPECT_EQ(m->sol->method, -1);
    EXPECT_EQ(g_runs, 0);
    EXPECT_EQ(m->poststack, nullptr);
    g_verdict = -2;
    EXPECT_EQ(KXoptimizeLP(m, 0), 0);
    EXPECT_EQ(m->sol->model_status, 4);
}

TEST_F(Driver, InfeasibleVerdictWithIusolSolvesPlainly)
{
    g_verdict = -1;
    KXsetModelIntParameter(m, KX_IPARAM_SOLVER_IUSOL, 1);
    EXPECT_EQ(KXoptimizeLP(m, 2), 0);
    ASSERT_GE(g_runs, 1);
    EXPECT_EQ(g_solved[0], m);
}

TEST_F(Driver, PresolvedCopyIsKeptReusedAndDroppedOnLevelChange)
{
    g_verdict = 1;
    g_make_copy = true;
    const int before = kxi_test_gen_pre_calls();
    ModelStats *own = m->stats;
    EXPECT_EQ(KXoptimizeLP(m, 2), 0);
    ASSERT_NE(m->prep_model, nullptr);
    ASSERT_NE(m->poststack, nullptr);
    KXmodel copy = m->prep_model;
    EXPECT_EQ(g_solved.back(), copy);
    EXPECT_EQ(g_stats_seen, own);          // lent during the solve
    EXPECT_NE(copy->stats, own);           // and given back
    EXPECT_EQ(m->sol->primal_status, 2);   // postsolved from the copy
    EXPECT_EQ(m->stats, own);
    copy->sol->basic_status = 12; // no warm start from the planted instance
    EXPECT_EQ(KXoptimizeLP(m, 2), 0);
    EXPECT_EQ(kxi_test_gen_pre_calls() - before, 1); // presolved once
    EXPECT_EQ(m->prep_model, copy);
    EXPECT_EQ(g_solved.back(), copy);
    EXPECT_EQ(g_reopt.back(), 1); // the copy's resident instance went on
    freeglp(copy->glp);
    copy->glp = nullptr;
    KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, 6);
    EXPECT_EQ(KXoptimizeLP(m, 2), 0);
    EXPECT_EQ(kxi_test_gen_pre_calls() - before, 2);
}

TEST_F(Driver, LevelZeroStoresNothing)
{
    KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, 0);
    const int before = kxi_test_gen_pre_calls();
    EXPECT_EQ(KXoptimizeLP(m, 2), 0);
    EXPECT_EQ(kxi_test_gen_pre_calls(), before);
    EXPECT_EQ(m->prep_model, nullptr);
    EXPECT_EQ(m->poststack, nullptr);
    EXPECT_EQ(g_solved.back(), m);
}

TEST_F(Driver, PostsolvedPrimalInfeasibilityIsReSolvedByTheDual)
{
    g_verdict = 1;
    g_make_copy = true;
    g_pinf_after = 1e-3; // the postsolved point violates a row
    EXPECT_EQ(KXoptimizeLP(m, 2), 0);
    // One solve of the copy, then the re-solve of the model itself.
    ASSERT_EQ(g_solved.size(), 2u);
    EXPECT_EQ(g_solved[1], m);
    int warnings = 0;
    for (const auto &l : lines) warnings += l.find("Postsolve leads to primal infeasibility") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(logged("Performing postsolve reoptimization"));
}

TEST_F(Driver, InfeasibleCopyOnAnIllConditionedBasisIsReSolved)
{
    g_verdict = 1;
    g_make_copy = true;
    g_primal_after = 3;
    kxi_test_set_gen_pre(scripted_pre, [](KXmodel reduced, KXmodel model, struct poststack *, int code) {
        reduced->sol->basis_condest = 1e17;
        model->sol->primal_status = 3;
        return code;
    });
    EXPECT_EQ(KXoptimizeLP(m, 2), 0);
    ASSERT_EQ(g_solved.size(), 2u);
    EXPECT_EQ(g_solved[1], m);
}

TEST_F(Driver, NonlinearModelsAreRefused)
{
    m->qc_nnz = 1; // marked only; nothing is read
    EXPECT_EQ(KXoptimizeLP(m, 2), 2029);
    m->qc_nnz = 0;
    EXPECT_EQ(g_runs, 0);
}

} // namespace

TEST_F(Driver, PresolvedCopyTimesIntoTheModelsProfilerTables)
{
    g_verdict = 1;
    g_make_copy = true;
    KXsetModelIntParameter(m, KX_IPARAM_PROFILER_LEVEL, 128);
    KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 1);
    EXPECT_EQ(KXoptimizeLP(m, 2), 0);
    ASSERT_NE(m->prof, nullptr); // made by the driver
    ASSERT_NE(m->prep_model, nullptr);
    EXPECT_EQ(g_solved.back(), m->prep_model);
    EXPECT_EQ(g_prof_seen, m->prof);           // shared during the copy's solve
    EXPECT_EQ(m->prep_model->prof, nullptr);   // and taken back
    int calls = 0;
    ASSERT_EQ(KXgetProfilerInfo(m, 12009, &calls, nullptr), 0);
    EXPECT_EQ(calls, 3);
    bool row = false;
    for (const auto &l : lines) row = row || l.find("f_KXI_lufactor (009)          3") != std::string::npos;
    EXPECT_TRUE(row);
    // without a print level nothing is written
    lines.clear();
    m->prep_model->sol->basic_status = 12; // no warm start from the planted instance
    KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 0);
    EXPECT_EQ(KXoptimizeLP(m, 2), 0);
    for (const auto &l : lines) EXPECT_EQ(l.find("Profiler results"), std::string::npos);
}
