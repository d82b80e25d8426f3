/* Integer-list compaction with every per-integer array, switch rows, the
 * worth of coefficient changes, the row test and the sort comparators. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "mip/bnb/bnb_services.h"
#include "mip/data/mip_fixture.h"
#include "mip/nodes/bnb_fixture.h"

namespace {

/* Columns 0..2 binary, 3..5 general integer [0, 9], 6 continuous; one row over all. */
mipfx::Dense ints()
{
    mipfx::Dense d;
    d.cost.assign(7, 1.0);
    d.a = {{1, 1, 1, 1, 1, 1, 1}};
    d.types = "L";
    d.rhs = {100};
    d.lb.assign(7, 0.0);
    d.ub = {1, 1, 1, 9, 9, 9, 5};
    d.vartypes = "BBBIIIC";
    return d;
}

struct Compaction {
    mipfx::Model model;
    bnbfx::Bnb b;
    std::vector<int> reg_int;
    std::vector<double> reg_pair;
    std::vector<int32_t> blk0, blk1, glob;
    std::vector<uint8_t> byte0, byte1;
    std::vector<int32_t *> blk_ints;
    std::vector<uint8_t *> blk_bytes;
    int *reg_int_ptr = nullptr;
    double *reg_pair_ptr = nullptr;

    Compaction()
    {
        EXPECT_EQ(model.load(ints()), 0);
        EXPECT_EQ(bnbfx::fill_bnb(b.b, model), 0);
        ipdata &ip = b->ipdata;
        const int t = ip.nint;
        reg_int.resize(t), reg_pair.resize(2 * t), blk0.resize(t), blk1.resize(t), glob.resize(t);
        byte0.resize(t), byte1.resize(t);
        for (int p = 0; p < t; ++p) {
            const int j = ip.intcol[p];
            ip.ilb[p] = 100 + j, ip.iub[p] = 200 + j, ip.bbcnt1[p] = 300 + j, ip.bbcnt2[p] = 400 + j;
            ip.objw1[p] = 500.0f + j, ip.objw2[p] = 600.0f + j;
            ip.bbwork1[2 * p] = 700.0f + j, ip.bbwork1[2 * p + 1] = 750.0f + j;
            ip.bbwork2[2 * p] = 800.0f + j, ip.bbwork2[2 * p + 1] = 850.0f + j;
            ip.bbwork3[p] = (j << 8);
            reg_int[p] = 900 + j, reg_pair[2 * p] = 1000 + j, reg_pair[2 * p + 1] = 1050 + j;
            blk0[p] = 1100 + j, blk1[p] = 1200 + j, glob[p] = 1300 + j;
            byte0[p] = static_cast<uint8_t>(10 + j), byte1[p] = static_cast<uint8_t>(40 + j);
        }
        reg_int_ptr = reg_int.data();
        reg_pair_ptr = reg_pair.data();
        EXPECT_EQ(bnb_register_int_array(b.get(), reinterpret_cast<void **>(&reg_int_ptr), sizeof(int), 1), 0);
        EXPECT_EQ(bnb_register_int_array(b.get(), reinterpret_cast<void **>(&reg_pair_ptr), sizeof(double), 2), 0);
        EXPECT_EQ(bnb_register_int_array(b.get(), reinterpret_cast<void **>(&reg_int_ptr), sizeof(int), 1), 0);
        EXPECT_EQ(b->n_int_arrays, 2);
        blk_ints = {blk0.data(), blk1.data()};
        blk_bytes = {byte0.data(), byte1.data()};
        b->blocks.n_blocks = 2;
        b->blocks.ints = blk_ints.data();
        b->blocks.bytes = blk_bytes.data();
        b->blocks.global = glob.data();
    }
    ~Compaction()
    {
        KXI_Free(&b->removed_ints);
        b->blocks = bnb_blocks{};
    }
    void fix_for_good(int j)
    {
        b->col_lb[j] = b->col_ub[j] = 0.0;
        b->ipdata.bbwork3[b->ipdata.col2int[j]] |= BNB_INT_FIXED_FOR_GOOD;
    }
    /* every survivor holds its own values at its position */
    void expect_own_values()
    {
        const ipdata &ip = b->ipdata;
        for (int p = 0; p < ip.nint; ++p) {
            const int j = ip.intcol[p];
            SCOPED_TRACE(testing::Message() << "integer " << p << " column " << j);
            EXPECT_EQ(ip.col2int[j], p);
            EXPECT_EQ(ip.ilb[p], 100 + j);
            EXPECT_EQ(ip.iub[p], 200 + j);
            EXPECT_EQ(ip.bbcnt1[p], 300 + j);
            EXPECT_EQ(ip.bbcnt2[p], 400 + j);
            EXPECT_EQ(ip.objw1[p], 500.0f + j);
            EXPECT_EQ(ip.objw2[p], 600.0f + j);
            EXPECT_EQ(ip.bbwork1[2 * p], 700.0f + j);
            EXPECT_EQ(ip.bbwork1[2 * p + 1], 750.0f + j);
            EXPECT_EQ(ip.bbwork2[2 * p], 800.0f + j);
            EXPECT_EQ(ip.bbwork2[2 * p + 1], 850.0f + j);
            EXPECT_EQ(ip.bbwork3[p] >> 8, j);
            EXPECT_EQ(reg_int[p], 900 + j);
            EXPECT_EQ(reg_pair[2 * p], 1000 + j);
            EXPECT_EQ(reg_pair[2 * p + 1], 1050 + j);
            EXPECT_EQ(blk0[p], 1100 + j);
            EXPECT_EQ(blk1[p], 1200 + j);
            EXPECT_EQ(glob[p], 1300 + j);
            EXPECT_EQ(byte0[p], 10 + j);
            EXPECT_EQ(byte1[p], 40 + j);
        }
    }
};

TEST(IntegerCompaction, EveryArrayMovesWithItsInteger)
{
    Compaction c;
    ipdata &ip = c.b->ipdata;
    ASSERT_EQ(ip.nint, 6);
    ASSERT_EQ(ip.nbin, 3);
    const int n = c.b->lpdata.n;
    ip.col2int[n] = 77; /* a row slack mapped to an integer entity */
    c.fix_for_good(1);
    c.fix_for_good(4);
    c.b->col_lb[2] = c.b->col_ub[2] = 1.0; /* fixed, not for good: stays */
    ip.bbwork3[ip.col2int[5]] |= BNB_INT_FIXED_FOR_GOOD; /* marked, still open: stays */
    ASSERT_EQ(compress_int_vars(c.b.get()), 0);
    EXPECT_EQ(ip.nint, 4);
    EXPECT_EQ(ip.nbin, 2);
    EXPECT_EQ(std::vector<int>(ip.intcol, ip.intcol + 4), (std::vector<int>{0, 2, 3, 5}));
    EXPECT_EQ(ip.col2int[1], -1);
    EXPECT_EQ(ip.col2int[4], -1);
    EXPECT_EQ(ip.col2int[6], -1);
    EXPECT_EQ(ip.col2int[n], 77);
    EXPECT_EQ(c.b->n_removed_ints, 2);
    EXPECT_EQ(std::vector<int>(c.b->removed_ints, c.b->removed_ints + 2), (std::vector<int>{1, 4}));
    c.expect_own_values();

    // every integer fixed and marked: the last one not yet removed stays
    for (int j : {0, 2, 3, 5}) c.fix_for_good(j);
    ASSERT_EQ(compress_int_vars(c.b.get()), 0);
    EXPECT_EQ(ip.nint, 1);
    EXPECT_EQ(ip.intcol[0], 5);
    EXPECT_EQ(ip.nbin, 0);
    EXPECT_EQ(c.b->n_removed_ints, 5);
    c.expect_own_values();
}

TEST(SwitchRows, Table)
{
    /* x continuous [0, 10], y and y2 binary, f continuous fixed at 3 */
    mipfx::Dense d;
    d.cost = {0, 0, 0, 0};
    d.a = {{1, -5, 0, 0}, {1, 1, 1, 0}, {1, -5, 0, 2}, {0, 0, 0, 1}};
    d.types = "GLGN";
    d.rhs = {0, 3, 1, 0};
    d.lb = {0, 0, 0, 3};
    d.ub = {10, 1, 1, 3};
    d.vartypes = "CBBC";
    mipfx::Model model;
    ASSERT_EQ(model.load(d), 0);
    bnbfx::Bnb bb;
    ASSERT_EQ(bnbfx::fill_bnb(bb.b, model), 0);
    bnb &b = bb.b;
    int binj = 9, othj = 9;
    double abin = 0, aoth = 0, rhs = 9;
    EXPECT_EQ(get_sb_row(0, &b, &binj, &othj, &abin, &aoth, &rhs), 1);
    EXPECT_EQ(binj, 1);
    EXPECT_EQ(abin, 5.0);
    EXPECT_EQ(othj, 0);
    EXPECT_EQ(aoth, -1.0);
    EXPECT_EQ(rhs, 0.0);
    EXPECT_EQ(get_sb_row(1, &b, &binj, &othj, &abin, &aoth, &rhs), 0); /* two binaries */
    EXPECT_EQ(get_sb_row(3, &b, &binj, &othj, &abin, &aoth, &rhs), 0); /* a free row */
    EXPECT_EQ(binj, -1);
    EXPECT_EQ(othj, -1);
    EXPECT_EQ(get_sb_row(2, &b, &binj, &othj, &abin, &aoth, &rhs), 1); /* f moves to the right */
    EXPECT_EQ(rhs, 5.0);
    // the switch: coefficients of the working model, as stored, when the other bound moved
    b.sb_row_from_model = 1;
    EXPECT_EQ(get_sb_row(0, &b, &binj, &othj, &abin, &aoth, &rhs), 1);
    EXPECT_EQ(aoth, -1.0);
    b.col_ub[0] = 8.0;
    EXPECT_EQ(get_sb_row(0, &b, &binj, &othj, &abin, &aoth, &rhs), 1);
    EXPECT_EQ(aoth, 1.0);
    EXPECT_EQ(abin, -5.0);
}

TEST(CoefficientChangeWorth, Table)
{
    mipfx::Model model;
    ASSERT_EQ(model.load(ints()), 0);
    bnbfx::Bnb bb;
    ASSERT_EQ(bnbfx::fill_bnb(bb.b, model), 0);
    struct Case {
        double a, newa;
        int rclass;
        double want_a;
        int want_accept;
    };
    const double tol = 1e-6, ztol = 1e-9;
    for (const Case &c : {Case{3, 3.0000001, 0, 3, 0}, Case{3, 3.1, 0, 3, 1}, Case{3, 3.001, 12, 3, 1},
                          Case{3, 3.001, 0, 3, 0}, Case{1e-10, 2, 0, 0, 1}, Case{1e-7, 2, 0, 1e-7, 0},
                          Case{0, 2, 0, 0, 1}, Case{1e9, 1e9 + 1e7, 0, 1e9, 0}, Case{1e9, 2e10, 0, 1e9, 1}}) {
        bb->lpdata.rclass[0] = static_cast<uint8_t>(c.rclass);
        double a = c.a;
        int accept = 1;
        test_naij(&a, &accept, 0, bb.get(), c.newa, tol, ztol);
        EXPECT_EQ(a, c.want_a) << c.a << " -> " << c.newa;
        EXPECT_EQ(accept, c.want_accept) << c.a << " -> " << c.newa;
    }
}

TEST(RowInfeasibility, Table)
{
    struct Case {
        int sense, F, Fmin, Fmax;
        double Rmin, Rmax;
        int want;
    };
    const std::vector<Case> cases = {
        {0, 3, 3, 3, 0, 0, 0},     {0, 3, 3, 3, -1, -2, -1},  {0, 3, 3, 3, 2, 1, -1},  {0, 3, 3, 3, -2, 1, -1},
        {0, 3, 2, 3, -1, -2, 0},   {1, 2, 2, 1, 5, 2, 1},     {1, 2, 2, 1, -1, -3, -3}, {1, 2, 2, 1, 0, -1, 0},
        {1, 3, 3, 1, -5, 4, -3},   {1, 3, 3, 2, 1, 4, -3},    {1, 3, 3, 1, 1, 4, 0},    {1, 3, 2, 2, -5, 4, 1},
        {1, 3, 2, 1, -5, 4, 0},    {-1, 2, 1, 2, 3, 1, -1},   {-1, 2, 1, 2, -1, -3, 1}, {-1, 2, 2, 1, -1, -3, 0},
        {-1, 3, 2, 2, -5, 4, 1},   {-1, 3, 2, 2, 1, 4, 0},    {-1, 3, 2, 3, -5, 4, -1}, {-1, 3, 3, 2, -5, 4, 0},
        {-1, 3, 3, 3, -5, 4, -1},  {-1, 3, 3, 3, -5, -1, 0},  {-2, 3, 3, 3, -5, 4, 0},
    };
    for (const Case &c : cases) {
        std::vector<int> rt(3, c.sense), F(3, c.F), fmin(3, c.Fmin), fmax(3, c.Fmax);
        std::vector<double> rmin(3, c.Rmin), rmax(3, c.Rmax);
        lpdata lp{};
        lp.m = 3;
        lp.rtype = rt.data(), lp.rnterm = F.data(), lp.rnfin_min = fmin.data(), lp.rnfin_max = fmax.data();
        lp.rres_min = rmin.data(), lp.rres_max = rmax.data();
        EXPECT_EQ(is_row_infeas(&lp, 2, 1e-9), c.want)
            << "sense " << c.sense << " F " << c.F << "/" << c.Fmin << "/" << c.Fmax << " R " << c.Rmin << "/"
            << c.Rmax;
    }
}

TEST(SortComparators, RuleCases)
{
    const bnb_isw_rec heavy{0, 0.0f, 0.02f}, light{1, 100.0f, 0.005f};
    EXPECT_LT(compare_if_sort2(&heavy, &light), 0);
    EXPECT_GT(compare_if_sort2(&light, &heavy), 0);
    const bnb_isw_rec s1{0, 5.0f, 0.5f}, s2{1, 5.0f, 0.7f};
    EXPECT_GT(compare_if_sort2(&s1, &s2), 0);
    EXPECT_EQ(compare_if_sort2(&s1, &s1), 0);
    const bnb_ikw_rec k5{0, 5, 0.3f}, k3{1, 3, 0.1f}, k5a{2, 5, 0.1f}, k5b{3, 5, 0.2f};
    EXPECT_LT(compare_if_sort(&k5, &k3), 0);
    EXPECT_LT(compare_if_sort(&k5a, &k5b), 0);
    const bnb_cost_rec m7{-7, 0, 0}, p3{3, 1, 0};
    EXPECT_LT(compare_mod_cost_sort(&m7, &p3), 0);
    const bnb_iw_rec w1{0, 1.0f}, w2{1, 2.0f};
    EXPECT_LT(compare_w_sort_inv(&w2, &w1), 0);
    EXPECT_LT(compare_f_sort2(&w1, &w2), 0);
}

/* qsort of 10^5 records with NaN keys: a total order, NaN last. */
template <typename R, typename Key>
void sort_with_nans(int (*cmp)(const void *, const void *), Key key_of, void (*set)(R &, double), bool with_nan)
{
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> u(-100, 100);
    std::vector<R> v(100000);
    for (size_t t = 0; t < v.size(); ++t) {
        v[t] = R{};
        set(v[t], with_nan && t % 7 == 0 ? std::numeric_limits<double>::quiet_NaN() : std::round(u(rng)));
    }
    std::qsort(v.data(), v.size(), sizeof(R), cmp);
    bool seen_nan = false;
    for (size_t t = 0; t < v.size(); ++t) {
        const bool nan = std::isnan(static_cast<double>(key_of(v[t])));
        ASSERT_FALSE(seen_nan && !nan) << "a number after a NaN at " << t;
        seen_nan = seen_nan || nan;
        if (t > 0) {
            ASSERT_LE(cmp(&v[t - 1], &v[t]), 0) << "out of order at " << t;
        }
    }
    EXPECT_EQ(seen_nan, with_nan);
}

TEST(SortComparators, NaNKeysSortLast)
{
    const auto iw_key = [](const bnb_iw_rec &r) { return r.weight; };
    const auto iw_set = [](bnb_iw_rec &r, double v) { r.weight = static_cast<float>(v); };
    sort_with_nans<bnb_iw_rec>(compare_f_sort2, iw_key, +iw_set, true);
    sort_with_nans<bnb_iw_rec>(compare_w_sort2, iw_key, +iw_set, true);
    sort_with_nans<bnb_iw_rec>(compare_w_sort_inv, iw_key, +iw_set, true);
    sort_with_nans<bnb_lift_rec>(
        compare_lift_el_i, [](const bnb_lift_rec &r) { return r.key; },
        +[](bnb_lift_rec &r, double v) { r.key = std::isnan(v) ? 0 : static_cast<int>(v); }, false);
    sort_with_nans<bnb_ikw_rec>(
        compare_if_sort, [](const bnb_ikw_rec &r) { return r.weight; },
        +[](bnb_ikw_rec &r, double v) { r.key = 1, r.weight = static_cast<float>(v); }, true);
    sort_with_nans<bnb_isw_rec>(
        compare_if_sort2, [](const bnb_isw_rec &r) { return r.score; },
        +[](bnb_isw_rec &r, double v) { r.score = static_cast<float>(v), r.weight = 0.0f; }, true);
    sort_with_nans<bnb_key_rec>(
        compare_key_sort, [](const bnb_key_rec &r) { return r.key; }, +[](bnb_key_rec &r, double v) { r.key = v; },
        true);
    sort_with_nans<bnb_sortar_rec>(
        compare_sortar, [](const bnb_sortar_rec &r) { return r.key; },
        +[](bnb_sortar_rec &r, double v) { r.key = v; }, true);
    sort_with_nans<bnb_cost_rec>(
        compare_mod_cost_sort, [](const bnb_cost_rec &r) { return r.value; },
        +[](bnb_cost_rec &r, double v) { r.value = v; }, true);
}

}  // namespace
