/* Bounds carried up the tree, semicontinuous rows, pseudocost updates. */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "mip/nodes/local_bounds.h"
#include "mip/nodes/node_test_support.h"
#include "mip/nodes/pseudocosts.h"

namespace {

using nodefx::make_node;

struct TreeBounds : ::testing::Test {
    mipfx::Model model;
    std::unique_ptr<bnbfx::Bnb> owner = std::make_unique<bnbfx::Bnb>();
    bnb &b = owner->b;
    void SetUp() override
    {
        ASSERT_EQ(model.load(nodefx::mixed_model()), 0);
        ASSERT_EQ(bnbfx::fill_bnb(b, model), 0);
        ASSERT_EQ(bnbfx::init_store(b), 0);
        b.tol.rel_opt_tol = 1e-4;
    }
    node &at(int i) { return b.node_pool.nodes[i]; }
};

TEST_F(TreeBounds, PartsTableCases)
{
    const int r = make_node(b, -1, MOD_NONE, 0, 0, 0);
    at(r).bound = 5.0;
    const int c5 = make_node(b, r, MOD_NONE, 0, 0, 0, true), c7 = make_node(b, r, MOD_NONE, 0, 0, 0, false);
    at(c5).bound = 5.0;
    at(c7).bound = 7.0;
    int cut = 0;
    at(c7).bound = 9.0;
    EXPECT_EQ(bound_updateLocalBounds(&b, c7, &cut, 9.0), 0);
    EXPECT_EQ(at(r).bound, 5.0);
    EXPECT_EQ(cut, -1);
    /* the rise reaches the top: the global bound goes up once */
    b.global_bound = 4.0;
    at(c5).bound = 8.0;
    EXPECT_EQ(bound_updateLocalBounds(&b, c5, &cut, 8.0), 1);
    EXPECT_EQ(b.global_bound, 8.0);
    at(c5).bound = 8.0;
    at(r).bound = 7.0;
    EXPECT_EQ(bound_updateLocalBounds(&b, c5, &cut, 8.0), 0); /* equal: left alone */

    /* cutoff 100, tolerance 1e-4: 99.995 is in the band */
    b.prune_obj = 100.0;
    at(r).bound = 1.0;
    at(c5).bound = 99.995;
    at(c7).bound = 99.995;
    bound_updateLocalBounds(&b, c5, &cut, 99.995);
    EXPECT_EQ(cut, r);

    /* x the only child of y, y's parent has two children */
    const int y = make_node(b, c7, MOD_NONE, 0, 0, 0, true), s = make_node(b, c7, MOD_NONE, 0, 0, 0, false);
    const int x = make_node(b, y, MOD_NONE, 0, 0, 0);
    at(s).bound = 120.0;
    at(c7).bound = 10.0;
    b.prune_obj = 1e30;
    EXPECT_EQ(bound_dead_updateLocalBounds(&b, x, &cut), 0);
    EXPECT_EQ(at(c7).bound, 120.0);
    EXPECT_EQ(cut, y);

    EXPECT_EQ(bnb_restore_sc_constrains(&b), 0);
}

TEST_F(TreeBounds, RandomTreesRaiseAncestorsToTheirChildrensMinimum)
{
    std::mt19937 rng(17);
    const int root = make_node(b, -1, MOD_NONE, 0, 0, 0);
    at(root).bound = 0.0;
    std::vector<int> nodes{root};
    for (int t = 0; t < 300; ++t) {
        const int p = nodes[rng() % nodes.size()];
        const bool left = !(at(p).flags & NODE_HAS_LEFT);
        if (!left && (at(p).flags & NODE_HAS_RIGHT)) continue;
        const int c = make_node(b, p, MOD_NONE, 0, 0, 0, left);
        at(c).bound = at(p).bound + (rng() % 5);
        nodes.push_back(c);
    }
    b.prune_obj = 60.0;
    b.global_bound = 0.0;
    for (int step = 0; step < 500; ++step) {
        const int nd = nodes[1 + rng() % (nodes.size() - 1)];
        std::vector<double> before(b.node_pool.used);
        for (int i = 0; i < b.node_pool.used; ++i) before[i] = at(i).bound;
        const double v = at(nd).bound + (rng() % 4);
        at(nd).bound = v;
        int cut = -2;
        bound_updateLocalBounds(&b, nd, &cut, v);
        /* the walk: each changed ancestor is max(old, min over its children) */
        int highest_band = -1;
        bool stopped = false;
        for (int a = at(nd).parent; a >= 0; a = at(a).parent) {
            double mn = 1e300;
            if (at(a).flags & NODE_HAS_LEFT) mn = std::min(mn, at(at(a).left).bound);
            if (at(a).flags & NODE_HAS_RIGHT) mn = std::min(mn, at(at(a).right).bound);
            if (stopped) {
                ASSERT_EQ(at(a).bound, before[a]) << "changed above the stop";
                continue;
            }
            if (mn <= before[a]) {
                ASSERT_EQ(at(a).bound, before[a]);
                stopped = true;
                continue;
            }
            ASSERT_EQ(at(a).bound, mn);
            if (mn >= (1.0 - 1e-4) * 60.0) highest_band = a;
        }
        EXPECT_EQ(cut, highest_band);
    }
}

struct Pseudo : TreeBounds {
    int parent = -1, k = -1;
    void SetUp() override
    {
        TreeBounds::SetUp();
        parent = make_node(b, -1, MOD_NONE, 0, 0, 0);
        at(parent).bound = 10.0;
        k = b.int_index()[1]; /* binary column: range 1 */
        b.tol.pscost_factor = 0.5;
    }
    int child(int kind, double bound, float frac)
    {
        const int c = make_node(b, parent, kind, kind == MOD_LB ? 0 : 1, kind == MOD_LB ? 1 : 0, 1);
        at(c).bound = bound;
        at(c).frac = frac;
        return c;
    }
};

TEST_F(Pseudo, ChildObservations)
{
    b.pc_up()[k] = 123.0f;
    node_update_pseudocosts(child(MOD_LB, 13.0, 0.5f), &b, 0); /* first: d 3 / 0.5 */
    EXPECT_EQ(b.pc_up()[k], 6.0f);
    EXPECT_EQ(b.int_flags()[k] & INTF_PC_UP, INTF_PC_UP);
    node_update_pseudocosts(child(MOD_LB, 11.0, 0.5f), &b, 0); /* later: 0.5 * 6 + 0.5 * 2 */
    EXPECT_EQ(b.pc_up()[k], 4.0f);
    node_update_pseudocosts(child(MOD_UB, 10.0 + 1e-7, 1e-8f), &b, 0); /* distance floored at 1e-5 */
    EXPECT_NEAR(b.pc_down()[k], 1e-7 / 1e-5, 1e-9);
    EXPECT_EQ(b.int_flags()[k] & INTF_PC_DOWN, INTF_PC_DOWN);

    /* infeasible later child, no cutoff, range 1: x2 of (1 - w)(pc + |bound| 0.1 + 1) */
    const float pc = b.pc_up()[k];
    node_update_pseudocosts(child(MOD_LB, 20.0, 0.5f), &b, -1);
    EXPECT_FLOAT_EQ(b.pc_up()[k], static_cast<float>(2.0 * 0.5 * (pc + 20.0 * 0.1 + 1.0)));
    /* infeasible first child without cutoff: nothing */
    const int k2 = b.int_index()[2];
    const int c2 = make_node(b, parent, MOD_LB, 0, 1, 2);
    b.pc_up()[k2] = 3.0f;
    node_update_pseudocosts(c2, &b, -1);
    EXPECT_EQ(b.pc_up()[k2], 3.0f);
    EXPECT_EQ(b.int_flags()[k2] & INTF_PC_UP, 0);
}

TEST_F(Pseudo, CapsFromTheGapAndTrials)
{
    b.search_status = 3;
    b.prune_obj = 10.5;
    b.global_bound = 10.0; /* cap 1000 * 0.5 = 500 */
    node_update_pseudocosts(child(MOD_LB, 10.4, 1e-6f), &b, 0);
    EXPECT_EQ(b.pc_up()[k], 500.0f);
    b.prune_obj = 1e17 + 10.0; /* gap 1e17: cap 1e20 */
    b.pc_up()[k] = 0.0f;
    b.int_flags()[k] = 0;
    node_update_pseudocosts(child(MOD_LB, 1e16, 1e-6f), &b, 0);
    EXPECT_LE(b.pc_up()[k], 1e20f);
    EXPECT_GT(b.pc_up()[k], 1e19f);

    /* a trial up after a trial down is the first up observation */
    b.search_status = 0;
    const int k3 = b.int_index()[2];
    b.pc_up()[k3] = 50.0f;
    node_update_pseudocosts2(&b, k3, 0, 0, 10.0, 12.0, 0.5, 0.5);
    EXPECT_EQ(b.pc_down()[k3], 4.0f);
    node_update_pseudocosts2(&b, k3, 0, 1, 10.0, 11.0, 0.5, 0.5);
    EXPECT_EQ(b.pc_up()[k3], 2.0f);
    EXPECT_EQ(b.int_flags()[k3] & (INTF_PC_UP | INTF_PC_DOWN), INTF_PC_UP | INTF_PC_DOWN);
    EXPECT_EQ(b.pc_up_count()[k3], 1);
    EXPECT_EQ(b.pc_down_count()[k3], 1);
    /* an infeasible later trial without cutoff doubles (1 - w) pc */
    node_update_pseudocosts2(&b, k3, -1, 1, 10.0, 0.0, 0.5, 0.5);
    EXPECT_EQ(b.pc_up()[k3], 2.0f);
}

}  // namespace
