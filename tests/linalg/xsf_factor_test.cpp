/* Blocked sparse LDL': update kernels, numeric phase with its pivot rules,
 * classification, and factorisations of grid, random and real matrices. */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "env/memory.h"
#include "xsf_fixture.h"

namespace {

using xsffix::Csc;
using xsffix::Factor;

/* A second numeric phase with new values on the factor's own pattern (the
 * matrix object drops tiny and zero values of a one-triangle input, so
 * such matrices are reached this way). */
int refactor(Factor &f, const std::vector<double> &colval, const double *q = nullptr)
{
    for (size_t p = 0; p < colval.size(); ++p) f.f->A->colval[p] = colval[p];
    return xsf_ldlblk_numfact(f.f, q, &f.type);
}

/* ---- numeric phase: pivot rules ------------------------------------------ */

TEST(XsfNumeric, PivotRules)
{
    {
        Factor f(xsffix::symmetric(3, {{0, 0, 1.0}, {1, 1, 1.0}, {2, 2, 1.0}}));
        ASSERT_EQ(refactor(f, {2.0, 1e-19, 7.0}), 0);
        EXPECT_EQ(f.type, 2);
        EXPECT_EQ(f.f->ndrop, 0);
        EXPECT_EQ(f.f->nlift, 0);
        EXPECT_EQ(f.f->drop_col, nullptr);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(f.f->np->lnz[f.f->np->xlnz[k]], 1.0);
            EXPECT_EQ(f.f->ds[k], (std::vector<double>{2.0, 1e-19, 7.0})[f.f->perm0[k]]);
        }
    }
    {
        Factor f(xsffix::symmetric(1, {{0, 0, 5.0}}));
        EXPECT_EQ(f.status, 0);
        EXPECT_EQ(f.f->ds[0], 5.0);
    }
    for (double v : {0.0, -3.0}) {
        Factor f(xsffix::symmetric(1, {{0, 0, 1.0}}));
        ASSERT_EQ(refactor(f, {v}), 0);
        EXPECT_EQ(f.f->ds[0], 0.0);
        ASSERT_EQ(f.f->ndrop, 1);
        EXPECT_EQ(f.f->drop_piv[0], v);
        EXPECT_EQ(f.f->np->lnz[0], 1.0);
        EXPECT_EQ(f.type, 3);
    }
    {
        /* [[1,2],[2,4]]: the second pivot falls to 0 and is dropped */
        Factor f(xsffix::symmetric(2, {{0, 0, 1.0}, {1, 0, 2.0}, {1, 1, 4.0}}));
        ASSERT_EQ(f.status, 0);
        ASSERT_EQ(f.f->perm0[0], 1); /* GENMMD: the higher-numbered node first */
    }
}

/* The pivot examples hold in pivot order; orderings of two nodes put node 1
 * first, so the matrices are given with their pivots exchanged. */
TEST(XsfNumeric, DropAndLift)
{
    {
        Factor f(xsffix::symmetric(2, {{1, 1, 1.0}, {1, 0, 2.0}, {0, 0, 4.0}}));
        ASSERT_EQ(f.status, 0);
        EXPECT_EQ(f.f->ds[0], 1.0);
        EXPECT_EQ(f.f->ds[1], 0.0);
        EXPECT_EQ(xsffix::lval(f.f, 1, 0), 2.0);
        ASSERT_EQ(f.f->ndrop, 1);
        EXPECT_EQ(f.f->drop_col[0], 1);
        EXPECT_EQ(f.f->nlift, 0);
    }
    {
        Factor f(xsffix::symmetric(2, {{1, 1, 1e-8}, {1, 0, 1.0}, {0, 0, 1e8 + 1}}));
        ASSERT_EQ(f.status, 0);
        ASSERT_EQ(f.f->nlift, 1);
        EXPECT_EQ(f.f->lift_col[0], 0);
        EXPECT_DOUBLE_EQ(f.f->lift_add[0], 0.002 - 1e-8);
        EXPECT_DOUBLE_EQ(f.f->ds[0], 0.002);
        EXPECT_DOUBLE_EQ(f.f->ds[1], 1e8 + 1 - 500);
        EXPECT_EQ(f.f->ndrop, 0);
        EXPECT_EQ(f.type, 4);
        EXPECT_LT(xsffix::residual(xsffix::symmetric(2, {{1, 1, 1e-8}, {1, 0, 1.0}, {0, 0, 1e8 + 1}}), f.f), 1e-14);
    }
    {
        /* a pivot equal to tiny_abs against a negative reference: dropped */
        const double q[] = {-1.0};
        Factor f(xsffix::symmetric(1, {{0, 0, 1.0}}));
        ASSERT_EQ(refactor(f, {1e-20}, q), 0);
        EXPECT_EQ(f.f->ndrop, 1);
    }
    {
        /* the last column is never lifted, however small its pivot */
        Factor f(xsffix::symmetric(2, {{1, 1, 1e6}, {0, 0, 1e-6}}));
        ASSERT_EQ(f.status, 0);
        EXPECT_EQ(f.f->nlift, 0);
        EXPECT_EQ(f.type, 2);
    }
}

}  // namespace

namespace {

/* L·D·L' = P'AP (+ lifts) on grids, random sparse SPD matrices and real
 * positive definite Hessians: no pivot dropped, class 2. */
TEST(XsfNumeric, FactorisesLargeMatrices)
{
    struct Case {
        const char *what;
        Csc a;
    } cases[] = {
        {"grid 100x100", xsffix::grid2d(100)},
        {"grid 20^3", xsffix::grid3d(20)},
        {"random 300", xsffix::random_sym(300, 0.02, 11)},
        {"random 1000", xsffix::random_sym(1000, 0.004, 12)},
        {"dual1", xsffix::hessian("dual1")},
        {"dual4", xsffix::hessian("dual4")},
        {"qisrael", xsffix::hessian("qisrael")},
        {"qshare2b", xsffix::hessian("qshare2b")},
        {"dualc5", xsffix::hessian("dualc5")},
    };
    for (const Case &c : cases) {
        Factor f(c.a);
        ASSERT_EQ(f.status, 0) << c.what;
        EXPECT_EQ(f.type, 2) << c.what;
        EXPECT_EQ(f.f->ndrop, 0) << c.what;
        EXPECT_LT(xsffix::residual(c.a, f.f), 1e-12) << c.what;
    }
}

}  // namespace
