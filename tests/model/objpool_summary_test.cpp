// Solution summaries and the cut-class table, read from real result records:
// a simplex solve, the host's result-loading calls, and the MIP and global
// records where no solve can fill them yet.
#include <string>

#include "model/model_results.h"
#include "model/model_stats.h"
#include "model/solution_summary.h"
#include "objpool_fixture.h"

namespace {

struct Summary : PoolLP {
    void load_status(int status, int err = 0) { ASSERT_EQ(KXloadModelStatus(m, &status, &err), 0); }
    // A MIP record holding a finished search with the given status.
    void mip_record(int status)
    {
        ASSERT_EQ(KXmipallocateSolution(m), 0);
        const double obj = 3.0, bound = 2.5;
        ASSERT_EQ(KXloadMIPSolutionInfo(m, nullptr, &status, &obj, &bound, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr),
                  0);
    }
};

TEST_F(Summary, LpSummaryEndsARealSolve)
{
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 1), 0);
    int status = -1;
    ASSERT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), status == 1 ? "\nSolution is optimal.\n" : "\nBasic solution is optimal.\n");
    EXPECT_TRUE(logged("\nPrimal Objective   = 1 "));
    EXPECT_TRUE(logged("\nDuality Gap        = 0.000000e+00 "));
    EXPECT_FALSE(logged("\nError in retrieving solution stats.\n"));

    // base print level 0: nothing, even with a log relay
    lines.clear();
    ASSERT_EQ(KXI_sav_printlevel(m, 0), 0);
    EXPECT_EQ(KXI_DispSolStatsLP(m), 0);
    EXPECT_TRUE(lines.empty());
    ASSERT_EQ(KXI_restore_printlevel(m), 0);

    struct Case {
        int status;
        const char *last;
    } cases[] = {{1, "\nSolution is optimal.\n"},
                 {7, "\nModel status is unknown (7).\n"},
                 {3, "\nModel is infeasible.\n"}};
    for (const Case &c : cases) {
        lines.clear();
        load_status(c.status);
        ASSERT_EQ(KXI_DispSolStatsLP(m), 0);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.last);
    }
}

TEST_F(Summary, LpSummaryOfLoadedResults)
{
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 1), 0);
    ASSERT_EQ(KXallocateSolution(m), 0);
    const int method = 2, elapsed = 0, spx = 7, bar = 0, nlp = 0, pst = 1, dst = 1, bst = 1;
    const double pobj = 2.5, dobj = 2.0, pinf = 0.0, dinf = 0.0;
    ASSERT_EQ(KXloadSolutionInfo(m, &method, &elapsed, &spx, &bar, &nlp, &pst, &dst, &bst, &pobj, &dobj, &pinf, &dinf),
              0);
    load_status(1);
    ASSERT_EQ(KXI_DispSolStatsLP(m), 0);
    EXPECT_EQ(lines.back(), "\nSolution is optimal.\n");
    EXPECT_TRUE(logged("\nSimplex   Iters    = 7 "));
    EXPECT_TRUE(logged("\nPrimal Objective   = 2.5 "));
    EXPECT_TRUE(logged("\nDuality Gap        = 5.000000e-01 "));
    // no refactorisation: shares of 0, not a division by 0
    EXPECT_TRUE(logged("\nRefactors (ok,stb) = 0 (0.00,0.00) "));
    EXPECT_FALSE(logged("\nError in retrieving solution stats.\n"));
}

TEST_F(Summary, LpSummaryOfAnUnloadedModelShowsDefaults)
{
    int err = 0;
    KXmodel empty = KXcreateModel(env, &err);
    ASSERT_NE(empty, nullptr);
    KXsetModelLogfunc(empty, collect, &lines);
    ASSERT_EQ(KXsetModelIntParameter(empty, KX_IPARAM_LP_PRINTLEVEL, 1), 0);
    ASSERT_EQ(KXI_DispSolStatsLP(empty), 0);
    EXPECT_TRUE(logged("\nPrimal Objective   = 12345600 "));
    EXPECT_TRUE(logged("\nDual   Objective   = -12345600 "));
    EXPECT_TRUE(logged("\nPrimal Infeas      = 1.234568e+10 "));
    EXPECT_TRUE(logged("\nBasis  Status      = 12 "));
    // an unloaded model answers its status (13), which has no line of its own
    EXPECT_TRUE(logged("\nModel status is unknown (13).\n"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "\nError in retrieving solution stats.\n");
    KXdeleteModel(&empty);
}

TEST_F(Summary, MipSummaryStatusesAndCuts)
{
    mip_record(4);
    ASSERT_EQ(KXI_DispSolStatsMIP(m), 0);
    EXPECT_TRUE(logged("\nProblem is unbounded\n"));
    // the objective is not read for an unbounded model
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
                 {3, 0, "\nProblem is infeasible\n"},
                 {5, 0, "\nFeasible solution found\n"}};
    for (const Case &c : cases) {
        lines.clear();
        mip_record(c.status);
        m->err_optim = c.err;
        ASSERT_EQ(KXI_DispSolStatsMIP(m), 0);
        EXPECT_TRUE(logged(c.line)) << c.status;
    }

    lines.clear();
    m->err_optim = 0;
    mip_record(1);
    const int gomory = 3;
    ASSERT_EQ(KXloadMIPSolutionInfo(m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, &gomory, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              0);
    m->mipsol->perspectiveCuts = 5; // no loading call carries this counter
    m->mipsol->time_to_best = 2.0;  // and the total time stays 0: the share prints 0
    int total = 0;
    ASSERT_EQ(KXgetInfo(m, KX_IINFO_MIP_NUM_TOTAL_CUTS, &total), 0);
    ASSERT_EQ(KXI_DispSolStatsMIP(m), 0);
    EXPECT_TRUE(logged("Objective Value              :                      3\n"));
    EXPECT_TRUE(logged("Cutting planes applied       :                      3 (" + std::to_string(total) + ")\n"));
    EXPECT_TRUE(logged("    + Gomory                 :                      3\n"));
    EXPECT_TRUE(logged("    + Perspective            :                      5\n"));
    EXPECT_TRUE(logged("Time to Best (sec.)          :                      2 (0.00%)\n"));
}

TEST_F(Summary, MipSummaryWithoutRecordShowsDefaults)
{
    ASSERT_EQ(m->mipsol, nullptr);
    ASSERT_EQ(KXI_DispSolStatsMIP(m), 0);
    EXPECT_TRUE(logged("Objective Value              :                  1e+30\n"));
    EXPECT_TRUE(logged("Best Bound                   :                 -1e+30\n"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "\nError in retrieving solution stats.\n");
}

TEST_F(Summary, GopSummary)
{
    ASSERT_EQ(KXgopallocateSolution(m), 0);
    m->gopsol->GOPstatus = 1;
    m->gopsol->total_time = 3.9;
    ASSERT_EQ(KXI_DispSolStatsGOP(m), 0);
    EXPECT_TRUE(logged(" Global optimum found\n"));
    // no factorisation: shares of 0
    EXPECT_TRUE(logged(" Factors (ok,stb)             :                      0 (0.00,0.00)\n"));
    EXPECT_TRUE(logged(" Total time (sec.)            :                      3\n"));
    EXPECT_FALSE(logged("\nError in retrieving solution stats.\n"));
    lines.clear();
    m->gopsol->GOPstatus = 7;
    m->err_optim = 2019;
    m->gopsol->missingOptWarn = 1;
    ASSERT_EQ(KXI_DispSolStatsGOP(m), 0);
    EXPECT_TRUE(logged("Problem is numerically instable\n"));
    EXPECT_TRUE(logged("\n*** Global Solver Warning: possible missing optimal solution ***\n"));
}

TEST_F(Summary, NoLogRelayNoSummary)
{
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 1), 0);
    KXsetModelLogfunc(m, nullptr, nullptr);
    EXPECT_EQ(m->log_relay, nullptr);
    int status = -1;
    ASSERT_EQ(KXoptimize(m, KX_METHOD_FREE, &status), 0);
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
