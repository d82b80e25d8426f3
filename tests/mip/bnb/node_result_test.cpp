/* The handling of a solved node on hand-made trees of a small model. */
#include <gtest/gtest.h>

#include <set>

#include "mip/bnb/tree_fixture.h"

namespace {

/* The record with its root taken and closed; children wait in the heap. */
struct Tree : bnbfx::LoadedTree {
    Tree() : LoadedTree(bnbfx::tree_model(), true) {}
    int child(int parent, int kind, int j, int value, double bound)
    {
        return add_child(parent, kind, j, value, bound, false, -1);
    }
    int handle(int status, int nd_index, int scanback = 0)
    {
        int stop = 0, trend = -1, restart = 0, emptied = 0, resolve = 0, nb = 0, done = 0;
        const int rc = check_LPnode(&b, &status, &stop, 0, 0, 0, -1.0, 0.0, 3, &trend, &restart, &emptied, &resolve,
                                    &nb, nd_index, -1, scanback, 1, &done);
        EXPECT_EQ(restart, 0);
        last_status = status;
        return rc;
    }
    int last_status = 0;
};

TEST(NodeResult, UnusableAndUnboundedNodesGoBackFlaggedBenign)
{
    for (const int status : {20, 4}) {
        SCOPED_TRACE(status);
        Tree t;
        const int a = t.child(t.b.top_node, MOD_UB, 1, 0, 1.0);
        t.go_to(a);
        const int count = t.b.node_count;
        EXPECT_EQ(t.handle(status, a), 0);
        EXPECT_EQ(t.last_status, 20);
        EXPECT_NE(t.nd(a).flags & NODE_BENIGN, 0);
        EXPECT_NE(t.nd(a).flags & NODE_IN_HEAP, 0);
        EXPECT_EQ(t.b.lp_scale_state, 2);
        EXPECT_EQ(t.b.top_sol_loaded, 0);
        EXPECT_EQ(t.b.node_count, count);
    }
}

TEST(NodeResult, TheTwinOfAnInfeasibleNodeIsNextOnlyWhenOpen)
{
    for (const bool twin_open : {true, false}) {
        SCOPED_TRACE(twin_open);
        Tree t;
        const int top = t.b.top_node;
        const int up = t.child(top, MOD_LB, 1, 1, 1.0), down = t.child(top, MOD_UB, 1, 0, 1.0);
        if (!twin_open) {
            /* the twin was solved already */
            t.go_to(up);
            t.nd(up).flags |= NODE_CLOSED;
            --t.b.node_count;
        }
        t.go_to(down);
        const int count = t.b.node_count;
        EXPECT_EQ(t.handle(3, down), 0);
        if (twin_open) {
            EXPECT_EQ(t.b.next_node, up);
            ASSERT_EQ(t.b.n_child, 1);
            EXPECT_EQ(t.b.child_list[0], up);
            EXPECT_NE(t.nd(up).flags & NODE_IN_LIST, 0);
            EXPECT_EQ(t.nd(up).flags & NODE_IN_HEAP, 0);
        } else {
            EXPECT_EQ(t.b.next_node, -1);
            EXPECT_EQ(t.b.n_child, 0);
        }
        EXPECT_EQ(t.b.node_count, count - 1);
    }
}

TEST(NodeResult, AnInaccurateIntegralPointNeverClosesItsNode)
{
    Tree t;
    const int a = t.child(t.b.top_node, MOD_LB, 0, 4, 4.0);
    t.go_to(a);
    /* an integral point (status 50: not accurate) */
    const double x[4] = {4, 0, 0, 0};
    std::copy(x, x + 4, t.b.node_sol.x);
    t.b.node_sol.obj = 4;
    t.b.ipdata.nfrac = 0;
    EXPECT_EQ(t.handle(50, a), 0);
    EXPECT_EQ(t.last_status, 20);
    EXPECT_NE(t.nd(a).flags & NODE_BENIGN, 0);
    EXPECT_EQ(t.nd(a).flags & NODE_CLOSED, 0);
    /* offered, installed, but the node stays open */
    EXPECT_EQ(t.b.search_status, 3);
    EXPECT_EQ(t.b.best_obj, 4);
}

}  // namespace
