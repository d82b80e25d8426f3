// Exact knapsack: the core on hand-made item sets, the general entry's
// complementing, work areas, statuses and time checks, and a comparison
// with exhaustive enumeration on seeded random rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "env/memory.h"
#include "korva.h"
#include "mip/util/bnb_timelapsed.h"
#include "mip/util/knapsack.h"

namespace {

class Knap : public ::testing::Test {
protected:
    void SetUp() override
    {
        int rc = 0;
        env = KXcreateEnv(&rc, nullptr);
        ASSERT_NE(env, nullptr);
        m = KXcreateModel(env, &rc);
        ASSERT_NE(m, nullptr);
    }
    void TearDown() override
    {
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }

    struct Core {
        int rc = 0;
        double value = 0, bound = 0;
        std::vector<int> amount, list;
    };
    /* Core call over every id of the arrays, with a state limit. */
    Core core(const std::vector<double> &w, const std::vector<double> &p, const std::vector<int> *up, double cap,
              int limit, std::vector<int> list = {})
    {
        Core c;
        const int n = static_cast<int>(w.size());
        if (list.empty())
            for (int j = 0; j < n; ++j) list.push_back(j);
        c.amount.assign(n, -9);
        std::vector<double> dw(2 * static_cast<size_t>(limit));
        std::vector<int> iw(2 * static_cast<size_t>(limit));
        c.rc = kxknap(m, static_cast<int>(list.size()), w.data(), p.data(), up ? up->data() : nullptr, list.data(), cap,
                      -2, 1e-7, 1e-6, c.amount.data(), &c.value, &c.bound, limit, dw.data(), iw.data(),
                      lt_get_cputime());
        c.list = list;
        return c;
    }

    KXenv env = nullptr;
    KXmodel m = nullptr;
};

std::vector<int> sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

/* Best profit by enumeration, with amounts 0..up (or 0..1). */
double brute(const std::vector<double> &w, const std::vector<double> &p, const std::vector<int> *up, double cap)
{
    const int n = static_cast<int>(w.size());
    std::vector<int> x(n, 0);
    double best = 0;
    for (;;) {
        double tw = 0, tp = 0;
        for (int j = 0; j < n; ++j) tw += w[j] * x[j], tp += p[j] * x[j];
        if (tw <= cap + 1e-9 && tp > best) best = tp;
        int j = 0;
        while (j < n && x[j] == (up ? (*up)[j] : 1)) x[j++] = 0;
        if (j == n) break;
        ++x[j];
    }
    return best;
}

TEST_F(Knap, CoreCases)
{
    // nothing to take: an empty list, no positive profit
    Core c = core({}, {}, nullptr, 10, 50);
    EXPECT_EQ(c.rc, 0);
    EXPECT_EQ(c.value, 0);
    c = core({2, 3}, {0, -1}, nullptr, 10, 50);
    EXPECT_EQ(c.value, 0);
    EXPECT_EQ(c.amount, (std::vector<int>{0, 0}));
    EXPECT_EQ(sorted(c.list), (std::vector<int>{0, 1}));

    // every item fits at its bound
    const std::vector<int> up{2, 3};
    c = core({2, 1}, {3, 1}, &up, 100, 50);
    EXPECT_EQ(c.value, 9);
    EXPECT_EQ(c.bound, 9);
    EXPECT_EQ(c.amount, (std::vector<int>{2, 3}));

    // critical item first with greedy profit equal to the bound: the answer
    // comes before any state is made (a limit of 2 would stop the programme)
    c = core({5}, {5}, nullptr, 0, 2);
    EXPECT_EQ(c.value, 0);
    EXPECT_EQ(c.amount, (std::vector<int>{0}));

    // a kept-item count reaching the limit
    c = core({1, 1, 1}, {1, 2, 3}, nullptr, 1, 3);
    EXPECT_EQ(c.value, -1);
    EXPECT_EQ(sorted(c.list), (std::vector<int>{0, 1, 2}));

    // a negative capacity admits no selection
    c = core({1, 2}, {1, 1}, nullptr, -1, 50);
    EXPECT_EQ(c.value, -1);

    // exchange: one unit of the cheap earlier item A (weight 3) makes room
    // for the critical item K, and the freed residual takes the tail item C
    //              A  D  K    C
    c = core({3, 5, 5, 1}, {4, 6, 5.5, 0.6}, nullptr, 11, 200);
    EXPECT_NEAR(c.value, 12.1, 1e-12);
    EXPECT_EQ(c.amount, (std::vector<int>{0, 1, 1, 1}));
}

TEST_F(Knap, OrderedKeysSkipTheSortAndMultiplicitiesSplitInPowers)
{
    const std::vector<double> w{2, 3, 4, 5, 9}, p{5, 6, 7, 8, 9}; // descending ratios
    (void)kxi_test_knap_sorts(1);
    const Core a = core(w, p, nullptr, 10, 200);
    EXPECT_EQ(kxi_test_knap_sorts(1), 0);
    const Core b = core(w, p, nullptr, 10, 200, {4, 2, 0, 3, 1});
    EXPECT_EQ(kxi_test_knap_sorts(1), 1);
    EXPECT_EQ(a.value, b.value);
    EXPECT_EQ(a.amount, b.amount);
    EXPECT_EQ(a.value, brute(w, p, nullptr, 10));

    auto parts = [](int u) {
        std::vector<int> v;
        for (int t = 0; kxknap_part(u, t) > 0; ++t) v.push_back(kxknap_part(u, t));
        return v;
    };
    EXPECT_EQ(parts(5), (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(parts(8), (std::vector<int>{1, 2, 4, 1}));
    EXPECT_EQ(parts(1), (std::vector<int>{1}));
    EXPECT_TRUE(parts(0).empty());
}

std::string dump(const std::vector<double> &w, const std::vector<double> &p, const std::vector<int> &up, bool b,
                 double cap)
{
    std::string s = "\ncap " + std::to_string(cap);
    for (size_t j = 0; j < w.size(); ++j)
        s += "\n w " + std::to_string(w[j]) + " p " + std::to_string(p[j]) + " u " + std::to_string(b ? up[j] : 1);
    return s;
}

/* Random item sets, some dropped by the filter (ids beyond the kept count
 * are then set aside too): the value matches enumeration, the amounts
 * realise it within the capacity, and the list keeps its ids. */
TEST_F(Knap, CoreAgreesWithEnumeration)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> U(0.5, 10);
    for (int it = 0; it < 400; ++it) {
        const int n = 1 + it % 9;
        const bool bounded = it % 2;
        std::vector<double> w(n), p(n);
        std::vector<int> up(n);
        for (int j = 0; j < n; ++j) {
            w[j] = std::round(U(rng) * 4) / 4;
            p[j] = (it % 5 == 0 && j % 3 == 0) ? 0.0 : std::round(U(rng) * 4) / 4;
            up[j] = 1 + static_cast<int>(rng() % 3);
        }
        const double cap = std::round(U(rng) * n * (bounded ? 4 : 2)) / 4;
        const Core c = core(w, p, bounded ? &up : nullptr, cap, 2000);
        ASSERT_EQ(c.rc, 0);
        ASSERT_NEAR(c.value, brute(w, p, bounded ? &up : nullptr, cap), 1e-9) << "instance " << it << dump(w, p, up, bounded, cap);
        double tw = 0, tp = 0;
        for (int j = 0; j < n; ++j) {
            ASSERT_GE(c.amount[j], 0);
            ASSERT_LE(c.amount[j], bounded ? up[j] : 1);
            tw += w[j] * c.amount[j];
            tp += p[j] * c.amount[j];
        }
        EXPECT_LE(tw, cap + 1e-6);
        EXPECT_NEAR(tp, c.value, 1e-9) << "instance " << it;
        std::vector<int> ids(n);
        for (int j = 0; j < n; ++j) ids[j] = j;
        EXPECT_EQ(sorted(c.list), ids);
    }
}

TEST_F(Knap, StateLimit)
{
    std::mt19937 rng(3);
    std::vector<double> w(30), p(30);
    for (int j = 0; j < 30; ++j) {
        w[j] = 1 + (rng() % 1000) / 37.0;
        p[j] = w[j] * (1 + (rng() % 100) / 1000.0);
    }
    double cap = 0;
    for (double x : w) cap += x / 2;
    EXPECT_EQ(core(w, p, nullptr, cap, 40).value, -1);
    EXPECT_GT(core(w, p, nullptr, cap, 200000).value, 0);
}

struct Row {
    int sense = 1;
    std::vector<double> coef, cost;
    std::vector<int> up;
    bool bounded = false;
    double rhs = 0;
};

struct Answer {
    int rc = 0, status = -1;
    double obj = 0;
    std::vector<double> x;
};

Answer solve(KXmodel m, const Row &r, int dsize, int isize, double time_limit = -2, double captol = 1e-7)
{
    const int n = static_cast<int>(r.coef.size());
    Answer a;
    a.x.assign(n, -5);
    std::vector<double> dw(std::max(dsize, 1));
    std::vector<int> iw(std::max(isize, 1));
    a.rc = bnb_simple_knap_solver(m, r.sense, n, r.coef.data(), r.cost.data(), r.bounded ? r.up.data() : nullptr,
                                  r.rhs, time_limit, 1e-10, captol, 1e-6, a.x.data(), dw.data(),
                                  isize > 0 ? iw.data() : nullptr, dsize, isize, &a.obj, &a.status, lt_get_cputime());
    return a;
}

int stop_callback(KXmodel, int, void *) { return 1; }

TEST_F(Knap, GeneralEntryStatusesLeaveTheRowUntouched)
{
    Row r; // -x1 - 2 x2 - 3 x3 >= -4: at most weight 4, minimise -(x1 + 3 x2 + 4 x3)
    r.sense = -1;
    r.coef = {-1, -2, -3};
    r.cost = {-1, -3, -4};
    r.rhs = -4;
    const std::vector<double> keep = r.coef;
    auto same = [&] { return std::memcmp(keep.data(), r.coef.data(), sizeof(double) * keep.size()) == 0; };

    Answer a = solve(m, r, 1000, 1000);
    EXPECT_EQ(a.status, KNAP_SOLVED);
    EXPECT_EQ(a.obj, -5); // x1 + x3 (weight 4, profit 5)
    EXPECT_EQ(a.x, (std::vector<double>{1, 0, 1}));
    EXPECT_TRUE(same());

    a = solve(m, r, 50, 1000); // too little double work
    EXPECT_EQ(a.status, KNAP_SHORT_WORK);
    EXPECT_TRUE(same());

    // a loose capacity tolerance lets every column in (weight 6 over 4)
    a = solve(m, r, 1000, 1000, -2, 0.5);
    EXPECT_EQ(a.status, KNAP_NO_SOLUTION);
    EXPECT_TRUE(same());

    Row r2 = r;

    r2.rhs = 1; // >= 1 over non-positive coefficients: infeasible
    a = solve(m, r2, 1000, 1000);
    EXPECT_EQ(a.status, KNAP_NO_SOLUTION);
    EXPECT_TRUE(same());

    // time checks: none at -2, the callback check at -1, 2017 on a reached
    // limit, 2023 on a stop request, which then stays latched
    (void)kxi_test_bnb_timelapsed_calls(1);
    EXPECT_EQ(solve(m, r, 1000, 1000, -2).rc, 0);
    EXPECT_EQ(kxi_test_bnb_timelapsed_calls(1), 0);
    EXPECT_EQ(solve(m, r, 1000, 1000, -1).rc, 0);
    EXPECT_GT(kxi_test_bnb_timelapsed_calls(1), 0);
    EXPECT_EQ(solve(m, r, 1000, 1000, 0).rc, KXERR_TIME_LIMIT);
    EXPECT_TRUE(same());
    ASSERT_EQ(KXsetCallback(m, stop_callback, nullptr), 0);
    EXPECT_EQ(solve(m, r, 1000, 1000, -1).rc, KXERR_USER_INTERRUPT);
    ASSERT_EQ(KXsetCallback(m, nullptr, nullptr), 0);
    EXPECT_EQ(solve(m, r, 1000, 1000, -1).rc, KXERR_USER_INTERRUPT);
    EXPECT_TRUE(same());
}

TEST_F(Knap, GeneralEntryWorkAreasAndUnboundedColumns)
{
    // a zero-weight column with a gain and no finite bound
    Row r;
    r.coef = {0, 1};
    r.cost = {-1, -1};
    r.up = {2147483647, 1};
    r.bounded = true;
    r.rhs = 1;
    EXPECT_EQ(solve(m, r, 1000, 1000).status, KNAP_NO_SOLUTION);
    r.up[0] = 7;
    Answer a = solve(m, r, 1000, 1000);
    EXPECT_EQ(a.status, KNAP_SOLVED);
    EXPECT_EQ(a.obj, -8);

    // 60 binary columns: without an int area the ints are carved from the
    // double area, and the state limit follows the carved sizes
    Row big;
    for (int j = 0; j < 60; ++j) {
        big.coef.push_back(1 + j % 7);
        big.cost.push_back(-(1.0 + (j * 37 % 11)));
    }
    big.rhs = 40;
    EXPECT_EQ(solve(m, big, 600, 0).status, KNAP_STATE_LIMIT); // limit (240 - 120) / 2 = 60
    a = solve(m, big, 600, 600);
    EXPECT_EQ(a.status, KNAP_SOLVED);
    Answer carved = solve(m, big, 4000, 0);
    EXPECT_EQ(carved.status, KNAP_SOLVED);
    EXPECT_EQ(carved.obj, a.obj);
    EXPECT_EQ(solve(m, big, 4000, 219).status, KNAP_SOLVED); // 219 < 2n + 100: carved as well

    // no allocation in either layer
    kxi_test_fail_alloc_from(0);
    (void)solve(m, big, 4000, 4000);
    const uint64_t before = kxi_test_alloc_count();
    std::vector<double> dw(4000), x(60);
    std::vector<int> iw(4000);
    double obj = 0;
    int st = -1;
    ASSERT_EQ(bnb_simple_knap_solver(m, 1, 60, big.coef.data(), big.cost.data(), nullptr, big.rhs, -1, 1e-10, 1e-7,
                                     1e-6, x.data(), dw.data(), iw.data(), 4000, 4000, &obj, &st, lt_get_cputime()),
              0);
    EXPECT_EQ(kxi_test_alloc_count(), before);
}

/* Seeded rows of either sense, checked against full enumeration. */
TEST_F(Knap, GeneralEntryAgreesWithEnumeration)
{
    std::mt19937 rng(2026);
    std::uniform_int_distribution<int> q(-80, 80);
    for (int it = 0; it < 3000; ++it) {
        Row r;
        r.bounded = it % 3 != 0;
        const int n = r.bounded ? static_cast<int>(rng() % 6) : static_cast<int>(rng() % 11);
        r.sense = it % 2 ? 1 : -1;
        for (int j = 0; j < n; ++j) {
            r.coef.push_back(q(rng) / 8.0);
            r.cost.push_back(q(rng) / 7.0);
            r.up.push_back(static_cast<int>(rng() % 5));
        }
        r.rhs = q(rng) / 8.0;
        const Answer a = solve(m, r, 20000, 20000);
        ASSERT_EQ(a.rc, 0);
        ASSERT_NE(a.status, KNAP_STATE_LIMIT) << "instance " << it;
        // enumeration
        std::vector<int> x(n, 0);
        bool any = false;
        double best = 0;
        for (;;) {
            double act = 0, obj = 0;
            for (int j = 0; j < n; ++j) act += r.coef[j] * x[j], obj += r.cost[j] * x[j];
            const bool ok = r.sense < 0 ? act >= r.rhs : act <= r.rhs;
            if (ok && (!any || obj < best)) best = obj, any = true;
            int j = 0;
            while (j < n && x[j] == (r.bounded ? r.up[j] : 1)) x[j++] = 0;
            if (j == n) break;
            ++x[j];
        }
        if (a.status == KNAP_NO_SOLUTION) {
            EXPECT_FALSE(any) << "instance " << it;
            continue;
        }
        ASSERT_EQ(a.status, KNAP_SOLVED);
        ASSERT_TRUE(any) << "instance " << it;
        EXPECT_NEAR(a.obj, best, 1e-9 * (1 + std::fabs(best))) << "instance " << it;
        double act = 0;
        for (int j = 0; j < n; ++j) {
            EXPECT_GE(a.x[j], 0);
            EXPECT_LE(a.x[j], r.bounded ? r.up[j] : 1);
            act += r.coef[j] * a.x[j];
        }
        EXPECT_TRUE(r.sense < 0 ? act >= r.rhs - 1e-9 : act <= r.rhs + 1e-9) << "instance " << it;
    }
}

} // namespace
