/* Removing nodes: from the LP, heaps and lists, whole subtrees without
 * recursion, dead chains upward; inserted and contra nodes. */
#include <gtest/gtest.h>

#include <memory>

#include "env/memory.h"
#include "mip/nodes/heap.h"
#include "mip/nodes/modification.h"
#include "mip/nodes/node_test_support.h"
#include "mip/nodes/node_tree.h"

namespace {

using nodefx::make_node;

struct NodeRemove : ::testing::Test {
    mipfx::Model model;
    std::unique_ptr<bnbfx::Bnb> owner = std::make_unique<bnbfx::Bnb>();
    bnb &b = owner->b;
    int root = -1;
    void SetUp() override
    {
        ASSERT_EQ(model.load(nodefx::mixed_model()), 0);
        ASSERT_EQ(bnbfx::fill_bnb(b, model), 0);
        ASSERT_EQ(bnbfx::init_store(b, 64, 8), 0);
        root = make_node(b, -1, MOD_NONE, 0, 0, 0);
        b.nnum = b.top_node = root;
    }
    node &at(int i) { return b.node_pool.nodes[i]; }
    int free_count() const { return b.node_pool.nfree; }
};

TEST_F(NodeRemove, LpNodeHeapAndListMembersAndBasisUses)
{
    const int slot = node_get_free_basic(&b.basic_pool, 0, 1);
    ASSERT_GE(slot, 0);
    at(root).basis = slot;
    const int lp = make_node(b, root, MOD_UB, 10, 4, 0, true);
    const int inheap = make_node(b, root, MOD_LB, 0, 5, 0, false);
    node_inc_usebasic(&b.basic_pool, slot); /* one use per child */
    node_inc_usebasic(&b.basic_pool, slot);
    ASSERT_EQ(node_constructLP(root, lp, &b, nullptr), 0);
    b.nnum = lp;
    /* the LP node is closed (neither in a heap nor a list): its use stays */
    node_remove(lp, &b);
    EXPECT_EQ(b.nnum, root);
    EXPECT_EQ(b.top_sol_loaded, 3);
    EXPECT_EQ(b.int_ub()[b.int_index()[0]], 10);
    EXPECT_EQ(node_usebasic(&b.basic_pool, slot), 2);
    /* an open node in the heap: out of the heap, one use released */
    b.node_count = 1;
    ASSERT_EQ(heap_insert2(&b.node_heap, inheap, &b.node_pool), 0);
    node_remove(inheap, &b);
    EXPECT_EQ(b.node_heap.count, 0);
    EXPECT_EQ(b.node_count, 0);
    EXPECT_EQ(node_usebasic(&b.basic_pool, slot), 1);

    /* list members: the last entry fills the slot */
    int ids[3];
    for (int t = 0; t < 3; ++t) {
        ids[t] = make_node(b, -1, MOD_NONE, 0, 0, 0);
        at(ids[t]).flags |= NODE_IN_LIST;
        b.child_list[b.n_child++] = ids[t];
    }
    b.node_count = 3;
    node_remove(ids[0], &b);
    EXPECT_EQ(b.n_child, 2);
    EXPECT_EQ(b.child_list[0], ids[2]);
    EXPECT_EQ(b.node_count, 2);
}

TEST_F(NodeRemove, DeadChainStopsBelowTheRoot)
{
    const int a = make_node(b, root, MOD_NONE, 0, 0, 0, true);
    const int keep = make_node(b, root, MOD_NONE, 0, 0, 0, false);
    const int c = make_node(b, a, MOD_NONE, 0, 0, 0);
    const int d = make_node(b, c, MOD_NONE, 0, 0, 0);
    const int freed0 = free_count();
    node_fathom_dead(d, &b);
    EXPECT_EQ(free_count(), freed0 + 3); /* d, c and a */
    EXPECT_EQ(at(root).flags & NODE_HAS_LEFT, 0);
    EXPECT_EQ(at(root).right, keep);
    node_fathom_dead(keep, &b); /* the root stays */
    EXPECT_EQ(free_count(), freed0 + 4);
    EXPECT_EQ(at(root).flags & (NODE_HAS_LEFT | NODE_HAS_RIGHT), 0);
    EXPECT_EQ(node_removeChild(root, keep, &b.node_pool), 2015);
}

TEST_F(NodeRemove, DeepChainsWithoutRecursionOrGrowth)
{
    const int depth = 200000;
    for (int pass = 0; pass < 2; ++pass) {
        int x = make_node(b, root, MOD_NONE, 0, 0, 0);
        const int top = x;
        for (int t = 0; t < depth; ++t) x = make_node(b, x, MOD_NONE, 0, 0, 0, t % 2 == 0);
        const int used = b.node_pool.used - b.node_pool.nfree;
        kxi_test_fail_alloc_from(1);
        if (pass == 0) node_fathom(top, &b);
        else node_remove_sub_tree(&b, top);
        kxi_test_fail_alloc_from(0);
        EXPECT_EQ(b.node_pool.used - b.node_pool.nfree, used - depth - 1);
        EXPECT_EQ(at(root).flags & (NODE_HAS_LEFT | NODE_HAS_RIGHT), 0);
    }
}

TEST_F(NodeRemove, InsertMergesSameBoundAndContraFlips)
{
    const int a = make_node(b, root, MOD_UB, 10, 6, 0);
    ASSERT_EQ(node_constructLP(root, a, &b, nullptr), 0);
    b.nnum = a;
    int n = make_node(b, -1, MOD_UB, 6, 4, 0);
    const int freed0 = free_count();
    ASSERT_EQ(insert_node(a, &b, &n, 0, 0), 0);
    EXPECT_EQ(n, a);
    EXPECT_EQ(free_count(), freed0 + 1);
    EXPECT_EQ(at(a).mod_new.i, 4);
    EXPECT_EQ(at(a).mod_old.i, 10);
    EXPECT_EQ(b.int_ub()[b.int_index()[0]], 4);

    int m = make_node(b, -1, MOD_LB, 0, 2, 0);
    ASSERT_EQ(insert_node(a, &b, &m, 0, 0), 0);
    EXPECT_EQ(at(a).left, m);
    EXPECT_EQ(at(m).depth, at(a).depth);
    EXPECT_EQ(b.nnum, m);
    EXPECT_EQ(b.pnum, a);
    EXPECT_EQ(b.int_lb()[b.int_index()[0]], 2);

    int contra = -1;
    ASSERT_EQ(node_make_contra_node(a, &b, &contra, 3), 0);
    EXPECT_EQ(at(contra).mod_kind, MOD_LB);
    EXPECT_EQ(at(contra).mod_new.i, 5);
    EXPECT_EQ(at(contra).mod_old.i, 2);
    EXPECT_EQ(at(contra).flags & NODE_CONTRA, NODE_CONTRA);
    EXPECT_EQ(at(contra).depth, 3);
}

}  // namespace
