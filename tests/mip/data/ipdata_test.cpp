/* Integer-variable data: rounding of bounds, entity order, the
 * integrality tests and fractional lists, and the cbc points of the ci
 * models. */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "mip/data/ipdata.h"
#include "mip/data/lpdata.h"
#include "mip_fixture.h"
#include "simplex/int_lists.h"
#include "simplex/spx_fixture.h"

namespace {

using mipfx::Dense;

struct RoundCase {
    double lb, ub;
    int ilb, iub;
    int rounded;
};

TEST(IpdataBuild, RoundingOfBounds)
{
    const RoundCase cases[] = {
        {2.3, 5, 3, 5, 1},
        {2.000001, 5, 2, 5, 1},
        {-4, -2.3, -4, -3, 1},
        {-2147483647.0, 2147483646.0, INT_MIN, INT_MAX, 0},
        {-1e30, 1e30, INT_MIN, INT_MAX, 0},
        {5e9, 1e30, 2147483645, INT_MAX, 1},
        {-1e30, -5e9, INT_MIN, -2147483645, 1},
        {-3.0000001, 2.9999999, -3, 3, 1},
        {0, 7, 0, 7, 0},
    };
    for (const RoundCase &rc : cases) {
        SCOPED_TRACE(testing::Message() << rc.lb << " " << rc.ub);
        mipfx::Model model;
        Dense d;
        d.cost = {0};
        d.a = {{1}};
        d.types = "L";
        d.rhs = {1e9};
        d.lb = {rc.lb};
        d.ub = {rc.ub};
        d.vartypes = "I";
        ASSERT_EQ(model.load(d), 0);
        mipfx::LP lp;
        ASSERT_EQ(lpdata_allocate(model, 0, 1, &lp, 0, 0, 1e-10, 0, 0, 0), 0);
        mipfx::IP ip;
        int rounded = -1;
        ASSERT_EQ(ipdata_allocate(model, &lp, 0, 0, 0, &ip, 1e-10, 1e-6, 0, &rounded), 0);
        ASSERT_EQ(ip->nint, 1);
        EXPECT_EQ(ip->ilb[0], rc.ilb);
        EXPECT_EQ(ip->iub[0], rc.iub);
        EXPECT_EQ(rounded, rc.rounded);
    }
}

TEST(IpdataBuild, EntityOrderCountsAndForce)
{
    // x0 general integer, x1 continuous, x2 'I' in [0,1], x3 'B', x4 semicontinuous
    mipfx::Model model;
    Dense d;
    d.cost = {1, 2, 0, -3, 0};
    d.a = {{1, 1, 1, 1, 1}};
    d.types = "L";
    d.rhs = {10};
    d.lb = {0, 0, 0, 0, 0};
    d.ub = {5, 3, 1, 1, 4};
    d.vartypes = "ICIBS";
    ASSERT_EQ(model.load(d), 0);
    EXPECT_EQ(ipdata_count_ints(model), 3);
    mipfx::LP lp;
    ASSERT_EQ(lpdata_allocate(model, 0, 1, &lp, 0, 0, 1e-10, 0, 0, 0), 0);
    mipfx::IP ip;
    ASSERT_EQ(ipdata_allocate(model, &lp, 1, 0, 2, &ip, 1e-10, 1e-6, 0, nullptr), 0);
    EXPECT_EQ(ip->nint, 3);
    EXPECT_EQ(ip->nbin, 2);
    EXPECT_EQ(ip->nslot, 5);
    EXPECT_EQ(ip->intcol_cap, 13 * 5 + 1);
    EXPECT_EQ(std::vector<int>(ip->intcol, ip->intcol + 3), (std::vector<int>{2, 3, 0}));
    EXPECT_EQ(std::vector<int>(ip->col2int, ip->col2int + 5), (std::vector<int>{2, -1, 0, 1, -1}));
    EXPECT_EQ(ip->obj_int_only, 0);
    EXPECT_EQ(ip->nint_obj, 2);
    EXPECT_EQ(ip->objw1[1], -3.0f);

    // no integer column: nothing made unless forced
    mipfx::Model lpm;
    d.vartypes = "CCCCC";
    ASSERT_EQ(lpm.load(d), 0);
    mipfx::LP lp2;
    ASSERT_EQ(lpdata_allocate(lpm, 0, 1, &lp2, 0, 0, 1e-10, 0, 0, 0), 0);
    mipfx::IP none, forced;
    ASSERT_EQ(ipdata_allocate(lpm, &lp2, 0, 0, 0, &none, 1e-10, 1e-6, 0, nullptr), 0);
    EXPECT_EQ(none->intcol, nullptr);
    EXPECT_EQ(none->col2int, nullptr);
    ASSERT_EQ(ipdata_allocate(lpm, &lp2, 0, 0, 3, &forced, 1e-10, 1e-6, 1, nullptr), 0);
    EXPECT_EQ(forced->nslot, 3);
    EXPECT_EQ(forced->intcol_cap, 13);
    EXPECT_NE(forced->col2int, nullptr);
}

/* A hand-built record over six columns, entity e on column e. */
struct Hand {
    std::vector<int> intcol{0, 1, 2, 3, 4, 5}, col2int{0, 1, 2, 3, 4, 5};
    std::vector<int> ilb{0, 0, 1, 0, 0, 3}, iub{1, 1000000000, 5, 10, 4, 3};
    std::vector<uint32_t> cflag = std::vector<uint32_t>(6, 0);
    std::vector<int> sc;
    ipdata ip{};

    Hand()
    {
        ip.nint = 6;
        ip.intcol = intcol.data();
        ip.col2int = col2int.data();
        ip.ilb = ilb.data();
        ip.iub = iub.data();
        ip.cflag = cflag.data();
    }
};

TEST(Integrality, TestsOnPoints)
{
    Hand h;
    const double atol = 1e-6, rtol = 8e-6;
    // integral point
    std::vector<double> x{1, 7.5e9 * 0 + 4, 2, 3, 0, 3};
    double vs = -1;
    int nv = -1;
    EXPECT_EQ(ipdata_is_x_int(&h.ip, x.data(), &vs, atol, rtol), 1);
    EXPECT_EQ(vs, 0.0);
    // 7.5e9 is integral, but beyond the finite upper bound 1e9
    x[1] = 7.5e9;
    EXPECT_EQ(ipdata_is_x_int2(&h.ip, x.data(), atol, rtol), 0);
    EXPECT_EQ(ipdata_is_x_int(&h.ip, x.data(), nullptr, atol, rtol), 0);
    EXPECT_EQ(ipdata_is_x_int3(&h.ip, x.data(), &nv, atol, rtol), 0);
    EXPECT_EQ(nv, 1);
    std::vector<int> list(6);
    int nweak = -1, nfix = -1;
    EXPECT_EQ(ipdata_x_vio_list(&h.ip, x.data(), list.data(), &nweak, &nfix, atol, rtol), 0);
    const std::vector<int> all_basic(6, 0);
    int nib = -1;
    EXPECT_EQ(ipdata_x_vio_list_basis(&h.ip, all_basic.data(), x.data(), list.data(), &nweak, &nib, atol, rtol, &nfix),
              1);
    EXPECT_EQ(list[0], 1);  // beyond the bound by more than the margin: fraction 0.5, strong
    x[1] = 4;
    // 0.3 below the lower bound 1 counts 0.5
    x[2] = 0.7;
    EXPECT_EQ(ipdata_is_x_int(&h.ip, x.data(), &vs, atol, rtol), 0);
    EXPECT_EQ(vs, 0.5);
    x[2] = 2;
    // a big-M binary at 1e-9: tight tolerance 1e-12, strong
    h.cflag[0] = LPD_CF_BIGM;
    x[0] = 1e-9;
    EXPECT_EQ(ipdata_is_x_int2(&h.ip, x.data(), atol, rtol), 1);
    EXPECT_EQ(ipdata_x_vio_list(&h.ip, x.data(), list.data(), &nweak, &nfix, atol, rtol), 1);
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(nweak, 0);
    h.cflag[0] = 0;
    EXPECT_EQ(ipdata_is_x_int(&h.ip, x.data(), nullptr, atol, rtol), 1);
    x[0] = 0;
}

TEST(Integrality, FractionalLists)
{
    Hand h;
    const double atol = 1e-6, rtol = 8e-6;
    // strong: x0 = 0.5, x4 = 2.4; weak: x2 = 2.00002, x3 = 3.00002; fixed x5 violating
    std::vector<double> x{0.5, 4, 2.00002, 3.00002, 2.4, 3.5};
    std::vector<int> list(6, -9);
    int nweak = -1, nfix = -1;
    ASSERT_EQ(ipdata_x_vio_list(&h.ip, x.data(), list.data(), &nweak, &nfix, atol, rtol), 4);
    EXPECT_EQ(nweak, 2);
    EXPECT_EQ(nfix, 1);
    // strong in order, then the weak block latest found first
    EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + 4), (std::vector<int>{0, 4, 3, 2}));

    // basis variant: x1 nonbasic, x4 basic and integral now, x3 basic integral
    std::vector<int> cstat{0, -1, 0, 0, 0, 0};
    x[4] = 2;
    x[3] = 3;
    int nib = -1;
    ASSERT_EQ(ipdata_x_vio_list_basis(&h.ip, cstat.data(), x.data(), list.data(), &nweak, &nib, atol, rtol, &nfix), 2);
    EXPECT_EQ(nweak, 1);
    EXPECT_EQ(nib, 2);
    EXPECT_EQ(nfix, 1);
    // strong, weak, then the integral basic columns as plain columns: the
    // back block [~4, ~3, 2] partitions by swaps into [2, ~3, ~4]
    EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + 4), (std::vector<int>{0, 2, 3, 4}));

    // a semicontinuous threshold 10 at 4: fraction 0.6 folded to 0.4, strong;
    // a controlled column (0x2000) has no threshold
    h.sc = {0, 0, 0, 10, 0, 0};
    h.ip.sc_level = h.sc.data();
    x = {0, 4, 2, 4, 2, 3};
    ASSERT_EQ(ipdata_x_vio_list(&h.ip, x.data(), list.data(), &nweak, &nfix, atol, rtol), 1);
    EXPECT_EQ(list[0], 3);
    EXPECT_EQ(nweak, 0);
    EXPECT_EQ(nfix, 0);
    h.cflag[3] = LPD_CF_CONTROLLED;
    EXPECT_EQ(ipdata_x_vio_list(&h.ip, x.data(), list.data(), &nweak, &nfix, atol, rtol), 0);
}

TEST(Integrality, FloorsAndFractions)
{
    Hand h;
    // column 2 in [1, 5], column 3 in [0, 10]
    const std::vector<double> x{0, 0, 5, 2.25, 0, 3, 0};
    h.ilb[3] = 2;
    std::vector<int> list{2, 3, 1}, floors(3);
    std::vector<double> fracs(3);
    std::vector<double> xx{0, 7.6, 5, 2, 0, 0};
    int count = 3;
    ipdata_compute_fracs(&h.ip, xx.data(), &count, list.data(), floors.data(), fracs.data(), 0);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(floors[0], 4);
    EXPECT_EQ(fracs[0], 0.001);
    EXPECT_EQ(floors[1], 2);
    EXPECT_EQ(fracs[1], 0.999);
    EXPECT_EQ(floors[2], 7);
    EXPECT_NEAR(fracs[2], 0.6, 1e-12);
    list = {1, 2, 3};
    count = 3;
    ipdata_compute_fracs(&h.ip, xx.data(), &count, list.data(), floors.data(), fracs.data(), 1);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(list[0], 2);
    EXPECT_EQ(list[1], 3);
    EXPECT_EQ(floors[1], 2);
    (void)x;
}

class IntegralityModels : public testing::TestWithParam<korva_test::MiplibModel> {};

TEST_P(IntegralityModels, CbcPointPassesAndOneMovedColumnIsFound)
{
    mipfx::Model model;
    ASSERT_EQ(model.read(GetParam().file), 0);
    std::vector<double> x = mipfx::cbc_point(GetParam(), model);
    ASSERT_FALSE(x.empty());
    mipfx::LP lp;
    ASSERT_EQ(lpdata_allocate(model, 1, 1, &lp, 0, 0, 1e-10, 0, 0, 1), 0);
    mipfx::IP ip;
    ASSERT_EQ(ipdata_allocate(model, &lp, 1, 100, 0, &ip, 1e-10, 1e-6, 0, nullptr), 0);
    const double atol = 1e-6, rtol = 8e-6;
    int nv = -1, nweak = -1, nfix = -1;
    std::vector<int> list(ip->nint + 1);
    double vs = -1;
    EXPECT_EQ(ipdata_is_x_int(&ip, x.data(), &vs, atol, rtol), 1);
    EXPECT_EQ(ipdata_is_x_int3(&ip, x.data(), &nv, atol, rtol), 1);
    EXPECT_EQ(ipdata_is_x_int2(&ip, x.data(), atol, rtol), 0);
    EXPECT_EQ(ipdata_x_vio_list(&ip, x.data(), list.data(), &nweak, &nfix, atol, rtol), 0);
    // move one non-fixed integer column by 0.3 into its range
    int e = 0;
    while (e < ip->nint && ip->ilb[e] == ip->iub[e]) ++e;
    ASSERT_LT(e, ip->nint);
    const int j = ip->intcol[e];
    x[j] += std::round(x[j]) < ip->iub[e] ? 0.3 : -0.3;
    EXPECT_EQ(ipdata_is_x_int(&ip, x.data(), &vs, atol, rtol), 0);
    EXPECT_NEAR(vs, 0.3, 1e-12);
    EXPECT_EQ(ipdata_is_x_int3(&ip, x.data(), &nv, atol, rtol), 0);
    EXPECT_EQ(nv, 1);
    EXPECT_EQ(ipdata_is_x_int2(&ip, x.data(), atol, rtol), 1);
    ASSERT_EQ(ipdata_x_vio_list(&ip, x.data(), list.data(), &nweak, &nfix, atol, rtol), 1);
    EXPECT_EQ(list[0], j);
}

INSTANTIATE_TEST_SUITE_P(Miplib, IntegralityModels, testing::ValuesIn(mipfx::ci_models()),
                         [](const auto &info) { return info.param.name; });

/* The simplex's fractional list over the view of a record built from the
 * model: entity order (binaries first), thresholds of the record, and the
 * big-M and controlled-column flags of the working data. */
struct SimplexView : SpxFixture {
    glp *g = nullptr;
    void TearDown() override
    {
        freeglp(g);
        SpxFixture::TearDown();
    }
};

TEST_F(SimplexView, DrivesTheBasisFractionalList)
{
    // x0 binary, x1 and x2 integer in [0, 20], x3 continuous, x4 binary; one row per column
    LpData d;
    d.m = d.n = 5;
    d.c.assign(5, 1.0);
    d.b.assign(5, 1.0);
    d.types = "LLLLL";
    d.lo.assign(5, 0.0);
    d.up = {1, 20, 20, 1, 1};
    for (int j = 0; j <= 5; ++j) d.beg.push_back(j);
    d.val.assign(5, 1.0);
    d.rows = {0, 1, 2, 3, 4};
    load(d);
    ASSERT_EQ(KXloadVarType(model, "BIICB"), 0);
    set_int(KX_IPARAM_LP_SCALE, 0);
    mipfx::LP lp;
    ASSERT_EQ(lpdata_allocate(model, 1, 1, &lp, 0, 0, 1e-10, 0, 0, 1), 0);
    mipfx::IP ip;
    ASSERT_EQ(ipdata_allocate(model, &lp, 1, 0, 0, &ip, 1e-10, 1e-6, 0, nullptr), 0);
    ASSERT_EQ(ip->nint, 4);
    ip->cflag = reinterpret_cast<const uint32_t *>(lp->cflag);
    lp->cflag[0] |= LPD_CF_BIGM;
    lp->cflag[2] |= LPD_CF_CONTROLLED;
    std::vector<int> sc{0, 0, 10, 10};  // entities x0, x4, x1, x2
    ip->sc_level = sc.data();

    kxi_ipdata view{-1, nullptr, nullptr, nullptr};
    ipdata_simplex_view(&ip, &view);
    EXPECT_EQ(view.nint, 4);
    EXPECT_EQ(view.cols, ip->intcol);
    EXPECT_EQ(view.E, ip->sc_level);
    EXPECT_EQ(static_cast<const void *>(view.flags), static_cast<const void *>(lp->cflag));

    g = build();
    ASSERT_NE(g, nullptr);
    // x0 1e-8 below 1 (big-M: fractional), x1 and x2 at 7 below their threshold 10
    // (x2 controlled: integral), x3 continuous, x4 at 0.5
    const double x[5] = {1 - 1e-8, 7.0, 7.0, 0.5, 0.5};
    for (int j = 0; j < 5; ++j) {
        g->cbas[j] = j;
        g->rbas[j] = j;
        g->xbas[j] = x[j];
    }
    std::vector<int> list(5, -1);
    int ns = -1, ni = -1, nf = -1;
    EXPECT_EQ(kxi_vio_list_basis_b(g, &view, g->rbas, g->cbas, g->xbas, list.data(), 1e-5, 8e-6, &ns, &ni, &nf), 3);
    EXPECT_EQ(ns, 0);
    EXPECT_EQ(ni, 1);
    EXPECT_EQ(nf, 0);
    EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + 4), (std::vector<int>{0, 4, 1, 2}));
    // without the record's flags and thresholds x0 and x1 count as integral
    ipdata_simplex_view(nullptr, &view);
    EXPECT_EQ(view.nint, 0);
    ip->cflag = nullptr;
    ip->sc_level = nullptr;
    ipdata_simplex_view(&ip, &view);
    EXPECT_EQ(kxi_vio_list_basis_b(g, &view, g->rbas, g->cbas, g->xbas, list.data(), 1e-5, 8e-6, &ns, &ni, &nf), 1);
    EXPECT_EQ(list[0], 4);
    EXPECT_EQ(ni, 3);
}

}  // namespace
