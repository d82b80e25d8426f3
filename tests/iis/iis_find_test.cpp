// KXfindIIS on hand-made infeasible LPs, through the public calls.
#include <gtest/gtest.h>

#include "iis/iis_fixture.h"
#include "iis/iis_test_hooks.h"

namespace {

using namespace iis_test;

struct Outcome {
    int rc;
    Iis iis;
};

Outcome find(KXmodel m, int method, int level, int norm = 0)
{
    KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, method);
    KXsetModelIntParameter(m, KX_IPARAM_IIS_INFEAS_NORM, norm);
    Outcome r;
    r.rc = KXfindIIS(m, level);
    r.iis = get_iis(m);
    return r;
}

TEST(FindIIS, HandMadeFixturesGiveVerifiedIrreducibleSets)
{
    struct Case {
        const char *name;
        Lp lp;
        int level;
        std::set<int> rows;
        std::set<std::pair<int, int>> bounds;
    };
    const Case cases[] = {
        {"a", fixture_a(), 1, {0, 1}, {}},
        {"b", fixture_b(), 3, {0}, {{0, 1}}},
        {"c", fixture_c(), 1, {0, 1, 2}, {}},
        {"f", fixture_f(), 1, {0}, {}},
    };
    for (const Case &c : cases)
        for (int method = 1; method <= 4; ++method) {
            SCOPED_TRACE(std::string(c.name) + " method " + std::to_string(method));
            Env env;
            Log log;
            KXmodel m = env.load(c.lp, &log);
            ASSERT_EQ(solve(m), 3);
            const std::string before = snapshot(m);
            KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, method);
            const std::string params = param_snapshot(m);
            iis_test_partition_faults = 0;
            const int rc = KXfindIIS(m, c.level);
            EXPECT_EQ(rc, 0) << log.text;
            EXPECT_EQ(iis_test_partition_faults, 0);
            const Iis s = get_iis(m);
            EXPECT_EQ(as_set(s.rows), c.rows);
            std::set<std::pair<int, int>> bounds;
            for (size_t k = 0; k < s.cols.size(); ++k) bounds.emplace(s.cols[k], s.types[k]);
            EXPECT_EQ(bounds, c.bounds);
            EXPECT_TRUE(clp_verifies(m, s, c.level & 2));
            EXPECT_EQ(snapshot(m), before);
            EXPECT_EQ(param_snapshot(m), params);
            int level = 0;
            KXgetModelIntParameter(m, KX_IPARAM_IIS_ANALYZE_LEVEL, &level);
            EXPECT_EQ(level, c.level);
        }
}

TEST(FindIIS, IndependentPairsGiveExactlyOnePair)
{
    for (int method = 1; method <= 4; ++method) {
        SCOPED_TRACE(method);
        Env env;
        KXmodel m = env.load(fixture_d());
        ASSERT_EQ(solve(m), 3);
        const Outcome r = find(m, method, 1);
        EXPECT_EQ(r.rc, 0);
        const std::set<int> got = as_set(r.iis.rows);
        EXPECT_TRUE(got == std::set<int>({0, 1}) || got == std::set<int>({2, 3}));
        EXPECT_TRUE(clp_verifies(m, r.iis, false));
    }
}

TEST(FindIIS, DeletionFilterLogAndSufficientRows)
{
    Env env;
    Log log;
    KXmodel m = env.load(fixture_a(), &log);
    ASSERT_EQ(solve(m), 3);
    Outcome r = find(m, 1, 1);
    ASSERT_EQ(r.rc, 0);
    int count = 0;
    KXgetInfo(m, KX_IINFO_NUM_IIS_ROWS, &count);
    EXPECT_EQ(count, 2);
    for (const char *text : {"Analysis method .............: Deletion Filter",
                             "Infeasibility norm ..........: L-one (obj)", "\n\nSearching for necessary constraints.\n",
                             "\n\nIsolated 2 IIS constraints.\n", "***  IIS final results    ***",
                             "Number of necessary  rows   =        2"})
        EXPECT_NE(log.text.find(text), std::string::npos) << text;
    int lp = 0, iters = 0;
    KXgetInfo(m, KX_IINFO_IIS_LPCOUNT, &lp);
    EXPECT_GT(lp, 0);
    (void)iters;
    r = find(m, 1, 5);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.iis.nSufRows, 2);
    EXPECT_EQ(as_set(r.iis.rows), std::set<int>({0, 1}));
}

TEST(FindIIS, EqualityCycleUnderInfinityNormAugmentsAndRestores)
{
    Env env;
    Log log;
    KXmodel m = env.load(fixture_c(), &log);
    ASSERT_EQ(solve(m), 3);
    const std::string before = snapshot(m);
    const Outcome r = find(m, 1, 1, 2);
    EXPECT_EQ(r.rc, 0) << log.text;
    EXPECT_EQ(as_set(r.iis.rows), std::set<int>({0, 1, 2}));
    EXPECT_NE(log.text.find("Aug. size (m, n, nz, nint ):     13,     12"), std::string::npos) << log.text;
    int n = 0, rows = 0;
    KXgetDimensions(m, &n, &rows, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(snapshot(m), before);
}

}  // namespace

namespace {

TEST(FastScan, RowsAndBoundsFromTheDualRay)
{
    struct Case {
        Lp lp;
        int level;
        std::set<int> rows;
        std::set<std::pair<int, int>> bounds;
    };
    const Case cases[] = {{fixture_a(), 1, {0, 1}, {}}, {fixture_a(), 3, {0, 1}, {}}, {fixture_b(), 3, {0}, {{0, 1}}}};
    for (const Case &c : cases) {
        Env env;
        Log log;
        KXmodel m = env.load(c.lp, &log);
        ASSERT_EQ(solve(m), 3);
        const std::string before = snapshot(m);
        KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, 5);
        EXPECT_EQ(KXfindIIS(m, c.level), 0) << log.text;
        const Iis s = get_iis(m);
        EXPECT_EQ(as_set(s.rows), c.rows);
        std::set<std::pair<int, int>> bounds;
        for (size_t k = 0; k < s.cols.size(); ++k) bounds.emplace(s.cols[k], s.types[k]);
        EXPECT_EQ(bounds, c.bounds);
        EXPECT_LE(s.cols.size(), 2u);
        EXPECT_TRUE(clp_verifies(m, s, c.level & 2, false));
        EXPECT_EQ(snapshot(m), before);
        int models = 0;
        KXgetEnvModelCount(env.env, &models);
        EXPECT_EQ(models, 1); /* the dual is gone */
    }
}

}  // namespace

namespace {

TEST(FindIIS, AdditiveFilterRestartsOnTheFirstInfeasibleRow)
{
    Lp lp; /* x, y fixed at 1; x + z <= 5, y - z >= -4, x + y >= 3 */
    lp.a = {{1, 0, 1}, {0, 1, -1}, {1, 1, 0}};
    lp.b = {5, -4, 3};
    lp.types = "LGG";
    lp.c = {0, 0, 0};
    lp.lo = {1, 1, -1e30};
    lp.up = {1, 1, 1e30};
    Env env;
    Log log;
    KXmodel m = env.load(lp, &log);
    ASSERT_EQ(solve(m), 3);
    const int rp[3] = {0, 1, 9}, cp[3] = {0, 0, 0}; /* the last row is scanned first */
    ASSERT_EQ(KXloadIISPriorities(m, rp, cp), 0);
    const std::string before = snapshot(m);
    KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, 2);
    KXsetModelIntParameter(m, KX_IPARAM_IIS_PRINT_LEVEL, 3);
    ASSERT_EQ(KXfindIIS(m, 1), 0);
    const Iis s = get_iis(m);
    EXPECT_EQ(s.rows, std::vector<int>({2}));
    EXPECT_NE(log.text.find("\nAF added row 2"), std::string::npos);
    EXPECT_TRUE(clp_verifies(m, s, false));
    EXPECT_EQ(snapshot(m), before);
}

}  // namespace
