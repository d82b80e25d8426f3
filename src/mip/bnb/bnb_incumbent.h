/* Installation of candidate integer points and the MIP solution pool. */
#ifndef KORVA_MIP_BNB_BNB_INCUMBENT_H
#define KORVA_MIP_BNB_BNB_INCUMBENT_H

#include "mip/bnb/bnb.h"

/* Offers the point x (working columns, objective objval in model sense,
 * found by `where`) to the search: a better point that passes the
 * feasibility check becomes the incumbent (record, pool, callback, run
 * limits); node, when not -1, is fathomed and the tree pruned when the
 * point is installed or not better.  *err: 0, 2023, 2017, 2089 or a
 * postsolve code.  Returns the result of the reduced-cost fixing when
 * that ran, else 0. */
int bnb_update_ipsol(bnb *b, const double *x, int node, int print, int fix, int fix_mode, double objval,
                     double time_allowance, int *err, int where);
/* Keeps the rounded integer part of x in the pool: 0 or 2001. */
int bnb_store_mip_sol_pool(bnb *b, const double *x, double objval);
/* 1 when x satisfies the rows, bounds and integrality of the working model
 * within the search's tolerances (row and bound 10 x ftol x (1 + |rhs|),
 * integrality by int_tol / rel_int_tol). */
int bnb_candidate_feasible(bnb *b, const double *x);

#endif
