/* What a top solve leaves in the record: the binaries that can close the
 * gap, the general-integer list, the stored reduced costs and row duals,
 * the rounded objective estimate and the bound update; a top solve of
 * status 50 proves nothing. */
#include <gtest/gtest.h>

#include <climits>

#include "root_fixture.h"

namespace {

/* Columns 0..2 binary, 3 integer [0, 2], 4 integer [0, inf), 5 continuous;
 * rows: 0 'L' all-integer, 1 'E', 2 'N', 3 'G' with a continuous column. */
mipfx::Dense six()
{
    mipfx::Dense d;
    d.cost = {5, 3, 1, 1, 1, 1};
    d.a = {{1, 1, 1, 1, 1, 0}, {1, 0, 1, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0.5}};
    d.types = "LENG";
    d.rhs = {10, 1, 0, 0};
    d.lb = {0, 0, 0, 0, 0, 0};
    d.ub = {1, 1, 1, 2, 1e30, 10};
    d.vartypes = "BBBIIC";
    return d;
}

TEST(RootTopData, BinaryListAndItsConditions)
{
    struct Case {
        double prune;   /* incumbent (internal), 1e30 none */
        int sub;        /* sub-MIP */
        double d0, d1;  /* reduced costs of binaries 0 and 1 */
        int want;       /* listed binaries */
    } cases[] = {
        {1e30, 0, 4, 3, 0},  /* no incumbent */
        {10, 0, 4, 3, 2},    /* gap 10 - 4 = 6: 4 + 3 close it, both listed */
        {10, 0, 4, 0.5, 0},  /* only binary 0 qualifies: a single one gives none */
        {10, 1, 4, 3, 0},    /* a sub-MIP builds no list */
    };
    for (const Case &c : cases) {
        rootfx::Loaded L(six(), true, c.sub);
        L.b.prune_obj = c.prune;
        L.top(4.0, {0, 0, 1, 1, 1, 0}, {c.d0, c.d1, 0.1, 0, 0, 0}, {0, 0, 0, 0});
        bnb_setup_ini_data(&L.b, L.b.int_work, L.b.dbl_work, 0);
        EXPECT_EQ(L.b.n_rc_bins, c.want) << c.prune << " " << c.d1;
        if (c.want == 2) {
            EXPECT_EQ(L.b.rc_bin_list[0], 0);
            EXPECT_EQ(L.b.rc_bin_list[1], 1);
        }
    }
}

TEST(RootTopData, StoredReducedCostsGeneralIntegersAndEstimate)
{
    rootfx::Loaded L(six());
    bnb &b = L.b;
    const double bound0 = b.global_bound;
    /* a reduced cost beyond float precision, stored and compared exactly */
    L.top(3.0, {0, 0, 1, 1, -0.5, 0}, {16777217.0, -2, 0, 0, 0, 0}, {-1, 7, 9, 3});
    b.lpdata.rflag[3] |= LPD_RF_INTCOEF;
    b.lpdata.rflag[0] |= LPD_RF_INTCOEF;
    b.lpdata.rflag[3] &= ~LPD_RF_INTCOEF;
    bnb_setup_ini_data(&b, b.int_work, b.dbl_work, 0);
    EXPECT_EQ(b.rc_ready, 1);
    EXPECT_EQ(b.rc_pos[0], 16777217.0);
    EXPECT_EQ(b.rc_neg[1], -2.0);
    EXPECT_EQ(b.rc_pos[1], 0.0);
    /* equality, free and unmarked rows store 0 */
    EXPECT_EQ(b.row_rc[0], -1.0);
    EXPECT_EQ(b.row_rc[1], 0.0);
    EXPECT_EQ(b.row_rc[2], 0.0);
    EXPECT_EQ(b.row_rc[3], 0.0);
    /* [0, 2] is listed, binaries are not, [0, inf) with the upper marker */
    ASSERT_EQ(b.n_gen_ints, 2);
    EXPECT_EQ(b.gen_int_cols[0], 3);
    EXPECT_EQ(b.gen_int_ub[0], 2);
    EXPECT_EQ(b.gen_int_cols[1], 4);
    EXPECT_EQ(b.gen_int_ub[1], INT_MAX);
    /* -0.5 + 0.9 truncates to 0: 1 (x2) + 1 (x3) + 0 (x4) */
    EXPECT_EQ(b.top_round_obj, 2.0);
    EXPECT_EQ(b.top_obj, 3.0);
    /* no bound update asked */
    EXPECT_EQ(b.global_bound, bound0);
    bnb_setup_ini_data(&b, b.int_work, b.dbl_work, 1);
    EXPECT_EQ(b.global_bound, 3.0);
}

TEST(RootTopData, InaccurateTopSolveProvesNothing)
{
    rootfx::Loaded L(six());
    bnb &b = L.b;
    L.top(3.0, {0, 0, 1, 1, 0, 0}, {4, -2, 0, 0, 0, 0}, {-1, 0, 0, 0});
    bnb_setup_ini_data(&b, b.int_work, b.dbl_work, 1);
    const double bound = b.global_bound, pos0 = b.rc_pos[0], neg1 = b.rc_neg[1], row0 = b.row_rc[0];
    L.top(5.0, {0, 0, 1, 1, 0, 0}, {9, -9, 0, 0, 0, 0}, {-9, 0, 0, 0}, 50);
    bnb_setup_ini_data(&b, b.int_work, b.dbl_work, 1);
    EXPECT_EQ(b.global_bound, bound);
    EXPECT_EQ(b.rc_pos[0], pos0);
    EXPECT_EQ(b.rc_neg[1], neg1);
    EXPECT_EQ(b.row_rc[0], row0);
    EXPECT_EQ(b.rc_ready, 1);
    /* the top point itself is recorded */
    EXPECT_EQ(b.top_rc[0], 9.0);
    EXPECT_EQ(b.top_obj, 5.0);
}

}  // namespace
