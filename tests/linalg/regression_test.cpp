#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "env/memory.h"
#include "korva.h"
#include "stoch/f_distribution.h"

namespace {

using Vec = std::vector<double>;

TEST(Regression, ExactAndNoisyFits)
{
    /* An exact line: F infinite, p 0, variance 0. */
    Vec b(1), r(4, 42.0), s(4);
    double b0 = 0;
    ASSERT_EQ(KXregress(4, 1, Vec{1, 3, 5, 7}.data(), Vec{0, 1, 2, 3}.data(), b.data(), &b0, r.data(), s.data()), 0);
    EXPECT_NEAR(b[0], 2.0, 1e-14);
    EXPECT_NEAR(b0, 1.0, 1e-14);
    for (double x : r) EXPECT_NEAR(x, 0.0, 1e-14);
    /* LAPACK's rounding leaves SSE near 1e-30 rather than exactly 0, so F
     * is astronomically large (infinite when SSE is exactly 0). */
    EXPECT_NEAR(s[0], 1.0, 1e-14);
    EXPECT_GT(s[1], 1e25);
    EXPECT_EQ(s[2], 0.0);
    EXPECT_NEAR(s[3], 0.0, 1e-28);

    ASSERT_EQ(KXregress(4, 1, Vec{1, 2, 2, 3}.data(), Vec{1, 2, 3, 4}.data(), b.data(), &b0, r.data(), s.data()), 0);
    EXPECT_NEAR(b[0], 0.6, 1e-14);
    EXPECT_NEAR(b0, 0.5, 1e-14);
    const Vec want_r = {-0.1, 0.3, -0.3, 0.1};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(r[i], want_r[i], 1e-14);
    EXPECT_NEAR(s[0], 0.9, 1e-13);
    EXPECT_NEAR(s[1], 18.0, 1e-11);
    EXPECT_NEAR(s[2], 0.05131670194948623, 1e-13);
    EXPECT_NEAR(s[3], 0.1, 1e-14);

    /* Statistics without a residual array come out the same. */
    Vec s2(4);
    ASSERT_EQ(KXregress(4, 1, Vec{1, 2, 2, 3}.data(), Vec{1, 2, 3, 4}.data(), b.data(), &b0, nullptr, s2.data()), 0);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(s2[i], s[i], 1e-13);

    /* Through the origin: b = sum(xy)/sum(x^2) = 23/30, d = m - k - 1, centred SST. */
    ASSERT_EQ(KXregress(4, 1, Vec{1, 2, 2, 3}.data(), Vec{1, 2, 3, 4}.data(), b.data(), nullptr, r.data(), s.data()), 0);
    EXPECT_NEAR(b[0], 23.0 / 30.0, 1e-14);
    const Vec y = {1, 2, 2, 3};
    double sse = 0;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(r[i], y[i] - b[0] * (i + 1), 1e-14);
        sse += r[i] * r[i];
    }
    EXPECT_NEAR(s[0], 1.0 - sse / 2.0, 1e-13);
    EXPECT_NEAR(s[3], sse / 2.0, 1e-14);
}

TEST(Regression, DegenerateStatisticsAndRankDeficiency)
{
    Vec b(2, 42.0), r(3), s(4);
    double b0 = 0;
    /* Intercept only (k 0): F and p have no meaning. */
    ASSERT_EQ(KXregress(3, 0, Vec{1, 2, 6}.data(), nullptr, nullptr, &b0, r.data(), s.data()), 0);
    EXPECT_NEAR(b0, 3.0, 1e-14);
    EXPECT_TRUE(std::isnan(s[1]) && std::isnan(s[2]));
    /* d = m - k - 1 = 0: F, p and the variance have no meaning. */
    ASSERT_EQ(KXregress(3, 2, Vec{1, 2, 6}.data(), Vec{1, 0, 0, 1, 1, 1}.data(), b.data(), &b0, r.data(), s.data()), 0);
    EXPECT_TRUE(std::isnan(s[1]) && std::isnan(s[2]) && std::isnan(s[3]));
    /* Constant y: SST = 0. */
    ASSERT_EQ(KXregress(3, 1, Vec{2, 2, 2}.data(), Vec{1, 2, 3}.data(), b.data(), &b0, r.data(), s.data()), 0);
    EXPECT_TRUE(std::isnan(s[0]));
    /* A regressor column of zeros: rank deficient, b untouched. */
    b.assign(2, 42.0);
    EXPECT_EQ(KXregress(3, 2, Vec{1, 2, 6}.data(), Vec{0, 1, 0, 2, 0, 4}.data(), b.data(), nullptr, r.data(), s.data()),
              KXERR_SINGULAR_MATRIX);
    EXPECT_EQ(b, Vec(2, 42.0));
    /* Each allocation failing in turn: 2001, nothing written. */
    for (uint64_t k = 1;; ++k) {
        b.assign(2, 42.0);
        kxi_test_fail_alloc_from(k);
        const int rc = KXregress(3, 1, Vec{1, 2, 6}.data(), Vec{1, 2, 3}.data(), b.data(), &b0, nullptr, s.data());
        kxi_test_fail_alloc_from(0);
        if (rc == 0) break;
        EXPECT_EQ(rc, KXERR_OUT_OF_MEMORY);
        EXPECT_EQ(b[0], 42.0);
    }
}

TEST(Regression, FDistribution)
{
    double p = 42.0;
    ASSERT_EQ(KXcalcCdfFDist(&p, 3, 2, 2), 0);
    EXPECT_NEAR(p, 0.75, 1e-15);
    ASSERT_EQ(KXcalcCdfFDist(&p, 18, 1, 2), 0);
    EXPECT_NEAR(p, std::sqrt(0.9), 1e-15);
    ASSERT_EQ(KXcalcCdfFDist(&p, -1, 2, 2), 0);
    EXPECT_EQ(p, 0.0);
    ASSERT_EQ(KXcalcCdfFDist(&p, std::numeric_limits<double>::infinity(), 2, 2), 0);
    EXPECT_EQ(p, 1.0);
    /* Large degrees of freedom (the other branch of the fraction): the
     * median of F(50, 50) is 1. */
    ASSERT_EQ(KXcalcCdfFDist(&p, 1.0, 50, 50), 0);
    EXPECT_NEAR(p, 0.5, 1e-14);
    p = 42.0;
    EXPECT_EQ(KXcalcCdfFDist(&p, 1, 2, 0), KXERR_INVALID_DISTRIBUTION_PARAMS);
    EXPECT_EQ(KXcalcCdfFDist(&p, 1, -1, 2), KXERR_INVALID_DISTRIBUTION_PARAMS);
    EXPECT_EQ(p, 42.0);
}

}  // namespace
