/* Look-ahead fixing of one column: GUB and class-6 rows, variable-bound
 * rows, general rows, the column-length limit, and validity of every
 * consequence for the trial box by enumeration. */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "mip/nodes/node_test_support.h"
#include "mip/tighten/enum_support.h"
#include "mip/tighten/tighten.h"

namespace {

struct Trial {
    mipfx::Model model;
    bnbfx::Bnb b;
    std::vector<int> list;
    std::vector<double> tlb, tub;
    Trial(const mipfx::Dense &d, std::vector<int> classes)
    {
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        for (size_t i = 0; i < classes.size(); ++i) b->lpdata.rclass[i] = static_cast<uint8_t>(classes[i]);
        list.assign(4 * d.cost.size() + 8, 0);
        tlb.assign(b->col_lb, b->col_lb + b->lpdata.n);
        tub.assign(b->col_ub, b->col_ub + b->lpdata.n);
    }
    int k(int j) { return b->ipdata.col2int[j]; }
    int lb(int j) { return b->ipdata.ilb[k(j)]; }
    int ub(int j) { return b->ipdata.iub[k(j)]; }
    void raise(int j, int v)
    {
        lpdata_update_row_lbound(&b->lpdata, j, lb(j), v);
        b->ipdata.ilb[k(j)] = v;
    }
    int look(int j, int down = 0, int limit = -1)
    {
        return bnb_look_fixe_on_j(j, down, b.get(), list.data(), tlb.data(), tub.data(), tlb.data(), tub.data(),
                                  limit);
    }
};

mipfx::Dense binaries(std::vector<std::vector<double>> rows, std::string types, std::vector<double> rhs, int n)
{
    mipfx::Dense d;
    d.cost.assign(n, 0.0);
    d.a = rows;
    d.types = types;
    d.rhs = rhs;
    d.lb.assign(n, 0);
    d.ub.assign(n, 1);
    d.vartypes.assign(n, 'B');
    return d;
}

TEST(LookAhead, GubAndClassSixRows)
{
    {
        Trial t(binaries({{1, 1, 1, 1, 1}}, "L", {1}, 5), {3});
        t.raise(0, 1);
        EXPECT_EQ(t.look(0), 8);
        for (int j = 1; j < 5; ++j) EXPECT_EQ(t.ub(j), 0);
        EXPECT_TRUE(nodefx::same_activity(t.b.b));
    }
    {
        Trial t(binaries({{1, 1, 1, 1, 1}}, "L", {1}, 5), {3});
        t.raise(2, 1);
        t.raise(0, 1);
        EXPECT_EQ(t.look(0), -1);
    }
    {
        /* globally fixed column: nothing */
        mipfx::Dense d = binaries({{1, 1, 1}}, "L", {1}, 3);
        d.lb[0] = 1;
        Trial t(d, {3});
        EXPECT_EQ(t.look(0), 0);
        EXPECT_EQ(t.ub(1), 1);
    }
    for (const int start : {0, 1}) {
        /* 2 x0 + 1 x1 + 2 x2 + 1 x3 <= 2: x0 fixes everything, x1 only the
         * columns above 1.5 */
        Trial t(binaries({{2, 1, 2, 1}}, "L", {2}, 4), {6});
        t.raise(start, 1);
        EXPECT_GT(t.look(start), 0);
        EXPECT_EQ(t.ub(2), 0) << start;
        EXPECT_EQ(t.ub(start == 0 ? 1 : 0), 0) << start;
        EXPECT_EQ(t.ub(3), start == 0 ? 0 : 1) << start;
    }
}

TEST(LookAhead, VariableBoundAndGeneralRows)
{
    for (const double ylo : {0.0, 2.0}) {
        /* y - 10 x <= 0, x binary at 0: y closes */
        mipfx::Dense d;
        d.cost = {0, 0};
        d.a = {{-10, 1}};
        d.types = "L";
        d.rhs = {0};
        d.lb = {0, ylo};
        d.ub = {1, 10};
        d.vartypes = "BC";
        Trial t(d, {7});
        t.b->ipdata.iub[t.k(0)] = 0;
        lpdata_update_row_ubound(&t.b->lpdata, 0, 1, 0);
        const int r = t.look(0, 1);
        if (ylo == 0) {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(t.tub[1], 0);
        } else {
            EXPECT_EQ(r, -1);
        }
    }
    {
        /* x + y <= 1.5 with x raised to 1: y <= 0 */
        mipfx::Dense d;
        d.cost = {0, 0};
        d.a = {{1, 1}};
        d.types = "L";
        d.rhs = {1.5};
        d.lb = {0, 0};
        d.ub = {3, 3};
        d.vartypes = "II";
        Trial t(d, {8});
        t.raise(0, 1);
        EXPECT_GE(t.look(0), 1);
        EXPECT_EQ(t.ub(1), 0);
        EXPECT_EQ(t.ub(0), 1);
        EXPECT_TRUE(nodefx::same_activity(t.b.b));
    }
    for (const int limit : {100, -1}) {
        /* a continuous column with 100 entries is left to the limit */
        const int m = 100;
        mipfx::Dense d;
        d.cost = {0, 0};
        for (int i = 0; i < m; ++i) d.a.push_back({i == 0 ? 1.0 : 0.0, 1});
        d.types.assign(m, 'L');
        d.rhs.assign(m, 5);
        d.lb = {0, 0};
        d.ub = {3, 10};
        d.vartypes = "IC";
        std::vector<int> cls(m, 0);
        cls[0] = 8;
        Trial t(d, cls);
        t.raise(0, 2);
        t.look(0, 0, limit);
        EXPECT_EQ(t.tub[1], limit == 100 ? 10 : 3) << limit;
    }
}

TEST(LookAhead, EveryConsequenceHoldsForTheTrialBox)
{
    std::mt19937 rng(17);
    int changes = 0, infeasible = 0;
    for (int trial = 0; trial < 120; ++trial) {
        const bool all_binary = trial % 2 == 0;
        mipfx::Dense d = enumfx::random_ip(rng, 8, all_binary ? 0 : 2);
        const int n = static_cast<int>(d.cost.size());
        /* knapsack, cover, GUB, equality: classes the look-ahead reads */
        std::vector<int> cls = {all_binary ? 2 : 8, 8, 3, 25};
        Trial t(d, cls);
        const int j = static_cast<int>(rng() % n);
        const int k = t.k(j);
        const int lo = t.lb(j), hi = t.ub(j);
        const bool down = rng() % 2;
        const int v = lo + static_cast<int>(rng() % (hi - lo + 1));
        if (down) {
            lpdata_update_row_ubound(&t.b->lpdata, j, hi, v);
            t.b->ipdata.iub[k] = v;
        } else {
            lpdata_update_row_lbound(&t.b->lpdata, j, lo, v);
            t.b->ipdata.ilb[k] = v;
        }
        std::vector<int> blb(n), bub(n);
        for (int c = 0; c < n; ++c) blb[c] = t.lb(c), bub[c] = t.ub(c);
        const auto pts = enumfx::feasible_points(d, blb, bub);
        const int r = t.look(j, down ? 1 : 0);
        if (r < 0) {
            ++infeasible;
            EXPECT_TRUE(pts.empty()) << "trial " << trial;
            continue;
        }
        changes += r;
        for (const auto &p : pts) {
            EXPECT_TRUE(enumfx::in_box(p, t.b->ipdata.ilb, t.b->ipdata.iub, t.b->ipdata.col2int)) << "trial " << trial;
        }
        EXPECT_TRUE(nodefx::same_activity(t.b.b)) << "trial " << trial;
    }
    EXPECT_GT(changes, 20);
    EXPECT_GT(infeasible, 0);
}

}  // namespace
