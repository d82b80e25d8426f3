/* Products with quadratic and basis matrices, and the names of the
 * quadratic type codes. */
#ifndef KORVA_LINALG_QC_EIGEN_H
#define KORVA_LINALG_QC_EIGEN_H

#include "korva.h"

struct glp;

/* Name of a type code for log lines ("indefinite" for 0, 1 and unknown). */
const char *kxi_qtype(int code);

/* y = Q x for the symmetric Q of a term list (an off-diagonal term acts as
 * Q_ij and Q_ji); work holds 4n ints of scratch.  0. */
int cla_CalcQx(int nterms, const double *coef, const int *index1, const int *index2, int n, const double *x,
               double *y, int *work);
/* x'Q x reading x[offset + index]; also stored in *out when given. */
double cla_CalcxQx(int nterms, const double *coef, const int *index1, const int *index2, int n,
                   const double *x, double *out, int *work, int offset);
/* y = Q x for quadratic row position p of the model: 0, 2010, 2077, 2012
 * (p outside the row list), 2001. */
int kxi_calc_Qx(KXmodel model, int p, const double *x, double *y);
/* y = B x, column k of B the column of the variable basic in position k. */
int kxi_calc_Bx(const struct glp *g, const double *x, double *y);

#if defined(KORVA_TEST_HOOKS)
/* ncv of the last eigen call on this thread after its defaults. */
extern thread_local int kxi_test_eigs_ncv;
#endif

#endif /* KORVA_LINALG_QC_EIGEN_H */
