/* Sparse L·D·L' of the sparse kit: exact minimum-degree ordering with the
 * pattern of L, the factorisation of a symmetric matrix that never fails on
 * a bad pivot, and products and solves with the square-root factor. */
#ifndef KORVA_LINALG_SPARSE_LDL_H
#define KORVA_LINALG_SPARSE_LDL_H

#include "korva.h"
#include "linalg/sparse_kit.h"

struct lmat;

/* Orders the symmetric pattern held in f (both triangles, each column with
 * its diagonal) and lays out the pattern of L, densefrom and snode; val is
 * allocated.  0 or 2001. */
int KXI_MinimumDegreeHeuristic(SparseFactor *f);

/* Orders and factorises the symmetric matrix A (n vectors, at least its
 * lower triangle) into the fresh record f; type: 2 positive definite, 4
 * semidefinite (pivots replaced), 1 not positive semidefinite.  model: only
 * for its log (may be NULL). */
int setup_factor_Q(KXmodel model, SparseFactor *f, struct lmat *A, int n, int *type);
int SparseFactor_CholeskyFactor(SparseFactor *f, int *indefinite, int *ndependent, double tol);
int SparseFactor_FSolve3(SparseFactor *f, double *y, const double *b);
int SparseFactor_TimesDensearray2(SparseFactor *f, const double *x, double *y);
int SparseFactor_TimesDensearray(SparseFactor *f, const double *x, double *y);

#endif
