/* Profiler tables of a finished solve and of a sifting run: kept in the
 * model's table and written to its log only when asked. */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "lu/lu_dispatch.h"
#include "model/art_columns.h"
#include "model/model.h"
#include "model/model_results.h"
#include "model/profiler.h"
#include "spx_solve_fixture.h"

using namespace spxtest;

namespace {

/* The row a profiler table prints for a context with calls. */
std::string prf_row(const char *name, int id, int calls)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "PRF| %32s (%03d) %10d ", name, id, calls);
    return buf;
}

bool has(const std::vector<std::string> &lines, const std::string &text)
{
    for (const auto &l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

} // namespace

TEST_F(SolveFixture, SolveEntryTablesFollowTheProfilerAndPrintSettings)
{
    struct Case {
        int level, prtfg;
        bool tables; /* the model has profiler tables */
        bool shown;  /* they are written after the solve */
    };
    const Case cases[] = {{0x180, 0x1000, true, true}, {0x180, 0, true, false}, {0, 0x1000, false, false},
                          {0x100, 0x1000, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " prtfg " << c.prtfg);
        int err = 0;
        KXmodel m = KXcreateModel(env, &err);
        ASSERT_NE(m, nullptr);
        std::vector<std::string> log;
        KXsetModelLogfunc(m, collect, &log);
        ASSERT_EQ(KXreadMPSFile(m, netlib("afiro").c_str(), 0), 0);
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 0);
        ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_PROFILER_LEVEL, c.level), 0);
        ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_PRTFG, c.prtfg), 0);
        glp *inst = build_from(m, &err);
        ASSERT_NE(inst, nullptr) << err;
        m->glp = inst;
        /* tables made after the instance reach it at the solve */
        if (c.tables) { ASSERT_EQ(KXIprofNew(m), 0); }
        ASSERT_EQ(kxi_spx_solve(inst, m, -1), 0);
        EXPECT_EQ(inst->xstat, XSTAT_OPT);

        int calls = 0;
        double cpu = -1;
        if (c.tables) {
            ASSERT_EQ(KXgetProfilerInfo(m, 12000 + 9, &calls, &cpu), 0); /* "f_KXI_lufactor" */
            EXPECT_EQ(calls > 0, (c.level & 0x80) != 0);
            EXPECT_GE(cpu, 0.0);
            /* the LU engine's own steps, added into the LU contexts */
            int lu_calls = 0;
            for (int id = 60; id <= 79; ++id) {
                int k = 0;
                ASSERT_EQ(KXgetProfilerInfo(m, 12000 + id, &k, nullptr), 0);
                lu_calls += k;
            }
            EXPECT_GT(lu_calls, 0);
        } else {
            EXPECT_EQ(KXgetProfilerInfo(m, 12009, &calls, &cpu), KXERR_INFO_NOT_AVAILABLE);
        }
        EXPECT_EQ(has(log, "\n\nProfiler results covering region f_spx_begin-f_spx_end\n"), c.shown);
        if (c.shown) {
            const profiler_entry *p = static_cast<const profiler_entry *>(m->prof);
            EXPECT_TRUE(has(log, prf_row("f_KXI_lufactor", 9, p[9].calls)));
            ASSERT_NE(KXI_lu_profiles(inst), nullptr);
            EXPECT_TRUE(has(log, "\n\nProfiler results covering region f_slu_begin-f_slu_end\n"));
        } else {
            EXPECT_FALSE(has(log, "Profiler results"));
        }
        m->glp = nullptr;
        freeglp(inst);
        KXdeleteModel(&m);
    }
}

TEST_F(SolveFixture, LuStepsOfAResidentInstanceAreAddedOnce)
{
    read("afiro");
    set_int(KX_IPARAM_LP_PRINTLEVEL, 0);
    set_int(KX_IPARAM_PROFILER_LEVEL, 0x100);
    ASSERT_EQ(KXIprofNew(model), 0);
    make_resident();
    auto lu_calls = [&] {
        int sum = 0;
        for (int id = 60; id <= 79; ++id) {
            int k = 0;
            EXPECT_EQ(KXgetProfilerInfo(model, 12000 + id, &k, nullptr), 0);
            sum += k;
        }
        return sum;
    };
    ASSERT_EQ(kxi_spx_solve(g, model, -1), 0);
    const int first = lu_calls();
    ASSERT_GT(first, 0);
    /* a second solve of the optimal instance adds only its own few steps */
    ASSERT_EQ(kxi_spx_solve(g, model, -1), 0);
    const int second = lu_calls();
    EXPECT_GE(second, first);
    EXPECT_LT(second - first, first);
}

namespace {

struct SprintProfile : SolveFixture {
    glp *master = nullptr;
    void TearDown() override
    {
        if (model && model->glp == master) model->glp = nullptr;
        freeglp(master);
        master = nullptr;
        SolveFixture::TearDown();
    }
    void run(int level)
    {
        lines.clear();
        capture_log();
        read("sc105");
        set_int(KX_IPARAM_LP_PRINTLEVEL, 0);
        set_int(KX_IPARAM_PROFILER_LEVEL, level);
        ASSERT_EQ(KXaddArtColumns(model, 0, 0.0), 0);
        int err = 0;
        master = build(&err);
        ASSERT_NE(master, nullptr) << err;
        model->glp = master;
        ASSERT_EQ(KXallocateSolution(model), 0);
        ASSERT_EQ(kxi_spx_sprint(master, model), 0);
    }
};

} // namespace

TEST_F(SprintProfile, RunTableIsWrittenWhenProfiling)
{
    run(0x80);
    EXPECT_TRUE(logged("\n\nProfiler results covering region kxi_spx_sprint-sort columns\n"));
    EXPECT_TRUE(logged(prf_row("kxi_spx_sprint", 0, 1)));
    EXPECT_TRUE(logged("kxi_spx_solve subproblems (001)"));
    EXPECT_TRUE(logged("sort columns (003)"));
    /* the option held at 99 for the table is back */
    int level = 0;
    ASSERT_EQ(KXgetModelIntParameter(model, KX_IPARAM_PROFILER_LEVEL, &level), 0);
    EXPECT_EQ(level, 0x80);
    EXPECT_TRUE(rel_close(model->sol->pobj, -5.2202061212E+01, 1e-7)) << model->sol->pobj;
}

TEST_F(SprintProfile, NoTableWithoutProfiling)
{
    run(0);
    EXPECT_FALSE(logged("Profiler results"));
    EXPECT_FALSE(logged("kxi_spx_sprint"));
}
