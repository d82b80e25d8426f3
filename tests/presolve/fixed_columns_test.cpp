/* Removing fixed columns: records, right-hand sides, counts, objective
 * constant, and the binaries that GUB rows and the conflict graph force. */
#include <gtest/gtest.h>

#include <vector>

#include "env/memory.h"
#include "mip/data/mip_fixture.h"
#include "presolve/mip_presolve_fixture.h"
#include "presolve/mip/toolkit.h"

namespace {

struct Fixture {
    mipfx::Model model;
    mippre_fx::Work w;
    Fixture(const mipfx::Dense &d, int cap = -1)
    {
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(w.setup(model, 0, 0, 0, cap), 0);
    }
    void fix(int j, int v)
    {
        const int e = w.ip.col2int[j];
        if (e >= 0) w.ip.ilb[e] = w.ip.iub[e] = v;
        w.pd.lb[j] = w.pd.ub[j] = v;
    }
    std::vector<int> ints() const { return {w.stack.istack, w.stack.istack + w.stack.itop}; }
};

/* x0 + x1 + x2 <= 1 (row 0), x0 + x2 + y3 >= 0.5 (row 1); x binaries, y3 continuous in [0, 4]. */
mipfx::Dense gub(const char *types = "BBBC")
{
    mipfx::Dense d;
    d.cost = {1, 0, 0, 2};
    d.a = {{1, 1, 1, 0}, {1, 0, 1, 1}};
    d.types = "LG";
    d.rhs = {1, 0.5};
    d.lb = {0, 0, 0, 0};
    d.ub = {1, 1, 1, 4};
    d.vartypes = types;
    return d;
}

TEST(FixedColumns, RemovalMovesTheColumnIntoRowsAndObjective)
{
    Fixture f(gub());
    mippre_fx::Work &w = f.w;
    w.lp.rclass[0] = 9;
    w.lp.objconst = 0.5;
    const int nterm0 = w.lp.rnterm[0], nnz0 = w.sz.nnz, nint0 = w.sz.nint, nbin0 = w.sz.nbin;
    f.fix(0, 1);
    lpdata_update_row_lbound(&w.lp, 0, 0, 1);
    const double rmin0 = w.lp.rres_min[1], rmax0 = w.lp.rres_max[1];
    ASSERT_EQ(remove_fixe_int(&w.pd, &w.stack, 0, &w.sz, 1), 1);
    EXPECT_EQ(f.ints(), (std::vector<int>{1, 0, POST_FIX_INT}));
    EXPECT_EQ(w.colstat[0], -1);
    EXPECT_DOUBLE_EQ(w.pd.rhs[0], 0.0);
    EXPECT_DOUBLE_EQ(w.pd.rhs[1], -0.5);
    EXPECT_EQ(w.lp.rnterm[0], nterm0 - 1);
    EXPECT_EQ(w.sz.nnz, nnz0 - 2);
    EXPECT_EQ(w.sz.nint, nint0 - 1);
    EXPECT_EQ(w.sz.nbin, nbin0 - 1);
    EXPECT_EQ(w.pd.isbin[0], 0);
    EXPECT_DOUBLE_EQ(w.lp.objconst, 1.5); /* grows by c v */
    EXPECT_DOUBLE_EQ(w.lp.rres_min[1], rmin0);
    EXPECT_DOUBLE_EQ(w.lp.rres_max[1], rmax0);
    EXPECT_EQ(w.lp.cflag[0] & POST_COLFLAG_RECORDED, 0); /* fixed-column records do not mark */
    /* already removed: nothing more */
    EXPECT_EQ(remove_fixe_int(&w.pd, &w.stack, 0, &w.sz, 1), 1);
    EXPECT_EQ(w.stack.itop, 3);
}

TEST(FixedColumns, GubRowPropagationTable)
{
    struct Case {
        const char *what;
        const char *types;
        int value, propagate;
        std::vector<int> want_ints;
        int want_class;
    } cases[] = {
        {"binary at 1 forces the others to 0", "BBBC", 1, 1,
         {1, 0, 4, 0, 1, 4, 0, 2, 4}, 2},
        {"continuous column in the row", "BBCC", 1, 1, {1, 0, 4}, 9},
        {"without propagation", "BBBC", 1, 0, {1, 0, 4}, 2},
        {"propagation -1", "BBBC", 1, -1, {1, 0, 4}, 2},
        {"fixed at 0 leaves the row", "BBBC", 0, 1, {0, 0, 4}, 3},
    };
    for (const Case &c : cases) {
        mipfx::Dense d = gub(c.types);
        d.a[1] = {0, 0, 0, 1}; /* keep row 1 out of the way */
        Fixture f(d);
        mippre_fx::Work &w = f.w;
        w.lp.rclass[0] = 3;
        w.cost[0] = 0.0; /* no graph walk */
        f.fix(0, c.value);
        ASSERT_EQ(remove_fixe_int(&w.pd, &w.stack, 0, &w.sz, c.propagate), 1) << c.what;
        EXPECT_EQ(f.ints(), c.want_ints) << c.what;
        EXPECT_EQ(w.lp.rclass[0], c.want_class) << c.what;
    }

    /* a value beyond the integer range goes out as a real */
    Fixture f(gub());
    f.w.pd.lb[1] = f.w.pd.ub[1] = 3e9;
    ASSERT_EQ(remove_fixe_int(&f.w.pd, &f.w.stack, 1, &f.w.sz, 1), 1);
    EXPECT_EQ(f.ints(), (std::vector<int>{1, POST_FIX_REAL}));
    EXPECT_EQ(f.w.stack.rstack[0], 3e9);
}

TEST(FixedColumns, ConflictGraphFixesNeighbours)
{
    /* 120 binaries and one row holding them all */
    const int n = 121;
    mipfx::Dense d;
    d.cost.assign(n, 0.0);
    d.cost[0] = 1.0;
    d.a = {std::vector<double>(n, 1.0)};
    d.types = "L";
    d.rhs = {200};
    d.lb.assign(n, 0.0);
    d.ub.assign(n, 1.0);
    d.vartypes.assign(n, 'B');

    struct Case {
        const char *what;
        int value;
        double cost;
        int want_removed;
    } cases[] = {
        {"cost 0: graph not read", 0, 0.0, 1},
        {"at 0: complement's neighbours", 0, 1.0, 1 + 100},
        {"at 1: plain neighbours, none on that side", 1, 1.0, 1},
    };
    for (const Case &c : cases) {
        Fixture f(d);
        mippre_fx::Work &w = f.w;
        w.cost[0] = c.cost;
        /* x0 = 0 forces x_k = 1 for k >= 1 (edges ~0 -- ~k): 120 neighbours */
        for (int k = 1; k < n; ++k) ASSERT_EQ(cgraph_add_edge(w.graph, 0 + n, k + n, 0, 0), 1);
        f.fix(0, c.value);
        ASSERT_EQ(remove_fixe_int(&w.pd, &w.stack, 0, &w.sz, 1), 1) << c.what;
        int removed = 0, at_one = 0;
        for (int k = 0; k < n; ++k) {
            removed += w.colstat[k] < 0;
            at_one += k > 0 && w.pd.lb[k] == 1.0;
        }
        EXPECT_EQ(removed, c.want_removed) << c.what;
        EXPECT_EQ(at_one, c.want_removed - 1) << c.what;
        EXPECT_EQ(w.stack.itop, 3 * c.want_removed) << c.what;
    }
}

TEST(FixedColumns, FailedGraphRemovalRestoresTheColumnState)
{
    mipfx::Dense d = gub("BBBC");
    Fixture f(d, 0);
    mippre_fx::Work &w = f.w;
    ASSERT_EQ(cgraph_add_edge(w.graph, 1, 2, 0, 0), 1); /* x1 = 1 forbids x2 = 1 */
    w.cost[1] = 1.0;
    f.fix(1, 1);
    w.colstat[1] = 7;
    {
        kxi_test_fail_alloc_from(1); /* x2's record cannot grow the empty stack */
        EXPECT_EQ(check_cgraph_fixed(&w.pd, &w.stack, 1, &w.sz, 1), 0);
        kxi_test_fail_alloc_from(0);
    }
    EXPECT_EQ(w.colstat[1], 7);
    EXPECT_EQ(w.pd.ub[2], 0.0);
}

TEST(FixedColumns, SmallestCoefficientSkipsRemovedRows)
{
    Fixture f(gub());
    EXPECT_EQ(get_acol_aijmin(&f.w.lp, 3), 1.0);
    f.w.lp.acol->vals[f.w.lp.acol->adjlist[3]] = 0.25;
    EXPECT_EQ(get_acol_aijmin(&f.w.lp, 3), 0.25);
    f.w.lp.rflag[1] |= LPD_RF_REMOVED;
    EXPECT_EQ(get_acol_aijmin(&f.w.lp, 3), 1.0);
}

}  // namespace
