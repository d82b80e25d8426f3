/* Counters, limits and point checks of the search: the stop latch, the
 * sub-task deadlines, the violation measure of candidate points against a
 * brute recomputation, the best bound and objective, and the work-area
 * sizing. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "env/memory.h"
#include "mip/nodes/node_test_support.h"
#include "mip/tighten/tighten.h"
#include "model/model.h"
#include "model/model_test_support.h"
#include "mip/cuts/cut_pool.h"

namespace {

int g_cb_calls = 0;
int g_cb_answer = 0;
int counting_callback(KXmodel, int, void *)
{
    ++g_cb_calls;
    const int a = g_cb_answer;
    g_cb_answer = 0; /* answers a stop once */
    return a;
}

TEST(TreeCounters, StopRequestIsLatchedButTimeUpIsNot)
{
    mipfx::Model model;
    ASSERT_EQ(model.load(nodefx::mixed_model()), 0);
    ASSERT_EQ(KXsetCallback(model, counting_callback, nullptr), 0);
    const lt_time start = lt_get_cputime();

    g_cb_calls = 0;
    g_cb_answer = 0;
    EXPECT_EQ(bnb_timelapsed(model, start, 5, 1, 0.0), 1); /* time up at once */
    EXPECT_EQ(bnb_timelapsed(model, start, 5, 1, -1.0), 0); /* not latched: asks again */
    const int asked = g_cb_calls;
    EXPECT_GE(asked, 2);

    g_cb_answer = 1;
    EXPECT_EQ(bnb_timelapsed(model, start, 5, 1, -1.0), -1);
    EXPECT_EQ(model.get()->mip_stop_latch, 1);
    const int after_stop = g_cb_calls;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(bnb_timelapsed(model, start, 5, 1, -1.0), -1);
    EXPECT_EQ(g_cb_calls, after_stop); /* answered from the latch */
}

struct Rec {
    mipfx::Model model;
    bnbfx::Bnb b;
    explicit Rec(const char *file = nullptr)
    {
        if (file) EXPECT_EQ(model.read(file), 0);
        else EXPECT_EQ(model.load(nodefx::mixed_model()), 0);
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
    }
};

lt_time seconds_ago(double s)
{
    const lt_time now = lt_get_cputime();
    const int whole = static_cast<int>(s);
    lt_time back{whole, static_cast<int32_t>((s - whole) * 1000)};
    return lt_diff_time(&now, &back);
}

TEST(TreeCounters, SubTaskDeadlines)
{
    Rec r;
    struct Case {
        double elapsed, limit, allowance, deadline;
    };
    const Case cases[] = {
        {0, -1, 0.01, 0.01},  /* no limit: the allowance as given */
        {0, 100, 600, 50},    /* at most half the limit */
        {0, 100, 0.01, 0.1},  /* at least 0.1 s */
        {10, 100, 5, 15},
        {80, 100, 40, 100},   /* never past the search's own limit */
    };
    for (const Case &c : cases) {
        r.b->lim.start_time = seconds_ago(c.elapsed);
        EXPECT_NEAR(bnb_cal_time_limit(r.b.get(), c.limit, c.allowance), c.deadline, 0.05)
            << c.elapsed << " " << c.limit << " " << c.allowance;
    }
}

TEST(TreeCounters, IntegralityMeasure)
{
    Rec r;
    struct Case {
        double x0, frac;
    };
    const Case cases[] = {{2.5, 0.5}, {-2.5, 0.5}, {3.25, 0.25}, {6.9, 0.1}, {1e9, 0.0}};
    for (const Case &c : cases) {
        std::vector<double> x = {c.x0, 1, 0, 0};
        double pfeas = -1, ipfeas = -1;
        int err = -1;
        bnb_check_int_feas_prob(r.b.get(), x.data(), &pfeas, &ipfeas, &err);
        EXPECT_EQ(err, 0);
        EXPECT_NEAR(ipfeas, c.frac, 1e-12) << c.x0;
    }
}

/* Largest bound and row violation of x from the model's data. */
double brute_violation(KXmodel model, const std::vector<double> &x)
{
    mipfx::LPData d(model);
    double v = 0;
    std::vector<double> act(d.m, 0.0);
    for (int j = 0; j < d.n; ++j) {
        v = std::max({v, d.lo[j] - x[j], x[j] - d.up[j]});
        for (int p = d.beg[j]; p < d.beg[j] + d.len[j]; ++p) act[d.row[p]] += d.val[p] * x[j];
    }
    for (int i = 0; i < d.m; ++i) {
        const double s = act[i] - d.b[i];
        if (d.rt[i] == 'E') v = std::max(v, std::fabs(s));
        else if (d.rt[i] == 'L') v = std::max(v, s);
        else if (d.rt[i] == 'G') v = std::max(v, -s);
    }
    return v;
}

TEST(TreeCounters, PrimalMeasureMatchesBruteOnPerturbedPoints)
{
    for (const char *file : {"miplib3/p0033.mps.gz", "miplib3/flugpl.mps.gz"}) {
        Rec r(file);
        const int n = r.b->lpdata.n;
        std::mt19937 rng(7);
        for (int t = 0; t < 20; ++t) {
            std::vector<double> x(n);
            for (int j = 0; j < n; ++j) {
                const double lo = std::max(r.b->col_lb[j], -50.0), hi = std::min(r.b->col_ub[j], lo + 100.0);
                x[j] = lo + (hi - lo) * std::uniform_real_distribution<double>(-0.1, 1.1)(rng);
            }
            for (int depth : {0, 3}) {
                r.b->cut_node_depth = depth;
                double pfeas = 0, ipfeas = 0;
                int err = 1;
                bnb_check_int_feas_prob(r.b.get(), x.data(), &pfeas, &ipfeas, &err);
                ASSERT_EQ(err, 0);
                const double want = brute_violation(r.model, x);
                EXPECT_NEAR(pfeas, want, 1e-9 * (1 + want)) << file << " depth " << depth;
            }
        }
    }
}

TEST(TreeCounters, UnmeasuredPointsNeverLookFeasible)
{
    Rec r;
    std::vector<double> x = {1, 1, 0, 0};
    double pfeas = 0, ipfeas = 0;
    int err = 0;
#if defined(KORVA_TEST_HOOKS)
    kxi_test_fail_alloc_from(1);
    bnb_check_int_feas_prob(r.b.get(), x.data(), &pfeas, &ipfeas, &err);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(err, KXERR_OUT_OF_MEMORY);
    EXPECT_EQ(pfeas, 1e30);
    EXPECT_EQ(ipfeas, 1e30);
#endif
    /* slack computation refused (a nonlinear model's slacks are not
     * available yet): err set, the point not measured */
    KXmodel keep = r.b->model;
    r.b->model = nullptr;
    bnb_check_int_feas_prob(r.b.get(), x.data(), &pfeas, &ipfeas, &err);
    r.b->model = keep;
    EXPECT_NE(err, 0);
    EXPECT_EQ(pfeas, 1e30);
    EXPECT_EQ(ipfeas, 1e30);
}

TEST(TreeCounters, SlacksAgainstTheSearchRightHandSides)
{
    Rec r;
    const int m = r.b->lpdata.m;
    std::vector<double> x = {2, 1, 0, 3}, s0(m), s1(m);
    /* a node has moved row 0's right-hand side in the model */
    int row = 0;
    double moved = 20;
    ASSERT_EQ(KXmodifyRHS(r.model, 1, &row, &moved), 0);
    int err = 1;
    r.b->cut_node_depth = 0; /* the root: the model's slacks as they are */
    bnb_KXcalSlacks(r.b.get(), x.data(), s0.data(), &err);
    EXPECT_EQ(err, 0);
    EXPECT_DOUBLE_EQ(s0[0], 20 - (2 + 1 + 3));
    r.b->cut_node_depth = 2; /* below: against the rhs the search started from */
    bnb_KXcalSlacks(r.b.get(), x.data(), s1.data(), &err);
    EXPECT_DOUBLE_EQ(s1[0], 12 - (2 + 1 + 3));
    /* the same through the model's slacks and the correction */
    lmat *acol = r.b->lpdata.acol;
    r.b->lpdata.acol = nullptr;
    std::fill(s1.begin(), s1.end(), 0.0);
    bnb_KXcalSlacks(r.b.get(), x.data(), s1.data(), &err);
    r.b->lpdata.acol = acol;
    EXPECT_EQ(err, 0);
    EXPECT_DOUBLE_EQ(s1[0], 12 - (2 + 1 + 3));
    EXPECT_DOUBLE_EQ(s1[1], s0[1]);
}

TEST(TreeCounters, FractionRoundingAndGlobalBound)
{
    Rec r;
    int lb = 3, ub = 3;
    bnb_improve_bound_use_frac2(r.b.get(), 2, 4, &lb, nullptr, 0, 10);
    bnb_improve_bound_use_frac2(r.b.get(), 2, 4, nullptr, &ub, 0, 10);
    EXPECT_EQ(lb, 4);
    EXPECT_EQ(ub, 2);
    lb = 5;
    bnb_improve_bound_use_frac2(r.b.get(), 3, 6, &lb, nullptr, 0, 5); /* no even value left: hi + 1 */
    EXPECT_EQ(lb, 6);

    std::vector<double> part_bound = {7, 9};
    r.b->global_bound = 3;
    r.b->parts.n_parts = 2;
    r.b->parts.part_bound = part_bound.data();
    r.b->parts.cur_part = -1;
    EXPECT_EQ(bnb_get_globalbound_opt(r.b.get()), 3);
    r.b->parts.cur_part = 1;
    EXPECT_EQ(bnb_get_globalbound_opt(r.b.get()), 9);
    r.b->parts = bnb_parts{};
}

TEST(TreeCounters, BestBoundAndBestObjective)
{
    mipfx::Model user;
    ASSERT_EQ(user.load(nodefx::mixed_model()), 0);
    Rec r;
    ASSERT_EQ(kxi_test_make_mip_record(r.model), 0);
    ASSERT_EQ(kxi_test_make_mip_record(user), 0);
    r.b->orig_model = user;
    r.b->max_global_bound = 10; /* internal sense; minimising */
    struct Case {
        int mode, is_sub;
        double own, orig;
    };
    const Case cases[] = {{0, 0, 10, 10}, {0, 1, 10, -5}, {1, 0, -5, -5}, {2, 1, 12, 12}};
    for (const Case &c : cases) {
        r.model.get()->mipsol->best_bound = -5;
        user.get()->mipsol->best_bound = -5;
        r.b->outer_bound_mode = c.mode;
        r.b->is_sub_mip = c.is_sub;
        bnb_set_bestbound(r.b.get(), 12);
        EXPECT_EQ(r.model.get()->mipsol->best_bound, c.own) << c.mode << c.is_sub;
        EXPECT_EQ(user.get()->mipsol->best_bound, c.orig) << c.mode << c.is_sub;
    }

    double bound = 0, obj = 0;
    r.b->global_bound = 4;
    r.b->outer_bound = 6;
    r.b->outer_bound_mode = 0;
    r.b->search_status = 3;
    r.b->best_obj = 20;
    r.b->strat.use_cutoff_obj = 1;
    r.b->strat.cutoff_obj = 15;
    bnb_get_best_obj(r.b.get(), &bound, &obj);
    EXPECT_EQ(bound, 4);
    EXPECT_EQ(obj, 15);
    r.b->outer_bound_mode = 1;
    r.b->search_status = 0;
    r.b->strat.use_cutoff_obj = 0;
    bnb_get_best_obj(r.b.get(), &bound, &obj);
    EXPECT_EQ(bound, 6);
    EXPECT_EQ(obj, 20);
}

TEST(TreeCounters, WorkAreaGrowsForCuts)
{
    Rec r;
    bnb *b = r.b.get();
    const int ilen = b->int_work_len, dlen = b->dbl_work_len;
    EXPECT_EQ(bnb_increase_work(b), 0); /* empty pool: nothing */
    EXPECT_EQ(b->int_work_len, ilen);
    EXPECT_EQ(b->dbl_work_len, dlen);

    /* one cut in the pool */
    const int ind[] = {0, 3};
    const double val[] = {1, 1};
    ASSERT_GT(cp_insert_one_cut_cutpool2(r.model, nullptr, 2, ind, val, 8, 0, 1), -1);
    int k = 0;
    ASSERT_EQ(KXgetCutsInfo(r.model, &k, nullptr), 0);
    ASSERT_EQ(k, 1);
    b->int_work[0] = 77;
    EXPECT_EQ(bnb_work_ok_for_add_onecut(b), 0);
#if defined(KORVA_TEST_HOOKS)
    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(bnb_increase_work(b), KXERR_OUT_OF_MEMORY);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(b->int_work_len, ilen); /* old area kept */
    EXPECT_EQ(b->int_work[0], 77);
#endif
    ASSERT_EQ(bnb_increase_work(b), 0);
    const long n = b->lpdata.n, m = b->lpdata.m, q = b->ipdata.nint, R = m + 1;
    EXPECT_EQ(b->int_work_len, std::max(q, m) + 2 * (q + n + R) + std::max(n, R) + 8);
    EXPECT_EQ(b->dbl_work_len, 2 * q + 3 * std::max(n, R) + 10 + n + std::max(n, m));
    EXPECT_EQ(b->int_work[0], 77); /* contents kept */
    /* room for one more cut: judged by the growth formula for two cuts */
    const long R2 = m + 2;
    const int need_i = static_cast<int>(std::max(q, m) + 2 * (q + n + R2) + std::max(n, R2) + 8);
    const int need_d = static_cast<int>(2 * q + 3 * std::max(n, R2) + 10 + n + std::max(n, m));
    const int have_i = b->int_work_len, have_d = b->dbl_work_len;
    b->int_work_len = need_i;
    b->dbl_work_len = need_d;
    EXPECT_EQ(bnb_work_ok_for_add_onecut(b), 1);
    b->int_work_len = need_i - 1;
    EXPECT_EQ(bnb_work_ok_for_add_onecut(b), 0);
    b->int_work_len = need_i;
    b->dbl_work_len = need_d - 1;
    EXPECT_EQ(bnb_work_ok_for_add_onecut(b), 0);
    b->int_work_len = have_i;
    b->dbl_work_len = have_d;
}

}  // namespace
