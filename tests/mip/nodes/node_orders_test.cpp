/* Node orders: tables of node pairs under each order. */
#include <gtest/gtest.h>

#include <memory>

#include "mip/nodes/node_orders.h"
#include "mip/nodes/node_test_support.h"
#include "model/model.h"
#include "model/model_results.h"

namespace {

struct NodeOrders : ::testing::Test {
    mipfx::Model model;
    std::unique_ptr<bnbfx::Bnb> owner = std::make_unique<bnbfx::Bnb>();
    bnb &b = owner->b;
    node a{}, c{};
    void SetUp() override
    {
        ASSERT_EQ(model.load(nodefx::mixed_model()), 0);
        ASSERT_EQ(bnbfx::fill_bnb(b, model), 0);
        ASSERT_EQ(bnbfx::init_store(b), 0);
        b.node_pool.ref_bound = -1e30;
        for (node *n : {&a, &c}) {
            n->nfrac = 10;
            n->parent = 0;
            n->depth = 5;
            n->mod_index = -1;
        }
    }
    const node_pool *pool() { return &b.node_pool; }
};

TEST_F(NodeOrders, BestBoundToleranceReferenceDepthAndFractionCount)
{
    b.tol.rel_opt_tol = 1e-6;
    a.bound = 10.0;
    c.bound = 10.0 + 1e-9;
    a.depth = 7; /* equal bounds: the deeper node first away from the reference */
    EXPECT_TRUE(node_smallestBound(&a, &c, pool()));
    EXPECT_FALSE(node_smallestBound(&c, &a, pool()));
    c.bound = 10.001;
    a.depth = 5;
    EXPECT_TRUE(node_smallestBound(&a, &c, pool()));
    EXPECT_FALSE(node_smallestBound(&c, &a, pool()));

    c.bound = 10.0;
    a.depth = 3;
    c.depth = 15;
    b.node_pool.ref_bound = 10.0; /* at the reference bound: shallower first */
    EXPECT_TRUE(node_smallestBound(&a, &c, pool()));
    EXPECT_FALSE(node_smallestBound(&c, &a, pool()));
    b.node_pool.ref_bound = 9.0; /* above it: deeper first */
    EXPECT_FALSE(node_smallestBound(&a, &c, pool()));
    EXPECT_TRUE(node_smallestBound(&c, &a, pool()));

    struct Case {
        int fa, fc;
        bool decided;
    };
    c.depth = a.depth = 5;
    for (const Case k : {Case{20, 26, true}, Case{30, 44, false}, Case{24, 30, true}, Case{25, 30, false}}) {
        a.nfrac = static_cast<int16_t>(k.fa);
        c.nfrac = static_cast<int16_t>(k.fc);
        a.frac = c.frac = 0.5f;
        /* undecided by the count, equal fractions: the direction rule says neither */
        EXPECT_EQ(node_smallestBound(&a, &c, pool()) != 0, k.decided) << k.fa << " " << k.fc;
        EXPECT_FALSE(node_smallestBound(&c, &a, pool()));
    }
}

TEST_F(NodeOrders, DirectionOfSiblings)
{
    a.mod_kind = MOD_LB;
    c.mod_kind = MOD_UB;
    a.mod_index = c.mod_index = 0;
    a.frac = c.frac = 0.5f;
    a.bound = c.bound = 1.0;
    b.node_pool.branch_dir = 1;
    EXPECT_TRUE(node_smallestBound(&a, &c, pool()));
    EXPECT_FALSE(node_smallestBound(&c, &a, pool()));
    b.node_pool.branch_dir = 2;
    EXPECT_FALSE(node_smallestBound(&a, &c, pool()));
    EXPECT_TRUE(node_smallestBound(&c, &a, pool()));
}

TEST_F(NodeOrders, WorstBoundPutsTheCutoffBandLast)
{
    b.tol.rel_opt_tol = 1e-6;
    b.prune_obj = 100.0; /* band: 100 - 101 * 1e-6 * 50 = 99.99495 */
    b.global_bound = 0.0;
    a.bound = 99.999;
    c.bound = 50.0;
    c.depth = 6;
    EXPECT_FALSE(node_largestBound(&a, &c, pool()));
    EXPECT_TRUE(node_largestBound(&c, &a, pool()));
    a.bound = 99.99;
    EXPECT_TRUE(node_largestBound(&a, &c, pool()));
}

TEST_F(NodeOrders, BenignNodesLastExceptBestBoundAndDepthFirst)
{
    a.flags = NODE_BENIGN;
    a.bound = 1.0;
    c.bound = 5.0;
    a.depth = 9;
    for (node_order_fn f : {node_largestBound, node_smallestBound2, node_bestEstimate, node_worstEstimate}) {
        EXPECT_FALSE(f(&a, &c, pool()));
        EXPECT_TRUE(f(&c, &a, pool()));
    }
    EXPECT_TRUE(node_smallestBound(&a, &c, pool()));
    EXPECT_TRUE(node_depthfirst_smallestBound(&a, &c, pool()));
}

TEST_F(NodeOrders, SiblingKeepingTheIncumbentFirstUnderDirectionThree)
{
    ASSERT_EQ(KXmipallocateSolution(model), 0);
    model.get()->mipsol->x[0] = 6.0;
    b.search_status = 3;
    b.node_pool.branch_dir = 3;
    a.mod_kind = MOD_UB; /* x0 <= 4: loses the incumbent */
    a.mod_new.i = 4;
    c.mod_kind = MOD_LB; /* x0 >= 5: keeps it */
    c.mod_new.i = 5;
    a.mod_index = c.mod_index = 0;
    a.bound = c.bound = 3.0;
    a.frac = 0.9f;
    c.frac = 0.1f;
    for (node_order_fn f : {node_smallestBound, node_largestBound, node_depthfirst_smallestBound, node_smallestBound2,
                            node_bestEstimate}) {
        EXPECT_TRUE(f(&c, &a, pool()));
        EXPECT_FALSE(f(&a, &c, pool()));
    }
}

}  // namespace
