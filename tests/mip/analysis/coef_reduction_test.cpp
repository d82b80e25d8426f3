/* Coefficient reduction: the integer points of the model survive, the
 * search's copies stay in step with the working model (also when the
 * model refuses a change), and the step rules of the integer phase. */
#include <gtest/gtest.h>

#include <random>

#include "analysis_fixture.h"
#include "enum_check.h"
#include "mip/analysis/analysis_int.h"
#include "mip/tighten/enum_support.h"

extern "C" void kxi_test_refuse_coef_calls(int count);

namespace {

using anafx::Loaded;

int reduce(bnb &b)
{
    std::vector<int> iw(64);
    std::vector<double> dw(64);
    return bnb_try_coef_reduction(&b, b.col_lb, b.col_ub, b.row_rhs, iw.data(), 64, dw.data(), 64);
}

/* Integer columns in [0, 1..5] under rows with coefficients large against
 * the bounds, so that rows have slack to take out. */
mipfx::Dense random_model(std::mt19937 &rng)
{
    const int n = 3 + static_cast<int>(rng() % 4);
    const int m = 2 + static_cast<int>(rng() % 4);
    mipfx::Dense d;
    d.lb.assign(n, 0);
    for (int j = 0; j < n; ++j) {
        d.cost.push_back(static_cast<double>(static_cast<int>(rng() % 9) - 3));
        d.ub.push_back(1 + static_cast<double>(rng() % (j % 2 ? 5 : 1)));
    }
    d.vartypes.assign(n, 'I');
    for (int i = 0; i < m; ++i) {
        std::vector<double> a(n, 0.0);
        double maxact = 0;
        for (int j = 0; j < n; ++j) {
            if (rng() % 3 == 0) continue;
            a[j] = static_cast<double>(static_cast<int>(rng() % 41) - 12);
            maxact += std::fabs(a[j]) * d.ub[j];
        }
        d.a.push_back(a);
        const int t = static_cast<int>(rng() % 5);
        d.types += t < 2 ? 'L' : t < 4 ? 'G' : 'E';
        d.rhs.push_back(std::floor(static_cast<double>(static_cast<int>(rng() % 100) - 30) / 100.0 * maxact));
    }
    return d;
}

TEST(CoefReduction, IntegerPointsSurviveAndCopiesAgree)
{
    std::mt19937 rng(2050);
    int changed = 0, refused = 0;
    for (int trial = 0; trial < 250; ++trial) {
        const mipfx::Dense d = random_model(rng);
        const auto pts = enumfx::feasible_points(d, anafx::int_bounds(d.lb), anafx::int_bounds(d.ub));
        Loaded L(d);
        if (trial % 4 == 0) {
            kxi_test_refuse_coef_calls(1);
            ++refused;
        }
        const int r = reduce(L.b);
        kxi_test_refuse_coef_calls(0);
        if (r) ++changed;
        ASSERT_TRUE(anafx::copies_agree(L.b)) << "trial " << trial;
        for (const auto &p : pts) ASSERT_TRUE(anafx::feasible_now(L.model, p.x)) << "trial " << trial;
        EXPECT_TRUE(L.scratch_clear());
    }
    EXPECT_GT(changed, 10);
    EXPECT_GT(refused, 0);
}

TEST(CoefReduction, IntegerPhaseSteps)
{
    struct Case {
        const char *name;
        double a, c, rhs; /* row a x + c y <= rhs, x binary, y continuous in [0, 1] */
        double want_a;    /* x's coefficient afterwards (0: deleted) */
        bool unsafe;      /* row flag 2 afterwards */
        int result;
    };
    const Case cases[] = {
        {"large step cut back to 1e6", 5e6, 1, 5e6, 4e6, false, 1},
        {"above 1e8 reduced below", 2e8, 5000, 2e8, 5000, true, 1},
        {"redundant term deleted", 2, 1, 3, 0, false, 2},
    };
    for (const Case &c : cases) {
        mipfx::Dense d;
        d.cost = {1, 1};
        d.a = {{c.a, c.c}};
        d.types = "L";
        d.rhs = {c.rhs};
        d.lb = {0, 0};
        d.ub = {1, 1};
        d.vartypes = "BC";
        Loaded L(d);
        L.row_class(0, 2);
        EXPECT_EQ(reduce(L.b), c.result) << c.name;
        EXPECT_DOUBLE_EQ(bnb_model_coef(&L.b, 0, 0), c.want_a) << c.name;
        EXPECT_EQ((L.b.lpdata.rflag[0] & LPD_RF_UNSAFE) != 0, c.unsafe) << c.name;
        EXPECT_TRUE(anafx::copies_agree(L.b)) << c.name;
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 2; ++y)
                EXPECT_EQ(anafx::feasible_now(L.model, {x, y}), c.a * x + c.c * y <= c.rhs) << c.name;
    }
}

TEST(CoefReduction, FixedColumnsAndEqualitiesAreLeft)
{
    mipfx::Dense d;
    d.cost = {1, 1};
    d.a = {{2, 1}, {7, 1}};
    d.types = "EL";
    d.rhs = {2, 8};
    d.lb = {0, 0};
    d.ub = {1, 1};
    d.vartypes = "II";
    Loaded L(d);
    L.b.ipdata.ilb[L.b.ipdata.col2int[0]] = L.b.ipdata.iub[L.b.ipdata.col2int[0]] = 1;
    reduce(L.b);
    EXPECT_DOUBLE_EQ(bnb_model_coef(&L.b, 0, 0), 2);
    EXPECT_DOUBLE_EQ(bnb_model_coef(&L.b, 0, 1), 7);
    EXPECT_DOUBLE_EQ(bnb_model_coef(&L.b, 1, 0), 1);
}

}  // namespace

namespace {

/* x1 + x2 <= b1 (or x1 <= b1) bounds the group that x1 + x2 <= 20 y
 * switches: the big-M shrinks to the bound only when the bounding row
 * holds every member of the group. */
TEST(CoefReduction, BigMPairs)
{
    struct Case {
        const char *name;
        std::vector<double> r1;
        double want;
    };
    const Case cases[] = {
        {"group bounded", {1, 1, 0}, -5},
        {"a member missing from the bounding row", {1, 0, 0}, -20},
        {"a member with a negative coefficient", {1, -1, 0}, -20},
    };
    for (const Case &c : cases) {
        mipfx::Dense d;
        d.cost = {1, 1, 1};
        d.a = {c.r1, {1, 1, -20}};
        d.types = "LL";
        d.rhs = {5, 0};
        d.lb = {0, 0, 0};
        d.ub = {10, 10, 1};
        d.vartypes = "CCB";
        Loaded L(d);
        ASSERT_EQ(IntCalloc(&L.b.bigm_pairs, 2, __FILE__, __LINE__), 0);
        L.b.bigm_pairs[0] = 0;
        L.b.bigm_pairs[1] = 1;
        L.b.n_bigm_pairs = 1;
        reduce(L.b);
        EXPECT_DOUBLE_EQ(bnb_model_coef(&L.b, 2, 1), c.want) << c.name;
        EXPECT_TRUE(anafx::copies_agree(L.b)) << c.name;
        EXPECT_TRUE(L.scratch_clear()) << c.name;
    }
}

}  // namespace
