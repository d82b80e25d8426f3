/* Column-wise dense calls: Cholesky and QR in place, and the helpers on
 * dense lmat matrices and dense triangular factors that the sampler's
 * correlation code uses.  Letters go to LAPACK unchanged. */
#include <cstring>

#include "linalg/dense.h"
#include "linalg/dense_util.h"
#include "linalg/lapack_calls.h"

using namespace korva_dense;

int KXcalcCholDense(char uplo, int n, double *A, int storage, int *info)
{
    if (!A || !info) return KXERR_ILLEGAL_NULL_POINTER;
    if (!valid_triangle(uplo)) {
        *info = -1;
        return KXERR_ERROR_IN_INPUT;
    }
    if (n < 1) {
        *info = -2;
        return KXERR_ERROR_IN_INPUT;
    }
    if (storage == SPK_DENSE_PACKED)
        dpptrf_(&uplo, &n, A, info, 1);
    else if (storage == SPK_DENSE_FULL)
        dpotrf_(&uplo, &n, A, &n, info, 1);
    else
        return KXERR_ERROR_IN_INPUT;
    return 0;
}

int KXcalcQRDense(int m, int n, double *A, double *tau, int *info)
{
    if (m < 0 || n < 0) {
        if (info) *info = m < 0 ? -1 : -2;
        return KXERR_INTERNAL_ERROR;
    }
    if (m == 0 || n == 0) {
        if (info) *info = 0;
        return 0;
    }
    if (!A || !tau) return KXERR_ILLEGAL_NULL_POINTER;
    Buffer<double> work;
    if (work.alloc(static_cast<uint64_t>(n))) return KXERR_OUT_OF_MEMORY;
    int st = 0;
    dgeqrf_(&m, &n, A, &m, tau, work.p, &n, &st);
    if (info) *info = st;
    return st ? KXERR_INTERNAL_ERROR : 0;
}

int cla_FactorizeCholesky(const lmat *A, SparseFactor *F, int *status)
{
    if (!A || !F) return KXERR_ILLEGAL_NULL_POINTER;
    if (A->maxnnz >= 0) return KXERR_NOT_SUPPORTED;
    if (!A->vals) return KXERR_ILLEGAL_NULL_POINTER;
    const int n = A->nvec;
    if (n < 1) return KXERR_ERROR_IN_INPUT;
    if (status) *status = 1;
    if (int rc = SparseFactor_Resize(F, 1, n, A->maxnnz)) return rc;
    std::memcpy(F->val, A->vals, sizeof(double) * static_cast<size_t>(F->maxnnz));
    int info = 0;
    if (F->nnz == SPK_DENSE_PACKED)
        dpptrf_("U", &n, F->val, &info, 1);
    else
        dpotrf_("U", &n, F->val, &n, &info, 1);
    if (info < 0) return KXERR_ERROR_IN_INPUT;
    if (status) *status = info == 0 ? 2 : 1;
    return 0;
}

namespace {

/* Checks shared by the products and solves with a dense factor. */
int check_factor(const SparseFactor *F, char uplo, char trans, const void *y, const void *x)
{
    if (!F || !y || !x || !F->val) return KXERR_ILLEGAL_NULL_POINTER;
    if (!valid_triangle(uplo) || !valid_trans(trans) || F->n < 1) return KXERR_ERROR_IN_INPUT;
    if (F->nnz != SPK_DENSE_FULL && F->nnz != SPK_DENSE_PACKED) return KXERR_INTERNAL_ERROR;
    return 0;
}

}  // namespace

int cla_FactorFSolve(const SparseFactor *F, char uplo, char trans, double *y, const double *x)
{
    if (int rc = check_factor(F, uplo, trans, y, x)) return rc;
    const int n = F->n, one = 1;
    std::memcpy(y, x, sizeof(double) * static_cast<size_t>(n));
    if (F->nnz == SPK_DENSE_PACKED) {
        dtpsv_(&uplo, &trans, "N", &n, F->val, y, &one, 1, 1, 1);
    } else {
        const double alpha = 1.0;
        dtrsm_("L", &uplo, &trans, "N", &n, &one, &alpha, F->val, &n, y, &n, 1, 1, 1, 1);
    }
    return 0;
}

int cla_FactorTimesVector(const SparseFactor *F, char uplo, char trans, const double *x, double *y)
{
    if (int rc = check_factor(F, uplo, trans, y, x)) return rc;
    const int n = F->n, one = 1;
    std::memcpy(y, x, sizeof(double) * static_cast<size_t>(n));
    if (F->nnz == SPK_DENSE_PACKED)
        dtpmv_(&uplo, &trans, "N", &n, F->val, y, &one, 1, 1, 1);
    else
        dtrmv_(&uplo, &trans, "N", &n, F->val, &n, y, &one, 1, 1, 1);
    return 0;
}

int cla_LMatrixTimesLMatrix(const lmat *A, const char *transA, const lmat *B, const char *transB,
                            lmat *C)
{
    if (!A || !B || !C || !transA || !transB) return KXERR_ILLEGAL_NULL_POINTER;
    if (A->maxnnz != LMAT_DENSE || B->maxnnz != LMAT_DENSE || C->maxnnz != LMAT_DENSE ||
        A->nvec != B->nvec || A->nvec != C->nvec)
        return KXERR_NOT_SUPPORTED;
    if (!A->vals || !B->vals || !C->vals) return KXERR_ILLEGAL_NULL_POINTER;
    if (!valid_trans(*transA) || !valid_trans(*transB) || A->nvec < 1) return KXERR_ERROR_IN_INPUT;
    const int n = A->nvec;
    const double one = 1.0, zero = 0.0;
    dgemm_(transA, transB, &n, &n, &n, &one, A->vals, &n, B->vals, &n, &zero, C->vals, &n, 1, 1);
    return 0;
}
