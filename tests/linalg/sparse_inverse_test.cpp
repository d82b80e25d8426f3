/* Inverse of a square matrix through the sparse LU engine. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "env/memory.h"
#include "korva.h"
#include "linalg/sparse_inverse.h"
#include "model/model.h"
#include "qp_fixture.h"

namespace {

using V = std::vector<double>;

/* Largest |R·A - I| and the largest relative difference from the dense
 * inverse. */
void expect_inverse(int n, const V &a, const V &r, const char *what)
{
    double worst = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double s = 0.0;
            for (int k = 0; k < n; ++k) s += r[i * n + k] * a[k * n + j];
            worst = std::fmax(worst, std::fabs(s - (i == j ? 1.0 : 0.0)));
        }
    EXPECT_LT(worst, 1e-10) << what;
    V dense(n * n);
    ASSERT_EQ(KXgetMatrixInverse(n, a.data(), dense.data()), 0) << what;
    double rmax = 0.0, diff = 0.0;
    for (int k = 0; k < n * n; ++k) {
        rmax = std::fmax(rmax, std::fabs(dense[k]));
        diff = std::fmax(diff, std::fabs(dense[k] - r[k]));
    }
    EXPECT_LT(diff, 1e-10 * rmax) << what;
}

/* Output of the call on the process's standard streams. */
struct Capture {
    Capture()
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
    }
    std::string text()
    {
        return testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    }
};

TEST(SparseInverse, SmallCases)
{
    Capture out;
    V r(4);
    int rank = -1;
    EXPECT_EQ(KXgetSMatrixInverse(2, V{2, 1, 0, 4}.data(), r.data(), &rank, 0.0), 0);
    EXPECT_EQ(r, (V{0.5, -0.125, 0, 0.25}));
    EXPECT_EQ(rank, 2);
    V p(9);
    EXPECT_EQ(KXgetSMatrixInverse(3, V{0, 1, 0, 0, 0, 2, 3, 0, 0}.data(), p.data(), nullptr, 1e-11), 0);
    EXPECT_EQ(p, (V{0, 0, 1.0 / 3, 1, 0, 0, 0, 0.5, 0}));
    V keep{7, 7, 7, 7};
    EXPECT_EQ(KXgetSMatrixInverse(2, V{1, 2, 2, 4}.data(), keep.data(), &rank, 0.0), KXERR_NUMERIC_INSTABILITY);
    EXPECT_EQ(rank, 1);
    EXPECT_EQ(keep, (V{7, 7, 7, 7}));
    EXPECT_EQ(KXgetSMatrixInverse(2, V{1, 1e-17, 0, 1}.data(), r.data(), nullptr, 0.0), 0);
    EXPECT_EQ(r, (V{1, 0, 0, 1}));
    for (double tol : {0.0, -1.0}) {
        kxi_test_sinv_eps_nonz = 0.0;
        EXPECT_EQ(KXgetSMatrixInverse(2, V{2, 1, 0, 4}.data(), r.data(), nullptr, tol), 0);
        EXPECT_EQ(kxi_test_sinv_eps_nonz, std::ldexp(1.0, -52)) << tol;
    }
    EXPECT_EQ(KXgetSMatrixInverse(0, V{1}.data(), r.data(), &rank, 0.0), KXERR_ERROR_IN_INPUT);
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), inf, -inf}) {
        EXPECT_EQ(KXgetSMatrixInverse(2, V{1, bad, 0, 1}.data(), keep.data(), nullptr, 0.0), KXERR_ERROR_IN_INPUT);
        EXPECT_EQ(keep, (V{7, 7, 7, 7}));
    }
    EXPECT_EQ(KXgetSMatrixInverse(2, nullptr, r.data(), nullptr, 0.0), KXERR_ILLEGAL_NULL_POINTER);
    EXPECT_EQ(out.text(), "");
    /* more kept entries than the record's int32 fields hold: refused
     * before anything is allocated */
    kxi_test_fail_alloc_from(1);
    EXPECT_EQ(kxi_sinv_size_check(50000, int64_t{1} << 31), KXERR_ERROR_IN_INPUT);
    EXPECT_EQ(kxi_test_alloc_count(), 0u);
    kxi_test_fail_alloc_from(0);
    EXPECT_EQ(kxi_sinv_size_check(50000, INT32_MAX), 0);
}

TEST(SparseInverse, RandomAndAfiroBasis)
{
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> u(-1, 1), p(0, 1);
    for (int n : {5, 40, 200}) {
        V a(n * n, 0.0);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j)
                if (p(rng) < 4.0 / n) a[i * n + j] = u(rng);
            a[i * n + (i * 7) % n] += 3.0; /* a nonsingular permuted diagonal */
        }
        V r(n * n);
        int rank = 0;
        ASSERT_EQ(KXgetSMatrixInverse(n, a.data(), r.data(), &rank, 0.0), 0) << n;
        EXPECT_EQ(rank, n);
        expect_inverse(n, a, r, ("random " + std::to_string(n)).c_str());
    }
    qpfix::Env e;
    ASSERT_EQ(KXreadMPSFile(e.m, (std::string(KORVA_SHARED_DATA) + "/netlib/afiro.mps.gz").c_str(), 0), 0);
    int status = 0;
    ASSERT_EQ(KXoptimize(e.m, 0, &status), 0);
    const int m = e.m->n_cons, nv = e.m->n_vars;
    std::vector<int> cs(nv), rs(m);
    ASSERT_EQ(KXgetBasis(e.m, cs.data(), rs.data()), 0);
    V b(m * m, 0.0);
    int k = 0;
    for (int j = 0; j < nv; ++j) {
        if (cs[j] < 0) continue;
        for (int p2 = e.m->col_beg[j]; p2 < e.m->col_beg[j] + e.m->col_len[j]; ++p2) b[e.m->row_ndx[p2] * m + k] = e.m->coef[p2];
        ++k;
    }
    for (int i = 0; i < m; ++i)
        if (rs[i] >= 0) b[i * m + k++] = 1.0;
    ASSERT_EQ(k, m);
    ASSERT_EQ(m, 27);
    V r(m * m);
    ASSERT_EQ(KXgetSMatrixInverse(m, b.data(), r.data(), nullptr, 0.0), 0);
    expect_inverse(m, b, r, "afiro basis");
}

TEST(SparseInverse, AllocationFailures)
{
    const V a{4, 1, 0, 1, 3, 1, 0, 1, 2};
    for (uint64_t k = 1;; ++k) {
        V r(9, 7.0);
        kxi_test_fail_alloc_from(k);
        const int rc = KXgetSMatrixInverse(3, a.data(), r.data(), nullptr, 0.0);
        kxi_test_fail_alloc_from(0);
        if (rc == 0) break;
        EXPECT_EQ(rc, KXERR_OUT_OF_MEMORY) << k;
        EXPECT_EQ(r, V(9, 7.0));
    }
}

}  // namespace
