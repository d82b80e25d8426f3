/* The fixing helpers of the root phase: conflict-graph queries and
 * propagation (at the top and recorded at a node), the ratio rounding of
 * integer bounds, the implied-bound fixing gate and the dual rounding
 * test. */
#include <gtest/gtest.h>

#include "mip/bnb/tree_fixture.h"
#include "mip/branch/cgraph.h"
#include "mip/nodes/model_calls.h"
#include "mip/nodes/modification.h"
#include "root_fixture.h"

namespace {

/* Column 0 integer [0, 10], columns 1..3 binary, column 4 continuous;
 * row 0 free, row 1 'L'. */
mipfx::Dense five()
{
    mipfx::Dense d;
    d.cost = {1, 1, 1, 1, 0};
    d.a = {{0, 0, 0, 0, 1}, {1, 1, 1, 1, 0}};
    d.types = "NL";
    d.rhs = {0, 20};
    d.lb = {0, 0, 0, 0, 0};
    d.ub = {10, 1, 1, 1, 5};
    d.vartypes = "IBBBC";
    return d;
}

int kof(bnb &b, int j) { return b.ipdata.col2int[j]; }

void fix(bnb &b, int j, int v)
{
    const int k = kof(b, j);
    b.ipdata.ilb[k] = b.ipdata.iub[k] = v;
}

TEST(RootFixing, ImproveBoundUseFracTable)
{
    rootfx::Loaded L(five());
    bnb &b = L.b;
    const int k = kof(b, 0);
    struct Case {
        int a, d, ilo, iup, lb, ub, want_lb, want_ub;
    } cases[] = {
        {2, 4, 3, 10, 3, 10, 4, 10},            /* 2*3 not divisible by 4: 4 */
        {2, 4, 3, 10, 3, 9, 4, 8},              /* 2*9 = 18: down to 8 */
        {0, 4, 3, 10, 3, 9, 3, 9},              /* a = 0: nothing */
        {2, 0, 3, 10, 3, 9, 3, 9},              /* d = 0: nothing */
        {1000, 7, 0, 5000000, 0, 4999999, 0, 4999999}, /* a*ub beyond 2^31, above the limit: kept */
    };
    for (const Case &c : cases) {
        b.ipdata.ilb[k] = c.ilo;
        b.ipdata.iub[k] = c.iup;
        int lb = c.lb, ub = c.ub;
        bnb_improve_bound_use_frac(&b, 0, c.a, c.d, &lb, &ub);
        EXPECT_EQ(lb, c.want_lb) << c.a << "/" << c.d;
        EXPECT_EQ(ub, c.want_ub) << c.a << "/" << c.d;
    }
}

/* The cutoff bounds the objective from the side the search improves on:
 * when maximising, an incumbent of 0 asks for an objective of at least 1,
 * which bounds no binary from above (once read as "at most 1", every
 * column was fixed at 0 and the optimum was lost). */
TEST(RootFixing, CutoffOfAMaximisationLeavesTheColumnsFree)
{
    mipfx::Dense d;
    d.sense = -1;
    d.cost = {1, 1, 1};
    d.a = {{1, 1, 0}, {0, 1, 1}};
    d.types = "LL";
    d.rhs = {1, 1};
    d.lb = {0, 0, 0};
    d.ub = {1, 1, 1};
    d.vartypes = "BBB";
    rootfx::Loaded L(d);
    bnb &b = L.b;
    b.strat.pre_level_tree |= 0x2;
    b.search_status = 3;
    b.best_obj = 0;
    b.prune_obj = -0.999; /* internal sense */
    for (int j = 0; j < 3; ++j) {
        int lo = -7, hi = -7, flag = 0;
        EXPECT_EQ(bnb_ip_fix_j(&b, j, 0, &lo, &hi, &flag), 0) << j;
        EXPECT_EQ(lo, 0) << j;
        EXPECT_EQ(hi, 1) << j;
    }
}

TEST(RootFixing, GatesOfImpliedBoundFixingAndDualRounding)
{
    rootfx::Loaded L(five());
    bnb &b = L.b;
    b.strat.pre_level_tree &= ~0x2;
    int lo = -7, hi = -7, flag = 9;
    EXPECT_EQ(bnb_ip_fix_j(&b, 0, 0, &lo, &hi, &flag), 0);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 10);
    EXPECT_EQ(flag, 0);
    /* a zero-cost column whose only row is free can't be rounded */
    EXPECT_EQ(check_if_round_col(&b, 4, nullptr), 0);
    /* a costed column in a <= row with a positive entry may go down */
    EXPECT_EQ(check_if_round_col(&b, 1, nullptr), 1);
    /* ... unless that row is ignored and it has no other: then by its cost */
    int ignore[2] = {0, 1};
    EXPECT_EQ(check_if_round_col(&b, 1, ignore), 1);
}

TEST(RootFixing, ConflictGraphQuery)
{
    rootfx::Loaded L(five());
    bnb &b = L.b;
    const int n = b.lpdata.n;
    b.cgraph = cgraph_create(n, 16);
    ASSERT_NE(b.cgraph, nullptr);
    cgraph_add_edge(b.cgraph, 1, 2, 0, 0);     /* not both 1 and 2 at one */
    cgraph_add_edge(b.cgraph, 1, 3 + n, 0, 0); /* 1 at one forces 3 to one */
    cgraph_add_edge(b.cgraph, 0, 2, 0, 0);
    int list[16], count = -1;
    /* a column fixed at 3 implies nothing */
    fix(b, 0, 3);
    EXPECT_EQ(bnb_get_probe_graph_fixed_j(&b, 0, list, &count, b.ipdata.ilb, b.ipdata.iub), 0);
    EXPECT_EQ(count, 0);
    fix(b, 1, 1);
    ASSERT_EQ(bnb_get_probe_graph_fixed_j(&b, 1, list, &count, b.ipdata.ilb, b.ipdata.iub), 1);
    ASSERT_EQ(count, 2);
    EXPECT_TRUE((list[0] == 2 && list[1] == ~3) || (list[1] == 2 && list[0] == ~3));
    /* a neighbour fixed the wrong way below the top is a conflict ... */
    fix(b, 2, 1);
    EXPECT_EQ(bnb_get_probe_graph_fixed_j(&b, 1, list, &count, b.ipdata.ilb, b.ipdata.iub), -1);
    /* ... one fixed at the top as well is not */
    b.col_lb[2] = b.col_ub[2] = 1;
    EXPECT_EQ(bnb_get_probe_graph_fixed_j(&b, 1, list, &count, b.ipdata.ilb, b.ipdata.iub), 1);
}

TEST(RootFixing, ConflictGraphFixingAtTheTopAndAcrossParts)
{
    for (const bool parts : {false, true}) {
        rootfx::Loaded L(five());
        bnb &b = L.b;
        const int n = b.lpdata.n;
        b.cgraph = cgraph_create(n, 16);
        cgraph_add_edge(b.cgraph, 1, 2, 0, 0);
        cgraph_add_edge(b.cgraph, 2 + n, 3 + n, 0, 0); /* 2 at zero forces 3 to one */
        int col_part[5] = {1, 1, 1, 2, 1};
        if (parts) {
            b.parts.n_parts = 2;
            b.parts.cur_part = 0;
            b.parts.col_part = col_part;
        }
        fix(b, 1, 1);
        int queue[32], count = -1, nout = -1, out[8];
        const int changes = b.top_change_count;
        ASSERT_EQ(bnb_cgraph_fixing(&b, 1, queue, -1, &count, b.col_lb, b.col_ub, nullptr, nullptr, &nout, out), 0);
        if (parts) {
            /* column 3 lies in the other part: neither fixed nor counted */
            EXPECT_EQ(count, 1);
            EXPECT_EQ(b.ipdata.ilb[kof(b, 3)], 0);
            EXPECT_EQ(b.ipdata.iub[kof(b, 3)], 1);
            b.parts.col_part = nullptr;
            b.parts.n_parts = 0;
        } else {
            EXPECT_EQ(count, 2);
            EXPECT_EQ(b.ipdata.ilb[kof(b, 3)], 1);
            EXPECT_EQ(b.col_lb[3], 1.0);
        }
        EXPECT_EQ(b.ipdata.iub[kof(b, 2)], 0);
        EXPECT_EQ(b.col_ub[2], 0.0);
        EXPECT_EQ(b.top_change_count, changes + count);
        EXPECT_EQ(nout, count);
    }
}

TEST(RootFixing, ConflictGraphFixingAtANode)
{
    bnbfx::LoadedTree t(bnbfx::tree_model(), true);
    bnb &b = t.b;
    const int n = b.lpdata.n;
    b.cgraph = cgraph_create(n, 16);
    cgraph_add_edge(b.cgraph, 1, 0, 0, 0); /* 1 at one forces column 0 to zero */
    const int root = b.top_node;
    /* column 0 is a binary at the node only (top bounds [0, 10]) */
    const int k0 = kof(b, 0);
    for (const bool own : {true, false}) {
        const int c = t.add_child(root, MOD_UB, own ? 0 : 2, own ? 1 : 0, 0.0, true, 1);
        b.ipdata.ilb[k0] = 0;
        b.ipdata.iub[k0] = 1;
        fix(b, 1, 1);
        const int used = b.node_pool.used;
        int queue[16], count = -1;
        ASSERT_EQ(bnb_cgraph_fixing(&b, 1, queue, c, &count, b.col_lb, b.col_ub, nullptr, nullptr, nullptr, nullptr),
                  0);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(b.ipdata.iub[k0], 0);
        if (own) {
            /* the node's own change on column 0 is strengthened, no node added */
            EXPECT_EQ(b.node_pool.used, used);
            EXPECT_EQ(t.nd(c).mod_new.i, 0);
            EXPECT_EQ(t.nd(c).mod_old.i, 10);
        } else {
            /* a contra node between the node and its parent carries it */
            const int p = t.nd(c).parent;
            ASSERT_NE(p, root);
            EXPECT_EQ(t.nd(p).parent, root);
            EXPECT_TRUE(t.nd(p).flags & NODE_CONTRA);
            EXPECT_EQ(t.nd(p).mod_kind, MOD_UB);
            EXPECT_EQ(t.nd(p).mod_index, 0);
            EXPECT_EQ(t.nd(p).mod_new.i, 0);
            EXPECT_EQ(b.pnum, p);
        }
        b.ipdata.ilb[kof(b, 1)] = 0;
        b.ipdata.iub[kof(b, 1)] = 1;
    }
}

}  // namespace

namespace {

/* Three rows over two binaries: 'L' marked, 'E' marked, 'L' unmarked. */
mipfx::Dense slack_rows()
{
    mipfx::Dense d;
    d.cost = {1, 1};
    d.a = {{1, 1}, {1, -1}, {2, 1}};
    d.types = "LEL";
    d.rhs = {2, 0, 3};
    d.lb = {0, 0};
    d.ub = {1, 1};
    d.vartypes = "BB";
    return d;
}

TEST(RootFixing, DualSlackTestTurnsOnlyMarkedInequalitiesOnce)
{
    rootfx::Loaded L(slack_rows());
    bnb &b = L.b;
    for (int i = 0; i < 3; ++i) {
        b.lpdata.rclass[i] = 2;
        b.row_rc[i] = -100.0;
        b.lpdata.rflag[i] &= ~LPD_RF_ASEQ;
    }
    b.lpdata.rflag[0] |= LPD_RF_INTCOEF;
    b.lpdata.rflag[1] |= LPD_RF_INTCOEF;
    b.lpdata.rflag[2] &= ~LPD_RF_INTCOEF;
    b.rc_ready = 1;
    b.strat.redcost_fix_cutoff = 0.99;
    b.search_status = 3;
    b.prune_obj = 10;
    b.top_obj = 9;
    b.rcfix_target = 10;
    EXPECT_EQ(bnb_rec_cost_fixing_ini_check_slacks(&b, nullptr), 1);
    EXPECT_EQ(bnb_rec_cost_fixing_ini_check_slacks(&b, nullptr), 0);
    mipfx::LPData during(L.model);
    EXPECT_EQ(during.rt[0], 'E');
    EXPECT_EQ(during.rt[2], 'L');
    EXPECT_EQ(restore_bounds(&b), 0);
    mipfx::LPData after(L.model);
    EXPECT_EQ(after.rt[0], 'L');
}

}  // namespace

namespace {

/* x0..x2 binary in one GUB row x0 + x1 + x2 <= 1; x3 continuous [0, 4]
 * in x3 - 2 x0 <= 1 (the slack bound test). */
mipfx::Dense gub()
{
    mipfx::Dense d;
    d.cost = {1, 2, 3, -1};
    d.a = {{1, 1, 1, 0}, {-2, 0, 0, 1}};
    d.types = "LL";
    d.rhs = {1, 1};
    d.lb = {0, 0, 0, 0};
    d.ub = {1, 1, 1, 4};
    d.vartypes = "BBBC";
    return d;
}

TEST(RootFixing, GubFixingAtTheTop)
{
    for (const bool conflict : {false, true}) {
        rootfx::Loaded L(gub());
        bnb &b = L.b;
        ASSERT_EQ(b.lpdata.rclass[0], 3);
        b.strat.pre_level_tree &= ~0x80;
        if (conflict) fix(b, 1, 1);
        fix(b, 0, 1);
        int queue[16];
        const int got = bnb_fixe_on_int_j_top(0, &b, queue, nullptr, nullptr);
        if (conflict) {
            EXPECT_EQ(got, -1);
            continue;
        }
        EXPECT_EQ(got, 2);
        EXPECT_EQ(b.ipdata.iub[kof(b, 1)], 0);
        EXPECT_EQ(b.ipdata.iub[kof(b, 2)], 0);
        EXPECT_EQ(b.col_ub[2], 0.0);
        EXPECT_EQ(bnb_model_ub(&b, 2), 0.0);
    }
}

TEST(RootFixing, SlackBoundsAndTwoPointObjective)
{
    rootfx::Loaded L(gub());
    bnb &b = L.b;
    b.row_slack_bound[0] = b.row_slack_bound[1] = 1e30;
    bnb_set_slack_bounds(&b, b.col_lb, b.col_ub, 0);
    /* row 0: 1 - 0; row 1: 1 - (-2) = 3 */
    EXPECT_DOUBLE_EQ(b.row_slack_bound[0], 1.0);
    EXPECT_DOUBLE_EQ(b.row_slack_bound[1], 3.0);
    /* columns where the points agree count at their value, the others at
     * their best over the top bounds */
    const double x1[4] = {1, 0, 1, 2}, x2[4] = {1, 1, 0, 2};
    EXPECT_DOUBLE_EQ(bnb_cal_dadd_dtwo_obj(&b, x1, x2), 1 + 0 + 0 - 2);
}

}  // namespace
