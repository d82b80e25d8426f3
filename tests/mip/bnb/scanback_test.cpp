/* The scan-back of an infeasible node on hand-made trees of a small
 * model. */
#include <gtest/gtest.h>

#include <set>

#include "mip/bnb/tree_fixture.h"
#include "mip/nodes/modification.h"

namespace {

/* The record with its root taken and closed; children wait in the heap. */
struct Tree : bnbfx::LoadedTree {
    explicit Tree(const mipfx::Dense &d = bnbfx::tree_model()) : LoadedTree(d, true) {}
    int child(int parent, int kind, int j, int value, double bound)
    {
        return add_child(parent, kind, j, value, bound, false, -1);
    }
    /* Scans back from node c, the working LP at it. */
    void scan(int c)
    {
        int out = -1, err = -1, removed = -1;
        bnb_scanback_infeas(&b, c, &out, 1, 0, &err, b.int_work, b.int_work_len, b.int_work4, 4 * b.ipdata.nint,
                            &removed);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(removed, 0);
        EXPECT_EQ(out, c);
    }
};

TEST(ScanBack, AnInfeasibleChildOfItsOwnDecisionBoundsTheColumnForGood)
{
    struct Case {
        const char *name;
        double prune;  /* incumbent threshold */
        bool tightened;
    };
    /* parents' bounds are 10: a margin of 1e-6 is below (10 + 1) 1e-5 */
    for (const Case c : {Case{"no incumbent", 1e30, true}, Case{"wide margin", 20, true},
                         Case{"margin too small", 10 + 1e-6, false}}) {
        SCOPED_TRACE(c.name);
        Tree t;
        t.b.strat.tree_reorder_level = 10;
        t.b.prune_obj = c.prune;
        const int top = t.b.top_node;
        const int a = t.child(top, MOD_LB, 1, 1, 10.0);
        t.child(top, MOD_UB, 1, 0, 10.0);
        t.go_to(a);
        const int b1 = t.child(a, MOD_LB, 2, 1, 10.0);
        t.child(a, MOD_UB, 2, 0, 10.0);
        t.go_to(b1);
        const int n = t.child(b1, MOD_UB, 0, 3, 10.0); /* x0 <= 3 against the row x0 >= 4 */
        t.child(b1, MOD_LB, 0, 4, 10.0);
        t.go_to(n);
        const int k0 = t.b.ipdata.col2int[0], k1 = t.b.ipdata.col2int[1];
        t.scan(n);
        EXPECT_EQ(t.b.col_lb[0], c.tightened ? 4.0 : 0.0);
        if (c.tightened) {
            /* the working LP went up to the top, where the new bound holds */
            EXPECT_EQ(t.b.nnum, top);
        } else {
            /* the working LP is at the node as before */
            EXPECT_EQ(t.b.nnum, n);
            EXPECT_EQ(t.b.ipdata.iub[k0], 3);
            EXPECT_EQ(t.b.ipdata.ilb[k1], 1);
            ASSERT_EQ(node_constructLP(n, top, &t.b, nullptr), 0);
            t.b.nnum = top;
        }
        EXPECT_EQ(t.b.ipdata.ilb[k0], c.tightened ? 4 : 0);
        EXPECT_EQ(t.b.ipdata.iub[k0], 10);
        EXPECT_EQ(t.b.ipdata.ilb[k1], 0);
        ASSERT_EQ(bnb_update_bounds_stack(&t.b, t.b.dbl_work), 0);
        double lb = -1;
        EXPECT_EQ(KXgetLowerBoundj(t.model, 0, &lb), 0);
        EXPECT_EQ(lb, c.tightened ? 4.0 : 0.0);
    }
}

TEST(ScanBack, AnAncestorsDecisionOnTheSameColumnComesBackWhole)
{
    /* x0 <= 5 above x0 <= 3, against the row x0 >= 4: the walk relaxes the
     * ancestor's bound while the node's stays and proves the decision
     * wrong below the top; x0 >= 4 holds for good, and the top and the
     * ancestor keep their own upper bounds */
    Tree t;
    t.b.strat.tree_reorder_level = 10;
    const int top = t.b.top_node;
    const int g = t.child(top, MOD_LB, 1, 1, 10.0);
    t.child(top, MOD_UB, 1, 0, 10.0);
    t.go_to(g);
    const int a = t.child(g, MOD_UB, 0, 5, 10.0);
    t.child(g, MOD_LB, 0, 6, 10.0);
    t.go_to(a);
    const int n = t.child(a, MOD_UB, 0, 3, 10.0);
    t.child(a, MOD_LB, 0, 4, 10.0);
    t.go_to(n);
    t.scan(n);
    const int k0 = t.b.ipdata.col2int[0];
    EXPECT_EQ(t.b.nnum, top);
    EXPECT_EQ(t.b.ipdata.ilb[k0], 4);
    EXPECT_EQ(t.b.ipdata.iub[k0], 10);
    ASSERT_EQ(node_constructLP(top, a, &t.b, nullptr), 0);
    EXPECT_EQ(t.b.ipdata.iub[k0], 5);
    ASSERT_EQ(node_constructLP(a, top, &t.b, nullptr), 0);
    t.b.nnum = top;
    EXPECT_EQ(t.b.ipdata.iub[k0], 10);
}

TEST(ScanBack, ADecisionTheParentAloneExplainsChangesNothing)
{
    /* x1 + x2 + x3 <= 3 holds with any single decision: nothing is proven */
    Tree t;
    t.b.strat.tree_reorder_level = 10;
    const int top = t.b.top_node;
    const int a = t.child(top, MOD_LB, 1, 1, 0.0);
    t.go_to(a);
    const int n = t.child(a, MOD_LB, 2, 1, 0.0);
    t.go_to(n);
    t.scan(n);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(t.b.col_lb[j], 0.0);
    EXPECT_EQ(t.b.ipdata.ilb[t.b.ipdata.col2int[2]], 1);
}

TEST(ScanBack, AProofBelowTheTopHangsTheOppositeDecisionOverTheAncestorsSubtree)
{
    /* x0 >= 4 x1: the decision x0 <= 3 fails wherever x1 >= 1 holds */
    mipfx::Dense d = bnbfx::tree_model();
    d.a[0] = {1, -4, 0, 0};
    d.rhs[0] = 0;
    Tree t(d);
    t.b.strat.tree_reorder_level = 10;
    const int top = t.b.top_node;
    const int a = t.child(top, MOD_LB, 1, 1, 0.0);
    t.child(top, MOD_UB, 1, 0, 0.0);
    t.go_to(a);
    const int b1 = t.child(a, MOD_LB, 2, 1, 0.0);
    t.child(a, MOD_UB, 2, 0, 0.0);
    t.go_to(b1);
    const int s1 = t.child(b1, MOD_LB, 3, 1, 0.0);
    const int s0 = t.child(b1, MOD_UB, 3, 0, 0.0);
    t.go_to(s1);
    const int n = t.child(s1, MOD_UB, 0, 3, 0.0);
    t.child(s1, MOD_LB, 0, 4, 0.0);
    t.go_to(n);
    t.scan(n);
    /* the contra node x0 >= 4 sits below b1, over its former children */
    ASSERT_NE(t.nd(b1).flags & NODE_HAS_LEFT, 0);
    EXPECT_EQ(t.nd(b1).flags & NODE_HAS_RIGHT, 0);
    const int c = t.nd(b1).left;
    EXPECT_NE(c, s1);
    EXPECT_NE(t.nd(c).flags & NODE_CONTRA, 0);
    EXPECT_EQ(t.nd(c).mod_kind, MOD_LB);
    EXPECT_EQ(t.nd(c).mod_index, 0);
    EXPECT_EQ(t.nd(c).mod_new.i, 4);
    EXPECT_EQ(t.nd(c).parent, b1);
    EXPECT_EQ(t.nd(s1).parent, c);
    EXPECT_EQ(t.nd(s0).parent, c);
    /* the working LP is at the ancestor above, and nothing is global */
    const int *ilb = t.b.ipdata.ilb, *col2int = t.b.ipdata.col2int;
    EXPECT_EQ(t.b.nnum, a);
    EXPECT_EQ(ilb[col2int[1]], 1);
    EXPECT_EQ(ilb[col2int[2]], 0);
    EXPECT_EQ(ilb[col2int[0]], 0);
    EXPECT_EQ(t.b.col_lb[0], 0.0);
    /* down the reordered path the contra bound holds */
    ASSERT_EQ(node_constructLP(a, s1, &t.b, nullptr), 0);
    t.b.nnum = s1;
    EXPECT_EQ(ilb[col2int[0]], 4);
    EXPECT_EQ(ilb[col2int[2]], 1);
    EXPECT_EQ(ilb[col2int[3]], 1);
}

TEST(ScanBack, SingleChildAncestorsAreSplicedOut)
{
    /* x2 >= 1 holds only one child: the node takes its place under a */
    Tree t;
    t.b.strat.tree_reorder_level = 10;
    const int top = t.b.top_node;
    const int a = t.child(top, MOD_LB, 1, 1, 0.0);
    t.child(top, MOD_UB, 1, 0, 0.0);
    t.go_to(a);
    const int p = t.child(a, MOD_LB, 2, 1, 0.0);
    t.child(a, MOD_UB, 2, 0, 0.0);
    t.go_to(p);
    const int n = t.child(p, MOD_LB, 3, 1, 0.0);
    t.go_to(n);
    const int depth_a = t.nd(a).depth;
    t.scan(n);
    EXPECT_EQ(t.nd(n).parent, a);
    EXPECT_EQ(t.nd(n).depth, depth_a + 1);
    EXPECT_TRUE((t.nd(a).left == n && (t.nd(a).flags & NODE_HAS_LEFT)) ||
                (t.nd(a).right == n && (t.nd(a).flags & NODE_HAS_RIGHT)));
    /* the working LP is at the node's new path: x2 free again */
    const int *ilb = t.b.ipdata.ilb, *col2int = t.b.ipdata.col2int;
    EXPECT_EQ(t.b.nnum, n);
    EXPECT_EQ(ilb[col2int[1]], 1);
    EXPECT_EQ(ilb[col2int[2]], 0);
    EXPECT_EQ(ilb[col2int[3]], 1);
    ASSERT_EQ(node_constructLP(n, top, &t.b, nullptr), 0);
    t.b.nnum = top;
    for (int j = 0; j < 4; ++j) EXPECT_EQ(ilb[col2int[j]], 0);
}

}  // namespace
