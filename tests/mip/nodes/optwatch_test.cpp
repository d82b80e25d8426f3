/* The optimum watch on a hand tree of the small mixed model. */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mip/nodes/heap.h"
#include "mip/nodes/node_test_support.h"
#include "mip/nodes/optwatch.h"

namespace {

using nodefx::make_node;

TEST(OptimumWatch, FixingThatExcludesTheOptimumIsNamed)
{
    mipfx::Model model;
    ASSERT_EQ(model.load(nodefx::mixed_model()), 0);
    auto owner = std::make_unique<bnbfx::Bnb>();
    bnb &b = owner->b;
    ASSERT_EQ(bnbfx::fill_bnb(b, model), 0);
    ASSERT_EQ(bnbfx::init_store(b), 0);
    const double xs[4] = {2, 1, 0, 0}; /* feasible, objective 4 */
    kxi_test_optwatch_set(xs, 4, 4.0);

    const int root = make_node(b, -1, MOD_NONE, 0, 0, 0);
    const int down = make_node(b, root, MOD_UB, 10, 1, 0, true);
    const int up = make_node(b, root, MOD_LB, 0, 2, 0, false);
    for (int c : {down, up}) ASSERT_EQ(heap_insert(&b.node_heap, c, &b.node_pool), 0);
    b.nnum = down;
    EXPECT_EQ(kxi_test_optwatch_check(&b, "branching"), 1);

    nodefx::add_fixing(b, up, ~1); /* x1 = 0 in the up child: x* is nowhere */
    EXPECT_EQ(kxi_test_optwatch_check(&b, "gub fixing"), 0);
    EXPECT_NE(std::string(kxi_test_optwatch_message()).find("gub fixing"), std::string::npos);

    /* an optimal incumbent satisfies the watch */
    b.best_obj = 4.0 + 1e-9;
    b.tol.rel_opt_tol = 1e-6;
    EXPECT_EQ(kxi_test_optwatch_check(&b, "after incumbent"), 1);
    b.best_obj = 1e30;

    /* a dominance step turns it off for the run */
    kxi_test_optwatch_off(&b, "symmetry fixing");
    EXPECT_EQ(kxi_test_optwatch_check(&b, "later"), 1);
    EXPECT_NE(std::string(kxi_test_optwatch_message()).find("symmetry fixing"), std::string::npos);
    kxi_test_optwatch_clear();
}

}  // namespace
