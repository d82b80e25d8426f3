/* Row-dual steps on switch rows: literal-implied lower bounds, upper bounds
 * of switched columns, right-hand sides that give no literal, failures of
 * the literal arrays, and row marks left clean by the row checks. */
#include <gtest/gtest.h>

#include <vector>

#include "env/memory.h"
#include "mip/nodes/model_calls.h"
#include "mip/tighten/top_fixture.h"
#include "mip/tighten/top_tighten.h"

namespace {

/* z0 binary, x1 continuous [0, 100], x2 integer [0, 100], z3 binary.
 * Row 0: x1 - 100 z0 <= rhs0 (the literal z0 = 1 lifts x1);
 * row 1: -x2 + 10 z3 <= 0 (x2 bounded above through the dual). */
mipfx::Dense switch_model(double rhs0)
{
    mipfx::Dense d;
    d.cost = {1, 1, 1, 1};
    d.a = {{-100, 1, 0, 0}, {0, 0, -1, 10}};
    d.types = "LL";
    d.rhs = {rhs0, 0};
    d.lb.assign(4, 0);
    d.ub = {1, 100, 100, 1};
    d.vartypes = "BCIB";
    return d;
}

struct Switch : topfx::Loaded {
    explicit Switch(double rhs0) : Loaded(switch_model(rhs0))
    {
        b.lpdata.rclass[0] = b.lpdata.rclass[1] = 12;
        b.row_rc[0] = 2; /* slack of each row at most gap / (r |y|) = 5 */
        b.row_rc[1] = 2;
    }
};

TEST(TopSwitchDuals, LiteralBoundsAndUpperBounds)
{
    {
        Switch t(0);
        nodefx::Calls calls;
        EXPECT_EQ(top_dual_switch_rows(&t.b, 10, 1), 1);
        ASSERT_NE(t.b.lit_code, nullptr);
        EXPECT_EQ(t.b.lit_code[1], 0 + 1); /* z0 at 1 */
        EXPECT_DOUBLE_EQ(t.b.lit_lb[1], 95);
        EXPECT_EQ(t.iub(2), 15); /* x2 <= 10 z3 + 5 */
        EXPECT_EQ(t.b.col_ub[2], 15);
        EXPECT_EQ(bnb_model_ub(&t.b, 2), 15);
        EXPECT_EQ(calls->ub, 1);
        EXPECT_TRUE(nodefx::same_activity(t.b));
    }
    {
        Switch t(3); /* neither 0 nor the binary's coefficient: no literal */
        EXPECT_EQ(top_dual_switch_rows(&t.b, 10, 1), 1);
        EXPECT_EQ(t.b.lit_code, nullptr);
    }
}

TEST(TopSwitchDuals, LiteralArraysThatCannotBeMadeStayAbsent)
{
    for (uint64_t at : {1u, 2u}) {
        Switch t(0);
        kxi_test_fail_alloc_at(at);
        const int r = top_dual_switch_rows(&t.b, 10, 1);
        kxi_test_fail_alloc_at(0);
        EXPECT_EQ(r, 0) << at; /* the row after the failure is not reached */
        EXPECT_EQ(t.b.lit_lb, nullptr);
        EXPECT_EQ(t.b.lit_code, nullptr);
        /* the integer fixing goes on: a later call works */
        EXPECT_EQ(top_dual_switch_rows(&t.b, 10, 1), 1);
        EXPECT_NE(t.b.lit_code, nullptr);
    }
}

TEST(TopSwitchDuals, RowChecksLeaveNoMarks)
{
    mipfx::Dense d;
    d.cost = {3, -2, 1};
    d.a = {{1, 1, 0}, {1, 1, 1}, {1, 2, 3}};
    d.types = "LEL";
    d.rhs = {1, 1, 5};
    d.lb.assign(3, 0);
    d.ub.assign(3, 1);
    d.vartypes = "BBB";
    topfx::Loaded t(d);
    t.b.lpdata.rclass[0] = 3;
    t.b.lpdata.rclass[1] = 2;
    t.b.lpdata.rclass[2] = 25;
    for (int j = 0; j < 3; ++j) t.b.top_rc[j] = d.cost[j];
    EXPECT_GE(top_dual_row_checks(&t.b, 1.0, 1.0), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t.b.row_scratch[i], 0);
    /* two largest reduced costs 3 + 2 below the gap: the step is skipped */
    EXPECT_EQ(top_dual_row_checks(&t.b, 5.5, 1.0), 0);
}

}  // namespace
