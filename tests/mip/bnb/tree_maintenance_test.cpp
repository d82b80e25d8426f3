/* Node-tree maintenance: removal with siblings, compression of
 * single-child chains, moving and de-duplicating fixings, and the backtrack
 * pool emptied into the heap. */
#include <gtest/gtest.h>

#include <vector>

#include "env/memory.h"
#include "mip/bnb/bnb_services.h"
#include "mip/nodes/heap.h"
#include "mip/nodes/node_test_support.h"

namespace {

struct Tree {
    mipfx::Model model;
    bnbfx::Bnb b;
    std::vector<int32_t> bt;
    explicit Tree()
    {
        EXPECT_EQ(model.load(nodefx::mixed_model()), 0);
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        EXPECT_EQ(bnbfx::init_store(b.b), 0);
        bt.assign(8, -1);
        b->bt_pool = bt.data();
    }
    ~Tree() { b->bt_pool = nullptr; }
    node &at(int i) { return b->node_pool.nodes[i]; }
    int mk(int parent, bool left = true, int kind = MOD_NONE, int oldv = 0, int newv = 0, int col = 0)
    {
        return nodefx::make_node(b.b, parent, kind, oldv, newv, col, left);
    }
    int chain_len(int nd)
    {
        int c = 0;
        for (int e = at(nd).bin_list; e >= 0; e = b->node_pool.bins[e].next) ++c;
        return c;
    }
};

TEST(RemoveNode, ChildrenTakeItsPlace)
{
    {
        // one child and a sibling: the sibling stays, the child takes the node's link
        Tree t;
        const int r = t.mk(-1), a = t.mk(r, true), s = t.mk(r, false), g = t.mk(a, true);
        EXPECT_EQ(remove_node(t.b.get(), a, -1), 0);
        EXPECT_EQ(t.at(r).left, g);
        EXPECT_EQ(t.at(r).right, s);
        EXPECT_EQ(t.at(r).flags & (NODE_HAS_LEFT | NODE_HAS_RIGHT), NODE_HAS_LEFT | NODE_HAS_RIGHT);
        EXPECT_EQ(t.at(g).parent, r);
        EXPECT_EQ(t.at(s).parent, r);
    }
    {
        // no child and a sibling: only the node's link goes
        Tree t;
        const int r = t.mk(-1), a = t.mk(r, true), s = t.mk(r, false);
        EXPECT_EQ(remove_node(t.b.get(), a, -1), 0);
        EXPECT_EQ(t.at(r).flags & (NODE_HAS_LEFT | NODE_HAS_RIGHT), NODE_HAS_RIGHT);
        EXPECT_EQ(t.at(r).right, s);
    }
    {
        // the only child with two children: the parent takes both; c freed as well
        Tree t;
        const int r = t.mk(-1), a = t.mk(r), g1 = t.mk(a, true), g2 = t.mk(a, false), spare = t.mk(-1);
        const int nfree = t.b->node_pool.nfree;
        EXPECT_EQ(remove_node(t.b.get(), a, spare), 0);
        EXPECT_EQ(t.at(r).left, g1);
        EXPECT_EQ(t.at(r).right, g2);
        EXPECT_EQ(t.at(g1).parent, r);
        EXPECT_EQ(t.at(g2).parent, r);
        EXPECT_EQ(t.b->node_pool.nfree, nfree + 2);
    }
    {
        // the only child without children: the parent loses its links
        Tree t;
        const int r = t.mk(-1), a = t.mk(r);
        EXPECT_EQ(remove_node(t.b.get(), a, -1), 0);
        EXPECT_EQ(t.at(r).flags & (NODE_HAS_LEFT | NODE_HAS_RIGHT), 0);
    }
}

TEST(RemoveNodeDeathTest, TwoChildrenAndASibling)
{
    Tree t;
    const int r = t.mk(-1), a = t.mk(r, true), s = t.mk(r, false);
    t.mk(a, true), t.mk(a, false);
#ifdef NDEBUG
    EXPECT_EQ(remove_node(t.b.get(), a, -1), KXERR_INTERNAL_ERROR);
#else
    EXPECT_DEATH(remove_node(t.b.get(), a, -1), "two children");
#endif
    EXPECT_EQ(t.at(r).left, a);
    EXPECT_EQ(t.at(r).right, s);
    EXPECT_EQ(t.at(a).flags & (NODE_HAS_LEFT | NODE_HAS_RIGHT), NODE_HAS_LEFT | NODE_HAS_RIGHT);
}

TEST(CompressTree, ChainsCollapse)
{
    Tree t;
    bnb &b = t.b.b;
    const int k1 = b.ipdata.col2int[1];
    // root -> e (carrier: binary 1 down to 0) -> g (plain node)
    const int r = t.mk(-1), e = t.mk(r, true, MOD_UB, 1, 0, 1), g = t.mk(e, true);
    t.at(e).flags |= NODE_CONTRA;
    b.top_node = r;
    b.nnum = g;
    const int nfree = b.node_pool.nfree;
    ASSERT_EQ(bnb_compress_tree(&b, r), 0);
    EXPECT_EQ(b.top_node, g);
    EXPECT_EQ(t.at(g).parent, -1);
    EXPECT_EQ(b.ipdata.iub[k1], 0);
    ASSERT_EQ(t.chain_len(g), 1);
    EXPECT_EQ(b.node_pool.bins[t.at(g).bin_list].code, ~1);
    EXPECT_EQ(b.node_pool.nfree, nfree + 2);
    EXPECT_EQ(b.nnum, g);
    EXPECT_TRUE(nodefx::same_activity(b));

    // a child that moves the bound of an open general integer stops it
    Tree u;
    const int r2 = u.mk(-1), c2 = u.mk(r2, true, MOD_UB, 10, 6, 0);
    ASSERT_EQ(bnb_compress_tree(u.b.get(), r2), 0);
    EXPECT_EQ(u.at(r2).left, c2);
    EXPECT_EQ(u.at(c2).parent, r2);
    EXPECT_EQ(u.b->ipdata.iub[u.b->ipdata.col2int[0]], 10);
}

TEST(CompressTree, NoFixingEntryLeft)
{
    Tree t;
    bnb &b = t.b.b;
    const int r = t.mk(-1), e = t.mk(r, true, MOD_LB, 0, 1, 2);
    t.at(e).flags |= NODE_CONTRA;
    node_pool &pool = b.node_pool;
    const int used = pool.bin_used, nfree = pool.bin_nfree;
    pool.bin_used = pool.bin_capacity;
    pool.bin_nfree = 0;
    kxi_test_fail_alloc_from(1);
    const int rc = bnb_compress_tree(&b, r);
    kxi_test_fail_alloc_from(0);
    pool.bin_used = used, pool.bin_nfree = nfree;
    EXPECT_EQ(rc, KXERR_OUT_OF_MEMORY);
    EXPECT_EQ(t.at(r).left, e);
    EXPECT_EQ(t.at(e).parent, r);
    EXPECT_EQ(t.chain_len(r), 0);
    EXPECT_EQ(b.ipdata.ilb[b.ipdata.col2int[2]], 0);
}

TEST(BinaryFixings, TransferAndMarkers)
{
    Tree t;
    bnb &b = t.b.b;
    const int r = t.mk(-1), a = t.mk(r), c = t.mk(a);
    nodefx::add_fixing(b, a, 1);
    try_transfer_previous_next(a, &b); /* a is r's only child */
    EXPECT_EQ(t.chain_len(a), 0);
    EXPECT_EQ(t.chain_len(r), 1);
    nodefx::add_fixing(b, a, ~2);
    t.mk(r, false); /* r has two children now: the chain goes down to a's only child */
    try_transfer_previous_next(a, &b);
    EXPECT_EQ(t.chain_len(c), 1);

    // two nodes fixing column 1 at 1: the first visited keeps its entry
    nodefx::add_fixing(b, c, 1);
    std::vector<int> one(b.ipdata.nint, 0), zero(b.ipdata.nint, 0);
    set_bin_marker(&b, r, one.data(), zero.data());
    set_bin_marker(&b, c, one.data(), zero.data());
    EXPECT_EQ(t.chain_len(r), 1);
    EXPECT_EQ(t.chain_len(c), 1);
    EXPECT_EQ(b.node_pool.bins[t.at(c).bin_list].code, ~2);
    EXPECT_EQ(one[b.ipdata.col2int[1]], r + 1);
    EXPECT_EQ(zero[b.ipdata.col2int[2]], c + 1);
}

TEST(BacktrackPool, EmptiedIntoTheHeap)
{
    struct Case {
        int n, keep;
        bool first_best;
        int left; /* entries left in the pool */
    };
    for (const Case &c : {Case{0, 1, false, 0}, Case{3, 1, true, 2}, Case{3, 2, true, 1}, Case{3, 1, false, 1},
                          Case{2, 1, true, 2}, Case{1, 2, false, 0}}) {
        Tree t;
        bnb &b = t.b.b;
        b.global_bound = 5.0;
        std::vector<int> nodes;
        for (int i = 0; i < c.n; ++i) {
            nodes.push_back(t.mk(-1));
            t.at(nodes.back()).bound = i == 0 && c.first_best ? 5.0 : 7.0 + i;
            t.at(nodes.back()).flags |= NODE_IN_LIST;
            t.bt[i] = nodes.back();
        }
        b.bt_len = c.n;
        ASSERT_EQ(reduce_backtrac_pool(&b, c.keep), 0);
        EXPECT_EQ(b.bt_len, c.left) << c.n << " " << c.keep << " " << c.first_best;
        EXPECT_EQ(b.node_heap.count, c.n - c.left);
        for (int i = 0; i < b.bt_len; ++i) EXPECT_TRUE(t.at(t.bt[i]).flags & NODE_IN_LIST);
        if (c.n == 3 && c.keep == 1 && c.first_best) {
            EXPECT_EQ(t.bt[0], nodes[0]);
            EXPECT_EQ(t.bt[1], nodes[2]);
            EXPECT_TRUE(t.at(nodes[1]).flags & NODE_IN_HEAP);
            EXPECT_FALSE(t.at(nodes[1]).flags & NODE_IN_LIST);
        }
    }
    // the heap cannot grow: no node both in the heap and in the pool
    Tree t;
    bnb &b = t.b.b;
    for (int i = 0; i < 5; ++i) {
        t.bt[i] = t.mk(-1);
        t.at(t.bt[i]).bound = 7.0 + i;
        t.at(t.bt[i]).flags |= NODE_IN_LIST;
    }
    b.bt_len = 5;
    b.global_bound = 0.0;
    ASSERT_EQ(heap_insert(&b.node_heap, t.mk(-1), &b.node_pool), 0);
    b.node_heap.capacity = 2; /* room for one more entry before it must grow */
    kxi_test_fail_alloc_from(1);
    const int rc = reduce_backtrac_pool(&b, 2);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(rc, KXERR_OUT_OF_MEMORY);
    EXPECT_EQ(b.node_heap.count, 2);
    EXPECT_EQ(b.bt_len, 4);
    for (int i = 0; i < b.bt_len; ++i) {
        EXPECT_FALSE(t.at(t.bt[i]).flags & NODE_IN_HEAP) << i;
        EXPECT_TRUE(t.at(t.bt[i]).flags & NODE_IN_LIST) << i;
    }
    b.node_heap.capacity = 32001;
}

}  // namespace
