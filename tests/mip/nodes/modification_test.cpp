/* Applying and undoing node modifications on a small mixed model: the
 * integer bounds, the activity bounds and the working model in step. */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "mip/nodes/modification.h"
#include "mip/nodes/node_test_support.h"
#include "mip/nodes/node_tree.h"

namespace {

using nodefx::Calls;
using nodefx::make_node;

struct NodeModification : ::testing::Test {
    mipfx::Model model;
    std::unique_ptr<bnbfx::Bnb> owner = std::make_unique<bnbfx::Bnb>();
    bnb &b = owner->b;
    void SetUp() override
    {
        ASSERT_EQ(model.load(nodefx::mixed_model()), 0);
        ASSERT_EQ(bnbfx::fill_bnb(b, model), 0);
        ASSERT_EQ(bnbfx::init_store(b), 0);
    }
    int k(int j) { return b.int_index()[j]; }
    double model_ub(int j) { return mipfx::LPData(model).up[j]; }
    double model_lb(int j) { return mipfx::LPData(model).lo[j]; }
    node rec(int kind, int old_v, int new_v, int j)
    {
        node r{};
        r.mod_kind = static_cast<uint8_t>(kind);
        r.mod_old.i = old_v;
        r.mod_new.i = new_v;
        r.mod_index = j;
        return r;
    }
};

TEST_F(NodeModification, StackedUpperBoundReachesModelOnceAndOnlyWhenChanged)
{
    Calls calls;
    const int root = make_node(b, -1, MOD_NONE, 0, 0, 0);
    const int nd = make_node(b, root, MOD_UB, 10, 4, 0);
    EXPECT_EQ(apply_modification(nd, &b, 1, 1, 1), 0);
    EXPECT_EQ(apply_modification(nd, &b, 1, 1, 1), 0);
    EXPECT_EQ(b.int_ub()[k(0)], 4);
    EXPECT_EQ(b.stacks.ub_stack_len, 1);
    EXPECT_TRUE(nodefx::same_activity(b));
    EXPECT_EQ(calls->ub, 0);
    EXPECT_EQ(bnb_update_bounds_stack(&b, b.dbl_work), 0);
    EXPECT_EQ(calls->ub, 1);
    EXPECT_EQ(model_ub(0), 4.0);
    /* pushed again with nothing changed: no call */
    EXPECT_EQ(apply_modification(nd, &b, 1, 1, 1), 0);
    EXPECT_EQ(bnb_update_bounds_stack(&b, b.dbl_work), 0);
    EXPECT_EQ(calls->ub, 1);
    EXPECT_EQ(b.stacks.ub_stack_len, 0);

    /* an immediate change of a stacked column takes it off the stack */
    node r = rec(MOD_UB, 4, 3, 0);
    int inf = 0;
    ASSERT_EQ(upperbound_apply(&r, &b, 1, 0, &inf), 0);
    EXPECT_EQ(b.stacks.ub_stack_len, 1);
    r.mod_new.i = 2;
    ASSERT_EQ(upperbound_apply(&r, &b, 0, 0, &inf), 0);
    EXPECT_EQ(b.stacks.ub_stack_len, 0);
    EXPECT_EQ(b.stacks.ub_marked[k(0)], 0);
    EXPECT_EQ(model_ub(0), 2.0);
}

TEST_F(NodeModification, IntegerInfinitiesReachTheModelAsInfinities)
{
    /* column 0 without finite global bounds */
    b.col_ub[0] = 1e30;
    b.col_lb[0] = -1e30;
    node u = rec(MOD_UB, 10, INT_MAX, 0), l = rec(MOD_LB, 0, INT_MIN, 0);
    int inf = 0;
    ASSERT_EQ(upperbound_apply(&u, &b, 0, 0, &inf), 0);
    ASSERT_EQ(lowerbound_apply(&l, &b, 0, 0, &inf), 0);
    EXPECT_EQ(model_ub(0), 1e30);
    EXPECT_EQ(model_lb(0), -1e30);
}

TEST_F(NodeModification, InfeasibleBoundIsCountedAndStillApplied)
{
    /* x0 in [3, 5], then an upper bound 2 below the lower bound 3 */
    node l = rec(MOD_LB, 0, 3, 0), u = rec(MOD_UB, 10, 5, 0);
    int inf = 0;
    lowerbound_apply(&l, &b, 0, 0, &inf);
    upperbound_apply(&u, &b, 0, 0, &inf);
    const int fixed0 = b.n_fixed_ints;
    node bad = rec(MOD_UB, 5, 2, 0);
    ASSERT_EQ(upperbound_apply(&bad, &b, 0, 0, &inf), 0);
    EXPECT_EQ(inf, 1);
    EXPECT_EQ(b.int_ub()[k(0)], 2);
    EXPECT_EQ(b.n_fixed_ints, fixed0);
    /* fixing at 3 counts the column, lifting the bound again uncounts it */
    node fix = rec(MOD_UB, 2, 3, 0);
    upperbound_apply(&fix, &b, 0, 0, &inf);
    EXPECT_EQ(inf, 0);
    EXPECT_EQ(b.n_fixed_ints, fixed0 + 1);
    upperbound_undo(&fix, &b, 0, 0);
    EXPECT_EQ(b.n_fixed_ints, fixed0);
    EXPECT_TRUE(nodefx::same_activity(b));
}

TEST_F(NodeModification, BinaryFixingsRedundantGlobalAndRowSlack)
{
    const int root = make_node(b, -1, MOD_NONE, 0, 0, 0);
    const int nd = make_node(b, root, MOD_NONE, 0, 0, 0);
    /* x1 already fixed at 1 at this point: its entry leaves the chain */
    node l = rec(MOD_LB, 0, 1, 1);
    int inf = 0;
    lowerbound_apply(&l, &b, 0, 0, &inf);
    nodefx::add_fixing(b, nd, 1);
    /* x2 globally fixed: skipped, stays */
    b.col_lb[2] = b.col_ub[2] = 0.0;
    nodefx::add_fixing(b, nd, ~2);
    /* the slack of row 0 ('L'): the row becomes 'E' */
    nodefx::add_fixing(b, nd, b.lpdata.n + 0);
    EXPECT_EQ(apply_modification(nd, &b, 1, 1, 1), 0);
    std::vector<int> left;
    for (int e = b.node_pool.nodes[nd].bin_list; e >= 0; e = b.node_pool.bins[e].next)
        left.push_back(b.node_pool.bins[e].code);
    EXPECT_EQ(left, (std::vector<int>{b.lpdata.n + 0, ~2}));
    EXPECT_EQ(mipfx::LPData(model).rt[0], 'E');
    undo_modification(nd, &b, 1, 1, 1);
    EXPECT_EQ(mipfx::LPData(model).rt[0], 'L');
}

TEST_F(NodeModification, CoefficientChangesOnGreaterRow)
{
    /* row 1 is 'G': the coefficient of x0 (2) only rises */
    const int root = make_node(b, -1, MOD_NONE, 0, 0, 0);
    const int nd = make_node(b, root, MOD_COEF_GE, 0, 0, 0);
    node &r = b.node_pool.nodes[nd];
    r.mod_aux = 1;
    r.mod_new.d = 1.5;
    EXPECT_EQ(coe_apply_ge(&r, &b, 1), 0);
    EXPECT_EQ(r.mod_new.d, 2.0);
    EXPECT_EQ(r.mod_old.d, 2.0);
    EXPECT_EQ(bnb_model_coef(&b, 0, 1), 2.0);

    /* an absent entry reads 0 */
    node absent{};
    absent.mod_kind = MOD_COEF_GE;
    absent.mod_index = 1; /* x1 has no entry in row 1 */
    absent.mod_aux = 1;
    absent.mod_new.d = 0.0;
    EXPECT_EQ(coe_apply_ge(&absent, &b, 1), 0);
    EXPECT_EQ(absent.mod_old.d, 0.0);

    /* a real rise marks the row for the owner; a second node does not own it */
    r.mod_new.d = 3.0;
    ASSERT_EQ(coe_apply_ge(&r, &b, 1), 0);
    EXPECT_EQ(bnb_model_coef(&b, 0, 1), 3.0);
    EXPECT_LT(r.mod_aux, 0);
    EXPECT_TRUE(b.lpdata.rflag[1] & ROW_COEF_CHANGED);
    const int below = make_node(b, nd, MOD_COEF_GE, 0, 0, 0);
    node &r2 = b.node_pool.nodes[below];
    r2.mod_aux = 1;
    r2.mod_new.d = 4.0;
    ASSERT_EQ(coe_apply_ge(&r2, &b, 1), 0);
    EXPECT_EQ(r2.mod_aux, 1);
    EXPECT_EQ(r2.mod_old.d, 3.0);
    ASSERT_EQ(coe_undo_ge(&r2, &b, 1), 0); /* back to the value before it, mark kept */
    EXPECT_EQ(bnb_model_coef(&b, 0, 1), 3.0);
    EXPECT_TRUE(b.lpdata.rflag[1] & ROW_COEF_CHANGED);
    ASSERT_EQ(coe_undo_ge(&b.node_pool.nodes[nd], &b, 1), 0); /* owner: root value, mark cleared */
    EXPECT_EQ(bnb_model_coef(&b, 0, 1), 2.0);
    EXPECT_FALSE(b.lpdata.rflag[1] & ROW_COEF_CHANGED);
}

TEST_F(NodeModification, ContinuousBoundsStayDoublesAndWithinGlobalBounds)
{
    node r{};
    r.mod_index = 3;
    r.mod_new.d = 0.1 + 1e-12;
    r.mod_old.d = 7.0; /* above the global upper bound 5 */
    ASSERT_EQ(upperbound_cont_apply(&r, &b), 0);
    EXPECT_EQ(model_ub(3), 0.1 + 1e-12);
    ASSERT_EQ(upperbound_cont_undo(&r, &b), 0);
    EXPECT_EQ(model_ub(3), 5.0);
    r.mod_new.d = 0.1 + 1e-12;
    r.mod_old.d = -3.0; /* below the global lower bound 0 */
    ASSERT_EQ(lowerbound_cont_apply(&r, &b), 0);
    EXPECT_EQ(model_lb(3), 0.1 + 1e-12);
    ASSERT_EQ(lowerbound_cont_undo(&r, &b), 0);
    EXPECT_EQ(model_lb(3), 0.0);
}

TEST_F(NodeModification, RootModificationIsSkippedByApplyButNotByUndo)
{
    const int root = make_node(b, -1, MOD_UB, 10, 6, 0);
    EXPECT_EQ(apply_modification(root, &b, 0, 0, 0), 0);
    EXPECT_EQ(b.int_ub()[k(0)], 10);
    undo_modification(root, &b, 0, 0, 0);
    EXPECT_EQ(b.int_ub()[k(0)], 10); /* undo restored mod_old = 10 */
    b.node_pool.nodes[root].mod_old.i = 7;
    undo_modification(root, &b, 0, 0, 0);
    EXPECT_EQ(b.int_ub()[k(0)], 7);
}

TEST_F(NodeModification, GubMembersColumnUndoAndCutKinds)
{
    /* row 2: x1 + x2 = 1; x1 stays free, x2 goes to 0 */
    node g{};
    g.mod_kind = MOD_GUB;
    g.mod_index = 1;
    g.mod_aux = 2;
    ASSERT_EQ(gubbound_apply(&g, &b, 0, 1), 0);
    EXPECT_EQ(b.int_ub()[k(2)], 0);
    EXPECT_EQ(b.int_ub()[k(1)], 1);
    ASSERT_EQ(gubbound_undo(&g, &b, 0, 1), 0);
    EXPECT_EQ(b.int_ub()[k(2)], 1);
    EXPECT_TRUE(nodefx::same_activity(b));

    /* only what concerns one column is undone */
    const int root = make_node(b, -1, MOD_NONE, 0, 0, 0);
    const int nd = make_node(b, root, MOD_UB, 10, 3, 0);
    nodefx::add_fixing(b, nd, 1);
    nodefx::add_fixing(b, nd, ~2);
    apply_modification(nd, &b, 0, 1, 1);
    undo_modification_j(nd, &b, 0, 1, 1, 2);
    EXPECT_EQ(b.int_ub()[k(2)], 1);
    EXPECT_EQ(b.int_lb()[k(1)], 1);
    EXPECT_EQ(b.int_ub()[k(0)], 3);
    undo_modification_j(nd, &b, 0, 1, 1, 0);
    EXPECT_EQ(b.int_ub()[k(0)], 10);

    /* a cut kind on a position the pool does not hold: the pool passes
     * over it, nothing changes and the next move goes through */
    node c{};
    c.mod_kind = MOD_CUT_LE;
    c.mod_index = b.lpdata.m; /* cut 0 */
    c.mod_new.i = 3;
    int ncuts = -1;
    ASSERT_EQ(KXgetCutsInfo(b.model, &ncuts, nullptr), 0);
    EXPECT_EQ(ncuts, 0);
    EXPECT_EQ(contype_apply_le(&c, &b), 0);
    EXPECT_EQ(node_constructLP(-1, -1, &b, nullptr), 0);
}

TEST_F(NodeModification, RefusedModelCallIsReportedByTheKindAndTheNextMove)
{
    struct Case {
        int refuse;
        int kind;
    };
    for (const Case c : {Case{KXI_NODECALL_UB, MOD_UB}, Case{KXI_NODECALL_RHS, MOD_RHS},
                         Case{KXI_NODECALL_AJ, MOD_COEF_GE}}) {
        SCOPED_TRACE(c.kind);
        b.model_err = 0;
        Calls calls;
        calls->refuse = c.refuse;
        node r{};
        r.mod_kind = static_cast<uint8_t>(c.kind);
        int rc = 0, inf = 0;
        if (c.kind == MOD_UB) {
            r.mod_index = 0;
            r.mod_old.i = 10;
            r.mod_new.i = 5;
            rc = upperbound_apply(&r, &b, 0, 0, &inf);
        } else if (c.kind == MOD_RHS) {
            r.mod_index = 1; /* 'G' row: a larger right-hand side tightens */
            r.mod_new.i = 3;
            rc = rhs_apply(&r, &b);
        } else {
            r.mod_index = 0;
            r.mod_aux = 1;
            r.mod_new.d = 5.0;
            rc = coe_apply_ge(&r, &b, 0);
        }
        EXPECT_EQ(rc, 2015);
        calls->refuse = 0;
        EXPECT_EQ(node_constructLP(-1, -1, &b, nullptr), 2015);
    }
}

}  // namespace
