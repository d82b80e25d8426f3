/* Installation of candidate points and the MIP solution pool. */
#include <gtest/gtest.h>

#include <vector>

#include "mip/bnb/bnb_incumbent.h"
#include "mip/nodes/node_test_support.h"
#include "mip/nodes/node_tree.h"
#include "model/model.h"
#include "model/model_results.h"

namespace {

struct Search {
    mipfx::Model model;
    bnbfx::Bnb b;
    explicit Search(const mipfx::Dense &d = nodefx::mixed_model())
    {
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        EXPECT_EQ(KXmipallocateSolution(model), 0);
        b->tol.rel_int_tol = 1e-5;
        b->tol.per_opt_tol = 1e-5;
        b->lim.aopt_time_limit = b->lim.aopt_time_limit2 = b->lim.lsol_time_limit = -1;
        b->lim.sol_limit = -1;
        b->tol.obj_threshold = -1e30;
        b->lim.start_time = lt_get_cputime();
    }
    int offer(const std::vector<double> &x, double obj, int node = -1, int where = 1)
    {
        int err = -1;
        bnb_update_ipsol(b.get(), x.data(), node, 0, 0, 0, obj, -1.0, &err, where);
        return err;
    }
};

const std::vector<double> kPoint = {1, 1, 0, 0}; /* feasible for the mixed model */

TEST(BnbIncumbent, ThresholdsAndAcceptance)
{
    {
        SCOPED_TRACE("objective lattice of step 1");
        Search s;
        s.b->obj_step = 1, s.b->prune_step = 0.999;
        EXPECT_EQ(s.offer(kPoint, 10), 0);
        EXPECT_EQ(s.b->search_status, 3);
        EXPECT_NEAR(s.b->prune_obj, 9.0011, 1e-9);
        EXPECT_EQ(s.model.get()->mipsol->MIPstatus, 5);
        EXPECT_EQ(s.model.get()->mipsol->mip_obj, 10);
        EXPECT_EQ(s.b->heur_sol_count, 1);
        /* not better by more than (|best| + 1) 1e-10: rejected */
        EXPECT_EQ(s.offer(kPoint, 10 - 5e-10), 0);
        EXPECT_EQ(s.b->best_obj, 10);
        EXPECT_EQ(s.b->offered_count, 2);
    }
    {
        SCOPED_TRACE("a first point above the cutoff");
        Search s;
        s.b->strat.use_cutoff_obj = 1, s.b->strat.cutoff_obj = 5;
        EXPECT_EQ(s.offer(kPoint, 6), 0);
        EXPECT_EQ(s.b->search_status, 0);
    }
    for (int sense : {1, -1}) {
        SCOPED_TRACE(sense > 0 ? "tiny objective, minimise" : "tiny objective, maximise");
        mipfx::Dense d = nodefx::mixed_model();
        d.sense = sense;
        Search s(d);
        s.b->global_bound = 3;
        EXPECT_EQ(s.offer(kPoint, 1e-12), 0);
        EXPECT_EQ(s.b->best_obj, sense * 3.0);
    }
    {
        SCOPED_TRACE("the third offered point reaches the solution limit");
        Search s;
        s.b->lim.sol_limit = 3;
        EXPECT_EQ(s.offer(kPoint, 10), 0);
        EXPECT_EQ(s.offer(kPoint, 20), 0);
        EXPECT_EQ(s.offer(kPoint, 30), KXERR_POOL_LIMIT);
    }
}

TEST(BnbIncumbent, InfeasibleCandidatesAreNotInstalledAndKeepTheirNode)
{
    struct Case {
        const char *name;
        std::vector<double> x;
    };
    const std::vector<Case> cases = {
        {"row 2 off by 1e-4", {1, 1, 1e-4, 0}},
        {"integrality off by 1e-3", {1.001, 1, 0, 0}},
        {"bound off by 1e-4", {1, 1, 0, -1e-4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Search s;
        ASSERT_EQ(bnbfx::init_store(s.b.b), 0);
        const int root = nodefx::make_node(s.b.b, -1, 0, 0, 0, 0);
        s.b->top_node = root;
        const int kid = nodefx::make_node(s.b.b, root, 0, 0, 0, 0);
        EXPECT_EQ(s.offer(c.x, 1, kid), 0);
        EXPECT_EQ(s.b->search_status, 0);
        EXPECT_EQ(s.b->offered_count, 1);
        EXPECT_TRUE(s.b->node_pool.nodes[root].flags & NODE_HAS_LEFT); /* kid still there */
        /* a valid point from the same node closes it */
        EXPECT_EQ(s.offer(kPoint, 1, kid), 0);
        EXPECT_FALSE(s.b->node_pool.nodes[root].flags & NODE_HAS_LEFT);
    }
}

struct Calls {
    int n = 0;
    double obj = 0;
    std::vector<double> x;
    int answer = 0;
};

TEST(BnbIncumbent, CallbackOncePerIncumbentAndItsStopRequest)
{
    Search s;
    Calls calls;
    s.b->mip_callback = reinterpret_cast<void (*)(void)>(+[](KXmodel m, void *u, double obj, const double *x) {
        auto *c = static_cast<Calls *>(u);
        EXPECT_GT(m->in_callback, 0);
        ++c->n;
        c->obj = obj;
        c->x.assign(x, x + 4);
        return c->answer;
    });
    s.b->mip_callback_data = &calls;
    EXPECT_EQ(s.offer(kPoint, 10), 0);
    EXPECT_EQ(s.offer(kPoint, 12), 0); /* not better: no call */
    EXPECT_EQ(calls.n, 1);
    EXPECT_EQ(calls.obj, 10);
    EXPECT_EQ(calls.x, kPoint);
    calls.answer = 1;
    EXPECT_EQ(s.offer(kPoint, 8), KXERR_USER_INTERRUPT);
    EXPECT_EQ(s.b->best_obj, 8); /* the incumbent stays */
    EXPECT_EQ(s.model.get()->in_callback, 0);
}

TEST(BnbIncumbent, PoolKeepsDistinctRecentSolutions)
{
    mipfx::Dense d;
    const int n = 50;
    d.cost.assign(n, 1.0);
    d.a = {std::vector<double>(n, 1.0)};
    d.types = "L";
    d.rhs = {50};
    d.lb.assign(n, 0.0);
    d.ub.assign(n, 1.0);
    d.vartypes.assign(n, 'B');
    Search s(d);
    s.b->strat.max_sol_storage = 10;
    std::vector<std::vector<double>> pts;
    for (int k = 0; k < 10; ++k) {
        std::vector<double> x(n, 0.0);
        for (int j = 0; j < 5 * k; ++j) x[j] = 1; /* far apart: 5 columns between neighbours */
        pts.push_back(x);
        ASSERT_EQ(bnb_store_mip_sol_pool(s.b.get(), x.data(), 100 - k), 0);
    }
    EXPECT_EQ(s.b->pool_count, 10);
    EXPECT_EQ(s.b->pool_order[0], 9);
    /* a repeat only refreshes the objective */
    ASSERT_EQ(bnb_store_mip_sol_pool(s.b.get(), pts[3].data(), 1), 0);
    EXPECT_EQ(s.b->pool_count, 10);
    EXPECT_EQ(s.b->pool_obj[3], 1);
    /* one column away from slot 4: replaces it and flags the column */
    std::vector<double> near = pts[4];
    near[45] = 1;
    ASSERT_EQ(bnb_store_mip_sol_pool(s.b.get(), near.data(), 2), 0);
    EXPECT_EQ(s.b->pool_obj[4], 2);
    EXPECT_EQ(s.b->pool_order[0], 4);
    EXPECT_EQ(s.b->pool_flags[4 * n + 45], 1);
    /* far from all: the worst slot (objective 100, slot 0) goes */
    std::vector<double> far(n, 0.0);
    for (int j = 25; j < 50; j += 2) far[j] = 1;
    ASSERT_EQ(bnb_store_mip_sol_pool(s.b.get(), far.data(), 3), 0);
    EXPECT_EQ(s.b->pool_obj[0], 3);
    /* no two slots equal on unflagged columns */
    for (int a = 0; a < 10; ++a)
        for (int c = a + 1; c < 10; ++c) {
            int diff = 0;
            for (int k = 0; k < n; ++k)
                if (!s.b->pool_flags[a * n + k] && !s.b->pool_flags[c * n + k] &&
                    s.b->pool_vals[a * n + k] != s.b->pool_vals[c * n + k])
                    ++diff;
            EXPECT_GT(diff, 0) << a << " " << c;
        }
    KXI_Free(&s.b->pool_vals);
    KXI_Free(&s.b->pool_flags);
    KXI_Free(&s.b->pool_cand);
    KXI_Free(&s.b->pool_obj);
}

}  // namespace
