// Generator calls: creation, seeding, integer draws, random orders, disposal
// and draws from several threads.
#include "env/memory.h"
#include "rng_fixture.h"
#include "env/env.h"
#include "stoch/rng.h"
#include "stoch/rng_int.h"
#include "stoch/sampler.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <thread>
#include <vector>

using rngtest::Gen;
using rngtest::test_env;

namespace {

TEST(RngCalls, CreationResolvesKindsAndRefusesOthers) {
    struct Case {
        KXenv env;
        int kind;
        bool made;
    };
    const Case cases[] = {
        {test_env(), -1, true}, {test_env(), 0, true},  {test_env(), 6, true},
        {test_env(), 7, false}, {test_env(), -2, false}, {nullptr, 6, false},
    };
    for (const Case &c : cases) {
        KXrandGen rg = KXcreateRG(c.env, c.kind);
        EXPECT_EQ(rg != nullptr, c.made) << "kind " << c.kind;
        if (rg != nullptr) {
            EXPECT_EQ(kxrg_get_envptr(rg), c.env);
        }
        KXdisposeRG(&rg);
        EXPECT_EQ(rg, nullptr);
    }
    // -1 is the Mersenne Twister: unseeded, it starts like seed 5489.
    Gen dflt(-1), mt(6, 5489);
    EXPECT_EQ(dflt.d(), mt.d());
    EXPECT_EQ(kxrg_get_envptr(nullptr), nullptr);
}

TEST(RngCalls, ThreadParameterLeavesOneState) {
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    ASSERT_NE(env, nullptr);
    int threads = 8, back = 0;
    ASSERT_EQ(KXsetEnvParameter(env, KX_IPARAM_SAMP_NUM_THREADS, &threads), 0);
    ASSERT_EQ(KXgetEnvParameter(env, KX_IPARAM_SAMP_NUM_THREADS, &back), 0);
    ASSERT_EQ(back, 8);
    KXrandGen rg = KXcreateRG(env, -1);
    ASSERT_NE(rg, nullptr);
    EXPECT_EQ(rg->nthreads, 1);
    KXsetRGSeed(rg, 10007);
    EXPECT_EQ(KXgetDoubleRV(rg), 0.1402486558072269);
    KXdisposeRG(&rg);
    KXdeleteEnv(&env);
}

TEST(RngCalls, FailedCreationLeavesNothingAllocated) {
    KXenv env = test_env();
    ASSERT_NE(env, nullptr);
    kxi_test_fail_alloc_from(1);
    KXrandGen rg = KXcreateRG(env, 6);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(rg, nullptr); // the leak checker sees anything left behind
}

TEST(RngCalls, DisposalDeletesTheAttachedSampler) {
    KXenv env = test_env();
    KXrandGen rg = KXcreateRG(env, 6);
    ASSERT_NE(rg, nullptr);
    int err = -1;
    rg->sampler = kxi_sampler_create(env, &err);
    ASSERT_EQ(err, 0);
    ASSERT_NE(env->samplerList, nullptr);
    KXdisposeRG(&rg);
    EXPECT_EQ(rg, nullptr);
    EXPECT_EQ(env->samplerList, nullptr); // unlinked and freed
}

TEST(RngCalls, NullHandlesAreHarmless) {
    KXsetRGSeed(nullptr, 5);
    kxi_set_rg_seed(nullptr, 5);
    EXPECT_EQ(KXgetInitSeed(nullptr), 0);
    EXPECT_EQ(KXgetDoubleRV(nullptr), 0.0);
    EXPECT_EQ(KXgetInt32RV(nullptr, 4, 9), 4);
    KXdisposeRG(nullptr);
    KXrandGen none = nullptr;
    KXdisposeRG(&none);
    int perm[3] = {7, 7, 7};
    kx_randperm(nullptr, 3, perm);
    kx_randIndexOrder(nullptr, 3, perm);
    EXPECT_EQ(perm[0], 7);
}

TEST(RngCalls, SeedingRestartsTheSequenceAndIsRecorded) {
    for (int kind = 0; kind <= 6; ++kind) {
        Gen g(kind);
        EXPECT_EQ(KXgetInitSeed(g.rg), 0) << kind;
        kxi_set_rg_seed(g.rg, 4242);
        EXPECT_EQ(KXgetInitSeed(g.rg), 4242);
        std::vector<double> first;
        for (int k = 0; k < 200; ++k) first.push_back(g.d());
        KXsetRGSeed(g.rg, 99);
        EXPECT_EQ(KXgetInitSeed(g.rg), 99);
        double other = g.d();
        KXsetRGSeed(g.rg, 4242);
        for (int k = 0; k < 200; ++k) ASSERT_EQ(g.d(), first[k]) << "kind " << kind << " draw " << k;
        if (kind != 0) {
            EXPECT_NE(other, first[0]) << kind;
        }
    }
}

TEST(RngCalls, SeedZeroTakesTheClock) {
    for (int kind : {2, 6}) {
        Gen g(kind);
        long before = static_cast<long>(std::time(nullptr));
        KXsetRGSeed(g.rg, 0);
        long after = static_cast<long>(std::time(nullptr));
        int seed = KXgetInitSeed(g.rg);
        EXPECT_GE(seed, before);
        EXPECT_LE(seed, after);
        Gen twin(kind, seed); // the clock value is the seed applied
        for (int k = 0; k < 10; ++k) EXPECT_EQ(g.d(), twin.d());
    }
}

TEST(RngCalls, GeneratorsDoNotShareState) {
    // Interleaved draws from two generators of one seed give each the
    // sequence it gives alone; kind 0 shares the C library's state by design.
    for (int kind = 1; kind <= 6; ++kind) {
        Gen alone(kind, 31);
        std::vector<double> want;
        for (int k = 0; k < 300; ++k) want.push_back(alone.d());
        Gen a(kind, 31), b(kind, 31), c(kind, 32);
        for (int k = 0; k < 300; ++k) {
            ASSERT_EQ(a.d(), want[k]) << kind;
            c.d();
            ASSERT_EQ(b.d(), want[k]) << kind;
        }
    }
}

TEST(RngCalls, IntegerDrawsScaleTheUniformDraw) {
    struct Case {
        int low, high;
    };
    const Case cases[] = {{0, 1}, {1, 6}, {-10, 10}, {0, 1000003}, {-1000, -990}, {0, INT_MAX}};
    for (int kind = 1; kind <= 6; ++kind) {
        for (const Case &c : cases) {
            Gen g(kind, 555), twin(kind, 555);
            double width = static_cast<double>(c.high) - c.low + 1.0;
            for (int k = 0; k < 500; ++k) {
                long long want = c.low + static_cast<long long>(twin.d() * width);
                want = std::min<long long>(want, c.high);
                ASSERT_EQ(g.i(c.low, c.high), want) << kind << " [" << c.low << "," << c.high << "]";
            }
        }
    }
}

TEST(RngCalls, IntegerDrawEdgesStayInRange) {
    // low >= high: low, and nothing is drawn.
    Gen g(6, 10007), twin(6, 10007);
    EXPECT_EQ(g.i(5, 5), 5);
    EXPECT_EQ(g.i(7, 3), 7);
    EXPECT_EQ(g.d(), twin.d());
    // Kind 1 unseeded draws exactly 1.0: the result is high, also at the top
    // of the int range.
    Gen one(1);
    EXPECT_EQ(one.i(3, 9), 9);
    EXPECT_EQ(one.i(INT_MAX - 1, INT_MAX), INT_MAX);
    EXPECT_EQ(one.i(INT_MIN, INT_MAX), INT_MAX);
    // Ranges wider than 2^31 stay inside [low, high] and reach both halves.
    Gen wide(6, 3);
    bool neg = false, pos = false;
    for (int k = 0; k < 1000; ++k) {
        int v = wide.i(INT_MIN, INT_MAX);
        neg = neg || v < 0;
        pos = pos || v > 0;
        int w = wide.i(-2000000000, 2000000000);
        ASSERT_GE(w, -2000000000);
        ASSERT_LE(w, 2000000000);
    }
    EXPECT_TRUE(neg && pos);
}

TEST(RngCalls, RandomPermutationsAndOrders) {
    // n = 1: [1] and nothing drawn; n = 0: untouched.
    Gen g(6, 10007), twin(6, 10007);
    int one[1] = {0};
    kx_randperm(g.rg, 1, one);
    EXPECT_EQ(one[0], 1);
    int untouched[2] = {-5, -5};
    kx_randperm(g.rg, 0, untouched);
    kx_randIndexOrder(g.rg, 0, untouched);
    EXPECT_EQ(untouched[0], -5);
    EXPECT_EQ(g.d(), twin.d());

    for (int n : {2, 7, 100}) {
        Gen a(6, n), b(6, n), c(6, n);
        std::vector<int> perm(n), order(n), want(n);
        kx_randperm(a.rg, n, perm.data());
        // The same exchanges, drawn by hand: partner of position i from i..n.
        for (int k = 0; k < n; ++k) want[k] = k + 1;
        for (int i = 1; i < n; ++i) std::swap(want[i - 1], want[b.i(i, n) - 1]);
        EXPECT_EQ(perm, want) << n;
        kx_randIndexOrder(c.rg, n, order.data());
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        for (int k = 0; k < n; ++k) ASSERT_EQ(sorted[k], k) << n;
        // n draws for an order, n - 1 for a permutation.
        EXPECT_EQ(a.d(), b.d()) << n;
        Gen d(6, n);
        for (int k = 0; k < n; ++k) d.d();
        EXPECT_EQ(c.d(), d.d()) << n;
    }
}

TEST(RngCalls, ConcurrentDrawsShareOneSequence) {
    // Draws from several threads are serialised: together they consume the
    // generator's sequence exactly once.
    for (int kind : {1, 3, 5, 6}) {
        const int threads = 4, per = 20000;
        Gen shared(kind, 2024), twin(kind, 2024);
        std::vector<std::vector<double>> got(threads);
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back([&, t] {
                for (int k = 0; k < per; ++k) got[t].push_back(KXgetDoubleRV(shared.rg));
            });
        for (auto &th : pool) th.join();
        std::vector<double> all, want;
        for (auto &v : got) all.insert(all.end(), v.begin(), v.end());
        for (int k = 0; k < threads * per; ++k) want.push_back(twin.d());
        std::sort(all.begin(), all.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(all, want) << kind;
    }
}

} // namespace
