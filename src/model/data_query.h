/* Internal data queries (the exported ones are in korva.h). */
#ifndef KORVA_MODEL_DATA_QUERY_H
#define KORVA_MODEL_DATA_QUERY_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Reduced dimensions of the last solve: from the MIP record, else the
 * continuous record (integer count 0); 2009 with neither. */
int KXgetReducedDim(KXmodel model, int *n_vars, int *n_cons, int *n_nonz, int *n_int);
/* Objective coefficient of column j; 2012 for a bad j. */
int KXgetObjectivej(KXmodel model, int j, double *out);
/* Total bytes of a name pool (offset of the last name + its length + 1);
 * 0 when the pool or the offsets are absent or n is 0. */
int kxi_name_pool_bytes(const int *pos, const char *pool, int n);
/* Row-scan positions: per-column cursors and per-row entry counts; 0 or
 * 2001.  Does nothing without columns. */
int setup_Acolpos(KXmodel model);
/* Row-wise copy of the matrix (row_beg, row_col, row_val), ascending
 * columns in every row; rebuilt when stale.  0 or 2001. */
int kxi_setup_row_copy(KXmodel model);

#ifdef __cplusplus
}
#endif

#endif
