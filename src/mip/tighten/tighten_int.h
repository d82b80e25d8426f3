/* Phases of one integer tightening pass, shared inside the module. */
#ifndef KORVA_MIP_TIGHTEN_TIGHTEN_INT_H
#define KORVA_MIP_TIGHTEN_TIGHTEN_INT_H

#include "mip/bnb/bnb.h"

/* Where a pass records its changes: the node index (-1 top), the caller's
 * pointer to it and the marker arrays. */
struct tighten_at {
    int cur;
    node *curnode;
    int *markers_a, *markers_b;
    double *lb, *ub;
    int hint_ok;
    bool has_cutoff = false; /* the objective bound of the implied bounds */
    double cutoff = 0.0;     /* model sense */
};

/* The bounds the rows (and the cutoff) imply for free integer position k,
 * rounded with the pass's tolerance and snapped to the column's
 * congruence, recorded where at says.  1 when a bound moved, 0 when none,
 * -1 when the new bounds cross (nothing recorded). */
int tighten_int_column(bnb *b, tighten_at &at, int k, int *counter);

/* One bound of integer position k (column j) through the tree-recorded
 * bound changes; the pass's counter follows their rules. */
void tighten_raise_lb(bnb *b, tighten_at &at, int k, int j, int newlb, int *counter);
void tighten_lower_ub(bnb *b, tighten_at &at, int k, int j, int newub, int *counter);

/* Dual reductions on the active rows the row test left (row_flags);
 * col_work holds n + m ints. */
void tighten_dual_reductions(bnb *b, tighten_at &at, const int *row_flags, int *col_work, const double *rhs,
                             int *counter);

/* Equality rows of classes 25 and 36: knapsack shifts and congruences.
 * Adds to *counter; -1 in *counter when a bound would cross. */
void tighten_equality_rows(bnb *b, tighten_at &at, const double *rhs, const double *list, int *counter);

#endif
