/* Switching the node order: the memory guard away from and back to the
 * interrupted order, the alternation of the best-bound rules, and the heap
 * order after every switch. */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "mip/nodes/node_orders.h"
#include "mip/nodes/node_test_support.h"
#include "mip/tighten/tighten.h"

namespace {

struct Search {
    mipfx::Model model;
    bnbfx::Bnb b;
    explicit Search(int nodes = 40)
    {
        EXPECT_EQ(model.load(nodefx::mixed_model()), 0);
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        EXPECT_EQ(bnbfx::init_store(b.b, 2 * nodes + 4), 0);
        std::mt19937 rng(3);
        const int root = nodefx::make_node(b.b, -1, MOD_NONE, 0, 0, 0);
        for (int k = 0; k < nodes; ++k) {
            const int nd = nodefx::make_node(b.b, root, MOD_NONE, 0, 0, 0, k % 2 == 0);
            node &r = b->node_pool.nodes[nd];
            r.bound = std::uniform_real_distribution<double>(0, 100)(rng);
            r.estimate = static_cast<float>(std::uniform_real_distribution<double>(0, 100)(rng));
            r.depth = 1 + static_cast<int>(rng() % 20);
            EXPECT_EQ(heap_insert(&b->node_heap, nd, &b->node_pool), 0);
        }
        b->strat.anodes_switch_df = 50000;
        b->saved_sel_rule = -1;
    }
    /* every parent is taken no later than its children */
    bool heap_ordered()
    {
        const heap &h = b->node_heap;
        for (int p = 1; p < h.count; ++p) {
            const node *child = &b->node_pool.nodes[h.items[p]];
            const node *parent = &b->node_pool.nodes[h.items[(p - 1) / 2]];
            if (h.cmp(child, parent, &b->node_pool) && !h.cmp(parent, child, &b->node_pool)) return false;
        }
        return h.cmp == b->node_cmp;
    }
    int call(int &rule, int min_open = 0, int ncalls = 0, int lp_at_move = 0, int lp_at_switch = 0,
             double gap_at_switch = 0.1, int nodes_at_switch = 0, int nswitches = 0, int alt = 1)
    {
        return set_node_select_rule(b.get(), &rule, min_open, ncalls, lp_at_move, lp_at_switch, gap_at_switch,
                                    nodes_at_switch, 0, nswitches, alt);
    }
};

TEST(NodeSelectSwitch, MemoryGuardSwitchesAwayAndBack)
{
    Search s;
    s.b->strat.node_sel_rule = 3;
    int rule = 3;
    s.b->node_count = 50001;
    EXPECT_EQ(s.call(rule), 0);
    EXPECT_EQ(rule, 1);
    EXPECT_EQ(s.b->saved_sel_rule, 3);
    EXPECT_EQ(s.b->node_cmp, node_largestBound);
    EXPECT_TRUE(s.heap_ordered());

    struct Case {
        int open;
        int rule_after;
    };
    for (const Case &c : {Case{45000, 1}, Case{44999, 3}}) {
        s.b->node_count = c.open;
        EXPECT_EQ(s.call(rule), 0);
        EXPECT_EQ(rule, c.rule_after) << c.open;
    }
    EXPECT_EQ(s.b->saved_sel_rule, -1);
    EXPECT_EQ(s.b->node_cmp, node_smallestBound); /* code 3 restores the bound order */
    EXPECT_TRUE(s.heap_ordered());
}

TEST(NodeSelectSwitch, GuardThresholds)
{
    struct Case {
        int threshold, open_away, open_stay, open_back;
    };
    /* 1000: u = 500, back below 900 open nodes; 0 switches at the first
     * open node and never back; -1 never acts */
    for (const Case &c : {Case{1000, 1001, 900, 899}, Case{0, 1, 0, -1}}) {
        Search s;
        s.b->strat.anodes_switch_df = c.threshold;
        s.b->strat.node_sel_rule = 2;
        int rule = 7;
        s.b->node_count = c.open_away;
        s.call(rule);
        EXPECT_EQ(rule, 1) << c.threshold;
        s.b->node_count = c.open_stay;
        s.call(rule);
        EXPECT_EQ(rule, 1) << c.threshold;
        if (c.open_back >= 0) {
            s.b->node_count = c.open_back;
            s.call(rule);
            EXPECT_EQ(rule, 7);
            EXPECT_EQ(s.b->node_cmp, node_worstEstimate);
            EXPECT_TRUE(s.heap_ordered());
        }
    }
    Search off;
    off.b->strat.anodes_switch_df = -1;
    off.b->strat.node_sel_rule = 2;
    int rule = 2;
    off.b->node_count = 1000000;
    EXPECT_EQ(off.call(rule), 0);
    EXPECT_EQ(rule, 2);
    EXPECT_EQ(off.b->node_cmp, node_smallestBound);
}

TEST(NodeSelectSwitch, AlternationOfTheBestBoundRules)
{
    /* the Part's example: code 3, an incumbent at gap 0.003, 150000 used
     * slots, 30000 open nodes, 2500 nodes and 20000 LPs after the switch */
    auto example = [](Search &s, int sel_rule) {
        s.b->strat.node_sel_rule = sel_rule;
        s.b->search_status = 3;
        s.b->global_bound = 100;
        s.b->best_obj = 100 + 0.003 * 101;
        s.b->node_pool.used = 150000;
        s.b->node_count = 30000;
        s.b->strat.anodes_switch_df = 100000;
        s.b->Branch_count = 12500;
        s.b->LP_count = 60000;
    };
    {
        Search s;
        example(s, 4);
        int rule = 3;
        EXPECT_EQ(s.call(rule, 29000, 10, 30000, 40000, 0.1, 10000), 1);
        EXPECT_EQ(rule, 5);
        EXPECT_EQ(s.b->node_cmp, node_largestBound);
        EXPECT_TRUE(s.heap_ordered());
        /* within 2000 nodes of the switch nothing changes */
        EXPECT_EQ(s.call(rule = 3, 29000, 10, 30000, 40000, 0.1, 11000), 0);
        EXPECT_EQ(rule, 3);
    }
    for (int sel : {1, 2, 3, 5}) {
        Search s;
        example(s, sel);
        int rule = 3;
        EXPECT_EQ(s.call(rule, 29000, 10, 30000, 40000, 0.1, 10000), 0) << sel;
        EXPECT_EQ(rule, 3);
    }
    {
        /* code 5 goes back after 5000 nodes; alt picks the bound order */
        for (int alt : {1, 0}) {
            Search s;
            example(s, 6);
            int rule = 5;
            EXPECT_EQ(s.call(rule, 29000, 10, 0, 0, 0.1, 7000, 1, alt), 1);
            EXPECT_EQ(rule, 3);
            EXPECT_EQ(s.b->node_cmp, alt ? node_smallestBound : node_smallestBound2);
            EXPECT_TRUE(s.heap_ordered());
        }
        /* no incumbent and no user cutoff: code 5 stays */
        Search s;
        example(s, 6);
        s.b->search_status = 0;
        int rule = 5;
        EXPECT_EQ(s.call(rule, 29000, 10, 0, 0, 0.1, 7000, 1), 0);
        EXPECT_EQ(rule, 5);
    }
}

}  // namespace
