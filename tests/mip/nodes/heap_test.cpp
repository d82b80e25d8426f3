/* The open-node heap: order kept after every operation under each node
 * order, positions and membership flags exact, error codes, delay pool. */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "env/memory.h"
#include "mip/nodes/heap.h"
#include "mip/nodes/node_orders.h"
#include "mip/nodes/node_test_support.h"

namespace {

std::vector<int> g_keys; /* test key of each node */

int test_key(bnb *, int nd, int)
{
    return g_keys[nd];
}

struct HeapFx {
    std::unique_ptr<bnb> b = std::make_unique<bnb>();
    heap h{};
    HeapFx(int nodes, node_order_fn order, int limit)
    {
        EXPECT_EQ(node_create_NodePool(&b->node_pool, nodes, 0, 0, 0, nullptr), 0);
        b->node_pool.owner = b.get();
        b->prune_obj = 1e30;
        b->tol.rel_opt_tol = 1e-6;
        for (int t = 0; t < nodes; ++t) {
            int idx;
            EXPECT_EQ(node_get_freeNode(&b->node_pool, &idx), 0);
            node_initialize(idx, -1, t, &b->node_pool);
            b->node_pool.nodes[idx].mod_index = -1;
        }
        g_keys.assign(nodes, 0);
        EXPECT_EQ(heap_initialize(&h, order, test_key, limit), 0);
    }
    ~HeapFx()
    {
        heap_unload(&h);
        node_destroy_NodePool(&b->node_pool);
    }
    node &at(int i) { return b->node_pool.nodes[i]; }
    node_pool *pool() { return &b->node_pool; }

    testing::AssertionResult valid(const std::vector<bool> &member)
    {
        for (int p = 1; p < h.count; ++p)
            if (h.cmp(&at(h.items[p]), &at(h.items[(p - 1) / 2]), pool()))
                return testing::AssertionFailure() << "position " << p << " belongs above its parent";
        std::vector<bool> seen(member.size());
        for (int p = 0; p < h.count; ++p) {
            if (at(h.items[p]).heap_pos != p) return testing::AssertionFailure() << "heap_pos of position " << p;
            seen[h.items[p]] = true;
        }
        for (int s = 0; s < h.delay_len; ++s) {
            if (at(h.delay[s].node).heap_pos != ~s) return testing::AssertionFailure() << "heap_pos of slot " << s;
            seen[h.delay[s].node] = true;
        }
        for (size_t i = 0; i < member.size(); ++i) {
            const bool flag = at(static_cast<int>(i)).flags & NODE_IN_HEAP;
            if (seen[i] != member[i] || flag != member[i])
                return testing::AssertionFailure() << "membership of node " << i;
        }
        return testing::AssertionSuccess();
    }
};

TEST(NodeHeap, OrderKeptUnderRandomOperationsInEveryOrder)
{
    const node_order_fn orders[] = {node_smallestBound, node_largestBound, node_depthfirst_smallestBound,
                                    node_smallestBound2, node_bestEstimate, node_worstEstimate};
    std::mt19937 rng(11);
    const int n = 400;
    for (node_order_fn order : orders) {
        HeapFx f(n, order, 5);
        std::vector<double> bounds(n);
        for (int t = 0; t < n; ++t) bounds[t] = 0.37 * t;
        std::shuffle(bounds.begin(), bounds.end(), rng);
        for (int t = 0; t < n; ++t) {
            f.at(t).bound = bounds[t];
            f.at(t).estimate = static_cast<float>(std::uniform_int_distribution<int>(0, 50)(rng)) * 1000.0f;
            if (rng() % 8 == 0) f.at(t).flags |= NODE_BENIGN;
            g_keys[t] = static_cast<int>(rng() % 12);
        }
        f.h.delay_cut = 8;
        std::vector<bool> member(n);
        std::vector<int> out;
        for (int t = 0; t < n; ++t) out.push_back(t);
        const auto pick = [&](int hi) { return std::uniform_int_distribution<int>(0, hi - 1)(rng); };
        for (int step = 0; step < 3000; ++step) {
            const int op = pick(10);
            if (op < 5 && !out.empty()) {
                const int i = pick(static_cast<int>(out.size()));
                const int nd = out[i];
                out[i] = out.back();
                out.pop_back();
                ASSERT_EQ(heap_insert(&f.h, nd, f.pool()), 0);
                member[nd] = true;
            } else if (op < 7) {
                const int root = f.h.count > 0 ? f.h.items[0] : -1;
                int nd = -1;
                const int rc = heap_extractBest(&f.h, &nd, f.pool());
                if (rc == 2002) {
                    ASSERT_TRUE(heap_isEmpty(&f.h));
                    continue;
                }
                ASSERT_EQ(rc, 0);
                if (root >= 0 && !(f.at(root).flags & NODE_BENIGN)) {
                    EXPECT_EQ(nd, root);
                }
                member[nd] = false;
                out.push_back(nd);
            } else if (op < 9) {
                std::vector<int> in;
                for (int t = 0; t < n; ++t)
                    if (member[t]) in.push_back(t);
                if (in.empty()) continue;
                const int nd = in[pick(static_cast<int>(in.size()))];
                if (op == 7) {
                    ASSERT_EQ(heap_remove(&f.h, f.at(nd).heap_pos, f.pool()), 0);
                } else {
                    ASSERT_EQ(heap_find_and_remove(&f.h, nd, f.pool()), 0);
                }
                member[nd] = false;
                out.push_back(nd);
            } else {
                ASSERT_EQ(heap_crossover(&f.h, orders[pick(6)], f.pool()), 0);
            }
            ASSERT_TRUE(f.valid(member)) << "step " << step;
        }
    }
}

TEST(NodeHeap, CodesBenignScanAndEmptyResort)
{
    HeapFx f(4, node_smallestBound2, 0);
    int nd = -1;
    EXPECT_EQ(heap_extractBest(&f.h, &nd, f.pool()), 2002);
    for (int t = 0; t < 3; ++t) f.at(t).bound = t;
    f.at(0).flags |= NODE_BENIGN;
    ASSERT_EQ(heap_crossover(&f.h, node_smallestBound, f.pool()), 0); /* empty: still installed */
    EXPECT_EQ(f.h.cmp, node_smallestBound);
    for (int t = 0; t < 3; ++t) ASSERT_EQ(heap_insert(&f.h, t, f.pool()), 0);
    EXPECT_EQ(f.h.items[0], 0); /* best bound has no benign rule */
    EXPECT_EQ(heap_remove(&f.h, 3, f.pool()), 2003);
    EXPECT_EQ(heap_remove(&f.h, ~0, f.pool()), 2003);
    f.at(3).flags |= NODE_IN_HEAP;
    f.at(3).heap_pos = 1;
    EXPECT_EQ(heap_find_and_remove(&f.h, 3, f.pool()), 2004);
    f.at(3).flags = 0;
    EXPECT_EQ(heap_find_and_remove(&f.h, 3, f.pool()), 0);
    const int first_other = f.h.items[1]; /* first non-benign node in array order */
    ASSERT_EQ(heap_extractBest(&f.h, &nd, f.pool()), 0);
    EXPECT_EQ(nd, first_other);
    EXPECT_EQ(f.h.items[0], 0);
}

TEST(NodeHeap, DelayPoolRefills)
{
    struct Case {
        int limit;
        std::vector<int> keys;
        int cut_after;
        int back; /* nodes moved back into the heap array */
    };
    const Case cases[] = {
        {0, {40, 50, 60}, 0, 3},     /* limit 0: nothing is ever delayed */
        {5, {30, 40, 31}, 0, 3},     /* 35 > max(20, 20): all return, delaying stops */
        {5, {7, 12, 13, 20}, 12, 2}, /* keys up to 12 return */
    };
    for (const Case &c : cases) {
        const int n = static_cast<int>(c.keys.size());
        HeapFx f(n, node_smallestBound, c.limit);
        f.h.delay_cut = c.limit > 0 ? 1 : 0;
        for (int t = 0; t < n; ++t) {
            g_keys[t] = c.keys[t];
            f.at(t).bound = t;
            ASSERT_EQ(heap_insert(&f.h, t, f.pool()), 0);
        }
        int nd = -1;
        ASSERT_EQ(heap_extractBest(&f.h, &nd, f.pool()), 0);
        EXPECT_EQ(f.h.count + 1, c.back) << c.limit;
        EXPECT_EQ(f.h.delay_len, c.limit > 0 ? n - c.back : 0);
        if (c.limit > 0) {
            EXPECT_EQ(f.h.delay_cut, c.cut_after);
        }
        /* restoring the cut brings every delayed node back */
        const int in_heap = f.h.count + f.h.delay_len;
        ASSERT_EQ(heap_update_delay_pool_LB_val(&f.h, f.pool()), 0);
        EXPECT_EQ(f.h.delay_len, 0);
        EXPECT_EQ(f.h.count, in_heap);
        EXPECT_EQ(f.h.delay_cut, c.limit);
    }
}

TEST(NodeHeap, FailedGrowthKeepsTheHeap)
{
    HeapFx f(8, node_smallestBound, 5);
    for (int t = 0; t < 8; ++t) f.at(t).bound = t;
    f.h.capacity = f.h.count = 0; /* pretend full at zero so the next insert grows */
    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(heap_insert2(&f.h, 0, f.pool()), 2001);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(f.h.count, 0);
    EXPECT_EQ(f.at(0).flags & NODE_IN_HEAP, 0);
    /* the first delay-pool allocation fails: delaying is off for good */
    g_keys[1] = 99;
    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(heap_insert(&f.h, 1, f.pool()), 2001);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(f.h.delay_limit, -1);
    ASSERT_EQ(heap_insert(&f.h, 1, f.pool()), 0);
    EXPECT_EQ(f.h.count, 1);
}

}  // namespace
