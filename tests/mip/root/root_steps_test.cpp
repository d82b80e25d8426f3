/* Single steps of the root phase on small models: the homogeneous-equality
 * bound of pure general-integer models and the rows switched by variable
 * upper bounds. */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "mip/root/root_phase_fixture.h"
#include "mip/root/root_internal.h"

namespace {

using rootph::Search;

int int_lb(const bnb &b, int j) { return b.ipdata.ilb[b.ipdata.col2int[j]]; }

mipfx::Dense homogeneous(const std::vector<std::vector<double>> &rows, int n, double lo, double up)
{
    mipfx::Dense d;
    d.cost.assign(n, 1.0);
    d.a = rows;
    d.types.assign(rows.size(), 'E');
    d.rhs.assign(rows.size(), 0.0);
    d.lb.assign(n, lo);
    d.ub.assign(n, up);
    d.vartypes.assign(n, 'I');
    return d;
}

TEST(HomogeneousEqualityBound, Table)
{
    struct Case {
        const char *name;
        std::vector<std::vector<double>> rows;
        int n;
        int col;
        int want_lb;
    };
    auto pad = [](std::vector<double> r, int n) {
        r.resize(n, 0.0);
        return r;
    };
    const std::vector<Case> cases = {
        /* (1, 1, 1) is feasible: the last column keeps its bound */
        {"two free columns in the row", {{2, -1, -1}}, 3, 2, 1},
        /* (2, 1, 1) is feasible */
        {"last column outside the row", {{2, -4, 0}}, 3, 2, 1},
        /* x2 must be even */
        {"raised to the multiple", {{2, -3}}, 2, 1, 2},
        {"rows divided by their gcd", {{4, -6}}, 2, 1, 2},
        {"51 columns skip", {pad({2, -3}, 51)}, 51, 50, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Search s;
        ASSERT_EQ(s.load(homogeneous(c.rows, c.n, 1, 10)), 0);
        homogeneous_equality_bound(&s.b);
        EXPECT_EQ(int_lb(s.b, c.col), c.want_lb);
        EXPECT_EQ(s.model.get()->lower[c.col], 1.0); /* the LP bound stays */
    }
}

/* No feasible point of a random pure general-integer model is cut off, and
 * a lower bound is never lowered. */
TEST(HomogeneousEqualityBound, NeverCutsOffAFeasiblePoint)
{
    std::mt19937 rng(12345);
    int raised = 0;
    for (int trial = 0; trial < 150; ++trial) {
        const int n = 2 + static_cast<int>(rng() % 5);
        const int k = 1 + static_cast<int>(rng() % 2);
        std::vector<std::vector<double>> rows(k, std::vector<double>(n, 0.0));
        for (auto &r : rows)
            for (double &a : r) a = static_cast<double>(static_cast<int>(rng() % 7) - 3);
        std::vector<double> lo(n), up(n);
        for (int j = 0; j < n; ++j) {
            lo[j] = static_cast<double>(rng() % 3);
            up[j] = lo[j] + 2 + static_cast<double>(rng() % (4 - static_cast<int>(lo[j]) + 0));
            if (up[j] > 5) up[j] = 5;
        }
        mipfx::Dense d = homogeneous(rows, n, 0, 5);
        d.lb = lo;
        d.ub = up;
        Search s;
        ASSERT_EQ(s.load(d), 0);
        std::vector<int> before(n);
        for (int j = 0; j < n; ++j) before[j] = int_lb(s.b, j);
        homogeneous_equality_bound(&s.b);
        std::vector<int> after(n);
        for (int j = 0; j < n; ++j) {
            after[j] = int_lb(s.b, j);
            ASSERT_GE(after[j], before[j]);
            if (after[j] > before[j]) ++raised;
        }
        /* enumerate every integer point in the box */
        std::vector<int> x(n);
        std::function<void(int)> walk = [&](int j) {
            if (j == n) {
                for (const auto &r : rows) {
                    double act = 0;
                    for (int t = 0; t < n; ++t) act += r[t] * x[t];
                    if (act != 0) return;
                }
                for (int t = 0; t < n; ++t) ASSERT_GE(x[t], after[t]) << "trial " << trial;
                return;
            }
            for (int v = static_cast<int>(lo[j]); v <= static_cast<int>(up[j]); ++v) {
                x[j] = v;
                walk(j + 1);
            }
        };
        walk(0);
    }
    EXPECT_GT(raised, 0); /* the property is not vacuous */
}

TEST(SwitchedRows, FlagTable)
{
    struct Case {
        const char *name;
        bool w_in_row;
        double s_lb;
        bool want;
    };
    const std::vector<Case> cases = {
        {"all counted columns switched, finite residual", false, 0, true},
        {"a singleton without a finite bound", false, -1e9, false},
        {"a column without switch and two entries joins", true, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        /* x1, x2 switched columns, s a singleton, w a column of two rows */
        mipfx::Dense d;
        d.cost = {1, 1, 0, 0};
        d.a = {{1, 1, 1, c.w_in_row ? 1.0 : 0.0}, {0, 0, 0, 1}};
        d.types = "GL";
        d.rhs = {1, 10};
        d.lb = {0, 0, c.s_lb, 0};
        d.ub = {4, 4, 5, 10};
        d.vartypes = "IICC";
        Search s;
        ASSERT_EQ(s.load(d), 0);
        std::vector<int32_t> sw = {1, 1, 0, 0};
        s.b.vub_switch = sw.data();
        s.b.lpdata.rclass[0] = 16;
        s.b.lpdata.rclass[1] = 0;
        s.b.lpdata.rflag[0] &= ~0x20000;
        mark_switched_rows(&s.b);
        EXPECT_EQ((s.b.lpdata.rflag[0] & 0x20000) != 0, c.want);
        EXPECT_EQ(s.b.lpdata.rflag[1] & 0x20000, 0);
        s.b.vub_switch = nullptr;
    }
}

}  // namespace
