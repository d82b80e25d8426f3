/* Objective bounds raised onto the values integer solutions can reach, and
 * the bound of the other trees. */
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <set>

#include "mip/branch/branching.h"

namespace {

struct Rec {
    bnb b{};
    Rec(double step, double base = 0.0)
    {
        b.lpdata.objsign = 1.0;
        b.lpdata.objconst = base;
        b.obj_step = step > 0 ? step * 0.9 : 0.0;
        b.obj_step_exact = step;
        b.tol.int_tol = 1e-6; /* the tolerance is max(int_tol, 1e-4) */
    }
};

TEST(ObjectiveBounds, StepTable)
{
    struct Case {
        double step, v, local, global;
    };
    const Case cases[] = {
        {2.5, 3.1, 5.0, 3.1},         {2.5, 5.0, 5.0, 5.0},         {2.5, 2.5, 2.5, 2.5},
        {2.5, -3.1, -2.5, -3.1},      {2.5, -2.50001, -2.5, -2.5},  {2.5, -2.6, -2.5, -2.6},
        {0.0015, 3.1, 3.1, 3.1},      {3e6, 3.1, 3.1, 3.1},         {2.5, 2e8, 2e8, 2e8},
        {0.0, 3.1, 3.1, 3.1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " v " << c.v);
        Rec r(c.step);
        EXPECT_DOUBLE_EQ(bnb_local_bound_obj(&r.b, c.v), c.local);
        EXPECT_DOUBLE_EQ(bnb_global_bound_obj(&r.b, c.v), c.global);
    }
    /* far from the base: unchanged */
    Rec far(2.5, -1.5e8);
    EXPECT_DOUBLE_EQ(bnb_local_bound_obj(&far.b, 3.1), 3.1);
    EXPECT_DOUBLE_EQ(bnb_local_bound_obj_objstep(&far.b, 3.1, 2.5), 3.1);
    Rec base(0.0, 1.0);
    EXPECT_DOUBLE_EQ(bnb_local_bound_obj_objstep(&base.b, 3.1, 2.5), 3.5);
    EXPECT_DOUBLE_EQ(bnb_local_bound_obj_objstep(&base.b, 3.1, 0.0015), 3.1);
}

TEST(ObjectiveBounds, NeverAboveTheNextReachableValue)
{
    /* integer costs over small boxes: every reachable objective value is
     * listed and the raised bound must not pass the smallest one at or
     * above v */
    std::mt19937 rng(5);
    for (int t = 0; t < 200; ++t) {
        const int n = 3;
        int c[n];
        int g = 0;
        for (int &ci : c) {
            ci = std::uniform_int_distribution<int>(-6, 6)(rng) * 2;
            g = std::gcd(g, std::abs(ci));
        }
        if (g == 0) continue;
        std::set<double> reach;
        for (int x0 = -3; x0 <= 3; ++x0)
            for (int x1 = -3; x1 <= 3; ++x1)
                for (int x2 = -3; x2 <= 3; ++x2) reach.insert(c[0] * x0 + c[1] * x1 + c[2] * x2 + 0.5);
        Rec r(g, 0.5);
        for (int q = 0; q < 20; ++q) {
            const double v = std::uniform_real_distribution<double>(-60, 60)(rng);
            const auto it = reach.lower_bound(v - 1e-9);
            if (it == reach.end()) continue;
            EXPECT_LE(bnb_local_bound_obj(&r.b, v), *it + 1e-9) << "v " << v << " step " << g;
            EXPECT_GE(bnb_local_bound_obj(&r.b, v), v);
        }
    }
}

TEST(ObjectiveBounds, OtherTrees)
{
    bnb b{};
    b.lpdata.objsign = -1.0;
    b.lpdata.objconst = 2.0;
    EXPECT_EQ(bnb_cal_non_tree_objbound(&b, 0), 0.0);
    double bounds[3] = {1.0, 10.0, 100.0};
    b.parts.n_parts = 3;
    b.parts.part_bound = bounds;
    b.parts.part_fixed_obj = 3.0;
    EXPECT_DOUBLE_EQ(bnb_cal_non_tree_objbound(&b, 1), -5.0 + 1.0 + 100.0);
    b.parts.part_bound = nullptr;
}

}  // namespace
