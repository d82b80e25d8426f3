/* Inverse of a square matrix through the sparse LU engine of the simplex:
 * the entries above 2^-52 in magnitude form a sparse matrix, the engine
 * factorises it with the identity basis list, and row h of the inverse is
 * the solution of B'x = e_h.  Nothing is printed: the call has no model and
 * no log, so every outcome is in the return code. */
#include <cmath>
#include <cstdint>

#include "env/memory.h"
#include "korva.h"
#include "linalg/sparse_kit.h"
#include "linalg/sparse_inverse.h"
#include "lu/slu.h"
#include "simplex/glp.h"

#if defined(KORVA_TEST_HOOKS)
double kxi_test_sinv_eps_nonz = 0.0;
#endif

namespace {

constexpr double kTiny = 2.220446049250313e-16; /* 2^-52 */

int column_of(void *m, int j, int **rows, double **vals)
{
    return SparseMatrix_datacol(static_cast<const SparseMatrix *>(m), j, rows, vals);
}

} // namespace

int kxi_sinv_size_check(int n, int64_t kept)
{
    if (n <= 0 || kept < 0 || kept > INT32_MAX) return KXERR_ERROR_IN_INPUT;
    return 0;
}

int KXgetSMatrixInverse(int n, const double *A, double *R, int *rank, double tol)
{
    if (n <= 0) return KXERR_ERROR_IN_INPUT;
    if (!A || !R) return KXERR_ILLEGAL_NULL_POINTER;
    const int64_t nn = static_cast<int64_t>(n) * n;
    int64_t kept = 0;
    for (int64_t k = 0; k < nn; ++k) {
        if (!std::isfinite(A[k])) return KXERR_ERROR_IN_INPUT;
        kept += std::fabs(A[k]) > kTiny;
    }
    if (int rc = kxi_sinv_size_check(n, kept)) return rc;

    SparseMatrix m;
    SparseMatrix_Initialize(&m);
    int *basis = nullptr, *index = nullptr;
    double *rhs_val = nullptr;
    slu *engine = nullptr;
    int rc = 0;
    if (SparseMatrix_Resize(&m, n, n, static_cast<int>(kept)) ||
        IntMalloc(&basis, n, __FILE__, __LINE__) || IntMalloc(&index, 2ULL * n, __FILE__, __LINE__) ||
        DoubleMalloc(&rhs_val, n, __FILE__, __LINE__)) {
        rc = KXERR_OUT_OF_MEMORY;
    } else {
        int pos = 0;
        for (int k = 0; k < n; ++k) {
            m.colstart[k] = pos;
            for (int e = 0; e < n; ++e) {
                const double a = A[static_cast<int64_t>(e) * n + k];
                if (std::fabs(a) > kTiny) {
                    m.rowind[pos] = e;
                    m.val[pos++] = a;
                }
            }
            basis[k] = k;
        }
        m.colstart[n] = pos;
        int st = 0;
        engine = slu_create(n, &m, column_of, &st);
        if (!engine) {
            rc = st == CLU_OUT_OF_MEMORY ? KXERR_OUT_OF_MEMORY : KXERR_INTERNAL_ERROR;
        } else {
            slu_set_dpar(engine, SLU_DPAR_EPS_NONZ, tol > kTiny ? tol : kTiny);
#if defined(KORVA_TEST_HOOKS)
            slu_get_dpar(engine, SLU_DPAR_EPS_NONZ, &kxi_test_sinv_eps_nonz);
#endif
            const int s = slu_do_factor(engine, basis);
            if (s != 0) {
                rc = s == CLU_OUT_OF_MEMORY                   ? KXERR_OUT_OF_MEMORY
                     : (s == CLU_SINGULAR || s == CLU_ERROR) ? KXERR_NUMERIC_INSTABILITY
                                                              : KXERR_INTERNAL_ERROR;
            } else {
                sparsv in{}, out{};
                in.nnz = 1;
                in.ind = index;
                in.val = rhs_val;
                rhs_val[0] = 1.0;
                out.ind = index + n;
                for (int h = 0; h < n && !rc; ++h) {
                    index[0] = h;
                    out.nnz = -1;
                    out.val = R + static_cast<int64_t>(h) * n;
                    if (slu_do_btran_sd(engine, &in, &out) != 0) rc = KXERR_INTERNAL_ERROR;
                }
            }
            if (rank) *rank = slu_get_rank(engine);
        }
    }
    slu_delete(&engine);
    SparseMatrix_Delete(&m);
    KXI_Free(&basis);
    KXI_Free(&index);
    KXI_Free(&rhs_val);
    return rc;
}
