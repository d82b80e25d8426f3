/* The simplex engine's own LP presolve: reduction of a compact LP record,
 * postsolve of the reduced solution, and the presolve-and-solve step that
 * hands a warm start (or a reduced model) back to its caller. */
#ifndef KORVA_LPSOLVE_LP_PRESOLVE_H
#define KORVA_LPSOLVE_LP_PRESOLVE_H

#include <stdint.h>

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* LP in column form, minimised.  The input record of the presolve and the
 * reduced LP it returns; every array is owned by the record (freeblp). */
typedef struct blp {
    int32_t m;          /* rows */
    int32_t n;          /* columns */
    double *cost;       /* n */
    double objconst;    /* constant term of the objective */
    int32_t *colbeg;    /* n + 1 column starts; colbeg[n] is the nonzero count */
    int32_t *rowidx;    /* row index per nonzero */
    double *val;        /* value per nonzero */
    double *rhs;        /* m */
    double *lower;      /* n */
    double *upper;      /* n */
    int32_t *bstat;     /* n, output only: 0 both bounds finite, 1 lower
                           infinite, 2 upper infinite, 3 both */
    int32_t *rtype;     /* m: 1 <=, 0 =, -1 >=, -2 free */
} blp;

/* Settings of the presolve (taken from the model's simplex parameters). */
typedef struct prep_settings {
    double infinity;
    double feastol;
    double opttol;
    double zerotol; /* fill-in below this magnitude is dropped */
    int32_t fill;   /* bound of the substitution's fill test */
    int32_t subst;  /* non-zero: substitute implied free columns */
    int32_t dual;   /* non-zero: dual reductions */
    int32_t relax;  /* 0 keep tightened bounds, 1 relax implied upper bounds,
                       other: relax implied upper and lower bounds */
} prep_settings;

/* Postsolve information.  Record k occupies positions start[k] ..
 * start[k+1]-1: the first holds the removed column and a constant d, the
 * others a column k and a factor f; x_j = d + sum f x_k.  The maps give per
 * row and column of the LP before the presolve its reduced index (>= 0) or
 * a code: -1 empty, -2 fixed column or redundant/free row, -3 pivot row,
 * -(r+3) column substituted through row r. */
typedef struct rinfo {
    int32_t reserved;
    int32_t nrec;
    int32_t *start;  /* nrec + 1 */
    double *val;
    int32_t *ind;
    int32_t *rowmap; /* m */
    int32_t *colmap; /* n */
} rinfo;

/* Presolves lp into reduced and info (both empty on entry).  0 success
 * (reduced left empty when nothing is left to solve), 2(m+n) out of memory,
 * k > 0 an infeasible row k-1 (or a dual infeasible column k-1), -(j+1) a
 * column j with an unbounded direction or crossing bounds (or a row j whose
 * dual bounds cross).  The model is not used. */
int KXprep(KXmodel model, const blp *lp, const prep_settings *settings, blp *reduced, rinfo *info);

/* Release every array of the record, then the record; NULL is ignored. */
void freeblp(blp *record);
void freerinfo(rinfo *record);
/* Releases the arrays of an LP record and zeroes it, keeping the record. */
void kxi_blp_clear(blp *record);

/* Expresses the solution of the instance of a reduced LP in terms of the LP
 * before the presolve (m rows, n columns): basis (n + m entries, a row index
 * of the LP before the presolve for a basic variable, else a nonbasic code)
 * and primal values x (columns, then row slacks). */
void postsol(glp *glp, int m, int n, const rinfo *info, int *basis, double *x);

/* Presolves the model's LP and solves the reduced LP.  On return either
 * *solved is 1 (the outcome is final), or *basis and *values (m + n
 * entries, owned by the caller) hold the warm start of the full LP, or,
 * when output is not NULL, *output is the reduced LP as a model. */
int prepOptimize(KXmodel model, int method, int **basis, double **values, int *solved, int *state,
                 KXmodel *output);

#if defined(KORVA_TEST_HOOKS)
/* Test builds: replaces the presolve that prepOptimize calls (NULL: the
 * real one). */
typedef int (*kxi_prep_fn)(KXmodel model, const blp *lp, const prep_settings *settings, blp *reduced,
                           rinfo *info);
void kxi_test_set_prep(kxi_prep_fn fn);
#endif

#ifdef __cplusplus
}
#endif

#endif
