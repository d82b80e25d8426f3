/* Switching between the trees of independent parts on a hand-made split
 * of the small tree model: columns 0, 1 form part 0, columns 2, 3 part 1. */
#include <gtest/gtest.h>

#include "mip/bnb/tree_fixture.h"
#include "mip/nodes/node_orders.h"

namespace {

struct Parts : bnbfx::LoadedTree {
    heap trees[2]{};
    int roots[2]{-1, -1};
    double bound[2]{0, 0}, best[2]{0, 0}, prune[2]{1e30, 1e30};
    int status[2]{0, 0};
    int cols[4]{0, 1, 2, 3}, end[2]{2, 4}, col_part[4]{1, 1, 2, 2};
    double top_lb[4]{}, top_ub[4]{}, part_lb[4]{}, part_ub[4]{};
    int last_switch = 0;

    Parts() : LoadedTree(bnbfx::tree_model(), true)
    {
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(heap_initialize(&trees[k], node_smallestBound, nullptr, 0), 0);
            EXPECT_EQ(node_get_freeNode(&b.node_pool, &roots[k]), 0);
            node_initialize(roots[k], -1, 0, &b.node_pool);
            nd(roots[k]).basis = -1;
            nd(roots[k]).flags |= NODE_CLOSED;
        }
        bnb_parts &p = b.parts;
        p.n_parts = 2;
        p.part_trees = trees;
        p.part_root = roots;
        p.part_bound = bound;
        p.part_best = best;
        p.part_prune = prune;
        p.part_status = status;
        p.part_cols = cols;
        p.part_end = end;
        p.col_part = col_part;
        p.cur_part = 0;
        b.nnum = roots[0];
        for (int j = 0; j < 4; ++j) {
            top_lb[j] = part_lb[j] = b.col_lb[j];
            top_ub[j] = part_ub[j] = b.col_ub[j];
        }
    }
    ~Parts()
    {
        b.parts = bnb_parts{};
        for (heap &h : trees) heap_unload(&h);
    }
    /* An open child of part k's root. */
    int open_child(int k)
    {
        int c = -1;
        EXPECT_EQ(node_get_freeNode(&b.node_pool, &c), 0);
        node_initialize(c, roots[k], 1, &b.node_pool);
        nd(c).basis = -1;
        nd(c).mod_kind = MOD_NONE;
        EXPECT_EQ(heap_insert(&trees[k], c, &b.node_pool), 0);
        ++b.node_count;
        return c;
    }
    int choose() { return choose_new_tree(&b, top_lb, top_ub, part_lb, part_ub, &last_switch); }
};

TEST(PartSwitch, StaysUntilAPartIsSolvedThenPrefersPartsWithoutASolution)
{
    Parts t;
    t.b.n_child = 0;
    /* an unsolved part with open nodes keeps the search; without open
     * nodes the search is over */
    EXPECT_EQ(t.choose(), 0);
    t.open_child(0);
    t.open_child(1);
    EXPECT_EQ(t.choose(), 1);
    EXPECT_EQ(t.b.parts.cur_part, 0);

    /* part 0 solved at its root with x0 >= 2: the search moves to part 1,
     * part 0's bound is kept for its return and the top's is back */
    t.status[0] = 3;
    const int k0 = t.b.ipdata.col2int[0];
    lpdata_update_row_lbound(&t.b.lpdata, 0, t.b.ipdata.ilb[k0], 2);
    t.b.ipdata.ilb[k0] = 2;
    t.b.col_lb[0] = 2;
    EXPECT_EQ(t.choose(), 1);
    EXPECT_EQ(t.b.parts.cur_part, 1);
    EXPECT_EQ(t.b.nnum, t.roots[1]);
    EXPECT_EQ(t.last_switch, t.b.Branch_count);
    EXPECT_EQ(t.part_lb[0], 2.0);
    EXPECT_EQ(t.b.col_lb[0], 0.0);
    EXPECT_EQ(t.b.ipdata.ilb[k0], 0);
    double lb = -1;
    EXPECT_EQ(KXgetLowerBoundj(t.model, 0, &lb), 0);
    EXPECT_EQ(lb, 0.0);

    /* both solved: part 1 keeps the search for 400 branches, then part 0
     * gets it back with its own bound */
    t.status[1] = 3;
    t.b.Branch_count = t.last_switch + 400;
    EXPECT_EQ(t.choose(), 1);
    EXPECT_EQ(t.b.parts.cur_part, 1);
    t.b.Branch_count = t.last_switch + 401;
    EXPECT_EQ(t.choose(), 1);
    EXPECT_EQ(t.b.parts.cur_part, 0);
    EXPECT_EQ(t.b.col_lb[0], 2.0);
    EXPECT_EQ(t.b.ipdata.ilb[k0], 2);
    EXPECT_EQ(KXgetLowerBoundj(t.model, 0, &lb), 0);
    EXPECT_EQ(lb, 2.0);
}

}  // namespace
