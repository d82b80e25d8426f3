/* Services of the root analyses, the root phase, the tree tightening and
 * the cut pool that probing calls before those parts exist; their least
 * forms are weak definitions in probe_standins.cpp, replaced by the
 * owners' own. */
#ifndef KORVA_MIP_PROBE_PROBE_STANDIN_CALLS_H
#define KORVA_MIP_PROBE_PROBE_STANDIN_CALLS_H

#include "mip/analysis/analysis.h"
#include "mip/root/root.h"
struct bnb;

/* Adds one cut to the working model's pool: 1 added, 2 nothing added, -1
 * refused. */
int bnb_add_cut(bnb *b, int maxcut, int sense, int nnz, const int *ind, const double *val, double sig_tol,
                double rhs, int *count, int keep_all, double *row_rhs, int tableau, const char *tag);

#endif
