/* The node LP solution record against the model's own results, and the
 * cleaning of tiny reduced costs. */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "mip/nodes/node_test_support.h"
#include "mip/nodes/solution.h"
#include "model/model.h"

namespace {

TEST(NodeSolution, RelaxationOfP0033UnderTheBasisRule)
{
    mipfx::Model model;
    ASSERT_EQ(model.read("miplib3/p0033.mps.gz"), 0);
    int status = 0;
    ASSERT_EQ(KXoptimize(model, 0, &status), 0);
    auto owner = std::make_unique<bnbfx::Bnb>();
    bnb &b = owner->b;
    ASSERT_EQ(bnbfx::fill_bnb(b, model), 0);
    const mipfx::LPData d(model);
    ASSERT_EQ(solution_initialize(&b.node_sol, d.n, d.m, 0), 0);
    std::vector<int> cs(d.n), rs(d.m);
    ASSERT_EQ(solution_load(&b.node_sol, &b, 1, cs.data()), 0);
    ASSERT_EQ(KXgetBasis(model, cs.data(), rs.data()), 0);
    std::vector<double> x(d.n), y(d.m), dj(d.n);
    double obj = 0;
    ASSERT_EQ(KXgetObjective(model, &obj), 0);
    ASSERT_EQ(KXgetPrimalSolution(model, x.data()), 0);
    ASSERT_EQ(KXgetDualSolution(model, y.data()), 0);
    ASSERT_EQ(KXgetReducedCosts(model, dj.data()), 0);
    const solution &s = b.node_sol;
    EXPECT_EQ(s.obj, obj);
    for (int j = 0; j < d.n; ++j) {
        EXPECT_EQ(s.x[j], x[j]);
        const bool clean = d.lo[j] != d.up[j] && std::fabs(dj[j]) < 1e-8 &&
                           (cs[j] >= 0 || cs[j] <= -3 || (cs[j] == -2 && dj[j] > 0) || (cs[j] == -1 && dj[j] < 0));
        EXPECT_EQ(s.dj[j], clean ? 0.0 : dj[j]) << j;
    }
    for (int i = 0; i < d.m; ++i) EXPECT_EQ(s.dual[i], rs[i] >= 0 ? 0.0 : y[i]) << i;
    EXPECT_EQ(s.has_ipm, 0);
}

/* x0 [0, 1] at its lower bound, x1 fixed at 2, x2 basic. */
mipfx::Dense tiny(int sense)
{
    mipfx::Dense d;
    d.sense = sense;
    d.cost = {sense * 1.0, 1, 0};
    d.a = {{1, 0, 1}};
    d.types = "G";
    d.rhs = {1};
    d.lb = {0, 2, 0};
    d.ub = {1, 2, 5};
    return d;
}

TEST(NodeSolution, TinyReducedCostsBySign)
{
    struct Case {
        int sense;
        double dj0, want0;
    };
    for (const Case c : {Case{1, -5e-9, 0.0}, Case{1, 5e-9, 5e-9}, Case{-1, 5e-9, 0.0}, Case{-1, -5e-9, -5e-9}}) {
        SCOPED_TRACE(c.sense * c.dj0);
        mipfx::Model model;
        ASSERT_EQ(model.load(tiny(c.sense)), 0);
        int status = 0;
        ASSERT_EQ(KXoptimize(model, 0, &status), 0);
        auto owner = std::make_unique<bnbfx::Bnb>();
        bnb &b = owner->b;
        ASSERT_EQ(bnbfx::fill_bnb(b, model), 0);
        ASSERT_EQ(solution_initialize(&b.node_sol, 3, 1, 0), 0);
        std::vector<int> cs(3), rs(1);
        ASSERT_EQ(KXgetBasis(model, cs.data(), rs.data()), 0);
        ASSERT_EQ(cs[0], -1);
        model.get()->sol->dj[0] = c.dj0;
        model.get()->sol->dj[1] = 1e-9; /* equal bounds: kept */
        ASSERT_EQ(solution_load(&b.node_sol, &b, 1, cs.data()), 0);
        EXPECT_EQ(b.node_sol.dj[0], c.want0);
        EXPECT_EQ(b.node_sol.dj[1], 1e-9);
    }
}

TEST(NodeSolution, InteriorPointPartAndFailures)
{
    mipfx::Model model;
    ASSERT_EQ(model.load(tiny(1)), 0);
    auto owner = std::make_unique<bnbfx::Bnb>();
    bnb &b = owner->b;
    ASSERT_EQ(bnbfx::fill_bnb(b, model), 0);
    ASSERT_EQ(solution_initialize(&b.node_sol, 3, 1, 1), 0);
    /* not solved: the objective query is refused */
    EXPECT_EQ(solution_load(&b.node_sol, &b, 1, nullptr), 2015);
    int status = 0;
    ASSERT_EQ(KXoptimize(model, 0, &status), 0);
    ModelSolution *ms = model.get()->sol;
    ASSERT_EQ(ms->ipm_status, 13);
    ASSERT_EQ(solution_load(&b.node_sol, &b, 1, nullptr), 0);
    EXPECT_EQ(b.node_sol.has_ipm, 0);
    EXPECT_EQ(b.node_sol.x[2], 1.0);

    /* an interior-point result placed in the model's record */
    ASSERT_NE(ms->ipm_x, nullptr);
    ms->ipm_status = 1;
    const double ix[3] = {0.25, 2.0, 0.75}, idj[3] = {0.5, -0.25, 0.0};
    for (int j = 0; j < 3; ++j) {
        ms->ipm_x[j] = ix[j];
        ms->ipm_dj[j] = idj[j];
    }
    double dobj = 0;
    ASSERT_EQ(KXgetInfo(model, KX_DINFO_IPM_DOBJ, &dobj), 0);
    ASSERT_EQ(solution_load(&b.node_sol, &b, 1, nullptr), 0);
    EXPECT_EQ(b.node_sol.has_ipm, 1);
    /* dj 0.5 >= 0 at lower bound 0, dj -0.25 < 0 at upper bound 2 */
    EXPECT_DOUBLE_EQ(b.node_sol.ipm_dbound, dobj - 0.5 * 0.0 + 0.25 * 2.0);
    const double dist = std::sqrt(0.25 * 0.25 + 0.0 + 0.25 * 0.25);
    EXPECT_DOUBLE_EQ(b.node_sol.ipm_dist, dist);

    /* the interior-point arrays cannot be had: the part is off for good */
    solution_unload(&b.node_sol);
    ASSERT_EQ(solution_initialize(&b.node_sol, 3, 1, 1), 0);
    kxi_test_fail_alloc_from(1);
    const int rc = solution_load(&b.node_sol, &b, 1, nullptr);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(b.node_sol.want_ipm, 0);
    EXPECT_EQ(b.node_sol.has_ipm, 0);
    solution s2{};
    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(solution_initialize(&s2, 3, 1, 0), 2001);
    kxi_test_fail_alloc_from(0);
    solution_unload(&s2);
}

}  // namespace
