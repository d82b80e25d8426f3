/* Exported dense calls on row-wise matrices: transpose, inverses, solves,
 * LU, QR, determinant, Cholesky and singular value factorisations.
 *
 * A square row-wise array is LAPACK's column-wise view of the transpose, so
 * such arrays go to LAPACK as they are with the triangle letter exchanged;
 * rectangular ones are transposed into a work array first.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "env/memory.h"
#include "linalg/dense.h"
#include "linalg/dense_util.h"
#include "linalg/lapack_calls.h"

using namespace korva_dense;

int KXgetMatrixTranspose(int m, int n, const double *A, double *At)
{
    if (m <= 0 || n <= 0) return 0;
    if (!A || !At) return KXERR_ILLEGAL_NULL_POINTER;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) At[idx(j, m, i)] = A[idx(i, n, j)];
    return 0;
}

void MMproduct(int m, int k, int n, const double *A, const double *B, double *C)
{
    if (m <= 0 || n <= 0) return;
    for (int i = 0; i < m; ++i) {
        double *c = C + idx(i, n, 0);
        for (int j = 0; j < n; ++j) c[j] = 0.0;
        for (int l = 0; l < k; ++l) {
            const double a = A[idx(i, k, l)];
            const double *b = B + idx(l, n, 0);
            for (int j = 0; j < n; ++j) c[j] += a * b[j];
        }
    }
}

namespace {

int solve_general(int n, int nrhs, double *work, double *rhs)
{
    Buffer<int> piv;
    if (piv.alloc(n)) return KXERR_OUT_OF_MEMORY;
    int info = 0;
    dgesv_(&n, &nrhs, work, &n, piv.p, rhs, &n, &info);
    if (info < 0) return KXERR_ERROR_IN_INPUT;
    if (info > 0) return KXERR_SINGULAR_MATRIX;
    return 0;
}

void set_identity(int n, double *a)
{
    std::memset(a, 0, sizeof(double) * square(n));
    for (int i = 0; i < n; ++i) a[idx(i, n, i)] = 1.0;
}

}  // namespace

int KXgetMatrixInverse(int n, const double *A, double *Ainv)
{
    if (!A || !Ainv) return KXERR_ILLEGAL_NULL_POINTER;
    if (n < 1) return KXERR_ERROR_IN_INPUT;
    Buffer<double> w;
    if (w.alloc(square(n))) return KXERR_OUT_OF_MEMORY;
    std::memcpy(w.p, A, sizeof(double) * square(n));
    set_identity(n, Ainv);
    /* LAPACK inverts the column-wise view A'; (A')^-1 read row-wise is A^-1. */
    return solve_general(n, n, w.p, Ainv);
}

int KXgetMatrixSoln(int n, const double *A, const double *b, double *x)
{
    if (!A || !b || !x) return KXERR_ILLEGAL_NULL_POINTER;
    if (n < 1) return KXERR_ERROR_IN_INPUT;
    Buffer<double> w;
    if (w.alloc(square(n))) return KXERR_OUT_OF_MEMORY;
    KXgetMatrixTranspose(n, n, A, w.p);
    std::memcpy(x, b, sizeof(double) * static_cast<size_t>(n));
    return solve_general(n, 1, w.p, x);
}

int KXgetMatrixInverseSY(int n, char uplo, const double *A, double *Ainv)
{
    if (!A || !Ainv) return KXERR_ILLEGAL_NULL_POINTER;
    if (n < 1 || (uplo != 'U' && uplo != 'L')) return KXERR_ERROR_IN_INPUT;
    const uint64_t nn = square(n);
    if (nn > kMaxInt) return KXERR_ERROR_IN_INPUT; /* dsysv's work length */
    Buffer<double> w;
    Buffer<int> piv;
    if (w.alloc(2 * nn) || piv.alloc(n)) return KXERR_OUT_OF_MEMORY;
    std::memset(w.p, 0, sizeof(double) * nn);
    /* Row-wise (i, j) of the named triangle goes to column-wise (i, j). */
    for (int i = 0; i < n; ++i) {
        const int j0 = uplo == 'U' ? i : 0;
        const int j1 = uplo == 'U' ? n - 1 : i;
        for (int j = j0; j <= j1; ++j) w.p[idx(j, n, i)] = A[idx(i, n, j)];
    }
    set_identity(n, Ainv);
    const int lwork = static_cast<int>(nn);
    int info = 0;
    dsysv_(&uplo, &n, &n, w.p, &n, piv.p, Ainv, &n, w.p + nn, &lwork, &info, 1);
    if (info < 0) return KXERR_ERROR_IN_INPUT;
    if (info > 0) return KXERR_SINGULAR_MATRIX;
    return 0;
}

int KXgetMatrixLUFactor(int m, int n, const double *A, int *P, double *L, double *U, int *info)
{
    if (!A || !L || !U) return KXERR_ILLEGAL_NULL_POINTER;
    if (m < 1 || n < 1) {
        if (info) *info = m < 1 ? -1 : -2;
        return KXERR_ERROR_IN_INPUT;
    }
    if (info) *info = 0;
    const int k = m < n ? m : n;
    Buffer<double> w;
    Buffer<int> piv;
    if (w.alloc(static_cast<uint64_t>(m) * static_cast<uint64_t>(n)) || piv.alloc(k))
        return KXERR_OUT_OF_MEMORY;
    KXgetMatrixTranspose(m, n, A, w.p);
    int st = 0;
    dgetrf_(&m, &n, w.p, &m, piv.p, &st);
    if (info) *info = st;
    if (st < 0) return KXERR_ERROR_IN_INPUT;
    if (st > 0) return KXERR_SINGULAR_MATRIX;

    for (int i = 0; i < m; ++i)
        for (int j = 0; j < k; ++j)
            L[idx(i, k, j)] = i == j ? 1.0 : (i > j ? w.p[idx(j, m, i)] : 0.0);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < n; ++j) U[idx(i, n, j)] = j >= i ? w.p[idx(j, m, i)] : 0.0;

    if (P) {
        for (int i = 0; i < k; ++i) P[i] = piv.p[i] - 1;
    } else {
        /* A = P1 P2 ... Pk L U: the last exchange acts on L first. */
        for (int i = k - 1; i >= 0; --i) {
            const int r = piv.p[i] - 1;
            if (r == i) continue;
            for (int j = 0; j < k; ++j) {
                const double t = L[idx(i, k, j)];
                L[idx(i, k, j)] = L[idx(r, k, j)];
                L[idx(r, k, j)] = t;
            }
        }
    }
    return 0;
}

int KXgetMatrixQRFactor(int m, int n, const double *A, double *Q, double *R)
{
    if (!A || !Q || !R) return KXERR_ILLEGAL_NULL_POINTER;
    if (m < 1 || n < 1) return KXERR_ERROR_IN_INPUT;
    const uint64_t lwork64 = 64 * static_cast<uint64_t>(n);
    if (lwork64 > kMaxInt) return KXERR_ERROR_IN_INPUT;
    const int k = m < n ? m : n;
    const int lwork = static_cast<int>(lwork64);
    Buffer<double> w, tau, work, row;
    if (w.alloc(static_cast<uint64_t>(m) * static_cast<uint64_t>(n)) || tau.alloc(k) ||
        work.alloc(lwork64) || row.alloc(m))
        return KXERR_OUT_OF_MEMORY;
    KXgetMatrixTranspose(m, n, A, w.p);
    int info = 0;
    dgeqrf_(&m, &n, w.p, &m, tau.p, work.p, &lwork, &info);
    if (info < 0) return KXERR_ERROR_IN_INPUT;

    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) R[idx(i, n, j)] = j >= i ? w.p[idx(j, m, i)] : 0.0;

    /* Q = H1 H2 ... Hk, Hi = I - tau_i v_i v_i', built from the right end:
     * Q := Hi Q as the rank-one update Q -= tau_i v_i (v_i' Q). */
    set_identity(m, Q);
    for (int i = k - 1; i >= 0; --i) {
        const double t = tau.p[i];
        if (t == 0.0) continue;
        const double *v = w.p + idx(i, m, 0); /* v[r] for r > i; v[i] = 1 */
        for (int c = 0; c < m; ++c) row.p[c] = Q[idx(i, m, c)];
        for (int r = i + 1; r < m; ++r) {
            const double vr = v[r];
            if (vr == 0.0) continue;
            const double *q = Q + idx(r, m, 0);
            for (int c = 0; c < m; ++c) row.p[c] += vr * q[c];
        }
        for (int c = 0; c < m; ++c) Q[idx(i, m, c)] -= t * row.p[c];
        for (int r = i + 1; r < m; ++r) {
            const double f = t * v[r];
            if (f == 0.0) continue;
            double *q = Q + idx(r, m, 0);
            for (int c = 0; c < m; ++c) q[c] -= f * row.p[c];
        }
    }
    return 0;
}

int KXgetMatrixDeterminant(int n, const double *A, double *det)
{
    if (!A || !det) return KXERR_ILLEGAL_NULL_POINTER;
    if (n < 1) return KXERR_ERROR_IN_INPUT;
    Buffer<double> w;
    Buffer<int> piv;
    if (w.alloc(square(n)) || piv.alloc(n)) return KXERR_OUT_OF_MEMORY;
    KXgetMatrixTranspose(n, n, A, w.p);
    int info = 0;
    dgetrf_(&n, &n, w.p, &n, piv.p, &info);
    if (info < 0) return KXERR_ERROR_IN_INPUT;
    if (info > 0) {
        *det = 0.0;
        return 0;
    }
    double d = 1.0;
    for (int i = 0; i < n; ++i) {
        const double u = w.p[idx(i, n, i)];
        d *= piv.p[i] != i + 1 ? -u : u;
    }
    *det = d;
    return 0;
}

int cholesky_decomposition(int n, char uplo, double *A)
{
    const char letter = swap_triangle(uplo);
    if (!letter) return -1;
    if (n < 1) return -2;
    int info = 0;
    dpotrf_(&letter, &n, A, &n, &info, 1);
    return info;
}

int KXgetMatrixCholFactor(int n, char uplo, const double *A, double *F, int *info)
{
    if (!A || !F) return KXERR_ILLEGAL_NULL_POINTER;
    int st = !swap_triangle(uplo) ? -1 : (n < 1 ? -2 : 0);
    if (st == 0) {
        std::memcpy(F, A, sizeof(double) * square(n));
        st = cholesky_decomposition(n, uplo, F);
    }
    if (info) *info = st;
    if (st < 0) return KXERR_ERROR_IN_INPUT;
    if (st > 0) return KXERR_NOT_CONVEX;
    return 0;
}

int KXgetMatrixSVDFactor(int m, int n, const double *A, double *U, double *S, double *V)
{
    if (!A || !U || !S || !V) return KXERR_ILLEGAL_NULL_POINTER;
    if (m < 1 || n < 1) return KXERR_ERROR_IN_INPUT;
    const int k = m < n ? m : n;
    Buffer<double> w;
    Buffer<int> iwork;
    if (w.alloc(static_cast<uint64_t>(m) * static_cast<uint64_t>(n)) ||
        iwork.alloc(8 * static_cast<uint64_t>(k)))
        return KXERR_OUT_OF_MEMORY;
    KXgetMatrixTranspose(m, n, A, w.p);
    const char jobz = 'A';
    double query = 0.0;
    int lwork = -1, info = 0;
    dgesdd_(&jobz, &m, &n, w.p, &m, S, U, &m, V, &n, &query, &lwork, iwork.p, &info, 1);
    if (info < 0) return KXERR_ERROR_IN_INPUT;
    if (info > 0) return KXERR_INTERNAL_ERROR;
    if (!(query >= 1.0) || query > static_cast<double>(kMaxInt)) return KXERR_ERROR_IN_INPUT;
    lwork = static_cast<int>(query);
    Buffer<double> work;
    if (work.alloc(static_cast<uint64_t>(lwork))) return KXERR_OUT_OF_MEMORY;
    dgesdd_(&jobz, &m, &n, w.p, &m, S, U, &m, V, &n, work.p, &lwork, iwork.p, &info, 1);
    if (info < 0) return KXERR_ERROR_IN_INPUT;
    if (info > 0) return KXERR_INTERNAL_ERROR;
    /* U comes column-wise: transpose in place.  V' column-wise is V row-wise. */
    for (int i = 0; i < m; ++i)
        for (int j = i + 1; j < m; ++j) {
            const double t = U[idx(i, m, j)];
            U[idx(i, m, j)] = U[idx(j, m, i)];
            U[idx(j, m, i)] = t;
        }
    return 0;
}

/* ---- triangular solves ------------------------------------------------------ */

namespace {

/* Letters of a triangular solve: null -> 2010, not accepted -> 2025. */
int check_tri_letters(const char *side, const char *uplo, const char *trans, const char *diag)
{
    if (!uplo || !trans || !diag) return KXERR_ILLEGAL_NULL_POINTER;
    if (!swap_triangle(*uplo) || !valid_trans(*trans) || !valid_diag(*diag))
        return KXERR_ERROR_IN_INPUT;
    if (side && !valid_side(*side)) return KXERR_ERROR_IN_INPUT;
    return 0;
}

int one_rhs_solve(bool left, const char *uplo, const char *trans, const char *diag, int n,
                  double alpha, const double *A, const double *b, double *x)
{
    if (!uplo || !trans || !diag || !A || !b || !x) return KXERR_ILLEGAL_NULL_POINTER;
    if (int rc = check_tri_letters(nullptr, uplo, trans, diag)) return rc;
    if (n < 1) return KXERR_ERROR_IN_INPUT;
    std::memcpy(x, b, sizeof(double) * static_cast<size_t>(n));
    const char letter = swap_triangle(*uplo);
    const int one = 1;
    if (left)
        dtrsm_("L", &letter, trans, diag, &n, &one, &alpha, A, &n, x, &n, 1, 1, 1, 1);
    else
        dtrsm_("R", &letter, trans, diag, &one, &n, &alpha, A, &n, x, &one, 1, 1, 1, 1);
    return 0;
}

}  // namespace

int KXgetMatrixFSolve(const char *uplo, const char *trans, const char *diag, int n, double alpha,
                      const double *A, const double *b, double *x)
{
    return one_rhs_solve(true, uplo, trans, diag, n, alpha, A, b, x);
}

int KXgetMatrixBSolve(const char *uplo, const char *trans, const char *diag, int n, double alpha,
                      const double *A, const double *b, double *x)
{
    return one_rhs_solve(false, uplo, trans, diag, n, alpha, A, b, x);
}

int KXgetMatrixSolve(const char *side, const char *uplo, const char *trans, const char *diag, int m,
                     int n, double alpha, const double *A, int lda, const double *B, int ldb,
                     double *X)
{
    if (!A || !B || !X) return KXERR_ILLEGAL_NULL_POINTER;
    if (m < 0 || n < 0 || ldb < (m > 1 ? m : 1)) return KXERR_ERROR_IN_INPUT;
    /* X receives B first, column by column at stride ldb, whatever follows. */
    for (int j = 0; j < n; ++j)
        std::memcpy(X + idx(j, ldb, 0), B + idx(j, ldb, 0), sizeof(double) * static_cast<size_t>(m));
    if (!side || !uplo || !trans || !diag) return KXERR_ILLEGAL_NULL_POINTER;
    if (int rc = check_tri_letters(side, uplo, trans, diag)) return rc;
    const int order = (*side == 'L' || *side == 'l') ? m : n;
    if (lda < (order > 1 ? order : 1)) return KXERR_ERROR_IN_INPUT;
    const char letter = swap_triangle(*uplo);
    dtrsm_(side, &letter, trans, diag, &m, &n, &alpha, A, &lda, X, &ldb, 1, 1, 1, 1);
    return 0;
}
