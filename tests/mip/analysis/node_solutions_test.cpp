/* Work at node solutions: the dual-tightening ratio table, pruning, the
 * column scan, the accuracy re-solves, and the coefficient of a
 * switch-row node kept in double precision. */
#include <gtest/gtest.h>

#include "analysis_fixture.h"
#include "mip/analysis/analysis_int.h"
#include "mip/bnb/node_lp.h"
#include "mip/bnb/tree_fixture.h"
#include "mip/nodes/model_calls.h"

namespace {

using anafx::Loaded;

TEST(NodeSolutions, DualTighteningRatioTable)
{
    struct Row {
        double dinf, step, g, a, a2;
        bool needs;
    };
    const Row rows[] = {
        {0, 0, 5e-7, 0.1, 0.1, false},
        {0, 0, 5e-6, 0.5, 0.3, false},
        {0, 0, 5e-5, 0.9, 0.7, true},
        {0, 0, 5e-4, 0.95, 0.75, true},
        {0, 0, 5e-2, 0.99, 0.79, true},
        {0, 1, 5e-7, 0.5, 0.3, false},
        {0, 1, 5e-6, 0.9, 0.7, false},
        {0, 1, 5e-5, 0.99, 0.79, true},
        {0, 1, 5e-4, 0.999, 0.7989999999999999, true},
        {0, 1, 5e-3, 0.9999, 0.7999, true},
        {0, 1, 5e-2, -1, -1, false},
        {1e-6, 0, 5e-7, 0.01, 0.01, false},
        {1e-6, 1, 5e-6, 0.05, 0.05, false},
        {1e-6, 0, 5e-5, 0.85, 0.6499999999999999, false},
        {1e-6, 0, 5e-4, 0.9, 0.7, false},
        {1e-6, 0, 5e-3, 0.95, 0.75, false},
        {1e-6, 0, 5e-2, -1, -1, false},
    };
    for (const Row &r : rows) {
        for (double R : {1.0, 0.5}) {
            for (int nl = 0; nl < 2; ++nl) {
                double want;
                const double a = nl ? r.a2 : r.a;
                if (r.a >= 0 && !(r.needs && R < r.a)) want = std::min(R, a);
                else want = nl && R >= 0.3 ? R - 0.2 : R; /* the default */
                want = std::min(want, 0.99999);
                EXPECT_DOUBLE_EQ(bnb_vub_dual_ratio(r.g, r.dinf, r.step, R, nl), want)
                    << "g " << r.g << " dinf " << r.dinf << " step " << r.step << " R " << R << " nl " << nl;
            }
        }
    }
    /* the entries behind "needs R >= a" fall to the default */
    EXPECT_DOUBLE_EQ(bnb_vub_dual_ratio(5e-4, 0, 1, 0.5, 1), 0.3);
    EXPECT_DOUBLE_EQ(bnb_vub_dual_ratio(5e-4, 0, 1, 1.0, 1), 0.7989999999999999);
}

int solve(bnb &b)
{
    int st = 0, suspect = 0;
    bnb_optimizeLP(&b, &st, 4, b.dbl_work, 1, &suspect, -1, -1, -1e30, 0, 0, 0);
    return st;
}

struct Out {
    int stop = 0, bin = 0, gen = 0, cont = 0, fgap = 0, enumr = 0, extra = 0, weak = 0, removed = 0;
};

int call(bnb &b, int st, Out &o)
{
    const int rc = check_sol_add_cuts(&b, 0, &st, &o.stop, &o.bin, -1, 0, &o.gen, &o.cont, &o.fgap, &o.enumr, &o.extra,
                                      &o.weak, &o.removed, -1);
    EXPECT_EQ(rc, 0);
    return st;
}

TEST(NodeSolutions, PruneAndColumnScan)
{
    /* b0 binary, g general integer in two rows, c continuous in two rows,
     * s continuous in one row */
    mipfx::Dense d;
    d.cost = {-1, -1, -1, -1};
    d.a = {{1, 1, 1, 0}, {0, 1, 1, 1}};
    d.types = "LL";
    d.rhs = {4, 6};
    d.lb = {0, 0, 0, 0};
    d.ub = {1, 3, 5, 5};
    d.vartypes = "BICC";
    Loaded L(d);
    const int st = solve(L.b);
    ASSERT_TRUE(st == 1 || st == 2) << st;
    Out o;
    L.b.prune_obj = 1e30;
    const int after = call(L.b, st, o);
    EXPECT_TRUE(after == 1 || after == 2);
    EXPECT_EQ(o.bin, 1);
    EXPECT_EQ(o.gen, 1);
    EXPECT_EQ(o.cont, 1);
    EXPECT_EQ(o.fgap, 0);
    EXPECT_EQ(o.enumr, 0);

    Out p;
    L.b.prune_obj = -100.0; /* the node's objective lies above the cutoff */
    EXPECT_EQ(call(L.b, solve(L.b), p), 3);
}

TEST(NodeSolutions, InaccuratePointIsSolvedAgainThenBenign)
{
    /* x0 integer fixed at 0 in the integer data while the model keeps
     * [0, 1]: its LP value 0.5 cannot be repaired by rounding */
    mipfx::Dense d;
    d.cost = {-1, -1};
    d.a = {{1, 1}};
    d.types = "L";
    d.rhs = {1.5};
    d.lb = {0, 0};
    d.ub = {1, 1};
    d.vartypes = "IC";
    Loaded L(d);
    L.b.ipdata.iub[L.b.ipdata.col2int[0]] = 0;
    L.b.prune_obj = 1e30;
    const int top_opt = L.b.strat.top_opt;
    const int st = solve(L.b);
    ASSERT_TRUE(st == 1 || st == 2) << st;
    ASSERT_NEAR(L.b.model->sol->x[0], 0.5, 1e-9);
    Out o;
    EXPECT_EQ(call(L.b, st, o), 20);
    EXPECT_EQ(L.b.lp_scale_state, 2); /* the barrier re-solve was reached */
    EXPECT_EQ(L.b.strat.top_opt, top_opt);
}

}  // namespace

namespace {

/* x0 (continuous, integral values) <= 1e6 through x0 + z = 1e6, switched
 * by y in 1.0000003 x0 - 3e6 y <= 0; g only carries the node's branch. */
TEST(NodeSolutions, SwitchRowNodeKeepsTheExactCoefficient)
{
    mipfx::Dense d;
    d.cost = {-1, 10, 0, 0};
    d.a = {{1.0000003, -3e6, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 1}};
    d.types = "LEL";
    d.rhs = {0, 1e6, 2};
    d.lb = {0, 0, 0, 0};
    d.ub = {2e6, 1, 1e7, 1};
    d.vartypes = "CBCB";
    bnbfx::LoadedTree T(d, true);
    bnb &b = T.b;
    const int n = b.lpdata.n;
    ASSERT_EQ(IntCalloc(&b.vub_switch, static_cast<uint64_t>(n), __FILE__, __LINE__), 0);
    b.vub_len = n;
    b.vub_switch[0] = 1 + 1; /* direct switch y */
    b.lpdata.cflag[0] |= ANA_CF_TRANSPORT;
    b.lpdata.rclass[0] = 12;
    b.lpdata.rflag[1] |= ANA_RF_SWITCH_FLOW;
    b.strat.cut_level_tree = 1;
    b.strat.redcost_fix_cutoff_tree = 0;
    b.prune_obj = 1e30;
    const int c = T.add_child(b.top_node, MOD_UB, 3, 0, -1e7, true, 1);
    ASSERT_EQ(node_constructLP(b.top_node, c, &b, nullptr), 0);
    b.nnum = c;
    const int st = solve(b);
    ASSERT_TRUE(st == 1 || st == 2) << st;
    Out o;
    call(b, st, o);
    const int nn = T.nd(c).parent;
    ASSERT_NE(nn, b.top_node);
    const node &rec = T.nd(nn);
    EXPECT_EQ(rec.mod_kind, MOD_COEF_GE);
    EXPECT_TRUE(rec.flags & NODE_CONTRA);
    EXPECT_EQ(rec.mod_index, 1);
    const double exact = -(1e6 * 1.0000003);
    EXPECT_EQ(rec.mod_new.d, exact);
    EXPECT_EQ(bnb_model_coef(&b, 1, 0), exact);
    /* x0 = 1e6 with y = 1 stays feasible in the tightened row */
    EXPECT_LE(1.0000003 * 1e6 + rec.mod_new.d * 1.0, 0.0);
}

}  // namespace
