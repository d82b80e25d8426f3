/* Scan-back of a branch that strong branching found infeasible: the fixing
 * climbs the tree as far as the failed branch stays infeasible by LP. */
#include <gtest/gtest.h>

#include <vector>

#include "mip/bnb/tree_fixture.h"
#include "mip/branch/branching.h"
#include "mip/nodes/modification.h"
#include "mip/nodes/node_tree.h"

namespace {

/* x0 integer [0, 10], x1 and x2 binary, y continuous [0, 10]:
 *   x0 + y >= 5,   y - x0 - 10 x1 <= 0,   x1 + x2 <= 2.
 * With x0 <= 2 the first two rows need x1 >= 0.1; no single row and no
 * integer propagation sees it.  Costs x0 + 5 x1 + x2. */
mipfx::Dense climb_model()
{
    mipfx::Dense d;
    d.cost = {1, 5, 1, 0};
    d.a = {{1, 0, 0, 1}, {-1, -10, 0, 1}, {0, 1, 1, 0}};
    d.types = "GLL";
    d.rhs = {5, 0, 2};
    d.lb = {0, 0, 0, 0};
    d.ub = {10, 1, 1, 10};
    d.vartypes = "IBBC";
    return d;
}

struct Climb : bnbfx::LoadedTree {
    int top, a, a2, n, n2;
    /* root -> a (x1 <= 0, sibling x1 >= 1) -> n (x2 >= 1, sibling x2 <= 0);
     * the working LP solved at n */
    explicit Climb(int reorder = 10) : LoadedTree(climb_model(), true)
    {
        b.strat.tree_reorder_level = reorder;
        top = b.top_node;
        a = add_child(top, MOD_UB, 1, 0, 0.0, false, 1);
        a2 = add_child(top, MOD_LB, 1, 1, 0.0, false, 1);
        go_to(a);
        n = add_child(a, MOD_LB, 2, 1, 0.0, false, 1);
        n2 = add_child(a, MOD_UB, 2, 0, 0.0, false, 1);
        go_to(n);
        EXPECT_EQ(bnb_update_bounds_stack(&b, b.dbl_work), 0);
        int st = 0;
        EXPECT_EQ(KXoptimize(b.model, 0, &st), 0);
        EXPECT_TRUE(st == KX_STATUS_OPTIMAL || st == KX_STATUS_BASIC_OPTIMAL) << st;
    }
    /* The failed branch x0 <= 2 and the fixing x0 >= 3 at n. */
    int scan(int *out, int *err)
    {
        int F = -1, M = -1;
        EXPECT_EQ(make_free_node_mod_bound(0, 0, 3, &b, &F, nd(n).bound), 0);
        EXPECT_EQ(make_free_node_mod_bound(1, 0, 2, &b, &M, -1e30), 0);
        std::vector<int> is(static_cast<size_t>(b.lpdata.n + b.lpdata.m) + 64);
        std::vector<double> ds(static_cast<size_t>(b.ipdata.nint + b.lpdata.n) + 2);
        const int r = node_scanback_infeas2(&b, n, M, F, err, is.data(), ds.data(), static_cast<int>(is.size()),
                                            static_cast<int>(ds.size()), out, 0);
        if (!*out) node_free_Node(&b.node_pool, M);
        if (!r) node_free_Node(&b.node_pool, F);
        last_F = F;
        last_M = M;
        return r;
    }
    int last_F = -1, last_M = -1;
    double model_lb(int j)
    {
        double v = -1;
        EXPECT_EQ(KXgetLowerBoundj(b.model, j, &v), 0);
        return v;
    }
    /* The working LP holds n's decisions (x1 <= 0, x2 >= 1) and x0 >= x0lb. */
    void expect_at_n(double x0lb)
    {
        EXPECT_EQ(model_lb(0), x0lb);
        EXPECT_EQ(b.ipdata.ilb[b.ipdata.col2int[0]], static_cast<int>(x0lb));
        EXPECT_EQ(b.ipdata.iub[b.ipdata.col2int[1]], 0);
        EXPECT_EQ(b.ipdata.ilb[b.ipdata.col2int[2]], 1);
        EXPECT_EQ(model_lb(2), 1.0);
        EXPECT_EQ(b.ipdata.iub[b.ipdata.col2int[0]], 10);
    }
};

TEST(ScanBackInfeas, FixingClimbsAsFarAsTheLpProvesIt)
{
    /* a's decision x1 <= 0 is what makes x0 <= 2 infeasible: the fixing
     * hangs below a, over a's two children; without an incumbent the
     * failed branch never becomes a node */
    Climb t;
    int out = -1, err = -1;
    const int open_before = t.b.node_count;
    EXPECT_EQ(t.scan(&out, &err), 1);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(t.b.node_count, open_before);
    const int F = t.last_F;
    EXPECT_EQ(t.nd(F).parent, t.a);
    EXPECT_EQ(t.nd(t.a).left, F);
    EXPECT_FALSE(t.nd(t.a).flags & NODE_HAS_RIGHT);
    EXPECT_EQ(t.nd(t.n).parent, F);
    EXPECT_EQ(t.nd(t.n2).parent, F);
    EXPECT_EQ(t.nd(F).depth, t.nd(t.a).depth);
    EXPECT_EQ(t.nd(F).mod_kind, MOD_LB);
    EXPECT_EQ(t.nd(F).mod_old.i, 0);
    t.expect_at_n(3.0);
    EXPECT_EQ(t.b.col_lb[0], 0.0); /* not global */
    /* moving to the sibling keeps x0 >= 3: it lies below the fixing too */
    ASSERT_EQ(node_constructLP(t.n, t.n2, &t.b, nullptr), 0);
    t.b.nnum = t.n2;
    EXPECT_EQ(t.b.ipdata.ilb[t.b.ipdata.col2int[0]], 3);
    /* and the other side of the root does not */
    ASSERT_EQ(node_constructLP(t.n2, t.top, &t.b, nullptr), 0);
    t.b.nnum = t.top;
    EXPECT_EQ(t.b.ipdata.ilb[t.b.ipdata.col2int[0]], 0);
}

TEST(ScanBackInfeas, AProofUpToAChildOfTheRootIsGlobal)
{
    /* the working LP's second row without x1 (y <= x0): the failed branch
     * is infeasible by LP at every level, and the row tests of the working
     * data (which still see x1) prove nothing on their own */
    Climb t;
    int row = 1, col = 1;
    double zero = 0.0;
    ASSERT_EQ(KXmodifyAj(t.b.model, col, 1, &row, &zero), 0);
    int st = 0;
    ASSERT_EQ(KXoptimize(t.b.model, 0, &st), 0);
    int out = -1, err = -1;
    EXPECT_EQ(t.scan(&out, &err), 1);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(t.b.col_lb[0], 3.0);
    t.expect_at_n(3.0);
    EXPECT_EQ(t.nd(t.a).left, t.n); /* the tree is as it was */
}

TEST(ScanBackInfeas, PushedFailedBranchBecomesTheOtherChild)
{
    /* with an incumbent whose margin the failed branch's LP at the top
     * (objective 2.5) lies within, the fixing and the failed branch become
     * the two children of the root */
    Climb t;
    t.b.prune_obj = 4.0;
    t.b.global_bound = 0.0;
    int out = -1, err = -1;
    const int open_before = t.b.node_count;
    EXPECT_EQ(t.scan(&out, &err), 1);
    EXPECT_EQ(err, 0);
    ASSERT_EQ(out, 1);
    const int F = t.last_F, M = t.last_M;
    EXPECT_EQ(t.nd(t.top).left, F);
    EXPECT_EQ(t.nd(t.top).right, M);
    EXPECT_EQ(t.nd(F).parent, t.top);
    EXPECT_EQ(t.nd(M).parent, t.top);
    EXPECT_EQ(t.nd(t.a).parent, F);
    EXPECT_EQ(t.nd(t.a2).parent, F);
    EXPECT_NEAR(t.nd(M).bound, 2.5, 1e-7);
    EXPECT_EQ(t.nd(M).depth, t.nd(t.top).depth + 1);
    EXPECT_EQ(t.b.node_count, open_before + 1);
    EXPECT_TRUE(t.nd(M).flags & NODE_IN_HEAP);
    EXPECT_FALSE(t.nd(M).flags & NODE_CONTRA);
    t.expect_at_n(3.0);
    EXPECT_EQ(t.b.col_lb[0], 0.0);
}

TEST(ScanBackInfeas, NothingPlaced)
{
    struct Case {
        const char *name;
        int reorder;
        bool at_root;
    };
    for (const Case c : {Case{"reorder level below 2", 1, false}, Case{"node at the root", 10, true}}) {
        SCOPED_TRACE(c.name);
        Climb t(c.reorder);
        int out = -1, err = -1;
        if (c.at_root) {
            int F = -1, M = -1;
            ASSERT_EQ(make_free_node_mod_bound(0, 0, 3, &t.b, &F, 0.0), 0);
            ASSERT_EQ(make_free_node_mod_bound(1, 0, 2, &t.b, &M, -1e30), 0);
            std::vector<int> is(64 + t.b.lpdata.n + t.b.lpdata.m);
            std::vector<double> ds(16);
            EXPECT_EQ(node_scanback_infeas2(&t.b, t.top, M, F, &err, is.data(), ds.data(),
                                            static_cast<int>(is.size()), static_cast<int>(ds.size()), &out, 0),
                      0);
            node_free_Node(&t.b.node_pool, F);
            node_free_Node(&t.b.node_pool, M);
        } else {
            EXPECT_EQ(t.scan(&out, &err), 0);
        }
        EXPECT_EQ(out, 0);
        EXPECT_EQ(err, 0);
        t.expect_at_n(0.0);
        EXPECT_EQ(t.nd(t.n).parent, t.a);
    }
}

}  // namespace
