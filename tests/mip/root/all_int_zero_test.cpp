/* The all-integers-at-zero trial: its gates, the direct point of a pure
 * integer model, and an infeasible LP that leaves bounds and basis as
 * they were. */
#include <gtest/gtest.h>

#include <vector>

#include "mip/nodes/solution.h"
#include "root_fixture.h"

namespace {

/* min x0 + x1 + 2 x2 + x3: x0 + x2 >= 1, x0 + x1 + x3 <= 6;
 * x0..x2 binary, x3 integer [2, 5].  x2 may only rise (class 4). */
mipfx::Dense pure()
{
    mipfx::Dense d;
    d.cost = {1, 1, 2, 1};
    d.a = {{1, 0, 1, 0}, {1, 1, 0, 1}};
    d.types = "GL";
    d.rhs = {1, 6};
    d.lb = {0, 0, 0, 2};
    d.ub = {1, 1, 1, 5};
    d.vartypes = "BBBI";
    return d;
}

/* x0 + y >= 1, y - x0 <= 0.5, x0 + x1 <= 1: with the binaries at zero the
 * LP is infeasible, which no single row shows. */
mipfx::Dense mixed()
{
    mipfx::Dense d;
    d.cost = {1, 1, 1};
    d.a = {{1, 0, 1}, {-1, 0, 1}, {1, 1, 0}};
    d.types = "GLL";
    d.rhs = {1, 0.5, 1};
    d.lb = {0, 0, 0};
    d.ub = {1, 1, 10};
    d.vartypes = "BBC";
    return d;
}

TEST(RootAllIntZero, RowGatesAndSubMipGate)
{
    struct Case {
        int sub, outer;
        bool one_trivial;
        int want;
    } cases[] = {
        {0, 0, false, 1},  /* every row zero-safe: concluded without a trial */
        {0, 0, true, 0},   /* one of them redundant instead: skipped */
        {1, 2, false, 1},  /* a sub-MIP with outer_bound_mode 2 goes on */
        {1, 1, false, 0},  /* ... with 1 it stops at the gate */
    };
    for (const Case &c : cases) {
        rootfx::Loaded L(pure(), true, c.sub);
        L.b.outer_bound_mode = c.outer;
        for (int i = 0; i < L.b.lpdata.m; ++i) L.b.lpdata.rflag[i] |= 0x400000;
        if (c.one_trivial) L.b.lpdata.rclass[1] = 10;
        test_if_all_int_eq_null_get_mip(&L.b);
        EXPECT_EQ(L.b.int_zero_tried, c.want) << c.sub << " " << c.outer << " " << c.one_trivial;
    }
}

TEST(RootAllIntZero, PureIntegerPointIsInstalled)
{
    rootfx::Loaded L(pure());
    bnb &b = L.b;
    ASSERT_EQ(b.lpdata.colcla[2], 4);
    const std::vector<int> lb0(b.ipdata.ilb, b.ipdata.ilb + b.ipdata.nint);
    const std::vector<int> ub0(b.ipdata.iub, b.ipdata.iub + b.ipdata.nint);
    test_if_all_int_eq_null_get_mip(&b);
    EXPECT_EQ(b.int_zero_tried, 1);
    /* x0 = x1 = 0, x2 = 1 (its upper bound), x3 = 5: 2 + 5 */
    EXPECT_EQ(b.search_status, 3);
    EXPECT_DOUBLE_EQ(b.best_obj, 7.0);
    EXPECT_EQ(std::vector<int>(b.ipdata.ilb, b.ipdata.ilb + b.ipdata.nint), lb0);
    EXPECT_EQ(std::vector<int>(b.ipdata.iub, b.ipdata.iub + b.ipdata.nint), ub0);
}

TEST(RootAllIntZero, InfeasibleLpLeavesBoundsAndBasis)
{
    rootfx::Loaded L(mixed());
    bnb &b = L.b;
    int status = 0;
    ASSERT_EQ(KXoptimize(L.model, 0, &status), 0);
    const int n = b.lpdata.n, m = b.lpdata.m;
    std::vector<int> cs0(n), rs0(m), cs1(n), rs1(m);
    ASSERT_EQ(KXgetBasis(L.model, cs0.data(), rs0.data()), 0);
    std::vector<double> lo0(n), up0(n), lo1(n), up1(n);
    for (int j = 0; j < n; ++j) KXgetLowerBoundj(L.model, j, &lo0[j]), KXgetUpperBoundj(L.model, j, &up0[j]);
    ASSERT_NE(b.lpdata.colcla[0], 4);
    test_if_all_int_eq_null_get_mip(&b);
    EXPECT_EQ(b.int_zero_tried, 0);
    EXPECT_EQ(b.search_status, 0);
    ASSERT_EQ(KXgetBasis(L.model, cs1.data(), rs1.data()), 0);
    EXPECT_EQ(cs0, cs1);
    EXPECT_EQ(rs0, rs1);
    for (int j = 0; j < n; ++j) KXgetLowerBoundj(L.model, j, &lo1[j]), KXgetUpperBoundj(L.model, j, &up1[j]);
    EXPECT_EQ(lo0, lo1);
    EXPECT_EQ(up0, up1);
    EXPECT_EQ(b.ipdata.iub[b.ipdata.col2int[0]], 1);
}

}  // namespace
