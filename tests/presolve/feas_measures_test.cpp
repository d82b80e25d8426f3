/* Feasibility measures of points on the model they belong to. */
#include <gtest/gtest.h>

#include <vector>

#include "korva.h"
#include "mip/data/mip_fixture.h"
#include "model/model.h"
#include "model/model_results.h"
#include "presolve/mip/feas_measures.h"

namespace {

/* x0 + x1 <= 4 (L), x0 - x1 >= -1 (G), x0 + 2 x1 = 3 (E), x1 free row (N);
 * x0 integer in [0, 3], x1 continuous in [0, 10]. */
mipfx::Dense rows()
{
    mipfx::Dense d;
    d.cost = {1, 2};
    d.a = {{1, 1}, {1, -1}, {1, 2}, {0, 1}};
    d.types = "LGEN";
    d.rhs = {4, -1, 3, 0};
    d.lb = {0, 0};
    d.ub = {3, 10};
    d.vartypes = "IC";
    return d;
}

TEST(FeasMeasures, RowViolationsBySense)
{
    mipfx::Model model;
    ASSERT_EQ(model.load(rows()), 0);
    struct Case {
        std::vector<double> slacks;
        double want;
    } cases[] = {
        {{0, 0, 0, 0}, 0},            /* on every right-hand side */
        {{-1e-3, 0, 0, 0}, 1e-3},     /* L row over */
        {{0, 1e-3, 0, 0}, 1e-3},      /* G row under */
        {{0, 0, -2e-3, 0}, 2e-3},     /* equality either way */
        {{5, -5, 0, -100}, 0},        /* slack on the good side; free rows never count */
    };
    for (const Case &c : cases) EXPECT_DOUBLE_EQ(do_slack_feas_prob(c.slacks.data(), model), c.want);
}

TEST(FeasMeasures, RoundingHalvesUpAndLeavesHugeValues)
{
    EXPECT_EQ(kxi_feas_round(2.5), 3);
    EXPECT_EQ(kxi_feas_round(-2.5), -2);
    EXPECT_EQ(kxi_feas_round(-2.6), -3);
    EXPECT_EQ(kxi_feas_round(1e8 + 0.5), 1e8 + 0.5);
}

TEST(FeasMeasures, RoundedPointMovesOneUnitBackInside)
{
    mipfx::Model model;
    ASSERT_EQ(model.load(rows()), 0);
    const double x[2] = {-1.6, 1.0}; /* rounds to -2, one unit below the bound: moves up one unit only */
    double xr[2] = {}, viol = -1, obj = 0;
    int nerr = -1;
    ASSERT_EQ(mip_cal_round_feas_model(model, x, xr, &viol, &obj, &nerr), 1);
    EXPECT_EQ(xr[0], -1);
    EXPECT_EQ(xr[1], 1.0);
    EXPECT_EQ(nerr, 0);
    EXPECT_DOUBLE_EQ(obj, -1 + 2);
    /* row 2: -1 + 2 = 1 against 3 -> 2; row 1: -1 - 1 = -2 against -1 -> 1 */
    EXPECT_DOUBLE_EQ(viol, 2);
}

TEST(FeasMeasures, WholePointCheckKeepsTheBetterOfPointAndRoundedPoint)
{
    mipfx::Model model;
    ASSERT_EQ(model.load(rows()), 0);
    ASSERT_EQ(KXmipallocateSolution(model), 0);
    MIPSolution *mip = model.get()->mipsol;
    /* x0 = 1 + 1e-7 is nearly integral: rounding improves rows and objective */
    mip->x[0] = 1 + 1e-7;
    mip->x[1] = 1;
    mip->mip_obj = 123;
    double v = -1, q = -1;
    int nerr = -1, objdiff = -1;
    ASSERT_EQ(mip_check_feas_omodel(model, &v, &q, &nerr, 1, nullptr, &objdiff), 1);
    EXPECT_EQ(objdiff, 1);
    EXPECT_EQ(mip->x[0], 1.0);
    EXPECT_DOUBLE_EQ(mip->mip_obj, 3.0);
    EXPECT_DOUBLE_EQ(v, 0);
    EXPECT_DOUBLE_EQ(q, 0);

    /* rounding 1.4 to 1 breaks the equality more: the point is kept */
    mip->x[0] = 1.4;
    mip->x[1] = 0.8;
    ASSERT_EQ(mip_check_feas_omodel(model, &v, &q, &nerr, 1, nullptr, nullptr), 1);
    EXPECT_EQ(mip->x[0], 1.4);
    EXPECT_NEAR(v, 0, 1e-12);
    EXPECT_NEAR(q, 0.4, 1e-12);

    /* a bound violation counts */
    mip->x[0] = 1;
    mip->x[1] = 11;
    ASSERT_EQ(mip_check_feas_omodel(model, &v, &q, &nerr, 0, nullptr, nullptr), 1);
    EXPECT_GE(v, 1.0);
}

} // namespace
