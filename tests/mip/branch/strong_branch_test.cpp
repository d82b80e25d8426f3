/* Strong branching on real models, its trial LPs solved by the simplex
 * through the test hook: the working LP and the integer bounds end as
 * found apart from the fixings recorded, every trial sees the node's
 * bounds plus its own branch, and the chosen column's outcome holds. */
#include <gtest/gtest.h>

#include <random>

#include "mip/branch/branch_fixture.h"
#include "mip/nodes/node_tree.h"
#include "mip/nodes/solution.h"

namespace {

struct TrialWatch {
    int calls = 0;
    int limit_none = 0;
    double max_limit = 0;
    std::vector<double> lb, ub; /* the model's bounds expected at the node */
    int bad_bounds = 0;
};
TrialWatch *g_watch = nullptr;

int solve_trial(bnb *b, double sim_limit)
{
    TrialWatch &w = *g_watch;
    ++w.calls;
    if (sim_limit < 0)
        ++w.limit_none;
    else
        w.max_limit = std::max(w.max_limit, sim_limit);
    /* every trial changes at most one bound against the node's */
    const int n = b->lpdata.n;
    std::vector<double> lb(n), ub(n);
    KXgetLPData(b->model, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, lb.data(),
                ub.data());
    int diff = 0;
    for (int j = 0; j < n; ++j) {
        const int k = b->int_index()[j];
        if (k >= 0 && (b->int_flags()[k] & INTF_SB_SETTLED)) continue; /* fixed by an earlier trial */
        diff += (lb[j] != w.lb[j]) + (ub[j] != w.ub[j]);
    }
    if (diff > 1) ++w.bad_bounds;
    int status = 0;
    if (KXoptimize(b->model, 0, &status)) return 20;
    if (status == KX_STATUS_OPTIMAL || status == KX_STATUS_BASIC_OPTIMAL) return 1;
    if (status == KX_STATUS_INFEASIBLE) return 3;
    return 20;
}

std::vector<double> model_bounds(KXmodel m, int n, bool upper)
{
    std::vector<double> lb(n), ub(n);
    KXgetLPData(m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, lb.data(),
                ub.data());
    return upper ? ub : lb;
}

TEST(StrongBranch, WorkingLpEndsAsFoundOnRealModels)
{
    int tested = 0;
    for (const char *name : {"p0033", "flugpl", "p0548", "mod010"}) {
        SCOPED_TRACE(name);
        branchfx::Search s(std::string("miplib3/") + name + ".mps.gz");
        bnb &b = s.b;
        const int n = b.lpdata.n, nint = b.ipdata.nint;
        std::mt19937 rng(3);
        /* a node a few random branchings below the root */
        int nd = s.root;
        for (int d = 0; d < 3; ++d) {
            const int k = static_cast<int>(rng() % nint);
            if (b.int_lb()[k] == b.int_ub()[k]) continue;
            const bool up = rng() % 2;
            const int v = up ? b.int_ub()[k] : b.int_lb()[k];
            const int child = nodefx::make_node(b, nd, up ? MOD_LB : MOD_UB, up ? b.int_lb()[k] : b.int_ub()[k], v,
                                                b.int_cols()[k]);
            ASSERT_EQ(node_constructLP(nd, child, &b, nullptr), 0);
            b.nnum = nd = child;
        }
        int status = 0;
        ASSERT_EQ(KXoptimize(b.model, 0, &status), 0);
        if (status != KX_STATUS_OPTIMAL && status != KX_STATUS_BASIC_OPTIMAL) continue;
        ASSERT_EQ(solution_load(&b.node_sol, &b, 1, nullptr), 0);
        b.node_pool.nodes[nd].bound = b.node_sol.obj * b.lpdata.objsign;

        std::vector<int> cols, ips;
        std::vector<double> fr;
        for (int k = 0; k < nint; ++k) {
            const int j = b.int_cols()[k];
            const double x = b.node_sol.x[j];
            if (std::fabs(x - std::round(x)) > 1e-6) {
                cols.push_back(j);
                ips.push_back(static_cast<int>(std::trunc(x)));
                fr.push_back(x - std::trunc(x));
            }
        }
        if (cols.size() < 2) continue;
        TrialWatch w;
        w.lb = model_bounds(b.model, n, false);
        w.ub = model_bounds(b.model, n, true);
        const std::vector<int> ilb0(b.int_lb(), b.int_lb() + nint), iub0(b.int_ub(), b.int_ub() + nint);
        const int open0 = b.node_pool.used - b.node_pool.nfree;
        g_watch = &w;
        kxi_test_set_sb_lp(solve_trial);
        b.strat.strong_branch_donum = 3;
        b.strat.strong_branch_level = 10;
        int ncand = static_cast<int>(cols.size());
        std::vector<int> order(2 * cols.size() + 2), save(4 * nint + 4);
        int err = -1, lifted = -1, nfixed = -1, cut = -1, imply = 1, node_io = nd;
        sb_outcome out{};
        sb_log log{};
        branch_dual_info info{};
        const int pos = node_strong_branch(&b, &ncand, cols.data(), fr.data(), ips.data(), &info, order.data(),
                                           save.data(), 8, &node_io, &err, &imply, static_cast<int>(order.size()),
                                           static_cast<int>(save.size()), &lifted, &out, &log,
                                           static_cast<int>(cols.size()), 2, &nfixed, 1, &cut);
        kxi_test_set_sb_lp(nullptr);
        g_watch = nullptr;
        ++tested;
        EXPECT_EQ(err, 0);
        EXPECT_GT(w.calls, 0);
        EXPECT_EQ(w.bad_bounds, 0);
        EXPECT_LE(w.max_limit, 2000);
        EXPECT_EQ(w.limit_none, 0); /* at a node every trial has a limit */

        /* bounds: as found, except columns fixed by a failed branch (flag 0x80) */
        const auto lb1 = model_bounds(b.model, n, false), ub1 = model_bounds(b.model, n, true);
        int fixed_cols = 0;
        for (int k = 0; k < nint; ++k) {
            const int j = b.int_cols()[k];
            if (b.int_flags()[k] & INTF_SB_SETTLED) {
                ++fixed_cols;
                EXPECT_GE(b.int_lb()[k], ilb0[k]);
                EXPECT_LE(b.int_ub()[k], iub0[k]);
                EXPECT_EQ(lb1[j], b.int_lb()[k]);
                EXPECT_EQ(ub1[j], b.int_ub()[k]);
                continue;
            }
            EXPECT_EQ(b.int_lb()[k], ilb0[k]) << "column " << j;
            EXPECT_EQ(b.int_ub()[k], iub0[k]) << "column " << j;
        }
        for (int j = 0; j < n; ++j)
            if (b.int_index()[j] < 0) {
                EXPECT_EQ(lb1[j], w.lb[j]);
                EXPECT_EQ(ub1[j], w.ub[j]);
            }
        /* only the fixing nodes stay in the pool: every trial node was freed */
        EXPECT_LE(b.node_pool.used - b.node_pool.nfree, open0 + fixed_cols);
        EXPECT_EQ(log.count > 0, true);
        if (pos >= 0) {
            EXPECT_EQ(lifted, 0);
            ASSERT_LT(pos, ncand);
            EXPECT_TRUE(out.down.valid && out.up.valid);
            const double zb = b.node_sol.obj * b.lpdata.objsign;
            EXPECT_GE(out.down.bound, zb - 1e-6);
            EXPECT_GE(out.up.bound, zb - 1e-6);
        } else {
            EXPECT_FALSE(out.down.valid || out.up.valid);
        }
    }
    EXPECT_GE(tested, 3); /* a random node may leave too few fractional columns */
}

void keep_line(KXmodel, const char *line, void *data) { *static_cast<std::string *>(data) += line; }

int count_trial(bnb *, double) { return ++g_watch->calls, 20; }

/* Root of a full solve with strong branching on: the candidate limit is 50
 * and the log lines show only at print level 11. */
TEST(StrongBranch, BranchStepAtTheRootAndLogLines)
{
    for (const int level : {10, 11}) {
        SCOPED_TRACE(level);
        branchfx::Search s(std::string("miplib3/p0033.mps.gz"));
        bnb &b = s.b;
        int status = 0;
        ASSERT_EQ(KXoptimize(b.model, 0, &status), 0);
        ASSERT_EQ(solution_load(&b.node_sol, &b, 1, nullptr), 0);
        b.ipdata.nfrac = 0;
        for (int k = 0; k < b.ipdata.nint; ++k) {
            const int j = b.int_cols()[k];
            if (std::fabs(b.node_sol.x[j] - std::round(b.node_sol.x[j])) > 1e-6) b.ipdata.frac_list[b.ipdata.nfrac++] = j;
        }
        ASSERT_GE(b.ipdata.nfrac, 2);
        b.strat.strong_branch_level = 10;
        b.strat.strong_branch_donum = 3;
        b.print_level = level;
        std::string log;
        KXsetModelLogfunc(b.model, keep_line, &log);
        TrialWatch w;
        w.lb = model_bounds(b.model, b.lpdata.n, false);
        w.ub = model_bounds(b.model, b.lpdata.n, true);
        g_watch = &w;
        kxi_test_set_sb_lp(solve_trial);
        int resolve = -1, cut = -1, extra = 0;
        const int rc = node_branchandSpawnChildren(s.root, &b, &resolve, &extra, &cut, 1);
        kxi_test_set_sb_lp(nullptr);
        g_watch = nullptr;
        KXsetModelLogfunc(b.model, nullptr, nullptr);
        EXPECT_EQ(rc, 0);
        EXPECT_GT(w.calls, 0);
        EXPECT_EQ(log.find("max_tc=50") != std::string::npos, level == 11) << log;
        EXPECT_EQ(log.find("\nSolving node, var:") != std::string::npos, level == 11);
        EXPECT_EQ(cut, 0);
        if (!resolve) {
            EXPECT_EQ(b.node_count, 2);
        }
    }
}

/* Three general integers in [0, 10] under x0 + x1 + x2 <= rhs. */
mipfx::Dense three_ints(double rhs)
{
    return mipfx::Dense{1, 0.0, {1, 1, 1}, {{1, 1, 1}}, "L", {rhs}, {0, 0, 0}, {10, 10, 10}, "III"};
}

TEST(StrongBranch, SingleCandidateRunsNoTrial)
{
    branchfx::Search s(three_ints(20));
    bnb &b = s.b;
    b.node_sol.x[0] = 2.5;
    b.ipdata.nfrac = 1;
    b.ipdata.frac_list[0] = 0;
    b.strat.strong_branch_level = 10;
    TrialWatch w;
    g_watch = &w;
    kxi_test_set_sb_lp(count_trial);
    int resolve = -1, cut = -1, extra = 0;
    EXPECT_EQ(node_branchandSpawnChildren(s.root, &b, &resolve, &extra, &cut, 1), 0);
    kxi_test_set_sb_lp(nullptr);
    g_watch = nullptr;
    EXPECT_EQ(w.calls, 0);
    EXPECT_EQ(b.node_count, 2);
}

int infeasible_trial(bnb *, double) { return ++g_watch->calls, 3; }

/* A first branch that is infeasible fixes the column to the other side
 * at the node, without its second trial. */
TEST(StrongBranch, InfeasibleFirstBranchFixesWithoutTheSecond)
{
    /* every down trial (tried first) is infeasible: x >= floor + 1 is
     * fixed without the second trial; at f 0.9 the fixings move the node
     * point by 0.1 each and the loop goes on, at f 0.5 the first fixing
     * moves it by half a unit and ends the loop */
    struct Case {
        double f;
        int calls;
    };
    for (const Case c : {Case{0.9, 3}, Case{0.5, 1}}) {
        SCOPED_TRACE(c.f);
        branchfx::Search s(three_ints(40));
        bnb &b = s.b;
        const int nd = nodefx::make_node(b, s.root, MOD_NONE, 0, 0, 0);
        ASSERT_EQ(node_constructLP(s.root, nd, &b, nullptr), 0);
        b.nnum = nd;
        b.strat.strong_branch_donum = 3;
        int cols[] = {0, 1, 2}, ips[] = {2, 3, 4};
        double fr[] = {c.f, c.f, c.f};
        for (int t = 0; t < 3; ++t) b.node_sol.x[t] = ips[t] + c.f;
        int ncand = 3, err = -1, lifted = -1, nfixed = -1, cut = -1, imply = 1, node_io = nd;
        std::vector<int> order(8), save(4 * b.ipdata.nint + 4);
        sb_outcome out{};
        sb_log log{};
        branch_dual_info info{};
        TrialWatch w;
        g_watch = &w;
        kxi_test_set_sb_lp(infeasible_trial);
        const int pos = node_strong_branch(&b, &ncand, cols, fr, ips, &info, order.data(), save.data(), 3, &node_io,
                                           &err, &imply, 8, static_cast<int>(save.size()), &lifted, &out, &log, 3, 2,
                                           &nfixed, 1, &cut);
        kxi_test_set_sb_lp(nullptr);
        g_watch = nullptr;
        EXPECT_EQ(err, 0);
        EXPECT_EQ(w.calls, c.calls);
        EXPECT_EQ(imply, 0);
        int fixed = 0;
        for (int j = 0; j < 3; ++j) {
            const int k = s.k(j);
            if (!(b.int_flags()[k] & INTF_SB_SETTLED)) continue;
            ++fixed;
            EXPECT_EQ(b.int_lb()[k], j + 3) << "column " << j; /* x >= floor + 1 */
            EXPECT_EQ(bnb_model_lb(&b, j), j + 3);
        }
        EXPECT_EQ(fixed, c.calls);
        if (c.calls == 3) {
            EXPECT_EQ(pos, -1);
        }
        /* recorded above the node: the root does not see them */
        ASSERT_EQ(node_constructLP(nd, s.root, &b, nullptr), 0);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(b.int_lb()[s.k(j)], 0);
    }
}

}  // namespace
