/* Reduced-cost fixing after a node LP: the gap rules (fixing, the range
 * kept one unit above the quotient, semi-integer thresholds, whole-unit
 * continuous steps), where the changes go, eligibility, and validity by
 * enumeration with node LPs solved by KXoptimize. */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "mip/nodes/node_test_support.h"
#include "mip/tighten/enum_support.h"
#include "mip/tighten/tighten.h"

namespace {

/* x0 integer [0, 10], x1, x2 binary, x3 continuous [0, 10]; an incumbent
 * at 100 (minimise); node LP objective 100 - G. */
struct Node {
    mipfx::Model model;
    bnbfx::Bnb b;
    std::vector<int> iarea;
    std::vector<double> rowwork;
    explicit Node(double G, double F = 0.5)
    {
        mipfx::Dense d = nodefx::mixed_model();
        d.ub[3] = 10;
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        EXPECT_EQ(solution_initialize(&b->node_sol, b->lpdata.n, b->lpdata.m, 0), 0);
        b->search_status = 3;
        b->best_obj = 100;
        b->prune_obj = 100;
        b->strat.redcost_fix_cutoff_tree = F;
        b->node_sol.obj = 100 - G;
        iarea.assign(4 * b->ipdata.nint + 8, 0);
        rowwork.assign(b->lpdata.m + 1, 0.0);
    }
    int run(int nd, int *nchanges) { return bnb_rec_cost_fixing(b.get(), nchanges, nd, iarea.data(), rowwork.data()); }
    int k(int j) { return b->ipdata.col2int[j]; }
    int lb(int j) { return b->ipdata.ilb[k(j)]; }
    int ub(int j) { return b->ipdata.iub[k(j)]; }
};

TEST(RcFixing, GapRulesAtTheTop)
{
    {
        /* q = G / g = 2 exactly: the range keeps one unit more, x0 <= 3 */
        Node t(1.0);
        t.b->node_sol.dj[0] = 1;
        int nch = -1;
        EXPECT_EQ(t.run(-1, &nch), 0);
        EXPECT_EQ(t.ub(0), 3);
        EXPECT_EQ(t.b->col_ub[0], 3); /* global */
        EXPECT_EQ(nch, 0);            /* a tightening is not counted */
        mipfx::LPData data(t.model);
        EXPECT_EQ(data.up[0], 3);
        EXPECT_TRUE(nodefx::same_activity(t.b.b));
    }
    {
        /* a semi-integer column (threshold 5, lower bound 0): bound 3 -> 0 */
        Node t(1.0);
        std::vector<int32_t> thr(t.b->ipdata.nint, 0);
        thr[t.k(0)] = 5;
        t.b->int_threshold = thr.data();
        t.b->node_sol.dj[0] = 1;
        int nch = 0;
        EXPECT_EQ(t.run(-1, &nch), 0);
        t.b->int_threshold = nullptr;
        EXPECT_EQ(t.ub(0), 0);
    }
    {
        /* whole range times |e| within the gap: untouched */
        Node t(20.0);
        t.b->node_sol.dj[0] = 1;
        int nch = 0;
        EXPECT_EQ(t.run(-1, &nch), 0);
        EXPECT_EQ(t.ub(0), 10);
    }
    {
        /* a large reduced cost fixes; binaries held at 1 are fixed up */
        Node t(1.0);
        t.b->node_sol.dj[0] = 50;
        t.b->node_sol.dj[1] = -50;
        int nch = 0;
        EXPECT_EQ(t.run(-1, &nch), 0);
        EXPECT_EQ(nch, 2);
        EXPECT_EQ(t.ub(0), 0);
        EXPECT_EQ(t.lb(1), 1);
        EXPECT_EQ(t.b->nfix_pending, 2);
    }
    {
        /* a continuous column moving in whole units: e < 0, q = 3.9995 -> lb 6 */
        Node t(0.5 * 3.9995);
        t.b->lpdata.cflag[3] |= LPD_CF_PRODBIN;
        t.b->node_sol.dj[3] = -1;
        int nch = 0;
        EXPECT_EQ(t.run(-1, &nch), 0);
        EXPECT_EQ(t.b->col_lb[3], 6);
        mipfx::LPData data(t.model);
        EXPECT_EQ(data.lo[3], 6);
    }
    {
        /* not eligible: nothing, nchanges untouched */
        Node t(1.0, 0.0);
        t.b->node_sol.dj[0] = 50;
        int nch = 77;
        EXPECT_EQ(t.run(-1, &nch), 0);
        EXPECT_EQ(nch, 77);
        EXPECT_EQ(t.ub(0), 10);
    }
}

TEST(RcFixing, SwitchedContinuousColumns)
{
    /* x3 continuous [0, 10] switched by x1 and x2 (x3 > 0 needs both at
     * 1); gap 1, factor 0.5 */
    const int n = 4;
    std::vector<int32_t> sw1 = {0, 0, 0, 1 + 1}, sw2 = {0, 0, 0, 2 + 1};
    struct Case {
        double x1, x2, d1, d2, d3;
        bool two;
        double want_ub3;
        int want_lb1;
    };
    const Case cases[] = {
        /* both switches off in the LP: opening x3 costs 3 > T / f */
        {0, 0, 1.5, 1.5, 1, true, 0, 0},
        /* one switch already on: only 1.5, not enough */
        {1, 0, 1.5, 1.5, 1, true, 10, 0},
        /* x3 held at 10 with e -1: switched off it costs 10 > G / f, so
         * its switch stays on */
        {1, 1, 0, 0, -1, false, 10, 1},
        /* e -0.1: switching off costs 1, not beyond the gap */
        {1, 1, 0, 0, -0.1, false, 10, 0},
    };
    for (const Case &c : cases) {
        Node t(1.0);
        t.b->vub_switch = sw1.data();
        t.b->vub_switch2 = c.two ? sw2.data() : nullptr;
        t.b->vub_len = c.two ? 2 * n : n;
        double *x = t.b->node_sol.x, *d = t.b->node_sol.dj;
        x[1] = c.x1, x[2] = c.x2, x[3] = c.d3 < 0 ? 10 : 0;
        d[1] = c.d1, d[2] = c.d2, d[3] = c.d3;
        int nch = 0;
        EXPECT_EQ(t.run(-1, &nch), 0);
        mipfx::LPData data(t.model);
        EXPECT_EQ(data.up[3], c.want_ub3);
        EXPECT_EQ(t.lb(1), c.want_lb1);
        EXPECT_TRUE(nodefx::same_activity(t.b.b));
        t.b->vub_switch = t.b->vub_switch2 = nullptr;
        t.b->vub_len = 0;
    }
}

TEST(RcFixing, BelowTheRootChangesAreRecordedAboveTheNode)
{
    Node t(1.0);
    bnb &b = t.b.b;
    ASSERT_EQ(bnbfx::init_store(b), 0);
    const int root = nodefx::make_node(b, -1, MOD_NONE, 0, 0, 0);
    const int cur = nodefx::make_node(b, root, MOD_NONE, 0, 0, 0);
    b.top_node = root;
    b.nnum = cur;
    b.node_sol.dj[0] = 50;
    int nch = 0;
    EXPECT_EQ(t.run(cur, &nch), 0);
    EXPECT_EQ(nch, 1);
    EXPECT_EQ(t.ub(0), 0);
    EXPECT_EQ(b.col_ub[0], 10);
    const int above = b.node_pool.nodes[cur].parent;
    ASSERT_NE(above, root);
    EXPECT_EQ(b.node_pool.nodes[above].mod_kind, MOD_UB);
    EXPECT_EQ(b.node_pool.nodes[above].mod_new.i, 0);
    EXPECT_EQ(b.nfix_pending, 0);
    /* at the tree root itself: global */
    Node r(1.0);
    bnb &rb = r.b.b;
    ASSERT_EQ(bnbfx::init_store(rb), 0);
    const int top = nodefx::make_node(rb, -1, MOD_NONE, 0, 0, 0);
    rb.top_node = rb.nnum = top;
    rb.node_sol.dj[0] = 50;
    EXPECT_EQ(r.run(top, &nch), 0);
    EXPECT_EQ(rb.col_ub[0], 0);
}

/* Independent parts: the current tree's columns against that tree's own
 * best contribution; columns of the other tree are left alone, and a tree
 * without a solution of its own fixes nothing. */
TEST(RcFixing, SeveralTreesMeasureTheirOwnShare)
{
    struct Parts {
        std::vector<int32_t> cols{0, 1, 2, 3}, end{2, 4}, col_part{1, 1, 2, 2}, status{3, 0};
        std::vector<double> best{5, 0};
        void attach(bnb &b)
        {
            b.parts.n_parts = 2;
            b.parts.part_cols = cols.data();
            b.parts.part_end = end.data();
            b.parts.col_part = col_part.data();
            b.parts.part_status = status.data();
            b.parts.part_best = best.data();
            b.parts.cur_part = 0;
        }
        static void detach(bnb &b) { b.parts = bnb_parts{}; }
    };
    for (int own : {3, 0}) {
        Node t(1.0); /* the whole LP's gap would be 1 */
        Parts p;
        p.status[0] = own;
        p.attach(t.b.b);
        t.b->node_sol.x[0] = 1; /* the tree's share: 1 against its best 5 */
        t.b->node_sol.dj[0] = 1;
        t.b->node_sol.dj[2] = 50;
        int nch = 0;
        EXPECT_EQ(t.run(-1, &nch), 0);
        Parts::detach(t.b.b);
        /* G = 4, f = F = 0.5: q = 8, kept one unit more */
        EXPECT_EQ(t.ub(0), own == 3 ? 9 : 10) << own;
        EXPECT_EQ(t.ub(2), 1);
        EXPECT_EQ(t.lb(2), 0);
    }
}

TEST(RcFixing, ValidByEnumeration)
{
    std::mt19937 rng(21);
    int changed = 0;
    for (int trial = 0; trial < 40; ++trial) {
        mipfx::Dense d = enumfx::random_ip(rng, 8, 2);
        const int n = static_cast<int>(d.cost.size());
        mipfx::Model model;
        ASSERT_EQ(model.load(d), 0);
        int status = 0;
        ASSERT_EQ(KXoptimize(model, 0, &status), 0);
        if (status != KX_STATUS_OPTIMAL && status != KX_STATUS_BASIC_OPTIMAL) continue;
        std::vector<int> blb(n), bub(n);
        for (int j = 0; j < n; ++j) blb[j] = static_cast<int>(d.lb[j]), bub[j] = static_cast<int>(d.ub[j]);
        const auto pts = enumfx::feasible_points(d, blb, bub);
        if (pts.empty()) continue;
        double best = 1e30;
        for (const auto &p : pts) best = std::min(best, p.obj);
        bnbfx::Bnb b;
        ASSERT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        ASSERT_EQ(solution_initialize(&b->node_sol, n, b->lpdata.m, 0), 0);
        ASSERT_EQ(KXgetObjective(model, &b->node_sol.obj), 0);
        ASSERT_EQ(KXgetPrimalSolution(model, b->node_sol.x), 0);
        ASSERT_EQ(KXgetReducedCosts(model, b->node_sol.dj), 0);
        const double cutoff = best + static_cast<double>(rng() % 3);
        b->search_status = 3;
        b->best_obj = b->prune_obj = cutoff;
        b->strat.redcost_fix_cutoff_tree = 0.9;
        std::vector<int> iarea(4 * b->ipdata.nint + 8);
        std::vector<double> rowwork(b->lpdata.m + 1);
        int nch = 0;
        ASSERT_EQ(bnb_rec_cost_fixing(b.get(), &nch, -1, iarea.data(), rowwork.data()), 0);
        for (int k = 0; k < b->ipdata.nint; ++k) {
            const int j = b->ipdata.intcol[k];
            changed += (b->ipdata.ilb[k] != blb[j]) + (b->ipdata.iub[k] != bub[j]);
        }
        for (const auto &p : pts) {
            if (p.obj <= cutoff - 1e-9) {
                EXPECT_TRUE(enumfx::in_box(p, b->ipdata.ilb, b->ipdata.iub, b->ipdata.col2int)) << "trial " << trial;
            }
        }
    }
    EXPECT_GT(changed, 10);
}

}  // namespace
