/* Dense eigenvalue calls: the symmetric problem through the relatively
 * robust representations driver, the general one through the QR
 * algorithm. */
#include <cmath>
#include <cstring>

#include "linalg/dense.h"
#include "linalg/dense_util.h"
#include "linalg/lapack_calls.h"

using namespace korva_dense;

namespace {

constexpr double kRealTol = 2.220446049250313e-16;

/* dsyevr on the column-wise n x n array a (destroyed), letter = the
 * column-wise triangle.  0, or 2025 / 2001 before LAPACK runs; *status is
 * LAPACK's. */
int run_dsyevr(int n, char letter, double *a, double *w, double *Z, double abstol, int *status)
{
    const uint64_t lwork64 = 134 * static_cast<uint64_t>(n);
    const uint64_t liwork64 = 100 * static_cast<uint64_t>(n);
    if (lwork64 > kMaxInt || liwork64 > kMaxInt) return KXERR_ERROR_IN_INPUT;
    Buffer<int> isuppz, iwork;
    Buffer<double> work;
    if (isuppz.alloc(2 * static_cast<uint64_t>(n)) || work.alloc(lwork64) || iwork.alloc(liwork64))
        return KXERR_OUT_OF_MEMORY;
    const int lwork = static_cast<int>(lwork64), liwork = static_cast<int>(liwork64);
    const double vl = 0.0, vu = 0.0;
    const int il = 1, iu = n;
    int found = 0;
    dsyevr_("V", "A", &letter, &n, a, &n, &vl, &vu, &il, &iu, &abstol, &found, w, Z, &n, isuppz.p,
            work.p, &lwork, iwork.p, &liwork, status, 1, 1, 1);
    return 0;
}

/* Copies the named triangle of the row-wise array into a zeroed work array
 * at the same positions; returns the column-wise letter or 0. */
char copy_triangle(int n, char uplo, const double *A, double *a)
{
    const char letter = swap_triangle(uplo);
    if (!letter) return 0;
    std::memset(a, 0, sizeof(double) * square(n));
    const bool upper = letter == 'L';
    for (int i = 0; i < n; ++i) {
        const int j0 = upper ? i : 0, j1 = upper ? n : i + 1;
        std::memcpy(a + idx(i, n, j0), A + idx(i, n, j0), sizeof(double) * static_cast<size_t>(j1 - j0));
    }
    return letter;
}

/* Symmetric worker: -1 bad letter, -4 n < 1, 2001 no memory, else 0 with
 * LAPACK's status in *status. */
int symmetric_worker(int n, char uplo, const double *A, double *w, double *Z, int *status)
{
    *status = 0;
    if (!swap_triangle(uplo)) return -1;
    if (n < 1) return -4;
    Buffer<double> a;
    if (a.alloc(square(n))) return KXERR_OUT_OF_MEMORY;
    const char letter = copy_triangle(n, uplo, A, a.p);
    return run_dsyevr(n, letter, a.p, w, Z, 0.0, status);
}

}  // namespace

int eigen_value_decomposition(int n, char uplo, const double *A, double *w, double *Z)
{
    int status = 0;
    const int rc = symmetric_worker(n, uplo, A, w, Z, &status);
    return rc ? rc : status;
}

int KXgetEigs(int n, char uplo, const double *A, double *w, double *Z, int *info)
{
    if (!A || !w || !Z) return KXERR_ILLEGAL_NULL_POINTER;
    int status = 0;
    const int rc = symmetric_worker(n, uplo, A, w, Z, &status);
    if (rc == KXERR_OUT_OF_MEMORY) return rc;
    if (rc == KXERR_ERROR_IN_INPUT) status = -4;
    else if (rc) status = rc; /* -1 letter, -4 order */
    if (info) *info = status;
    if (status < 0) return KXERR_ERROR_IN_INPUT;
    if (status > 0) return KXERR_INTERNAL_ERROR;
    return 0;
}

int cla_EigenVD(int n, char uplo, const double *A, double *w, double *Z, int *info, double abstol)
{
    if (!A || !w || !Z) return KXERR_ILLEGAL_NULL_POINTER;
    char letter = 0;
    if (uplo == 'U' || uplo == 'u') letter = 'L';
    else if (uplo == 'L' || uplo == 'l') letter = 'U';
    else return -1;
    if (n < 1) return KXERR_ERROR_IN_INPUT;
    Buffer<double> a;
    if (a.alloc(square(n))) return KXERR_OUT_OF_MEMORY;
    std::memset(a.p, 0, sizeof(double) * square(n));
    /* Either letter reads the entries on and above the diagonal. */
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j) {
            if (letter == 'L') a.p[idx(i, n, j)] = A[idx(i, n, j)];
            else a.p[idx(j, n, i)] = A[idx(i, n, j)];
        }
    int status = 0;
    if (int rc = run_dsyevr(n, letter, a.p, w, Z, abstol, &status)) return rc;
    if (info) *info = status;
    return 0;
}

int KXcalcSVDDense(char uplo, int n, const double *A, double *w, double *Z, int *info, double abstol)
{
    if (!A || !w || !Z) return KXERR_ILLEGAL_NULL_POINTER;
    return cla_EigenVD(n, uplo, A, w, Z, info, abstol);
}

namespace {

/* LAPACK packs a complex pair's vector as real part in block i and
 * imaginary part in block i+1; spread it over the real and imaginary
 * arrays (the conjugate goes to block i+1). */
void split_vectors(int n, const double *WI, double *re, double *im)
{
    const size_t un = static_cast<size_t>(n);
    for (int i = 0; i < n;) {
        double *ri = re + idx(i, n, 0), *ii = im + idx(i, n, 0);
        if (std::fabs(WI[i]) <= kRealTol || i + 1 >= n) {
            std::memset(ii, 0, sizeof(double) * un);
            i += 1;
            continue;
        }
        double *rj = ri + un, *ij = ii + un;
        for (size_t r = 0; r < un; ++r) {
            ii[r] = rj[r];
            ij[r] = -rj[r];
            rj[r] = ri[r];
        }
        i += 2;
    }
}

}  // namespace

int KXgetEigg(int n, char job, const double *A, double *WR, double *WI, double *VRr, double *VRi,
              double *VLr, double *VLi)
{
    if (!A || !WR || !WI) return KXERR_ERROR_IN_INPUT;
    const bool left = job == 'L' || job == 'B';
    const bool right = job == 'R' || job == 'B';
    if ((left && (!VLr || !VLi)) || (right && (!VRr || !VRi))) return KXERR_ERROR_IN_INPUT;
    if (n < 1) return KXERR_ERROR_IN_INPUT;
    const uint64_t lwork64 = 8 * static_cast<uint64_t>(n);
    if (lwork64 > kMaxInt) return KXERR_ERROR_IN_INPUT;
    Buffer<double> a, work;
    if (a.alloc(square(n)) || work.alloc(lwork64)) return KXERR_OUT_OF_MEMORY;
    KXgetMatrixTranspose(n, n, A, a.p);
    const int lwork = static_cast<int>(lwork64);
    double dummy = 0.0;
    int info = 0;
    dgeev_(left ? "V" : "N", right ? "V" : "N", &n, a.p, &n, WR, WI, left ? VLr : &dummy, &n,
           right ? VRr : &dummy, &n, work.p, &lwork, &info, 1, 1);
    if (info < 0) return KXERR_ERROR_IN_INPUT;
    if (info > 0) return KXERR_INTERNAL_ERROR;
    if (right) split_vectors(n, WI, VRr, VRi);
    if (left) split_vectors(n, WI, VLr, VLi);
    return 0;
}
