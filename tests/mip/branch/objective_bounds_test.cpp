/* Objective bounds raised onto the values integer solutions can reach, and
 * the bound of the other trees. */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "mip/branch/branching.h"

namespace {

struct Rec {
    bnb b{};
    Rec(double step, double base = 0.0)
    {
        b.lpdata.objsign = 1.0;
        b.lpdata.objconst = base;
        b.obj_step = step > 0 ? step * 0.9 : 0.0;
        b.obj_step_exact = step;
        b.tol.int_tol = 1e-6; /* the tolerance is max(int_tol, 1e-4) */
    }
};

TEST(ObjectiveBounds, StepTable)
{
    struct Case {
        double step, v, local, global;
    };
    const Case cases[] = {
        {2.5, 3.1, 5.0, 3.1},         {2.5, 5.0, 5.0, 5.0},         {2.5, 2.5, 2.5, 2.5},
        {2.5, -3.1, -2.5, -3.1},      {2.5, -2.50001, -2.5, -2.5},  {2.5, -2.6, -2.5, -2.6},
        {0.0015, 3.1, 3.1, 3.1},      {3e6, 3.1, 3.1, 3.1},         {2.5, 2e8, 2e8, 2e8},
        {0.0, 3.1, 3.1, 3.1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " v " << c.v);
        Rec r(c.step);
        EXPECT_DOUBLE_EQ(bnb_local_bound_obj(&r.b, c.v), c.local);
        EXPECT_DOUBLE_EQ(bnb_global_bound_obj(&r.b, c.v), c.global);
    }
    /* far from the base: unchanged */
    Rec far(2.5, -1.5e8);
    EXPECT_DOUBLE_EQ(bnb_local_bound_obj(&far.b, 3.1), 3.1);
    EXPECT_DOUBLE_EQ(bnb_local_bound_obj_objstep(&far.b, 3.1, 2.5), 3.1);
    Rec base(0.0, 1.0);
    EXPECT_DOUBLE_EQ(bnb_local_bound_obj_objstep(&base.b, 3.1, 2.5), 3.5);
    EXPECT_DOUBLE_EQ(bnb_local_bound_obj_objstep(&base.b, 3.1, 0.0015), 3.1);
}

TEST(ObjectiveBounds, NeverAboveTheNextReachableValue)
{
    /* integer costs over small boxes: every reachable objective value is
     * listed and the raised bound must not pass the smallest one at or
     * above v */
    std::mt19937 rng(5);
    for (int t = 0; t < 200; ++t) {
        const int n = 3;
        int c[n];
        int g = 0;
        for (int &ci : c) {
            ci = std::uniform_int_distribution<int>(-6, 6)(rng) * 2;
            g = std::gcd(g, std::abs(ci));
        }
        if (g == 0) continue;
        std::set<double> reach;
        for (int x0 = -3; x0 <= 3; ++x0)
            for (int x1 = -3; x1 <= 3; ++x1)
                for (int x2 = -3; x2 <= 3; ++x2) reach.insert(c[0] * x0 + c[1] * x1 + c[2] * x2 + 0.5);
        Rec r(g, 0.5);
        for (int q = 0; q < 20; ++q) {
            const double v = std::uniform_real_distribution<double>(-60, 60)(rng);
            const auto it = reach.lower_bound(v - 1e-9);
            if (it == reach.end()) continue;
            EXPECT_LE(bnb_local_bound_obj(&r.b, v), *it + 1e-9) << "v " << v << " step " << g;
            EXPECT_GE(bnb_local_bound_obj(&r.b, v), v);
        }
    }
}

TEST(ObjectiveBounds, OtherTrees)
{
    bnb b{};
    b.lpdata.objsign = -1.0;
    b.lpdata.objconst = 2.0;
    EXPECT_EQ(bnb_cal_non_tree_objbound(&b, 0), 0.0);
    double bounds[3] = {1.0, 10.0, 100.0};
    b.parts.n_parts = 3;
    b.parts.part_bound = bounds;
    b.parts.part_fixed_obj = 3.0;
    EXPECT_DOUBLE_EQ(bnb_cal_non_tree_objbound(&b, 1), -5.0 + 1.0 + 100.0);
    b.parts.part_bound = nullptr;
}

/* The objective cut through a recording double of the pool insertion. */
struct CutRec {
    std::vector<int> ind;
    std::vector<double> val;
    double rhs = 0;
    int sense = 0, calls = 0;
    std::string tag;
};
CutRec g_cut;
int record_cut(bnb *, int, int sense, int nnz, const int *ind, const double *val, double, double rhs, int *added,
               const char *tag)
{
    ++g_cut.calls;
    g_cut.ind.assign(ind, ind + nnz);
    g_cut.val.assign(val, val + nnz);
    g_cut.rhs = rhs;
    g_cut.sense = sense;
    g_cut.tag = tag;
    ++*added;
    return 1;
}

/* min (or max) g x0 + const over x0 in [-5, 5] and binaries x1..x5. */
struct ObjCutModel {
    bnb b{};
    std::vector<double> lb{-5, 0, 0, 0, 0, 0}, ub{5, 1, 1, 1, 1, 1};
    int obj_col[1] = {0};
    double obj_val[1];
    ObjCutModel(double g, double sense, double c0, int obj_column = 0)
    {
        obj_col[0] = obj_column;
        obj_val[0] = g;
        b.lpdata.n = 6;
        b.lpdata.objsign = sense;
        b.lpdata.objsense = sense > 0 ? 1 : -1;
        b.lpdata.objconst = c0;
        b.lpdata.obj_nnz = 1;
        b.lpdata.obj_ind = obj_col;
        b.lpdata.obj_val = obj_val;
        b.lpdata.nobjcla = 1;
        b.obj_step_exact = std::fabs(g);
        b.obj_step = 0.9 * std::fabs(g);
        b.col_lb = lb.data();
        b.col_ub = ub.data();
        b.tol.int_tol = 1e-6;
        b.tol.zero_tol = 1e-10;
        kxi_test_set_branch_add_cut(record_cut);
        g_cut = CutRec{};
    }
    ~ObjCutModel() { kxi_test_set_branch_add_cut(nullptr); }
};

sb_log_entry entry(int col, double down, double up, double frac)
{
    sb_log_entry e{};
    e.column = col;
    e.down = {1, down};
    e.up = {1, up};
    e.ip = 0;
    e.frac = frac;
    return e;
}

TEST(ObjectiveCut, Table)
{
    sb_log log{};
    {
        ObjCutModel m(1.0, 1.0, 0.0);
        EXPECT_EQ(add_obj_cut(&m.b, &log, 1, 0, 0.0), 0); /* empty log */
        log.count = 2;
        log.entries[0] = entry(2, 3.0, 1.0, 0.5);
        log.entries[1] = entry(4, 1.5, 2.0, 0.4);
        EXPECT_EQ(add_obj_cut(&m.b, &log, 2, 1, 0.0), 0); /* below the top */
        EXPECT_EQ(g_cut.calls, 0);
        /* at the top: the down leader (entry of column 2) is picked; the
         * cut x0 + (3 - 1) x2 >= 3, entries in column order */
        EXPECT_EQ(add_obj_cut(&m.b, &log, 2, 0, 0.0), 1);
        ASSERT_EQ(g_cut.calls, 1);
        EXPECT_EQ(g_cut.tag, "BOBJ");
        EXPECT_EQ(g_cut.sense, -1);
        EXPECT_EQ(g_cut.ind, (std::vector<int>{0, 2}));
        EXPECT_EQ(g_cut.val, (std::vector<double>{1.0, 2.0}));
        EXPECT_DOUBLE_EQ(g_cut.rhs, 3.0);
    }
    {
        /* the objective column sits behind the binary: entries reordered */
        ObjCutModel m(2.0, 1.0, 0.0, 5);
        log.count = 1;
        log.entries[0] = entry(2, 4.0, 2.0, 0.5);
        EXPECT_EQ(add_obj_cut(&m.b, &log, 2, 0, 0.0), 1);
        EXPECT_EQ(g_cut.ind, (std::vector<int>{2, 5}));
        EXPECT_EQ(g_cut.val, (std::vector<double>{2.0, 2.0}));
        EXPECT_DOUBLE_EQ(g_cut.rhs, 4.0);
    }
    {
        /* the picked column is the objective column: no cut */
        ObjCutModel m(1.0, 1.0, 0.0, 2);
        log.count = 1;
        log.entries[0] = entry(2, 3.0, 1.0, 0.5);
        EXPECT_EQ(add_obj_cut(&m.b, &log, 2, 0, 0.0), 0);
        EXPECT_EQ(g_cut.calls, 0);
    }
    {
        /* no rise over z, no objective step, blocked objective */
        ObjCutModel m(1.0, 1.0, 0.0);
        log.count = 1;
        log.entries[0] = entry(2, 3.0, 1.0, 0.5);
        EXPECT_EQ(add_obj_cut(&m.b, &log, 2, 0, 3.0), 0);
        m.b.obj_step = 0;
        EXPECT_EQ(add_obj_cut(&m.b, &log, 2, 0, 0.0), 0);
        m.b.obj_step = 0.9;
        m.b.lpdata.obj_flags = 0x10;
        EXPECT_EQ(add_obj_cut(&m.b, &log, 2, 0, 0.0), 0);
        EXPECT_EQ(g_cut.calls, 0);
    }
}

TEST(ObjectiveCut, HoldsAtEveryFeasiblePoint)
{
    /* Random rows over x0 in [-5, 5] and five binaries; the log holds, per
     * binary, bounds no better than the branch optima found by listing the
     * points.  Every cut made must hold at every feasible point. */
    std::mt19937 rng(11);
    int made = 0;
    for (int t = 0; t < 300; ++t) {
        const double sense = t % 2 ? -1.0 : 1.0;
        const double g = std::uniform_int_distribution<int>(1, 3)(rng) * (rng() % 2 ? 1.0 : -1.0);
        const double c0 = std::uniform_int_distribution<int>(-4, 4)(rng);
        ObjCutModel m(g, sense, c0);
        const int nrows = 3;
        int a[nrows][6], rhs[nrows];
        for (int r = 0; r < nrows; ++r) {
            for (int j = 0; j < 6; ++j) a[r][j] = std::uniform_int_distribution<int>(-3, 3)(rng);
            rhs[r] = std::uniform_int_distribution<int>(0, 6)(rng);
        }
        std::vector<std::array<int, 6>> feas;
        for (int x0 = -5; x0 <= 5; ++x0)
            for (int mask = 0; mask < 32; ++mask) {
                std::array<int, 6> x{x0, mask & 1, (mask >> 1) & 1, (mask >> 2) & 1, (mask >> 3) & 1, (mask >> 4) & 1};
                bool ok = true;
                for (int r = 0; r < nrows && ok; ++r) {
                    int s = 0;
                    for (int j = 0; j < 6; ++j) s += a[r][j] * x[j];
                    ok = s <= rhs[r];
                }
                if (ok) feas.push_back(x);
            }
        if (feas.empty()) continue;
        auto internal = [&](const std::array<int, 6> &x) { return sense * (g * x[0] + c0); };
        double zmin = 1e30;
        for (const auto &x : feas) zmin = std::min(zmin, internal(x));
        sb_log log{};
        for (int c = 1; c <= 5; ++c) {
            double m0 = 1e30, m1 = 1e30;
            for (const auto &x : feas) (x[c] ? m1 : m0) = std::min(x[c] ? m1 : m0, internal(x));
            if (m0 >= 1e30 || m1 >= 1e30) continue;
            const double slack0 = std::uniform_int_distribution<int>(0, 2)(rng) * 0.37;
            const double slack1 = std::uniform_int_distribution<int>(0, 2)(rng) * 0.37;
            const double frac = std::uniform_real_distribution<double>(0.05, 0.95)(rng);
            log.entries[log.count++] = entry(c, sense * (m0 - slack0), sense * (m1 - slack1), frac);
        }
        if (log.count == 0) continue;
        const double z = sense * (zmin - std::uniform_int_distribution<int>(0, 3)(rng) * 0.5);
        const int col = log.entries[rng() % log.count].column;
        if (add_obj_cut(&m.b, &log, col, 0, z) != 1) continue;
        ++made;
        ASSERT_EQ(g_cut.ind.size(), 2u);
        EXPECT_LT(g_cut.ind[0], g_cut.ind[1]);
        for (const auto &x : feas) {
            const double lhs = g_cut.val[0] * x[g_cut.ind[0]] + g_cut.val[1] * x[g_cut.ind[1]];
            ASSERT_GE(lhs, g_cut.rhs - 1e-9) << "trial " << t;
        }
    }
    EXPECT_GT(made, 20);
}

}  // namespace
