/* The LP presolve on small LPs built to show one reduction each. */
#include <gtest/gtest.h>

#include "presolve_fixture.h"

using namespace presolve_test;

namespace {

/* Two columns (costs 1, 1, on [0, inf)) in x + 2y >= 2, 2x + y >= 2: no
 * reduction applies, so the reduced LP (and the records) survive. */
Builder core(double cx = 1.0, double cy = 1.0)
{
    Builder b;
    const int x = b.col(cx, 0.0, kInf), y = b.col(cy, 0.0, kInf);
    b.row('G', 2.0, {{x, 1.0}, {y, 2.0}});
    b.row('G', 2.0, {{x, 2.0}, {y, 1.0}});
    return b;
}

prep_settings primal_only()
{
    prep_settings s = default_settings();
    s.dual = 0;
    s.subst = 0;
    return s;
}

} // namespace

TEST(LpPresolve, CoreSurvivesWithGeRowsNegated)
{
    Builder b = core();
    Prep p(b.done());
    ASSERT_EQ(p.run(), 0);
    ASSERT_EQ(p.red->m, 2);
    ASSERT_EQ(p.red->n, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(p.red->rtype[i], 1);
        EXPECT_EQ(p.red->rhs[i], -2.0);
    }
    EXPECT_EQ(p.red->val[0], -1.0);
    EXPECT_EQ(p.red->val[1], -2.0);
    EXPECT_EQ(p.info->nrec, 0);
    EXPECT_EQ(p.info->rowmap[0], 0);
    EXPECT_EQ(p.info->colmap[1], 1);
    /* the input record stays untouched */
    EXPECT_EQ(p.lp.b[0], 2.0);
    EXPECT_EQ(p.rtype[0], -1);
}

TEST(LpPresolve, NoRowsGivesEmptyReducedLp)
{
    Builder b;
    b.col(1.0, 2.0, 5.0);
    b.col(-1.0, 0.0, 3.0);
    Prep p(b.done());
    ASSERT_EQ(p.run(), 0);
    EXPECT_EQ(p.red->m, 0);
    EXPECT_EQ(p.red->n, 0);
    EXPECT_EQ(p.red->cost, nullptr);
    EXPECT_EQ(p.info->start, nullptr);
    EXPECT_EQ(p.info->colmap, nullptr);
}

TEST(LpPresolve, VerdictsByCase)
{
    struct Case {
        const char *what;
        int expect;
        Builder (*make)();
    };
    const Case cases[] = {
        {"empty column, cost 1, lower -inf", -3,
         [] {
             Builder b = core();
             b.col(1.0, -kInf, 4.0);
             return b;
         }},
        {"crossing bounds beyond the tolerance", -3,
         [] {
             Builder b = core();
             const int z = b.col(1.0, 2.0, 2.0 - 1e-6);
             b.row('L', 10.0, {{0, 1.0}, {z, 1.0}});
             return b;
         }},
        {"<= row whose smallest activity exceeds its rhs", 3,
         [] {
             Builder b = core();
             b.row('L', -1e-6, {{0, 1.0}, {1, 1.0}});
             return b;
         }},
        {"dual infeasible column", 2,
         [] {
             Builder b;
             const int y = b.col(1.0, 0.0, 1.0), x = b.col(-1.0, 0.0, kInf);
             b.row('G', 1.0, {{x, 1.0}, {y, -1.0}});
             return b;
         }},
    };
    for (const Case &c : cases) {
        Builder b = c.make();
        Prep p(b.done());
        EXPECT_EQ(p.run(), c.expect) << c.what;
        EXPECT_EQ(p.red->n, 0) << c.what;
        EXPECT_EQ(p.info->start, nullptr) << c.what;
    }
}

TEST(LpPresolve, EmptyColumnsTakeTheirValues)
{
    Builder b = core();
    const int a = b.col(0.0, -kInf, -5.0), c = b.col(0.0, -kInf, 7.0), d = b.col(-2.0, -1.0, 3.0),
              e = b.col(2.0, -1.0, 3.0);
    Prep p(b.done());
    ASSERT_EQ(p.run(), 0);
    const struct {
        int j;
        double v;
    } want[] = {{a, -5.0}, {c, 0.0}, {d, 3.0}, {e, -1.0}};
    for (const auto &w : want) {
        ASSERT_EQ(p.records_for(w.j), 1) << w.j;
        const int k = p.record_of(w.j);
        EXPECT_EQ(p.info->start[k + 1] - p.info->start[k], 1);
        EXPECT_EQ(p.info->val[p.info->start[k]], w.v) << w.j;
        EXPECT_EQ(p.info->colmap[w.j], -1);
    }
    EXPECT_DOUBLE_EQ(p.red->objconst, -6.0 - 2.0);
}

TEST(LpPresolve, NearlyFixedColumnAtItsMidpoint)
{
    Builder b = core();
    const double tol = 1e-7;
    const int z = b.col(3.0, 1.0, 1.0 + 0.5 * tol);
    b.row('L', 10.0, {{0, 1.0}, {1, 1.0}, {z, 2.0}});
    Prep p(b.done());
    ASSERT_EQ(p.run(primal_only()), 0);
    ASSERT_EQ(p.records_for(z), 1);
    EXPECT_EQ(p.info->colmap[z], -2);
    const double mid = 1.0 + 0.25 * tol;
    EXPECT_DOUBLE_EQ(p.info->val[p.info->start[p.record_of(z)]], mid);
    EXPECT_DOUBLE_EQ(p.red->objconst, 3.0 * mid);
    ASSERT_EQ(p.red->m, 3);
    EXPECT_DOUBLE_EQ(p.red->rhs[2], 10.0 - 2.0 * mid);
}

TEST(LpPresolve, TightenedBoundRelaxedOnlyWhenImplied)
{
    /* x + y <= 6, x in [0, 10], y in [1, 10]: tightening gives x <= 5 */
    Builder b;
    const int x = b.col(-1.0, 0.0, 10.0), y = b.col(-1.0, 1.0, 10.0);
    b.row('L', 6.0, {{x, 1.0}, {y, 1.0}});
    const LpData d = b.done();
    for (int relax : {2, 1, 0}) {
        Prep p(d);
        prep_settings s = primal_only();
        s.relax = relax;
        ASSERT_EQ(p.run(s), 0);
        ASSERT_EQ(p.red->n, 2);
        if (relax) {
            EXPECT_EQ(p.red->upper[0], kInf) << relax;
            EXPECT_EQ(p.red->bstat[0], 2) << relax;
        } else {
            EXPECT_DOUBLE_EQ(p.red->upper[0], 5.0);
            EXPECT_EQ(p.red->bstat[0], 0);
        }
        EXPECT_DOUBLE_EQ(p.red->lower[1], 1.0);
    }
}

TEST(LpPresolve, RedundantAndFreeRowsRemovedEqualityKept)
{
    Builder b = core();
    b.row('L', 100.0, {{0, 0.0}}); /* only an exact zero: an empty row */
    const int z = b.col(1.0, 0.0, 2.0);
    b.row('L', 5.0, {{0, -1.0}, {z, 1.0}});   /* largest activity 2 < 5 */
    b.row('N', 0.0, {{0, 1.0}, {1, 1.0}});    /* free row */
    b.row('E', 0.0, {{0, 1.0}, {1, -1.0}});   /* equality kept */
    Prep p(b.done());
    ASSERT_EQ(p.run(primal_only()), 0);
    EXPECT_EQ(p.info->rowmap[2], -1);
    EXPECT_EQ(p.info->rowmap[3], -2);
    EXPECT_EQ(p.info->rowmap[4], -2);
    EXPECT_GE(p.info->rowmap[5], 0);
    EXPECT_EQ(p.red->rtype[p.info->rowmap[5]], 0);
}

TEST(LpPresolve, FreeColumnSubstitutedThroughItsEqualityRow)
{
    /* x + w + z = 3 with z free and only in that row */
    Builder b = core();
    const int w = b.col(1.0, 0.0, 5.0), z = b.col(0.5, -kInf, kInf);
    const int r = b.row('E', 3.0, {{0, 1.0}, {w, 1.0}, {z, 1.0}});
    /* without the dual reductions (with them, x is implied free first) */
    prep_settings st = default_settings();
    st.dual = 0;
    Prep p(b.done());
    ASSERT_EQ(p.run(st), 0);
    EXPECT_EQ(p.info->colmap[z], -(r + 3));
    EXPECT_EQ(p.info->rowmap[r], -3);
    ASSERT_EQ(p.records_for(z), 1);
    const int k = p.record_of(z), s = p.info->start[k];
    ASSERT_EQ(p.info->start[k + 1] - s, 3);
    EXPECT_EQ(p.info->val[s], 3.0);
    EXPECT_EQ(p.info->ind[s + 1], 0);
    EXPECT_EQ(p.info->val[s + 1], -1.0);
    EXPECT_EQ(p.info->ind[s + 2], w);
    EXPECT_EQ(p.info->val[s + 2], -1.0);
    /* w lost its only row and leaves at its lower bound (cost 0.5 > 0) */
    EXPECT_EQ(p.records_for(w), 1);
    EXPECT_EQ(p.info->val[p.info->start[p.record_of(w)]], 0.0);
    ASSERT_EQ(p.red->n, 2);
    EXPECT_DOUBLE_EQ(p.red->cost[0], 0.5);
    EXPECT_DOUBLE_EQ(p.red->objconst, 1.5);
}

namespace {

/* A free column j in `count` equality rows; row 0 has `first` entries, the
 * others one more; every other column on [0, 10] with cost 1. */
LpData spread_column(int count, int first, double pivot = 1.0, double other = 1.0)
{
    Builder b;
    const int j = b.col(0.0, -kInf, kInf);
    for (int r = 0; r < count; ++r) {
        std::vector<std::pair<int, double>> e{{j, r == 0 ? pivot : other}};
        const int len = r == 0 ? first : first + 1;
        for (int k = 1; k < len; ++k) e.push_back({b.col(1.0, 0.0, 10.0), 1.0});
        b.row(r == 0 ? 'E' : (pivot == other ? 'E' : 'L'), 10.0, e);
    }
    return b.done();
}

} // namespace

TEST(LpPresolve, SubstitutionCandidatesAndPivots)
{
    prep_settings s = default_settings();
    s.dual = 0;
    struct Case {
        const char *what;
        LpData lp;
        bool substituted;
    } cases[] = {
        {"count 20, smallest row 5: not a candidate", spread_column(20, 5), false},
        {"count 3, smallest row 5: substituted", spread_column(3, 5), true},
        {"pivot 0.05 against 1: not used", spread_column(2, 3, 0.05, 1.0), false},
        {"pivot 0.2 against 1: used", spread_column(2, 3, 0.2, 1.0), true},
    };
    for (auto &c : cases) {
        Prep p(c.lp);
        ASSERT_EQ(p.run(s), 0) << c.what;
        const int t = p.info->colmap ? p.info->colmap[0] : -99;
        if (c.substituted) { EXPECT_LE(t, -3) << c.what; }
        else { EXPECT_GE(t, 0) << c.what; }
    }
}

TEST(LpPresolve, CancelledFillInLeavesRowAndColumn)
{
    /* j = (1 - a x - y)/p substituted into c x + j + z <= 5 cancels x there:
     * exactly, and with a residue of one unit in the last place of 7
     * (1.4/0.2 rounds to 7 - 8.9e-16), which is rounding, not a coefficient */
    const struct {
        double p, a, c;
    } cases[] = {{1.0, 1.0, 1.0}, {0.2, 1.4, 7.0}};
    for (const auto &k : cases) {
        Builder b;
        const int x = b.col(1.0, 0.0, 10.0), y = b.col(1.0, 0.0, 10.0), z = b.col(1.0, 0.0, 10.0),
                  j = b.col(0.0, -kInf, kInf);
        b.row('E', 1.0, {{j, k.p}, {x, k.a}, {y, 1.0}});
        const int ri = b.row('L', 5.0, {{x, k.c}, {j, 1.0}, {z, 1.0}});
        b.row('G', 1.0, {{x, 1.0}, {y, 1.0}, {z, 1.0}});
        b.row('G', 0.5, {{x, 1.0}, {z, 2.0}});
        prep_settings s = default_settings();
        s.dual = 0;
        Prep p(b.done());
        ASSERT_EQ(p.run(s), 0) << k.p;
        ASSERT_LE(p.info->colmap[j], -3) << k.p;
        const int ri2 = p.info->rowmap[ri];
        ASSERT_GE(ri2, 0);
        const int xc = p.info->colmap[x], yc = p.info->colmap[y];
        ASSERT_GE(xc, 0);
        ASSERT_GE(yc, 0);
        bool x_in_row = false, y_in_row = false;
        for (int e = p.red->colbeg[xc]; e < p.red->colbeg[xc + 1]; ++e) x_in_row |= p.red->rowidx[e] == ri2;
        for (int e = p.red->colbeg[yc]; e < p.red->colbeg[yc + 1]; ++e)
            if (p.red->rowidx[e] == ri2) {
                y_in_row = true;
                EXPECT_DOUBLE_EQ(p.red->val[e], -1.0 / k.p);
            }
        EXPECT_FALSE(x_in_row) << k.p;
        EXPECT_TRUE(y_in_row) << k.p;
        EXPECT_DOUBLE_EQ(p.red->rhs[ri2], 5.0 - 1.0 / k.p);
    }
}

TEST(LpPresolve, DualReductions)
{
    {
        /* zero cost, nonnegative coefficients in <= rows: fixed at lower */
        Builder b = core();
        const int w = b.col(0.0, 2.0, 8.0);
        b.row('L', 10.0, {{0, 1.0}, {1, 1.0}, {w, 1.0}});
        Prep p(b.done());
        ASSERT_EQ(p.run(), 0);
        EXPECT_EQ(p.info->colmap[w], -2);
        EXPECT_EQ(p.info->val[p.info->start[p.record_of(w)]], 2.0);
    }
    {
        /* min -x - y, x + y <= 4: the row's dual is at most -1 */
        Builder b;
        const int x = b.col(-1.0, 0.0, kInf), y = b.col(-1.0, 0.0, kInf);
        b.row('L', 4.0, {{x, 1.0}, {y, 1.0}});
        prep_settings s = default_settings();
        s.subst = 0;
        Prep p(b.done());
        ASSERT_EQ(p.run(s), 0);
        ASSERT_EQ(p.red->m, 1);
        EXPECT_EQ(p.red->rtype[0], 0);
    }
}

TEST(LpPresolve, MemoryExhaustionAtEveryAllocation)
{
    Builder b = core();
    const int w = b.col(1.0, 0.0, 5.0), z = b.col(0.5, -kInf, kInf);
    b.row('E', 3.0, {{0, 1.0}, {w, 1.0}, {z, 1.0}});
    b.col(2.0, 1.0, 4.0);
    const LpData d = b.done();
    const int code = 2 * (d.m + d.n);
    bool succeeded = false;
    for (uint64_t k = 1; k < 200 && !succeeded; ++k) {
        Prep p(d);
        kxi_test_fail_alloc_from(k);
        const int rc = p.run();
        kxi_test_fail_alloc_from(0);
        if (rc == 0) succeeded = true;
        else {
            EXPECT_EQ(rc, code) << k;
            EXPECT_EQ(p.red->cost, nullptr);
            EXPECT_EQ(p.info->start, nullptr);
        }
    }
    EXPECT_TRUE(succeeded);
}
