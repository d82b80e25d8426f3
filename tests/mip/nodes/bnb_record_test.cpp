/* The search record: value-initialised and reset to zero, and the fixture
 * that fills it for the node-store tests agrees with the model. */
#include <gtest/gtest.h>

#include <memory>

#include "mip/data/mip_fixture.h"
#include "mip/nodes/bnb_fixture.h"

namespace {

TEST(BnbRecord, ResetClearsEveryGroupAndNodeStaysSmall)
{
    auto b = std::make_unique<bnb>();
    EXPECT_EQ(b->nnum, 0);
    EXPECT_EQ(b->node_heap.items, nullptr);
    b->nnum = 7;
    b->tol.rel_opt_tol = 1e-6;
    b->strat.branch_dir = 3;
    b->parts.n_parts = 2;
    b->child_list[3] = 9;
    b->stacks.lb_stack_len = 4;
    b->node_pool.free_head = 5;
    b->reset();
    EXPECT_EQ(b->nnum, 0);
    EXPECT_EQ(b->tol.rel_opt_tol, 0.0);
    EXPECT_EQ(b->strat.branch_dir, 0);
    EXPECT_EQ(b->parts.n_parts, 0);
    EXPECT_EQ(b->child_list[3], 0);
    EXPECT_EQ(b->stacks.lb_stack_len, 0);
    EXPECT_EQ(b->node_pool.free_head, 0);
    EXPECT_LE(sizeof(struct node), 80u);
}

TEST(BnbRecord, FixtureFillsBoundsAndIntegerData)
{
    mipfx::Model model;
    ASSERT_EQ(model.read("miplib3/p0033.mps.gz"), 0);
    auto owner = std::make_unique<bnbfx::Bnb>();
    bnb &b = owner->b;
    ASSERT_EQ(bnbfx::fill_bnb(b, model), 0);
    mipfx::LPData d(model);
    ASSERT_EQ(b.ipdata.nint, 33);
    for (int j = 0; j < d.n; ++j) {
        EXPECT_EQ(b.col_lb[j], d.lo[j]);
        EXPECT_EQ(b.col_ub[j], d.up[j]);
        const int k = b.int_index()[j];
        ASSERT_GE(k, 0);
        EXPECT_EQ(b.int_cols()[k], j);
        EXPECT_EQ(b.int_ub()[k], static_cast<int>(d.up[j]));
    }
    for (int i = 0; i < d.m; ++i) EXPECT_EQ(b.row_rhs[i], d.b[i]);
}

}  // namespace
