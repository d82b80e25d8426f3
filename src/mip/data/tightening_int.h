/* Shared steps of the integer bound tightening passes. */
#ifndef KORVA_MIP_DATA_TIGHTENING_INT_H
#define KORVA_MIP_DATA_TIGHTENING_INT_H

#include "mip/data/lpdata.h"

/* Fills missing right-hand sides and bounds from the model into work
 * (m + 2n doubles: rhs, lb, ub); false when they cannot be read. */
bool lpd_tight_data(lpdata *lp, KXmodel model, const double **rhs, double **lb, double **ub, double *work);

/* Writes a new integer lower (upper) bound: the row activity bounds, the
 * model (when given and modelwrite), the real array (writeback), then the
 * integer array. */
void lpd_write_int_bound(lpdata *lp, KXmodel model, int j, int k, bool upper, int value, int *ilb, int *iub,
                         double *lb, double *ub, int writeback, int modelwrite);

/* One integer column: -1 infeasible, 0 unchanged, 1 changed, 2 changed and
 * fixed (the upper change's value when both bounds move). */
int lpd_tight_int_column(lpdata *lp, KXmodel model, int j, int k, int useobj, const int *col2int, double tol,
                         double objlo, double objhi, int *ilb, int *iub, const double *rhs, double *lb, double *ub,
                         const int *colstat, int writeback, int modelwrite);

#endif
