/* The driver of one branch-and-bound solve. */
#ifndef KORVA_MIP_BNB_BNB_DRIVER_H
#define KORVA_MIP_BNB_BNB_DRIVER_H

#include "mip/bnb/bnb.h"

/* The closing procedure of a solve ended with code rc (n_int0: integer
 * columns at entry): forgives a limit when the approximate-optimality test
 * holds, settles the status and the best bound, takes every change back
 * out of the working model (bounds, rows, matrix, cut rows, parameters the
 * search wrote) and publishes the counters.  Returns rc, or the first
 * failing restore code when rc is 0. */
int bnb_close_solve(bnb *b, int rc, int n_int0);

#endif
