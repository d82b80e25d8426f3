/* Profiler and event-counter tables: schemas, queries, sharing,
 * accumulation, printing, and the simplex's instance counters. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "loader_fixture.h"
#include "model/profiler.h"
#include "simplex/lpini.h"

namespace {

using loader_test::LoaderFixture;

struct Profiler : LoaderFixture {
    profiler_entry *prof() const { return static_cast<profiler_entry *>(m->prof); }
    counter_entry *counters() const { return static_cast<counter_entry *>(m->counters); }
    int prf_lines() const
    {
        int n = 0;
        for (const auto &l : log)
            if (l.rfind("PRF| ", 0) == 0 && l.find("(---)") == std::string::npos &&
                l.find("Profiled Context") == std::string::npos)
                ++n;
        return n;
    }
};

TEST_F(Profiler, SchemasAndQueries)
{
    int calls = -1;
    double cpu = -1.0;
    EXPECT_EQ(KXgetProfilerInfo(nullptr, 12000, &calls, &cpu), 2010);
    EXPECT_EQ(KXgetProfilerInfo(m, 12000, &calls, &cpu), 2009);  // no table yet
    EXPECT_EQ(KXgetProfilerContext(m, 12000), nullptr);

    ASSERT_EQ(KXIprofNew(m), 0);
    EXPECT_EQ(KXIprofNew(m), 2030);
    EXPECT_EQ(m->prof_owner, m);

    prof()[0].calls = 3;
    prof()[0].cpu = 1.5;
    EXPECT_EQ(KXgetProfilerInfo(m, 12000, &calls, &cpu), 0);
    EXPECT_EQ(calls, 3);
    EXPECT_DOUBLE_EQ(cpu, 1.5);
    EXPECT_STREQ(KXgetProfilerContext(m, 12000), "f_spx_begin");
    EXPECT_EQ(KXgetProfilerInfo(m, 12499, nullptr, nullptr), 0);
    EXPECT_STREQ(KXgetProfilerContext(m, 12499), "sz_context_description_499");
    for (int id : {12500, 11999, -1, 2000000000}) {
        EXPECT_EQ(KXgetProfilerInfo(m, id, &calls, &cpu), 2009) << id;
        EXPECT_EQ(KXgetProfilerContext(m, id), nullptr) << id;
    }
    // The information query forwards profiler ids and passes the CPU seconds.
    double via_info = 0.0;
    EXPECT_EQ(KXgetInfo(m, 12000, &via_info), 0);
    EXPECT_DOUBLE_EQ(via_info, 1.5);

    // Names, placeholders and ids of both schemas.
    EXPECT_STREQ(prof()[48].name, "sz_context_description_048");
    EXPECT_STREQ(prof()[453].name, "set_up external task");
    EXPECT_STREQ(prof()[500].name, "sz_last");
    EXPECT_STREQ(counters()[4].name, "spx number of free'd glps in reopt");
    EXPECT_STREQ(counters()[15].name, "sz_counter_description_015");
    EXPECT_STREQ(counters()[500].name, "last counter entry");
    int named = 0;
    for (int k = 0; k < KXI_PROF_ROWS; ++k) {
        EXPECT_EQ(KXIprofSchema()[k].id, k);
        EXPECT_EQ(KXIcounterSchema()[k].id, k);
        if (std::strncmp(KXIprofSchema()[k].name, "sz_context_description_", 23) != 0) ++named;
    }
    EXPECT_EQ(named, 126);
}

TEST_F(Profiler, AccumulateAddsOnlyRowsWithCalls)
{
    int err = 0;
    KXmodel other = KXcreateModel(env, &err);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(KXIprofNew(m), 0);
    ASSERT_EQ(KXIprofNew(other), 0);
    auto *src = static_cast<profiler_entry *>(other->prof);
    prof()[101] = {0.0, 2.0, 4, 101, "mip root lp"};
    src[101].calls = 3;
    src[101].cpu = 0.5;
    prof()[102].calls = 7;
    prof()[102].cpu = 1.0;
    src[102].cpu = 9.0;  // no calls: ignored
    EXPECT_EQ(KXIprofAccum(m, other), 0);
    EXPECT_EQ(prof()[101].calls, 7);
    EXPECT_DOUBLE_EQ(prof()[101].cpu, 2.5);
    EXPECT_EQ(prof()[102].calls, 7);
    EXPECT_DOUBLE_EQ(prof()[102].cpu, 1.0);

    // A range walk stops after id `last`; starts out of the table are refused.
    src[110].calls = 1;
    src[111].calls = 1;
    EXPECT_EQ(KXIprofAccumRange(prof(), 101, 110, src, 101), 0);
    EXPECT_EQ(prof()[110].calls, 1);
    EXPECT_EQ(prof()[111].calls, 0);
    EXPECT_EQ(KXIprofAccumRange(prof(), 501, -1, src, 0), 2025);
    EXPECT_EQ(KXIprofAccumRange(nullptr, 0, -1, src, 0), 2010);

    // Copying takes calls, times and, when asked, names.
    src[120].calls = 2;
    src[120].cpu = 0.25;
    std::snprintf(src[120].name, sizeof src[120].name, "renamed");
    EXPECT_EQ(KXIprofCopyRange(prof(), 0, src, 0, 1), 0);
    EXPECT_EQ(prof()[120].calls, 2);
    EXPECT_STREQ(prof()[120].name, "renamed");
    EXPECT_EQ(prof()[101].calls, 3);  // copied, not added

    KXmodel bare = KXcreateModel(env, &err);
    EXPECT_EQ(KXIprofAccum(m, bare), 2010);
    KXdeleteModel(&bare);
    KXdeleteModel(&other);
}

TEST_F(Profiler, DisplayStopsBeforeClosingRow)
{
    capture_log();
    ASSERT_EQ(KXIprofNew(m), 0);
    prof()[0].calls = 2;
    prof()[0].cpu = 0.125;
    prof()[499].calls = 1;
    prof()[500].calls = 9;
    KXIprofDisplay(m, prof(), -1);
    EXPECT_TRUE(log.empty());  // profiling level 0: nothing
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_PROFILER_LEVEL, 128), 0);
    KXIprofDisplay(m, prof(), -1);
    EXPECT_TRUE(logged("\n\nProfiler results covering region f_spx_begin-sz_context_description_499\n"));
    char line[400];
    std::snprintf(line, sizeof line, "PRF| %32s (%03d) %10d %10.3f\n", "f_spx_begin", 0, 2, 0.125);
    EXPECT_TRUE(logged(line));
    EXPECT_EQ(prf_lines(), 2);  // rows 0 and 499, never 500
    EXPECT_FALSE(logged("sz_last"));

    log.clear();
    KXIprofDisplayMode(m, 256);
    EXPECT_TRUE(log.empty());
    int first = -1, last = -1;
    KXIprofGetModeRange(256, &first, &last);
    EXPECT_EQ(first, 60);
    EXPECT_EQ(last, 79);
    KXIprofGetModeRange(4, &first, nullptr);
    EXPECT_EQ(first, 251);
    KXIprofGetModeRange(7, nullptr, &last);
    EXPECT_EQ(last, 499);

    // Mode 1 covers the IIS rows; row 0 lies outside.
    prof()[50].calls = 1;
    KXIprofDisplayMode(m, 1);
    EXPECT_TRUE(logged("covering region f_iis_begin-f_iis_end"));
    EXPECT_EQ(prf_lines(), 1);

    // A range whose first row lies beyond `last` prints nothing.
    log.clear();
    KXIprofDisplay(m, prof() + 60, 59);
    EXPECT_TRUE(log.empty());

    log.clear();
    counters()[9].count = 4;
    KXIcounterDisplay(m, counters(), 10);
    EXPECT_TRUE(logged("\n\nEvent counter results covering region mark simplex counters-spx #calls to freeglp\n"));
    std::snprintf(line, sizeof line, "PRF| %32s (%03d) %10d \n", "spx #calls to lpini()", 9, 4);
    EXPECT_TRUE(logged(line));
}

TEST_F(Profiler, BorrowedTablesOutliveTheBorrower)
{
    int err = 0;
    ASSERT_EQ(KXIprofNew(m), 0);
    KXmodel sub = KXcreateModel(env, &err);
    ASSERT_EQ(KXIprofNew(sub), 0);           // its own tables are disposed of by the hook
    EXPECT_EQ(KXIprofHook(sub, m), 0);
    EXPECT_EQ(sub->prof, m->prof);
    EXPECT_NE(sub->prof_owner, sub);
    static_cast<profiler_entry *>(sub->prof)[251].calls += 1;
    KXdeleteModel(&sub);                     // must not free m's tables
    EXPECT_EQ(prof()[251].calls, 1);

    KXmodel sub2 = KXcreateModel(env, &err);
    EXPECT_EQ(KXIprofHook(sub2, nullptr), 2010);
    EXPECT_EQ(KXIprofHook(sub2, m), 0);
    EXPECT_EQ(KXIprofUnHook(sub2), 0);
    EXPECT_EQ(sub2->prof, nullptr);
    EXPECT_EQ(KXIprofUnHook(nullptr), 2010);
    KXdeleteModel(&sub2);
    EXPECT_EQ(prof()[251].calls, 1);

    KXIprofDispose(m);
    EXPECT_EQ(m->prof, nullptr);
    EXPECT_EQ(KXgetProfilerInfo(m, 12000, nullptr, nullptr), 2009);
}

TEST_F(Profiler, SimplexInstancesAreCounted)
{
    load(3, "LLG");
    ASSERT_EQ(KXIprofNew(m), 0);
    auto build = [&] {
        int err = 0;
        glp *g = lpini(m, m->obj_sense, m->n_cons, m->n_vars, m->obj_const, m->obj_coef, m->col_beg, m->col_len,
                       m->row_ndx, m->coef, m->rhs, m->lower, m->upper, m->con_type, &err);
        EXPECT_NE(g, nullptr);
        if (g) {
            EXPECT_EQ(g->prof, m->counters);
            EXPECT_EQ(g->profrec, m->prof);
        }
        freeglp(g);
    };
    build();  // counters off
    EXPECT_EQ(counters()[KXI_CNT_LPINI].count, 0);
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_PROFILER_LEVEL, 0x800), 0);
    build();
    build();
    EXPECT_EQ(counters()[KXI_CNT_LPINI].count, 2);
    EXPECT_EQ(counters()[KXI_CNT_FREEGLP].count, 2);
}

}  // namespace
