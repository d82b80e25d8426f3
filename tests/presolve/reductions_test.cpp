/* Row deletion, singleton columns, doubleton elimination and the row checks
 * after a column change, on small models where each rule shows. */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mip/data/mip_fixture.h"
#include "presolve/mip_presolve_fixture.h"
#include "presolve/mip/toolkit.h"

namespace {

struct Fixture {
    mipfx::Model model;
    mippre_fx::Work w;
    std::vector<int> worklist;
    explicit Fixture(const mipfx::Dense &d)
    {
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(w.setup(model), 0);
        worklist.assign(std::max(w.n, w.m) + 1, 0);
    }
    int cap() const { return static_cast<int>(worklist.size()); }
    int singleton(int j, int allow_subst = 0)
    {
        return mip_check_singleton_col(&w.pd, &w.stack, &w.pam, &w.sz, allow_subst, j, 1, cap(), worklist.data(),
                                       nullptr, nullptr);
    }
    int doubleton(int r)
    {
        return mip_eli_doubleton(&w.pd, &w.stack, &w.pam, &w.sz, r, nullptr, nullptr, worklist.data(), cap(), 1, 1);
    }
    /* the rows of column j's entries (only the first when first_only) */
    int check_rows_of(int j, bool first_only = false)
    {
        std::vector<int> rows;
        std::vector<double> vals;
        for (int t = w.lp.acol->adjlist[j]; t < w.lp.acol->adjlist[j + 1]; ++t) {
            rows.push_back(w.lp.acol->subs[t]);
            vals.push_back(w.lp.acol->vals[t]);
            if (first_only) break;
        }
        int count = 0;
        return check_sing_rows(&w.pd, &w.stack, &w.pam, &w.sz, -1, static_cast<int>(rows.size()), rows.data(),
                               vals.data(), nullptr, nullptr, &count, nullptr, worklist.data(), cap(), 0, 20, 0);
    }
    std::vector<double> replay(const std::vector<double> &reduced)
    {
        std::vector<double> x(reduced);
        int err = -1;
        mip_undo_pre_stack(&w.stack, nullptr, x.data(), x.data(), &err);
        EXPECT_EQ(err, 0);
        return x;
    }
};

mipfx::Dense dense(std::vector<std::vector<double>> a, std::string types, std::vector<double> rhs,
                   std::vector<double> lb, std::vector<double> ub, std::string vt, std::vector<double> cost = {})
{
    mipfx::Dense d;
    d.cost = cost.empty() ? std::vector<double>(lb.size(), 0.0) : cost;
    d.a = std::move(a);
    d.types = std::move(types);
    d.rhs = std::move(rhs);
    d.lb = std::move(lb);
    d.ub = std::move(ub);
    d.vartypes = std::move(vt);
    return d;
}

TEST(RowDeletion, CountsLocksAndLists)
{
    /* row 0: x0 + x1 <= 4; row 1: x0 - x1 >= -2; row 2: x1 + x2 = 3; row 3 empty */
    Fixture f(dense({{1, 1, 0}, {1, -1, 0}, {0, 1, 1}, {0, 0, 0}}, "LGEL", {4, -2, 3, 1}, {0, 0, 0}, {5, 5, 5},
                    "CCC"));
    mippre_fx::Work &w = f.w;
    for (int j = 0; j < 3; ++j) w.lp.colcla[j] = 6;
    const int ncons = w.sz.ncons, nnz = w.sz.nnz;
    EXPECT_EQ(delete_row(3, &w.pd, &w.sz, 1, f.cap(), f.worklist.data(), nullptr, nullptr, 0), 0);
    EXPECT_EQ(w.sz.ncons, ncons - 1);
    EXPECT_EQ(w.sz.nnz, nnz);

    /* x0 keeps row 0 only (an up-lock): class 3; x1 stands in an equality: kept */
    EXPECT_EQ(delete_row(1, &w.pd, &w.sz, 0, f.cap(), f.worklist.data(), nullptr, nullptr, 0), 0);
    EXPECT_EQ(w.lp.rclass[1], 10);
    EXPECT_TRUE(w.lp.rflag[1] & LPD_RF_REMOVED);
    EXPECT_EQ(w.colstat[0], 1);
    EXPECT_EQ(w.colstat[1], 2);
    EXPECT_EQ(w.sz.nnz, nnz - 2);
    EXPECT_EQ(w.lp.colcla[0], 3);
    EXPECT_EQ(w.lp.colcla[1], 6);

    /* class 2 and non-positive classes stay; a removed column's entry changes nothing */
    w.lp.colcla[1] = 2;
    w.colstat[2] = -1;
    EXPECT_EQ(delete_row(2, &w.pd, &w.sz, 0, f.cap(), f.worklist.data(), nullptr, nullptr, 0), 0);
    EXPECT_EQ(w.lp.colcla[1], 2);
    EXPECT_EQ(w.colstat[2], -1);
    EXPECT_EQ(w.colstat[1], 1);
}

TEST(RowDeletion, LockRescanOnlyForShortColumns)
{
    /* column 0 in 101 rows: deleting one leaves 100 live entries (no rescan), the next leaves 99 */
    const int m = 101;
    std::vector<std::vector<double>> a(m, std::vector<double>{1.0});
    mipfx::Dense d = dense(a, std::string(m, 'L'), std::vector<double>(m, 10.0), {0}, {5}, "C");
    d.types[0] = 'G';
    Fixture f(d);
    mippre_fx::Work &w = f.w;
    w.lp.colcla[0] = 6;
    delete_row(1, &w.pd, &w.sz, 0, 0, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(w.colstat[0], 100);
    EXPECT_EQ(w.lp.colcla[0], 6);
    delete_row(0, &w.pd, &w.sz, 0, 0, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(w.colstat[0], 99);
    EXPECT_EQ(w.lp.colcla[0], 3);
}

TEST(RowDeletion, SingletonChecksCascadeThroughRows)
{
    /* x0 + x1 = 2 (row 0), x1 + x2 = 3 (row 1), x2 + x3 = 4 (row 2), x3 <= 3 (row 3);
     * x0 is a free singleton, so row 0 leaves with it; then x1 is, and so on */
    Fixture f(dense({{1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 1}}, "EEEL", {2, 3, 4, 3},
                    {-1e30, -1e30, -1e30, 0}, {1e30, 1e30, 1e30, 10}, "CCCC"));
    mippre_fx::Work &w = f.w;
    std::vector<int> queue(8, 0);
    int nq = 0;
    EXPECT_EQ(mip_check_cols_in_row(0, &w.pd, &w.sz, f.cap(), f.worklist.data(), &nq, queue.data(), w.n), 1);
    EXPECT_EQ(w.colstat[0], -1);
    EXPECT_TRUE(w.lp.rflag[0] & LPD_RF_REMOVED);
    /* row 0 held x0 itself and is not queued; x1, freed in the same loop, left with row 1 */
    EXPECT_EQ(nq, 1);
    EXPECT_EQ(queue[0], 1);
    for (int q = 0; q < nq; ++q)
        EXPECT_LE(static_cast<unsigned>(mip_check_cols_in_row(queue[q], &w.pd, &w.sz, f.cap(), f.worklist.data(),
                                                              &nq, queue.data(), w.n)),
                  2u);
    EXPECT_TRUE(w.lp.rflag[1] & LPD_RF_REMOVED);
    EXPECT_TRUE(w.lp.rflag[2] & LPD_RF_REMOVED);
    EXPECT_EQ(nq, 2);
    EXPECT_EQ(queue[1], 2);
    /* x3 then went to its lower bound (no cost); the replay meets every row */
    EXPECT_EQ(w.colstat[3], -1);
    const std::vector<double> x = f.replay({0, 0, 0, 0});
    EXPECT_NEAR(x[0] + x[1], 2.0, 1e-12);
    EXPECT_NEAR(x[1] + x[2], 3.0, 1e-12);
    EXPECT_NEAR(x[2] + x[3], 4.0, 1e-12);
    EXPECT_LE(x[3], 3.0);
}

TEST(SingletonColumns, RulesTable)
{
    struct Case {
        const char *what;
        mipfx::Dense d;
        int col, allow, want;
    } cases[] = {
        {"empty column, finite ub, cost < 0", dense({{0, 1}}, "L", {1}, {0, 0}, {3, 1}, "CC", {-1, 0}), 0, 0, 2},
        {"empty column, infinite ub, cost < 0", dense({{0, 1}}, "L", {1}, {0, 0}, {1e30, 1}, "CC", {-1, 0}), 0, 0,
         -2},
        {"empty column, infinite ub, cost 0", dense({{0, 1}}, "L", {1}, {0, 0}, {1e30, 1}, "CC", {0, 0}), 0, 0, 0},
        {"short column in an equality", dense({{1, 1}, {1, 0}}, "EL", {1, 1}, {0, 0}, {1, 1}, "CC"), 0, 0, 0},
        {"integer at 2147483645", dense({{-1, 1}, {-1, 1}}, "LL", {1, 1}, {0, 0}, {2147483645, 1}, "IC", {-1, 0}),
         0, 0, 2},
        {"integer above 2147483645", dense({{-1, 1}, {-1, 1}}, "LL", {1, 1}, {0, 0}, {3e9, 1}, "IC", {-1, 0}), 0,
         0, -2},
        {"singleton fixed at its lower bound", dense({{1, 1}}, "L", {4}, {1, 0}, {3, 5}, "CC", {2, 0}), 0, 0, 2},
        {"row made an equality", dense({{1, 1, 1}}, "L", {4}, {1, 0, 0}, {1e30, 5, 5}, "CCC", {-2, 0, 0}), 0, 0, 1},
        {"row made an equality, then a doubleton", dense({{1, 1}}, "L", {4}, {1, 0}, {1e30, 5}, "CC", {-2, 0}), 0,
         0, 2},
        {"implied free column leaves with its row", dense({{1, 1, 1}}, "E", {4}, {-1e30, 0, 0}, {1e30, 2, 2}, "CCC",
                                                          {1, 0, 0}),
         0, 0, 2},
        {"wrong row dual", dense({{1, 1}}, "L", {4}, {-1e30, 0}, {1e30, 2}, "CC", {1, 0}), 0, 0, -2},
    };
    for (Case &c : cases) {
        Fixture f(c.d);
        EXPECT_EQ(f.singleton(c.col, c.allow), c.want) << c.what;
    }

    /* 21 live entries: nothing, class unchanged; equality member: class 7 */
    {
        std::vector<std::vector<double>> a(21, std::vector<double>{1.0});
        Fixture f(dense(a, std::string(21, 'L'), std::vector<double>(21, 1.0), {0}, {1}, "C", {1}));
        f.w.lp.colcla[0] = 5;
        EXPECT_EQ(f.singleton(0), 0);
        EXPECT_EQ(f.w.lp.colcla[0], 5);
        Fixture g(dense({{1, 1}, {1, 0}}, "EL", {1, 1}, {0, 0}, {1, 1}, "CC"));
        EXPECT_EQ(g.singleton(0), 0);
        EXPECT_EQ(g.w.lp.colcla[0], 7);
    }
    /* the row made an equality loses its slack */
    {
        Fixture f(dense({{1, 1, 1}}, "L", {4}, {1, 0, 0}, {1e30, 5, 5}, "CCC", {-2, 0, 0}));
        const int nterm = f.w.lp.rnterm[0];
        EXPECT_EQ(f.singleton(0), 1);
        EXPECT_EQ(f.w.lp.rtype[0], LPD_ROW_E);
        EXPECT_EQ(f.w.lp.rnterm[0], nterm - 1);
    }
    /* implied free substitution: counts, costs and constant */
    {
        Fixture f(dense({{2, 1, 1}, {0, 1, 0}}, "EL", {4, 9}, {-1e30, 0, 0}, {1e30, 2, 2}, "CCC", {4, 1, 0}));
        mippre_fx::Work &w = f.w;
        const int ncons = w.sz.ncons, nvars = w.sz.nvars, nnz = w.sz.nnz;
        EXPECT_EQ(f.singleton(0), 2);
        EXPECT_EQ(w.sz.ncons, ncons - 1);
        EXPECT_EQ(w.sz.nvars, nvars - 1);
        EXPECT_EQ(w.sz.nnz, nnz - 3);
        EXPECT_DOUBLE_EQ(w.cost[1], 1 - 1 * 4.0 / 2);
        EXPECT_DOUBLE_EQ(w.cost[2], 0 - 1 * 4.0 / 2);
        EXPECT_DOUBLE_EQ(w.lp.objconst, 4 * 4.0 / 2);
        EXPECT_TRUE(w.lp.rflag[0] & LPD_RF_REMOVED);
        EXPECT_NEAR(f.replay({0, 1, 2})[0], 0.5, 1e-12);
    }
    /* an integer implied free singleton whose row gives rhs/a = 2.5 is not substituted */
    {
        Fixture f(dense({{2, 2, 2}}, "E", {5}, {-1e30, 0, 0}, {1e30, 2, 2}, "III", {1, 0, 0}));
        EXPECT_NE(f.singleton(0), 2);
        EXPECT_GE(f.w.colstat[0], 0);
    }
}

TEST(SingletonColumns, OneSidedSubstitutionTurnsTheRowIntoAnInequality)
{
    /* x - y - z = 0, x continuous singleton in [0, 3]; y, z in [0, 5] in other rows */
    Fixture f(dense({{1, -1, -1}, {0, 1, 1}}, "EL", {0, 8}, {0, 0, 0}, {3, 5, 5}, "CCC", {0, 1, 1}));
    mippre_fx::Work &w = f.w;
    EXPECT_EQ(f.singleton(0, 1), 1);
    EXPECT_EQ(w.colstat[0], -1);
    EXPECT_EQ(w.lp.rtype[0], LPD_ROW_G);
    EXPECT_DOUBLE_EQ(w.pd.rhs[0], -3.0);
    /* the bookkeeping matches a recomputation */
    const int nt = w.lp.rnterm[0], fmin = w.lp.rnfin_min[0], fmax = w.lp.rnfin_max[0];
    const double rmin = w.lp.rres_min[0], rmax = w.lp.rres_max[0];
    lpdata_setup_rowbounds_irow(&w.lp, w.pd.rhs, w.pd.lb, w.pd.ub, w.ip.col2int, w.ip.ilb, w.ip.iub, 0,
                                w.colstat.data());
    EXPECT_EQ(w.lp.rnterm[0], nt);
    EXPECT_EQ(w.lp.rnfin_min[0], fmin);
    EXPECT_EQ(w.lp.rnfin_max[0], fmax);
    EXPECT_DOUBLE_EQ(w.lp.rres_min[0], rmin);
    EXPECT_DOUBLE_EQ(w.lp.rres_max[0], rmax);
    const std::vector<double> x = f.replay({0, 1.5, 1.0});
    EXPECT_DOUBLE_EQ(x[0], 2.5);
    /* without permission nothing is substituted */
    Fixture g(dense({{1, -1, -1}, {0, 1, 1}}, "EL", {0, 8}, {0, 0, 0}, {3, 5, 5}, "CCC", {0, 1, 1}));
    EXPECT_EQ(g.singleton(0, 0), 0);
}

TEST(Doubletons, RulesTable)
{
    /* x + y = 4, x singleton, y in two other rows */
    {
        Fixture f(dense({{1, 1}, {0, 1}, {0, 2}}, "ELL", {4, 9, 9}, {0, 0}, {10, 10}, "CC", {3, 1}));
        mippre_fx::Work &w = f.w;
        EXPECT_EQ(f.doubleton(0), 2);
        EXPECT_EQ(w.colstat[0], -1);
        EXPECT_EQ(w.pd.lb[1], 0.0);
        EXPECT_EQ(w.pd.ub[1], 4.0);
        EXPECT_DOUBLE_EQ(w.lp.objconst, 12.0);
        EXPECT_DOUBLE_EQ(w.cost[1], 1.0 - 3.0);
        EXPECT_DOUBLE_EQ(f.replay({0, 1.5})[0], 2.5);
    }
    /* 2x + 3y = 6, x an integer singleton, y integer in [1, 9]: y to [2, 8], nothing eliminated */
    {
        Fixture f(dense({{2, 3}, {0, 1}, {0, 1}}, "ELL", {6, 20, 20}, {-10, 1}, {10, 9}, "II"));
        EXPECT_EQ(f.doubleton(0), 1);
        EXPECT_EQ(f.w.ip.ilb[f.w.ip.col2int[1]], 2);
        EXPECT_EQ(f.w.ip.iub[f.w.ip.col2int[1]], 8);
        EXPECT_GE(f.w.colstat[0], 0);
    }
    /* 1000x + y = 0 with y the singleton: too large a ratio */
    {
        Fixture f(dense({{1000, 1}, {1, 0}}, "EL", {0, 5}, {-10, -10}, {10, 10}, "CC"));
        EXPECT_EQ(f.doubleton(0), 0);
    }
    /* x_j in a second row without x_k: fill-in takes freed slots, order kept */
    {
        Fixture f(dense({{1, 0, -1, 0}, {1, 1, 0, 1}, {0, 0, 1, 0}, {0, 0, 1, 0}}, "ELLL", {1, 20, 9, 9},
                        {0, 0, 0, 0}, {10, 10, 10, 10}, "CCCC"));
        mippre_fx::Work &w = f.w;
        const int len1 = w.lp.arow->adjlist[2] - w.lp.arow->adjlist[1];
        const int len2 = w.lp.acol->adjlist[3] - w.lp.acol->adjlist[2];
        EXPECT_EQ(f.doubleton(0), 2);
        EXPECT_EQ(w.lp.arow->adjlist[2] - w.lp.arow->adjlist[1], len1);
        EXPECT_EQ(w.lp.acol->adjlist[3] - w.lp.acol->adjlist[2], len2);
        EXPECT_TRUE(w.consistent());
        EXPECT_DOUBLE_EQ(w.pd.rhs[1], 19.0);
        EXPECT_EQ(w.lp.arow->vals[mip_find_row_entry(&w.lp, 1, 2)], 1.0);
    }
    /* a substitution that cancels x_k in the other row leaves neither there */
    {
        Fixture f(dense({{1, -1, 0}, {1, -1, 1}, {0, 1, 0}, {0, 1, 0}}, "ELLL", {0, 5, 9, 9}, {0, 0, 0}, {10, 10, 10},
                        "CCC"));
        mippre_fx::Work &w = f.w;
        const int ck = w.colstat[1];
        EXPECT_EQ(f.doubleton(0), 2);
        EXPECT_EQ(w.colstat[1], ck - 2);
        EXPECT_TRUE(w.consistent());
    }
    /* the other row of class 6 with b = 0 and coefficients of equal sign stays */
    {
        Fixture f(dense({{1, 1}, {1, 0}, {0, 1}}, "ELL", {0, 3, 3}, {-5, -5}, {5, 5}, "CC"));
        f.w.lp.rclass[1] = 6;
        EXPECT_EQ(f.doubleton(0), 0);
    }
}

/* A + B = 1 over binaries that stand in several rows: the rows holding the
 * pair are compared with it. */
TEST(Doubletons, PackingPairComparedWithTheRowsHoldingIt)
{
    /* columns A, B, C, D; row 1 a packing row over A, B, C; row 2 holds
     * 2A + 2B; row 3 holds A + 3B */
    {
        Fixture f(dense({{1, 1, 0, 0}, {1, 1, 1, 0}, {2, 2, 0, 1}, {1, 3, 0, 0}}, "ELLL", {1, 1, 3, 5},
                        {0, 0, 0, 0}, {1, 1, 1, 1}, "BBBB"));
        mippre_fx::Work &w = f.w;
        const uint8_t classes[] = {3, 3, 9, 9};
        for (int i = 0; i < 4; ++i) w.lp.rclass[i] = classes[i];
        const int ca = w.colstat[0], cb = w.colstat[1];
        ASSERT_GE(cb, 3);
        EXPECT_EQ(f.doubleton(0), 1);
        EXPECT_LT(w.colstat[2], 0) << "C goes: the pair uses up row 1";
        EXPECT_EQ(w.pd.ub[2], 0.0);
        EXPECT_NE(w.lp.rflag[1] & LPD_RF_REMOVED, 0) << "row 1 repeats row 0";
        EXPECT_DOUBLE_EQ(w.pd.rhs[2], 1.0) << "row 2 minus twice row 0";
        EXPECT_EQ(w.lp.arow->vals[mip_find_row_entry(&w.lp, 2, 0)], 0.0);
        EXPECT_EQ(w.lp.arow->vals[mip_find_row_entry(&w.lp, 2, 1)], 0.0);
        EXPECT_DOUBLE_EQ(w.pd.rhs[3], 5.0) << "row 3 is not proportional";
        EXPECT_EQ(w.colstat[0], ca - 2);
        EXPECT_EQ(w.colstat[1], cb - 2);
        EXPECT_TRUE(w.consistent());
    }
    /* A - B <= 0 beside A + B = 1: A = 0 and B = 1 */
    {
        Fixture f(dense({{1, 1, 0}, {1, -1, 0}, {1, 1, 1}, {1, 1, 1}}, "ELLL", {1, 0, 5, 6}, {0, 0, 0}, {1, 1, 1},
                        "BBB"));
        mippre_fx::Work &w = f.w;
        const uint8_t classes[] = {3, 3, 9, 9};
        for (int i = 0; i < 4; ++i) w.lp.rclass[i] = classes[i];
        EXPECT_EQ(f.doubleton(0), 1);
        ASSERT_LT(w.colstat[0], 0);
        ASSERT_LT(w.colstat[1], 0);
        const std::vector<double> x = f.replay({0, 0, 0});
        EXPECT_EQ(x[0], 0.0);
        EXPECT_EQ(x[1], 1.0);
    }
}

TEST(Doubletons, IntegerUpperBoundRoundsDownForNegativeValues)
{
    /* x_j + 2 x_k = 0, x_j a continuous singleton in [5, 10], x_k integer: x_k in [-5, -2.5] */
    Fixture f(dense({{1, 2}, {0, 1}, {0, 1}}, "ELL", {0, 50, 50}, {5, -20}, {10, 20}, "CI"));
    mippre_fx::Work &w = f.w;
    EXPECT_EQ(f.doubleton(0), 2);
    const int e = w.ip.col2int[1];
    EXPECT_EQ(w.ip.iub[e], -3);
    EXPECT_EQ(w.ip.ilb[e], -5);
    for (int k = w.ip.ilb[e]; k <= w.ip.iub[e]; ++k) {
        const std::vector<double> x = f.replay({0, static_cast<double>(k)});
        EXPECT_GE(x[0], 5.0);
        EXPECT_LE(x[0], 10.0);
        EXPECT_NEAR(x[0] + 2 * k, 0.0, 1e-12);
    }
}

TEST(RowChecks, SingletonRowsTable)
{
    struct Case {
        const char *what;
        double a, rhs;
        char type, vt;
        double lb, ub;
        int want_rc;
        double want_lb, want_ub;
        bool row_removed;
    } cases[] = {
        {"tiny integer equality", 1e-6, 2.5e-6, 'E', 'I', -10, 10, 1, 2, 3, true},
        {"tiny integer equality, negative", 1e-6, -2.5e-6, 'E', 'I', -10, 10, 1, -3, -2, true},
        {"tiny continuous equality", 1e-7, 1, 'E', 'C', 0, 1e7, 1, (1 - 1e-6) / 1e-7, 1e7, true},
        {"2x = 3 on an integer", 2, 3, 'E', 'I', 0, 10, -1, 0, 10, false},
        {"x <= 2.9999995 on an integer", 1, 2.9999995, 'L', 'I', 0, 10, 1, 0, 3, false},
        {"bound 5e8 inside the range", 1, 5e8, 'L', 'C', 0, 1e9, 0, 0, 1e9, false},
    };
    for (const Case &c : cases) {
        /* the column also stands in a second row so that it stays live */
        Fixture f(dense({{c.a}, {1}}, std::string(1, c.type) + "L", {c.rhs, 1e12}, {c.lb}, {c.ub},
                        std::string(1, c.vt)));
        const int rc = f.check_rows_of(0, true);
        EXPECT_EQ(rc, c.want_rc) << c.what;
        if (rc < 0) continue;
        EXPECT_NEAR(f.w.pd.lb[0], c.want_lb, 1e-9 * std::fmax(1.0, std::fabs(c.want_lb))) << c.what;
        EXPECT_NEAR(f.w.pd.ub[0], c.want_ub, 1e-9) << c.what;
        EXPECT_EQ((f.w.lp.rflag[0] & LPD_RF_REMOVED) != 0, c.row_removed) << c.what;
    }

    /* an empty equality at |rhs| = feastol is removed, above it infeasible */
    for (double b : {1e-7, 2e-7}) {
        Fixture f(dense({{1}, {1}}, "EL", {b, 9}, {0}, {5}, "C"));
        f.w.lp.acol->vals[0] = 0.0;
        f.w.lp.arow->vals[0] = 0.0;
        lpdata_setup_rowbounds_irow(&f.w.lp, f.w.pd.rhs, f.w.pd.lb, f.w.pd.ub, f.w.ip.col2int, f.w.ip.ilb,
                                    f.w.ip.iub, 0, f.w.colstat.data());
        EXPECT_EQ(f.check_rows_of(0), b > 1e-7 ? -1 : 1) << b;
    }
}

}  // namespace
