// Set-up of an IIS search (norms by method, priorities, maximisation) and
// the sub-model solve (verdicts by norm, retries, parameters put back).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "iis/iis_fixture.h"
#include "iis/iis_test_hooks.h"

namespace {

using namespace iis_test;

TEST(IisSetup, NormsByMethod)
{
    struct Case {
        int method, norm, rc;
        const char *normLabel, *methodName;
    };
    const Case cases[] = {
        {1, 0, 0, "L-one (obj)", "Deletion Filter"},
        {3, 0, 0, "L-one (bnd)", "Generalized Binary Search Filter"},
        {3, 2, KXERR_NOT_SUPPORTED, nullptr, nullptr},
        {3, 3, KXERR_NOT_SUPPORTED, nullptr, nullptr},
        {6, 2, KXERR_NOT_SUPPORTED, nullptr, nullptr},
        {4, 3, 0, "L-one (org)", "Depth First Binary Search Filter"},
        {2, 4, 0, "L-one (bnd)", "Additive Filter"},
        {6, 0, 0, "L-one (obj)", "Elastic Filter"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.method) + "/" + std::to_string(c.norm));
        Env env;
        Log log;
        KXmodel m = env.load(fixture_a(), &log);
        ASSERT_EQ(solve(m), 3);
        const std::string before = snapshot(m);
        KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, c.method);
        KXsetModelIntParameter(m, KX_IPARAM_IIS_INFEAS_NORM, c.norm);
        EXPECT_EQ(KXfindIIS(m, 1), c.rc);
        if (c.normLabel) {
            EXPECT_NE(log.text.find(std::string("Infeasibility norm ..........: ") + c.normLabel), std::string::npos);
            EXPECT_NE(log.text.find(std::string("Analysis method .............: ") + c.methodName), std::string::npos);
        }
        EXPECT_EQ(snapshot(m), before);
        int v = -1;
        KXgetModelIntParameter(m, KX_IPARAM_IIS_INFEAS_NORM, &v);
        EXPECT_EQ(v, c.norm);
    }
}

/* Rows in the order the deletion scan tries them. */
std::vector<int> tried_rows(const std::string &log)
{
    std::vector<int> rows;
    for (size_t p = 0; (p = log.find("\nDF ", p)) != std::string::npos; ++p) {
        int r = -1;
        if (std::sscanf(log.c_str() + p, "\nDF deleted row %d", &r) == 1 ||
            std::sscanf(log.c_str() + p, "\nDF kept row %d", &r) == 1)
            rows.push_back(r);
    }
    return rows;
}

TEST(IisSetup, RowsComeInPriorityOrder)
{
    for (bool loaded : {false, true}) {
        Env env;
        Log log;
        KXmodel m = env.load(fixture_a(), &log);
        ASSERT_EQ(solve(m), 3);
        if (loaded) {
            const int rp[3] = {5, 1, 9}, cp[2] = {0, 0};
            ASSERT_EQ(KXloadIISPriorities(m, rp, cp), 0);
        }
        KXsetModelIntParameter(m, KX_IPARAM_IIS_PRINT_LEVEL, 3);
        KXsetModelIntParameter(m, KX_IPARAM_IIS_USE_SFILTER, 0);
        KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, 1);
        ASSERT_EQ(KXfindIIS(m, 1), 0);
        EXPECT_EQ(tried_rows(log.text), loaded ? std::vector<int>({2, 0, 1}) : std::vector<int>({2, 1, 0}));
    }
}

TEST(IisSetup, MaximisationIsAnalysedAsMinimisationAndPutBack)
{
    Env env;
    Log log;
    KXmodel m = env.read_mps(std::string(KORVA_SHARED_DATA) + "/netlib/afiro.mps.gz", &log);
    int n = 0;
    KXgetInfo(m, KX_IINFO_NUM_VARS, &n);
    std::vector<double> c(n);
    KXgetLPData(m, nullptr, nullptr, c.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<int> idx(n), cols;
    std::vector<double> neg(n), vals;
    for (int j = 0; j < n; ++j) {
        idx[j] = j;
        neg[j] = -c[j];
        if (c[j] != 0) {
            cols.push_back(j);
            vals.push_back(c[j]);
        }
    }
    /* the objective cut of the minimisation, then max -c'x */
    const int beg[2] = {0, static_cast<int>(cols.size())};
    const double rhs = -464.75314286 - 4.6475314286;
    ASSERT_EQ(KXaddConstraints(m, 1, "L", nullptr, beg, vals.data(), cols.data(), &rhs), 0);
    ASSERT_EQ(KXmodifyObjective(m, n, idx.data(), neg.data()), 0);
    ASSERT_EQ(KXsetModelIntParameter(m, KX_IPARAM_OBJSENSE, -1), 0);
    const int status = solve(m);
    ASSERT_TRUE(status == 3 || status == 6);
    const std::string before = snapshot(m);
    EXPECT_EQ(KXfindIIS(m, 1), 0);
    EXPECT_EQ(snapshot(m), before);
    int sense = 0;
    KXgetModelIntParameter(m, KX_IPARAM_OBJSENSE, &sense);
    EXPECT_EQ(sense, -1);
    std::vector<double> after(n);
    KXgetLPData(m, nullptr, nullptr, after.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr);
    EXPECT_EQ(std::memcmp(after.data(), neg.data(), sizeof(double) * n), 0);
}

struct Script {
    std::vector<int> statuses; /* returned in turn, the last repeated */
    std::vector<int> methods;
    std::vector<double> tols;
    int calls = 0;
};
Script g_script;

int scripted(KXmodel m, int method, int *status)
{
    Script &s = g_script;
    s.methods.push_back(method);
    double tol = 0;
    KXgetModelDouParameter(m, KX_DPARAM_SOLVER_FEASTOL, &tol);
    s.tols.push_back(tol);
    const size_t k = std::min(static_cast<size_t>(s.calls), s.statuses.size() - 1);
    ++s.calls;
    *status = s.statuses[k];
    return 0;
}

TEST(IisSubSolve, UndecidedSolveIsRetriedFiveTimesWithTighterTolerance)
{
    Env env;
    Log log;
    KXmodel m = env.load(fixture_a(), &log);
    ASSERT_EQ(solve(m), 3);
    KXsetModelDouParameter(m, KX_DPARAM_SOLVER_TIMLMT, 0.5);
    KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, 1);
    const std::string params = param_snapshot(m, true), before = snapshot(m);
    double base = 0;
    KXgetModelDouParameter(m, KX_DPARAM_SOLVER_FEASTOL, &base);
    g_script = Script{{7}, {}, {}, 0};
    iis_test_solve_hook = scripted;
    const int rc = KXfindIIS(m, 1);
    iis_test_solve_hook = nullptr;
    /* an undecided first solve ends the run as an error */
    EXPECT_EQ(rc, KXERR_INTERNAL_ERROR);
    EXPECT_NE(log.text.find("IIS (partial) results"), std::string::npos);
    ASSERT_EQ(g_script.calls, 5);
    for (int k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(g_script.tols[k], base / (k + 1));
    /* no barrier back end: the retry takes the other simplex */
    EXPECT_EQ(g_script.methods, std::vector<int>({2, 1, 1, 1, 1}));
    EXPECT_EQ(param_snapshot(m, true), params);
    EXPECT_EQ(snapshot(m), before);
}

TEST(IisSubSolve, VerdictsByNormAndStatus)
{
    struct Case {
        int method, norm;
        std::vector<int> statuses;
        int rc;
    };
    /* The first solve of the run decides whether the augmented model is
     * infeasible: 3 and 9 are infeasible under norm 1, 4 is feasible under
     * norm 4 (2019), 6 is undecided under norm 4 (five attempts, 2015). */
    const Case cases[] = {
        {1, 1, {3, 2}, 0},
        {1, 1, {9, 2}, 0},
        {3, 4, {4}, KXERR_NUMERIC_INSTABILITY},
        {3, 4, {6}, KXERR_INTERNAL_ERROR},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.statuses[0]);
        Env env;
        KXmodel m = env.load(fixture_a());
        ASSERT_EQ(solve(m), 3);
        const std::string before = snapshot(m);
        KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, c.method);
        KXsetModelIntParameter(m, KX_IPARAM_IIS_INFEAS_NORM, c.norm);
        g_script = Script{c.statuses, {}, {}, 0};
        iis_test_solve_hook = scripted;
        EXPECT_EQ(KXfindIIS(m, 1), c.rc);
        iis_test_solve_hook = nullptr;
        if (c.statuses[0] == 6) {
            EXPECT_EQ(g_script.calls, 5);
        }
        EXPECT_EQ(snapshot(m), before);
    }
}

}  // namespace

namespace {

TEST(IisSetup, RankingsAndPrefilter)
{
    struct Case {
        int method, level, efilter;
        const char *logText;
        int levelAfter;
    };
    const Case cases[] = {
        {3, 1 | 128, 0, "\nResetting to default selection rule\n", 1 | 128}, /* equal nonzero counts */
        {3, 1 | 32, 0, nullptr, 1 | 32},                                      /* ranks from the ordering */
        {1, 3, 1, nullptr, 1},                                                /* elastic pre-filter */
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        Env env;
        Log log;
        KXmodel m = env.load(fixture_a(), &log);
        ASSERT_EQ(solve(m), 3);
        const std::string before = snapshot(m);
        KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, c.method);
        KXsetModelIntParameter(m, KX_IPARAM_IIS_USE_EFILTER, c.efilter);
        EXPECT_EQ(KXfindIIS(m, c.level), 0) << log.text;
        const Iis s = get_iis(m);
        EXPECT_EQ(as_set(s.rows), std::set<int>({0, 1}));
        EXPECT_TRUE(clp_verifies(m, s, false));
        if (c.logText) {
            EXPECT_NE(log.text.find(c.logText), std::string::npos);
        }
        int level = 0;
        KXgetModelIntParameter(m, KX_IPARAM_IIS_ANALYZE_LEVEL, &level);
        EXPECT_EQ(level, c.levelAfter);
        EXPECT_EQ(snapshot(m), before);
    }
}

TEST(IisSetup, PrintLevelZeroPrintsNothing)
{
    Env env;
    Log log;
    KXmodel m = env.load(fixture_a(), &log);
    ASSERT_EQ(solve(m), 3);
    log.text.clear();
    KXsetModelIntParameter(m, KX_IPARAM_IIS_PRINT_LEVEL, 0);
    EXPECT_EQ(KXfindIIS(m, 7), 0);
    /* the sub-solves may report; the search itself says nothing */
    for (const char *s : {"IIS", "Searching", "ITER", "Setting", "Isolated"})
        EXPECT_EQ(log.text.find(s), std::string::npos) << s;
}

}  // namespace

namespace {

/* Three independent blocks: a cycle of equalities (3 rows, infeasible), a
 * pair of bounds rows on x (2 rows, infeasible) and a feasible row. */
Lp three_blocks()
{
    Lp lp;
    lp.a = {{1, -1, 0, 0, 0}, {0, 1, -1, 0, 0}, {-1, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}};
    lp.b = {0, 0, 1, 1, 0, 5};
    lp.types = "EEEGLL";
    lp.c = {0, 0, 0, 0, 1};
    lp.lo = {-kInf, -kInf, -kInf, -kInf, 0};
    lp.up = {kInf, kInf, kInf, kInf, kInf};
    return lp;
}

TEST(IisSetup, DecompositionFocusesOnTheSmallestInfeasibleBlock)
{
    struct Case {
        int method;
        std::set<int> rows; /* empty: any verified IIS */
    };
    for (const Case &c : {Case{1, {3, 4}}, Case{2, {}}, Case{3, {}}}) {
        SCOPED_TRACE(c.method);
        Env env;
        Log log;
        KXmodel m = env.load(three_blocks(), &log);
        ASSERT_EQ(solve(m), 3);
        KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, c.method);
        const std::string before = snapshot(m), params = param_snapshot(m);
        ASSERT_EQ(KXfindIIS(m, 1 | 64), 0) << log.text;
        EXPECT_NE(log.text.find("\nBlock 1 is found to be infeasible and selected as the focus."), std::string::npos);
        EXPECT_NE(log.text.find("\nBlock 2 is found to be infeasible and selected as the focus."), std::string::npos);
        EXPECT_EQ(log.text.find("Block 3 is found"), std::string::npos);
        const Iis s = get_iis(m);
        if (!c.rows.empty()) {
            EXPECT_EQ(as_set(s.rows), c.rows);
        }
        EXPECT_TRUE(clp_verifies(m, s, false));
        EXPECT_EQ(snapshot(m), before);
        EXPECT_EQ(param_snapshot(m), params);
    }
    /* one block only: the standard search */
    Env env;
    Log log;
    KXmodel m = env.load(fixture_a(), &log);
    ASSERT_EQ(solve(m), 3);
    KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, 1);
    ASSERT_EQ(KXfindIIS(m, 1 | 64), 0);
    EXPECT_NE(log.text.find("\nWarning: None of the independent blocks are found infeasible."
                            "\nWarning: Standard method will be resumed."),
              std::string::npos);
    EXPECT_EQ(as_set(get_iis(m).rows), std::set<int>({0, 1}));
}

}  // namespace
