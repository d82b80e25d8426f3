#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "env/memory.h"
#include "linalg/dense.h"
#include "qp_fixture.h"

namespace {

using Mat = std::vector<double>;

/* Row-wise product of an m x k and a k x n matrix. */
Mat mul(const Mat &a, const Mat &b, int m, int k, int n)
{
    Mat c(static_cast<size_t>(m) * n, 0.0);
    for (int i = 0; i < m; ++i)
        for (int l = 0; l < k; ++l)
            for (int j = 0; j < n; ++j) c[i * n + j] += a[i * k + l] * b[l * n + j];
    return c;
}

Mat transpose(const Mat &a, int m, int n)
{
    Mat t(a.size());
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) t[j * m + i] = a[i * n + j];
    return t;
}

Mat identity(int n)
{
    Mat e(static_cast<size_t>(n) * n, 0.0);
    for (int i = 0; i < n; ++i) e[i * n + i] = 1.0;
    return e;
}

double max_diff(const Mat &a, const Mat &b)
{
    double d = 0.0;
    for (size_t i = 0; i < a.size(); ++i) d = std::fmax(d, std::fabs(a[i] - b[i]));
    return d;
}

Mat random_matrix(std::mt19937 &g, int m, int n)
{
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Mat a(static_cast<size_t>(m) * n);
    for (double &x : a) x = u(g);
    return a;
}

void expect_near_all(const Mat &got, const Mat &want, double tol)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "at " << i;
}

TEST(DenseCalls, SmallCases)
{
    Mat inv(4);
    ASSERT_EQ(KXgetMatrixInverse(2, Mat{4, 7, 2, 6}.data(), inv.data()), 0);
    expect_near_all(inv, {0.6, -0.7, -0.2, 0.4}, 1e-15);
    EXPECT_EQ(KXgetMatrixInverse(2, Mat{1, 2, 2, 4}.data(), inv.data()), KXERR_SINGULAR_MATRIX);

    double det = 0;
    ASSERT_EQ(KXgetMatrixDeterminant(2, Mat{0, 1, 1, 0}.data(), &det), 0);
    EXPECT_EQ(det, -1.0);

    int P[2] = {-5, -5}, info = -9;
    Mat L(4), U(4);
    ASSERT_EQ(KXgetMatrixLUFactor(2, 2, Mat{0, 1, 1, 0}.data(), P, L.data(), U.data(), &info), 0);
    EXPECT_EQ(info, 0);
    EXPECT_EQ(P[0], 1);
    EXPECT_EQ(P[1], 1);
    EXPECT_EQ(L, identity(2));
    EXPECT_EQ(U, identity(2));
    ASSERT_EQ(KXgetMatrixLUFactor(2, 2, Mat{0, 1, 1, 0}.data(), nullptr, L.data(), U.data(), nullptr), 0);
    EXPECT_EQ(L, (Mat{0, 1, 1, 0}));
    /* Three exchanges that do not commute: without P, L U gives A back. */
    const Mat a3 = {0, 0, 1, 0, 2, 1, 3, 1, 1};
    Mat L3(9), U3(9);
    ASSERT_EQ(KXgetMatrixLUFactor(3, 3, a3.data(), nullptr, L3.data(), U3.data(), nullptr), 0);
    expect_near_all(mul(L3, U3, 3, 3, 3), a3, 1e-15);

    const Mat a = {1, 2, 3, 4, 5, 7};
    Mat Q(9), R(6);
    ASSERT_EQ(KXgetMatrixQRFactor(3, 2, a.data(), Q.data(), R.data()), 0);
    EXPECT_EQ(R[4], 0.0);
    EXPECT_EQ(R[5], 0.0);
    EXPECT_EQ(R[2], 0.0);
    expect_near_all(mul(transpose(Q, 3, 3), Q, 3, 3, 3), identity(3), 1e-14);
    expect_near_all(mul(Q, R, 3, 3, 2), a, 1e-14);

    Mat F(4);
    ASSERT_EQ(KXgetMatrixCholFactor(2, 'L', Mat{4, 2, 2, 3}.data(), F.data(), &info), 0);
    expect_near_all(F, {2, 2, 1, std::sqrt(2.0)}, 1e-15);
    F.assign(4, -1.0);
    EXPECT_EQ(KXgetMatrixCholFactor(2, 'X', Mat{4, 2, 2, 3}.data(), F.data(), &info), KXERR_ERROR_IN_INPUT);
    EXPECT_EQ(info, -1);
    EXPECT_EQ(F, Mat(4, -1.0));
    EXPECT_EQ(KXgetMatrixCholFactor(2, 'u', Mat{1, 2, 2, 1}.data(), F.data(), &info), KXERR_NOT_CONVEX);
    EXPECT_EQ(info, 2);

    const Mat s23 = {3, 1, 1, -1, 3, 1};
    Mat Us(4), S(2), V(9);
    ASSERT_EQ(KXgetMatrixSVDFactor(2, 3, s23.data(), Us.data(), S.data(), V.data()), 0);
    EXPECT_GE(S[0], S[1]);
    Mat US(6, 0.0); /* U diag(S) padded to 2 x 3 */
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) US[i * 3 + j] = Us[i * 2 + j] * S[j];
    expect_near_all(mul(US, transpose(V, 3, 3), 2, 3, 3), s23, 1e-14);

    Mat x(2);
    const Mat tri = {2, 1, 0, 4}, rhs = {2, 9};
    ASSERT_EQ(KXgetMatrixFSolve("U", "N", "N", 2, 1.0, tri.data(), rhs.data(), x.data()), 0);
    expect_near_all(x, {1, 2}, 1e-15);
    ASSERT_EQ(KXgetMatrixBSolve("U", "N", "N", 2, 1.0, tri.data(), rhs.data(), x.data()), 0);
    expect_near_all(x, {-0.125, 2.25}, 1e-15);

    EXPECT_EQ(KXgetMatrixInverseSY(2, 'u', Mat{2, 1, 1, 2}.data(), inv.data()), KXERR_ERROR_IN_INPUT);
    Mat X(4, 0.0);
    EXPECT_EQ(KXgetMatrixSolve("L", "U", "N", nullptr, 2, 2, 1.0, tri.data(), 2, Mat{1, 2, 3, 4}.data(), 2,
                               X.data()),
              KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(X, (Mat{1, 2, 3, 4}));
}

TEST(DenseCalls, RealQuadraticMatrices)
{
    int n = 0;
    double det = 0.0;
    Mat q = qpfix::read_q("hs35", &n);
    ASSERT_EQ(n, 3);
    ASSERT_EQ(KXgetMatrixDeterminant(n, q.data(), &det), 0);
    EXPECT_NEAR(det, 8.0, 1e-12);

    q = qpfix::read_q("tame", &n);
    Mat inv(q.size());
    det = -1.0;
    ASSERT_EQ(KXgetMatrixDeterminant(n, q.data(), &det), 0);
    EXPECT_EQ(det, 0.0);
    EXPECT_EQ(KXgetMatrixInverse(n, q.data(), inv.data()), KXERR_SINGULAR_MATRIX);

    q = qpfix::read_q("dual4", &n);
    ASSERT_EQ(n, 75);
    const double norm = qpfix::max_abs(q);
    Mat F(q.size());
    int info = -1;
    ASSERT_EQ(KXgetMatrixCholFactor(n, 'L', q.data(), F.data(), &info), 0);
    Mat Lf(q.size(), 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) Lf[i * n + j] = F[i * n + j];
    EXPECT_LE(max_diff(mul(Lf, transpose(Lf, n, n), n, n, n), q), 1e-13 * norm);
    inv.resize(q.size());
    ASSERT_EQ(KXgetMatrixInverse(n, q.data(), inv.data()), 0);
    EXPECT_LE(max_diff(mul(inv, q, n, n, n), identity(n)), 1e-11);

    q = qpfix::read_q("values", &n);
    ASSERT_EQ(n, 202);
    F.resize(q.size());
    EXPECT_EQ(KXgetMatrixCholFactor(n, 'L', q.data(), F.data(), &info), KXERR_NOT_CONVEX);
    EXPECT_GT(info, 0);
}

/* Seeded random matrices of every shape up to 40 x 40. */
TEST(DenseCalls, FactorisationProperties)
{
    std::mt19937 g(20261217);
    std::uniform_int_distribution<int> dim(1, 40);
    for (int trial = 0; trial < 40; ++trial) {
        const int m = dim(g), n = dim(g), k = std::min(m, n);
        const Mat a = random_matrix(g, m, n);
        const double tol = 1e-10 * std::max(1.0, qpfix::max_abs(a)) * std::max(m, n);
        SCOPED_TRACE(testing::Message() << m << " x " << n);

        /* LU: rebuild P L U by applying the exchanges in reverse to L. */
        std::vector<int> P(k);
        Mat L(static_cast<size_t>(m) * k), U(static_cast<size_t>(k) * n);
        ASSERT_EQ(KXgetMatrixLUFactor(m, n, a.data(), P.data(), L.data(), U.data(), nullptr), 0);
        Mat PL = L;
        for (int i = k - 1; i >= 0; --i)
            for (int j = 0; j < k; ++j) std::swap(PL[i * k + j], PL[P[i] * k + j]);
        EXPECT_LE(max_diff(mul(PL, U, m, k, n), a), tol);
        Mat L2(L.size()), U2(U.size());
        ASSERT_EQ(KXgetMatrixLUFactor(m, n, a.data(), nullptr, L2.data(), U2.data(), nullptr), 0);
        EXPECT_LE(max_diff(mul(L2, U2, m, k, n), a), tol);

        Mat Q(static_cast<size_t>(m) * m), R(static_cast<size_t>(m) * n);
        ASSERT_EQ(KXgetMatrixQRFactor(m, n, a.data(), Q.data(), R.data()), 0);
        EXPECT_LE(max_diff(mul(transpose(Q, m, m), Q, m, m, m), identity(m)), tol);
        EXPECT_LE(max_diff(mul(Q, R, m, m, n), a), tol);

        Mat Us(static_cast<size_t>(m) * m), S(k), V(static_cast<size_t>(n) * n);
        ASSERT_EQ(KXgetMatrixSVDFactor(m, n, a.data(), Us.data(), S.data(), V.data()), 0);
        for (int i = 0; i < k; ++i) {
            EXPECT_GE(S[i], 0.0);
            if (i) {
                EXPECT_GE(S[i - 1], S[i]);
            }
        }
        EXPECT_LE(max_diff(mul(transpose(Us, m, m), Us, m, m, m), identity(m)), tol);
        EXPECT_LE(max_diff(mul(transpose(V, n, n), V, n, n, n), identity(n)), tol);
        Mat US(static_cast<size_t>(m) * n, 0.0);
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < k; ++j) US[i * n + j] = Us[i * m + j] * S[j];
        EXPECT_LE(max_diff(mul(US, transpose(V, n, n), m, n, n), a), tol);

        /* Square: determinant, inverses, solves. */
        const Mat sq = random_matrix(g, n, n);
        double det = 0.0;
        ASSERT_EQ(KXgetMatrixDeterminant(n, sq.data(), &det), 0);
        std::vector<int> Ps(n);
        Mat Ls(sq.size()), Uq(sq.size());
        ASSERT_EQ(KXgetMatrixLUFactor(n, n, sq.data(), Ps.data(), Ls.data(), Uq.data(), nullptr), 0);
        double prod = 1.0;
        for (int i = 0; i < n; ++i) prod *= Ps[i] != i ? -Uq[i * n + i] : Uq[i * n + i];
        EXPECT_NEAR(det, prod, 1e-10 * std::fabs(prod));

        Mat sym = sq;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < i; ++j) sym[i * n + j] = sym[j * n + i];
        Mat inv(sq.size()), invsy(sq.size());
        ASSERT_EQ(KXgetMatrixInverse(n, sym.data(), inv.data()), 0);
        Mat upper_only = sym;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < i; ++j) upper_only[i * n + j] = 99.0;
        ASSERT_EQ(KXgetMatrixInverseSY(n, 'U', upper_only.data(), invsy.data()), 0);
        EXPECT_LE(max_diff(inv, invsy), 1e-10 * std::max(1.0, qpfix::max_abs(inv)));

        const Mat b = random_matrix(g, n, 1);
        Mat x(n);
        ASSERT_EQ(KXgetMatrixSoln(n, sq.data(), b.data(), x.data()), 0);
        EXPECT_LE(max_diff(mul(sq, x, n, n, 1), b), 1e-9 * std::max(1.0, qpfix::max_abs(x)) * n);

        /* MMproduct against the reference product. */
        Mat c(static_cast<size_t>(m) * n);
        const Mat bb = random_matrix(g, k, n), aa = random_matrix(g, m, k);
        MMproduct(m, k, n, aa.data(), bb.data(), c.data());
        EXPECT_LE(max_diff(c, mul(aa, bb, m, k, n)), 1e-13 * k);
    }
}

/* op(T) X = alpha B (side L) or X op(T) = alpha B (side R) with T the
 * column-wise view of A (leading dimension lda) restricted to the triangle
 * its row-wise letter names. */
TEST(DenseCalls, TriangularSolveMatchesReference)
{
    std::mt19937 g(7);
    for (const char *side : {"L", "R"})
        for (const char *uplo : {"U", "l"})
            for (const char *trans : {"N", "T"})
                for (const char *diag : {"N", "U"}) {
                    const int m = 5, n = 3, order = *side == 'L' ? m : n, lda = order + 2, ldb = m + 3;
                    Mat A = random_matrix(g, order, lda);
                    for (int i = 0; i < order; ++i) A[i * lda + i] += 4.0; /* well conditioned */
                    const Mat B = random_matrix(g, n, ldb);
                    Mat X(B.size(), 7.0);
                    const double alpha = 0.5;
                    ASSERT_EQ(KXgetMatrixSolve(side, uplo, trans, diag, m, n, alpha, A.data(), lda, B.data(),
                                               ldb, X.data()),
                              0);
                    /* Dense T (order x order, T(r, c) = A[c*lda + r]) on the BLAS side. */
                    const bool row_upper = *uplo == 'U' || *uplo == 'u';
                    Mat T(static_cast<size_t>(order) * order, 0.0);
                    for (int r = 0; r < order; ++r)
                        for (int c = 0; c < order; ++c) {
                            const bool keep = row_upper ? r >= c : r <= c; /* exchanged letter */
                            if (r == c) T[r * order + c] = *diag == 'U' ? 1.0 : A[c * lda + r];
                            else if (keep) T[r * order + c] = A[c * lda + r];
                        }
                    if (*trans == 'T') T = transpose(T, order, order);
                    Mat Xd(static_cast<size_t>(m) * n), Bd(Xd.size());
                    for (int j = 0; j < n; ++j)
                        for (int i = 0; i < m; ++i) {
                            Xd[i * n + j] = X[j * ldb + i];
                            Bd[i * n + j] = alpha * B[j * ldb + i];
                        }
                    const Mat lhs = *side == 'L' ? mul(T, Xd, m, m, n) : mul(Xd, T, m, n, n);
                    EXPECT_LE(max_diff(lhs, Bd), 1e-12) << side << uplo << trans << diag;
                    for (int j = 0; j < n; ++j)
                        for (int i = m; i < ldb; ++i) EXPECT_EQ(X[j * ldb + i], 7.0);
                }
}

lmat *dense_lmat(const Mat &colwise, int n, int code)
{
    lmat *m = lmat_make(n, n, code);
    std::copy(colwise.begin(), colwise.end(), m->vals);
    return m;
}

TEST(DenseCalls, ColumnwiseHelpers)
{
    std::mt19937 g(11);
    for (int n : {1, 4, 9}) {
        SCOPED_TRACE(n);
        /* A positive definite matrix, and an indefinite one. */
        const Mat r = random_matrix(g, n, n);
        Mat spd = mul(transpose(r, n, n), r, n, n, n);
        for (int i = 0; i < n; ++i) spd[i * n + i] += 1.0;
        Mat indef = spd;
        indef[0] = -1.0;
        Mat packed(static_cast<size_t>(n) * (n + 1) / 2);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i <= j; ++i) packed[j * (j + 1) / 2 + i] = spd[j * n + i];

        /* Row-wise helper and the column-wise call agree with U'U = A. */
        Mat rw = spd;
        ASSERT_EQ(cholesky_decomposition(n, 'U', rw.data()), 0);
        for (const char uplo : {'U', 'L'}) {
            Mat cw = spd;
            int info = -7;
            ASSERT_EQ(KXcalcCholDense(uplo, n, cw.data(), -1, &info), 0);
            EXPECT_EQ(info, 0);
            Mat T(spd.size(), 0.0); /* T: the factor, A = T' T (U) or T T' (L), column-wise */
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i)
                    if (uplo == 'U' ? i <= j : i >= j) T[j * n + i] = cw[j * n + i];
            const Mat Tr = transpose(T, n, n); /* row-wise */
            const Mat back = uplo == 'U' ? mul(transpose(Tr, n, n), Tr, n, n, n) : mul(Tr, transpose(Tr, n, n), n, n, n);
            EXPECT_LE(max_diff(back, spd), 1e-10 * qpfix::max_abs(spd));
        }
        Mat pk = packed;
        int info = -7;
        ASSERT_EQ(KXcalcCholDense('U', n, pk.data(), -2, &info), 0);
        EXPECT_EQ(info, 0);
        Mat bad = indef;
        ASSERT_EQ(KXcalcCholDense('U', n, bad.data(), -1, &info), 0); /* LAPACK's status only in info */
        EXPECT_GT(info, 0);

        /* cla_: status 2 for positive definite, 1 otherwise; dense and packed. */
        for (int code : {LMAT_DENSE, LMAT_PACKED}) {
            lmat *A = dense_lmat(code == LMAT_DENSE ? spd : packed, n, code);
            SparseFactor F;
            SparseFactor_Initialize(&F);
            int status = 0;
            ASSERT_EQ(cla_FactorizeCholesky(A, &F, &status), 0);
            EXPECT_EQ(status, 2);
            EXPECT_NEAR(F.val[0], pk[0], 1e-14);
            /* FSolve then TimesVector with the same letters returns x. */
            const Mat x = random_matrix(g, n, 1);
            Mat y(n), z(n);
            ASSERT_EQ(cla_FactorFSolve(&F, 'U', 'T', y.data(), x.data()), 0);
            ASSERT_EQ(cla_FactorTimesVector(&F, 'U', 'T', y.data(), z.data()), 0);
            EXPECT_LE(max_diff(z, x), 1e-10);
            /* U' U y = A y */
            Mat u1(n), u2(n);
            ASSERT_EQ(cla_FactorTimesVector(&F, 'U', 'N', x.data(), u1.data()), 0);
            ASSERT_EQ(cla_FactorTimesVector(&F, 'U', 'T', u1.data(), u2.data()), 0);
            EXPECT_LE(max_diff(u2, mul(spd, x, n, n, 1)), 1e-10 * qpfix::max_abs(spd) * n);
            SparseFactor_Delete(&F);
            lmat_destroy(&A);
            if (n > 1) {
                Mat indef_packed = packed;
                indef_packed[0] = -1.0;
                lmat *B = dense_lmat(code == LMAT_DENSE ? indef : indef_packed, n, code);
                status = 0;
                ASSERT_EQ(cla_FactorizeCholesky(B, &F, &status), 0);
                EXPECT_EQ(status, 1);
                SparseFactor_Delete(&F);
                lmat_destroy(&B);
            }
        }

        /* C = op(A) op(B), column-wise. */
        const Mat a = random_matrix(g, n, n), b = random_matrix(g, n, n);
        lmat *A = dense_lmat(a, n, LMAT_DENSE), *B = dense_lmat(b, n, LMAT_DENSE), *C = lmat_make(n, n, LMAT_DENSE);
        ASSERT_EQ(cla_LMatrixTimesLMatrix(A, "T", B, "N", C), 0);
        /* column-wise a is row-wise a'; C column-wise = (a_cw' b_cw) */
        const Mat acw = transpose(a, n, n), bcw = transpose(b, n, n);
        const Mat want = mul(transpose(acw, n, n), bcw, n, n, n); /* row-wise */
        Mat got(static_cast<size_t>(n) * n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) got[i * n + j] = C->vals[j * n + i];
        EXPECT_LE(max_diff(got, want), 1e-12 * n);
        lmat_destroy(&A);
        lmat_destroy(&B);
        lmat_destroy(&C);

        /* Column-wise QR: R's diagonal magnitudes match the row-wise call's. */
        const int m = n + 2;
        Mat qa = random_matrix(g, n, m); /* column-wise m x n */
        const Mat arw = transpose(qa, n, m);
        Mat tau(n);
        info = -1;
        ASSERT_EQ(KXcalcQRDense(m, n, qa.data(), tau.data(), &info), 0);
        EXPECT_EQ(info, 0);
        Mat Qr(static_cast<size_t>(m) * m), Rr(static_cast<size_t>(m) * n);
        ASSERT_EQ(KXgetMatrixQRFactor(m, n, arw.data(), Qr.data(), Rr.data()), 0);
        for (int i = 0; i < n; ++i) EXPECT_NEAR(std::fabs(qa[i * m + i]), std::fabs(Rr[i * n + i]), 1e-12);
    }
}

}  // namespace
