/* Services of the root analyses, the root phase, the tree tightening and
 * the cut pool that probing calls before those parts exist; their least
 * forms are weak definitions in probe_standins.cpp, replaced by the
 * owners' own. */
#ifndef KORVA_MIP_PROBE_PROBE_STANDIN_CALLS_H
#define KORVA_MIP_PROBE_PROBE_STANDIN_CALLS_H

#include "mip/analysis/analysis.h"
struct bnb;

/* Fixing at the top from fixed column j through its GUB and plant-location
 * rows: the number of fixings, -1 when infeasible. */
int bnb_fixe_on_int_j_top(int j, bnb *b, int *queue, int *ilb_copy, int *iub_copy);
/* Adds one cut to the working model's pool: 1 added, 2 nothing added, -1
 * refused. */
int bnb_add_cut(bnb *b, int maxcut, int sense, int nnz, const int *ind, const double *val, double sig_tol,
                double rhs, int *count, int keep_all, double *row_rhs, int tableau, const char *tag);

#endif
