/* Node pool: recycling, growth and its log lines, relinking in the tree. */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "env/memory.h"
#include "mip/data/mip_fixture.h"
#include "mip/nodes/bnb_fixture.h"
#include "mip/nodes/node_pool.h"

namespace {

void collect(KXmodel, const char *line, void *data)
{
    static_cast<std::string *>(data)->append(line);
}

struct PoolOwner {
    node_pool pool{};
    ~PoolOwner() { node_destroy_NodePool(&pool); }
};

int take(node_pool &p)
{
    int idx = -1;
    EXPECT_EQ(node_get_freeNode(&p, &idx), 0);
    return idx;
}

int add_bin(node_pool &p, int nd, int code)
{
    int e = -1;
    EXPECT_EQ(node_get_freebinNode(&p, &e), 0);
    p.bins[e].code = code;
    p.bins[e].next = p.nodes[nd].bin_list;
    p.nodes[nd].bin_list = e;
    return e;
}

TEST(NodePool, FreeListIsAStackAndKeepsOldFields)
{
    PoolOwner o;
    ASSERT_EQ(node_create_NodePool(&o.pool, 8, 0, 0, 10, nullptr), 0);
    int a = take(o.pool), b = take(o.pool), c = take(o.pool);
    (void)a;
    (void)c;
    o.pool.nodes[1].bound = 11.5;
    o.pool.nodes[1].depth = 4;
    o.pool.nodes[2].bound = 22.5;
    o.pool.nodes[2].depth = 7;
    o.pool.nodes[2].marks = 0x6;
    add_bin(o.pool, 1, 3);
    node_free_Node(&o.pool, 1);
    node_free_Node(&o.pool, 2);
    EXPECT_EQ(take(o.pool), 2);
    EXPECT_EQ(o.pool.nodes[2].bound, 22.5);
    EXPECT_EQ(o.pool.nodes[2].depth, 7);
    EXPECT_EQ(o.pool.nodes[2].marks, 0u);
    EXPECT_EQ(o.pool.nodes[2].bin_list, -1);
    EXPECT_EQ(take(o.pool), b);
    EXPECT_EQ(o.pool.nodes[1].bound, 11.5);
    EXPECT_EQ(o.pool.nodes[1].depth, 4);
    EXPECT_EQ(o.pool.nodes[1].bin_list, -1);

    /* a chain of three goes back to the bin store */
    for (int t = 0; t < 3; ++t) add_bin(o.pool, 0, t);
    const int nfree = o.pool.bin_nfree;
    node_free_Node(&o.pool, 0);
    EXPECT_EQ(o.pool.bin_nfree, nfree + 3);
    EXPECT_EQ(o.pool.nodes[0].bin_list, -1);
}

TEST(NodePool, GrowthLogsAtLevelTwoOnly)
{
    mipfx::Model model;
    std::string log;
    ASSERT_EQ(KXsetModelLogfunc(model, collect, &log), 0);
    for (int level : {2, 1}) {
        log.clear();
        PoolOwner o;
        ASSERT_EQ(node_create_NodePool(&o.pool, 4, level, 0, 10, model), 0);
        EXPECT_EQ(o.pool.bin_capacity, 4);
        for (int t = 0; t < 5; ++t) take(o.pool);
        EXPECT_EQ(o.pool.capacity, 8);
        const std::string nodes_line = log;
        int e;
        for (int t = 0; t < 5; ++t) ASSERT_EQ(node_get_freebinNode(&o.pool, &e), 0);
        EXPECT_EQ(o.pool.bin_capacity, 8);
        if (level == 2) {
            EXPECT_EQ(nodes_line, "\nIncrease node pool size from =4 to 8 \n\n");
            EXPECT_EQ(log, nodes_line + "\nIncrease bin node pool size from =4 to 8 \n\n");
        } else {
            EXPECT_EQ(log, "");
        }
    }
    PoolOwner small;
    ASSERT_EQ(node_create_NodePool(&small.pool, 4, 0, 0, 3, model), 0);
    EXPECT_EQ(small.pool.bin_capacity, 100);
}

TEST(NodePool, EmptyStoresGrowOnFirstUseAndFailuresKeepTheStore)
{
    PoolOwner zero;
    ASSERT_EQ(node_create_NodePool(&zero.pool, 0, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(take(zero.pool), 0);
    EXPECT_EQ(zero.pool.capacity, 64);
    int e = -1;
    ASSERT_EQ(node_get_freebinNode(&zero.pool, &e), 0);
    EXPECT_EQ(e, 0);

    /* the bin store's first allocation fails: the pool still works */
    PoolOwner o;
    kxi_test_fail_alloc_from(2);
    ASSERT_EQ(node_create_NodePool(&o.pool, 4, 0, 0, 10, nullptr), 0);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(o.pool.bin_capacity, 0);
    ASSERT_EQ(node_get_freebinNode(&o.pool, &e), 0);
    EXPECT_EQ(o.pool.bin_capacity, 64);

    /* growth that fails hands out nothing and keeps the records */
    for (int t = 0; t < 4; ++t) o.pool.nodes[take(o.pool)].depth = t;
    kxi_test_fail_alloc_from(1);
    int idx = -1;
    EXPECT_EQ(node_get_freeNode(&o.pool, &idx), 2001);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(o.pool.capacity, 4);
    EXPECT_EQ(o.pool.used, 4);
    EXPECT_EQ(o.pool.nodes[3].depth, 3);
    PoolOwner fail;
    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(node_create_NodePool(&fail.pool, 4, 0, 0, 10, nullptr), 2001);
    kxi_test_fail_alloc_from(0);
}

#ifndef NDEBUG
TEST(NodePoolDeathTest, MisuseStopsDebugBuilds)
{
    PoolOwner o;
    ASSERT_EQ(node_create_NodePool(&o.pool, 4, 0, 0, 10, nullptr), 0);
    take(o.pool);
    EXPECT_DEATH(node_free_Node(&o.pool, 2), ""); /* never handed out */
    EXPECT_DEATH(node_free_Node(&o.pool, -1), "");
    EXPECT_DEATH(node_get_pool_node(&o.pool, 3), "");
}
#endif

/* Tree relinking on a plain record with a pool. */
struct Tree {
    std::unique_ptr<bnb> b = std::make_unique<bnb>();
    Tree() { EXPECT_EQ(node_create_NodePool(&b->node_pool, 16, 0, 0, 0, nullptr), 0); }
    ~Tree() { node_destroy_NodePool(&b->node_pool); }
    node &at(int i) { return b->node_pool.nodes[i]; }
    int root()
    {
        const int i = take(b->node_pool);
        node_initialize(i, -1, 0, &b->node_pool);
        return i;
    }
    int child(int p, bool left)
    {
        const int i = take(b->node_pool);
        node_initialize(i, p, at(p).depth + 1, &b->node_pool);
        (left ? at(p).left : at(p).right) = i;
        at(p).flags |= left ? NODE_HAS_LEFT : NODE_HAS_RIGHT;
        return i;
    }
};

TEST(NodePool, DeleteFromTreeMovesChildrenUpOrRefuses)
{
    {
        Tree t;
        const int p = t.root(), x = t.child(p, true), other = t.child(p, false);
        const int l = t.child(x, true), r = t.child(x, false);
        (void)other;
        EXPECT_EQ(node_delete_from_tree(x, t.b.get()), 0);
        EXPECT_EQ(t.at(p).left, x);
        EXPECT_EQ(t.at(l).parent, x);
        EXPECT_EQ(t.at(r).parent, x);
        EXPECT_EQ(t.at(x).flags & (NODE_HAS_LEFT | NODE_HAS_RIGHT), NODE_HAS_LEFT | NODE_HAS_RIGHT);
    }
    {
        Tree t;
        const int p = t.root(), x = t.child(p, false);
        const int l = t.child(x, true), r = t.child(x, false);
        EXPECT_EQ(node_delete_from_tree(x, t.b.get()), 1);
        EXPECT_EQ(t.at(p).left, l);
        EXPECT_EQ(t.at(p).right, r);
        EXPECT_EQ(t.at(l).parent, p);
        EXPECT_EQ(t.at(r).parent, p);
        EXPECT_EQ(t.at(x).parent, -1);
        EXPECT_EQ(t.at(x).flags & (NODE_HAS_LEFT | NODE_HAS_RIGHT), 0);
    }
    {
        Tree t;
        const int p = t.root(), x = t.child(p, true);
        EXPECT_EQ(node_delete_from_tree(x, t.b.get()), 1);
        EXPECT_EQ(t.at(p).flags & NODE_HAS_LEFT, 0);
        EXPECT_EQ(t.at(p).left, -1);
    }
}

TEST(NodePool, TransferAppendsChainAfterLastEntry)
{
    Tree t;
    const int a = t.root(), c = t.root();
    node_pool &p = t.b->node_pool;
    node_transfer_bin_node(a, c, t.b.get()); /* nothing to move */
    EXPECT_EQ(t.at(c).bin_list, -1);
    add_bin(p, c, 1);
    add_bin(p, c, 2); /* chain of c: 2, 1 */
    add_bin(p, a, 7);
    node_transfer_bin_node(a, c, t.b.get());
    std::vector<int> codes;
    for (int e = t.at(c).bin_list; e >= 0; e = p.bins[e].next) codes.push_back(p.bins[e].code);
    EXPECT_EQ(codes, (std::vector<int>{2, 1, 7}));
    EXPECT_EQ(t.at(a).bin_list, -1);
}

}  // namespace
