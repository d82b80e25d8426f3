/* Optimality tests, the global bound and pruning. */
#include <gtest/gtest.h>

#include <vector>

#include "mip/bnb/bnb_bounds.h"
#include "mip/bnb/bnb_calls.h"
#include "mip/nodes/node_test_support.h"
#include "mip/nodes/node_tree.h"
#include "model/model.h"
#include "model/model_results.h"

namespace {

struct Search {
    mipfx::Model model;
    bnbfx::Bnb b;
    explicit Search(int sense = 1)
    {
        mipfx::Dense d = nodefx::mixed_model();
        d.sense = sense;
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        EXPECT_EQ(KXmipallocateSolution(model), 0);
        b->tol.per_opt_tol = 1e-5;
        b->lim.aopt_time_limit = -1;
        b->lim.aopt_time_limit2 = -1;
        b->lim.lsol_time_limit = -1;
        b->tol.obj_threshold = -1e30;
        b->lim.start_time = lt_get_cputime();
    }
    void incumbent(double v, double bound)
    {
        const double s = b->lpdata.objsense < 0 ? -1.0 : 1.0;
        b->best_obj = v;
        b->search_status = 3;
        b->global_bound = s * bound;
    }
};

TEST(BnbBounds, ExactOptimalityTable)
{
    struct Case {
        const char *name;
        double inc, bound, abs_tol;
        int use_cutoff, status;
        double cutoff;
        int want;
    };
    const std::vector<Case> cases = {
        {"gap 1e-7 relative", 100, 99.99999, 0, 0, 3, 0, 1},
        {"0.5 against 0.4999: undivided 1e-4", 0.5, 0.4999, 0, 0, 3, 0, 0},
        {"the same with absolute tolerance 1e-3", 0.5, 0.4999, 1e-3, 0, 3, 0, 1},
        {"bound above the incumbent", 10, 11, 0, 0, 3, 0, 1},
        {"no incumbent, no cutoff", 1e30, 5, 0, 0, 0, 0, 0},
        {"hard cutoff without incumbent measures from it", 1e30, 5, 0, 2, 0, 5.000001, 1},
        {"hard cutoff farther away", 1e30, 5, 0, 2, 0, 6, 0},
        {"cutoff 1 without incumbent never optimal", 1e30, 5, 0, 1, 0, 5, 0},
    };
    for (int sense : {1, -1})
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (sense < 0 ? " (maximise)" : ""));
            Search s(sense);
            ASSERT_EQ(KXsetModelDouParameter(s.model, KX_DPARAM_MIP_RELOPTTOL, 1e-6), 0);
            ASSERT_EQ(KXsetModelDouParameter(s.model, KX_DPARAM_MIP_ABSOPTTOL, c.abs_tol), 0);
            s.incumbent(sense * c.inc, sense * c.bound);
            s.b->search_status = c.status;
            s.b->strat.use_cutoff_obj = c.use_cutoff;
            s.b->strat.cutoff_obj = sense * c.cutoff;
            EXPECT_EQ(bnb_check_if_opt(s.b.get()), c.want);
        }
}

TEST(BnbBounds, PercentageToleranceCountsDownOnTheRunClock)
{
    Search s;
    ASSERT_EQ(KXsetModelDouParameter(s.model, KX_DPARAM_MIP_RELOPTTOL, 1e-6), 0);
    s.incumbent(100, 100 - 5e-4); /* gap 5e-6 */
    s.b->lim.aopt_time_limit = 100;
    double gap = 0, left = 0;
    kxi_test_advance_bnb_clock(0);
    EXPECT_EQ(bnb_check_approx_opt(s.b.get(), &gap, &left), 0);
    EXPECT_NEAR(gap, 5e-6, 1e-9);
    EXPECT_GT(left, 99);
    kxi_test_advance_bnb_clock(60);
    EXPECT_EQ(bnb_check_approx_opt(s.b.get(), &gap, &left), 0);
    EXPECT_LT(left, 41);
    kxi_test_advance_bnb_clock(41);
    EXPECT_EQ(bnb_check_approx_opt(s.b.get(), &gap, &left), 1);
    EXPECT_EQ(left, 0);
    kxi_test_advance_bnb_clock(0);

    /* sub_mode 1 switches the test off; no incumbent measures nothing */
    s.b->sub_mode = 1;
    EXPECT_EQ(bnb_check_approx_opt(s.b.get(), &gap, &left), 0);
    EXPECT_EQ(gap, 1e30);
    s.b->sub_mode = 0;
    s.b->search_status = 0;
    EXPECT_EQ(bnb_check_approx_opt(s.b.get(), &gap, &left), 0);
    EXPECT_EQ(left, -1);
}

TEST(BnbBounds, InstalledBoundIsCappedAndPublished)
{
    Search s(-1);
    s.b->max_global_bound = 50;
    s.b->node_count = 7;
    s.b->outer_node_count = 3;
    EXPECT_EQ(bnb_update_global_bound(s.b.get(), nullptr, nullptr, 0, 0, 1, 80, -1.0), 0);
    EXPECT_EQ(s.b->global_bound, 50);
    const MIPSolution *rec = s.model.get()->mipsol;
    EXPECT_EQ(rec->best_bound, -50);     /* model sense */
    EXPECT_EQ(rec->active_nodes, 10);
    s.b->global_bound = 20;
    EXPECT_EQ(bnb_update_global_bound(s.b.get(), nullptr, nullptr, 0, 0, 1, 20, -1.0), 0);
    EXPECT_EQ(rec->best_bound, -50);     /* unchanged bound: nothing happens */
    EXPECT_EQ(bnb_update_global_bound(s.b.get(), nullptr, nullptr, 0, 0, 1, 30, 0.0), KXERR_TIME_LIMIT);
}

/* A root with open children under it, each in the heap with a bound. */
struct Tree : Search {
    int root = -1;
    std::vector<int> kids;
    Tree(int n, double first, double step, int work_len)
    {
        EXPECT_EQ(bnbfx::init_store(b.b, 4 * n + 8), 0);
        root = nodefx::make_node(b.b, -1, 0, 0, 0, 0);
        b->top_node = root;
        b->node_pool.nodes[root].flags |= NODE_CLOSED;
        int parent = root;
        /* a chain: each level keeps one open child and one inner node */
        for (int k = 0; k < n; ++k) {
            const int open = nodefx::make_node(b.b, parent, 0, 0, 0, 0, true);
            b->node_pool.nodes[open].bound = first + k * step;
            EXPECT_EQ(heap_insert(&b->node_heap, open, &b->node_pool), 0);
            ++b->node_count;
            kids.push_back(open);
            if (k + 1 < n) {
                parent = nodefx::make_node(b.b, parent, 0, 0, 0, 0, false);
                b->node_pool.nodes[parent].flags |= NODE_CLOSED;
            }
        }
        b->int_work_len = work_len;
        b->loop_bound = 1e30;
    }
};

TEST(BnbBounds, PruningAtTheThresholdAndByTheCutoff)
{
    Tree t(3, 10, 1, 16); /* bounds 10, 11, 12 */
    t.b->prune_obj = 12;
    t.b->global_bound = 5;
    t.b->strat.use_cutoff_obj = 1;
    t.b->strat.cutoff_obj = 10.5;
    bnb_prune_treebds(t.b.get());
    EXPECT_EQ(t.b->node_count, 1);
    EXPECT_EQ(t.b->cutoff_pruned, 1); /* 11: below prune_obj, above the cutoff */
    EXPECT_EQ(t.b->node_heap.count, 1);
    EXPECT_EQ(t.b->node_heap.items[0], t.kids[0]);
    EXPECT_EQ(t.b->global_bound, 10);
}

TEST(BnbBounds, AHeapLargerThanTheWorkAreaIsEmptied)
{
    Tree t(40, 20, 0.5, 8);
    t.b->prune_obj = 20;
    t.b->global_bound = 3;
    bnb_prune_treebds(t.b.get());
    EXPECT_EQ(t.b->node_count, 0);
    EXPECT_EQ(t.b->node_heap.count, 0);
    EXPECT_EQ(t.b->global_bound, 3); /* empty tree: bound left alone */
    update_globalbound(t.b.get());
    EXPECT_EQ(t.b->global_bound, 3);
}

TEST(BnbBounds, RecomputedBoundNeverFalls)
{
    Tree t(3, 10, 1, 16);
    t.b->global_bound = 10.5;
    update_globalbound(t.b.get());
    EXPECT_EQ(t.b->global_bound, 10.5);
    t.b->global_bound = 2;
    update_globalbound(t.b.get());
    EXPECT_EQ(t.b->global_bound, 10);
}

}  // namespace

namespace {

TEST(BnbBounds, OutsideObjectiveMovesTheThresholdWithoutAPoint)
{
    Search s;
    MIPSolution *rec = s.model.get()->mipsol;
    rec->insObjStatus = 5;
    rec->insObjValue = 40;
    double gap = 0, left = 0;
    EXPECT_EQ(bnb_check_approx_opt(s.b.get(), &gap, &left), 0);
    EXPECT_EQ(s.b->best_obj, 40);
    EXPECT_LT(s.b->prune_obj, 40);
    EXPECT_GT(s.b->prune_obj, 40 - 1e-6);
    EXPECT_EQ(s.b->search_status, 0); /* no incumbent point */
}

}  // namespace
