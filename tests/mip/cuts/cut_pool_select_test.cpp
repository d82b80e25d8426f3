// Slack counters, the selection of cuts to deactivate, re-activate or
// remove, slack bounds and folding.
#include "cut_pool_fixture.h"
#include "model/model_results.h"

namespace {

using cutfx::PoolModel;

/* Twelve columns in [0, 1], no rows. */
class WidePool : public PoolModel {
protected:
    void SetUp() override
    {
        PoolModel::SetUp();
        fresh_model();
        std::vector<double> cost(12, 0.0), lb(12, 0.0), ub(12, 1.0);
        std::vector<int> beg(13, 0);
        ASSERT_EQ(KXloadLPData(m, 0, 12, 1, 0, cost.data(), nullptr, "", 0, beg.data(), nullptr, nullptr, nullptr,
                               lb.data(), ub.data()),
                  0);
    }
    std::vector<int> cols(int n) const
    {
        std::vector<int> c(n);
        for (int j = 0; j < n; ++j) c[j] = j;
        return c;
    }
};

TEST_F(WidePool, BasisSlackCounter)
{
    const std::vector<int> c3 = cols(3);
    const std::vector<double> ones(3, 1.0);
    for (int i = 0; i < 6; ++i) ASSERT_EQ(add(c3, ones, 'L', 1, i == 4 ? 0 : 1), 0);
    cut_pool *cp = pool();
    cp->slack_count[0] = 20;           // deactivated
    cp->slack_count[1] = 19;           // stays
    cp->slack_count[2] = 30;           // flag 0x08: untouched
    cp->flag[2] = 0x08;
    cp->slack_count[3] = 30;           // status 2: untouched
    cp->status[3] = 2;
    cp->slack_count[4] = 30;           // inactive, nonbasic row: back
    cp->slack_count[5] = 30;
    std::vector<int> rowstat(6, 0);    // every row basic (0 rows of the model)
    rowstat[4] = -1;
    rowstat[5] = -1;                   // active, nonbasic: stays
    EXPECT_EQ(KXcheckBasisSlackCounter(m, rowstat.data(), 20, 0, 3), 1);
    EXPECT_EQ(cp->status[0], 0);
    EXPECT_EQ(cp->slack_count[0], 20);
    EXPECT_EQ(cp->status[1], 1);
    EXPECT_EQ(cp->status[2], 1);
    EXPECT_EQ(cp->status[3], 2);
    EXPECT_EQ(cp->status[4], 1);
    EXPECT_EQ(cp->slack_count[4], 0);
    EXPECT_EQ(cp->status[5], 1);

    // counters: +1 on a basic row, 0 on a nonbasic one, inactive ones kept
    cp->slack_count[0] = 7;
    KXupdateSlackCounter(m, rowstat.data(), 0);
    EXPECT_EQ(cp->slack_count[0], 7);
    EXPECT_EQ(cp->slack_count[1], 20);
    EXPECT_EQ(cp->slack_count[5], 0);
    KXresetSlackCounter(m);
    EXPECT_EQ(cp->slack_count[1], 0);
    // a short cut is never deactivated by the counter
    cp->slack_count[1] = 40;
    EXPECT_EQ(KXcheckBasisSlackCounter(m, rowstat.data(), 20, 0, 4), 0);
    EXPECT_EQ(cp->status[1], 1);
}

TEST_F(WidePool, ViolatedInactiveCutsAndFolding)
{
    const std::vector<int> c12 = cols(12);
    const std::vector<double> ones(12, 1.0);
    ASSERT_EQ(add(c12, ones, 'L', 6 - 0.006, 0), 0);
    ASSERT_EQ(add(c12, ones, 'L', 6 - 0.004, 0), 0);
    const std::vector<double> x(12, 0.5), lb(12, 0.0), ub(12, 1.0);
    int list[4], cnt = -1;
    EXPECT_EQ(cp_check_for_vio_cuts(m, x.data(), lb.data(), ub.data(), list, &cnt, 0.001, 4, 10), 1);
    ASSERT_EQ(cnt, 1);
    EXPECT_EQ(list[0], 0);
    // both within the entry limit
    EXPECT_EQ(cp_check_for_vio_cuts(m, x.data(), lb.data(), ub.data(), list, &cnt, 0.001, 4, -1), 1);
    EXPECT_EQ(cnt, 2);

    // a fixed column folds into the right-hand side and clears the rows
    std::vector<double> flb = lb;
    flb[3] = 1.0;
    m->cut_flag = 1;
    cut_pool *cp = pool();
    cp->flag[1] = 0x80; // untouchable: not folded
    (void)cp_check_for_vio_cuts(m, x.data(), flb.data(), ub.data(), list, &cnt, 0.001, 4, -1);
    EXPECT_DOUBLE_EQ(cp->rhs[0], 6 - 0.006 - 1.0);
    EXPECT_EQ(cp->cuts->vals[3], 0.0);
    EXPECT_EQ(m->cut_flag, 0);
    EXPECT_DOUBLE_EQ(cp->rhs[1], 6 - 0.004);
}

TEST_F(WidePool, InactiveAndRemovableCuts)
{
    const std::vector<int> c3 = cols(3);
    const std::vector<double> ones(3, 1.0);
    const std::vector<double> x(12, 0.0);
    ASSERT_EQ(add(c3, ones, 'L', 1), 0);        // slack 1, scaled 1/1 -> u = -1
    ASSERT_EQ(add(c3, ones, 'E', 1), 0);        // equalities never
    ASSERT_EQ(add({0}, {1}, 'L', 1), 0);        // short
    ASSERT_EQ(add(c3, ones, 'L', 1e-5), 0);     // barely slack
    cut_pool *cp = pool();
    cp->flag[2] = 23;                           // the flag byte 23 exempts nothing
    EXPECT_EQ(cp_check_for_inactive_cut(m, x.data(), nullptr, nullptr, 0, 0, 1e-3, 1e-3), 1);
    EXPECT_EQ(cp_check_for_inactive_cut(m, x.data(), nullptr, nullptr, 1, 0, 1e-3, 1e-3), 0);
    EXPECT_EQ(cp_check_for_inactive_cut(m, x.data(), nullptr, nullptr, 3, 0, 1e-3, 1e-3), 0);
    EXPECT_EQ(cp_check_for_inactive_cut(m, x.data(), nullptr, nullptr, 3, 0, 1e-6, 1e-3), 1);

    const std::vector<double> lb(12, 0.0), ub(12, 1.0);
    cut_slack_rec rec[4];
    int cnt = -1;
    EXPECT_EQ(cp_check_for_inactive_cuts(m, x.data(), lb.data(), ub.data(), rec, &cnt, 1e-3, 4, 2), 1);
    ASSERT_EQ(cnt, 1);
    EXPECT_EQ(rec[0].pos, 0);
    EXPECT_DOUBLE_EQ(rec[0].slack, 1.0);

    // removal: without a basis active cuts are not looked at; the short
    // inactive cut with flag byte 23 is passed over
    int list[4];
    cp->status[0] = cp->status[2] = 0;
    EXPECT_EQ(cp_get_inactive_cuts(m, 0, list, &cnt, 4, 2, 1e-3, 100, 0, 0, x.data()), 1);
    EXPECT_EQ(cnt, 1);
    EXPECT_EQ(list[0], 0);
    cp->flag[0] = 0x10;
    EXPECT_EQ(cp_get_inactive_basis_cuts(m, list, &cnt, 4, 2, 0, 1e-3, x.data()), 1);
    EXPECT_EQ(cnt, 1);
    cp->cut_class[0] = cp->cut_class[3] = 5;
    EXPECT_EQ(cp_get_inactive_cuts_cut_class(m, list, &cnt, 4, 1, x.data(), 1e-6, 5), 1);
    EXPECT_EQ(cnt, 1); // the inactive cut at once; the active one needs a basic row
    EXPECT_EQ(cp_get_inactive_cuts_cut_class(m, list, &cnt, 4, 2, x.data(), 1e-6, 5), 1);
    EXPECT_EQ(cnt, 2); // mode 2: the active one by its slack
}

TEST_F(WidePool, SlackBounds)
{
    ASSERT_EQ(add({0, 1}, {1, 1}, 'G', 2), 0);
    ASSERT_EQ(add({0, 1}, {1, 1}, 'L', 5), 0);
    ASSERT_EQ(add({0}, {1}, 'L', 2e8), 0);
    ASSERT_EQ(add({0, 1}, {1, 1}, 'L', 5), 0);
    cut_pool *cp = pool();
    cp->cut_class[3] = 16;
    std::vector<double> lb(12, 0.0), ub(12, 1.0);
    cp_cal_slack_bounds(m, 0, lb.data(), ub.data());
    EXPECT_EQ(cp_get_slack_bound(m, 0), 0);
    EXPECT_EQ(cp_get_slack_bound(m, 1), 5);
    EXPECT_EQ(cp_get_slack_bound(m, 2), 1e30);
    EXPECT_EQ(cp_cal_slack_bound(m, 2, lb.data(), ub.data()), 2e8);
    EXPECT_EQ(cp_get_slack_bound(m, 3), 1e30);
    EXPECT_EQ(cp_get_slack_bound(m, 9), 1e30);
    ub[1] = 1e30;
    cp_cal_slack_bounds(m, 0, lb.data(), ub.data());
    EXPECT_EQ(cp_get_slack_bound(m, 0), 1e30);
    EXPECT_EQ(cp_get_slack_bound(m, 1), 5);
    cp_set_slack_bound(m, 1, 9);
    EXPECT_EQ(cp_get_slack_bound(m, 1), 5);
    cp_set_slack_bound(m, 1, 3);
    EXPECT_EQ(cp_get_slack_bound(m, 1), 3);
    EXPECT_EQ(cp_get_cut_coef_max(m, 1), 1);
    EXPECT_EQ(cp_get_cut_coef_max(m, 7), 1.0);

    // entries on fixed columns leave the last cuts; keep_pos keeps all
    lb[0] = ub[0] = 1;
    const std::vector<int> colstat(12, -1);
    EXPECT_EQ(cp_reduce_nnz_last_ncuts(m, 2, lb.data(), ub.data(), colstat.data(), 3), 1);
    EXPECT_EQ(cp->cuts->adjlist[3] - cp->cuts->adjlist[2], 0);
    EXPECT_EQ(cp->rhs[2], 2e8 - 1);
    EXPECT_EQ(cp->cuts->adjlist[4] - cp->cuts->adjlist[3], 2);
}

} // namespace
