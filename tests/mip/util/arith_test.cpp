// Greatest common divisors and two-step roundings.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mip/util/arith.h"

namespace {

TEST(Arith, GcdOfReals)
{
    struct Case {
        double a, b, want;
    };
    const Case cases[] = {
        {6, 4, 2},       {-4, 6, 2},     {0.5, 0.25, 0.25}, {1.5, 2.25, 0.75}, {0.0001, 1, 0.0001},
        {0.00001, 1, 0}, {1.0 / 3, 1, 0}, {2e8, 1, 0},      {2e7, 0.5, 0},     {5, 0, 0},
        {0, 0, 0},       {3, 3, 3},
    };
    for (const Case &c : cases) EXPECT_NEAR(kxgcdf(c.a, c.b, 1e-7), c.want, 1e-12) << c.a << ", " << c.b;
}

TEST(Arith, GcdOfIntsAndStepRoundings)
{
    EXPECT_EQ(kxgcde(-12, 18), 6);
    EXPECT_EQ(kxgcde(7, 0), 7);
    EXPECT_EQ(kxgcde(0, -7), 7);
    EXPECT_EQ(kxgcde(0, 0), 0);

    struct Case {
        double a, b, v, down, up;
    };
    const Case cases[] = {{3, 5, 7, 6, 8}, {0, 5, 12, 10, 15}, {2, 2, 7, 6, 8}};
    for (const Case &c : cases) {
        EXPECT_EQ(kxttngp(c.a, c.b, c.v), c.down) << c.a << ", " << c.b << ", " << c.v;
        EXPECT_EQ(kxttngp_ge(c.a, c.b, c.v), c.up) << c.a << ", " << c.b << ", " << c.v;
    }
    EXPECT_EQ(kxttngp(3, 5, 12), 12);
    EXPECT_EQ(kxttngp_ge(3, 5, 10), 10);
    EXPECT_EQ(kxttngp(0.0001, 1, 20000), 20000);
    EXPECT_EQ(kxttngp(1e-9, 1, 0.5), 0.5);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double refused[][3] = {{-1, 5, 7}, {3, -5, 7}, {3, 5, -7}, {0, 0, 7}};
    for (const auto &r : refused) {
        EXPECT_EQ(kxttngp(r[0], r[1], r[2]), r[2]);
        EXPECT_EQ(kxttngp_ge(r[0], r[1], r[2]), r[2]);
    }
    EXPECT_TRUE(std::isnan(kxttngp(3, 5, nan)));
    EXPECT_EQ(kxttngp(nan, 5, 7), 7);
    EXPECT_EQ(kxttngp_ge(3, nan, 7), 7);
}

/* Every value up to 1000 against a direct search over the combinations. */
TEST(Arith, StepRoundingsAgreeWithBruteForce)
{
    const int steps[][2] = {{3, 5}, {4, 6}, {7, 7}, {0, 9}, {1, 13}, {12, 35}};
    for (const auto &st : steps) {
        const int a = st[0], b = st[1];
        for (int v = 0; v <= 1000; v += 1) {
            double down = -1, up = 1e30;
            for (int i = 0; i * std::max(a, b) <= 2000; ++i)
                for (int j = 0; i * std::max(a, b) + j * std::min(a, b) <= 2000; ++j) {
                    const double t = i * std::max(a, b) + j * std::min(a, b);
                    if (t <= v && t > down) down = t;
                    if (t >= v && t < up) up = t;
                    if (std::min(a, b) == 0) break;
                }
            ASSERT_EQ(kxttngp(a, b, v), down) << a << ", " << b << ", " << v;
            ASSERT_EQ(kxttngp_ge(a, b, v), up) << a << ", " << b << ", " << v;
        }
    }
}

} // namespace
