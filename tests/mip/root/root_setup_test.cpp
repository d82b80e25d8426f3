/* The root set-up on loaded records: the objective step and pruning step,
 * the early exit without integers, all-integer rows, priorities without
 * user priorities, the transport cut level, zero integrality tolerances
 * and an allocation failure. */
#include <gtest/gtest.h>

#include <cmath>

#include "env/memory.h"
#include "mip/bnb/bnb_load.h"
#include "root_fixture.h"

namespace {

/* Two integer columns [0, 10] (costs c0, c1) and a continuous column with
 * cost c2, in one 'L' row with integer coefficients. */
mipfx::Dense small(double c0, double c1, double c2, const char *vt = "IIC")
{
    mipfx::Dense d;
    d.cost = {c0, c1, c2};
    d.a = {{1, 1, 1}};
    d.types = "L";
    d.rhs = {15};
    d.lb = {0, 0, 0};
    d.ub = {10, 10, 4};
    d.vartypes = vt;
    return d;
}

TEST(RootSetup, ObjectiveStepTable)
{
    struct Case {
        double c0, c1, c2;
        double want_step, want_prune;
    } cases[] = {
        {2, 3, 0, 1, 0.999},
        {200, 300, 0, 100, 99.9},
        {-7, 0, 0, 7, 7 - 0.001},
        {2, 3, 1.5, 0, 0},  /* a costed continuous column: no step */
        {0, 0, 0, 0, 0},    /* nothing costed */
    };
    for (const Case &c : cases) {
        rootfx::Loaded L(small(c.c0, c.c1, c.c2));
        L.b.tol.int_tol = 1e-6;
        EXPECT_EQ(bnb_init_solve(&L.b), 0);
        EXPECT_NEAR(L.b.obj_step, c.want_step, 1e-9) << c.c0 << " " << c.c1;
        EXPECT_NEAR(L.b.prune_step, c.want_prune, 1e-9) << c.c0 << " " << c.c1;
    }
}

TEST(RootSetup, WithoutIntegersOnlyTheCutoffIsApplied)
{
    rootfx::Loaded L(small(1, 1, 1, "CCC"), false);
    L.b.strat.use_cutoff_obj = 1;
    L.b.strat.cutoff_obj = 5.0;
    EXPECT_EQ(bnb_init_solve(&L.b), 0);
    EXPECT_EQ(L.b.prune_obj, 5.0);
    EXPECT_EQ(L.b.obj_step, 0.0);
    EXPECT_EQ(L.b.n_gub, 0);
}

TEST(RootSetup, AllIntegerRowsRaiseTheNonImprovingPasses)
{
    for (const int passes : {3, 0}) {
        rootfx::Loaded L(small(2, 3, 1, "III"));
        L.b.strat.max_nonimp_cut_pass = passes;
        EXPECT_EQ(bnb_init_solve(&L.b), 0);
        EXPECT_EQ(L.b.all_int_rows, 1);
        EXPECT_EQ(L.b.strat.max_nonimp_cut_pass, passes ? passes + 2 : 0);
    }
}

TEST(RootSetup, PrioritiesAndParameterWrites)
{
    {
        rootfx::Loaded L(small(2, 3, 0));
        L.b.strat.branch_prio = 2;
        L.b.priority_mode = 7;
        EXPECT_EQ(bnb_init_solve(&L.b), 0);
        EXPECT_EQ(L.b.col_priority, nullptr);
        EXPECT_EQ(L.b.priority_mode, 7);
    }
    {
        /* exact integer data: the integrality tolerances go to 1e-9 in the
         * model for the solve and come back at the restore */
        rootfx::Loaded L(small(2, 3, 0, "III"));
        L.b.strat.use_int_zero_tol = 1;
        double before = 0, during = 0, after = 0;
        KXgetModelDouParameter(L.model, KX_DPARAM_MIP_INTTOL, &before);
        EXPECT_EQ(bnb_init_solve(&L.b), 0);
        KXgetModelDouParameter(L.model, KX_DPARAM_MIP_INTTOL, &during);
        ASSERT_EQ(L.b.tol.int_tol, 1e-9);
        EXPECT_EQ(L.b.tol.rel_int_tol, 1e-9);
        EXPECT_EQ(during, 1e-9);
        bnb_restore_params(&L.b);
        KXgetModelDouParameter(L.model, KX_DPARAM_MIP_INTTOL, &after);
        EXPECT_EQ(after, before);
    }
}

TEST(RootSetup, LockArrayFailureReports2001)
{
    rootfx::Loaded L(small(2, 3, 0));
    KXI_Free(&L.b.lpdata.col_cnt1);
    L.b.lpdata.col_cnt2 = nullptr;
    kxi_test_fail_alloc_at(1);
    EXPECT_EQ(bnb_init_solve(&L.b), KXERR_OUT_OF_MEMORY);
    kxi_test_fail_alloc_at(0);
}

}  // namespace

namespace {

/* y0 + y1 <= 1 (a GUB row); x2 + x3 >= 5 with x2 switched by y0 and x3
 * by y1 (variable upper bounds handed in as their detection leaves them). */
mipfx::Dense switched()
{
    mipfx::Dense d;
    d.cost = {1, 1, 0, 0};
    d.a = {{1, 1, 0, 0}, {0, 0, 1, 1}};
    d.types = "LG";
    d.rhs = {1, 5};
    d.lb = {0, 0, 0, 0};
    d.ub = {1, 1, 10, 10};
    d.vartypes = "BBCC";
    return d;
}

TEST(RootSetup, SwitchGubRowsAndNewRelations)
{
    rootfx::Loaded L(switched());
    bnb &b = L.b;
    int vub[4] = {0, 0, 1, 2}; /* x2 by column 0, x3 by column 1 */
    b.vub_switch = vub;
    EXPECT_EQ(bnb_init_solve(&b), 0);
    b.vub_switch = nullptr;
    ASSERT_EQ(b.n_gub, 1);
    EXPECT_EQ(b.gub_rows[0], 0);
    EXPECT_EQ(b.gub_row_of_col[0], 1);
    EXPECT_EQ(b.gub_row_of_col[1], 1);
    const int cls = b.lpdata.rclass[1];
    if (cls == 8 || cls == 9 || cls == 16 || cls == 24 || cls == 25 || cls == 28 || cls == 33 || cls == 36) {
        /* two linked columns whose switches share one GUB: a clique mark */
        EXPECT_TRUE(b.lpdata.rflag[1] & 0x8000);
        EXPECT_GE(b.ipdata.maxgubnz, 2);
        /* and, the row being >= with residual 5, one relation per column */
        ASSERT_EQ(b.sc_list.len, 2);
        EXPECT_EQ(b.sc_list.entries[0].swcol, 0);
        EXPECT_EQ(b.sc_list.entries[0].sccol, 2);
        EXPECT_DOUBLE_EQ(b.sc_list.entries[0].loratio, 5.0);
        EXPECT_EQ(b.sc_list.entry_of[3], 2);
        EXPECT_FALSE(b.lpdata.rflag[1] & 0x10000);
    } else {
        ADD_FAILURE() << "row class " << cls;
    }
}

}  // namespace

namespace {

TEST(RootSetup, GubTableFailureReports2001AndLeaksNothing)
{
    rootfx::Loaded L(switched());
    bnb &b = L.b;
    ASSERT_EQ(bnb_init_solve(&b), 0);
    ASSERT_EQ(b.n_gub, 1);
    /* again, with every allocation failing: the GUB table is the first that
     * must succeed */
    kxi_test_fail_alloc_from(1);
    const int rc = bnb_init_solve(&b);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(rc, KXERR_OUT_OF_MEMORY);
    EXPECT_EQ(b.col_priority, nullptr);
}

}  // namespace
