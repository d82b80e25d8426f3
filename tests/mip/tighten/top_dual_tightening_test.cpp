/* Dual bound tightening: the scratch-size guard, the windows of new integer
 * bounds, equality rows, continuous bounds moved off the other bound,
 * dominance in GUB rows, the sorted walk over a covering row, the
 * conflict-graph step and the status flag. */
#include <gtest/gtest.h>

#include <vector>

#include "mip/branch/cgraph.h"
#include "mip/tighten/top_fixture.h"
#include "mip/tighten/top_tighten.h"

namespace {

struct Out {
    std::vector<int> words, scratch;
    int status = -1;
    int r = -1;
};

/* One call on the record's own bounds with every row active unless words
 * says otherwise. */
Out dual(bnb &b, std::vector<int> words = {}, int shrink = 0, int mirror = 1)
{
    Out out;
    const int n = b.lpdata.n, m = b.lpdata.m;
    out.words = words.empty() ? std::vector<int>(m, 0) : words;
    out.scratch.assign(m + n + b.ipdata.nint + 4, 0);
    const int size = m + n + b.ipdata.nint - shrink;
    out.r = bnb_dual_bound_tighting(&b, out.words.data(), out.scratch.data(), size, b.col_lb, b.col_ub, b.row_rhs,
                                    &out.status, 1, mirror);
    return out;
}

/* x0 integer [0, 2000] alone in one row: -x0 <= rhs (cost +1) or x0 <= rhs
 * (cost -1); class 23 lets the row argument move it. */
mipfx::Dense one_int(double cost, double a, double rhs, char type)
{
    mipfx::Dense d;
    d.cost = {cost};
    d.a = {{a}};
    d.types = std::string(1, type);
    d.rhs = {rhs};
    d.lb = {0};
    d.ub = {2000};
    d.vartypes = "I";
    return d;
}

TEST(DualBoundTightening, IntegerWindowsAndGuards)
{
    struct Case {
        const char *what;
        mipfx::Dense d;
        int shrink;
        int want_lb, want_ub, want_r;
    };
    const Case cases[] = {
        {"upper bound 1000 applied", one_int(1, -1, -1000, 'L'), 0, 0, 1000, 1},
        {"lower bound 999 applied", one_int(-1, 1, 999, 'L'), 0, 999, 2000, 1},
        {"lower bound 1000 not applied", one_int(-1, 1, 1000, 'L'), 0, 0, 2000, 0},
        {"equality row keeps the bounds", one_int(1, -1, -1000, 'E'), 0, 0, 2000, 0},
        {"scratch below m + n + nint", one_int(1, -1, -1000, 'L'), 1, 0, 2000, 0},
    };
    for (const Case &c : cases) {
        topfx::Loaded t(c.d);
        t.b.lpdata.colcla[0] = 23;
        const Out r = dual(t.b, {}, c.shrink);
        EXPECT_EQ(r.r, c.want_r) << c.what;
        EXPECT_EQ(t.ilb(0), c.want_lb) << c.what;
        EXPECT_EQ(t.iub(0), c.want_ub) << c.what;
        EXPECT_EQ(r.status, c.want_r) << c.what;
        EXPECT_EQ(t.b.col_ub[0], c.want_ub) << c.what; /* mirrored */
        EXPECT_TRUE(nodefx::same_activity(t.b)) << c.what;
    }
}

TEST(DualBoundTightening, ContinuousBoundMovedOffTheLowerBound)
{
    /* y continuous [0, up], cost +1: -y <= -U gives U; y - z <= 5 (z fixed)
     * gives the row of the other orientation; z integer */
    struct Case {
        double U, up, want;
    };
    const Case cases[] = {
        {1e-6, 10, 1.000001}, /* close to lo: moved up by 1 */
        {1e-6, 1, 1},         /* moved, then no longer below up - t10: dropped */
        {0, 10, 0},           /* exactly 0 at lo 0: kept */
        {5, 10, 5},
    };
    for (const Case &c : cases) {
        mipfx::Dense d;
        d.cost = {1, 0};
        d.a = {{-1, 0}, {1, -1}};
        d.types = "LL";
        d.rhs = {-c.U, 5};
        d.lb = {0, 0};
        d.ub = {c.up, 0};
        d.vartypes = "CI"; /* an integer column: the search's arrays exist */
        topfx::Loaded t(d);
        t.b.lpdata.colcla[0] = 6;
        const Out r = dual(t.b);
        EXPECT_NEAR(t.b.col_ub[0], c.want, 1e-12) << c.U << " " << c.up;
        EXPECT_EQ(r.r, c.want != c.up ? 1 : 0);
        EXPECT_EQ(r.status, 0); /* no integer column changed */
        EXPECT_TRUE(nodefx::same_activity(t.b));
    }
}

TEST(DualBoundTightening, SingleRowDominanceWalkAndConflictGraph)
{
    /* GUB row b0 + b1 + b2 <= 1 (class 3), profits 1, 2, 3; a second row
     * per column, inactive; b3 is linked to b0 by the conflict graph. */
    for (int level : {0x2AE, 0x22E}) {
        mipfx::Dense d;
        d.cost = {-1, -2, -3, 0};
        d.a = {{1, 1, 1, 0}, {1, 1, 1, 1}};
        d.types = "LL";
        d.rhs = {1, 10};
        d.lb.assign(4, 0);
        d.ub.assign(4, 1);
        d.vartypes = "BBBB";
        topfx::Loaded t(d);
        t.b.lpdata.rclass[0] = 3;
        t.b.strat.pre_level_tree = level;
        t.b.cgraph = cgraph_create(4, 4);
        ASSERT_EQ(cgraph_add_edge(t.b.cgraph, 4 + 0, 3, 0, 0), 1); /* b0 = 0 excludes b3 = 1 */
        const Out r = dual(t.b, {0, 1}, 0, 0);
        EXPECT_EQ(r.r, 1);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(t.iub(0), 0);
        EXPECT_EQ(t.iub(1), 0);
        EXPECT_EQ(t.iub(2), 1); /* the best member stays free */
        EXPECT_EQ(t.ilb(2), 0);
        EXPECT_EQ(t.iub(3), level & 0x80 ? 0 : 1) << level;
        EXPECT_TRUE(nodefx::same_activity(t.b));
    }
    /* covering row x0 + 2 x1 + 3 x2 >= 2 treated as tight, costs 5, 1, 1:
     * the walk drops x0 (dominated by the cheaper, larger x1 and x2) but
     * never the last member that can cover the row */
    mipfx::Dense d;
    d.cost = {5, 1, 1};
    d.a = {{1, 2, 3}, {1, 1, 1}};
    d.types = "GL";
    d.rhs = {2, 10};
    d.lb.assign(3, 0);
    d.ub.assign(3, 1);
    d.vartypes = "BBB";
    topfx::Loaded t(d);
    t.b.lpdata.rclass[0] = 2;
    t.b.lpdata.rflag[0] |= 0x20;
    for (int j = 0; j < 3; ++j) t.b.lpdata.colcla[j] = 1;
    const Out r = dual(t.b, {0, 1});
    EXPECT_EQ(r.r, 1);
    EXPECT_EQ(t.iub(0), 0);
    EXPECT_EQ(t.iub(2), 1);
    /* the optimum (cost 1) is still reachable */
    EXPECT_TRUE(t.iub(1) == 1 || t.iub(2) == 1);
    EXPECT_TRUE(nodefx::same_activity(t.b));
}

}  // namespace
