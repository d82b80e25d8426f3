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

/* ---- update kernels -------------------------------------------------------- */

namespace {

/* A hand-made storage of L: the row list of every column; values seeded. */
struct Storage {
    std::vector<int> xlnz{0}, lrow;
    std::vector<double> lnz;
    explicit Storage(const std::vector<std::vector<int>> &cols)
    {
        double v = 0.25;
        for (const auto &c : cols) {
            for (int r : c) {
                lrow.push_back(r);
                lnz.push_back(v);
                v = std::fmod(v * 1.7 + 0.31, 3.0) - 1.0;
            }
            xlnz.push_back(static_cast<int>(lrow.size()));
        }
    }
    int pos(int r, int c) const
    {
        for (int p = xlnz[c]; p < xlnz[c + 1]; ++p)
            if (lrow[p] == r) return p;
        return -1;
    }
};

struct Update {
    int ncolup;
    std::vector<double> got, want;
};

/* Update of target columns jf..jl (row list jrows) by source columns
 * kf..kl whose active rows start at active position from the end of
 * column kf's list, through the kernel and through a dense reference. */
Update run_update(const std::vector<std::vector<int>> &cols, int kf, int kl, int jf, int jl, int klen,
                  const std::vector<double> &ds, int tmpsiz_short = 0)
{
    Storage s(cols);
    const int n = static_cast<int>(cols.size());
    std::vector<int> indmap(n, 0), relind(klen);
    const auto &jrows = cols[jf];
    xsf_ldlblk_invidx(indmap.data(), jrows.data(), static_cast<int>(jrows.size()));
    const int *arows = &s.lrow[s.xlnz[kf + 1] - klen];
    int ncolup = 0;
    while (ncolup < klen && arows[ncolup] <= jl) ++ncolup;
    const int need = klen * ncolup - ncolup * (ncolup - 1) / 2;
    std::vector<double> temp(need + 1, 0.0);
    Update u;
    u.want = s.lnz;
    for (int c = kf; c <= kl; ++c) {
        if (!(ds[c] > 0)) continue;
        const double *t = &s.lnz[s.xlnz[c + 1] - klen];
        for (int a = 0; a < ncolup; ++a) {
            for (int b = a; b < klen; ++b) u.want[s.pos(arows[b], arows[a])] -= t[a] * t[b] / ds[c];
            u.want[s.xlnz[c + 1] - klen + a] = t[a] / ds[c];
        }
    }
    u.ncolup = xsf_ldlblk_pc(s.lnz.data(), s.xlnz.data(), ds.data(), indmap.data(), jl + 1, arows, klen, kf,
                             kl + 1, relind.data(), need - tmpsiz_short, temp.data());
    u.got = s.lnz;
    return u;
}

void expect_same(const Update &u, const char *what)
{
    ASSERT_EQ(u.got.size(), u.want.size());
    for (size_t p = 0; p < u.got.size(); ++p) EXPECT_NEAR(u.got[p], u.want[p], 1e-14) << what << " at " << p;
}

TEST(XsfUpdate, PathsAgreeWithDenseReference)
{
    const std::vector<double> ds{2.0, 0.5, 1, 1, 1, 1, 1, 1}, none{0.0, 0.0, 1, 1, 1, 1, 1, 1};
    /* consecutive active rows in the target: the dense path */
    const std::vector<std::vector<int>> dense{{0, 1, 3, 4, 6, 7}, {1, 3, 4, 6, 7}, {2}, {3, 4, 6, 7}, {4, 6, 7}, {5}, {6, 7}, {7}};
    /* a target row (5) between the active rows: scattered paths */
    const std::vector<std::vector<int>> spread{{0, 1, 3, 4, 6, 7}, {1, 3, 4, 6, 7}, {2}, {3, 4, 5, 6, 7}, {4, 5, 6, 7}, {5, 6, 7}, {6, 7}, {7}};
    const std::vector<std::vector<int>> single{{0, 3, 4, 6, 7}, {1}, {2}, {3, 4, 5, 6, 7}, {4, 5, 6, 7}, {5, 6, 7}, {6, 7}, {7}};
    const std::vector<std::vector<int>> inside{{0, 1, 3, 4}, {1, 3, 4}, {2}, {3, 4, 6}, {4, 6}, {5}, {6}, {7}};
    struct Case {
        const char *what;
        const std::vector<std::vector<int>> &cols;
        int kf, kl, jf, jl, klen, ncolup;
    } cases[] = {
        {"dense", dense, 0, 1, 3, 4, 4, 2},
        {"one-column sparse", single, 0, 0, 3, 4, 4, 2},
        {"assembled", spread, 0, 1, 3, 4, 4, 2},
        {"ncolup = klen", inside, 0, 1, 3, 4, 2, 2},
        {"ncolup = 1", spread, 0, 1, 3, 3, 4, 1},
    };
    for (const Case &c : cases) {
        for (const auto *d : {&ds, &none}) {
            Update u = run_update(c.cols, c.kf, c.kl, c.jf, c.jl, c.klen, *d);
            EXPECT_EQ(u.ncolup, c.ncolup) << c.what;
            expect_same(u, c.what); /* with every source dropped: nothing changes */
        }
    }
    /* one double short of the packed trapezoid */
    EXPECT_EQ(run_update(spread, 0, 1, 3, 4, 4, ds, 1).ncolup, -1);
    EXPECT_EQ(run_update(spread, 0, 1, 3, 4, 4, ds, 0).ncolup, 2);
}

TEST(XsfUpdate, WorkAreaStartClearsItsTrapezoid)
{
    /* ncol 3, klen 5: 3 * (10 - 3 + 1) / 2 = 12 doubles, guards beside */
    std::vector<double> temp(14, 9.0), seg{1, 2, 3, 4, 5};
    xsf_ldlblk_update_lj(temp.data() + 1, 3, seg.data(), 5, 0.0);
    EXPECT_EQ(temp[0], 9.0);
    EXPECT_EQ(temp[13], 9.0);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(temp[i], 0.0);
    EXPECT_EQ(seg, (std::vector<double>{1, 2, 3, 4, 5}));
}

/* ---- numeric phase: errors, repeated runs, reports ------------------------- */

TEST(XsfNumeric, ErrorsAndRepeatedRuns)
{
    const Csc a = xsffix::grid2d(10);
    {
        xsf_spmat *m = xsffix::make(a);
        int st = 0, type = 0;
        xsf_ldlnp *f = xsf_ldlblk_new(m, a.n, &st);
        EXPECT_EQ(xsf_ldlblk_numfact(f, nullptr, &type), XSF_ERR_NULL);
        EXPECT_EQ(type, 1);
        ASSERT_EQ(xsf_ldlblk_symfact(f, 0), 0);
        const std::vector<int> lrow(f->np->lrow, f->np->lrow + f->nnzl);
        const int nsuper = f->np->nsuper, tmpsiz = f->np->tmpsiz;
        ASSERT_GT(tmpsiz, 0);
        f->np->nsuper = a.n + 1;
        EXPECT_EQ(xsf_ldlblk_numfact(f, nullptr, &type), XSF_ERR_DIMENSION);
        f->np->nsuper = nsuper;
        f->np->tmpsiz = -1;
        EXPECT_EQ(xsf_ldlblk_numfact(f, nullptr, &type), XSF_ERR_INPUT);
        /* a work area too small fails inside the loop; lrow is restored */
        f->np->tmpsiz = 0;
        EXPECT_EQ(xsf_ldlblk_numfact(f, nullptr, &type), XSF_ERR_MEMORY);
        EXPECT_EQ(std::vector<int>(f->np->lrow, f->np->lrow + f->nnzl), lrow);
        f->np->tmpsiz = tmpsiz;
        EXPECT_EQ(xsf_ldlblk_numfact(f, nullptr, nullptr), 0);
        EXPECT_EQ(std::vector<int>(f->np->lrow, f->np->lrow + f->nnzl), lrow);
        /* 2A: D doubled, L the same */
        const std::vector<double> ds(f->ds, f->ds + a.n), lnz(f->np->lnz, f->np->lnz + f->nnzl);
        for (int p = 0; p < f->A->nnonz; ++p) f->A->colval[p] *= 2;
        ASSERT_EQ(xsf_ldlblk_numfact(f, nullptr, &type), 0);
        for (int k = 0; k < a.n; ++k) EXPECT_DOUBLE_EQ(f->ds[k], 2 * ds[k]);
        for (int p = 0; p < f->nnzl; ++p) EXPECT_NEAR(f->np->lnz[p], lnz[p], 1e-15);
        xsf_spmat_dispose(&m);
        xsf_ldlblk_dispose(&f);
    }
    {
        /* reports of an earlier run are released; no drop: no arrays */
        Factor f(xsffix::symmetric(2, {{1, 1, 1.0}, {1, 0, 2.0}, {0, 0, 4.0}}));
        ASSERT_EQ(f.f->ndrop, 1);
        ASSERT_EQ(refactor(f, {5.0, 2.0, 2.0, 1.0}), 0);
        EXPECT_EQ(f.f->ndrop, 0);
        EXPECT_EQ(f.f->drop_col, nullptr);
        EXPECT_EQ(f.f->drop_piv, nullptr);
        EXPECT_EQ(f.type, 2);
    }
    {
        /* the lift threshold comes from A's diagonal even with q */
        const double q[] = {1e-3, 1e-3};
        Factor f(xsffix::symmetric(2, {{1, 1, 1e-8}, {1, 0, 1.0}, {0, 0, 1e8 + 1}}), q);
        ASSERT_EQ(f.status, 0);
        EXPECT_EQ(f.f->nlift, 1);
    }
    {
        /* zero matrix: every pivot dropped */
        Factor f(xsffix::symmetric(3, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {2, 1, 1}, {2, 2, 1}}));
        ASSERT_EQ(refactor(f, std::vector<double>(7, 0.0)), 0);
        EXPECT_EQ(f.f->ndrop, 3);
        EXPECT_EQ(f.f->nlift, 0);
        EXPECT_EQ(f.type, 3);
    }
}

/* ---- classification ------------------------------------------------------ */

TEST(XsfClassify, Table)
{
    using xsffix::symmetric;
    struct Case {
        const char *what;
        Csc a;
        int type;
    } cases[] = {
        {"definite", xsffix::random_sym(40, 0.1, 3), 2},
        {"negative definite", symmetric(3, {{0, 0, -2}, {1, 0, 1}, {1, 1, -2}, {2, 1, 1}, {2, 2, -2}}), 3},
        {"singular semidefinite", symmetric(2, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}}), 4},
        {"indefinite", symmetric(2, {{0, 0, 1}, {1, 0, 2}, {1, 1, 1}}), 1},
        {"zero pivot, entry below", symmetric(3, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {2, 1, 1}, {2, 2, 1}}), 1},
        {"lifted, none dropped", symmetric(2, {{1, 1, 1e-8}, {1, 0, 1.0}, {0, 0, 1e8 + 1}}), 4},
    };
    for (const Case &c : cases) {
        Factor f(c.a);
        ASSERT_EQ(f.status, 0) << c.what;
        EXPECT_EQ(f.type, c.type) << c.what;
    }
    {
        Factor f(symmetric(3, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {2, 1, 1}, {2, 2, 1}}));
        ASSERT_EQ(refactor(f, std::vector<double>(7, 0.0)), 0);
        EXPECT_EQ(f.type, 3);
    }
}

TEST(XsfClassify, RealHessians)
{
    for (const char *name : {"tame", "hs51", "hs53", "genhs28"}) {
        Factor f(xsffix::hessian(name));
        ASSERT_EQ(f.status, 0) << name;
        EXPECT_EQ(f.type, 4) << name;
        EXPECT_GT(f.f->ndrop, 0) << name;
        EXPECT_EQ(f.f->nnull, f.f->ndrop) << name;
    }
    for (const char *name : {"dual4", "qisrael", "hs35", "qptest"}) {
        Factor f(xsffix::hessian(name));
        ASSERT_EQ(f.status, 0) << name;
        EXPECT_EQ(f.type, 2) << name;
    }
}

}  // namespace
