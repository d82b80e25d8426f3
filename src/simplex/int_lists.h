/* Integer columns of an instance, fractional basic integers, degenerate
 * nonbasic columns and the row-wise copy of the matrix. */
#ifndef KORVA_SIMPLEX_INT_LISTS_H
#define KORVA_SIMPLEX_INT_LISTS_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { COLF_BINARY = 0x20, COLF_GENINT = 0x40, COLF_DDEG = 0x80 };

/* Integer-variable data of a branch-and-bound state: a view into the MIP's
 * own integer data (ipdata_simplex_view fills it), never a second list. */
typedef struct kxi_ipdata {
    int nint;          /* integer columns */
    const int *cols;   /* their list */
    const int *E;      /* per integer: threshold used above 1, or NULL */
    const int *flags;  /* per column: 0x800 tiny test, 0x2000 no threshold; or NULL */
} kxi_ipdata;

int kxi_mark_int(glp *glp);
/* 1 when variable j is fractional, with the fraction measured in *w. */
int kxi_is_frac(glp *glp, int j, double *w);
int kxi_count_frac(glp *glp);
int kxi_count_frac_b(glp *glp);
int kxi_vio_list_basis_b(glp *glp, const kxi_ipdata *ip, const int *rbas, const int *cbas, const double *xbas,
                         int *list, double inttol, double relinttol, int *nslight, int *nintegral, int *nfixedvio);
void f_set_vio_list(glp *glp, int *list, int n, int k, int v);
int f_get_vio_list(glp *glp, const int *list, int n, int k);
int kxi_mark_ddeg(glp *glp, double tol);
/* Builds rowmat with cross positions between the two copies; 0, or 1 when
 * memory runs out. */
int kxi_build_rows(glp *glp);
/* Value of variable j in the current basis. */
double kxi_var_value(const glp *glp, int j);

#ifdef __cplusplus
}
#endif

#endif
