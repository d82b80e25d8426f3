/* The exact re-check of implied bounds: which source is recomputed and
 * how the candidates and the source's marks come out. */
#include <gtest/gtest.h>

#include "root_fixture.h"

namespace {

/* x0 integer [0, 10], x1 continuous [0, 10]; row 0 is a*x0 + x1 <=/>= b:
 * with a = 2, b = 8 ('L') x0 <= 4; with a = -2, b = -8 ('G') x0 <= 9. */
mipfx::Dense one_row(double a, double rhs, const char *type)
{
    mipfx::Dense d;
    d.cost = {0, 0};
    d.a = {{a, 1}};
    d.types = type;
    d.rhs = {rhs};
    d.lb = {0, 0};
    d.ub = {10, 10};
    d.vartypes = "IC";
    return d;
}

TEST(RootImpliedBounds, WhichSourceIsCheckedAndHowItIsMarked)
{
    struct Case {
        const char *what;
        double a, rhs;
        const char *type;
        int cls;          /* row class forced for the case */
        bool marked;      /* row flag 0x40 before */
        double cand_lo;   /* lower candidate value (no lower source) */
        double cand_up;   /* upper candidate from the row */
        int src;          /* source of the upper candidate: 0 the row, -2 the objective */
        double prune_step;
        double want_up;
        bool want_marked, want_unsafe;
    } cases[] = {
        {"exact sum clears the mark", 2, 8, "L", 9, true, 0, 4, 0, 0, 4, false, false},
        {"drifted sum is replaced and flagged", 2, 8, "L", 9, true, 0, 3, 0, 0, 4, true, true},
        {"GUB row never recomputed", 2, 8, "L", 3, true, 0, 3, 0, 0, 3, true, false},
        {"class 15 never recomputed", 2, 8, "L", 15, true, 0, 3, 0, 0, 3, true, false},
        {"short unmarked row left alone", 2, 8, "L", 9, false, 0, 3, 0, 0, 3, false, false},
        {"crossing candidates recompute", 2, 8, "L", 9, false, 3.5, 3, 0, 0, 4, false, true},
        {"negative coefficient: the other slack", -2, -8, "G", 9, true, 0, 9, 0, 0, 9, false, false},
        {"objective with a pruning step never checked", 2, 8, "L", 9, true, 3.5, 3, -2, 1, 3, true, false},
    };
    for (const Case &c : cases) {
        rootfx::Loaded L(one_row(c.a, c.rhs, c.type));
        bnb &b = L.b;
        b.lpdata.rclass[0] = static_cast<uint8_t>(c.cls);
        b.lpdata.rflag[0] &= ~(LPD_RF_BIGCHG | LPD_RF_UNSAFE);
        if (c.marked) b.lpdata.rflag[0] |= LPD_RF_BIGCHG;
        b.lpdata.obj_flags |= 0x40u;
        b.prune_step = c.prune_step;
        int has_lo = 0, has_up = 1;
        double lo = c.cand_lo, up = c.cand_up;
        bnb_recal_new_bounds(&b, b.col_lb, b.col_ub, b.row_rhs, &has_lo, &has_up, 0, 10, 1.0, 1e30, &lo, &up, 0, -1,
                             c.src, 1, 1);
        EXPECT_DOUBLE_EQ(up, c.want_up) << c.what;
        EXPECT_EQ(has_up, 1) << c.what;
        EXPECT_EQ((b.lpdata.rflag[0] & LPD_RF_BIGCHG) != 0, c.want_marked) << c.what;
        EXPECT_EQ((b.lpdata.rflag[0] & LPD_RF_UNSAFE) != 0, c.want_unsafe) << c.what;
    }
}

}  // namespace
