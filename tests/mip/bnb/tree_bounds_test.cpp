/* Bound changes recorded in the tree: modification nodes above the
 * current node, fixings on its chain, changes straight into the state
 * without a node, continuous bounds as doubles, and a pool that cannot
 * grow. */
#include <gtest/gtest.h>

#include <vector>

#include "env/memory.h"
#include "mip/bnb/bnb_services.h"
#include "mip/nodes/modification.h"
#include "mip/nodes/node_test_support.h"

namespace {

struct Tree {
    mipfx::Model model;
    bnbfx::Bnb b;
    int root = -1;
    std::vector<int> lownode, upnode;
    explicit Tree(double ub3 = 5, int capacity = 64)
    {
        mipfx::Dense d = nodefx::mixed_model();
        d.ub[3] = ub3;
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        EXPECT_EQ(bnbfx::init_store(b.b, capacity), 0);
        root = nodefx::make_node(b.b, -1, MOD_NONE, 0, 0, 0);
        b->top_node = b->nnum = root;
        lownode.assign(b->ipdata.nint, 0);
        upnode.assign(b->ipdata.nint, 0);
    }
    int k(int j) { return b->ipdata.col2int[j]; }
    node &at(int i) { return b->node_pool.nodes[i]; }
};

struct Counts {
    int nnew = 0, nchg = 0, status = 0;
};

void upper_change(Tree &t, int j, int oldub, int newub, double x, Counts &c, int &cur, int xtest = 0)
{
    node *curnode = nullptr;
    change_bounds(t.b.get(), t.k(j), j, 0, 0, 0, 0, 0, 0, 1, 1, oldub, newub, t.b->col_ub[j], x, 1.5f, &curnode, &cur,
                  &c.nnew, &c.nchg, &c.status, xtest, t.lownode.data(), t.upnode.data(), t.b->col_lb, t.b->col_ub);
    if (cur >= 0) {
        EXPECT_EQ(curnode, &t.at(cur));
    }
}

TEST(TreeBoundChanges, OneNodePerBoundAndInteger)
{
    Tree t;
    int cur = t.root;
    Counts c;
    upper_change(t, 0, 10, 7, 8.5, c, cur);
    upper_change(t, 0, 7, 5, 8.5, c, cur);
    EXPECT_EQ(c.nnew, 1);
    EXPECT_EQ(c.nchg, 2);
    EXPECT_EQ(c.status, 3); /* at least 1 after each change, one more for each that cut 8.5 off */
    const int carrier = t.upnode[t.k(0)] - 1;
    ASSERT_GE(carrier, 0);
    EXPECT_EQ(t.at(carrier).mod_kind, MOD_UB);
    EXPECT_EQ(t.at(carrier).mod_new.i, 5);
    EXPECT_EQ(t.at(carrier).mod_old.i, 10);
    EXPECT_TRUE(t.at(carrier).flags & NODE_CONTRA);
    EXPECT_EQ(t.at(carrier).marks, 0xFFFFFFFFu);
    EXPECT_EQ(t.at(carrier).estimate, 1.5f);
    EXPECT_EQ(t.at(t.root).parent, carrier);
    EXPECT_EQ(t.at(carrier).left, t.root);
    EXPECT_EQ(t.b->top_node, carrier);
    EXPECT_EQ(t.b->last_inserted, carrier);
    EXPECT_EQ(t.b->last_reused_kind, 4);
    EXPECT_EQ(t.b->ipdata.iub[t.k(0)], 5);
    EXPECT_TRUE(t.b->ipdata.bbwork3[t.k(0)] & BNB_INT_TREE_BOUND);
    EXPECT_TRUE(nodefx::same_activity(t.b.b));

    // a binary: the literal ~j on the current node's chain
    upper_change(t, 1, 1, 0, 0.5, c, cur);
    const int e = t.at(t.root).bin_list;
    ASSERT_GE(e, 0);
    EXPECT_EQ(t.b->node_pool.bins[e].code, ~1);
    EXPECT_EQ(t.b->ipdata.iub[t.k(1)], 0);
    EXPECT_EQ(c.nnew, 1);

    // with xtest, a lower bound of 3 does not cut off 2.9999995
    Counts d;
    node *curnode = nullptr;
    change_bounds(t.b.get(), t.k(0), 0, 1, 1, 0, 3, 0.0, 2.9999995, 0, 0, 0, 0, 0, 0, 0.0f, &curnode, &cur, &d.nnew,
                  &d.nchg, &d.status, 1, t.lownode.data(), t.upnode.data(), t.b->col_lb, t.b->col_ub);
    EXPECT_EQ(d.nchg, 0);
    EXPECT_EQ(t.lownode[t.k(0)], 0);
    // without a map for the side nothing is recorded for a general integer
    change_bounds(t.b.get(), t.k(0), 0, 1, 1, 0, 3, 0.0, 2.0, 0, 0, 0, 0, 0, 0, 0.0f, &curnode, &cur, &d.nnew,
                  &d.nchg, &d.status, 0, nullptr, nullptr, t.b->col_lb, t.b->col_ub);
    EXPECT_EQ(d.nchg, 0);
}

TEST(TreeBoundChanges, WithoutANodeTheStateChanges)
{
    Tree t;
    int cur = -1;
    Counts c;
    upper_change(t, 0, 10, 4, 8.0, c, cur);
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.nchg, 0);
    EXPECT_EQ(t.b->ipdata.iub[t.k(0)], 4);
    EXPECT_EQ(t.b->col_ub[0], 4.0);
    EXPECT_EQ(t.b->node_pool.used, 1);
    EXPECT_TRUE(nodefx::same_activity(t.b.b));
    EXPECT_EQ(modify_int_bound_tree(t.b.get(), t.k(0), 0, 0, 2, -1, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(t.b->ipdata.ilb[t.k(0)], 2);
    EXPECT_EQ(t.b->col_lb[0], 2.0);
    EXPECT_TRUE(nodefx::same_activity(t.b.b));
}

TEST(TreeBoundChanges, ModifyIntBoundMergesMapsAndFails)
{
    Tree t;
    const int k0 = t.k(0);
    node *curnode = nullptr;
    // a new carrier above the current node
    ASSERT_EQ(modify_int_bound_tree(t.b.get(), k0, 0, 1, 8, t.root, t.lownode.data(), t.upnode.data(), &curnode), 0);
    const int carrier = t.b->last_inserted;
    EXPECT_EQ(t.at(carrier).mod_new.i, 8);
    EXPECT_EQ(t.at(carrier).mod_old.i, 10);
    EXPECT_EQ(t.b->ipdata.iub[k0], 8);
    // a map naming that node: latest new value, first old value
    t.upnode[k0] = carrier + 1;
    ASSERT_EQ(modify_int_bound_tree(t.b.get(), k0, 0, 1, 6, t.root, t.lownode.data(), t.upnode.data(), &curnode), 0);
    EXPECT_EQ(t.at(carrier).mod_new.i, 6);
    EXPECT_EQ(t.at(carrier).mod_old.i, 10);
    EXPECT_EQ(t.b->ipdata.iub[k0], 6);
    // the current node itself carries the same change: merged into it
    const int child = nodefx::make_node(t.b.b, t.root, MOD_UB, 6, 5, 0);
    int infeas = 0;
    EXPECT_EQ(upperbound_apply(&t.at(child), t.b.get(), 0, 0, &infeas), 0);
    ASSERT_EQ(modify_int_bound_tree(t.b.get(), k0, 0, 1, 3, child, nullptr, nullptr, &curnode), 0);
    EXPECT_EQ(curnode, &t.at(child));
    EXPECT_EQ(t.at(child).mod_new.i, 3);
    EXPECT_EQ(t.at(child).mod_old.i, 6);
    EXPECT_EQ(t.b->ipdata.iub[k0], 3);
    EXPECT_TRUE(nodefx::same_activity(t.b.b));
}

TEST(TreeBoundChanges, NoFreeNode)
{
    Tree t(5, 1);
    ASSERT_EQ(t.b->node_pool.used, 1);
    const int k0 = t.k(0);
    kxi_test_fail_alloc_from(1);
    const int rc = modify_int_bound_tree(t.b.get(), k0, 0, 1, 8, t.root, nullptr, nullptr, nullptr);
    int cur = t.root;
    Counts c;
    upper_change(t, 0, 10, 7, 8.5, c, cur);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(rc, KXERR_OUT_OF_MEMORY);
    EXPECT_EQ(c.nchg, 0);
    EXPECT_EQ(t.upnode[k0], 0);
    EXPECT_EQ(t.b->ipdata.iub[k0], 10);
}

TEST(TreeBoundChanges, ContinuousBoundsKeepTheirDigits)
{
    Tree t(2e6);
    node *curnode = nullptr;
    ASSERT_EQ(make_cont_node(t.b.get(), 3, 1, t.root, &curnode, 1000000.03, 2e6), 0);
    const int carrier = t.at(t.root).parent;
    ASSERT_GE(carrier, 0);
    EXPECT_EQ(t.at(carrier).mod_kind, MOD_UB_CONT);
    EXPECT_EQ(t.at(carrier).mod_new.d, 1000000.03);
    EXPECT_EQ(t.at(carrier).mod_old.d, 2e6);
    EXPECT_EQ(mipfx::LPData(t.model).up[3], 1000000.03);
    // without a node: rows, real bound and model
    ASSERT_EQ(make_cont_node(t.b.get(), 3, 0, -1, nullptr, 0.25, 0.0), 0);
    EXPECT_EQ(t.b->col_lb[3], 0.25);
    EXPECT_EQ(mipfx::LPData(t.model).lo[3], 0.25);
    EXPECT_TRUE(nodefx::same_activity(t.b.b));
}

}  // namespace
