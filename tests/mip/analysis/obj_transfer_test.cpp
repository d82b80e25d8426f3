/* Objective-transfer tightening: the gates, the combined and best-prefix
 * bounds with their rounding, and the property that every point better
 * than the cutoff survives. */
#include <gtest/gtest.h>

#include <random>

#include "analysis_fixture.h"
#include "enum_check.h"
#include "mip/tighten/enum_support.h"

namespace {

using anafx::Loaded;

/* j (col 0, cost 0) forces k1.. up: row i reads e_i j - k_i <= off_i;
 * two zero-cost spare columns keep the costed share at half at most. */
mipfx::Dense transfer_model(const std::vector<double> &e, const std::vector<double> &off, int nspare)
{
    const int nk = static_cast<int>(e.size());
    const int n = 1 + nk + nspare;
    mipfx::Dense d;
    d.cost.assign(n, 0);
    d.lb.assign(n, 0);
    d.ub.assign(n, 30);
    d.ub[0] = 10;
    d.vartypes.assign(n, 'I');
    for (int i = 0; i < nk; ++i) {
        d.cost[1 + i] = 1;
        std::vector<double> r(n, 0.0);
        r[0] = e[i];
        r[1 + i] = -1;
        d.a.push_back(r);
        d.types += 'L';
        d.rhs.push_back(off[i]);
    }
    return d;
}

int run(Loaded &L, double cutoff)
{
    bnb &b = L.b;
    std::vector<int> iw(L.m + L.n + 1);
    std::vector<double> dw(2 * L.m + 2);
    b.prune_obj = cutoff;
    return obj_transfer_row_tighing(&b, iw.data(), dw.data(), b.col_lb, b.col_ub, cutoff);
}

int int_ub(Loaded &L, int j) { return L.b.ipdata.iub[L.b.ipdata.col2int[j]]; }

TEST(ObjTransfer, Gates)
{
    {
        Loaded L(transfer_model({1, 2}, {0, 0}, 2));
        L.b.prune_obj = 1e30;
        std::vector<int> iw(L.m + L.n + 1);
        std::vector<double> dw(2 * L.m + 2);
        EXPECT_EQ(obj_transfer_row_tighing(&L.b, iw.data(), dw.data(), L.b.col_lb, L.b.col_ub, 9), 0);
        EXPECT_EQ(run(L, 1e30), 0);
    }
    {
        Loaded L(transfer_model({1}, {0}, 3)); /* a single cost */
        EXPECT_EQ(run(L, 9), 0);
    }
    {
        Loaded L(transfer_model({1, 2}, {0, 0}, 0)); /* costs on two of three columns */
        EXPECT_EQ(run(L, 9), 0);
        EXPECT_EQ(int_ub(L, 0), 10);
    }
}

TEST(ObjTransfer, BoundsFromTransferRows)
{
    struct Case {
        const char *name;
        std::vector<double> e, off;
        double cutoff;
        int want;
    };
    const Case cases[] = {
        {"one forcing row: no bound", {1}, {0}, 9, 10},
        {"two slots: combined", {1, 2}, {0, 0}, 9, 3},
        {"three slots: best prefix", {1, 2, 1}, {0, 0, 1}, 9, 2},
        {"just below an integer: rounded up", {1, 2}, {0, 0}, 8.99985, 3},
        {"not below the bound", {1, 2}, {0, 0}, 30, 10},
    };
    for (const Case &c : cases) {
        Loaded L(transfer_model(c.e, c.off, 4));
        const int r = run(L, c.cutoff);
        EXPECT_EQ(int_ub(L, 0), c.want) << c.name;
        EXPECT_EQ(r, c.want < 10 ? 1 : 0) << c.name;
        EXPECT_TRUE(L.scratch_clear()) << c.name;
    }
}

/* Property: two forced columns in a switch row j1 + j2 <= 20 y, three
 * costly columns forced by them; every point at or below the cutoff
 * survives the bounds and the switch row's new coefficient. */
TEST(ObjTransfer, PointsBetterThanTheCutoffSurvive)
{
    std::mt19937 rng(2060);
    int changed = 0;
    for (int trial = 0; trial < 60; ++trial) {
        mipfx::Dense d;
        const int n = 6; /* j1 j2 k1 k2 k3 y */
        d.cost = {0, 0, 1 + static_cast<double>(rng() % 3), 1 + static_cast<double>(rng() % 3),
                  1 + static_cast<double>(rng() % 3), 0};
        d.lb.assign(n, 0);
        d.ub = {5, 5, 6, 6, 6, 1};
        d.vartypes = "IIIIIB";
        for (int i = 0; i < 3; ++i) {
            std::vector<double> r(n, 0.0);
            r[i % 2] = 1 + static_cast<double>(rng() % 2);
            r[2 + i] = -1;
            d.a.push_back(r);
            d.types += 'L';
            d.rhs.push_back(static_cast<double>(rng() % 2));
        }
        d.a.push_back({1, 1, 0, 0, 0, -20});
        d.types += 'L';
        d.rhs.push_back(0);
        const auto pts = enumfx::feasible_points(d, anafx::int_bounds(d.lb), anafx::int_bounds(d.ub));
        if (pts.empty()) continue;
        std::vector<double> objs;
        for (const auto &p : pts) objs.push_back(p.obj);
        std::sort(objs.begin(), objs.end());
        const double cutoff = objs[std::min<size_t>(objs.size() - 1, 1 + rng() % 6)];
        Loaded L(d);
        L.row_class(3, 7);
        changed += run(L, cutoff);
        for (const auto &p : pts) {
            if (p.obj > cutoff + 1e-9) continue;
            ASSERT_TRUE(anafx::feasible_now(L.model, p.x)) << "trial " << trial;
            for (int j = 0; j < n; ++j) {
                const int k = L.b.ipdata.col2int[j];
                ASSERT_TRUE(p.x[j] <= L.b.ipdata.iub[k]) << "trial " << trial << " col " << j;
            }
        }
        EXPECT_TRUE(L.scratch_clear());
    }
    EXPECT_GT(changed, 0);
}

}  // namespace
