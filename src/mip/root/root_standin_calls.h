/* Services of other parts of the MIP engine that the root phase calls
 * before those parts exist; their least forms are weak definitions in
 * root_standins.cpp, replaced by the owners' own.  None claims a result:
 * they find nothing, change nothing, or do exactly the move asked for. */
#ifndef KORVA_MIP_ROOT_ROOT_STANDIN_CALLS_H
#define KORVA_MIP_ROOT_ROOT_STANDIN_CALLS_H

#include "mip/analysis/analysis.h"

struct bnb;

/* ---- tree tightening ---- */

/* ---- cut driver ---- */
/* Marks the columns integral in every solution; the number of continuous
 * ones found: 0, nothing marked, round_rows not allocated. */
int bnb_find_ints(bnb *b, int *var_mark, int *cont_count, double *work, double eps);

/* ---- heuristics and small solvers ---- */
/* Puts into the working model the integer bounds that differ between the
 * old and the new arrays (per integer position); the model's code. */
int bnb_apply_int_bounds(bnb *b, const int *old_lb, const int *old_ub, const int *new_lb, const int *new_ub,
                         double *work);
/* Block priorities: writes none, 0. */
int bnb_find_bloks_priority(bnb *b, int *prio, int *iwork, double *dwork, int ilen, int dlen);

#endif
