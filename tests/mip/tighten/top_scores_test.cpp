/* Top scores strengthened through rows: the cases of each row kind, and
 * validity by enumeration: for every binary free at the top, the best
 * integer point with the binary at 1 (at 0) lies at least its up score
 * above (its down score below) the top LP objective. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "mip/branch/cgraph.h"
#include "mip/tighten/enum_support.h"
#include "mip/tighten/tighten.h"
#include "mip/tighten/top_fixture.h"

namespace {

/* Loads d and sets the scores from the reduced costs rc (model sense) as
 * the set-up does before the rows: up max(d, 0), down min(d, 0).  The top
 * objective is the dual bound itself (Delta 0) unless given. */
struct Scored : topfx::Loaded {
    std::vector<double> rc;
    explicit Scored(const mipfx::Dense &d, std::vector<double> r) : Loaded(d), rc(std::move(r))
    {
        const double s = b.lpdata.objsign;
        for (int j = 0; j < b.lpdata.n; ++j) {
            b.rc_pos[j] = std::max(s * rc[j], 0.0);
            b.rc_neg[j] = std::min(s * rc[j], 0.0);
        }
        b.root_lp_obj = bnb_cal_dual_obj_top(&b, rc.data(), 0.0);
    }
    void run() { update_rc_use_rows(&b, rc.data(), b.rc_pos, b.rc_neg, b.int_work, b.dbl_work, 0.0); }
    double up(int j) const { return b.rc_pos[j]; }
    double dn(int j) const { return b.rc_neg[j]; }
};

mipfx::Dense one_row(int n, std::vector<double> a, char t, double rhs, std::string vt)
{
    mipfx::Dense d;
    d.cost.assign(n, 0.0);
    d.a.push_back(std::move(a));
    d.types.push_back(t);
    d.rhs.push_back(rhs);
    d.lb.assign(n, 0.0);
    d.ub.assign(n, 1.0);
    d.vartypes = std::move(vt);
    return d;
}

TEST(TopScores, RowKinds)
{
    {   /* GUB row: a member's rise pushes the best member (x2, d -4) to 0 */
        Scored t(one_row(3, {1, 1, 1}, 'L', 1, "BBB"), {2, 0.5, -4});
        ASSERT_EQ(t.b.lpdata.rclass[0], 3);
        t.run();
        EXPECT_GE(t.up(0), 6 - 1e-12);
        EXPECT_GE(t.up(1), 4.5 - 1e-12);
        EXPECT_EQ(t.up(2), 0); /* its own row's best member */
    }
    {   /* the same when the scores come from a maximisation */
        mipfx::Dense d = one_row(3, {1, 1, 1}, 'L', 1, "BBB");
        d.sense = -1;
        Scored t(d, {-2, -0.5, 4});
        t.run();
        EXPECT_GE(t.up(0), 6 - 1e-12);
        EXPECT_GE(t.up(1), 4.5 - 1e-12);
    }
    {   /* variable upper bound y - 10 x <= 0: x at 0 switches y (d -3) off */
        mipfx::Dense d = one_row(2, {-10, 1}, 'L', 0, "BC");
        d.ub[1] = 10;
        Scored t(d, {0, -3});
        ASSERT_EQ(t.b.lpdata.rclass[0], 12);
        t.run();
        EXPECT_LE(t.dn(0), -30 + 1e-12);
    }
    {   /* a one-large-coefficient row: x1 + x2 + x3 <= 3 y, y (d 2, at 0)
         * pulled to 1 by any x rising */
        Scored t(one_row(4, {1, 1, 1, -3}, 'L', 0, "BBBB"), {1, 0, 0.5, 2});
        t.b.lpdata.rclass[0] = 6;
        t.run();
        EXPECT_GE(t.up(0), 3 - 1e-12);
        EXPECT_GE(t.up(1), 2 - 1e-12);
        EXPECT_GE(t.up(2), 2.5 - 1e-12);
    }
    {   /* two large coefficients: nothing */
        Scored t(one_row(4, {1, 1, -3, -3}, 'L', 0, "BBBB"), {1, 0, -2, -2});
        t.b.lpdata.rclass[0] = 6;
        const std::vector<double> up0(t.b.rc_pos, t.b.rc_pos + 4), dn0(t.b.rc_neg, t.b.rc_neg + 4);
        t.run();
        EXPECT_EQ(std::vector<double>(t.b.rc_pos, t.b.rc_pos + 4), up0);
        EXPECT_EQ(std::vector<double>(t.b.rc_neg, t.b.rc_neg + 4), dn0);
    }
    {   /* zero flow x0 + x1 - x2 - x3 = 0: a column rising pulls one of the
         * other side */
        Scored t(one_row(4, {1, 1, -1, -1}, 'E', 0, "BBBB"), {3, 5, 1, 2});
        ASSERT_EQ(t.b.lpdata.rclass[0], 1);
        t.run();
        EXPECT_GE(t.up(2), 1 + 3 - 1e-12);
        EXPECT_GE(t.up(3), 2 + 3 - 1e-12);
        EXPECT_GE(t.up(0), 3 + 1 - 1e-12);
        EXPECT_GE(t.up(1), 5 + 1 - 1e-12);
    }
    {   /* nonlinear rows: nothing */
        Scored t(one_row(3, {1, 1, 1}, 'L', 1, "BBB"), {2, 0.5, -4});
        t.b.lpdata.has_nl = 1;
        t.run();
        EXPECT_EQ(t.up(0), 2);
        EXPECT_EQ(t.up(1), 0.5);
    }
}

TEST(TopScores, ConflictGraphColumnIsCountedOncePerBinary)
{
    /* a switch row y0 + y1 - 2x <= 0 (y binary-like generals at most 1):
     * x at 0 forces y0 and y1 to 0; the graph says the same about y0.  The
     * rise of x to 0 is |d_y0| + |d_y1| = 5, not 8. */
    mipfx::Dense d = one_row(3, {-2, 1, 1}, 'L', 0, "BII");
    d.ub[1] = d.ub[2] = 1;
    Scored t(d, {0, -3, -2});
    const int n = 3;
    t.b.cgraph = cgraph_create(n, 4);
    ASSERT_NE(t.b.cgraph, nullptr);
    /* x = 0 conflicts with y0 = 1 (y0 is binary-valued here) */
    t.b.lpdata.rclass[0] = 7;
    ASSERT_EQ(cgraph_add_edge(t.b.cgraph, 0 + n, 1, 0, 0), 1);
    t.run();
    EXPECT_NEAR(t.dn(0), -5, 1e-12);
}

/* Small programs whose rows are the kinds the scores read: GUB rows (some
 * with a complemented member, some equalities), a variable upper bound of
 * a general integer, a plant row, a zero flow equality, a switch row and a
 * knapsack. */
mipfx::Dense random_scored_ip(std::mt19937 &rng, int nbin, int ngen, int *plant_row)
{
    const int n = nbin + ngen;
    mipfx::Dense d;
    std::uniform_int_distribution<int> cost(-6, 9);
    for (int j = 0; j < n; ++j) d.cost.push_back(cost(rng));
    d.lb.assign(n, 0);
    d.ub.assign(n, 1);
    d.vartypes.assign(nbin, 'B');
    for (int g = 0; g < ngen; ++g) d.ub[nbin + g] = 3, d.vartypes.push_back('I');
    auto row = [&](std::vector<double> a, char t, double rhs) {
        d.a.push_back(std::move(a));
        d.types.push_back(t);
        d.rhs.push_back(rhs);
    };
    auto pick = [&](int from, int to) { return from + static_cast<int>(rng() % static_cast<unsigned>(to - from)); };
    for (int g = 0; g < 2; ++g) {
        std::vector<double> a(n, 0.0);
        for (int j = 0; j < nbin; ++j)
            if (rng() % 3 == 0) a[j] = 1;
        double rhs = 1;
        if (rng() % 3 == 0) {
            const int c = pick(0, nbin);
            if (a[c] == 0) a[c] = -1, rhs = 0;
        }
        row(a, rng() % 4 == 0 && rhs == 1 ? 'E' : 'L', rhs);
    }
    if (ngen > 0) {
        std::vector<double> v(n, 0.0); /* y <= 3 x */
        v[nbin] = 1;
        v[pick(0, nbin)] = -3;
        row(v, 'L', 0);
    }
    {   /* plant: x_a + x_b <= 2 y (its class is set by hand) */
        *plant_row = static_cast<int>(d.a.size());
        std::vector<double> p(n, 0.0);
        const int y = pick(0, nbin), a = (y + 1) % nbin, c = (y + 2) % nbin;
        p[a] = p[c] = 1;
        p[y] = -2;
        row(p, 'L', 0);
    }
    {   /* flow: x_a + x_b - x_c - x_e = 0 */
        std::vector<double> f(n, 0.0);
        const int a = pick(0, nbin);
        for (int t = 0; t < 4; ++t) f[(a + 2 * t + 1) % nbin] = t < 2 ? 1 : -1;
        if (rng() % 2) row(f, 'E', 0);
    }
    if (ngen > 1) {
        std::vector<double> w(n, 0.0); /* y1 + y2 <= u x */
        w[nbin] = w[nbin + 1] = 1;
        w[pick(0, nbin)] = -static_cast<double>(pick(3, 7));
        row(w, 'L', 0);
    }
    std::vector<double> k(n, 0.0);
    double sum = 0;
    for (int j = 0; j < n; ++j) sum += (k[j] = pick(1, 8));
    row(k, rng() % 2 ? 'L' : 'G', std::floor(sum / (rng() % 2 ? 2 : 3)));
    return d;
}

TEST(TopScores, EveryScoreIsValidByEnumeration)
{
    std::mt19937 rng(104);
    int raised = 0, checked = 0;
    for (int trial = 0; trial < 150; ++trial) {
        const int nbin = 6 + static_cast<int>(rng() % 4), ngen = static_cast<int>(rng() % 3);
        int plant = -1;
        mipfx::Dense d = random_scored_ip(rng, nbin, ngen, &plant);
        d.sense = trial % 3 == 0 ? -1 : 1;
        const int n = nbin + ngen;
        mipfx::Model model;
        ASSERT_EQ(model.load(d), 0);
        enumfx::Relaxation lp;
        if (!enumfx::solve_relaxation(model, n, &lp)) continue;
        const double z = lp.z, c0 = lp.c0;
        const std::vector<double> &rc = lp.rc;

        Scored t(d, rc);
        t.b.root_lp_obj = z;
        t.b.lpdata.rclass[plant] = 6;
        /* the conflicts of the GUB rows, every literal pair of each */
        t.b.cgraph = cgraph_create(n, 200);
        ASSERT_NE(t.b.cgraph, nullptr);
        for (size_t i = 0; i < 2; ++i) {
            for (int p = 0; p < nbin; ++p)
                for (int q = p + 1; q < nbin; ++q) {
                    const double ap = d.a[i][p], aq = d.a[i][q];
                    if (ap == 0 || aq == 0) continue;
                    cgraph_add_edge(t.b.cgraph, ap > 0 ? p : p + n, aq > 0 ? q : q + n, 1, 0);
                }
        }
        const std::vector<double> up0(t.b.rc_pos, t.b.rc_pos + n), dn0(t.b.rc_neg, t.b.rc_neg + n);
        update_rc_use_rows(&t.b, rc.data(), t.b.rc_pos, t.b.rc_neg, t.b.int_work, t.b.dbl_work, c0);

        std::vector<int> lo(n), hi(n);
        for (int j = 0; j < n; ++j) lo[j] = static_cast<int>(d.lb[j]), hi[j] = static_cast<int>(d.ub[j]);
        const std::vector<enumfx::Point> pts = enumfx::feasible_points(d, lo, hi);
        const double s = d.sense, R = s * z, tol = 1e-9 * (1 + std::fabs(z)) + 1e-7;
        for (int j = 0; j < nbin; ++j) {
            EXPECT_GE(t.up(j), up0[j]);
            EXPECT_LE(t.dn(j), dn0[j]);
            if (t.up(j) > up0[j] + 1e-9 || t.dn(j) < dn0[j] - 1e-9) ++raised;
            double best1 = 1e300, best0 = 1e300;
            for (const auto &p : pts) (p.x[j] ? best1 : best0) = std::min(p.x[j] ? best1 : best0, s * p.obj);
            if (best1 < 1e300) {
                EXPECT_GE(best1, R + t.up(j) - tol) << "trial " << trial << " column " << j;
            }
            if (best0 < 1e300) {
                EXPECT_GE(best0, R - t.dn(j) - tol) << "trial " << trial << " column " << j;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 500);
    EXPECT_GT(raised, 50);
}

}  // namespace
