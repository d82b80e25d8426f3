/* Node selection, the handling of a solved node and the scan-back of an
 * infeasible node, on a record loaded from a small model. */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "mip/bnb/tree_fixture.h"

namespace {

/* A record loaded on the model, its pools and the root made. */
struct Search : bnbfx::LoadedTree {
    explicit Search(const mipfx::Dense &d = bnbfx::tree_model()) : LoadedTree(d, false) {}

    /* A child of parent carrying one integer bound of column j, kept in
     * the child list. */
    int child(int parent, int kind, int j, int value, double bound, int nfrac = 1)
    {
        return add_child(parent, kind, j, value, bound, true, nfrac);
    }
    /* Every open node, wherever it waits. */
    std::set<int> open_nodes()
    {
        std::set<int> s(b.child_list, b.child_list + b.n_child);
        s.insert(b.delay_list, b.delay_list + b.n_delay);
        for (int t = 0; t < b.node_heap.count; ++t) s.insert(b.node_heap.items[t]);
        for (int t = 0; t < b.node_heap.delay_len; ++t) s.insert(b.node_heap.delay[t].node);
        return s;
    }
    int select(int restart = 0)
    {
        int load = -1;
        EXPECT_EQ(bnb_selectNode(&b, restart, &load), 0);
        return load;
    }
};

TEST(NodeSelection, RootFirstThenThePreferredChild)
{
    Search s;
    const int top = s.b.top_node;
    ASSERT_GE(top, 0);
    EXPECT_EQ(s.b.n_child, 1);
    EXPECT_EQ(s.b.child_list[0], top);
    EXPECT_TRUE(heap_isEmpty(&s.b.node_heap));
    EXPECT_EQ(s.b.node_count, 1);

    /* the working LP holds the top basis: the root keeps it */
    s.b.top_sol_loaded = 1;
    EXPECT_EQ(s.select(1), 0);
    EXPECT_EQ(s.b.nnum, top);
    EXPECT_EQ(s.b.top_sol_loaded, 2);
    EXPECT_EQ(s.nd(top).flags & (NODE_IN_LIST | NODE_IN_HEAP), 0);

    const int up = s.child(top, MOD_LB, 1, 1, 5.0), down = s.child(top, MOD_UB, 1, 0, 3.0);
    s.b.top_sol_loaded = 4; /* the LP holds the parent's optimal basis */
    EXPECT_EQ(s.select(), 0) << "the preferred first child keeps the basis in the LP";
    EXPECT_EQ(s.b.nnum, down);
    EXPECT_EQ(s.b.pnum, top);
    ASSERT_EQ(s.b.n_child, 1);
    EXPECT_EQ(s.b.child_list[0], up);
    EXPECT_EQ(s.b.next_node, -1);

    /* the next node named by the result handling comes first */
    s.b.next_node = up;
    s.select();
    EXPECT_EQ(s.b.nnum, up);
    EXPECT_EQ(s.b.n_child, 0);
}

TEST(NodeSelection, ThreeChildrenWithAClearlyBetterFirstSetTwoAside)
{
    Search s;
    const int top = s.b.top_node;
    s.select(1);
    /* four nodes already wait in the delay list */
    std::vector<int> old;
    for (int t = 0; t < 4; ++t) {
        const int c = s.child(top, MOD_UB, 1 + t % 3, 0, 20.0 + t);
        s.b.n_child = 0;
        s.b.delay_list[s.b.n_delay++] = c;
        old.push_back(c);
    }
    const int c0 = s.child(top, MOD_LB, 1, 1, 1.0), c1 = s.child(top, MOD_LB, 2, 1, 10.0),
              c2 = s.child(top, MOD_LB, 3, 1, 11.0);
    const int count = s.b.node_count;
    s.select();
    EXPECT_EQ(s.b.nnum, c0);
    EXPECT_EQ(s.b.n_child, 0);
    EXPECT_LE(s.b.n_delay, 4);
    const std::set<int> delay(s.b.delay_list, s.b.delay_list + s.b.n_delay);
    EXPECT_TRUE(delay.count(c1) && delay.count(c2));
    /* nothing is lost: every other node waits somewhere, once */
    const std::set<int> open = s.open_nodes();
    EXPECT_EQ(static_cast<int>(open.size()) + 1, count - 1) << "the root is closed, c0 is being solved";
    for (int x : old) EXPECT_TRUE(open.count(x));
    for (int x : open) EXPECT_NE(s.nd(x).flags & (NODE_IN_LIST | NODE_IN_HEAP), 0);
}

TEST(NodeSelection, RestartAndLongDivesReturnNodesToTheHeap)
{
    Search s;
    const int top = s.b.top_node;
    s.select(1);
    s.b.best_obj = 100;
    s.b.search_status = 3;
    s.b.global_bound = 0; /* threshold 0.01 * 100 + 0.99 * 0 = 1 */
    const int low = s.child(top, MOD_UB, 1, 0, 0.5), high = s.child(top, MOD_LB, 1, 1, 2.0);
    s.b.n_child = 0;
    s.b.delay_list[0] = low, s.b.delay_list[1] = high;
    s.b.n_delay = 2;
    const int kid = s.child(top, MOD_UB, 2, 0, 7.0);
    s.select(1);
    /* the child list went to the heap, the delay node above the threshold
     * too; the last delay node is taken */
    EXPECT_EQ(s.b.nnum, low);
    EXPECT_EQ(s.b.n_delay, 0);
    EXPECT_EQ(s.b.n_child, 0);
    EXPECT_EQ(s.b.dive_count, 1);
    const std::set<int> open = s.open_nodes();
    EXPECT_TRUE(open.count(high) && open.count(kid));

    /* a dive over 1000 nodes ends at the local-pool test, with or without
     * incumbent; a short dive without incumbent goes on */
    for (const bool incumbent : {false, true}) {
        SCOPED_TRACE(incumbent);
        s.b.search_status = incumbent ? 3 : 0;
        const int a = s.child(top, MOD_UB, 3, 0, 9.0);
        s.b.n_child = 0;
        s.b.delay_list[s.b.n_delay++] = a;
        const int c = s.child(top, MOD_LB, 3, 1, 9.5);
        s.b.dive_count = 50;
        s.b.LP_count = s.b.lp_at_sol = 0;
        EXPECT_EQ(bnb_test_local_pool(&s.b, 100), 0);
        EXPECT_EQ(s.b.n_child + s.b.n_delay, 2);
        s.b.dive_count = 1001;
        EXPECT_EQ(bnb_test_local_pool(&s.b, 100), 0);
        EXPECT_EQ(s.b.n_child + s.b.n_delay, 0);
        EXPECT_TRUE(s.open_nodes().count(a) && s.open_nodes().count(c));
        EXPECT_EQ(s.nd(a).flags & NODE_IN_LIST, 0);
    }
}

}  // namespace
