/* Conflict-graph fixing from a fixed column: transitive chains, nothing
 * for free or continuous starts, contradictions, and columns of another
 * tree counted but left free. */
#include <gtest/gtest.h>

#include <vector>

#include "mip/branch/cgraph.h"
#include "mip/nodes/node_test_support.h"
#include "mip/tighten/tighten.h"

namespace {

/* x0..x3 binary, x4 continuous; edges: x1 = 1 excludes x2 = 1, x2 = 0
 * excludes x3 = 0. */
struct Graph {
    mipfx::Model model;
    bnbfx::Bnb b;
    std::vector<int> list;
    Graph()
    {
        mipfx::Dense d;
        d.cost = {1, 1, 1, 1, 1};
        d.a = {{1, 1, 1, 1, 1}};
        d.types = "L";
        d.rhs = {10};
        d.lb.assign(5, 0);
        d.ub = {1, 1, 1, 1, 5};
        d.vartypes = "BBBBC";
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        const int n = 5;
        b->cgraph = cgraph_create(n, 8);
        EXPECT_EQ(cgraph_add_edge(b->cgraph, 1, 2, 0, 0), 1);
        EXPECT_EQ(cgraph_add_edge(b->cgraph, 2 + n, 3 + n, 0, 0), 1);
        list.assign(16, -7);
    }
    ~Graph() { cgraph_destroy(&b->cgraph); }
    void fix(int j, int v)
    {
        const int k = b->ipdata.col2int[j];
        if (v == 1) {
            lpdata_update_row_lbound(&b->lpdata, j, b->ipdata.ilb[k], 1);
            b->ipdata.ilb[k] = 1;
        } else {
            lpdata_update_row_ubound(&b->lpdata, j, b->ipdata.iub[k], 0);
            b->ipdata.iub[k] = 0;
        }
    }
    int lb(int j) { return b->ipdata.ilb[b->ipdata.col2int[j]]; }
    int ub(int j) { return b->ipdata.iub[b->ipdata.col2int[j]]; }
};

TEST(CgraphFixing, ChainContradictionAndStarts)
{
    {
        Graph g;
        g.fix(1, 1);
        int count = -5;
        EXPECT_EQ(bnb_cgraph_fixing2(g.b.get(), 1, g.list.data(), &count), 0);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(g.list[0], 1);
        EXPECT_EQ(g.list[1], 2);
        EXPECT_EQ(g.list[2], 3);
        EXPECT_EQ(g.ub(2), 0);
        EXPECT_EQ(g.lb(3), 1);
        EXPECT_EQ(g.b->col_ub[2], 1); /* global bounds untouched */
        EXPECT_TRUE(nodefx::same_activity(g.b.b));
    }
    {
        Graph g;
        g.fix(1, 1);
        g.fix(3, 0); /* fixed the other way at the node */
        int count = 0;
        EXPECT_EQ(bnb_cgraph_fixing2(g.b.get(), 1, g.list.data(), &count), 0);
        EXPECT_EQ(count, -1);
    }
    {
        Graph g;
        int count = -5;
        bnb_cgraph_fixing2(g.b.get(), 1, g.list.data(), &count); /* not fixed */
        EXPECT_EQ(count, 0);
        bnb_cgraph_fixing2(g.b.get(), 4, g.list.data(), &count); /* continuous */
        EXPECT_EQ(count, 0);
        g.fix(1, 1);
        cgraph *keep = g.b->cgraph;
        g.b->cgraph = nullptr; /* no graph */
        bnb_cgraph_fixing2(g.b.get(), 1, g.list.data(), &count);
        g.b->cgraph = keep;
        EXPECT_EQ(count, 0);
        EXPECT_EQ(g.ub(2), 1);
    }
}

TEST(CgraphFixing, ColumnOfAnotherTreeIsCountedNotFixed)
{
    Graph g;
    std::vector<int32_t> col_part = {1, 1, 2, 1, 1};
    g.b->parts.n_parts = 2;
    g.b->parts.cur_part = 0;
    g.b->parts.col_part = col_part.data();
    g.fix(1, 1);
    int count = 0;
    EXPECT_EQ(bnb_cgraph_fixing2(g.b.get(), 1, g.list.data(), &count), 0);
    g.b->parts = bnb_parts{};
    EXPECT_EQ(count, 1);
    EXPECT_EQ(g.ub(2), 1); /* left free, not expanded */
    EXPECT_EQ(g.lb(3), 0);
}

}  // namespace
