/* Compression at the top of the tree: inserted nodes directly under the
 * root become global bounds, the tree keeps its open nodes, and the LP at
 * an open node holds the same bounds before and after. */
#include <gtest/gtest.h>

#include <random>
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

/* The root's two subtrees: a single-child chain on each side ending in
 * an open leaf. */
struct TwoSides {
    mipfx::Model model;
    bnbfx::Bnb b;
    int root = -1;
    TwoSides()
    {
        EXPECT_EQ(model.load(nodefx::mixed_model()), 0);
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        EXPECT_EQ(bnbfx::init_store(b.b), 0);
        root = nodefx::make_node(b.b, -1, MOD_NONE, 0, 0, 0);
        b->top_node = root;
        b->nnum = b->pnum = root;
    }
    int add(int parent, int kind, int o, int v, int j, bool left = true)
    {
        return nodefx::make_node(b.b, parent, kind, o, v, j, left);
    }
    int leaf(int parent, bool left = true)
    {
        const int l = add(parent, MOD_NONE, 0, 0, 0, left);
        b->node_pool.nodes[l].flags |= NODE_IN_HEAP;
        return l;
    }
    int k(int j) { return b->ipdata.col2int[j]; }
    std::vector<int> ibounds()
    {
        std::vector<int> v;
        for (int j = 0; j < 3; ++j) v.push_back(b->ipdata.ilb[k(j)]), v.push_back(b->ipdata.iub[k(j)]);
        return v;
    }
    /* integer bounds with the LP at node x */
    std::vector<int> at(int x)
    {
        int bad = -1;
        EXPECT_EQ(node_constructLP(b->nnum, x, b.get(), &bad), 0);
        b->nnum = b->pnum = x;
        return ibounds();
    }
};

TEST(CompressTreeTop, WhatBothSubtreesHoldBecomesGlobal)
{
    {   /* both sides fix x1 at 1 in their chains */
        TwoSides t;
        const int a = t.add(t.root, MOD_UB, 10, 8, 0, true);
        nodefx::add_fixing(t.b.b, a, 1);
        const int la = t.leaf(a);
        const int c = t.add(t.root, MOD_LB, 0, 1, 0, false);
        nodefx::add_fixing(t.b.b, c, 1);
        t.leaf(c);
        bnb_compress_tree_top(t.b.get());
        EXPECT_EQ(t.b->col_lb[1], 1);
        EXPECT_EQ(t.b->node_pool.nodes[a].bin_list, -1);
        EXPECT_EQ(t.b->node_pool.nodes[c].bin_list, -1);
        EXPECT_EQ(t.at(la), (std::vector<int>{0, 8, 1, 1, 0, 1}));
        mipfx::LPData d(t.model);
        EXPECT_EQ(d.lo[1], 1);
    }
    {   /* both sides lower x0's upper bound, to 4 and to 6 */
        TwoSides t;
        const int a = t.add(t.root, MOD_UB, 10, 4, 0, true);
        const int la = t.leaf(a);
        const int c = t.add(t.root, MOD_UB, 10, 6, 0, false);
        const int lc = t.leaf(c);
        bnb_compress_tree_top(t.b.get());
        EXPECT_EQ(t.b->col_ub[0], 6);
        const node *P = t.b->node_pool.nodes;
        EXPECT_EQ(P[a].mod_old.i, 6);
        EXPECT_EQ(P[a].mod_new.i, 4);
        /* the side at 6 holds nothing beyond the global bound any more */
        EXPECT_TRUE(P[lc].parent == t.root || P[c].mod_old.i == P[c].mod_new.i);
        EXPECT_EQ(t.at(la), (std::vector<int>{0, 4, 0, 1, 0, 1}));
        EXPECT_EQ(t.at(lc), (std::vector<int>{0, 6, 0, 1, 0, 1}));
        mipfx::LPData d(t.model);
        EXPECT_EQ(d.up[0], 6);
        EXPECT_TRUE(nodefx::same_activity(t.b.b));
    }
}

/* Random trees under the root: every open leaf keeps its box through the
 * compression, wherever the LP was, and the global bounds hold at every
 * leaf. */
TEST(CompressTreeTop, RandomTreesKeepEveryOpenBox)
{
    std::mt19937 rng(12102);
    int hoisted = 0;
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        TwoSides t;
        std::vector<int> leaves, inner;
        for (int side = 0; side < 2; ++side) {
            int at = t.root;
            std::vector<int> lo = {0, 0, 0}, hi = {10, 1, 1};
            const int len = 1 + static_cast<int>(rng() % 4);
            for (int s = 0; s < len; ++s) {
                const int j = static_cast<int>(rng() % 3);
                const bool upper = rng() % 2;
                const int v = lo[j] + static_cast<int>(rng() % static_cast<unsigned>(hi[j] - lo[j] + 1));
                const int x = t.add(at, upper ? MOD_UB : MOD_LB, upper ? hi[j] : lo[j], v, j, at == t.root ? side == 0 : true);
                (upper ? hi : lo)[j] = v;
                if (rng() % 3 == 0) {
                    const int f = 1 + static_cast<int>(rng() % 2);
                    const bool one = rng() % 2;
                    if (one ? hi[f] >= 1 : lo[f] <= 0) {
                        nodefx::add_fixing(t.b.b, x, one ? f : ~f);
                        (one ? lo : hi)[f] = one ? 1 : 0;
                    }
                }
                inner.push_back(x);
                at = x;
            }
            if (rng() % 3 == 0) {
                leaves.push_back(t.leaf(at, true));
                leaves.push_back(t.leaf(at, false));
            } else {
                leaves.push_back(t.leaf(at));
            }
        }
        std::vector<std::vector<int>> boxes;
        for (int l : leaves) boxes.push_back(t.at(l));
        /* the LP somewhere: the root, a leaf or a chain node */
        const int pick = static_cast<int>(rng() % 3);
        const int lp = pick == 0 ? t.root : pick == 1 ? leaves[rng() % leaves.size()] : inner[rng() % inner.size()];
        (void)t.at(lp);
        /* the node last solved sometimes elsewhere: it stays in the tree */
        if (rng() % 2) t.b->pnum = inner[rng() % inner.size()];
        const int last = t.b->pnum;
        const double ub0 = t.b->col_ub[0], lb0 = t.b->col_lb[0];
        bnb_compress_tree_top(t.b.get());
        hoisted += t.b->col_ub[0] != ub0 || t.b->col_lb[0] != lb0 || t.b->col_lb[1] > 0 || t.b->col_ub[1] < 1 ||
                   t.b->col_lb[2] > 0 || t.b->col_ub[2] < 1;
        if (last != t.root) {
            EXPECT_NE(t.b->node_pool.nodes[last].parent, -1) << "the last node left the tree";
        }
        for (size_t i = 0; i < leaves.size(); ++i) {
            EXPECT_EQ(t.at(leaves[i]), boxes[i]) << "leaf " << i;
            for (int j = 0; j < 3; ++j) {
                EXPECT_LE(t.b->col_lb[j], boxes[i][2 * j]);
                EXPECT_GE(t.b->col_ub[j], boxes[i][2 * j + 1]);
            }
            EXPECT_TRUE(nodefx::same_activity(t.b.b));
        }
        const std::vector<int> top = t.at(t.root);
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(top[2 * j], t.b->col_lb[j]);
            EXPECT_EQ(top[2 * j + 1], t.b->col_ub[j]);
        }
    }
    EXPECT_GT(hoisted, 20);
}

}  // namespace
