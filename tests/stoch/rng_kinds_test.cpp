// Exact sequences of the seven generator kinds.
#include "rng_fixture.h"
#include "stoch/rng_int.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

using rngtest::Gen;

namespace {

constexpr double kTwoToMinus32 = 1.0 / 4294967296.0;

TEST(RngKinds, KnownFirstValues) {
    struct Case {
        int kind;
        bool seeded;
        int seed;
        std::vector<double> want;
    };
    const Case cases[] = {
        {6, true, 10007, {0.1402486558072269, 0.8752795313484967, 0.6983431733679026}},
        {6, true, 10007, {602363390 * kTwoToMinus32}},
        {6, false, 0, {0.8147236919030547}}, // seeds itself with 5489
        {2, true, 1, {742938285 * 4.656612875e-10, 1710921057 * 4.656612875e-10}},
        {2, true, 2147483647, {0.0, 0.0, 0.0, 0.0}},
        {1, false, 0, {1.0, 1.0, 1.0, 1.0}}, // all-zero state
        {2, false, 0, {0.0, 0.0, 0.0}},
        {4, false, 0, {0.0, 0.0, 0.0}},
        {5, false, 0, {0.0, 0.0, 0.0}},
    };
    for (const Case &c : cases) {
        Gen g(c.kind);
        ASSERT_NE(g.rg, nullptr);
        if (c.seeded) KXsetRGSeed(g.rg, c.seed);
        for (size_t k = 0; k < c.want.size(); ++k)
            EXPECT_EQ(g.d(), c.want[k]) << "kind " << c.kind << " seed " << c.seed << " draw " << k;
    }
}

TEST(RngKinds, MersenneTwisterMatchesReferenceEngine) {
    for (int seed : {1, 10007, 5489, -1, 2147483647, 424242}) {
        Gen g(6, seed);
        std::mt19937 ref(static_cast<uint32_t>(seed));
        for (int k = 0; k < 100000; ++k) {
            double want = static_cast<double>(ref()) * kTwoToMinus32;
            ASSERT_EQ(g.d(), want) << "seed " << seed << " draw " << k;
        }
    }
    // Unseeded equals seeded with 5489 throughout.
    Gen a(6), b(6, 5489);
    for (int k = 0; k < 2000; ++k) ASSERT_EQ(a.d(), b.d()) << k;
}

TEST(RngKinds, CombinedRecursiveSeedingRule) {
    struct Case {
        int seed;
        double slots[6];
    };
    const Case cases[] = {
        {1, {2, 1, 1, 0, 32768, 1}},
        {100000, {2, 16, 1, 3, 55574528, 1}},
        {67108865, {2, 26, 1, 0, 32768, 1}}, // 1 + 2^-26 after the scaling
        {-1, {2, 41, 1, 8388608, 1, 6}}, // 2^64 / 2^26 = 2^38
    };
    for (const Case &c : cases) {
        Gen g(1, c.seed);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(g.rg->k1_slots[i], c.slots[i]) << c.seed << " slot " << i;
        EXPECT_EQ(g.rg->k1_phase, 0.0);
    }
}

// The combined recursive generator in exact integer arithmetic.
struct Mrg {
    int64_t x[3], y[3]; // oldest .. newest
    double next() {
        const int64_t m1 = 4294967087, m2 = 4294944443;
        int64_t p1 = ((1403580 * x[1] - 810728 * x[0]) % m1 + m1) % m1;
        int64_t p2 = ((527612 * y[2] - 1370589 * y[0]) % m2 + m2) % m2;
        x[0] = x[1]; x[1] = x[2]; x[2] = p1;
        y[0] = y[1]; y[1] = y[2]; y[2] = p2;
        int64_t d = p1 - p2;
        if (d <= 0) d += m1;
        return static_cast<double>(d) / 4294967087.0;
    }
};

TEST(RngKinds, CombinedRecursiveEqualsExactArithmetic) {
    for (int seed : {1, 12345, -7, 67108865, 2147483647, 100000}) {
        Gen g(1, seed);
        const double *s = g.rg->k1_slots;
        Mrg ref{{(int64_t)s[4], (int64_t)s[2], (int64_t)s[0]}, {(int64_t)s[5], (int64_t)s[3], (int64_t)s[1]}};
        for (int k = 0; k < 100000; ++k) ASSERT_EQ(g.d(), ref.next()) << "seed " << seed << " draw " << k;
    }
}

TEST(RngKinds, ShuffledCongruentialUnseededUsesSecondComponentOnly) {
    const int64_t m2 = 2147483399;
    int64_t z1 = (40692LL * 123456789) % m2;
    int64_t z2 = (40692LL * z1) % m2;
    Gen g(3);
    EXPECT_EQ(g.d(), static_cast<double>(2147483562 - z1) * 4.656613057391769e-10);
    EXPECT_EQ(g.d(), static_cast<double>(2147483562 - z2) * 4.656613057391769e-10);
}

TEST(RngKinds, StandardLibraryKindFollowsRand) {
    Gen g(0, 777);
    std::vector<double> got;
    for (int k = 0; k < 5; ++k) got.push_back(g.d());
    std::srand(777);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(got[k], std::rand() / 2147483647.0) << k;
}

TEST(RngKinds, SignOfSeedMattersOnlyForKinds1256) {
    for (int kind = 1; kind <= 6; ++kind) {
        for (int s : {1, 17, 99991, 2147483647}) {
            Gen a(kind, s), b(kind, -s);
            bool same = true;
            for (int k = 0; k < 60; ++k) same = same && a.d() == b.d();
            EXPECT_EQ(same, kind == 3 || kind == 4) << "kind " << kind << " seed " << s;
        }
    }
}

TEST(RngKinds, DrawsStayInTheirRanges) {
    struct Case {
        int kind;
        double lo, hi;
        bool lo_closed, hi_closed;
    };
    const Case cases[] = {
        {1, 0.0, 1.0, false, true},
        {2, 0.0, 1.0, true, false}, // seed -2 reaches the degenerate state 2147483647
        {3, 0.0, 0.99999988, false, true},
        {4, 0.0, 1.0, true, false},  {5, 0.0, 1.0, true, false},  {6, 0.0, 1.0, true, false},
    };
    for (const Case &c : cases) {
        for (int seed : {1, 3, 2147483646, -1, -2, -4, -2147483647 - 1, 65536, 987654321}) {
            Gen g(c.kind, seed);
            for (int k = 0; k < 20000; ++k) {
                double u = g.d();
                ASSERT_TRUE(c.lo_closed ? u >= c.lo : u > c.lo) << c.kind << " " << seed << " " << u;
                ASSERT_TRUE(c.hi_closed ? u <= c.hi : u < c.hi) << c.kind << " " << seed << " " << u;
            }
        }
    }
}

TEST(RngKinds, SubtractiveKindsGiveTheirGrid) {
    Gen g4(4, 31337);
    for (int k = 0; k < 1000; ++k) {
        double v = g4.d() * 1e9;
        ASSERT_NEAR(v, std::round(v), 1e-5) << k;
    }
}

} // namespace
