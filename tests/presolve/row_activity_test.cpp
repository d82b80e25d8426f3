/* Row activity bookkeeping and the row tests built on it: entry updates,
 * the unsafe mark, infeasible and redundant rows, forcing rows, implied
 * bounds and column scaling; and a random walk of updates on real models
 * checked against a fresh recomputation. */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "mip/data/mip_fixture.h"
#include "presolve/mip_presolve_fixture.h"
#include "presolve/mip/toolkit.h"

namespace {

struct Fixture {
    mipfx::Model model;
    mippre_fx::Work w;
    explicit Fixture(const mipfx::Dense &d)
    {
        EXPECT_EQ(model.load(d), 0);
        EXPECT_EQ(w.setup(model), 0);
    }
    void recompute(int i)
    {
        lpdata_setup_rowbounds_irow(&w.lp, w.pd.rhs, w.pd.lb, w.pd.ub, w.ip.col2int, w.ip.ilb, w.ip.iub, i,
                                    w.colstat.data());
    }
};

mipfx::Dense one_row(std::vector<double> a, const char *type, double rhs, std::vector<double> lb,
                     std::vector<double> ub, const char *vt = "")
{
    mipfx::Dense d;
    d.cost.assign(a.size(), 1.0);
    d.a = {a};
    d.types = type;
    d.rhs = {rhs};
    d.lb = lb;
    d.ub = ub;
    d.vartypes = vt;
    return d;
}

TEST(RowActivity, EntryUpdatesAndTheUnsafeMark)
{
    Fixture f(one_row({1, 1}, "L", 3, {0, 0}, {5, 5}));
    lpdata &lp = f.w.lp;
    const int nt = lp.rnterm[0];
    const double rmin = lp.rres_min[0];
    remove_el_rb(&lp, 0, 1, 1, 0.0, 1.0, 2.0);
    EXPECT_EQ(lp.rnterm[0], nt);
    EXPECT_EQ(lp.rres_min[0], rmin);

    /* change 3 -> -2 equals removing 3 and adding -2 */
    lpdata twin = lp;
    std::vector<double> mn(lp.rres_min, lp.rres_min + 1), mx(lp.rres_max, lp.rres_max + 1);
    change_el_rb(&lp, 0, 1, 1, 3.0, -2.0, 1.0, 4.0);
    const int a_nt = lp.rnterm[0], a_fmin = lp.rnfin_min[0], a_fmax = lp.rnfin_max[0];
    const double a_min = lp.rres_min[0], a_max = lp.rres_max[0];
    lp.rres_min[0] = mn[0];
    lp.rres_max[0] = mx[0];
    lp.rnterm[0] = twin.rnterm[0];
    lp.rnfin_min[0] = twin.rnfin_min[0];
    lp.rnfin_max[0] = twin.rnfin_max[0];
    remove_el_rb(&lp, 0, 1, 1, 3.0, 1.0, 4.0);
    add_el_rb(&lp, 0, 1, 1, -2.0, 1.0, 4.0);
    EXPECT_EQ(lp.rnterm[0], a_nt);
    EXPECT_EQ(lp.rnfin_min[0], a_fmin);
    EXPECT_EQ(lp.rnfin_max[0], a_fmax);
    EXPECT_DOUBLE_EQ(lp.rres_min[0], a_min);
    EXPECT_DOUBLE_EQ(lp.rres_max[0], a_max);

    /* a 2e8 term leaving 1e6: unsafe with a bound of 10, safe with 1e6 */
    struct Case {
        double a, bound;
        bool unsafe;
    } cases[] = {{2e7, 10.0, true}, {200.0, 1e6, false}};
    for (const Case &c : cases) {
        f.recompute(0);
        const int before = lp.nunsafe;
        lp.rres_min[0] = 1e6 - 2e8;
        lp.rnfin_min[0] += 1;
        lp.rnterm[0] += 1;
        remove_el_rb(&lp, 0, 1, 0, c.a, c.bound, 0.0);
        EXPECT_DOUBLE_EQ(lp.rres_min[0], 1e6);
        EXPECT_EQ((lp.rflag[0] & LPD_RF_UNSAFE) != 0, c.unsafe) << c.bound;
        EXPECT_EQ(lp.nunsafe, before + (c.unsafe ? 1 : 0));
    }
}

TEST(RowActivity, InfeasibleAndRedundantRows)
{
    struct Case {
        const char *what;
        mipfx::Dense d;
        double c;
        int want;
    } cases[] = {
        {"x <= 5, x in [0, 3]", one_row({1}, "L", 5, {0}, {3}), 1e-9, 1},
        {"x <= 5, x in [6, 10]", one_row({1}, "L", 5, {6}, {10}), 1e-9, -1},
        {"x <= 5, x in [0, 10]", one_row({1}, "L", 5, {0}, {10}), 1e-9, 0},
        {"x >= 5, x in [6, 10]", one_row({1}, "G", 5, {6}, {10}), 1e-9, 1},
        {"x >= 5, x in [0, 3]", one_row({1}, "G", 5, {0}, {3}), 1e-9, -1},
        {"x = 2, x in [2, 2]", one_row({1}, "E", 2, {2}, {2}), 1e-9, 0},
        {"empty = 0.5", one_row({0}, "E", 0.5, {0}, {1}), 1e-9, -1},
        {"empty = 1e-9", one_row({0}, "E", 1e-9, {0}, {1}), 1e-3, 1},
        {"empty = 0, c 1e-12", one_row({0}, "E", 0, {0}, {1}), 1e-12, 1},
    };
    for (Case &c : cases) {
        Fixture f(c.d);
        EXPECT_EQ(mip_test_infeas_row(&f.w.lp, 0, 1e-7, c.c), c.want) << c.what;
    }
}

TEST(RowActivity, ForcingRows)
{
    /* x + y <= 0 on [0, 1]^2: both fixed at 0, two records, listed under mark */
    {
        Fixture f(one_row({1, 1}, "L", 0, {0, 0}, {1, 1}));
        mippre_fx::Work &w = f.w;
        w.lp.colcla[0] = 3;
        w.lp.colcla[1] = 4;
        int count = 0, list[2] = {-1, -1};
        EXPECT_EQ(mip_check_if_force_row(&w.pd, &w.stack, &w.pam, &w.sz, 0, 0, 0, &count, list, 1), 1);
        EXPECT_EQ(w.colstat[0], -1);
        EXPECT_EQ(w.colstat[1], -1);
        EXPECT_EQ(w.stack.itop, 4);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(w.lp.colcla[0], -3);
        EXPECT_EQ(w.lp.colcla[1], -4);
    }
    /* a coefficient of 2e6 leaves the row alone */
    {
        Fixture f(one_row({1, 2e6}, "L", 0, {0, 0}, {1, 1}));
        EXPECT_EQ(mip_check_if_force_row(&f.w.pd, &f.w.stack, &f.w.pam, &f.w.sz, 0, 0, 0, nullptr, nullptr, 0), 0);
        EXPECT_EQ(f.w.stack.itop, 0);
    }
    /* equality: a stale minimum that recomputes as not forcing; the maximum
     * side reads its value from before that recomputation */
    {
        Fixture f(one_row({1, 1}, "E", 1, {0, 0}, {1, 1}, "II"));
        mippre_fx::Work &w = f.w;
        w.lp.rres_min[0] = 0.0;
        w.lp.rres_max[0] = 0.0;
        EXPECT_EQ(mip_check_if_force_row(&w.pd, &w.stack, &w.pam, &w.sz, 0, 0, 0, nullptr, nullptr, 0), 1);
        EXPECT_EQ(w.pd.lb[0], 1.0);
        EXPECT_EQ(w.pd.lb[1], 1.0);
        EXPECT_EQ(w.stack.itop, 6);
    }
}

TEST(RowActivity, ImpliedBoundsAndRowMarks)
{
    Fixture f(one_row({1, 1}, "L", 4, {0, 1}, {10, 2}));
    double lo = 0, up = 0;
    EXPECT_EQ(best_bounds_j(&f.w.lp, &f.w.ip, f.w.pd.lb, f.w.pd.ub, f.w.pd.rhs, 0, nullptr, &lo, &up), 4);
    EXPECT_DOUBLE_EQ(up, 3.0);
    EXPECT_DOUBLE_EQ(lo, 0.0);
    const int skip[] = {1};
    EXPECT_EQ(best_bounds_j(&f.w.lp, &f.w.ip, f.w.pd.lb, f.w.pd.ub, f.w.pd.rhs, 0, skip, &lo, &up), 0);

    Fixture g(one_row({2, 1}, "E", 4, {0, 1}, {10, 2}));
    EXPECT_EQ(best_bounds_j(&g.w.lp, &g.w.ip, g.w.pd.lb, g.w.pd.ub, g.w.pd.rhs, 0, nullptr, &lo, &up), 6);
    EXPECT_DOUBLE_EQ(lo, 1.0);
    EXPECT_DOUBLE_EQ(up, 1.5);

    mip_mark_rows_j(&g.w.pd, 1);
    EXPECT_TRUE(g.w.lp.rnl[0] & 0x200);
}

TEST(RowActivity, ScalingAColumn)
{
    /* binary x0 in rows x0 + x1 <= 1 and 2 x0 - x1 >= 0, cost 3 */
    mipfx::Dense d;
    d.cost = {3, 1};
    d.a = {{1, 1}, {2, -1}};
    d.types = "LG";
    d.rhs = {1, 0};
    d.lb = {0, 0};
    d.ub = {1, 1};
    d.vartypes = "BC";
    Fixture f(d);
    mippre_fx::Work &w = f.w;
    w.lp.objconst = 1.0;
    ASSERT_EQ(move_mul_j(&w.pd, 0, &w.lp, &w.ip, w.pd.rhs, w.pd.cost, 1.0, -1.0, w.pd.lb, w.pd.ub, 0, &w.pam,
                         &w.stack, 0, 0),
              0);
    EXPECT_EQ(w.pd.lb[0], 0.0);
    EXPECT_EQ(w.pd.ub[0], 1.0);
    EXPECT_EQ(w.ip.ilb[w.ip.col2int[0]], 0);
    EXPECT_EQ(w.ip.iub[w.ip.col2int[0]], 1);
    EXPECT_EQ(w.lp.acol->vals[w.lp.acol->adjlist[0]], -1.0);
    EXPECT_EQ(w.lp.acol->vals[w.lp.acol->adjlist[0] + 1], -2.0);
    EXPECT_EQ(w.lp.arow->vals[mip_find_row_entry(&w.lp, 0, 0)], -1.0);
    EXPECT_EQ(w.lp.arow->vals[mip_find_row_entry(&w.lp, 1, 0)], -2.0);
    EXPECT_TRUE(w.consistent());
    EXPECT_EQ(std::vector<int>(w.stack.istack, w.stack.istack + w.stack.itop), (std::vector<int>{0, 10}));
    EXPECT_EQ(std::vector<double>(w.stack.rstack, w.stack.rstack + w.stack.rtop), (std::vector<double>{1, -1}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(w.lp.rflag[i] & LPD_RF_UNSAFE);
        EXPECT_EQ(w.lp.rclass[i], 9);
    }
    EXPECT_DOUBLE_EQ(w.pd.rhs[0], 0.0);
    EXPECT_DOUBLE_EQ(w.pd.rhs[1], -2.0);
    EXPECT_DOUBLE_EQ(w.lp.objconst, 4.0);
    EXPECT_DOUBLE_EQ(w.cost[0], -3.0);
    EXPECT_EQ(w.pd.bound_moved, 1);

    /* integer bounds under integral scales; a fractional scale changes nothing */
    struct Case {
        double s;
        int lo, up, want_lo, want_up, rc;
    } cases[] = {
        {2, -3, 7, -1, 3, 0}, {2, -7, -3, -3, -2, 0}, {-2, 3, 7, -3, -2, 0}, {0.5, 0, 7, 0, 7, 3}, {1.5, 0, 7, 0, 7, 3},
    };
    for (const Case &c : cases) {
        Fixture g(one_row({1}, "L", 100, {-10}, {10}, "I"));
        mippre_fx::Work &v = g.w;
        const int e = v.ip.col2int[0];
        v.ip.ilb[e] = c.lo;
        v.ip.iub[e] = c.up;
        v.pd.lb[0] = c.lo;
        v.pd.ub[0] = c.up;
        EXPECT_EQ(move_mul_j(&v.pd, 0, &v.lp, &v.ip, v.pd.rhs, v.pd.cost, 0.0, c.s, v.pd.lb, v.pd.ub, 0, &v.pam,
                             &v.stack, 0, 0),
                  c.rc)
            << c.s;
        EXPECT_EQ(v.ip.ilb[e], c.want_lo) << c.s << " [" << c.lo << ", " << c.up << "]";
        EXPECT_EQ(v.ip.iub[e], c.want_up) << c.s << " [" << c.lo << ", " << c.up << "]";
        EXPECT_EQ(v.pd.lb[0], c.want_lo);
        EXPECT_EQ(v.pd.ub[0], c.want_up);
        EXPECT_EQ(v.stack.itop, c.rc ? 0 : 2);
        EXPECT_EQ(v.lp.acol->vals[0], c.rc ? 1.0 : c.s);
    }
}

/* Random entry and bound updates on a real model; every safe row must
 * equal a fresh recomputation and nunsafe must count the flagged rows. */
TEST(RowActivity, RandomUpdatesMatchRecomputation)
{
    for (const auto &mm : mipfx::ci_models()) {
        mipfx::Model model;
        ASSERT_EQ(model.read(mm.file), 0) << mm.name;
        mippre_fx::Work w;
        ASSERT_EQ(w.setup(model), 0) << mm.name;
        lpdata &lp = w.lp;
        ipdata &ip = w.ip;
        std::mt19937 rng(12345);
        auto bnd = [&](int j, double *l, double *u, int *lf, int *uf) {
            const int e = ip.col2int[j];
            if (e >= 0) {
                *l = ip.ilb[e], *u = ip.iub[e];
                *lf = ip.ilb[e] >= LPD_INT_LB_INF, *uf = ip.iub[e] < LPD_INT_UB_INF;
            } else {
                *l = w.pd.lb[j], *u = w.pd.ub[j];
                *lf = *l > -LPD_REAL_INF, *uf = *u < LPD_REAL_INF;
            }
        };
        auto col_slot = [&](int j, int i) {
            for (int p = lp.acol->adjlist[j]; p < lp.acol->adjlist[j + 1]; ++p)
                if (lp.acol->subs[p] == i) return p;
            return -1;
        };
        const int nnz = lp.arow->adjlist[lp.m];
        if (nnz == 0) continue;
        std::uniform_int_distribution<int> slot(0, nnz - 1), op(0, 3), coef(-10, 10);
        std::uniform_int_distribution<int> col(0, lp.n - 1);
        for (int step = 0; step < 20000; ++step) {
            const int kind = op(rng);
            if (kind < 3) {
                const int p = slot(rng);
                int i = 0;
                while (lp.arow->adjlist[i + 1] <= p) ++i;
                const int j = lp.arow->subs[p];
                const int q = col_slot(j, i);
                ASSERT_GE(q, 0);
                const double a_old = lp.arow->vals[p];
                double a_new = kind == 0 ? 0.0 : 0.5 * coef(rng);
                if (kind == 1 && a_old == 0.0) a_new = a_new == 0.0 ? 1.0 : a_new; /* add */
                double l, u;
                int lf, uf;
                bnd(j, &l, &u, &lf, &uf);
                if (a_new == 0.0)
                    remove_el_rb(&lp, i, lf, uf, a_old, l, u);
                else if (a_old == 0.0)
                    add_el_rb(&lp, i, lf, uf, a_new, l, u);
                else
                    change_el_rb(&lp, i, lf, uf, a_old, a_new, l, u);
                lp.arow->vals[p] = lp.acol->vals[q] = a_new;
            } else {
                const int j = col(rng);
                const int e = ip.col2int[j];
                if (e >= 0) {
                    if (ip.ilb[e] < LPD_INT_LB_INF || ip.iub[e] >= LPD_INT_UB_INF || ip.iub[e] - ip.ilb[e] < 1)
                        continue;
                    lpdata_update_row_lbound(&lp, j, ip.ilb[e], ip.ilb[e] + 1);
                    ++ip.ilb[e];
                } else {
                    const double l = w.pd.lb[j], u = w.pd.ub[j];
                    if (!(l > -1e6) || !(u < 1e6) || u - l < 0.5) continue;
                    lpdata_update_row_lp_ubound(&lp, j, u, u - 0.25);
                    w.pd.ub[j] = u - 0.25;
                }
            }
        }
        int flagged = 0;
        for (int i = 0; i < lp.m; ++i) {
            if (lp.rflag[i] & LPD_RF_UNSAFE) {
                ++flagged;
                continue;
            }
            int nt, fmax, fmin;
            double rmax, rmin, askip;
            lpdata_setup_rowbounds_irow2(&lp, w.pd.rhs, w.pd.lb, w.pd.ub, ip.col2int, ip.ilb, ip.iub, i, nullptr, -1,
                                         &nt, &fmax, &fmin, &rmax, &rmin, &askip);
            double scale = 1.0;
            for (int p = lp.arow->adjlist[i]; p < lp.arow->adjlist[i + 1]; ++p) {
                double l, u;
                int lf, uf;
                bnd(lp.arow->subs[p], &l, &u, &lf, &uf);
                if (lf) scale = std::fmax(scale, std::fabs(lp.arow->vals[p] * l));
                if (uf) scale = std::fmax(scale, std::fabs(lp.arow->vals[p] * u));
            }
            const double tol = 1e-9 * scale;
            ASSERT_EQ(lp.rnterm[i], nt) << mm.name << " row " << i;
            ASSERT_EQ(lp.rnfin_min[i], fmin) << mm.name << " row " << i;
            ASSERT_EQ(lp.rnfin_max[i], fmax) << mm.name << " row " << i;
            ASSERT_NEAR(lp.rres_min[i], rmin, tol) << mm.name << " row " << i;
            ASSERT_NEAR(lp.rres_max[i], rmax, tol) << mm.name << " row " << i;
        }
        EXPECT_EQ(lp.nunsafe, flagged) << mm.name;
    }
}

}  // namespace
