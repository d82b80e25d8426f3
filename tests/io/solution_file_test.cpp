// The plain solution file: afiro after a solve, and placed solutions.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "io/mps_support.h"
#include "io/solution_files.h"
#include "korva.h"
#include "model/model.h"

namespace {

using mpst::Env;

std::vector<std::string> lines_of(const std::string &path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    return out;
}

std::string tmp(const std::string &name) {
    const std::string p = mpst::scratch_dir() + "/" + name;
    std::filesystem::remove(p);
    return p;
}

TEST(SolutionFile, AfiroAfterASolve) {
    Env e;
    ASSERT_EQ(KXreadMPSFile(e.m, KORVA_SHARED_DATA "/netlib/afiro.mps.gz", 1), 0);
    int status = 0;
    ASSERT_EQ(KXoptimize(e.m, KX_METHOD_FREE, &status), 0);
    const std::string p = tmp("afiro.sol");
    ASSERT_EQ(KXxriteSolutionReport(e.m, p.c_str()), 0);
    const auto got = lines_of(p);
    ASSERT_EQ(got.size(), 6u + 32u);
    EXPECT_EQ(got[0], "SOLUTION LP (OPTIMAL)");
    EXPECT_EQ(got[1], std::string("PROBLEM NAME        ") + e.m->title);
    EXPECT_EQ(got[2], "OBJECTIVE VALUE     -4.6475314286e+02");
    EXPECT_EQ(got[3], "");
    EXPECT_EQ(got[4], "");
    EXPECT_EQ(got[5], "NUMBER  ......COLUMNS...... AT ...ACTIVITY...");
    std::vector<double> x(32);
    ASSERT_EQ(KXgetPrimalSolution(e.m, x.data()), 0);
    for (int j = 0; j < 32; ++j) {
        const std::string &l = got[static_cast<size_t>(6 + j)];
        char want[64];
        std::snprintf(want, sizeof want, "%6u", static_cast<unsigned>(27 + j));
        EXPECT_EQ(l.substr(0, 6), want) << l;
        std::snprintf(want, sizeof want, "   %16.10e", x[static_cast<size_t>(j)]);
        EXPECT_EQ(l.substr(l.size() - std::strlen(want)), want) << l;
        EXPECT_EQ(l.size(), 6u + 2 + 20 + 2 + 3 + 16) << l;
    }
}

/* 3 rows, 5 columns: at a lower bound equal to the upper one, at the upper
 * bound, in between, integer, and one with an 18-character name. */
void load_fixture(KXmodel m, bool names) {
    const double c[] = {1, 1, 1, 1, 1}, b[] = {1, 1, 1}, a[] = {1, 1, 1, 1, 1};
    const int beg[] = {0, 1, 2, 3, 4, 5}, len[] = {1, 1, 1, 1, 1}, row[] = {0, 1, 2, 0, 1};
    const double lo[] = {2, 0, 0, 0, 0}, up[] = {2, 4, 4, 9, 4};
    ASSERT_EQ(KXloadLPData(m, 3, 5, 1, 0, c, b, "LLL", 5, beg, len, a, row, lo, up), 0);
    ASSERT_EQ(KXloadVarType(m, "CCCIC"), 0);
    if (!names) return;
    char n0[] = "low", n1[] = "up", n2[] = "mid", n3[] = "int", n4[] = "abcdefghijklmnopqr";
    char *cols[] = {n0, n1, n2, n3, n4};
    ASSERT_EQ(KXloadNameData(m, "fixture", nullptr, nullptr, nullptr, nullptr, nullptr, cols, nullptr), 0);
}

TEST(SolutionFile, PlacedSolutionCodesNamesAndKinds) {
    Env e;
    load_fixture(e.m, true);
    const double x[] = {2, 4 - 1e-9, 1.5, 3, 0.25};
    const std::string p = tmp("fixture.sol");
    const std::vector<std::string> want = {
        "SOLUTION LP (OPTIMAL)",
        "PROBLEM NAME        fixture",
        "OBJECTIVE VALUE     1.2500000000e+01",
        "",
        "",
        "NUMBER  ......COLUMNS...... AT ...ACTIVITY...",
        "     3  low                 LL   2.0000000000e+00",
        "     4  up                  UL   3.9999999990e+00",
        "     5  mid                 BS   1.5000000000e+00",
        "     6  int                 EQ   3.0000000000e+00",
        "     7  abcdefghijkl        LL   2.5000000000e-01",
    };
    /* bounds passed by the caller: 0.25 is the last column's lower bound */
    const double lo[] = {2, 0, 0, 0, 0.25}, up[] = {2, 4, 4, 9, 4};
    ASSERT_EQ(KX_save_sol_file(e.m, p.c_str(), x, 1, lo, up, 12.5, 0, 0), 0);
    EXPECT_EQ(lines_of(p), want);

    struct Kind {
        int kind, mip;
        std::string line;
    } kinds[] = {{1, 0, "SOLUTION LP (OPTIMAL)"},    {2, 0, "SOLUTION  LP (INFEASIBLE)"},
                 {3, 0, "SOLUTION LP (UNBOUNDED)"},  {0, 0, "SOLUTION LP "},
                 {1, 1, "SOLUTION MIP (OPTIMAL)"},   {7, 1, "SOLUTION MIP "}};
    for (const Kind &k : kinds) {
        ASSERT_EQ(KX_save_sol_file(e.m, p.c_str(), x, k.kind, nullptr, nullptr, 0, 0, k.mip), 0);
        EXPECT_EQ(lines_of(p)[0], k.line) << k.kind << k.mip;
    }

    Env u;
    load_fixture(u.m, false);
    ASSERT_EQ(KX_save_sol_file(u.m, p.c_str(), x, 1, nullptr, nullptr, 0, 0, 0), 0);
    EXPECT_EQ(lines_of(p)[8], "     5" + std::string(22, ' ') + "BS   1.5000000000e+00");
}

TEST(SolutionFile, StatusOfTheSolutionAndErrors) {
    Env e;
    ASSERT_EQ(KXreadMPSFile(e.m, KORVA_SHARED_DATA "/netlib/afiro.mps.gz", 1), 0);
    const std::string p = tmp("status.sol");
    EXPECT_EQ(KXxriteSolutionReport(e.m, p.c_str()), KXERR_INFO_NOT_AVAILABLE); /* not solved */
    EXPECT_FALSE(std::filesystem::exists(p));
    int status = 0;
    ASSERT_EQ(KXoptimize(e.m, KX_METHOD_FREE, &status), 0);
    struct Case {
        int status;
        std::string line;
    } cases[] = {{3, "SOLUTION  LP (INFEASIBLE)"}, {4, "SOLUTION LP (UNBOUNDED)"}, {5, "SOLUTION LP "}};
    for (const Case &c : cases) {
        e.m->sol->primal_status = c.status;
        ASSERT_EQ(KXxriteSolutionReport(e.m, p.c_str()), 0) << c.status;
        EXPECT_EQ(lines_of(p)[0], c.line) << c.status;
    }
    std::filesystem::remove(p);
    for (int s : {13, 14}) {
        e.m->sol->primal_status = s;
        EXPECT_EQ(KXxriteSolutionReport(e.m, p.c_str()), KXERR_INFO_NOT_AVAILABLE) << s;
    }
    e.m->sol->primal_status = 1;
    EXPECT_EQ(KXxriteSolutionReport(nullptr, p.c_str()), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXxriteSolutionReport(e.m, nullptr), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(KXxriteSolutionReport(e.m, (mpst::scratch_dir() + "/none/x.sol").c_str()), KXERR_CANNOT_OPEN_FILE);
    EXPECT_FALSE(std::filesystem::exists(p));
}

} // namespace
