/* Arguments LAPACK or BLAS would reject never reach them: the reference
 * libraries stop the process on such an argument, so every case below
 * must come back with its code while the test binary goes on. */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "env/memory.h"
#include "linalg/dense.h"

namespace {

struct Case {
    std::string what;
    std::function<int()> call;
    int expected;
};

TEST(DenseArguments, RefusedBeforeLapack)
{
    const double A[16] = {4, 1, 0, 0, 1, 4, 1, 0, 0, 1, 4, 1, 0, 0, 1, 4};
    const double b[4] = {1, 2, 3, 4};
    std::vector<double> out(64, 42.0), out2(64, 42.0), out3(64, 42.0), out4(64, 42.0), out5(64, 42.0);
    double *o = out.data(), *o2 = out2.data(), *o3 = out3.data(), *o4 = out4.data(), *o5 = out5.data();
    int P[4] = {42, 42, 42, 42};
    int info = 0;
    double d = 42.0;
    const double y[2] = {1, 2}, X[6] = {1, 2, 3, 4, 5, 6};
    lmat *full3 = lmat_make(3, 3, LMAT_DENSE), *full4 = lmat_make(4, 4, LMAT_DENSE);
    lmat *packed3 = lmat_make(3, 3, LMAT_PACKED), *sparse3 = lmat_make(3, 3, 9);
    SparseFactor F;
    SparseFactor_Initialize(&F);

    const int E = KXERR_ERROR_IN_INPUT, N = KXERR_ILLEGAL_NULL_POINTER;
    const std::vector<Case> cases = {
        {"inverse null A", [&] { return KXgetMatrixInverse(2, nullptr, o); }, N},
        {"inverse null out", [&] { return KXgetMatrixInverse(2, A, nullptr); }, N},
        {"inverse n 0", [&] { return KXgetMatrixInverse(0, A, o); }, E},
        {"inverse n -1", [&] { return KXgetMatrixInverse(-1, A, o); }, E},
        {"inverseSY null", [&] { return KXgetMatrixInverseSY(2, 'U', A, nullptr); }, N},
        {"inverseSY X", [&] { return KXgetMatrixInverseSY(2, 'X', A, o); }, E},
        {"inverseSY n 0", [&] { return KXgetMatrixInverseSY(0, 'U', A, o); }, E},
        {"soln null b", [&] { return KXgetMatrixSoln(2, A, nullptr, o); }, N},
        {"soln n -1", [&] { return KXgetMatrixSoln(-1, A, b, o); }, E},
        {"LU null L", [&] { return KXgetMatrixLUFactor(2, 2, A, P, nullptr, o2, &info); }, N},
        {"LU null U", [&] { return KXgetMatrixLUFactor(2, 2, A, P, o, nullptr, &info); }, N},
        {"LU m 0", [&] { return KXgetMatrixLUFactor(0, 2, A, P, o, o2, &info); }, E},
        {"LU n -1", [&] { return KXgetMatrixLUFactor(2, -1, A, P, o, o2, nullptr); }, E},
        {"QR null Q", [&] { return KXgetMatrixQRFactor(2, 2, A, nullptr, o2); }, N},
        {"QR m -1", [&] { return KXgetMatrixQRFactor(-1, 2, A, o, o2); }, E},
        {"QR n 0", [&] { return KXgetMatrixQRFactor(2, 0, A, o, o2); }, E},
        {"det null", [&] { return KXgetMatrixDeterminant(2, A, nullptr); }, N},
        {"det n 0", [&] { return KXgetMatrixDeterminant(0, A, &d); }, E},
        {"chol null F", [&] { return KXgetMatrixCholFactor(2, 'U', A, nullptr, &info); }, N},
        {"chol n -1", [&] { return KXgetMatrixCholFactor(-1, 'U', A, o, &info); }, E},
        {"chol X", [&] { return KXgetMatrixCholFactor(2, 'X', A, o, nullptr); }, E},
        {"svd null S", [&] { return KXgetMatrixSVDFactor(2, 2, A, o, nullptr, o3); }, N},
        {"svd m 0", [&] { return KXgetMatrixSVDFactor(0, 2, A, o, o2, o3); }, E},
        {"svd n -1", [&] { return KXgetMatrixSVDFactor(2, -1, A, o, o2, o3); }, E},
        {"fsolve null uplo", [&] { return KXgetMatrixFSolve(nullptr, "N", "N", 2, 1, A, b, o); }, N},
        {"fsolve null A", [&] { return KXgetMatrixFSolve("U", "N", "N", 2, 1, nullptr, b, o); }, N},
        {"fsolve X uplo", [&] { return KXgetMatrixFSolve("X", "N", "N", 2, 1, A, b, o); }, E},
        {"fsolve X trans", [&] { return KXgetMatrixFSolve("U", "X", "N", 2, 1, A, b, o); }, E},
        {"fsolve X diag", [&] { return KXgetMatrixFSolve("U", "N", "X", 2, 1, A, b, o); }, E},
        {"fsolve n 0", [&] { return KXgetMatrixFSolve("U", "N", "N", 0, 1, A, b, o); }, E},
        {"bsolve n -1", [&] { return KXgetMatrixBSolve("U", "N", "N", -1, 1, A, b, o); }, E},
        {"bsolve null x", [&] { return KXgetMatrixBSolve("U", "N", "N", 2, 1, A, b, nullptr); }, N},
        {"solve null B", [&] { return KXgetMatrixSolve("L", "U", "N", "N", 2, 2, 1, A, 2, nullptr, 2, o); }, N},
        {"solve m -1", [&] { return KXgetMatrixSolve("L", "U", "N", "N", -1, 2, 1, A, 2, b, 2, o); }, E},
        {"solve ldb below m", [&] { return KXgetMatrixSolve("L", "U", "N", "N", 3, 1, 1, A, 3, b, 2, o); }, E},
        {"solve ldb 0", [&] { return KXgetMatrixSolve("L", "U", "N", "N", 0, 1, 1, A, 1, b, 0, o); }, E},
        {"solve X side", [&] { return KXgetMatrixSolve("X", "U", "N", "N", 2, 2, 1, A, 2, b, 2, o4); }, E},
        {"solve X uplo", [&] { return KXgetMatrixSolve("L", "X", "N", "N", 2, 2, 1, A, 2, b, 2, o4); }, E},
        {"solve X trans", [&] { return KXgetMatrixSolve("L", "U", "X", "N", 2, 2, 1, A, 2, b, 2, o4); }, E},
        {"solve X diag", [&] { return KXgetMatrixSolve("L", "U", "N", "X", 2, 2, 1, A, 2, b, 2, o4); }, E},
        {"solve lda below order L", [&] { return KXgetMatrixSolve("L", "U", "N", "N", 2, 1, 1, A, 1, b, 2, o4); }, E},
        {"solve lda below order R", [&] { return KXgetMatrixSolve("R", "U", "N", "N", 1, 3, 1, A, 2, b, 1, o4); }, E},
        {"cholDense null info", [&] { return KXcalcCholDense('U', 2, o5, -1, nullptr); }, N},
        {"cholDense X", [&] { return KXcalcCholDense('X', 2, o5, -1, &info); }, E},
        {"cholDense n 0", [&] { return KXcalcCholDense('U', 0, o5, -1, &info); }, E},
        {"cholDense storage", [&] { return KXcalcCholDense('U', 2, o5, -3, &info); }, E},
        {"qrDense m -1", [&] { return KXcalcQRDense(-1, 2, o5, o, &info); }, KXERR_INTERNAL_ERROR},
        {"qrDense m 0", [&] { return KXcalcQRDense(0, 2, o5, o, &info); }, 0},
        {"qrDense null tau", [&] { return KXcalcQRDense(2, 2, o5, nullptr, &info); }, N},
        {"cholesky_decomposition X", [&] { return cholesky_decomposition(2, 'X', o5); }, -1},
        {"cholesky_decomposition n 0", [&] { return cholesky_decomposition(0, 'U', o5); }, -2},
        {"eigs null Z", [&] { return KXgetEigs(2, 'U', A, o, nullptr, &info); }, N},
        {"eigs n 0", [&] { return KXgetEigs(0, 'U', A, o, o2, &info); }, E},
        {"eigs n -1", [&] { return KXgetEigs(-1, 'U', A, o, o2, nullptr); }, E},
        {"eigs X", [&] { return KXgetEigs(2, 'X', A, o, o2, &info); }, E},
        {"eigenVD n 0", [&] { return cla_EigenVD(0, 'U', A, o, o2, &info, 0.0); }, E},
        {"eigenVD X", [&] { return cla_EigenVD(2, 'X', A, o, o2, &info, 0.0); }, -1},
        {"svdDense null w", [&] { return KXcalcSVDDense('U', 2, A, nullptr, o2, &info, 0.0); }, N},
        {"svdDense n 0", [&] { return KXcalcSVDDense('U', 0, A, o, o2, &info, 0.0); }, E},
        {"svdDense X", [&] { return KXcalcSVDDense('X', 2, A, o, o2, &info, 0.0); }, -1},
        {"eigg null WR", [&] { return KXgetEigg(2, 'N', A, nullptr, o2, nullptr, nullptr, nullptr, nullptr); }, E},
        {"eigg n 0", [&] { return KXgetEigg(0, 'N', A, o, o2, nullptr, nullptr, nullptr, nullptr); }, E},
        {"eigg R without VR", [&] { return KXgetEigg(2, 'R', A, o, o2, nullptr, o3, nullptr, nullptr); }, E},
        {"eigg B without VL", [&] { return KXgetEigg(2, 'B', A, o, o2, o3, o4, o5, nullptr); }, E},
        {"cla chol sparse", [&] { return cla_FactorizeCholesky(sparse3, &F, &info); }, KXERR_NOT_SUPPORTED},
        {"cla chol null F", [&] { return cla_FactorizeCholesky(full3, nullptr, &info); }, N},
        {"cla fsolve null", [&] { return cla_FactorFSolve(&F, 'U', 'T', o, nullptr); }, N},
        {"cla times null", [&] { return cla_FactorTimesVector(nullptr, 'U', 'T', b, o); }, N},
        {"lxl sparse C", [&] { return cla_LMatrixTimesLMatrix(full3, "N", full3, "N", sparse3); }, KXERR_NOT_SUPPORTED},
        {"lxl packed A", [&] { return cla_LMatrixTimesLMatrix(packed3, "N", full3, "N", full3); }, KXERR_NOT_SUPPORTED},
        {"lxl orders 3 4", [&] { return cla_LMatrixTimesLMatrix(full3, "N", full4, "N", full3); }, KXERR_NOT_SUPPORTED},
        {"lxl X", [&] { return cla_LMatrixTimesLMatrix(full3, "X", full3, "N", full3); }, E},
        {"lxl null trans", [&] { return cla_LMatrixTimesLMatrix(full3, nullptr, full3, "N", full3); }, N},
        {"regress 3 regressors 2 obs", [&] { return KXregress(2, 3, y, X, o, &d, o2, o3); }, E},
        {"regress k 0 no intercept", [&] { return KXregress(2, 0, y, X, o, nullptr, o2, o3); }, E},
        {"regress k -1", [&] { return KXregress(2, -1, y, X, o, &d, o2, o3); }, E},
        {"regress null y", [&] { return KXregress(2, 1, nullptr, X, o, &d, o2, o3); }, N},
        {"regress null X", [&] { return KXregress(2, 1, y, nullptr, o, &d, o2, o3); }, N},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.call(), c.expected) << c.what;
        for (auto *v : {&out, &out2, &out3, &out5})
            for (double x : *v) ASSERT_EQ(x, 42.0) << c.what << ": output written";
        EXPECT_EQ(d, 42.0) << c.what;
        EXPECT_EQ(P[0], 42) << c.what;
    }
    /* Factor with a dense code that is not one: refused with 2015. */
    ASSERT_EQ(SparseFactor_Resize(&F, 1, 2, SPK_DENSE_FULL), 0);
    F.nnz = 5;
    EXPECT_EQ(cla_FactorFSolve(&F, 'U', 'T', o, b), KXERR_INTERNAL_ERROR);
    EXPECT_EQ(cla_FactorTimesVector(&F, 'U', 'T', b, o), KXERR_INTERNAL_ERROR);
    SparseFactor_Delete(&F);
    lmat_destroy(&full3);
    lmat_destroy(&full4);
    lmat_destroy(&packed3);
    lmat_destroy(&sparse3);
}

}  // namespace

namespace {

/* Each work allocation of the dense calls failing in turn: 2001, nothing
 * leaked (ASan), and the call succeeds once the injector is past them. */
TEST(DenseArguments, AllocationFailures)
{
    const double A[9] = {4, 1, 0, 1, 4, 1, 0, 1, 4};
    const double b[3] = {1, 2, 3};
    std::vector<double> o1(9), o2(9), o3(9), o4(9);
    int P[3], info = 0;
    double d = 0;
    lmat *full = lmat_make(3, 3, LMAT_DENSE);
    for (int k = 0; k < 9; ++k) full->vals[k] = A[k];
    const std::vector<std::pair<std::string, std::function<int()>>> calls = {
        {"inverse", [&] { return KXgetMatrixInverse(3, A, o1.data()); }},
        {"inverseSY", [&] { return KXgetMatrixInverseSY(3, 'U', A, o1.data()); }},
        {"soln", [&] { return KXgetMatrixSoln(3, A, b, o1.data()); }},
        {"LU", [&] { return KXgetMatrixLUFactor(3, 3, A, P, o1.data(), o2.data(), &info); }},
        {"QR", [&] { return KXgetMatrixQRFactor(3, 3, A, o1.data(), o2.data()); }},
        {"det", [&] { return KXgetMatrixDeterminant(3, A, &d); }},
        {"SVD", [&] { return KXgetMatrixSVDFactor(3, 3, A, o1.data(), o2.data(), o3.data()); }},
        {"QRDense", [&] { o4.assign(A, A + 9); return KXcalcQRDense(3, 3, o4.data(), o1.data(), &info); }},
        {"eigs", [&] { return KXgetEigs(3, 'U', A, o1.data(), o2.data(), &info); }},
        {"eigenVD", [&] { return cla_EigenVD(3, 'U', A, o1.data(), o2.data(), &info, 0.0); }},
        {"eigg", [&] { return KXgetEigg(3, 'B', A, o1.data(), o2.data(), o3.data(), o4.data(), o3.data(), o4.data()); }},
        {"cla chol", [&] {
             SparseFactor F;
             SparseFactor_Initialize(&F);
             const int rc = cla_FactorizeCholesky(full, &F, &info);
             SparseFactor_Delete(&F);
             return rc;
         }},
    };
    for (const auto &c : calls) {
        for (uint64_t k = 1;; ++k) {
            kxi_test_fail_alloc_from(k);
            const int rc = c.second();
            kxi_test_fail_alloc_from(0);
            if (rc == 0) break;
            EXPECT_EQ(rc, KXERR_OUT_OF_MEMORY) << c.first << " allocation " << k;
            ASSERT_LT(k, 20u) << c.first;
        }
    }
    lmat_destroy(&full);
}

}  // namespace
