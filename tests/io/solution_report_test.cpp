// The framed solution report: afiro after a solve, placed continuous and
// MIP records, the ranges section and the failures before and after the
// file is opened.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "env/memory.h"
#include "io/mps_support.h"
#include "io/solution_files.h"
#include "korva.h"
#include "model/model.h"
#include "model/model_test_support.h"

/* Test double of the semidefinite values of a MIP solution: X = 10 + k,
 * Z = 20 + k at packed position k while enabled, else not available. */
static bool g_sdp_double = false;
extern "C" int KXgetMIPSDPSolution(KXmodel m, double *x, double *z)
{
    if (!g_sdp_double) return KXERR_INFO_NOT_AVAILABLE;
    for (int k = 0; k < m->mipsol->posd_len; ++k) {
        x[k] = 10 + k;
        z[k] = 20 + k;
    }
    return 0;
}

namespace {

using mpst::Env;

std::string slurp(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

std::string tmp(const std::string &name)
{
    const std::string p = mpst::scratch_dir() + "/" + name;
    std::filesystem::remove(p);
    return p;
}

bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

/* Rows of a table: the lines after the heading line up to the blank line. */
int table_rows(const std::vector<std::string> &lines, const std::string &heading)
{
    size_t k = 0;
    while (k < lines.size() && lines[k].rfind("* " + heading, 0) != 0) ++k;
    if (k == lines.size()) return -1;
    k += 2; /* heading, blank line */
    int n = 0;
    while (k < lines.size() && !lines[k].empty() && lines[k][0] == ' ') ++k, ++n;
    return n;
}

/* 8 unnamed columns, 13 unnamed rows x_(i mod 8) >= 0; min the sum. */
void load_unnamed(KXmodel m)
{
    std::vector<double> c(8, 1.0), lo(8, 0.0), up(8, 10.0), b(13, 0.0), a(13, 1.0);
    std::vector<int> beg(9, 0), rows;
    for (int j = 0; j < 8; ++j) {
        for (int i = 0; i < 13; ++i)
            if (i % 8 == j) rows.push_back(i);
        beg[j + 1] = static_cast<int>(rows.size());
    }
    ASSERT_EQ(KXloadLPData(m, 13, 8, 1, 0.0, c.data(), b.data(), std::string(13, 'G').c_str(), 13, beg.data(),
                           nullptr, a.data(), rows.data(), lo.data(), up.data()),
              0);
}

TEST(SolutionReport, AfiroAfterASolve)
{
    Env e;
    ASSERT_EQ(KXreadMPSFile(e.m, KORVA_SHARED_DATA "/netlib/afiro.mps.gz", 1), 0);
    int status = 0;
    ASSERT_EQ(KXoptimize(e.m, KX_METHOD_FREE, &status), 0);
    KXsetModelIntParameter(e.m, KX_IPARAM_LP_PRINTLEVEL, 4);
    KXsetModelIntParameter(e.m, KX_IPARAM_NLP_PRINTLEVEL, 0);
    KXsetModelIntParameter(e.m, KX_IPARAM_MIP_PRINTLEVEL, 0);
    const std::string p = tmp("afiro.rep");
    e.log.clear();
    ASSERT_EQ(KXwriteSolutionReport(e.m, p.c_str(), 0), 0);
    const std::string text = slurp(p);
    const auto lines = lines_of(text);
    for (size_t k = 0; k < 10; ++k) EXPECT_EQ(lines[k].rfind("*", 0), 0u) << lines[k];
    int date = 0;
    double time = 0;
    EXPECT_EQ(std::sscanf(lines[2].c_str(), "* %8d:%lf", &date, &time), 2) << lines[2];
    EXPECT_TRUE(has(text, std::string("* PROBLEM NAME     ") + e.m->title + "\n* \n"));
    EXPECT_TRUE(has(text, "*   LP GLOBAL OPTIMUM FOUND\n* \n"));
    double sim = 0, obj = 0;
    KXgetInfo(e.m, KX_DINFO_SIM_ITER, &sim);
    KXgetInfo(e.m, KX_DINFO_POBJ, &obj);
    char want[128];
    std::snprintf(want, sizeof want, "*   ITERATIONS BY SIMPLEX METHOD = %11.0f\n", sim);
    EXPECT_TRUE(has(text, want));
    std::snprintf(want, sizeof want, "*    1)      %22.9f\n* \n", obj);
    EXPECT_TRUE(has(text, want));
    EXPECT_TRUE(has(text, "BASIS STATUS"));
    EXPECT_EQ(table_rows(lines, "VARIABLES"), 32);
    EXPECT_EQ(table_rows(lines, "CONSTRAINTS"), 27);
    /* names of afiro are at most 8 characters: name parts 13 wide */
    std::vector<double> x(32);
    KXgetPrimalSolution(e.m, x.data());
    char name[64];
    KXgetVariableNamej(e.m, 0, name);
    std::snprintf(want, sizeof want, "  %-13s %22.9f", name, x[0]);
    EXPECT_TRUE(has(text, want)) << want;
    EXPECT_EQ(text.substr(text.size() - 17), "\n* END OF REPORT\n");
    EXPECT_TRUE(e.logged("\nWriting model solution."));
    EXPECT_TRUE(e.logged("\nFinished writing model solution."));
}

TEST(SolutionReport, StatusLinesValuesAndNames)
{
    Env e;
    load_unnamed(e.m);
    int status = 0;
    ASSERT_EQ(KXoptimize(e.m, KX_METHOD_FREE, &status), 0);
    const std::string p = tmp("status.rep");
    struct Case {
        int status;
        const char *line; /* nullptr: no status line */
        bool block;
    } cases[] = {{1, "*   LP GLOBAL OPTIMUM FOUND\n* \n", true},      {2, "*   LP GLOBAL OPTIMUM FOUND\n* \n", true},
                 {8, "*   LP LOCAL OPTIMUM FOUND\n* \n", true},       {5, nullptr, true},
                 {3, "*   LP SOLUTION INFEASIBLE\n* \n", false},      {9, "*   LP SOLUTION INFEASIBLE\n* \n", false},
                 {4, "*   LP SOLUTION UNBOUNDED\n* \n", false},       {12, "*   LP SOLUTION MAY BE NONOPTIMAL\n* \n", false}};
    for (const Case &c : cases) {
        e.m->sol->primal_status = c.status;
        ASSERT_EQ(KXwriteSolutionReport(e.m, p.c_str(), 0), 0) << c.status;
        const std::string text = slurp(p);
        if (c.line) EXPECT_TRUE(has(text, c.line)) << c.status;
        else EXPECT_FALSE(has(text, "*   LP ")) << c.status;
        EXPECT_EQ(has(text, "ITERATIONS BY SIMPLEX METHOD"), c.block) << c.status;
    }
    e.m->sol->primal_status = 1;
    struct Value {
        double v;
        bool exponent;
    } values[] = {{0.5, false}, {1e10, false}, {1.5e11, true}, {-1.5e11, true}};
    for (const Value &v : values) {
        e.m->sol->pobj = v.v;
        ASSERT_EQ(KXwriteSolutionReport(e.m, p.c_str(), 0), 0);
        char want[64];
        if (v.exponent) std::snprintf(want, sizeof want, "%22.14e", v.v);
        else std::snprintf(want, sizeof want, "%22.9f", v.v);
        EXPECT_TRUE(has(slurp(p), std::string("*    1)      ") + want + "\n")) << v.v;
    }
    const std::string text = slurp(p);
    EXPECT_TRUE(has(text, "\n  C0000007     ")) << "an unnamed continuous column";
    EXPECT_TRUE(has(text, "\n  R0000012     ")) << "an unnamed constraint";
    /* the ranges: headings, and the unnamed constraint 12 as R14 */
    KXsetModelIntParameter(e.m, KX_IPARAM_SOL_REPORT_STYLE, 2);
    ASSERT_EQ(KXwriteSolutionReport(e.m, p.c_str(), 0), 0);
    const std::string ranged = slurp(p);
    EXPECT_TRUE(has(ranged, "\n*\n* OBJECTIVE COEFFICIENT RANGES ("));
    EXPECT_TRUE(has(ranged, "\n*\n* RIGHTHAND SIDE RANGES ("));
    char want[160];
    std::snprintf(want, sizeof want, "* %-13s %22s   %22s   %22s\n", "", "CURRENT", "ALLOWABLE", "ALLOWABLE");
    EXPECT_TRUE(has(ranged, want));
    std::snprintf(want, sizeof want, "* %-13s %22s   %22s   %22s\n*\n", "VARIABLES", "COEFF.", "DECREASE", "INCREASE");
    EXPECT_TRUE(has(ranged, want));
    std::snprintf(want, sizeof want, "* %-13s %22s   %22s   %22s\n*\n", "CONSTRAINTS", "RHS", "DECREASE",
                  "INCREASE");
    EXPECT_TRUE(has(ranged, want));
    EXPECT_TRUE(has(ranged, "\n* R14          ")) << "ranges number an unnamed row from 2";
    /* failing constraint ranges make their code the result, in the file */
    e.m->sol->basic_status = 0;
    EXPECT_EQ(KXwriteSolutionReport(e.m, p.c_str(), 0), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_TRUE(has(slurp(p), "\n*  Error 2009 occurred while writing solution report.\n"));
}

TEST(SolutionReport, MipView)
{
    Env e;
    load_unnamed(e.m);
    const std::string p = tmp("mip.rep");
    EXPECT_EQ(KXwriteSolutionReport(e.m, p.c_str(), 1), KXERR_INFO_NOT_AVAILABLE) << "no MIP solution";
    EXPECT_FALSE(std::filesystem::exists(p));
    ASSERT_EQ(kxi_test_make_mip_record(e.m), 0);
    MIPSolution *ms = e.m->mipsol;
    ASSERT_EQ(DoubleCalloc(&ms->x, 8, __FILE__, __LINE__), 0);
    ms->x_len = 8;
    const std::vector<double> x(8, 1.0);
    const int one = 1;
    const double objval = 8.0;
    const int cuts[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ASSERT_EQ(KXloadMIPSolutionInfo(e.m, x.data(), &one, &objval, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &cuts[0], &cuts[1],
                                    &cuts[2], &cuts[3], &cuts[4], &cuts[5], &cuts[6], &cuts[7], &cuts[8], &cuts[9],
                                    &cuts[10], &cuts[11]),
              0);
    ASSERT_EQ(KXwriteSolutionReport(e.m, p.c_str(), 1), 0);
    std::string text = slurp(p);
    EXPECT_TRUE(has(text, "*   MILP GLOBAL OPTIMUM FOUND\n* \n"));
    EXPECT_TRUE(has(text, "*   TOTAL NUMBER OF CUTS GENERATED  =          78\n* \n"));
    EXPECT_TRUE(has(text, "*   NUMBER OF COEFF. REDUCTION CUTS =          12\n"));
    EXPECT_TRUE(has(text, "*   TIME ELAPSED (s)                = "));
    /* the slacks of x = 1: every row x_k >= 0 has slack -1 */
    EXPECT_EQ(table_rows(lines_of(text), "CONSTRAINTS"), 13);
    EXPECT_TRUE(has(text, "\n  R0000014     ")) << "a missing constraint name is numbered from 2";

    ms->MIPstatus = 5;
    ASSERT_EQ(KXwriteSolutionReport(e.m, p.c_str(), 1), 0);
    text = slurp(p);
    EXPECT_TRUE(has(text, "*   MILP SOLUTION MAY BE NONOPTIMAL\n* \n"));
    EXPECT_FALSE(has(text, "TOTAL BRANCHES CREATED"));

    /* duals asked for but not computable: tables still written, 2009 */
    ms->MIPstatus = 1;
    KXsetModelIntParameter(e.m, KX_IPARAM_MIP_DUAL_SOLUTION, 1);
    EXPECT_EQ(KXwriteSolutionReport(e.m, p.c_str(), 1), KXERR_INFO_NOT_AVAILABLE);
    text = slurp(p);
    EXPECT_TRUE(has(text, "\n*  Error 2009 in computing dual solution.\n*  Computation of dual solution is skipped.\n* \n"));
    EXPECT_EQ(table_rows(lines_of(text), "CONSTRAINTS"), 13);
    EXPECT_TRUE(has(text, "\n*  Error 2009 occurred while writing solution report.\n*  Error Message: "));
    EXPECT_EQ(text.substr(text.size() - 17), "\n* END OF REPORT\n");
    KXsetModelIntParameter(e.m, KX_IPARAM_MIP_DUAL_SOLUTION, 0);

    ms->MIPstatus = 6;
    EXPECT_EQ(KXwriteSolutionReport(e.m, p.c_str(), 1), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_TRUE(has(slurp(p), "\n*  Error 2009 occurred while writing solution report.\n"));
    ms->MIPstatus = 1;
    /* a model without data is refused by the dimension query before the
     * file is opened */
    std::filesystem::remove(p);
    const int state = e.m->model_state;
    e.m->model_state = 13;
    EXPECT_EQ(KXwriteSolutionReport(e.m, p.c_str(), 1), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_FALSE(std::filesystem::exists(p));
    e.m->model_state = state;
}

TEST(SolutionReport, FailuresBeforeTheFileAndTheStatisticsFlag)
{
    Env e;
    ASSERT_EQ(KXreadMPSFile(e.m, KORVA_SHARED_DATA "/netlib/afiro.mps.gz", 1), 0);
    KXsetModelIntParameter(e.m, KX_IPARAM_LP_PRINTLEVEL, 4);
    const std::string p = tmp("fail.rep");
    EXPECT_EQ(KXwriteSolutionReport(nullptr, p.c_str(), 0), KXERR_ILLEGAL_NULL_POINTER);
    e.log.clear();
    EXPECT_EQ(KXwriteSolutionReport(e.m, p.c_str(), 0), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_TRUE(e.logged("\nError 2009: "));
    int status = 0;
    ASSERT_EQ(KXoptimize(e.m, KX_METHOD_FREE, &status), 0);
    EXPECT_EQ(KXwriteSolutionReport(e.m, "/nonexistent-dir/x.rep", 0), KXERR_CANNOT_OPEN_FILE);
    EXPECT_FALSE(std::filesystem::exists(p));
    const int flag = e.m->stats ? e.m->stats->stats_valid : -1;
#if defined(KORVA_TEST_HOOKS)
    bool refused = false;
    for (uint64_t k = 1; k <= 4; ++k) {
        kxi_test_fail_alloc_from(k);
        const int rc = KXwriteSolutionReport(e.m, p.c_str(), 0);
        kxi_test_fail_alloc_from(0);
        refused = refused || rc == KXERR_OUT_OF_MEMORY;
        if (rc == KXERR_OUT_OF_MEMORY) EXPECT_FALSE(std::filesystem::exists(p)) << k;
        else EXPECT_EQ(rc, 0) << k;
        std::filesystem::remove(p);
        if (e.m->stats) {
            EXPECT_EQ(e.m->stats->stats_valid, flag) << k;
        }
    }
    EXPECT_TRUE(refused);
#endif
    ASSERT_EQ(KXwriteSolutionReport(e.m, p.c_str(), 0), 0);
    if (e.m->stats) {
        EXPECT_EQ(e.m->stats->stats_valid, flag);
    }
}

TEST(SolutionReport, SemidefiniteBlocks)
{
    Env e;
    load_unnamed(e.m);
    /* one block of dimension 2 over columns 4, 5, 6 */
    const int dim[] = {2}, beg[] = {0, 3}, r[] = {0, 1, 1}, c[] = {0, 0, 1}, v[] = {4, 5, 6};
    ASSERT_EQ(KXloadPOSDData(e.m, 1, dim, beg, r, c, v), 0);
    ASSERT_EQ(kxi_test_make_mip_record(e.m), 0);
    MIPSolution *ms = e.m->mipsol;
    ASSERT_EQ(DoubleCalloc(&ms->x, 8, __FILE__, __LINE__), 0);
    ms->x_len = 8;
    ASSERT_EQ(DoubleCalloc(&ms->posd_x, 3, __FILE__, __LINE__), 0);
    ASSERT_EQ(DoubleCalloc(&ms->posd_y, 3, __FILE__, __LINE__), 0);
    ms->posd_len = 3;
    ms->MIPstatus = 1;
    const std::string p = tmp("posd.rep");
    g_sdp_double = false;
    EXPECT_EQ(KXwriteSolutionReport(e.m, p.c_str(), 1), KXERR_INFO_NOT_AVAILABLE);
    EXPECT_TRUE(has(slurp(p), "\n*  Error 2009 occurred while writing solution report.\n"));

    g_sdp_double = true;
    ASSERT_EQ(KXwriteSolutionReport(e.m, p.c_str(), 1), 0);
    g_sdp_double = false;
    const std::string text = slurp(p);
    EXPECT_TRUE(has(text, "*   MICONIC GLOBAL OPTIMUM FOUND"));
    char want[160];
    std::snprintf(want, sizeof want, "* %-13s%22s   %22s   %8s  %8s  %8s\n\n", "VARIABLES", "VALUE", "REDUCED COST",
                  "BLOCK", "ROW", "COLUMN");
    EXPECT_TRUE(has(text, want));
    /* the maps: packed position r(r+1)/2 + c of the block's columns */
    const int rows_of[] = {0, 1, 1}, cols_of[] = {0, 0, 1};
    for (int k = 0; k < 3; ++k) {
        std::snprintf(want, sizeof want, "   %8d  %8d  %8d\n", 0, rows_of[k], cols_of[k]);
        char name[16];
        std::snprintf(name, sizeof name, "C%07d", 4 + k);
        const size_t at = text.find(std::string("\n  ") + name);
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_TRUE(has(text.substr(at, text.find('\n', at + 1) - at + 1), want)) << name;
    }
    EXPECT_TRUE(has(text, "\n* XMATRIX    I     J        \t  PRIMAL                   DUAL\n\n"));
    for (int i = 0, k = 0; i < 2; ++i)
        for (int j = 0; j <= i; ++j, ++k) {
            const int pos = i + 2 * j - j * (j + 1) / 2;
            std::snprintf(want, sizeof want, "%8d %5d %5d %22.9f %22.9f\n", 0, i, j, 10.0 + pos, 20.0 + pos);
            EXPECT_TRUE(has(text, want)) << want;
        }
}

}  // namespace
