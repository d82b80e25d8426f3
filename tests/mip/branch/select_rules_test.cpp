/* Selection rules: the node rule, the most fractional rule, strong
 * branching's pick and order, and the child estimates. */
#include <gtest/gtest.h>

#include "mip/branch/branch_fixture.h"
#include "model/model.h"

namespace {

/* Columns 0, 1 binary, 2, 3 integer [0, 10]; one row over all four, so
 * every column has the same length. */
mipfx::Dense four_columns()
{
    mipfx::Dense d;
    d.cost = {0, 0, 0, 0};
    d.a = {{1, 1, 1, 1}};
    d.types = "L";
    d.rhs = {30};
    d.lb = {0, 0, 0, 0};
    d.ub = {1, 1, 10, 10};
    d.vartypes = "BBII";
    return d;
}

struct Rules : branchfx::Search {
    Rules() : Search(four_columns())
    {
        for (int k = 0; k < b.ipdata.nint; ++k) b.int_flags()[k] |= INTF_PC_UP | INTF_PC_DOWN;
        b.prune_obj = 1e30;
    }
    void pc(int col, float down, float up)
    {
        b.pc_down()[k(col)] = down;
        b.pc_up()[k(col)] = up;
    }
    void weights(int rule)
    {
        b.strat.pscost_rule = rule;
        b.strat.pscost_weight_max = rule == 1 ? 0.0 : rule == 2 ? 6.25 : 1.0;
        b.strat.pscost_weight_min = rule == 1 ? 6.25 : rule == 2 ? 0.0 : 6.25;
    }
};

TEST(SelectRules, EmptyListsChooseNothing)
{
    Rules r;
    int cnt = -1;
    EXPECT_EQ(node_naiveSelectVar2(0.0, 0, nullptr, nullptr, nullptr, &r.b, nullptr, 0), -1);
    EXPECT_EQ(node_naiveSelectVar_feas(0, nullptr, nullptr, &r.b), -1);
    EXPECT_EQ(node_naiveSelectVar_qp3(0, nullptr, &cnt, nullptr, nullptr, &r.b, 0.0), -1);
    EXPECT_EQ(node_naiveSelectVar3(0, nullptr, &cnt, nullptr, nullptr, &r.b, 1.0), -1);
    r.b.strat.branch_rule = 2;
    EXPECT_EQ(node_naiveSelectVar2(0.0, 0, nullptr, nullptr, nullptr, &r.b, nullptr, 0), -1);
    branch_wpair p{7, 1.0f};
    node_sortlist_useweigth_qp(0.0, 0, nullptr, nullptr, nullptr, &r.b, &p, 0, 0);
    EXPECT_EQ(p.index, 7);
}

TEST(SelectRules, MostFractionalWithin5PercentTakesThePseudocostProduct)
{
    Rules r;
    r.b.strat.branch_rule = 2;
    r.pc(0, 1, 1);
    r.pc(1, 5, 5);
    const int cols[] = {0, 1};
    const int ip[] = {0, 0};
    const double close[] = {0.49, 0.48};
    EXPECT_EQ(node_naiveSelectVar2(0.0, 2, cols, close, ip, &r.b, nullptr, 0), 1);
    const double apart[] = {0.49, 0.30};
    EXPECT_EQ(node_naiveSelectVar2(0.0, 2, cols, apart, ip, &r.b, nullptr, 0), 0);
    const int rev[] = {1, 0};
    const double apart_rev[] = {0.30, 0.49};
    EXPECT_EQ(node_naiveSelectVar_feas(2, rev, apart_rev, &r.b), 1);
}

TEST(SelectRules, EqualNodeScoresPreferALaterBinaryOnly)
{
    Rules r;
    for (int j = 0; j < 4; ++j) r.pc(j, 2, 2);
    const double f[] = {0.5, 0.5};
    const int ip[] = {0, 0};
    const int bins[] = {0, 1};
    EXPECT_EQ(node_naiveSelectVar2(0.0, 2, bins, f, ip, &r.b, nullptr, 0), 1);
    const int gens[] = {2, 3};
    const int ipg[] = {4, 4};
    EXPECT_EQ(node_naiveSelectVar2(0.0, 2, gens, f, ipg, &r.b, nullptr, 0), 0);
}

TEST(SelectRules, PseudocostRulesTable)
{
    /* f 0.5: child scores are half the pseudocosts.  A: lo 1, hi 1;
     * B: lo 0.2, hi 5; C: lo 1.5, hi 1.6 */
    const int expect[] = {2, 2, 1, 2, 2};
    for (int rule = 0; rule <= 4; ++rule) {
        SCOPED_TRACE(rule);
        Rules r;
        r.weights(rule);
        r.pc(2, 2, 2);
        r.pc(3, 0.4f, 10);
        r.pc(1, 3, 3.2f);
        const int cols[] = {2, 3, 1};
        const double f[] = {0.5, 0.5, 0.5};
        const int ip[] = {4, 4, 0};
        EXPECT_EQ(node_naiveSelectVar2(0.0, 3, cols, f, ip, &r.b, nullptr, 0), expect[rule]);
    }
}

TEST(SelectRules, StrongPickSetsUnknownPseudocostsAside)
{
    Rules r;
    for (int j = 0; j < 4; ++j) r.pc(j, 1, 1);
    r.b.int_flags()[r.k(1)] &= ~INTF_PC_UP;
    r.b.int_flags()[r.k(3)] &= ~(INTF_PC_UP | INTF_PC_DOWN);
    int cols[] = {1, 0, 3, 2};
    double f[] = {0.5, 0.4, 0.3, 0.2};
    int ip[] = {0, 0, 3, 2};
    int cnt = -1;
    const int pos = node_naiveSelectVar_qp3(4, cols, &cnt, f, ip, &r.b, 0.0);
    EXPECT_EQ(cnt, 2);
    ASSERT_GE(pos, 0);
    ASSERT_LT(pos, 2);
    EXPECT_TRUE(cols[pos] == 0 || cols[pos] == 2);
    /* the three arrays moved together */
    for (int t = 0; t < 4; ++t) {
        const double want_f = cols[t] == 1 ? 0.5 : cols[t] == 0 ? 0.4 : cols[t] == 3 ? 0.3 : 0.2;
        EXPECT_EQ(f[t], want_f);
        EXPECT_EQ(ip[t], cols[t] == 3 ? 3 : cols[t] == 2 ? 2 : 0);
    }
    EXPECT_TRUE((cols[2] == 1 && cols[3] == 3) || (cols[2] == 3 && cols[3] == 1));
}

TEST(SelectRules, FactorTenBelongsToTheFlaggedCandidateAlone)
{
    Rules r;
    r.pc(2, 1, 1);
    r.pc(3, 3, 3);
    r.b.lpdata.cflag[2] |= 0x10;
    int cols[] = {2, 3};
    double f[] = {0.5, 0.5};
    int ip[] = {4, 4};
    int cnt = 0;
    /* flagged A scores about 10.7 (x10 in comparison), B about 18.6 */
    EXPECT_EQ(node_naiveSelectVar3(2, cols, &cnt, f, ip, &r.b, 1.0), 0);
    r.b.lpdata.cflag[2] &= ~0x10;
    EXPECT_EQ(node_naiveSelectVar3(2, cols, &cnt, f, ip, &r.b, 1.0), 1);
}

TEST(SelectRules, OrderFromTheLastPositionOnlyRewritesPositions)
{
    Rules r;
    const int cols[] = {0, 1, 2};
    const double f[] = {0.5, 0.2, 0.1};
    const int ip[] = {0, 0, 3};
    branch_wpair p[3];
    node_sortlist_useweigth_qp(0.0, 3, f, cols, ip, &r.b, p, 0, 2);
    const int *pos = reinterpret_cast<const int *>(p);
    EXPECT_EQ(pos[0], 0);
    EXPECT_EQ(pos[1], 1);
    EXPECT_EQ(pos[2], 2);
    /* sorted from 0: larger weight first */
    for (int j = 0; j < 3; ++j) r.pc(j, 1 + 3.0f * j, 1 + 3.0f * j);
    node_sortlist_useweigth_qp(0.0, 3, f, cols, ip, &r.b, p, 0, 0);
    EXPECT_EQ(pos[0], 2);
}

TEST(SelectRules, EstimatesOnlyForClassesTenAndEleven)
{
    for (const int cls : {0, 10}) {
        SCOPED_TRACE(cls);
        Rules r;
        std::vector<float> est(2 * r.b.ipdata.nint, 9.0f);
        r.b.ipdata.bbfloat = est.data();
        r.b.ipdata.bbfloat2 = est.data() + r.b.ipdata.nint;
        r.b.prob_class = cls;
        r.b.model->obj_coef[2] = 4.0;
        std::vector<double> x = {0, 0, 2.25, 0};
        const int cols[] = {2};
        node_calculate_psoudo_estimates(&r.b, 1, cols, x.data());
        const int k = r.k(2);
        EXPECT_EQ(r.b.use_estimates, cls == 10 ? 1 : 0);
        EXPECT_FLOAT_EQ(r.b.est_up()[k], cls == 10 ? (1 - 2.25) * 4 : 0.0f);
        EXPECT_FLOAT_EQ(r.b.est_down()[k], cls == 10 ? -(2.25 * 4) : 0.0f);
        EXPECT_FLOAT_EQ(r.b.est_up()[r.k(0)], 0.0f);
        EXPECT_EQ(r.scratch[2], 0);
        r.b.ipdata.bbfloat = r.b.ipdata.bbfloat2 = nullptr;
    }
}

}  // namespace
