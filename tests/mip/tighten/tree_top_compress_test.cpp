/* Compression at the top of the tree: inserted nodes directly under the
 * root become global bounds, the tree keeps its open nodes, and the LP at
 * an open node holds the same bounds before and after. */
#include <gtest/gtest.h>

#include <vector>

#include "mip/nodes/modification.h"
#include "mip/nodes/node_test_support.h"
#include "mip/nodes/node_tree.h"
#include "mip/tighten/tighten.h"

namespace {

struct Tree {
    mipfx::Model model;
    bnbfx::Bnb b;
    int root = -1, c1 = -1, c2 = -1, split = -1, left = -1, right = -1;
    /* root -> c1 (x0 <= 6, chain x1 <= 0) -> c2 (x0 >= 2) -> split (no
     * change) -> two open leaves (x2 <= 0 / x2 >= 1) */
    explicit Tree(bool contra)
    {
        EXPECT_EQ(model.load(nodefx::mixed_model()), 0);
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        bnb &r = b.b;
        EXPECT_EQ(bnbfx::init_store(r), 0);
        root = nodefx::make_node(r, -1, MOD_NONE, 0, 0, 0);
        c1 = nodefx::make_node(r, root, MOD_UB, 10, 6, 0);
        nodefx::add_fixing(r, c1, ~1);
        c2 = nodefx::make_node(r, c1, MOD_LB, 0, 2, 0);
        split = nodefx::make_node(r, c2, MOD_NONE, 0, 0, 0);
        left = nodefx::make_node(r, split, MOD_UB, 1, 0, 2, true);
        right = nodefx::make_node(r, split, MOD_LB, 0, 1, 2, false);
        if (contra) r.node_pool.nodes[c1].flags |= NODE_CONTRA;
        r.node_pool.nodes[c2].flags |= NODE_CONTRA;
        r.top_node = root;
        for (int v : {c1, c2, split, left}) EXPECT_EQ(apply_modification(v, &r, 0, 0, 1), 0);
        r.nnum = r.pnum = left;
    }
    int k(int j) { return b->ipdata.col2int[j]; }
    std::vector<int> ibounds()
    {
        std::vector<int> v;
        for (int j = 0; j < 3; ++j) {
            v.push_back(b->ipdata.ilb[k(j)]);
            v.push_back(b->ipdata.iub[k(j)]);
        }
        return v;
    }
};

TEST(CompressTreeTop, InsertedNodesUnderTheRootBecomeGlobal)
{
    Tree t(true);
    bnb &b = t.b.b;
    const std::vector<int> at_left = t.ibounds();
    bnb_compress_tree_top(&b);
    EXPECT_EQ(b.col_ub[0], 6);
    EXPECT_EQ(b.col_lb[0], 2);
    EXPECT_EQ(b.col_ub[1], 0);
    EXPECT_EQ(b.nfix_pending, 1);
    const node &r = b.node_pool.nodes[t.root];
    ASSERT_TRUE((r.flags & NODE_HAS_LEFT) && !(r.flags & NODE_HAS_RIGHT));
    EXPECT_EQ(r.left, t.split);
    EXPECT_EQ(b.node_pool.nodes[t.split].parent, t.root);
    mipfx::LPData d(t.model);
    EXPECT_EQ(d.lo[0], 2);
    EXPECT_EQ(d.up[0], 6);
    EXPECT_EQ(d.up[1], 0);
    EXPECT_EQ(t.ibounds(), at_left);
    /* the LP moves between the open leaves over the compressed tree */
    int infeas = -1;
    ASSERT_EQ(node_constructLP(t.left, t.right, &b, &infeas), 0);
    const std::vector<int> want_right = {2, 6, 0, 0, 1, 1};
    EXPECT_EQ(t.ibounds(), want_right);
    ASSERT_EQ(node_constructLP(t.right, t.root, &b, &infeas), 0);
    const std::vector<int> want_root = {2, 6, 0, 0, 0, 1};
    EXPECT_EQ(t.ibounds(), want_root);
}

TEST(CompressTreeTop, StopsAtANodeBranchingChose)
{
    Tree t(false); /* c1 is a branching child, not an inserted node */
    bnb &b = t.b.b;
    bnb_compress_tree_top(&b);
    EXPECT_EQ(b.col_ub[0], 10);
    EXPECT_EQ(b.col_ub[1], 1);
    EXPECT_EQ(b.node_pool.nodes[t.root].left, t.c1);
    /* several trees: nothing */
    Tree p(true);
    p.b->parts.n_parts = 2;
    bnb_compress_tree_top(p.b.get());
    EXPECT_EQ(p.b->col_ub[0], 10);
    p.b->parts.n_parts = 0;
}

}  // namespace
