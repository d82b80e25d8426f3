/* The sparse kit's minimum-degree ordering and L·D·L' with its products. */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "env/memory.h"
#include "linalg/lmat.h"
#include "linalg/sparse_ldl.h"
#include "xsf_fixture.h"

namespace {

using I = std::vector<int>;
using V = std::vector<double>;

/* A fresh factor record holding the full pattern of a (both triangles). */
struct Pattern {
    SparseFactor f;
    explicit Pattern(const xsffix::Csc &a)
    {
        SparseFactor_Initialize(&f);
        EXPECT_EQ(SparseFactor_Resize(&f, 0, a.n, static_cast<int>(a.ind.size())), 0);
        f.n = a.n;
        f.nnz = static_cast<int>(a.ind.size());
        std::copy(a.beg.begin(), a.beg.end(), f.colstart);
        std::copy(a.ind.begin(), a.ind.end(), f.rowind);
    }
    ~Pattern() { SparseFactor_Delete(&f); }
    I col(int j) const { return I(f.rowind + f.colstart[j], f.rowind + f.colstart[j + 1]); }
};

xsffix::Csc dense_pattern(int n)
{
    std::vector<std::tuple<int, int, double>> e;
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) e.emplace_back(i, j, 1.0);
    return xsffix::symmetric(n, e);
}

TEST(SparseMinDegree, Orderings)
{
    {
        Pattern p(xsffix::symmetric(4, {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {3, 3, 1}}));
        ASSERT_EQ(KXI_MinimumDegreeHeuristic(&p.f), 0);
        EXPECT_EQ(I(p.f.perm, p.f.perm + 4), (I{0, 1, 2, 3}));
        EXPECT_EQ(p.f.nnz, 4);
        EXPECT_EQ(p.f.densefrom, 3);
        EXPECT_EQ(I(p.f.snode, p.f.snode + 4), (I{0, 1, 2, 3}));
        EXPECT_NE(p.f.val, nullptr);
    }
    {
        Pattern p(dense_pattern(5));
        ASSERT_EQ(KXI_MinimumDegreeHeuristic(&p.f), 0);
        EXPECT_EQ(I(p.f.perm, p.f.perm + 5), (I{0, 1, 2, 3, 4}));
        EXPECT_EQ(p.f.nnz, 15);
        EXPECT_EQ(p.f.densefrom, 0);
        EXPECT_EQ(I(p.f.snode, p.f.snode + 5), (I{4, 0, 0, 0, 0}));
    }
    {
        Pattern p(xsffix::symmetric(1, {{0, 0, 1}}));
        ASSERT_EQ(KXI_MinimumDegreeHeuristic(&p.f), 0);
        EXPECT_EQ(p.f.nnz, 1);
        EXPECT_EQ(p.f.densefrom, 0);
    }
    {
        /* the 3 x 3 grid numbered 3x + y; ties go to the lowest position */
        Pattern p(xsffix::grid2d(3));
        ASSERT_EQ(KXI_MinimumDegreeHeuristic(&p.f), 0);
        EXPECT_EQ(I(p.f.perm, p.f.perm + 9), (I{0, 2, 6, 8, 5, 3, 1, 7, 4}));
        const std::vector<I> cols{{0, 5, 6}, {1, 4, 6}, {2, 5, 7}, {3, 4, 7}, {4, 6, 7, 8},
                                  {5, 6, 7, 8}, {6, 7, 8}, {7, 8}, {8}};
        for (int j = 0; j < 9; ++j) EXPECT_EQ(p.col(j), cols[j]) << j;
        EXPECT_EQ(p.f.nnz, 26);
        EXPECT_EQ(p.f.densefrom, 5);
        EXPECT_EQ(I(p.f.snode, p.f.snode + 9), (I{0, 1, 2, 3, 4, 8, 5, 5, 5}));
        for (int i = 0; i < 9; ++i) EXPECT_EQ(p.f.iperm[p.f.perm[i]], i);
    }
    /* every allocation failing in turn: 2001, the work released */
    for (uint64_t k = 1;; ++k) {
        Pattern p(xsffix::grid2d(4));
        kxi_test_fail_alloc_from(k);
        const int rc = KXI_MinimumDegreeHeuristic(&p.f);
        kxi_test_fail_alloc_from(0);
        if (rc == 0) break;
        EXPECT_EQ(rc, KXERR_OUT_OF_MEMORY) << k;
    }
}

/* The lower triangle of a as an lmat. */
lmat *lower(const xsffix::Csc &a)
{
    lmat *m = lmat_make(a.n, a.n, static_cast<int>(a.ind.size()));
    int pos = 0;
    for (int j = 0; j < a.n; ++j) {
        m->adjlist[j] = pos;
        for (int p = a.beg[j]; p < a.beg[j + 1]; ++p)
            if (a.ind[p] >= j) {
                m->subs[pos] = a.ind[p];
                m->vals[pos++] = a.val[p];
            }
    }
    m->adjlist[a.n] = pos;
    return m;
}

struct Ldl {
    SparseFactor f;
    int rc = 0, type = 0;
    explicit Ldl(const xsffix::Csc &a, KXmodel model = nullptr)
    {
        SparseFactor_Initialize(&f);
        lmat *m = lower(a);
        rc = setup_factor_Q(model, &f, m, a.n, &type);
        lmat_destroy(&m);
    }
    ~Ldl() { SparseFactor_Delete(&f); }
    int ndependent() const
    {
        int c = 0;
        for (int i = 0; i < f.n; ++i) c += f.dependent[i];
        return c;
    }
    double d(int j) const { return f.val[f.colstart[j]]; }
};

xsffix::Csc diag2(double a, double b) { return xsffix::symmetric(2, {{0, 0, a}, {1, 1, b}}); }

TEST(SparseLdl, Types)
{
    struct Case {
        const char *what;
        xsffix::Csc a;
        int type, ndep;
    } cases[] = {
        {"diag(2, 3)", diag2(2, 3), 2, 0},
        {"[[1,2],[2,1]]", xsffix::symmetric(2, {{0, 0, 1}, {1, 0, 2}, {1, 1, 1}}), 1, 0},
        {"tiny pivot", diag2(1e-14, 2), 4, 1},
        {"small negative pivot", diag2(-5e-9, 2), 4, 1},
        {"negative pivot", diag2(-2e-8, 2), 1, 0},
        {"scale below 1", diag2(1e-3, 2e-14), 2, 0},
        {"scale below 1, dependent", diag2(1e-3, 5e-16), 4, 1},
    };
    for (const Case &c : cases) {
        Ldl l(c.a);
        ASSERT_EQ(l.rc, 0) << c.what;
        EXPECT_EQ(l.type, c.type) << c.what;
        if (c.type != 1) {
            EXPECT_EQ(l.ndependent(), c.ndep) << c.what;
        }
    }
    Ldl l(diag2(2, 3));
    EXPECT_EQ(l.d(0), 2.0);
    EXPECT_EQ(l.d(1), 3.0);
    EXPECT_EQ(l.f.nnz, 2);

    /* rank-3 Gram matrix of order 6: the last three columns dependent */
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-1, 1);
    V m(18);
    for (double &x : m) x = u(rng);
    std::vector<std::tuple<int, int, double>> e;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j <= i; ++j) {
            double s = 0;
            for (int k = 0; k < 3; ++k) s += m[i * 3 + k] * m[j * 3 + k];
            e.emplace_back(i, j, s);
        }
    Ldl g(xsffix::symmetric(6, e));
    ASSERT_EQ(g.rc, 0);
    EXPECT_EQ(g.type, 4);
    for (int j = 0; j < 6; ++j) {
        EXPECT_EQ(g.f.dependent[j], j >= 3 ? 1 : 0) << j;
        if (j >= 3) {
            EXPECT_EQ(g.d(j), 1.0);
            for (int p = g.f.colstart[j] + 1; p < g.f.colstart[j + 1]; ++p) EXPECT_EQ(g.f.val[p], 0.0);
        }
    }
    /* a dependent column's component of the solve is 0 */
    Ldl t(diag2(1e-14, 2));
    V y(2), b{1, 1};
    EXPECT_EQ(SparseFactor_FSolve3(&t.f, y.data(), b.data()), 0);
    EXPECT_EQ(y[t.f.perm[0]], 0.0);
    EXPECT_DOUBLE_EQ(y[t.f.perm[1]], 1 / std::sqrt(2.0));
}

/* S with columns TimesDensearray2(e_j): S S' = A; FSolve3(S x) = x. */
void expect_square_root(const xsffix::Csc &a, Ldl &l, double tol, const std::string &what)
{
    const int n = a.n;
    std::vector<V> s(n, V(n));
    for (int j = 0; j < n; ++j) {
        V e(n, 0.0);
        e[j] = 1.0;
        ASSERT_EQ(SparseFactor_TimesDensearray2(&l.f, e.data(), s[j].data()), 0);
    }
    V dense(n * n, 0.0);
    double amax = 0;
    for (int j = 0; j < n; ++j)
        for (int p = a.beg[j]; p < a.beg[j + 1]; ++p) {
            dense[a.ind[p] * n + j] = a.val[p];
            amax = std::fmax(amax, std::fabs(a.val[p]));
        }
    double worst = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double v = 0;
            for (int k = 0; k < n; ++k) v += s[k][i] * s[k][j];
            worst = std::fmax(worst, std::fabs(v - dense[i * n + j]));
        }
    EXPECT_LT(worst, tol * amax) << what;
    V x(n), sx(n, 0.0), back(n);
    for (int i = 0; i < n; ++i) x[i] = std::sin(i + 1.0);
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < n; ++i) sx[i] += s[k][i] * x[k];
    ASSERT_EQ(SparseFactor_FSolve3(&l.f, back.data(), sx.data()), 0);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(back[i], x[i], 1e-8) << what;
}

TEST(SparseLdl, FactorsAndProducts)
{
    {
        const xsffix::Csc a = xsffix::grid2d(3, 4.5);
        Ldl l(a);
        ASSERT_EQ(l.rc, 0);
        EXPECT_EQ(l.type, 2);
        EXPECT_EQ(l.f.densefrom, 5);
        expect_square_root(a, l, 1e-13, "grid");
    }
    {
        /* dense positive definite of order 20: one block, panels 16 + 4,
         * equal to a column-by-column dense L D L' */
        const int n = 20;
        std::mt19937 rng(9);
        std::uniform_real_distribution<double> u(0.1, 1.0);
        V a(n * n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j <= i; ++j) a[i * n + j] = a[j * n + i] = i == j ? n + u(rng) : u(rng);
        std::vector<std::tuple<int, int, double>> e;
        for (int j = 0; j < n; ++j)
            for (int i = j; i < n; ++i) e.emplace_back(i, j, a[i * n + j]);
        Ldl l(xsffix::symmetric(n, e));
        ASSERT_EQ(l.rc, 0);
        EXPECT_EQ(l.type, 2);
        EXPECT_EQ(l.f.densefrom, 0);
        /* the reference in the factor's pivot order */
        V r(n * n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) r[i * n + j] = a[l.f.perm[i] * n + l.f.perm[j]];
        for (int c = 0; c < n; ++c) {
            for (int i = c + 1; i < n; ++i) r[i * n + c] /= r[c * n + c];
            for (int s = c + 1; s < n; ++s)
                for (int i = s; i < n; ++i) r[i * n + s] -= r[i * n + c] * r[c * n + c] * r[s * n + c];
        }
        for (int c = 0; c < n; ++c)
            for (int p = l.f.colstart[c]; p < l.f.colstart[c + 1]; ++p) {
                const double want = r[l.f.rowind[p] * n + c];
                EXPECT_NEAR(l.f.val[p], want, 1e-14 * std::fmax(1.0, std::fabs(want)));
            }
    }
    for (const char *name : {"tame", "hs51", "genhs28"}) {
        Ldl l(xsffix::hessian(name));
        ASSERT_EQ(l.rc, 0) << name;
        EXPECT_EQ(l.type, 4) << name;
    }
    for (const char *name : {"dual4", "qisrael"}) {
        const xsffix::Csc a = xsffix::hessian(name);
        Ldl l(a);
        ASSERT_EQ(l.rc, 0) << name;
        EXPECT_EQ(l.type, 2) << name;
        expect_square_root(a, l, 1e-10, name);
    }
}

TEST(SparseLdl, LogAndFailures)
{
    const xsffix::Csc a = xsffix::grid2d(3, 4.5);
    for (int level : {2, 1}) {
        qpfix::Env e;
        ASSERT_EQ(KXsetModelIntParameter(e.m, KX_IPARAM_LP_PRINTLEVEL, level), 0);
        Ldl l(a, e.m);
        ASSERT_EQ(l.rc, 0);
        if (level == 2) {
            EXPECT_EQ(e.log, (std::vector<std::string>{"\nLDL' factorization started.", "\nLDL' factorization SUCCEEDED (0)."}));
        } else {
            EXPECT_TRUE(e.log.empty());
        }
    }
    qpfix::Env e;
    ASSERT_EQ(KXsetModelIntParameter(e.m, KX_IPARAM_LP_PRINTLEVEL, 2), 0);
    for (uint64_t k = 1;; ++k) {
        e.log.clear();
        SparseFactor f;
        SparseFactor_Initialize(&f);
        lmat *m = lower(a);
        int type = 0;
        kxi_test_fail_alloc_from(k);
        const int rc = setup_factor_Q(e.m, &f, m, a.n, &type);
        kxi_test_fail_alloc_from(0);
        lmat_destroy(&m);
        SparseFactor_Delete(&f);
        if (rc == 0) break;
        EXPECT_EQ(rc, KXERR_OUT_OF_MEMORY) << k;
        ASSERT_EQ(e.log.size(), 2u);
        EXPECT_EQ(e.log[1], "\nLDL' factorization FAILED (2001).");
    }
}

}  // namespace
