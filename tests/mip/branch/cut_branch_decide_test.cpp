/* The decision to branch on an objective-literal cut, on small loaded
 * models whose root LP puts a fractional literal sum in one objective
 * class; the cut driver's insertion is played by a double that puts the
 * row into the model's pool. */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "mip/bnb/node_lp.h"
#include "mip/bnb/tree_fixture.h"
#include "mip/branch/branching.h"
#include "mip/branch/cut_branch.h"
#include "mip/cuts/cut_pool.h"
#include "mip/nodes/solution.h"
#include "simplex/splex_pam.h"

namespace {

int pool_insert(bnb *b, int, int sense, int nnz, const int *ind, const double *val, double tol, double rhs,
                int *added, const char *)
{
    if (cp_insert_one_cut_cutpool2(b->model, nullptr, nnz, ind, val, rhs, tol, sense) != 0) return 2;
    ++*added;
    return 1;
}

/* The model loaded, its root taken and its LP solved into the node record. */
struct CutDecision : bnbfx::LoadedTree {
    explicit CutDecision(const mipfx::Dense &d, bool must_solve = true) : LoadedTree(d, true)
    {
        kxi_test_set_branch_add_cut(pool_insert);
        model.get()->SplexPam->mip_mode = 1; /* the solves see the active pool cuts, as in a search */
        int status = 0, suspect = 0;
        bnb_optimizeLP(&b, &status, 4, b.dbl_work, 1, &suspect, -1, -1, -1e30, 0, 0, 0);
        solved = (status == 1 || status == 2) && solution_load(&b.node_sol, &b, 1, nullptr) == 0;
        if (must_solve) {
            EXPECT_TRUE(solved) << status;
        }
    }
    bool solved = false;
    ~CutDecision() { kxi_test_set_branch_add_cut(nullptr); }

    int ncuts()
    {
        int k = 0;
        KXgetCutsInfo(b.model, &k, nullptr);
        return k;
    }
    int decide(int col, cut_branch_out &o, int at_root = 1)
    {
        const int n = b.lpdata.n, m = b.lpdata.m;
        const int dlen = 2 * (n + m) + b.ipdata.nint + 16, ilen = b.ipdata.nint + 3 * n + 2 * m + 16;
        dw.assign(dlen, 0);
        iw.assign(ilen, 0);
        const double x = b.node_sol.x[col];
        return check_cut_branch_use_obj(&b, col, nullptr, dw.data(), iw.data(), dlen, x - std::floor(x),
                                        b.node_sol.obj, ilen, at_root, b.top_node, &o);
    }
    std::vector<double> dw;
    std::vector<int> iw;
};

/* Binaries x0..x(n-1), cost 1 unless given, one covering row sum >= r. */
mipfx::Dense cover(int n, double r, std::vector<double> cost = {})
{
    return bnbfx::binary_model({std::vector<double>(n, 1.0)}, "G", {r}, std::move(cost));
}

TEST(CutBranchDecide, NoCandidate)
{
    struct Case {
        const char *name;
        mipfx::Dense d;
        int trees;
    };
    /* a one-member class (x0 alone at cost 1), a sum within 1e-4 of 2,
     * and any cut in multi-tree mode */
    mipfx::Dense one = bnbfx::binary_model({{1, 0, 0, 0, 0, 0, 0}}, "G", {0.5}, {1, 2, 2, 2, 2, 2, 2});
    const Case cases[] = {
        {"one-member class", one, 0},
        {"sum nearly whole", cover(4, 2.00005), 0},
        {"several trees", cover(4, 1.5), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CutDecision t(c.d);
        int col = -1;
        for (int j = 0; j < t.b.lpdata.n; ++j)
            if (std::fabs(t.b.node_sol.x[j] - std::round(t.b.node_sol.x[j])) > 1e-9) col = j;
        if (col < 0) col = 0;
        t.b.parts.n_parts = c.trees;
        cut_branch_out o{};
        EXPECT_EQ(t.decide(col, o), 0);
        t.b.parts.n_parts = 0;
        EXPECT_EQ(o.cut, -1);
        EXPECT_EQ(o.err, 0);
        EXPECT_EQ(t.ncuts(), 0);
    }
}

TEST(CutBranchDecide, EmptySideMakesTheOtherPermanent)
{
    /* x0 + x1 + x2 + x3 >= 1.5: the side "sum <= 1" is empty, so the node
     * keeps "sum >= 2" as an active row */
    CutDecision t(cover(4, 1.5));
    int col = 0;
    while (std::fabs(t.b.node_sol.x[col] - std::round(t.b.node_sol.x[col])) < 1e-9) ++col;
    cut_branch_out o{};
    ASSERT_EQ(t.decide(col, o), 2);
    ASSERT_GE(o.cut, 0);
    EXPECT_EQ(o.err, 0);
    char status = 0, type = 0;
    unsigned char flag = 0;
    int nnz = 0, ind[4];
    double val[4], rhs = 0;
    ASSERT_EQ(KXgetCut(t.model, o.cut, &status, &flag, nullptr, &type, &nnz, ind, val, &rhs), 0);
    EXPECT_EQ(type, 'G');
    EXPECT_DOUBLE_EQ(rhs, 2.0);
    EXPECT_NE(status, 0); /* active */
    EXPECT_EQ(nnz, 4);
    EXPECT_DOUBLE_EQ(o.up_rhs, 2.0);
    /* the node's LP with the kept row gives the integral bound */
    int st = 0, suspect = 0;
    bnb_optimizeLP(&t.b, &st, 4, t.b.dbl_work, 1, &suspect, -1, -1, -1e30, 0, 0, 0);
    double obj = 0;
    KXgetObjective(t.model, &obj);
    EXPECT_NEAR(obj, 2.0, 1e-9);
}

TEST(CutBranchDecide, NearlyWholeSum)
{
    {
        SCOPED_TRACE("empty <= side, the column in the class: equality child split again");
        /* sum >= 2.0005: "sum <= 1" is empty; the left child asks for
         * sum = 2 and is split on the column, the right for sum >= 3
         * (fractional there: x0 + x1 + x2 <= 1.5 and x3 + x4 <= 1.5) */
        mipfx::Dense d = bnbfx::binary_model({{1, 1, 1, 1, 1}, {1, 1, 1, 0, 0}, {0, 0, 0, 1, 1}}, "GLL",
                                             {2.0005, 1.5, 1.5});
        CutDecision t(d);
        int col = 0;
        while (std::fabs(t.b.node_sol.x[col] - std::round(t.b.node_sol.x[col])) < 1e-9) ++col;
        /* the column promises nothing (no pseudocost): the cut is kept */
        t.b.pc_down()[t.b.int_index()[col]] = t.b.pc_up()[t.b.int_index()[col]] = 0;
        cut_branch_out o{};
        ASSERT_EQ(t.decide(col, o), 1);
        EXPECT_EQ(o.err, 0);
        EXPECT_TRUE(o.down_is_eq);
        EXPECT_TRUE(o.rebranch_down);
        EXPECT_FALSE(o.rebranch_up);
        EXPECT_DOUBLE_EQ(o.down_rhs, 2.0);
        EXPECT_DOUBLE_EQ(o.up_rhs, 3.0);
        EXPECT_NEAR(o.up_bound, 3.0, 1e-9);
        char status = 1;
        unsigned char flag = 0;
        ASSERT_EQ(KXgetCut(t.model, o.cut, &status, &flag, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(status, 0); /* inactive between the trials and the children */
        EXPECT_TRUE(flag & 8);
        EXPECT_TRUE(t.b.objcut_integral_seen);

        int L = -1, R = -1;
        const int open0 = t.b.node_count;
        ASSERT_EQ(make_cut_sons(&t.b, t.b.top_node, o.cut, 3, 1, o.rebranch_down, o.down_rhs, o.up_rhs, o.down_bound,
                                o.up_bound, o.rebranch_up, o.down_is_eq, o.up_is_eq, o.down_fixes_all, &L, &R),
                  0);
        EXPECT_EQ(t.nd(L).mod_kind, MOD_CUT_EQ);
        EXPECT_EQ(t.nd(L).mod_new.i, 2);
        EXPECT_TRUE(t.nd(L).flags & NODE_CONTRA);
        EXPECT_EQ(t.nd(R).mod_kind, MOD_CUT_GE);
        EXPECT_EQ(t.nd(R).mod_new.i, 3);
        EXPECT_EQ(t.b.node_count, open0 + 1);
    }
    {
        SCOPED_TRACE("the <= side not empty: dropped");
        /* x0..x2 at cost 1 cover 2.0005 more cheaply than y (x3, cost 10,
         * worth 3); "sum <= 1" is paid for with y, so it is not empty */
        mipfx::Dense d = bnbfx::binary_model({{1, 1, 1, 3, 0}}, "G", {2.0005}, {1, 1, 1, 10, 10});
        CutDecision t(d);
        int col = 0;
        while (std::fabs(t.b.node_sol.x[col] - std::round(t.b.node_sol.x[col])) < 1e-9) ++col;
        ASSERT_LT(col, 3);
        cut_branch_out o{};
        EXPECT_EQ(t.decide(col, o), 0);
        EXPECT_EQ(o.cut, -1);
        EXPECT_EQ(o.err, 0);
        EXPECT_EQ(t.ncuts(), 0);
    }
}

TEST(CutBranchDecide, ImpliedBoundCutsNeedLinearRowsAndAColumn)
{
    mipfx::Dense d = cover(3, 1.5);
    d.a.push_back({0, 0, 0});
    d.types += "L";
    d.rhs.push_back(1);
    d.a[0].push_back(0);
    d.a[1].push_back(0);
    d.cost.push_back(0);
    d.lb.push_back(0);
    d.ub.push_back(1);
    d.vartypes += "C";
    CutDecision t(d);
    std::vector<double> coef(64);
    std::vector<int> idx(64);
    /* column 3 has no nonzero */
    EXPECT_EQ(check_cut_jup(&t.b, 0, 3, t.b.node_sol.x, coef.data(), idx.data(), 30, 30, 1), 0);
    t.b.lpdata.has_nl = 1;
    EXPECT_EQ(check_cut_jup(&t.b, 0, 1, t.b.node_sol.x, coef.data(), idx.data(), 30, 30, 1), 0);
    t.b.lpdata.has_nl = 0;
    EXPECT_EQ(t.ncuts(), 0);
}

/* Random binary programs with costs of two magnitudes and both signs:
 * whatever the decision, a cut branch's two sides together keep every
 * feasible integer point, and a side made permanent keeps every feasible
 * point better than the incumbent. */
TEST(CutBranchDecide, RandomProgramsKeepEveryPoint)
{
    std::mt19937 rng(11);
    int branched = 0, permanent = 0;
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE(trial);
        const int n = 6 + static_cast<int>(rng() % 5), m = 2 + static_cast<int>(rng() % 2);
        mipfx::Dense d;
        for (int j = 0; j < n; ++j) d.cost.push_back((rng() % 2 ? 1.0 : 2.0) * (rng() % 4 == 0 ? -1.0 : 1.0));
        for (int i = 0; i < m; ++i) {
            std::vector<double> row(n);
            for (double &a : row) a = static_cast<double>(rng() % 4);
            const char t = rng() % 2 ? 'G' : 'L';
            double sum = 0;
            for (double a : row) sum += a;
            d.a.push_back(row);
            d.types += t;
            d.rhs.push_back(t == 'G' ? 0.3 * sum + 0.5 : 0.6 * sum + 0.5);
        }
        d.lb.assign(n, 0);
        d.ub.assign(n, 1);
        d.vartypes.assign(n, 'B');
        CutDecision t(d, false);
        if (!t.solved) continue;
        auto feasible = [&](unsigned mask) {
            for (int i = 0; i < m; ++i) {
                double a = 0;
                for (int j = 0; j < n; ++j) a += d.a[i][j] * ((mask >> j) & 1);
                if (d.types[i] == 'G' ? a < d.rhs[i] - 1e-9 : a > d.rhs[i] + 1e-9) return false;
            }
            return true;
        };
        auto cost = [&](unsigned mask) {
            double c = 0;
            for (int j = 0; j < n; ++j) c += d.cost[j] * ((mask >> j) & 1);
            return c;
        };
        for (int col = 0; col < n; ++col) {
            const double x = t.b.node_sol.x[col];
            if (std::fabs(x - std::round(x)) < 1e-6) continue;
            cut_branch_out o{};
            const int r = t.decide(col, o, rng() % 2);
            ASSERT_EQ(o.err, 0);
            if (r == 0) {
                EXPECT_EQ(o.cut, -1);
                continue;
            }
            ASSERT_GE(o.cut, 0);
            int nnz = 0;
            std::vector<int> ind(n);
            std::vector<double> val(n);
            double rhs = 0;
            ASSERT_EQ(KXgetCut(t.model, o.cut, nullptr, nullptr, nullptr, nullptr, &nnz, ind.data(), val.data(), &rhs),
                      0);
            auto act = [&](unsigned mask) {
                double a = 0;
                for (int e = 0; e < nnz; ++e) a += val[e] * ((mask >> ind[e]) & 1);
                return a;
            };
            const double inc = t.b.search_status == 3 ? t.b.best_obj : 1e30;
            for (unsigned mask = 0; mask < (1u << n); ++mask) {
                if (!feasible(mask)) continue;
                const double a = act(mask);
                if (r == 1) {
                    const bool left = o.down_is_eq ? std::fabs(a - o.down_rhs) < 1e-9 : a <= o.down_rhs + 1e-9;
                    const bool right = o.up_is_eq ? std::fabs(a - o.up_rhs) < 1e-9 : a >= o.up_rhs - 1e-9;
                    /* a <= side proven empty by its LP holds no point at all */
                    EXPECT_TRUE(left || right) << "point " << mask << " activity " << a;
                } else if (cost(mask) < inc - 1e-9) {
                    char type = 0;
                    KXgetCut(t.model, o.cut, nullptr, nullptr, nullptr, &type, nullptr, nullptr, nullptr, nullptr);
                    EXPECT_TRUE(type == 'G' ? a >= rhs - 1e-9 : a <= rhs + 1e-9) << "point " << mask;
                }
            }
            if (r == 1) {
                ++branched;
                KXdeleteCuts(t.model, 1, &o.cut);
            } else {
                ++permanent;
                break; /* the node's LP has changed */
            }
        }
    }
    EXPECT_GT(branched, 0);
    EXPECT_GT(permanent, 0);
}

/* A trial that moved column c (x0) to its upper bound in the row
 * 2 x0 + x1 + y <= 4, where y <= 3 z is switched by binary z: with x1 at
 * its bound and y above what z allows, the cut 2 x0 + x1 + y - z <= 3
 * follows; it holds at every point of the rows. */
TEST(CutBranchDecide, ImpliedBoundCutFromATrialHoldsEverywhere)
{
    mipfx::Dense d;
    d.cost = {1, 1, 1, 1};             /* x0, x1, z, y */
    /* the row, y - 3 z <= 0, and a second row of x0 (a branching column
     * with a single row gives no cut from rows with unswitched entries) */
    d.a = {{2, 1, 0, 1}, {0, 0, -3, 1}, {1, 1, 0, 0}};
    d.types = "LLL";
    d.rhs = {4, 0, 2};
    d.lb = {0, 0, 0, 0};
    d.ub = {1, 1, 1, 3};
    d.vartypes = "BBBC";
    CutDecision t(d);
    std::vector<int> sw(4, 0);
    sw[3] = 2 + 1; /* y is switched by column 2 */
    t.b.vub_switch = sw.data();
    t.b.lpdata.rflag[0] |= 0x20000;
    const double x[4] = {1, 1, 0.9, 2.5};
    std::vector<double> coef(64);
    std::vector<int> idx(64);
    const int k = check_cut_jup(&t.b, 0, 0, x, coef.data(), idx.data(), 30, 30, 1);
    t.b.vub_switch = nullptr;
    ASSERT_EQ(k, 1);
    int nnz = 0, ind[8];
    double val[8], rhs = 0;
    char type = 0;
    ASSERT_EQ(KXgetCut(t.model, 0, nullptr, nullptr, nullptr, &type, &nnz, ind, val, &rhs), 0);
    EXPECT_EQ(type, 'L');
    double viol = -rhs;
    for (int e = 0; e < nnz; ++e) viol += val[e] * x[ind[e]];
    EXPECT_GT(viol, 0.05); /* the trial point is cut off */
    for (int m0 = 0; m0 < 8; ++m0)
        for (int q = 0; q <= 30; ++q) {
            const double p[4] = {double(m0 & 1), double((m0 >> 1) & 1), double((m0 >> 2) & 1), 0.1 * q};
            if (2 * p[0] + p[1] + p[3] > 4 + 1e-9 || p[3] - 3 * p[2] > 1e-9) continue;
            double a = 0;
            for (int e = 0; e < nnz; ++e) a += val[e] * p[ind[e]];
            EXPECT_LE(a, rhs + 1e-9) << m0 << " " << p[3];
        }
}

/* The same row with an entry w in [-2, 0] left uncovered at -1: dropping
 * it from the cut is only sound for entries that cannot go negative
 * (x0 = x1 = z = 1, y = 3, w = -2 meets the rows but not
 * 2 x0 + x1 + y - z <= 3), so the row gives no cut. */
TEST(CutBranchDecide, NoImpliedBoundCutOverANegativeEntry)
{
    mipfx::Dense d;
    d.cost = {1, 1, 1, 1, 0};
    d.a = {{2, 1, 0, 1, 1}, {0, 0, -3, 1, 0}, {1, 1, 0, 0, 0}};
    d.types = "LLL";
    d.rhs = {4, 0, 2};
    d.lb = {0, 0, 0, 0, -2};
    d.ub = {1, 1, 1, 3, 0};
    d.vartypes = "BBBCC";
    CutDecision t(d);
    std::vector<int> sw(5, 0);
    sw[3] = 2 + 1;
    t.b.vub_switch = sw.data();
    t.b.lpdata.rflag[0] |= 0x20000;
    const double x[5] = {1, 1, 0.9, 2.5, -1};
    std::vector<double> coef(64);
    std::vector<int> idx(64);
    const int k = check_cut_jup(&t.b, 0, 0, x, coef.data(), idx.data(), 30, 30, 1);
    t.b.vub_switch = nullptr;
    EXPECT_EQ(k, 0);
    EXPECT_EQ(t.ncuts(), 0);
}

/* A pool that refuses to switch the cut's side (its rows are in use by
 * the working model): the decision stops with 2015 rather than leave a
 * side active for other nodes. */
TEST(CutBranchDecide, RefusedPoolChangeStopsTheSearch)
{
    CutDecision t(cover(4, 1.5));
    int col = 0;
    while (std::fabs(t.b.node_sol.x[col] - std::round(t.b.node_sol.x[col])) < 1e-9) ++col;
    /* the pool takes the cut, then refuses every change */
    kxi_test_set_branch_add_cut([](bnb *b, int mc, int sense, int nnz, const int *ind, const double *val, double tol,
                                   double rhs, int *added, const char *tag) {
        const int r = pool_insert(b, mc, sense, nnz, ind, val, tol, rhs, added, tag);
        b->model->cuts_in_use = 1;
        return r;
    });
    cut_branch_out o{};
    const int r = t.decide(col, o);
    t.model.get()->cuts_in_use = 0;
    EXPECT_EQ(r, 0);
    EXPECT_EQ(o.err, KXERR_INTERNAL_ERROR);
    EXPECT_EQ(o.cut, -1);
}

}  // namespace
