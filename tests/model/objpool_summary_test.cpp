// Solution summaries and the cut-class table.
#include <map>
#include <string>

#include "model/model_stats.h"
#include "model/solution_summary.h"
#include "objpool_fixture.h"

namespace {

std::map<int, int> g_ints;
std::map<int, double> g_dbls;

int table_reader(KXmodel, int item, void *value)
{
    if (auto it = g_ints.find(item); it != g_ints.end()) {
        *static_cast<int *>(value) = it->second;
        return 0;
    }
    if (auto it = g_dbls.find(item); it != g_dbls.end()) {
        *static_cast<double *>(value) = it->second;
        return 0;
    }
    return 2009;
}

struct Summary : PoolLP {
    void SetUp() override
    {
        PoolLP::SetUp();
        g_ints.clear();
        g_dbls.clear();
        kxi_test_set_summary_reader(table_reader);
    }
    void TearDown() override
    {
        kxi_test_set_summary_reader(nullptr);
        PoolLP::TearDown();
    }
    // Every item the LP summary reads, answered.
    void lp_items(int status)
    {
        for (int id : {21500, 21501, 21502, 11212, 11210, 11209, 11211, 11200, 11208, 11206, 11207}) g_ints[id] = 0;
        g_ints[11205] = status;
        for (int id : {11203, 11204, 11201, 11202}) g_dbls[id] = 0.0;
        g_dbls[11245] = 1e30;
    }
    void mip_items(int status)
    {
        g_ints[11300] = status;
        for (int id : {11306, 11308, 11303, 11305, 11304, 11312}) g_ints[id] = 0;
        for (int id = 11313; id <= 11327; ++id) g_ints[id] = 0;
        for (int id : {11371, 11372, 11373}) g_ints[id] = 0;
        for (int id : {11301, 11353, 11354, 11302, 11347, 11376, 11369, 11370}) g_dbls[id] = 0.0;
        g_dbls[11376] = 1e30;
    }
};

TEST_F(Summary, LpSummaryNeedsABasePrintLevel)
{
    lp_items(1);
    ASSERT_EQ(KXI_sav_printlevel(m, 0), 0);
    int base = 0;
    KXI_get_base_printlevel(m, &base);
    ASSERT_EQ(base, 0);
    EXPECT_EQ(KXI_DispSolStatsLP(m), 0);
    EXPECT_TRUE(lines.empty());
    ASSERT_EQ(KXI_restore_printlevel(m), 0);
    EXPECT_EQ(KXI_DispSolStatsLP(m), 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "\nSolution is optimal.\n");
    EXPECT_TRUE(logged("\nRefactors (ok,stb) = 0 (0.00,0.00) "));
    EXPECT_FALSE(logged("\nError in retrieving solution stats.\n"));
}

TEST_F(Summary, LpSummaryValuesAndStatusLines)
{
    lp_items(7);
    g_ints[21500] = 3;
    g_ints[21501] = 1;
    g_ints[21502] = 4;
    g_dbls[11201] = 2.5;
    g_dbls[11202] = 2.0;
    g_dbls[11245] = 1.0;
    g_ints[11212] = 2;
    ASSERT_EQ(KXI_DispSolStatsLP(m), 0);
    EXPECT_EQ(lines.back(), "\nModel status is unknown (7).\n");
    EXPECT_TRUE(logged("\nRefactors (ok,stb) = 4 (75.00,25.00) "));
    EXPECT_TRUE(logged("\nPrimal Objective   = 2.5 "));
    EXPECT_TRUE(logged("\nDuality Gap        = 5.000000e-01 "));
    EXPECT_TRUE(logged("\nTime to Best       = 1.00 (49.98%)"));

    lines.clear();
    g_ints.clear();
    g_dbls.clear(); // every read fails: defaults and the error line
    ASSERT_EQ(KXI_DispSolStatsLP(m), 0);
    EXPECT_TRUE(logged("\nPrimal Objective   = 12345600 "));
    EXPECT_TRUE(logged("\nDual   Objective   = -12345600 "));
    EXPECT_TRUE(logged("\nPrimal Infeas      = 1.234568e+10 "));
    EXPECT_TRUE(logged("\nBasis  Status      = 12 "));
    EXPECT_TRUE(logged("\nModel status is unknown (12).\n"));
    EXPECT_EQ(lines.back(), "\nError in retrieving solution stats.\n");
}

TEST_F(Summary, MipSummaryStatusesAndCuts)
{
    mip_items(4);
    g_dbls[11301] = 42.0; // not read for an unbounded model
    ASSERT_EQ(KXI_DispSolStatsMIP(m), 0);
    EXPECT_TRUE(logged("\nProblem is unbounded\n"));
    EXPECT_TRUE(logged("Objective Value              :                  1e+30\n"));
    EXPECT_TRUE(logged("Cutting planes applied       :                      0 (0)\n"));
    for (const auto &l : lines) EXPECT_EQ(l.find("    + "), std::string::npos) << l;
    EXPECT_FALSE(logged("\nError in retrieving solution stats.\n"));

    struct Case {
        int status, err;
        const char *line;
    } cases[] = {{7, 2019, "\nProblem is numerically unstable\n"},
                 {7, 0, " Problem is not solved to completion\n"},
                 {1, 0, "\nOptimum found\n"},
                 {9, 0, "\nProblem is infeasible\n"},
                 {5, 0, "\nFeasible solution found\n"},
                 {8, 0, "\nLocal optimum found\n"}};
    for (const Case &c : cases) {
        lines.clear();
        g_ints[11300] = c.status;
        m->err_optim = c.err;
        ASSERT_EQ(KXI_DispSolStatsMIP(m), 0);
        EXPECT_TRUE(logged(c.line)) << c.status;
    }

    lines.clear();
    g_ints[11300] = 1;
    g_ints[11312] = 9;
    g_ints[11320] = 3;
    g_ints[11373] = 5;
    g_dbls[11376] = 2.0;
    g_dbls[11347] = 0.0; // total time 0: the share prints 0
    ASSERT_EQ(KXI_DispSolStatsMIP(m), 0);
    EXPECT_TRUE(logged("Cutting planes applied       :                      3 (9)\n"));
    EXPECT_TRUE(logged("    + Gomory                 :                      3\n"));
    EXPECT_TRUE(logged("    + Perspective            :                      5\n"));
    EXPECT_TRUE(logged("Time to Best (sec.)          :                      2 (0.00%)\n"));
}

TEST_F(Summary, MipSummaryWithoutRecordShowsDefaults)
{
    g_ints[11300] = 1; // the status reads; nothing else does
    ASSERT_EQ(KXI_DispSolStatsMIP(m), 0);
    EXPECT_TRUE(logged("Objective Value              :                  1e+30\n"));
    EXPECT_TRUE(logged("Best Bound                   :                 -1e+30\n"));
    EXPECT_EQ(lines.back(), "\nError in retrieving solution stats.\n");
}

TEST_F(Summary, GopSummary)
{
    for (int id : {11605, 11610, 11611, 11616, 11601, 11603, 11602, 11635, 21522, 21520, 21521}) g_ints[id] = 0;
    for (int id : {11600, 11604, 11630, 11628, 11629, 11633, 11634}) g_dbls[id] = 0.0;
    g_ints[11605] = 1;
    g_dbls[11630] = 3.9;
    ASSERT_EQ(KXI_DispSolStatsGOP(m), 0);
    EXPECT_TRUE(logged(" Global optimum found\n"));
    EXPECT_TRUE(logged(" Factors (ok,stb)             :                      0 (0.00,0.00)\n"));
    EXPECT_TRUE(logged(" Total time (sec.)            :                      3\n"));
    EXPECT_FALSE(logged("\nError in retrieving solution stats.\n"));
    lines.clear();
    g_ints[11605] = 7;
    m->err_optim = 2019;
    g_ints[11635] = 1;
    ASSERT_EQ(KXI_DispSolStatsGOP(m), 0);
    EXPECT_TRUE(logged("Problem is numerically instable\n"));
    EXPECT_TRUE(logged("\n*** Global Solver Warning: possible missing optimal solution ***\n"));
}

TEST_F(Summary, NoLogRelayNoSummary)
{
    KXsetModelLogfunc(m, nullptr, nullptr);
    EXPECT_EQ(m->log_relay, nullptr);
    EXPECT_EQ(KXI_DispSolStatsLP(m), 0);
    EXPECT_EQ(KXI_DispSolStatsMIP(m), 0);
    EXPECT_EQ(KXI_DispSolStatsGOP(m), 0);
    EXPECT_TRUE(lines.empty());
}

TEST_F(Summary, CutClassTable)
{
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_MIP_PRINTLEVEL, 4), 0);
    KXI_DisplayEnabledCutTypes(m);
    EXPECT_TRUE(lines.empty());
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_MIP_PRINTLEVEL, 5), 0);
    KXI_DisplayEnabledCutTypes(m);
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[0], "\nCUT TYPE                       ROOT     TREE  BITMASK");
    EXPECT_TRUE(logged("\nKX_MIP_BASIS_CUTS           Enabled Disabled     4096"));
    EXPECT_TRUE(logged("\nKX_MIP_CARDGUB_CUTS        Disabled Disabled     8192"));
    EXPECT_TRUE(logged("\nKX_MIP_LP_ROUND_CUTS       Disabled Disabled    65536"));
    EXPECT_TRUE(logged("\nKX_MIP_GUB_COVER_CUTS       Enabled  Enabled        2"));
    int both = 0;
    for (const auto &l : lines) both += l.find(" Enabled  Enabled ") != std::string::npos;
    EXPECT_EQ(both, 13);
    EXPECT_EQ(lines[17], "\nCURRENT SETTING               57342    53246         ");
    EXPECT_EQ(lines[18], "\n");
}

} // namespace
