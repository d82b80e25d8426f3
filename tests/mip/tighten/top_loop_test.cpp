/* The top bound-tightening loop and the reduced-cost fixing at the top on
 * small integer programs whose integer points are listed: what the
 * reduced costs conclude keeps every point better than the cutoff, the
 * dual arguments keep the optimum, and infeasibility is claimed only
 * without such points.  Also the gate, the write-back and the limits. */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cmath>
#include <random>
#include <vector>

#include "mip/bnb/tree_fixture.h"
#include "mip/nodes/model_calls.h"
#include "mip/tighten/enum_support.h"
#include "mip/tighten/top_fixture.h"
#include "mip/tighten/top_tighten.h"
#include "mip/analysis/analysis.h"
#include "mip/bnb/bnb_services.h"

namespace {

bool in_top_box(const enumfx::Point &p, const bnb &b)
{
    for (size_t j = 0; j < p.x.size(); ++j)
        if (p.x[j] < b.col_lb[j] - 1e-9 || p.x[j] > b.col_ub[j] + 1e-9) return false;
    return true;
}

/* Solves the LP relaxation of the loaded model and records it as the top
 * data the fixing reads (reduced costs in double precision). */
bool record_top(topfx::Loaded &t)
{
    bnb &b = t.b;
    int status = 0;
    if (KXoptimize(b.model, 0, &status) != 0 || (status != KX_STATUS_OPTIMAL && status != 2)) return false;
    const int n = b.lpdata.n;
    std::vector<double> d(n), x(n);
    KXgetReducedCosts(b.model, d.data());
    KXgetPrimalSolution(b.model, x.data());
    KXgetInfo(b.model, KX_DINFO_POBJ, &b.root_lp_obj);
    const double s = b.lpdata.objsign;
    for (int j = 0; j < n; ++j) {
        b.top_rc[j] = d[j];
        b.top_x[j] = x[j];
        b.rc_pos[j] = s * d[j] >= 0 ? s * d[j] : 0.0;
        b.rc_neg[j] = s * d[j] < 0 ? s * d[j] : 0.0;
    }
    b.has_root_rcost = 1;
    return true;
}

void set_incumbent(bnb &b, double value)
{
    b.search_status = 3;
    b.prune_obj = b.lpdata.objsign * value;
    b.best_obj = value;
}

TEST(TopLoop, RandomModelsKeepTheOptimum)
{
    std::mt19937 rng(20261217);
    int tightened = 0;
    for (int trial = 0; trial < 40; ++trial) {
        const mipfx::Dense d = enumfx::random_ip(rng, 8, 2);
        const auto [pts, opt] = enumfx::enumerate(d);
        topfx::Loaded t(d);
        const double cutoff = trial % 3 == 0 ? opt : opt + 3; /* none better than the first */
        if (pts.empty())
            set_incumbent(t.b, 0.0);
        else
            set_incumbent(t.b, cutoff);
        const std::vector<double> lb0(t.b.col_lb, t.b.col_lb + d.lb.size());
        const std::vector<double> ub0(t.b.col_ub, t.b.col_ub + d.lb.size());
        const int r = bound_tighing(&t.b, 0);
        SCOPED_TRACE(trial);
        ASSERT_GE(r, -1);
        ASSERT_LE(r, 1);
        bool better_exists = false;
        for (const auto &p : pts) better_exists |= p.obj < t.b.prune_obj - 1e-9;
        if (r < 0) {
            EXPECT_FALSE(better_exists);
            continue;
        }
        if (better_exists) {
            double best = 1e30;
            for (const auto &p : pts)
                if (in_top_box(p, t.b)) best = std::min(best, p.obj);
            EXPECT_EQ(best, opt);
        }
        /* the model holds what the column bounds say; the activities follow */
        for (size_t j = 0; j < d.lb.size(); ++j) {
            const int jj = static_cast<int>(j);
            EXPECT_EQ(bnb_model_lb(&t.b, jj), t.b.col_lb[j]);
            EXPECT_EQ(bnb_model_ub(&t.b, jj), t.b.col_ub[j]);
            tightened += t.b.col_lb[j] != lb0[j] || t.b.col_ub[j] != ub0[j];
        }
        EXPECT_TRUE(nodefx::same_activity(t.b));
    }
    EXPECT_GT(tightened, 0); /* the oracle saw real work */
}

TEST(TopLoop, GateWriteBackAndTransferCount)
{
    /* x0 integer [0, inf), x1 binary: x0 + 5 x1 <= 7 */
    mipfx::Dense d;
    d.cost = {-1, -1};
    d.a = {{1, 5}};
    d.types = "L";
    d.rhs = {7};
    d.lb = {0, 0};
    d.ub = {1e30, 1};
    d.vartypes = "IB";
    {
        topfx::Loaded t(d);
        t.b.strat.pre_level_tree &= ~0x2;
        nodefx::Calls calls;
        EXPECT_EQ(bound_tighing(&t.b, 0), 0);
        EXPECT_EQ(t.b.col_ub[0], 1e30);
        EXPECT_EQ(calls->lb + calls->ub, 0);
    }
    {
        topfx::Loaded t(d);
        ASSERT_EQ(t.iub(0), INT_MAX);
        set_incumbent(t.b, -7);
        *kxi_test_top_calls() = kxi_top_calls{};
        EXPECT_EQ(bound_tighing(&t.b, 1), 1);
        EXPECT_EQ(t.b.col_ub[0], 7);
        EXPECT_EQ(bnb_model_ub(&t.b, 0), 7);
        EXPECT_LE(kxi_test_top_calls()->obj_transfer, 1);
        EXPECT_TRUE(nodefx::same_activity(t.b));
    }
    {
        /* bounds that cannot meet: -1, the bounds still written back */
        mipfx::Dense e = d;
        e.a = {{1, 5}, {1, 0}};
        e.types = "LG";
        e.rhs = {7, 9};
        topfx::Loaded t(e);
        EXPECT_EQ(bound_tighing(&t.b, 0), -1);
        EXPECT_EQ(bnb_model_lb(&t.b, 0), t.b.col_lb[0]);
        EXPECT_EQ(bnb_model_ub(&t.b, 0), t.b.col_ub[0]);
    }
}

TEST(TopRcFixing, ReducedCostsKeepEveryBetterPoint)
{
    std::mt19937 rng(7);
    int fixed = 0;
    for (int trial = 0; trial < 40; ++trial) {
        const mipfx::Dense d = enumfx::random_ip(rng, 8, 2);
        const auto [pts, opt] = enumfx::enumerate(d);
        if (pts.empty()) continue;
        for (int mode : {0, 1}) {
            topfx::Loaded t(d);
            if (!record_top(t)) continue;
            set_incumbent(t.b, opt + 3);
            SCOPED_TRACE(trial * 2 + mode);
            int fathomed = -1;
            const int r = bnb_rec_cost_fixing_ini(&t.b, mode, &fathomed);
            EXPECT_EQ(fathomed, 0);
            ASSERT_GE(r, 0); /* a point better than the cutoff exists */
            /* reduced costs alone keep every better point; the top loop of
             * mode 1 adds dual arguments, which keep the optimum */
            if (mode == 0)
                for (const auto &p : pts)
                    if (p.obj < opt + 3 - 1e-9) {
                        EXPECT_TRUE(in_top_box(p, t.b)) << p.obj;
                    }
            double best = 1e30;
            for (const auto &p : pts)
                if (in_top_box(p, t.b)) best = std::min(best, p.obj);
            EXPECT_EQ(best, opt);
            for (size_t j = 0; j < d.lb.size(); ++j) {
                const int jj = static_cast<int>(j);
                if (t.b.col_lb[j] == t.b.col_ub[j]) ++fixed;
                EXPECT_LE(bnb_model_lb(&t.b, jj), t.b.col_lb[j]);
                EXPECT_GE(bnb_model_ub(&t.b, jj), t.b.col_ub[j]);
            }
            EXPECT_DOUBLE_EQ(t.b.rcfix_target, opt + 3);
        }
    }
    EXPECT_GT(fixed, 0);
}

TEST(TopRcFixing, NotReadyOrNoCutoffFixesNothing)
{
    mipfx::Dense d;
    d.cost = {1, 2, 3};
    d.a = {{1, 1, 1}};
    d.types = "G";
    d.rhs = {1};
    d.lb.assign(3, 0);
    d.ub.assign(3, 1);
    d.vartypes = "BBB";
    {
        /* top LP not ready (an iteration limit): nothing, whatever the cutoff */
        topfx::Loaded t(d);
        set_incumbent(t.b, 1);
        t.b.has_root_rcost = 0;
        EXPECT_EQ(bnb_rec_cost_fixing_ini(&t.b, 0, nullptr), 0);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(t.iub(j) - t.ilb(j), 1);
    }
    {
        /* ready, incumbent 1: columns 1 and 2 cost more than the gap */
        topfx::Loaded t(d);
        ASSERT_TRUE(record_top(t));
        set_incumbent(t.b, 1);
        EXPECT_GE(bnb_rec_cost_fixing_ini(&t.b, 0, nullptr), 2);
        EXPECT_EQ(t.iub(1), 0);
        EXPECT_EQ(t.iub(2), 0);
        EXPECT_EQ(t.b.col_ub[2], 0.0);
        EXPECT_EQ(bnb_model_ub(&t.b, 2), 0.0);
        EXPECT_TRUE(nodefx::same_activity(t.b));
    }
}

}  // namespace

namespace {

/* A node below the root asks x1 >= 1; the top fixing closes x1 at 0, so the
 * node is found infeasible on the way back: fathomed only with mode 1. */
TEST(TopRcFixing, NodeFoundInfeasibleOnTheWayBack)
{
    mipfx::Dense d;
    d.cost = {1, 2, 3};
    d.a = {{1, 1, 1}};
    d.types = "G";
    d.rhs = {1};
    d.lb.assign(3, 0);
    d.ub.assign(3, 1);
    d.vartypes = "BBB";
    for (int mode : {0, 1}) {
        bnbfx::LoadedTree t(d, true);
        int status = 0;
        ASSERT_EQ(KXoptimize(t.b.model, 0, &status), 0);
        std::vector<double> rc(3);
        KXgetReducedCosts(t.b.model, rc.data());
        KXgetInfo(t.b.model, KX_DINFO_POBJ, &t.b.root_lp_obj);
        for (int j = 0; j < 3; ++j) {
            t.b.top_rc[j] = rc[j];
            t.b.rc_pos[j] = rc[j] >= 0 ? rc[j] : 0.0;
            t.b.rc_neg[j] = rc[j] < 0 ? rc[j] : 0.0;
        }
        t.b.has_root_rcost = 1;
        set_incumbent(t.b, 1);
        const int c = t.add_child(t.b.top_node, MOD_LB, 1, 1, 1.0, false, -1);
        t.go_to(c);
        int fathomed = -1;
        bnb_rec_cost_fixing_ini(&t.b, mode, &fathomed);
        EXPECT_EQ(fathomed, mode) << mode;
        EXPECT_EQ(t.b.col_ub[1], 0.0);
    }
}

}  // namespace

namespace {

/* The list of modified costs as the rounding finder leaves it, made here
 * from the plain costs when the finder gives none: the probe decides, the
 * list only picks the columns. */
void cost_list(bnb &b)
{
    find_level_round_vars(&b);
    if (b.n_mod_cost > 0) return;
    const int n = b.lpdata.n;
    auto *rec = static_cast<bnb_cost_rec *>(std::calloc(static_cast<size_t>(n), sizeof(bnb_cost_rec)));
    auto *rank = static_cast<int *>(std::calloc(static_cast<size_t>(n) + 1, sizeof(int)));
    ASSERT_TRUE(rec && rank);
    for (int j = 0; j < n; ++j) {
        rec[j].value = b.lpdata.objsign * (b.model->obj_coef ? b.model->obj_coef[j] : 0.0);
        rec[j].index = j;
    }
    std::qsort(rec, static_cast<size_t>(n), sizeof(bnb_cost_rec), compare_mod_cost_sort);
    for (int i = 0; i < n; ++i) rank[rec[i].index] = i + 2;
    b.mod_cost_list = rec;
    b.mod_cost_rank = rank;
    b.n_mod_cost = n;
}

TEST(TopLoop, ObjectiveProbingKeepsThePointsOnTheProvenBound)
{
    /* min x0 + x1 + x2 with x0 + x1 + x2 = 1: every point lies on the bound
     * 1; a move the GUB row forces to reach exactly 1 is no proof against
     * it, so calls after calls keep a point */
    mipfx::Dense d;
    d.cost = {1, 1, 1};
    d.a = {{1, 1, 1}};
    d.types = "E";
    d.rhs = {1};
    d.lb = {0, 0, 0};
    d.ub = {1, 1, 1};
    d.vartypes = "BBB";
    topfx::Loaded t(d);
    cost_list(t.b);
    t.b.global_bound = 1;
    t.b.strat.pre_level_tree = 0x2; /* the loop alone */
    for (int call = 0; call < 4; ++call) {
        ASSERT_GE(bound_tighing(&t.b, 0), 0) << call;
        int kept = 0;
        for (int j = 0; j < 3; ++j) kept += t.b.col_ub[j] == 1;
        EXPECT_GE(kept, 1) << call;
    }
}

TEST(TopLoop, ObjectiveProbingKeepsEveryBetterPoint)
{
    std::mt19937 rng(201);
    int fixed = 0;
    for (int trial = 0; trial < 60; ++trial) {
        const mipfx::Dense d = enumfx::random_ip(rng, 8, 0);
        const auto [pts, opt] = enumfx::enumerate(d);
        if (pts.empty()) continue;
        topfx::Loaded t(d);
        int status = 0;
        ASSERT_EQ(KXoptimize(t.b.model, 0, &status), 0);
        double z = 0;
        ASSERT_EQ(KXgetInfo(t.b.model, KX_DINFO_POBJ, &z), 0);
        cost_list(t.b);
        t.b.global_bound = z; /* minimisation: the LP bound is proven */
        t.b.strat.pre_level_tree = 0x2;
        const double cutoff = opt + static_cast<double>(rng() % 4);
        set_incumbent(t.b, cutoff);
        SCOPED_TRACE(trial);
        for (int call = 0; call < 3; ++call) {
            const int r = bound_tighing(&t.b, 0);
            bool better = false;
            for (const auto &p : pts) better |= p.obj < cutoff - 1e-9;
            ASSERT_TRUE(r >= 0 || !better);
            if (r < 0) break;
            for (const auto &p : pts) {
                if (p.obj < cutoff - 1e-9) {
                    EXPECT_TRUE(in_top_box(p, t.b)) << "call " << call;
                }
            }
        }
        for (size_t j = 0; j < d.lb.size(); ++j) fixed += t.b.col_lb[j] == t.b.col_ub[j];
    }
    EXPECT_GT(fixed, 0);
}

}  // namespace
