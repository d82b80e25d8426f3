/* The explicit LP dual: its construction, the transpose it uses, the
 * orientation chooser and the solve of a model through its dual.
 *
 * Layout of the dual of a primal with m rows and n columns (a contract the
 * dual writers and the infeasibility filter rely on): dual columns 0..m-1
 * are the primal rows in row order; then the bound columns in primal column
 * order, a lower-bound column before an upper-bound column; the n dual rows
 * are the primal columns. */
#ifndef KORVA_OPTIMIZE_DUAL_DUAL_H
#define KORVA_OPTIMIZE_DUAL_DUAL_H

#include "korva.h"
#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Row-wise copy of a column-major matrix: rowBeg (m + 1), colNdx and
 * rowVal (one per entry), each row's entries in increasing column order.
 * colLen may be NULL (columns follow each other).  0, or 2001 with nothing
 * written when the count array cannot be had. */
int makeAt(int m, int n, int nnz, const int *colBeg, const int *colLen, const int *rowNdx, const double *val,
           int *rowBeg, int *colNdx, double *rowVal);

/* Name of a bound column: prefix ("YL_" or "YU_") and the primal column's
 * name, or "X%07d" with its index when it has none. */
void dual_name_add(char *buf, size_t size, const char *prefix, const char *colName, int j);

/* Builds the explicit dual of primal into the empty model dual. */
int KXgetDualModel(KXmodel primal, KXmodel dual);

/* 1 when the model should be solved through its explicit dual. */
int KXI_choose_orient(KXmodel model, int method);

/* The chooser's rule over plain figures (the model-free part). */
typedef struct kxi_orient_shape {
    int method;          /* method asked of the solve */
    int external;        /* an outside simplex is installed */
    int prob_to_solve;   /* 0 automatic, 1 primal, 2 dual */
    int m, n;            /* rows, columns */
    const ModelStats *stats; /* densest row and column and the counts; may be NULL when m <= 2500 */
} kxi_orient_shape;
int kxi_choose_orient_shape(const kxi_orient_shape *shape);

/* Solves the model through its explicit dual and re-solves the primal from
 * the basis the dual gives. */
int KXIoptimizeDual(KXmodel model, int method, int *status);

#if defined(KORVA_TEST_HOOKS)
/* Simplex iterations of the last primal re-solve of KXIoptimizeDual
 * (-1 when none ran). */
double kxi_test_dual_resolve_iters(void);
/* Replaces the solve of the dual model (NULL restores KXoptimize). */
typedef int (*kxi_dual_solve_fn)(KXmodel dual, int method, int *status);
void kxi_test_set_dual_solve(kxi_dual_solve_fn fn);
#endif

#ifdef __cplusplus
}
#endif

#endif /* KORVA_OPTIMIZE_DUAL_DUAL_H */
