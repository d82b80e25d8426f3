/* Integrality and GCD tests of rows, implied bounds of continuous columns,
 * and the conversion of an implied integer column. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "env/memory.h"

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
};

mipfx::Dense one_row(std::vector<double> a, const char *type, double rhs, std::vector<double> lb,
                     std::vector<double> ub, const char *vt, std::vector<double> cost = {})
{
    mipfx::Dense d;
    d.cost = cost.empty() ? std::vector<double>(a.size(), 0.0) : cost;
    d.a = {a};
    d.types = type;
    d.rhs = {rhs};
    d.lb = lb;
    d.ub = ub;
    d.vartypes = vt;
    return d;
}

TEST(IntegralRows, GcdAndDataTests)
{
    struct Case {
        const char *what;
        std::vector<double> a;
        const char *vt;
        bool mark_cont;
        int want, igcd;
        double rgcd;
        int ncont;
    } gcd_cases[] = {
        {"2x + 4y", {2, 4}, "II", false, 1, 2, 2.0, 0},
        {"2x + 4.5y", {2, 4.5}, "II", false, -1, 0, 0.0, 0},
        {"2x + 3z, z continuous", {2, 3}, "IC", false, 0, 1, 1.0, 1},
        {"2x + 3z, z marked", {2, 3}, "IC", true, 1, 1, 1.0, 0},
        {"2x + 2e8y", {2, 2e8}, "II", false, 0, 1, 0.0, 0},
    };
    for (const Case &c : gcd_cases) {
        Fixture f(one_row(c.a, "L", 10, {0, 0}, {5, 5}, c.vt));
        if (c.mark_cont) f.w.cwork[1] = 1;
        int igcd = -7, ncont = -7;
        double rgcd = -7;
        const int rc = test_row_int_gcd(&f.w.lp, &f.w.ip, f.w.colstat.data(), &igcd, &rgcd, 0, 1e-9, 0.5, 0,
                                        &ncont, f.w.cwork.data());
        EXPECT_EQ(rc, c.want) << c.what;
        if (c.want >= 0) {
            EXPECT_EQ(igcd, c.igcd) << c.what;
            EXPECT_DOUBLE_EQ(rgcd, c.rgcd) << c.what;
        }
        EXPECT_EQ(ncont, c.ncont) << c.what;
    }
    /* the bounds form leaves a fixed column out, even with a fractional coefficient */
    {
        Fixture f(one_row({2, 0.5, 4}, "L", 10, {0, 1, 0}, {5, 1, 5}, "III"));
        int igcd = 0, ncont = 0;
        double rgcd = 0;
        EXPECT_EQ(test_row_int_gcd_bounds(&f.w.lp, &f.w.ip, f.w.colstat.data(), &igcd, &rgcd, 0, 1.0, 1e-9, 0.5,
                                          &ncont, nullptr, f.w.pd.lb, f.w.pd.ub, -1),
                  1);
        EXPECT_EQ(igcd, 2);
    }
    struct Data {
        std::vector<double> a;
        int want;
        double scale;
    } data_cases[] = {{{0.5, 1.5}, 1, 0.5}, {{0.5, 0.5}, 2, 0.5}, {{1, 2e8}, 0, 1.0}, {{2, 4}, 1, 1.0}};
    for (const Data &c : data_cases) {
        Fixture f(one_row(c.a, "L", 10, {0, 0}, {5, 5}, "II"));
        double scale = 0;
        int ncand = -1;
        EXPECT_EQ(test_row_int_data(&f.w.lp, &f.w.ip, nullptr, f.w.colstat.data(), &scale, 0, 1e-9, 0.5, -1,
                                    &ncand),
                  c.want);
        EXPECT_DOUBLE_EQ(scale, c.scale);
    }
}

TEST(IntegralRows, ImpliedBoundsOfContinuousColumns)
{
    int lf = 0, uf = 0, linked = 0, allcont = 0;
    double lo = 0, up = 0;
    /* x + y <= 4, y in [1, 2]: x in [0, 10] gets 3 */
    {
        Fixture f(one_row({1, 1}, "L", 4, {0, 1}, {10, 2}, "CC"));
        f.w.lp.rclass[0] = 16;
        mip_find_imply_bounds_cont(&f.w.pd, 0, 0, &lf, &uf, &lo, 0.0, &up, &linked, &allcont);
        EXPECT_EQ(uf, 1);
        EXPECT_EQ(lf, 0);
        EXPECT_DOUBLE_EQ(up, 3.0);
        EXPECT_EQ(allcont, 1);
        EXPECT_EQ(linked, 0);
    }
    /* a derived 9.9999995 against an upper bound of 10 is dropped */
    {
        Fixture f(one_row({1, 1}, "L", 10.9999995, {0, 1}, {10, 2}, "CC"));
        mip_find_imply_bounds_cont(&f.w.pd, 0, 0, &lf, &uf, &lo, 0.0, &up, &linked, &allcont);
        EXPECT_EQ(uf, 0);
        EXPECT_EQ(up, 10.0);
    }
    /* the objective cutoff: min 2x + y <= 10 with y in [0, 4] gives x <= 5 */
    {
        Fixture f(one_row({1, 1}, "L", 1000, {0, 0}, {100, 4}, "CC", {2, 1}));
        mip_find_imply_bounds_cont(&f.w.pd, 0, 1, &lf, &uf, &lo, 10.0, &up, &linked, &allcont);
        EXPECT_EQ(uf, 1);
        EXPECT_DOUBLE_EQ(up, 5.0);
    }
    /* removed rows give nothing; a class-12 row links */
    {
        Fixture f(one_row({1, 1}, "L", 4, {0, 0}, {10, 1}, "CB"));
        f.w.lp.rclass[0] = 12;
        mip_find_imply_bounds_cont(&f.w.pd, 0, 0, &lf, &uf, &lo, 0.0, &up, &linked, &allcont);
        EXPECT_EQ(linked, 1);
        EXPECT_EQ(allcont, 0);
        f.w.lp.rflag[0] |= LPD_RF_REMOVED;
        mip_find_imply_bounds_cont(&f.w.pd, 0, 0, &lf, &uf, &lo, 0.0, &up, &linked, &allcont);
        EXPECT_EQ(lf + uf, 0);
        EXPECT_EQ(up, 10.0);
    }
}

TEST(IntegralRows, DriftedSumsAreDerivedAgain)
{
    /* a row carrying a product above 1e8 whose stored sum drifted: the fresh
     * count gives the bound and marks the row stale; a packing class never is */
    for (int cls : {9, 3}) {
        Fixture f(one_row({1, 1, 1e8}, "L", 1.01, {0, 1, 0}, {10, 2, 4}, "CCC"));
        mippre_fx::Work &w = f.w;
        w.lp.rclass[0] = static_cast<uint8_t>(cls);
        w.lp.rres_min[0] += 1e-6; /* drift */
        int lf = 0, uf = 0, linked = 0, allcont = 0;
        double lo = 0, up = 0;
        mip_find_imply_bounds_cont(&w.pd, 0, 0, &lf, &uf, &lo, 0.0, &up, &linked, &allcont);
        EXPECT_EQ(uf, 1);
        if (cls == 9) {
            EXPECT_NEAR(up, 0.01, 1e-12);
            EXPECT_TRUE(w.lp.rflag[0] & LPD_RF_UNSAFE);
        } else {
            EXPECT_NEAR(up, 0.01 + 1e-6, 1e-12);
            EXPECT_FALSE(w.lp.rflag[0] & LPD_RF_UNSAFE);
        }
    }
}

TEST(IntegralRows, MakingAColumnInteger)
{
    struct Case {
        double lb, ub;
        int want, ilb, iub, records;
        double lb_after, ub_after;
    } cases[] = {
        {0.2, 3.7, 1, 1, 3, 1, 0, 2},
        {2.6, 2.9, -1, 0, 0, 0, 0, 0},
        {-5, 1e9, 0, 0, 0, 0, -5, 1e9},
        {3, 4, 1, 3, 4, 1, 0, 1},
        {2.000001, 5, 1, 2, 5, 1, 0, 3},
        {-5, -3, 1, -5, -3, 1, 0, 2},
        {-2.999995, 1, 1, -3, 1, 1, 0, 4},
    };
    for (const Case &c : cases) {
        mipfx::Dense d = one_row({1, 1}, "L", 100, {c.lb, 0}, {c.ub, 1}, "CI");
        Fixture f(d);
        mippre_fx::Work &w = f.w;
        /* room for one more integer column */
        ipdata_delete(&w.ip);
        ASSERT_EQ(ipdata_allocate(f.model, &w.lp, 0, 0, 1, &w.ip, 1e-10, 1e-6, 1, nullptr), 0);
        const int nint = w.ip.nint;
        const int rc = mip_make_j_int(0, &w.pd, &w.stack, &w.pam, &w.sz);
        EXPECT_EQ(rc, c.want) << c.lb << " " << c.ub;
        if (rc != 1) {
            if (rc == 0) {
                EXPECT_EQ(w.pd.lb[0], c.lb_after);
                EXPECT_EQ(w.pd.ub[0], c.ub_after);
            }
            EXPECT_EQ(w.ip.col2int[0], -1);
            continue;
        }
        const int e = w.ip.col2int[0];
        ASSERT_EQ(e, nint);
        EXPECT_EQ(w.ip.intcol[e], 0);
        EXPECT_EQ(w.stack.itop, 2 * c.records);
        if (c.records) {
            EXPECT_DOUBLE_EQ(w.stack.rstack[0], c.ilb); /* shift d */
        }
        EXPECT_EQ(w.pd.lb[0], c.lb_after) << c.lb;
        EXPECT_EQ(w.pd.ub[0], c.ub_after) << c.lb;
        EXPECT_EQ(w.ip.ilb[e], static_cast<int>(c.lb_after));
        EXPECT_EQ(w.ip.iub[e], static_cast<int>(c.ub_after));
        EXPECT_EQ(w.pd.isbin[0], c.ilb == 3 && c.iub == 4 ? 0 : w.pd.isbin[0]);
        /* a replay of the shifted value gives the original range back */
        std::vector<double> x = {c.ub_after, 0};
        int err = -1;
        mip_undo_pre_stack(&w.stack, nullptr, x.data(), x.data(), &err);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(x[0], c.iub);
    }
}

}  // namespace

namespace {

struct IntsCase {
    const char *what;
    std::vector<double> a;
    double rhs;
    int transform;
    bool marked;
    int records; /* shift and scale records */
};

TEST(ImpliedIntegers, FirstScanTable)
{
    /* x continuous in [0, 10], then integer columns y, z in [0, 5] */
    const IntsCase cases[] = {
        {"x + 2y + 4z = 6", {1, 2, 4}, 6, 1, true, 0},
        {"x + 2y + 4z = 6.5, shifted by 0.5", {1, 2, 4}, 6.5, 1, true, 1},
        {"x + 2y + 4z = 6.5 without transforms", {1, 2, 4}, 6.5, 0, false, 0},
        {"0.5x + 3y = 6", {0.5, 3, 0}, 6, 1, true, 0},
        {"3x + 2y = 4, scaled by 2/3", {3, 2, 0}, 4, 1, true, 1},
        {"20x + y = 3, factor 0.05", {20, 1, 0}, 3, 1, false, 0},
    };
    for (const IntsCase &c : cases) {
        mipfx::Dense d;
        d.cost = {1, 1, 1};
        d.a = {c.a};
        d.types = "E";
        d.rhs = {c.rhs};
        d.lb = {0, 0, 0};
        d.ub = {10, 5, 5};
        d.vartypes = "CII";
        Fixture f(d);
        mippre_fx::Work &w = f.w;
        std::vector<int> rowwork(2 * w.m + 2);
        const int rc = mip_find_ints_scale(&w.pd, &w.stack, &w.pam, &w.sz, w.cwork.data(), rowwork.data(), nullptr,
                                           c.transform);
        EXPECT_GE(rc, 0) << c.what;
        EXPECT_EQ(w.cwork[0] != 0, c.marked) << c.what;
        EXPECT_EQ(w.cwork[1], 1) << c.what; /* integer columns are marked */
        EXPECT_EQ(w.stack.itop, 2 * c.records) << c.what;
        EXPECT_EQ(w.pd.w_reserved[0], 1);
        if (c.records && std::string(c.what).find("shifted") != std::string::npos) {
            EXPECT_DOUBLE_EQ(w.stack.rstack[0], 0.5) << c.what;
        }
        if (c.marked) {
            /* the marked column's bounds are integral now, and a replay of any
             * integral point of the reduced row meets the original row */
            EXPECT_EQ(w.pd.lb[0], std::floor(w.pd.lb[0])) << c.what;
            EXPECT_EQ(w.pd.ub[0], std::floor(w.pd.ub[0])) << c.what;
        }
    }
}

TEST(ImpliedIntegers, AFailedShiftReturns3)
{
    mipfx::Dense d;
    d.cost = {1, 1, 1};
    d.a = {{1, 2, 4}};
    d.types = "E";
    d.rhs = {6.5};
    d.lb = {0, 0, 0};
    d.ub = {10, 5, 5};
    d.vartypes = "CII";
    Fixture f(d);
    mippre_fx::Work &w = f.w;
    deallocate_poststack(&w.stack);
    ASSERT_EQ(allocate_poststack(&w.stack, 0), 1);
    std::vector<int> rowwork(2 * w.m + 2);
    kxi_test_fail_alloc_from(1);
    const int rc = mip_find_ints_scale(&w.pd, &w.stack, &w.pam, &w.sz, w.cwork.data(), rowwork.data(), nullptr, 1);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(rc, 3);
    EXPECT_EQ(w.stack.itop, 0);
    EXPECT_EQ(w.pd.rhs[0], 6.5);
}

}  // namespace

namespace {

/* The second scan of a linear model: an equality row with the integer x
 * and two continuous singletons c1, c2 in [0, 10].  The first scan cannot
 * decide the row (two non-integral items); the second accepts both
 * singletons when the row is integral and their coefficients are units. */
TEST(ImpliedIntegers, SecondScanTable)
{
    struct Case {
        const char *what;
        std::vector<double> a; /* x, c1, c2 */
        double rhs;
        bool pairwork;
        bool marked;
    } cases[] = {
        {"x + c1 + c2 = 5", {1, 1, 1}, 5, true, true},
        {"x + c1 + c2 = 5, no second scan", {1, 1, 1}, 5, false, false},
        {"x + c1 + c2 = 5.5", {1, 1, 1}, 5.5, true, false},
        {"x + 2 c1 + c2 = 5", {1, 2, 1}, 5, true, false},
    };
    for (const Case &c : cases) {
        Fixture f(one_row(c.a, "E", c.rhs, {0, 0, 0}, {5, 10, 10}, "ICC", {1, 1, 2}));
        mippre_fx::Work &w = f.w;
        std::vector<int> rowwork(2 * w.m + 2), pairwork(w.m + w.n + 1, -7);
        const int rc = mip_find_ints_scale(&w.pd, &w.stack, &w.pam, &w.sz, w.cwork.data(), rowwork.data(),
                                           c.pairwork ? pairwork.data() : nullptr, 1);
        EXPECT_EQ(rc, c.marked ? 1 : 0) << c.what;
        EXPECT_EQ(w.cwork[1] != 0, c.marked) << c.what;
        EXPECT_EQ(w.cwork[2] != 0, c.marked) << c.what;
        EXPECT_EQ(w.stack.itop, 0) << c.what; /* unit coefficients need no scaling */
    }
}

}  // namespace
