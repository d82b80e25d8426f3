#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "env/memory.h"
#include "linalg/dense.h"
#include "qp_fixture.h"

namespace {

using Mat = std::vector<double>;
using cplx = std::complex<double>;

/* Vector j parallel to want (either sign), unit length. */
void expect_vector(const Mat &Z, int n, int j, const Mat &want, double tol)
{
    const double s = Z[j * n] * want[0] < 0 ? -1.0 : 1.0;
    for (int i = 0; i < n; ++i) EXPECT_NEAR(s * Z[j * n + i], want[i], tol) << "vector " << j;
}

TEST(DenseEigen, SymmetricSmallCases)
{
    const double h = std::sqrt(0.5);
    for (char uplo : {'U', 'L'}) {
        Mat w(2), Z(4);
        int info = -9;
        ASSERT_EQ(KXgetEigs(2, uplo, Mat{2, 1, 1, 2}.data(), w.data(), Z.data(), &info), 0);
        EXPECT_EQ(info, 0);
        EXPECT_NEAR(w[0], 1.0, 1e-15);
        EXPECT_NEAR(w[1], 3.0, 1e-15);
        expect_vector(Z, 2, 0, {h, -h}, 1e-15);
        expect_vector(Z, 2, 1, {h, h}, 1e-15);
    }
    /* Only the named triangle is read. */
    Mat w(2), Z(4);
    ASSERT_EQ(KXgetEigs(2, 'U', Mat{2, 1, 99, 2}.data(), w.data(), Z.data(), nullptr), 0);
    EXPECT_NEAR(w[0], 1.0, 1e-15);
    EXPECT_NEAR(w[1], 3.0, 1e-15);
    int info = 0;
    EXPECT_EQ(KXgetEigs(2, 'x', Mat{2, 1, 1, 2}.data(), w.data(), Z.data(), &info), KXERR_ERROR_IN_INPUT);
    EXPECT_EQ(info, -1);
    /* The worker reads the upper part for either letter. */
    ASSERT_EQ(cla_EigenVD(2, 'L', Mat{2, 1, 99, 2}.data(), w.data(), Z.data(), &info, 0.0), 0);
    EXPECT_NEAR(w[0], 1.0, 1e-15);
    EXPECT_NEAR(w[1], 3.0, 1e-15);
    ASSERT_EQ(eigen_value_decomposition(2, 'L', Mat{2, 99, 1, 2}.data(), w.data(), Z.data()), 0);
    EXPECT_NEAR(w[0], 1.0, 1e-15);

    /* No work storage: 2001 and nothing written. */
    Mat w2(2, 42.0), Z2(4, 42.0);
    for (int k = 1; k <= 4; ++k) {
        kxi_test_fail_alloc_from(static_cast<uint64_t>(k));
        const int rc = KXgetEigs(2, 'U', Mat{2, 1, 1, 2}.data(), w2.data(), Z2.data(), &info);
        kxi_test_fail_alloc_from(0);
        if (rc == 0) break;
        EXPECT_EQ(rc, KXERR_OUT_OF_MEMORY);
        EXPECT_EQ(w2, Mat(2, 42.0));
        EXPECT_EQ(Z2, Mat(4, 42.0));
    }
}

TEST(DenseEigen, RealQuadraticMatrices)
{
    int n = 0;
    const Mat q = qpfix::read_q("values", &n);
    ASSERT_EQ(n, 202);
    const double norm = qpfix::max_abs(q);
    Mat w(n), Z(static_cast<size_t>(n) * n);
    int info = -1;
    ASSERT_EQ(cla_EigenVD(n, 'U', q.data(), w.data(), Z.data(), &info, 0.0), 0);
    EXPECT_EQ(info, 0);
    int negative = 0;
    for (int i = 0; i < n; ++i) {
        if (i) {
            EXPECT_LE(w[i - 1], w[i]);
        }
        negative += w[i] < -1e-10;
    }
    EXPECT_EQ(negative, 60);
    EXPECT_NEAR(w[0], -1.2734416580710735e-05, 1e-12);
    EXPECT_NEAR(w[n - 1], 10.765131007622095, 1e-11);
    double orth = 0.0, resid = 0.0;
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) {
            double dot = 0.0;
            for (int i = 0; i < n; ++i) dot += Z[a * n + i] * Z[b * n + i];
            orth = std::fmax(orth, std::fabs(dot - (a == b)));
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            double qz = 0.0;
            for (int l = 0; l < n; ++l) qz += q[i * n + l] * Z[j * n + l];
            resid = std::fmax(resid, std::fabs(qz - w[j] * Z[j * n + i]));
        }
    EXPECT_LE(orth, 1e-12 * norm);
    EXPECT_LE(resid, 1e-12 * norm);

    const Mat d4 = qpfix::read_q("dual4", &n);
    w.assign(n, 0.0);
    Z.assign(static_cast<size_t>(n) * n, 0.0);
    ASSERT_EQ(KXgetEigs(n, 'L', d4.data(), w.data(), Z.data(), &info), 0);
    EXPECT_NEAR(w[0], 8.18994213748, 1e-10 * 8.18994213748);
    EXPECT_NEAR(w[n - 1], 843.763568315, 1e-10 * 843.763568315);
}

/* Complex vector j from the split real and imaginary arrays. */
std::vector<cplx> cvec(const Mat &re, const Mat &im, int n, int j)
{
    std::vector<cplx> v(n);
    for (int i = 0; i < n; ++i) v[i] = cplx(re[j * n + i], im[j * n + i]);
    return v;
}

TEST(DenseEigen, GeneralProblem)
{
    Mat WR(2), WI(2), Vr(4, 42.0), Vi(4, 42.0);
    const Mat rot = {0, -1, 1, 0};
    ASSERT_EQ(KXgetEigg(2, 'R', rot.data(), WR.data(), WI.data(), Vr.data(), Vi.data(), nullptr, nullptr), 0);
    EXPECT_EQ(WR, (Mat{0, 0}));
    EXPECT_NEAR(WI[0], 1.0, 1e-15);
    EXPECT_NEAR(WI[1], -1.0, 1e-15);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Vr[i], Vr[2 + i]);
        EXPECT_EQ(Vi[i], -Vi[2 + i]);
    }
    /* Case-sensitive job letter: no vectors. */
    Mat Vr2(4, 42.0), Vi2(4, 42.0);
    ASSERT_EQ(KXgetEigg(2, 'r', rot.data(), WR.data(), WI.data(), Vr2.data(), Vi2.data(), nullptr, nullptr), 0);
    EXPECT_EQ(Vr2, Mat(4, 42.0));
    EXPECT_EQ(Vi2, Mat(4, 42.0));
    ASSERT_EQ(KXgetEigg(2, 'N', rot.data(), WR.data(), WI.data(), nullptr, nullptr, nullptr, nullptr), 0);

    const Mat diag = {3, 0, 0, 0, -1, 0, 0, 0, 2};
    Mat W3r(3), W3i(3), a(9, 42.0), b(9, 42.0), c(9, 42.0), d(9, 42.0);
    ASSERT_EQ(KXgetEigg(3, 'B', diag.data(), W3r.data(), W3i.data(), a.data(), b.data(), c.data(), d.data()), 0);
    EXPECT_EQ(b, Mat(9, 0.0));
    EXPECT_EQ(d, Mat(9, 0.0));

    /* Seeded 10 x 10 with complex pairs: A v = lambda v, v^H A = lambda v^H. */
    std::mt19937 g(99);
    std::uniform_real_distribution<double> u(-1, 1);
    const int n = 10;
    Mat A(n * n);
    for (double &x : A) x = u(g);
    Mat wr(n), wi(n), vrr(n * n), vri(n * n), vlr(n * n), vli(n * n);
    ASSERT_EQ(KXgetEigg(n, 'B', A.data(), wr.data(), wi.data(), vrr.data(), vri.data(), vlr.data(), vli.data()), 0);
    int pairs = 0;
    for (int j = 0; j < n; ++j) {
        pairs += wi[j] > 0;
        const cplx lam(wr[j], wi[j]);
        const std::vector<cplx> vr = cvec(vrr, vri, n, j), vl = cvec(vlr, vli, n, j);
        for (int i = 0; i < n; ++i) {
            cplx av = 0, va = 0;
            for (int l = 0; l < n; ++l) {
                av += A[i * n + l] * vr[l];
                va += std::conj(vl[l]) * A[l * n + i];
            }
            EXPECT_LE(std::abs(av - lam * vr[i]), 1e-10) << j;
            EXPECT_LE(std::abs(va - lam * std::conj(vl[i])), 1e-10) << j;
        }
    }
    EXPECT_GT(pairs, 0);

    /* No work storage: 2001, nothing written. */
    Mat wr2(n, 42.0), wi2(n, 42.0);
    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(KXgetEigg(n, 'N', A.data(), wr2.data(), wi2.data(), nullptr, nullptr, nullptr, nullptr),
              KXERR_OUT_OF_MEMORY);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(wr2, Mat(n, 42.0));
    EXPECT_EQ(wi2, Mat(n, 42.0));
}

}  // namespace
