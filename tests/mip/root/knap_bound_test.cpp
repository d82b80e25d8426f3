/* The knapsack objective bound: its gates, change_var, and on random
 * small pure-binary knapsack models (equality rows among them, with
 * costed columns outside them) the cutoff never excludes the enumerated
 * optimum and an installed first incumbent is feasible. */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "mip/bnb/bnb_incumbent.h"
#include "root_fixture.h"

namespace {

struct Enum {
    bool feasible = false;
    double best = 0;
};

Enum enumerate(const mipfx::Dense &d)
{
    const int n = static_cast<int>(d.cost.size());
    Enum e;
    for (int mask = 0; mask < (1 << n); ++mask) {
        bool ok = true;
        for (size_t i = 0; i < d.a.size() && ok; ++i) {
            double act = 0;
            for (int j = 0; j < n; ++j) act += d.a[i][j] * ((mask >> j) & 1);
            const char t = d.types[i];
            if (t == 'L') ok = act <= d.rhs[i] + 1e-9;
            else if (t == 'G') ok = act >= d.rhs[i] - 1e-9;
            else if (t == 'E') ok = std::fabs(act - d.rhs[i]) < 1e-9;
        }
        if (!ok) continue;
        double obj = 0;
        for (int j = 0; j < n; ++j) obj += d.cost[j] * ((mask >> j) & 1);
        if (!e.feasible || d.sense * obj < d.sense * e.best) e.best = obj;
        e.feasible = true;
    }
    return e;
}

mipfx::Dense random_model(std::mt19937 &rng)
{
    std::uniform_int_distribution<int> nd(3, 12), md(1, 3), coef(1, 9), cost(-9, 9), pick(0, 3);
    mipfx::Dense d;
    const int n = nd(rng), m = md(rng);
    d.sense = pick(rng) == 0 ? -1 : 1;
    d.cost.resize(n);
    for (int j = 0; j < n; ++j) d.cost[j] = cost(rng);
    d.lb.assign(n, 0);
    d.ub.assign(n, 1);
    d.vartypes.assign(n, 'B');
    for (int i = 0; i < m; ++i) {
        std::vector<double> row(n, 0.0);
        const bool eq = pick(rng) == 0, whole = pick(rng) < 2;
        double sum = 0, subset = 0;
        for (int j = 0; j < n; ++j) {
            if (eq && !whole && pick(rng) == 0) continue;
            sum += row[j] = coef(rng);
            if (pick(rng) < 2) subset += row[j];
        }
        d.a.push_back(row);
        d.types.push_back(eq ? 'E' : 'L');
        d.rhs.push_back(eq ? subset : std::floor(sum / 2));
    }
    return d;
}

TEST(RootKnapBound, GatesAndChangeVar)
{
    mipfx::Dense d;
    d.cost = {1, 2, 3};
    d.a = {{1, 1, 0}};
    d.types = "L";
    d.rhs = {1};
    d.lb = {0, 0, 0};
    d.ub = {1, 1, 1};
    d.vartypes = "BBB";
    {
        /* an incumbent already: untouched */
        rootfx::Loaded L(d);
        L.b.knap_rows = nullptr;
        L.b.n_knap_rows = 1;
        L.b.prune_obj = 3;
        int out = 5;
        EXPECT_EQ(bnb_bound_knap_obj(&L.b, &out), 0);
        EXPECT_EQ(out, 0);
        L.b.n_knap_rows = 0;
    }
    {
        /* a column without entries always moves; an entry that would break
         * its row does not */
        rootfx::Loaded L(d);
        double x[3] = {0, 0, 0}, slacks[1] = {1};
        EXPECT_EQ(change_var(&L.b, x, slacks, 2, 1e-7, 1.0), 1);
        EXPECT_EQ(x[2], 1.0);
        EXPECT_EQ(change_var(&L.b, x, slacks, 0, 1e-7, 1.0), 1);
        EXPECT_EQ(slacks[0], 0.0);
        EXPECT_EQ(change_var(&L.b, x, slacks, 1, 1e-7, 1.0), 0);
        EXPECT_EQ(x[1], 0.0);
        EXPECT_EQ(slacks[0], 0.0);
    }
}

TEST(RootKnapBound, CutoffNeverExcludesTheOptimum)
{
    std::mt19937 rng(20261217);
    int cutoffs = 0;
    for (int t = 0; t < 60; ++t) {
        const mipfx::Dense d = random_model(rng);
        const Enum e = enumerate(d);
        rootfx::Loaded L(d);
        const int rc = bnb_init_solve(&L.b);
        EXPECT_EQ(rc, 0);
        const double s = d.sense;
        if (L.b.strat.use_cutoff_obj && e.feasible) {
            ++cutoffs;
            EXPECT_LT(s * e.best, s * L.b.strat.cutoff_obj) << "model " << t;
        }
        if (L.b.search_status == 3) {
            ASSERT_TRUE(e.feasible);
            EXPECT_GE(s * L.b.best_obj, s * e.best - 1e-9);
        }
    }
    EXPECT_GT(cutoffs, 0);
}

}  // namespace
