/* Reduced-cost records, their strengthening from switch pairs and the
 * conflict graph, the node keys and one column's objective contribution;
 * and on every ci model, the recorded values never overstate the growth
 * of the objective when a column moves one unit. */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "env/memory.h"
#include "mip/bnb/bnb_services.h"
#include "mip/branch/cgraph.h"
#include "mip/data/mip_fixture.h"
#include "mip/nodes/bnb_fixture.h"
#include "model/model.h"
#include "model/model_results.h"

namespace {

/* Columns: 0 integer [0, 10], 1..3 binary, 4 continuous [0, 5], 5 continuous [0, inf).
 * Rows: 0 'L', 1 'G', 2 'E'. */
mipfx::Dense six(int sense = 1)
{
    mipfx::Dense d;
    d.sense = sense;
    d.cost = {1, 2, 3, 4, 5, -6};
    d.a = {{1, 1, 1, 0, 1, 0}, {1, 0, 1, 1, 0, 1}, {0, 1, 0, 1, 0, 0}};
    d.types = "LGE";
    d.rhs = {20, 1, 1};
    d.lb = {0, 0, 0, 0, 0, 0};
    d.ub = {10, 1, 1, 1, 5, 1e30};
    d.vartypes = "IBBBCC";
    return d;
}

struct Rc {
    mipfx::Model model;
    bnbfx::Bnb b;
    std::vector<double> rcup, rcdn, rowrc, rc;
    explicit Rc(int sense = 1)
    {
        EXPECT_EQ(model.load(six(sense)), 0);
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        rcup.assign(6, 0.0), rcdn.assign(6, 0.0), rowrc.assign(3, 0.0), rc.assign(6, 0.0);
    }
    void update(double z, int mode, bool rows = false)
    {
        update_rc(b.get(), rc.data(), rows ? b->lpdata.rflag : nullptr, rcup.data(), rcdn.data(),
                  rows ? rowrc.data() : nullptr, z, mode);
    }
};

TEST(ReducedCostRecords, CarryingAndColumnKinds)
{
    Rc t;
    t.b->rc_ref_obj = 10.0;
    // minimising, zref 10, z 8: an old up value 3 is carried as 1, 1.5 as 0
    t.rcup[0] = 3.0, t.rcup[1] = 1.5;
    t.rcdn[0] = -3.0;
    t.update(8.0, 0);
    EXPECT_EQ(t.rcup[0], 1.0);
    EXPECT_EQ(t.rcup[1], 0.0);
    EXPECT_EQ(t.rcdn[0], -1.0);
    // at or beyond zref a value is kept as it is: 1/3 comes back exactly
    t.rcup[0] = 1.0 / 3.0;
    t.update(10.0, 0);
    EXPECT_EQ(t.rcup[0], 1.0 / 3.0);
    // a new reduced cost beats a smaller carried value; the sign picks the side
    t.rc[0] = 2.0;
    t.update(10.0, 0);
    EXPECT_EQ(t.rcup[0], 2.0);
    // continuous columns only with mode 1; an infinite bound zeroes the wrong-way cost
    t.rc[4] = -0.5, t.rc[5] = -0.75;
    t.rcup[4] = 9.0;
    t.update(10.0, 0);
    EXPECT_EQ(t.rcup[4], 9.0);
    EXPECT_EQ(t.rcdn[4], 0.0);
    t.update(10.0, 1);
    EXPECT_EQ(t.rcup[4], 0.0);
    EXPECT_EQ(t.rcdn[4], -0.5);
    EXPECT_EQ(t.rcdn[5], 0.0);
    // fixed columns hold nothing
    t.b->col_lb[0] = t.b->col_ub[0] = 4.0;
    t.rcup[0] = 5.0;
    t.update(10.0, 0);
    EXPECT_EQ(t.rcup[0], 0.0);
}

TEST(ReducedCostRecords, TrackedColumnsScaleToTheBoundMoved)
{
    Rc t;
    t.b->rc_ref_obj = 10.0;
    std::vector<int> cols{0}, slb{2}, sub{9};
    t.b->rc_track_cols = cols.data(), t.b->rc_track_lb = slb.data(), t.b->rc_track_ub = sub.data();
    t.b->rc_ntrack = 1;
    // lower bound now 3, stored 2: y = z + 2 * rcup = 8 + 2 * 1.5 = 11 -> 11 - max(9.5, 10) = 1
    t.b->col_lb[0] = 3.0, t.b->col_ub[0] = 9.0;
    t.rcup[0] = 1.5, t.rcdn[0] = -1.5;
    t.update(8.0, 0);
    EXPECT_DOUBLE_EQ(t.rcup[0], 1.0);
    EXPECT_EQ(slb[0], 3);
    // upper bound 9, stored 9: e = z + (8 - 9) * rcdn = 8 + 1.5 = 9.5 <= 10 -> 0
    EXPECT_EQ(t.rcdn[0], 0.0);
    EXPECT_EQ(sub[0], 9);
    t.b->rc_track_cols = t.b->rc_track_lb = t.b->rc_track_ub = nullptr;
    t.b->rc_ntrack = 0;
}

TEST(ReducedCostRecords, Rows)
{
    Rc t;
    t.b->rc_ref_obj = 10.0;
    std::vector<double> duals{0.5, 0.25, 3.0};
    t.b->row_duals = duals.data();
    for (int i = 0; i < 3; ++i) t.b->lpdata.rflag[i] |= LPD_RF_INTCOEF;
    // a <= row with a positive dual keeps only its carried part: -0 here
    t.update(10.0, 0, true);
    EXPECT_EQ(t.rowrc[0], 0.0);
    EXPECT_TRUE(std::signbit(t.rowrc[0]));
    EXPECT_EQ(t.rowrc[1], 0.25);
    EXPECT_EQ(t.rowrc[2], 0.0);
    t.rowrc[0] = -3.0;
    duals[0] = -1.0;
    t.update(8.0, 0, true);
    EXPECT_EQ(t.rowrc[0], -1.0);
    duals[0] = -0.5;
    t.rowrc[0] = -3.0;
    t.update(8.0, 0, true);
    EXPECT_EQ(t.rowrc[0], -1.0); /* carried |10 - 11| beats the new 0.5 */
    t.b->lpdata.rflag[1] &= ~LPD_RF_INTCOEF;
    t.update(8.0, 0, true);
    EXPECT_EQ(t.rowrc[1], 0.0);
    t.b->row_duals = nullptr;
}

TEST(ReducedCostRecords, SwitchPairsAndConflictGraph)
{
    Rc t;
    // switch 1 controls continuous 4 (ratio 2)
    SClist_entry e{1, 4, 0, 1, 2.0};
    t.b->sc_list.entries = &e;
    t.b->sc_list.len = t.b->sc_list.cap = 1;
    t.rc[4] = 0.5;
    t.rcup[1] = 0.25;
    update_rc_use_sc(t.b.get(), t.rc.data(), t.rcup.data(), t.rcdn.data());
    EXPECT_EQ(t.rcup[1], 1.0);
    t.rc[4] = -0.5;
    update_rc_use_sc(t.b.get(), t.rc.data(), t.rcup.data(), t.rcdn.data());
    EXPECT_EQ(t.rcdn[1], -2.5);
    t.b->sc_list = SClist{};

    // conflict triangle of the binaries 1, 2, 3 at 1
    const int n = 6;
    cgraph *g = cgraph_create(n, 4);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(cgraph_add_edge(g, 1, 2, 1, 0), 1);
    ASSERT_EQ(cgraph_add_edge(g, 2, 3, 1, 0), 1);
    ASSERT_EQ(cgraph_add_edge(g, 1, 3, 1, 0), 1);
    ASSERT_EQ(cgraph_add_edge(g, 3, 1, 1, 0), 2);
    t.b->cgraph = g;
    t.rc[2] = -0.5, t.rc[3] = -2.0;
    std::vector<int> buf(2 * n), marks(n, 0), list(2 * n);
    int nlist = 0;
    double c0 = 0.0, c1 = 0.0;
    improve_rc_use_probe_graph(t.b.get(), 1, buf.data(), t.rc.data(), &c0, &c1, marks.data(), list.data(), &nlist, 0);
    EXPECT_EQ(c0, 0.0);
    EXPECT_EQ(c1, 2.5);
    EXPECT_EQ(nlist, 2);
    EXPECT_EQ(marks[2], 1);
    EXPECT_EQ(marks[3], 1);
    // the marks now hold: nothing more without consume
    c1 = 0.0, nlist = 0;
    improve_rc_use_probe_graph(t.b.get(), 1, buf.data(), t.rc.data(), &c0, &c1, marks.data(), list.data(), &nlist, 0);
    EXPECT_EQ(c1, 0.0);
    // with consume, marks at or above 0 are free and become negative
    std::fill(marks.begin(), marks.end(), 0);
    marks[3] = 4;
    improve_rc_use_probe_graph(t.b.get(), 1, buf.data(), t.rc.data(), &c0, &c1, marks.data(), list.data(), &nlist, 1);
    EXPECT_EQ(c1, 2.5);
    EXPECT_EQ(marks[2], -(n + 1));
    EXPECT_EQ(marks[3], -4);
    // a fixed binary has no records to improve
    t.b->ipdata.iub[t.b->ipdata.col2int[1]] = 0;
    c1 = 0.0;
    improve_rc_use_probe_graph(t.b.get(), 1, buf.data(), t.rc.data(), &c0, &c1, nullptr, list.data(), &nlist, 0);
    EXPECT_EQ(c1, 0.0);
    cgraph_destroy(&t.b->cgraph);
}

TEST(NodeKeys, DistanceOfTheIncumbent)
{
    Rc t;
    bnb &b = t.b.b;
    EXPECT_EQ(bnb_cal_LB_val(&b), 0); /* no incumbent */
    ASSERT_EQ(KXmipallocateSolution(t.model), 0);
    MIPSolution &ms = *t.model.get()->mipsol;
    if (!ms.x || ms.x_len < 6) {
        KXI_Free(&ms.x);
        ASSERT_EQ(KX_CALLOC(DoubleCalloc, ms.x, 6), 0);
        ms.x_len = 6;
    }
    const auto set_x = [&ms](std::vector<double> v) {
        for (int j = 0; j < 6; ++j) ms.x[j] = v[j];
    };
    set_x({4, 1, 0, 0, 0, 0});
    b.search_status = 3;
    EXPECT_EQ(bnb_cal_LB_val(&b), 0);
    const int k0 = b.ipdata.col2int[0], k2 = b.ipdata.col2int[2];
    b.ipdata.ilb[k0] = 7;
    b.ipdata.iub[k2] = 0;
    set_x({4, 1, 1, 0, 0, 0});
    EXPECT_EQ(bnb_cal_LB_val(&b), 3 + 1);
    // blocks: only the current block's columns count
    std::vector<int> blocks{1, 2, 2, 1, 0, 0};
    b.col_block = blocks.data();
    b.cur_block = 0;
    EXPECT_EQ(bnb_cal_LB_val_indep(&b), 3);
    b.cur_block = 1;
    EXPECT_EQ(bnb_cal_LB_val_indep(&b), 1);
    b.col_block = nullptr;
    // three columns each 10^9 units away: saturated at INT_MAX
    b.col_lb[0] = -1e10;
    b.ipdata.ilb[k0] = 0;
    const int k3 = b.ipdata.col2int[3];
    b.ipdata.iub[k3] = 0;
    b.col_ub[2] = b.col_ub[3] = 2e9;
    set_x({-1e9, 0, 1e9 + 1, 1e9 + 1, 0, 0});
    EXPECT_EQ(bnb_cal_LB_val(&b), INT_MAX);
}

TEST(ObjectiveContribution, BestBoundOfOneColumn)
{
    for (int sense : {1, -1}) {
        Rc t(sense);
        bnb &b = t.b.b;
        double acc = 0.0;
        EXPECT_EQ(remove_j3_rub_obj(&b, b.col_lb, b.col_ub, &acc, 0), sense * 1.0);
        EXPECT_EQ(acc, sense > 0 ? 0.0 : -10.0); /* at its lower bound 0, or its upper bound 10 */
        acc = 0.0;
        EXPECT_EQ(remove_j3_rub_obj(&b, b.col_lb, b.col_ub, &acc, 5), sense * -6.0);
        EXPECT_EQ(acc, sense > 0 ? 0.0 : 0.0); /* minimising: upper bound infinite, nothing */
        acc = 0.0;
        EXPECT_EQ(remove_j3_rub_obj(&b, b.col_lb, b.col_ub, &acc, 4), sense * 5.0);
        EXPECT_EQ(acc, sense > 0 ? 0.0 : -25.0);
    }
}

class RcValidityModels : public testing::TestWithParam<korva_test::MiplibModel> {};

/* After update_rc at the root LP optimum, moving a nonbasic column one
 * unit inward costs at least its recorded value. */
TEST_P(RcValidityModels, RecordsNeverOverstate)
{
    const auto &mm = GetParam();
    mipfx::Model model;
    ASSERT_EQ(model.read(mm.file), 0);
    bnbfx::Bnb bb;
    ASSERT_EQ(bnbfx::fill_bnb(bb.b, model), 0);
    bnb &b = bb.b;
    int status = 0;
    ASSERT_EQ(KXoptimize(model, KX_METHOD_DSIMPLEX, &status), 0);
    ASSERT_TRUE(status == KX_STATUS_OPTIMAL || status == KX_STATUS_BASIC_OPTIMAL);
    const mipfx::LPData d(model);
    double z = 0.0;
    KXgetObjective(model, &z);
    std::vector<double> rc(d.n), rcup(d.n, 0.0), rcdn(d.n, 0.0);
    std::vector<int> cstat(d.n), rstat(d.m);
    ASSERT_EQ(KXgetReducedCosts(model, rc.data()), 0);
    ASSERT_EQ(KXgetBasis(model, cstat.data(), rstat.data()), 0);
    b.rc_ref_obj = z;
    update_rc(&b, rc.data(), nullptr, rcup.data(), rcdn.data(), nullptr, z, 1);
    const double sigma = d.sense == -1 ? -1.0 : 1.0;
    int tried = 0;
    for (int j = 0; j < d.n && tried < 20; ++j) {
        const bool at_lb = cstat[j] == -1, at_ub = cstat[j] == -2;
        if (!(at_lb || at_ub) || d.lo[j] == d.up[j]) continue;
        const double rec = at_lb ? rcup[j] : -rcdn[j];
        if (rec <= 1e-9) continue;
        if (at_lb && d.up[j] - d.lo[j] < 1.0) continue;
        if (at_ub && d.up[j] - d.lo[j] < 1.0) continue;
        ++tried;
        int err = 0;
        KXmodel copy = KXcopyModel(model, &err);
        ASSERT_EQ(err, 0);
        const double v = at_lb ? d.lo[j] + 1.0 : d.up[j] - 1.0;
        ASSERT_EQ(at_lb ? KXmodifyLowerBounds(copy, 1, &j, &v) : KXmodifyUpperBounds(copy, 1, &j, &v), 0);
        int st = 0;
        ASSERT_EQ(KXoptimize(copy, KX_METHOD_DSIMPLEX, &st), 0);
        if (st == KX_STATUS_OPTIMAL || st == KX_STATUS_BASIC_OPTIMAL) {
            double z2 = 0.0;
            KXgetObjective(copy, &z2);
            EXPECT_GE(sigma * (z2 - z), rec - 1e-6 * (1 + std::fabs(z))) << "column " << j << " recorded " << rec;
        }
        KXdeleteModel(&copy);
    }
}

INSTANTIATE_TEST_SUITE_P(Miplib, RcValidityModels, testing::ValuesIn(mipfx::ci_models()),
                         [](const auto &info) { return info.param.name; });

}  // namespace
