/* Construction and release of a simplex instance. */
#ifndef KORVA_SIMPLEX_LPINI_H
#define KORVA_SIMPLEX_LPINI_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Builds the instance of a model's LP: equation form with one slack per row,
 * costs minimised, upper-only columns negated, scaled, with its factorisation
 * engine and random generator.  NULL on failure with the code in *err. */
glp *lpini(KXmodel model, int objsense, int m, int n, double objconst, const double *c,
           const int *colbeg, const int *collen, const int *rowidx, const double *val,
           const double *rhs, const double *lower, const double *upper, const char *contype,
           int *err);

/* Copies the run settings of the model into the instance. */
int KXI_spx_param(glp *glp, int m, int n, int nzcap, int objsense, KXmodel model);
/* Allocates the arrays for the stored m, n and nzmax; 0 or 2001. */
int KXI_spx_malloc(glp *glp);
/* Scaling mode -1 becomes 1. */
void kxi_chuz_scal(glp *glp);
KXenv KXI_spx_getenv(glp *glp);
KXmodel KXI_spx_getmod(glp *glp);

/* Record {index, value} ordered by |value| ascending. */
typedef struct kxi_spidx {
    int32_t idx;
    double val;
} kxi_spidx;
int compare_sp(const void *a, const void *b);

/* Releases the instance and everything it owns; NULL is ignored. */
void freeglp(glp *glp);
/* Frees v->ind, v->val and v itself; NULL is ignored. */
void freesparsv(sparsv *v);
/* Frees the packed store owned by r[0] and then the array; NULL ignored. */
void freesparsv2(colrec *r);

/* Number of rows beyond which a row index is out of range: used by callers
 * that validate column data before handing it on. */
int kxi_check_columns(int m, int n, const int *colbeg, const int *collen, const int *rowidx,
                      int64_t *total);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_SIMPLEX_LPINI_H */
