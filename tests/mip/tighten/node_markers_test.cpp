/* Node markers and path tidying: void nodes leave the path, binary bound
 * changes become fixing entries; the LP at the node and at every open node
 * holds the same bounds before and after, and every marker names the
 * deepest path node that changes the bound. */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "mip/nodes/modification.h"
#include "mip/nodes/node_test_support.h"
#include "mip/nodes/node_tree.h"
#include "mip/tighten/tighten.h"

namespace {

/* x0 integer [0, 10], x1, x2 binary, x3 continuous. */
struct Path {
    mipfx::Model model;
    bnbfx::Bnb b;
    int root = -1, split = -1, sibling = -1;
    Path()
    {
        EXPECT_EQ(model.load(nodefx::mixed_model()), 0);
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        EXPECT_EQ(bnbfx::init_store(b.b), 0);
        root = nodefx::make_node(b.b, -1, MOD_NONE, 0, 0, 0);
        b->top_node = root;
    }
    /* a branching point under the root: the path goes left, an open leaf
     * (x2 >= 1) hangs right */
    int branch_point()
    {
        split = nodefx::make_node(b.b, root, MOD_NONE, 0, 0, 0);
        sibling = nodefx::make_node(b.b, split, MOD_LB, 0, 1, 2, false);
        b->node_pool.nodes[sibling].flags |= NODE_IN_HEAP;
        return split;
    }
    int add(int parent, int kind, int o, int v, int j)
    {
        const int nd = nodefx::make_node(b.b, parent, kind, o, v, j);
        EXPECT_EQ(apply_modification(nd, b.get(), 0, 0, 1), 0);
        return nd;
    }
    int k(int j) { return b->ipdata.col2int[j]; }
    std::vector<int> ibounds()
    {
        std::vector<int> v;
        for (int j = 0; j < 3; ++j) v.push_back(b->ipdata.ilb[k(j)]), v.push_back(b->ipdata.iub[k(j)]);
        return v;
    }
    int chain_len(int nd)
    {
        int c = 0;
        for (int e = b->node_pool.nodes[nd].bin_list; e >= 0; e = b->node_pool.bins[e].next) ++c;
        return c;
    }
};

TEST(NodeMarkers, PathTidying)
{
    {   /* a node under the root: nothing above it, only its own mark */
        Path t;
        const int nd = t.add(t.root, MOD_UB, 10, 4, 0);
        t.b->nnum = t.b->pnum = nd;
        std::vector<int> ma(t.b->ipdata.nint), mb(t.b->ipdata.nint);
        ASSERT_EQ(bnb_setup_node_markers(t.b.get(), nd, ma.data(), mb.data(), nullptr, 0, 1, 0), 0);
        EXPECT_EQ(mb[t.k(0)], nd + 1);
        EXPECT_EQ(ma[t.k(0)], 0);
        EXPECT_EQ(t.b->node_pool.nodes[nd].parent, t.root);
    }
    {   /* x0 <= 5, x1 <= 0, nothing, x0 <= 3, then the node (x2 >= 1) */
        Path t;
        const int sp = t.branch_point();
        const int v1 = t.add(sp, MOD_UB, 10, 5, 0);
        const int v2 = t.add(v1, MOD_UB, 1, 0, 1);
        const int v0 = t.add(v2, MOD_NONE, 0, 0, 0);
        const int v3 = t.add(v0, MOD_UB, 5, 3, 0);
        const int nd = t.add(v3, MOD_LB, 0, 1, 2);
        t.b->nnum = t.b->pnum = nd;
        const std::vector<int> at_node = t.ibounds();
        std::vector<int> ma(t.b->ipdata.nint), mb(t.b->ipdata.nint);
        ASSERT_EQ(bnb_setup_node_markers(t.b.get(), nd, ma.data(), mb.data(), nullptr, 0, 1, 0), 0);
        const node *P = t.b->node_pool.nodes;
        /* x1's change is a fixing entry on the chain below; the void node
         * is gone; the two x0 changes are one, from 10 to 3, in the deeper
         * node */
        EXPECT_EQ(P[v3].mod_old.i, 10);
        EXPECT_EQ(P[v3].mod_new.i, 3);
        EXPECT_EQ(P[v3].parent, sp);
        EXPECT_EQ(t.chain_len(v3), 1);
        EXPECT_EQ(t.b->node_pool.bins[P[v3].bin_list].code, ~1);
        EXPECT_EQ(mb[t.k(0)], v3 + 1);
        EXPECT_EQ(ma[t.k(2)], nd + 1);
        EXPECT_EQ(mb[t.k(1)], 0);
        /* depths: the chain hangs one level below the branching point */
        EXPECT_EQ(P[v3].depth, P[sp].depth + 1);
        EXPECT_EQ(P[nd].depth, P[sp].depth + 1);
        /* the LP holds the same bounds; moving to the sibling and back too */
        EXPECT_EQ(t.ibounds(), at_node);
        int bad = -1;
        ASSERT_EQ(node_constructLP(nd, t.sibling, t.b.get(), &bad), 0);
        const std::vector<int> want_sibling = {0, 10, 0, 1, 1, 1};
        EXPECT_EQ(t.ibounds(), want_sibling);
        ASSERT_EQ(node_constructLP(t.sibling, nd, t.b.get(), &bad), 0);
        EXPECT_EQ(t.ibounds(), at_node);
        EXPECT_TRUE(nodefx::same_activity(t.b.b));
    }
    {   /* the LP sits between two changes of one bound: they stay apart,
         * or the higher one would stay in force when the LP moves away */
        Path t;
        const int sp = t.branch_point();
        const int v1 = t.add(sp, MOD_UB, 10, 5, 0);
        const int w = t.add(v1, MOD_LB, 0, 1, 2);
        const int v3 = t.add(w, MOD_UB, 5, 3, 0);
        const int nd = t.add(v3, MOD_UB, 1, 0, 1);
        int bad = -1;
        ASSERT_EQ(node_constructLP(nd, w, t.b.get(), &bad), 0);
        t.b->nnum = t.b->pnum = w;
        std::vector<int> ma(t.b->ipdata.nint), mb(t.b->ipdata.nint);
        ASSERT_EQ(bnb_setup_node_markers(t.b.get(), nd, ma.data(), mb.data(), nullptr, 0, 1, 0), 0);
        EXPECT_EQ(t.b->node_pool.nodes[v3].mod_old.i, 5);
        EXPECT_EQ(t.b->node_pool.nodes[w].parent, v1);
        ASSERT_EQ(node_constructLP(w, t.sibling, t.b.get(), &bad), 0);
        const std::vector<int> want_sibling = {0, 10, 0, 1, 1, 1};
        EXPECT_EQ(t.ibounds(), want_sibling);
        EXPECT_TRUE(nodefx::same_activity(t.b.b));
    }
    {   /* the node last solved stays in the tree even when void */
        Path t;
        const int sp = t.branch_point();
        const int last = t.add(sp, MOD_NONE, 0, 0, 0);
        const int nd = t.add(last, MOD_UB, 10, 2, 0);
        t.b->nnum = nd;
        t.b->pnum = last;
        ASSERT_EQ(bnb_setup_node_markers(t.b.get(), nd, nullptr, nullptr, nullptr, 0, 1, 0), 0);
        EXPECT_EQ(t.b->node_pool.nodes[nd].parent, last);
    }
}

/* Random paths over the mixed model, with the working LP at the node, at a
 * node above it, at the open sibling or at the root: after the tidying the
 * LP at the node, at the sibling and at the root holds what it held
 * before, each marker names the path node that changes that bound, and
 * with the LP at the node no bound is changed twice on the path. */
TEST(NodeMarkers, RandomPathsKeepEveryNodesBounds)
{
    std::mt19937 rng(102);
    int merged = 0;
    for (int trial = 0; trial < 300; ++trial) {
        Path t;
        int at = t.branch_point();
        std::vector<int> path;
        const int len = 2 + static_cast<int>(rng() % 7);
        std::vector<int> ilb = {0, 0, 0}, iub = {10, 1, 1};
        for (int s = 0; s < len; ++s) {
            const int pick = static_cast<int>(rng() % 4);
            if (pick == 3) {
                at = t.add(at, MOD_NONE, 0, 0, 0);
            } else {
                const int j = pick;
                const bool upper = rng() % 2;
                const int lo = ilb[j], hi = iub[j];
                const int v = lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1));
                at = t.add(at, upper ? MOD_UB : MOD_LB, upper ? hi : lo, v, j);
                (upper ? iub : ilb)[j] = v;
            }
            path.push_back(at);
        }
        const int nd = at;
        SCOPED_TRACE(trial);
        const std::vector<int> at_node = t.ibounds();
        /* sometimes the node has a child already: its depth stays and the
         * chain above closes up to it */
        int child = -1;
        if (rng() % 3 == 0) {
            child = nodefx::make_node(t.b.b, nd, MOD_NONE, 0, 0, 0, true);
            t.b->node_pool.nodes[child].flags |= NODE_IN_HEAP;
        }
        const std::vector<int> want_sibling = {0, 10, 0, 1, 1, 1};
        const std::vector<int> want_root = {0, 10, 0, 1, 0, 1};
        /* where the LP is during the call */
        const int where = static_cast<int>(rng() % (path.size() + 2));
        const int lp = where < static_cast<int>(path.size()) ? path[where]
                       : where == static_cast<int>(path.size()) ? t.sibling
                                                                : t.root;
        int bad = -1;
        ASSERT_EQ(node_constructLP(nd, lp, t.b.get(), &bad), 0);
        /* the node last solved sometimes elsewhere on the path: it stays, and
         * no change of its bounds may pass it */
        const int last = rng() % 2 ? lp : path[rng() % path.size()];
        t.b->nnum = lp;
        t.b->pnum = last;
        int before = 0;
        for (int v = nd; v != t.split; v = t.b->node_pool.nodes[v].parent) ++before;
        std::vector<int> ma(t.b->ipdata.nint), mb(t.b->ipdata.nint);
        ASSERT_EQ(bnb_setup_node_markers(t.b.get(), nd, ma.data(), mb.data(), nullptr, 0, 1, 0), 0);
        /* markers: the deepest path node changing each bound */
        const node *P = t.b->node_pool.nodes;
        std::vector<int> seen_lb(3, 0), seen_ub(3, 0);
        int after = 0;
        for (int v = nd; v != t.split; v = P[v].parent) {
            ASSERT_GE(v, 0);
            ++after;
            if ((P[v].mod_kind == MOD_UB || P[v].mod_kind == MOD_LB) && (v == nd || P[v].mod_old.i != P[v].mod_new.i)) {
                const int j = P[v].mod_index;
                auto &seen = P[v].mod_kind == MOD_UB ? seen_ub : seen_lb;
                if (seen[j] == 0) {
                    seen[j] = v + 1;
                    EXPECT_EQ((P[v].mod_kind == MOD_UB ? mb : ma)[t.k(j)], v + 1);
                } else if (lp == nd && last == nd) {
                    ADD_FAILURE() << "column " << j << " changed twice on the path";
                }
            } else if (v != lp && v != last) {
                EXPECT_EQ(v, nd) << "a void node left on the path";
                EXPECT_NE(P[v].mod_kind, MOD_UB);
                EXPECT_NE(P[v].mod_kind, MOD_LB);
            }
        }
        merged += before - after;
        ASSERT_EQ(node_constructLP(lp, nd, t.b.get(), &bad), 0);
        EXPECT_EQ(t.ibounds(), at_node);
        ASSERT_EQ(node_constructLP(nd, t.sibling, t.b.get(), &bad), 0);
        EXPECT_EQ(t.ibounds(), want_sibling);
        ASSERT_EQ(node_constructLP(t.sibling, nd, t.b.get(), &bad), 0);
        EXPECT_EQ(t.ibounds(), at_node);
        if (child >= 0) {
            ASSERT_EQ(node_constructLP(nd, t.sibling, t.b.get(), &bad), 0);
            ASSERT_EQ(node_constructLP(t.sibling, child, t.b.get(), &bad), 0);
            EXPECT_EQ(t.ibounds(), at_node);
            ASSERT_EQ(node_constructLP(child, nd, t.b.get(), &bad), 0);
        }
        ASSERT_EQ(node_constructLP(nd, t.root, t.b.get(), &bad), 0);
        EXPECT_EQ(t.ibounds(), want_root);
        EXPECT_TRUE(nodefx::same_activity(t.b.b));
    }
    EXPECT_GT(merged, 0);
}

}  // namespace
