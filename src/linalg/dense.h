/* Dense linear algebra over LAPACK and BLAS: the library's internal members.
 *
 * The exported calls (include/korva.h) take matrices row by row; the
 * helpers below that work on lmat records and SparseFactor records use
 * LAPACK's column order.  No argument reaches LAPACK or BLAS unchecked.
 */
#ifndef KORVA_LINALG_DENSE_H
#define KORVA_LINALG_DENSE_H

#include "korva.h"
#include "linalg/lmat.h"
#include "linalg/sparse_kit.h"

/* Solution of A x = b, A row-wise n x n: 0, 2010, 2025, 2598, 2001. */
int KXgetMatrixSoln(int n, const double *A, const double *b, double *x);

/* C = A B, all row-wise (m x k times k x n); nothing for m <= 0 or n <= 0. */
void MMproduct(int m, int k, int n, const double *A, const double *B, double *C);

/* In-place Cholesky factor of the named triangle of a row-wise n x n
 * array: LAPACK's status, -1 for a letter other than U/L, -2 for n < 1. */
int cholesky_decomposition(int n, char uplo, double *A);

/* Upper Cholesky factor of a dense lmat (full or packed) into F.
 * status: 2 positive definite, 1 not.  0, 2010, 2025, 2029, 2015, 2001. */
int cla_FactorizeCholesky(const lmat *A, SparseFactor *F, int *status);
/* y = op(T)^-1 x and y = op(T) x with the dense triangular factor F. */
int cla_FactorFSolve(const SparseFactor *F, char uplo, char trans, double *y, const double *x);
int cla_FactorTimesVector(const SparseFactor *F, char uplo, char trans, const double *x, double *y);
/* C = op(A) op(B), A, B, C full dense lmat of one order: 0, 2010, 2025, 2029. */
int cla_LMatrixTimesLMatrix(const lmat *A, const char *transA, const lmat *B, const char *transB,
                            lmat *C);

/* Symmetric eigen-decomposition of the named triangle of a row-wise array,
 * ascending values, vector j at Z[j*n ..]: LAPACK's status, -1 for a bad
 * letter, -4 for n < 1, 2001 when work storage is not available. */
int eigen_value_decomposition(int n, char uplo, const double *A, double *w, double *Z);
/* The same from the entries on and above the diagonal whatever the letter,
 * with the caller's abstol: 0 once LAPACK has run (its status in info),
 * 2010, 2025 (n < 1), 2001, -1 for a bad letter. */
int cla_EigenVD(int n, char uplo, const double *A, double *w, double *Z, int *info, double abstol);

#endif /* KORVA_LINALG_DENSE_H */
