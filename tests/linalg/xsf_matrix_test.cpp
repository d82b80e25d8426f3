/* Vector kernels, the sparse symmetric matrix object and the factor object
 * of the sparse LDL' kit. */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "env/memory.h"
#include "xsf_fixture.h"

namespace {

using V = std::vector<double>;
using I = std::vector<int>;

TEST(XsfKernels, NormsAndUpdates)
{
    const double a[] = {1, -7, 3}, b[] = {2, 5}, c[] = {-4, 4, 1};
    EXPECT_EQ(xsf_norm_inf(a, 3), 7.0);
    EXPECT_EQ(xsf_norm_inf(b, 2), 5.0);
    EXPECT_EQ(xsf_norm_inf(c, 3), 4.0);
    EXPECT_EQ(xsf_norm_inf(nullptr, 0), 0.0);
    V y{1, 2, 3};
    const double x[] = {5, 5, 5};
    xsf_daxpy_neg(y.data(), x, 3, 0.0);
    xsf_daxpy_neg(y.data(), x, 0, 2.0);
    EXPECT_EQ(y, (V{1, 2, 3}));
    xsf_daxpy_neg(y.data(), x, 2, 2.0);
    EXPECT_EQ(y, (V{-9, -8, 3}));
    xsf_dscal_self(y.data(), 2, -0.5);
    EXPECT_EQ(y, (V{4.5, 4, 3}));
    xsf_make_zero(y.data(), 2);
    EXPECT_EQ(y, (V{0, 0, 3}));
}

TEST(XsfKernels, OneBasedTranspose)
{
    /* 3 x 2: column 1 rows (3, 1), column 2 rows (1, 3); row 2 empty */
    const double val[] = {30, 10, 11, 31};
    const int cb[] = {1, 3}, ce[] = {2, 4}, ri[] = {3, 1, 1, 3};
    const int nr = 3, nc = 2;
    double vt[4];
    int rb[4] = {-9, -9, -9, -77}, re[3], ci[4];
    EXPECT_EQ(TransposeSparseRealMatrix(val, cb, ce, ri, vt, rb, re, ci, &nr, &nc), 0);
    EXPECT_EQ(I(rb, rb + 4), (I{1, 3, 3, -77})); /* slot nrows untouched */
    EXPECT_EQ(I(re, re + 3), (I{2, 2, 4}));
    EXPECT_EQ(I(ci, ci + 4), (I{1, 2, 1, 2}));
    EXPECT_EQ(V(vt, vt + 4), (V{10, 11, 30, 31}));
    int v[3] = {1, 2, 3};
    const int two = 2, zero = 0;
    ZeroIntegerDenseVector(v, &two);
    ZeroIntegerDenseVector(v + 2, &zero);
    EXPECT_EQ(I(v, v + 3), (I{0, 0, 3}));
}

struct Mat {
    xsf_spmat *m = nullptr;
    int err = -1;
    Mat(int nr, int nc, const I &ind, const I &beg, const V &val)
    {
        m = xsf_spmat_new(nr, nc, ind.data(), beg.data(), val.data(), &err);
    }
    explicit Mat(xsf_spmat *p, int e) : m(p), err(e) {}
    ~Mat() { xsf_spmat_dispose(&m); }
    Mat(const Mat &) = delete;
    Mat &operator=(const Mat &) = delete;
    std::vector<std::pair<int, double>> col(int j) const
    {
        std::vector<std::pair<int, double>> c;
        for (int p = m->colbeg[j]; p < m->colbeg[j + 1]; ++p) c.emplace_back(m->rowind[p], m->colval[p]);
        return c;
    }
};

using Col = std::vector<std::pair<int, double>>;

/* The four index forms describe the same entries. */
void expect_consistent(const xsf_spmat *m)
{
    const int nc = m->ncols, nr = m->nrows, nnz = m->nnonz;
    ASSERT_EQ(m->colbeg[nc], nnz);
    ASSERT_EQ(m->rowbeg[nr], nnz);
    ASSERT_EQ(m->triunz + m->trilnz + m->tridnz, nnz);
    std::vector<std::vector<double>> a(nr, std::vector<double>(nc, NAN)), b = a;
    for (int j = 0; j < nc; ++j) {
        EXPECT_EQ(m->colbeg1[j], m->colbeg[j] + 1);
        EXPECT_EQ(m->colend1[j], m->colbeg[j + 1]);
        for (int p = m->colbeg[j]; p < m->colbeg[j + 1]; ++p) {
            EXPECT_EQ(m->rowind1[p], m->rowind[p] + 1);
            a[m->rowind[p]][j] = m->colval[p];
        }
    }
    for (int i = 0; i < nr; ++i) {
        EXPECT_EQ(m->rowbeg1[i], m->rowbeg[i] + 1);
        EXPECT_EQ(m->rowend1[i], m->rowbeg[i + 1]);
        for (int p = m->rowbeg[i]; p < m->rowbeg[i + 1]; ++p) {
            EXPECT_EQ(m->colind1[p], m->colind[p] + 1);
            if (p > m->rowbeg[i]) {
                EXPECT_LT(m->colind[p - 1], m->colind[p]);
            }
            b[i][m->colind[p]] = m->rowval[p];
        }
    }
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nc; ++j) EXPECT_TRUE(a[i][j] == b[i][j] || (std::isnan(a[i][j]) && std::isnan(b[i][j])));
}

TEST(XsfMatrix, CompletionOfTriangles)
{
    Mat lower(3, 3, {0, 1, 1, 2}, {0, 2, 3, 4}, {4, 1, 5, 6});
    ASSERT_EQ(lower.err, 0);
    Mat upper(3, 3, {0, 0, 1, 2}, {0, 1, 3, 4}, {4, 1, 5, 6});
    ASSERT_EQ(upper.err, 0);
    for (const Mat *m : {&lower, &upper}) {
        EXPECT_EQ(m->col(0), (Col{{0, 4}, {1, 1}}));
        EXPECT_EQ(m->col(1), (Col{{0, 1}, {1, 5}}));
        EXPECT_EQ(m->col(2), (Col{{2, 6}}));
        EXPECT_EQ(m->m->triunz, 1);
        EXPECT_EQ(m->m->trilnz, 1);
        EXPECT_EQ(m->m->tridnz, 3);
        EXPECT_EQ(m->m->nnonz, 5);
        EXPECT_EQ(m->m->sub, nullptr);
        expect_consistent(m->m);
    }
    /* full input: the caller's order, not completed, explicit zero kept */
    Mat full(2, 2, {1, 0, 0, 1}, {0, 2, 4}, {2, 3, 2, 0.0});
    ASSERT_EQ(full.err, 0);
    EXPECT_EQ(full.col(0), (Col{{1, 2}, {0, 3}}));
    EXPECT_EQ(full.col(1), (Col{{0, 2}, {1, 0.0}}));
    expect_consistent(full.m);
    /* triangle input: tiny off-diagonal and explicit zero dropped */
    Mat tri(3, 3, {0, 1, 2, 1, 2}, {0, 3, 4, 5}, {1, 1e-17, 0.0, 2, 3});
    ASSERT_EQ(tri.err, 0);
    EXPECT_EQ(tri.col(0), (Col{{0, 1}}));
    EXPECT_EQ(tri.m->nnonz, 3);
    /* a diagonal matrix comes out unchanged */
    Mat diag(3, 3, {2, 0, 1}, {0, 1, 2, 3}, {0.7, 1.3, 3e-9});
    ASSERT_EQ(diag.err, 0);
    EXPECT_EQ(diag.col(0), (Col{{2, 0.7}}));
    EXPECT_EQ(diag.col(2), (Col{{1, 3e-9}}));
}

TEST(XsfMatrix, Errors)
{
    const I beg{0, 1, 2, 3};
    const V val{1, 1, 1};
    struct Case {
        const char *what;
        int nr, nc;
        I ind, beg;
        int err;
    } cases[] = {
        {"row twice in a column", 3, 3, {2, 2, 0, 1}, {0, 2, 3, 4}, XSF_ERR_DUPLICATE},
        {"no entry", 3, 3, {0}, {0, 0, 0, 0}, XSF_ERR_EMPTY},
        {"row outside", 3, 3, {0, 3, 2}, beg, XSF_ERR_INPUT},
        {"negative row", 3, 3, {0, -1, 2}, beg, XSF_ERR_INPUT},
        {"first start not 0", 3, 3, {0, 1, 2}, {1, 1, 2, 3}, XSF_ERR_INPUT},
        {"decreasing starts", 3, 3, {0, 1, 2}, {0, 2, 1, 3}, XSF_ERR_INPUT},
        {"one empty row, no empty column", 3, 3, {0, 1, 1, 2}, {0, 1, 2, 3}, XSF_ERR_DIMENSION},
        {"non-square triangle", 3, 2, {0, 1, 1}, {0, 2, 3}, XSF_ERR_DIMENSION},
    };
    for (const Case &c : cases) {
        V v(c.ind.size() + 1, 1.0);
        Mat m(c.nr, c.nc, c.ind, c.beg, v);
        EXPECT_EQ(m.err, c.err) << c.what;
        EXPECT_EQ(m.m, nullptr) << c.what;
    }
    int err = -1;
    const int ind[] = {0, 1, 2};
    kxi_test_fail_alloc_from(1); /* nothing may be allocated before the checks */
    EXPECT_EQ(xsf_spmat_new(3, 3, ind, beg.data(), nullptr, &err), nullptr);
    EXPECT_EQ(err, XSF_ERR_NULL);
    EXPECT_EQ(xsf_spmat_new(0, 3, ind, beg.data(), val.data(), &err), nullptr);
    EXPECT_EQ(err, XSF_ERR_ORDER);
    kxi_test_fail_alloc_from(0);
    xsf_spmat *leak = xsf_spmat_new(3, 3, ind, beg.data(), val.data(), nullptr);
    EXPECT_NE(leak, nullptr);
    xsf_spmat_dispose(&leak);
    EXPECT_EQ(leak, nullptr);
}

TEST(XsfMatrix, CompactedCopy)
{
    /* 4 x 4, row and column 3 empty: rows met in the order 2, 0, 1 */
    Mat m(4, 4, {2, 0, 1, 2, 0, 2}, {0, 2, 4, 6, 6}, {1, 2, 3, 4, 5, 6});
    ASSERT_EQ(m.err, 0);
    ASSERT_NE(m.m->sub, nullptr);
    EXPECT_EQ(m.m->nemptyrows, 1);
    EXPECT_EQ(m.m->nemptycols, 1);
    const xsf_spmat *s = m.m->sub;
    EXPECT_EQ(s->nrows, 3);
    EXPECT_EQ(s->ncols, 3);
    EXPECT_EQ(I(s->newcol, s->newcol + 4), (I{0, 1, 2, -4}));
    EXPECT_EQ(I(s->newrow, s->newrow + 4), (I{1, 2, 0, -1}));
    EXPECT_EQ(I(s->oldrow, s->oldrow + 3), (I{2, 0, 1}));
    EXPECT_EQ(I(s->oldcol, s->oldcol + 3), (I{0, 1, 2}));
    EXPECT_EQ(I(s->rowind, s->rowind + 6), (I{0, 1, 2, 0, 1, 0}));
    expect_consistent(s);
}

TEST(XsfMatrix, Sum)
{
    /* both operands and the sum hold both triangles: no completion */
    Mat a(3, 3, {0, 2, 1, 1, 0, 2}, {0, 3, 4, 6}, {1, 1.0, 7, 3, 4, 5});
    Mat b(3, 3, {2, 0, 1, 0, 2}, {0, 2, 4, 5}, {-1.0 + 1.1102230246251565e-16, 1, 1, 1, 1});
    ASSERT_EQ(a.err, 0);
    ASSERT_EQ(b.err, 0);
    int err = -1;
    Mat s(xsf_spmat_add(a.m, b.m, &err), 0);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(s.col(0), (Col{{0, 2}, {1, 7}}));
    EXPECT_EQ(s.col(1), (Col{{0, 1}, {1, 4}}));
    EXPECT_EQ(s.col(2), (Col{{0, 4}, {2, 6}}));
    Mat big(4, 4, {0, 1, 2, 3}, {0, 1, 2, 3, 4}, {1, 1, 1, 1});
    EXPECT_EQ(xsf_spmat_add(a.m, big.m, &err), nullptr);
    EXPECT_EQ(err, XSF_ERR_DIMENSION);
    /* a view on a's row form: a + a' */
    xsf_spmat *view = xsf_spmat_new_ptr(3, 3, a.m->nnonz);
    view->colbeg = a.m->rowbeg;
    view->rowind = a.m->colind;
    view->colval = a.m->rowval;
    Mat t(xsf_spmat_add(a.m, view, &err), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(t.col(0), (Col{{0, 2}, {1, 7}, {2, 5}}));
    xsf_spmat_dispose_ptr(&view);
    EXPECT_EQ(view, nullptr);
}

/* Seeded random inputs in every form: the four index forms agree. */
TEST(XsfMatrix, RandomFormsAgree)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int t = 0; t < 20; ++t) {
        const int n = 2 + t;
        I ind, beg{0};
        V val;
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i)
                if (i == j || ((t % 3 == 0 ? i > j : true) && u(rng) > 0.6)) {
                    ind.push_back(i);
                    val.push_back(u(rng));
                }
            beg.push_back(static_cast<int>(ind.size()));
        }
        Mat m(n, n, ind, beg, val);
        ASSERT_EQ(m.err, 0) << t;
        expect_consistent(m.m);
    }
}

/* Every allocation of the constructors failing in turn: 10001, nothing
 * leaked, the caller's arrays unchanged. */
TEST(XsfMatrix, AllocationFailures)
{
    const I ind{2, 0, 1, 2, 0, 2}, beg{0, 2, 4, 6, 6};
    const V val{1, 2, 3, 4, 5, 6};
    for (bool sum : {false, true}) {
        for (uint64_t k = 1;; ++k) {
            kxi_test_fail_alloc_from(k);
            int err = -1;
            xsf_spmat *m = nullptr, *a = nullptr;
            if (sum) {
                kxi_test_fail_alloc_from(0);
                a = xsf_spmat_new(4, 4, ind.data(), beg.data(), val.data(), nullptr);
                kxi_test_fail_alloc_from(k);
                m = xsf_spmat_add(a, a, &err);
            } else {
                m = xsf_spmat_new(4, 4, ind.data(), beg.data(), val.data(), &err);
            }
            kxi_test_fail_alloc_from(0);
            xsf_spmat_dispose(&a);
            if (m) {
                EXPECT_EQ(err, 0);
                xsf_spmat_dispose(&m);
                break;
            }
            EXPECT_EQ(err, XSF_ERR_MEMORY) << k;
        }
    }
    EXPECT_EQ(ind, (I{2, 0, 1, 2, 0, 2}));
    EXPECT_EQ(val, (V{1, 2, 3, 4, 5, 6}));
}

/* ---- factor object ------------------------------------------------------ */

TEST(XsfFactorObject, Creation)
{
    using xsffix::symmetric;
    int st = -1;
    {
        Mat m(2, 2, {0, 1, 0, 1}, {0, 2, 4}, {2, 1, 1, 2});
        xsf_ldlnp *f = xsf_ldlblk_new(m.m, 2, &st);
        ASSERT_EQ(st, 0);
        xsf_spmat_dispose(&m.m); /* the object keeps its own copy */
        EXPECT_EQ(f->n, 2);
        EXPECT_EQ(f->tiny_rel, 1e-12);
        EXPECT_EQ(f->lift_div, 500.0);
        EXPECT_EQ(f->tiny_abs, 1e-20);
        EXPECT_EQ(f->cachsz, 0);
        EXPECT_EQ(f->np->nsuper, 0);
        EXPECT_EQ(xsf_ldlblk_symfact(f, 0), 0);
        int type = 0;
        EXPECT_EQ(xsf_ldlblk_numfact(f, nullptr, &type), 0);
        EXPECT_EQ(type, 2);
        EXPECT_EQ(xsf_ldlblk_ds_ptr(f), f->ds);
        EXPECT_EQ(xsf_ldlblk_lk_ptr(f), nullptr);
        xsf_ldlblk_dispose(&f);
        EXPECT_EQ(f, nullptr);
    }
    struct Case {
        const char *what;
        I ind, beg;
        V val;
        int nc, err;
    } cases[] = {
        {"diagonal (1,1) missing", {0, 1, 0}, {0, 2, 3}, {2, 1, 1}, 2, XSF_ERR_NO_DIAGONAL},
        {"stored zero diagonal, full input", {0, 1, 0, 1}, {0, 2, 4}, {0.0, 1, 1, 2}, 2, 0},
        {"zero diagonal dropped from a triangle", {0, 1, 1}, {0, 2, 3}, {0.0, 1, 2}, 2, XSF_ERR_NO_DIAGONAL},
        {"empty row and column", {0, 1, 0, 1}, {0, 2, 4, 4}, {2, 1, 1, 2}, 3, XSF_ERR_EMPTY_ROWCOL},
        {"one by one", {0}, {0, 1}, {3}, 1, 0},
        {"too few columns", {0, 1, 0, 1}, {0, 2, 4}, {2, 1, 1, 2}, 1, XSF_ERR_DIMENSION},
    };
    for (const Case &c : cases) {
        const int n = static_cast<int>(c.beg.size()) - 1;
        Mat m(n, n, c.ind, c.beg, c.val);
        ASSERT_NE(m.m, nullptr) << c.what;
        xsf_ldlnp *f = xsf_ldlblk_new(m.m, c.nc, &st);
        EXPECT_EQ(st, c.err) << c.what;
        EXPECT_EQ(f != nullptr, c.err == 0) << c.what;
        xsf_ldlblk_dispose(&f);
    }
    EXPECT_EQ(xsf_ldlblk_new(nullptr, 2, &st), nullptr);
    EXPECT_EQ(st, XSF_ERR_NULL);
}

/* Each allocation of the constructor, the symbolic and the numeric phase
 * failing in turn: 10001 with a partial object (or none before the record
 * exists) that disposal releases. */
TEST(XsfFactorObject, AllocationFailures)
{
    const xsffix::Csc a = xsffix::grid2d(4);
    Mat m(a.n, a.n, a.ind, a.beg, a.val);
    for (int phase = 0; phase < 3; ++phase) {
        for (uint64_t k = 1;; ++k) {
            int st = 0, type = 0;
            xsf_ldlnp *f = nullptr;
            if (phase > 0) f = xsf_ldlblk_new(m.m, a.n, &st);
            if (phase > 1) st = xsf_ldlblk_symfact(f, 0);
            ASSERT_EQ(st, 0);
            std::vector<int> lrow;
            if (phase > 1) lrow.assign(f->np->lrow, f->np->lrow + f->nnzl);
            kxi_test_fail_alloc_from(k);
            if (phase == 0) f = xsf_ldlblk_new(m.m, a.n, &st);
            else if (phase == 1) st = xsf_ldlblk_symfact(f, 0);
            else st = xsf_ldlblk_numfact(f, nullptr, &type);
            kxi_test_fail_alloc_from(0);
            const bool done = st == 0;
            if (!done) {
                EXPECT_EQ(st, XSF_ERR_MEMORY) << phase << " " << k;
                if (phase == 2) {
                    EXPECT_EQ(type, 1);
                    EXPECT_EQ(std::vector<int>(f->np->lrow, f->np->lrow + f->nnzl), lrow);
                    EXPECT_EQ(f->drop_col, nullptr);
                }
            }
            xsf_ldlblk_dispose(&f);
            if (done) break;
        }
    }
}

}  // namespace
