// Edge cases of the elastic filter (as a run and as the deletion run's
// pre-filter) and the active-row rule of the binary searches.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "iis/iis_fixture.h"
#include "iis/iis_frame.h"
#include "iis/iis_test_hooks.h"
#include "model/model.h"
#include "model/model_results.h"

namespace {

using namespace iis_test;

/* A sub-solver seam that runs the real solve and lets a test look at or
 * change the working model around call k (1 = the run's first solve). */
struct Probe {
    int calls = 0;
    std::function<void(KXmodel, int)> before, after;
};
Probe g_probe;

int probed_solver(KXmodel m, int method, int *status)
{
    const int k = ++g_probe.calls;
    if (g_probe.before) g_probe.before(m, k);
    const int rc = KXoptimize(m, method, status);
    if (g_probe.after) g_probe.after(m, k);
    return rc;
}

struct ElasticRun {
    int rc;
    Iis iis;
    int calls;
};

ElasticRun run_elastic(const Lp &lp, Probe probe, Log *log = nullptr)
{
    Env env;
    KXmodel m = env.load(lp, log);
    EXPECT_EQ(solve(m), 3);
    const std::string before = snapshot(m);
    KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, 6);
    g_probe = std::move(probe);
    iis_test_solve_hook = probed_solver;
    ElasticRun r;
    r.rc = KXfindIIS(m, 1);
    iis_test_solve_hook = nullptr;
    r.calls = g_probe.calls;
    g_probe = Probe{};
    r.iis = get_iis(m);
    EXPECT_EQ(snapshot(m), before);
    return r;
}

double upper(KXmodel m, int j)
{
    double v = 0;
    KXgetUpperBoundj(m, j, &v);
    return v;
}

double feastol(KXmodel m)
{
    double v = 0;
    KXgetModelDouParameter(m, KX_DPARAM_SOLVER_FEASTOL, &v);
    return v;
}

TEST(ElasticFilter, EqualityRowThroughItsSecondColumn)
{
    /* Only the second column carries the violation: the row is recorded
     * and only that column is closed (n = 1, m = 1: columns 1 and 2). */
    double col1 = 0, col2 = 1;
    Probe p;
    p.before = [&](KXmodel m, int k) {
        if (k == 3) {
            col1 = upper(m, 1);
            col2 = upper(m, 2);
        }
    };
    ElasticRun r = run_elastic(equality_fixture(), p);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.iis.rows, std::vector<int>({0}));
    EXPECT_EQ(col1, kInf);
    EXPECT_EQ(col2, 0.0);
    EXPECT_EQ(r.calls, 3); /* first solve, the pass that records, the infeasible pass */

    /* Active first through its first column, then its second: recorded
     * once, both columns closed in turn. */
    p = Probe{};
    p.after = [](KXmodel m, int k) {
        if (k == 2) {
            m->sol->x[1] = 1.0;
            m->sol->x[2] = 0.0;
        }
    };
    r = run_elastic(equality_fixture(), p);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.iis.rows, std::vector<int>({0}));
    EXPECT_EQ(r.calls, 4);
}

TEST(ElasticFilter, PassesThatRecordNothing)
{
    /* Elastic values of exactly tol are not recorded; a pass that closes
     * nothing ends the phase instead of repeating. */
    Probe p;
    p.after = [](KXmodel m, int k) {
        if (k == 2)
            for (int j = 2; j < m->n_vars; ++j) m->sol->x[j] = feastol(m);
    };
    ElasticRun r = run_elastic(fixture_a(), p);
    EXPECT_EQ(r.rc, 0);
    EXPECT_TRUE(r.iis.rows.empty());
    EXPECT_EQ(r.calls, 2);

    /* A first pass that finds the elastic model infeasible records nothing. */
    p = Probe{};
    p.before = [](KXmodel m, int k) {
        if (k == 2)
            for (int j = 2; j < m->n_vars; ++j) {
                const double z = 0.0;
                KXmodifyUpperBounds(m, 1, &j, &z);
            }
    };
    r = run_elastic(fixture_a(), p);
    EXPECT_EQ(r.rc, 0);
    EXPECT_TRUE(r.iis.rows.empty());
    EXPECT_EQ(r.calls, 2);
}

TEST(ElasticFilter, PreFilterOfTheDeletionRun)
{
    /* Under norm 3 the elastic phase finds nothing and the deletion run
     * scans every row. */
    {
        Env env;
        Log log;
        KXmodel m = env.load(fixture_a(), &log);
        ASSERT_EQ(solve(m), 3);
        KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, 1);
        KXsetModelIntParameter(m, KX_IPARAM_IIS_USE_EFILTER, 1);
        KXsetModelIntParameter(m, KX_IPARAM_IIS_INFEAS_NORM, 3);
        ASSERT_EQ(KXfindIIS(m, 3), 0);
        EXPECT_NE(log.text.find("\n\nNo IIS contraints were found.\n"), std::string::npos);
        EXPECT_EQ(as_set(get_iis(m).rows), std::set<int>({0, 1}));
    }
    /* Norm 1: the deletion run works at level 1 on the elastic rows only,
     * within (elastic rows + passes + 2) solves. */
    Env env;
    KXmodel m = env.load(fixture_a());
    ASSERT_EQ(solve(m), 3);
    KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, 1);
    KXsetModelIntParameter(m, KX_IPARAM_IIS_USE_EFILTER, 1);
    g_probe = Probe{};
    iis_test_solve_hook = probed_solver;
    ASSERT_EQ(KXfindIIS(m, 3), 0);
    iis_test_solve_hook = nullptr;
    const Iis s = get_iis(m);
    EXPECT_EQ(as_set(s.rows), std::set<int>({0, 1}));
    EXPECT_TRUE(s.cols.empty()); /* bounds were not analysed */
    int lp = 0;
    KXgetInfo(m, KX_IINFO_IIS_LPCOUNT, &lp);
    EXPECT_EQ(lp, g_probe.calls);
    /* two rows need at most three elastic passes */
    EXPECT_LE(g_probe.calls, 2 + 3 + 2);
    int level = 0;
    KXgetModelIntParameter(m, KX_IPARAM_IIS_ANALYZE_LEVEL, &level);
    EXPECT_EQ(level, 1);
}

/* The active-row rule of the binary searches on a solved point x = (1, 0). */
TEST(BinarySearch, ActiveRowsOfAFeasibleTrial)
{
    Env env;
    KXmodel m = env.load({.a = {{1, 1}}, .b = {1}, .types = "G", .c = {1, 2}, .lo = {0, 0}, .up = {kInf, kInf}});
    ASSERT_EQ(solve(m), 2);
    iis_uinfo u;
    std::memset(&u, 0, sizeof u);
    u.model = m;
    u.nRows = 2;
    u.feasTol = 1e-6;
    auto tree = [] {
        return tavl_init(fn_comp_rnode_index, fn_get_rnode_ptr, fn_copy_rnode, fn_free, fn_read_rnode, fn_malloc,
                         fn_free);
    };
    struct Case {
        int col1a, col2a, col1b, col2b;
        int active;
    };
    /* column 0 is at 1, column 1 at 0; with no active row the first in
     * tree order (the larger index) is taken */
    for (const Case &c : {Case{1, -1, 1, -1, 1}, Case{1, -1, 1, 0, 1}, Case{0, -1, 1, -1, 0}, Case{1, -1, 0, 1, 1}}) {
        SCOPED_TRACE(c.active);
        tavl_tree *A = tree(), *act = tree();
        iis_rnode r0{0, 0, c.col1a, c.col2a, 0.25, 0, 0}, r1{1, 0, c.col1b, c.col2b, 0.5, 0, 0};
        ASSERT_NE(tavl_insert(A, &r0, 0), nullptr);
        ASSERT_NE(tavl_insert(A, &r1, 0), nullptr);
        ASSERT_EQ(iis_bsearch_active_rows(m, &u, A, act), 0);
        ASSERT_EQ(tavl_get_weight(act), 1);
        const iis_rnode *got = static_cast<const iis_rnode *>(tavl_succ(tavl_reset(act))->item);
        EXPECT_EQ(got->index, c.active);
        EXPECT_DOUBLE_EQ(got->merit, (c.active == 0 ? 0.25 : 0.5) + 1.0);
        tavl_destroy(A);
        tavl_destroy(act);
    }
}

}  // namespace
