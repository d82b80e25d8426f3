/* The driver of one branch-and-bound solve. */
#ifndef KORVA_MIP_BNB_BNB_DRIVER_H
#define KORVA_MIP_BNB_BNB_DRIVER_H

#include "mip/bnb/bnb.h"

/* One branch-and-bound solve of the model held in a record filled by
 * bnb_load (the caller sets sub_search first): the root phase, the tree
 * search (top is handed to the node loop: 1 for the user's own MIP, 0 for
 * an internal sub-MIP) and the closing procedure.  Returns 0 or an error
 * code; the incumbent, status, best bound and counters are in the working
 * model's MIP solution record and the solution pool. */
int bnb_solve(bnb *b, int top);

/* Seeds the pseudocosts of the integer columns from the reduced costs of
 * the node solution; observation counts 0, last observations none.  0. */
int bnb_init_Pseudo_cost(bnb *b);

/* The closing procedure of a solve ended with code rc (n_int0: integer
 * columns at entry): forgives a limit when the approximate-optimality test
 * holds, settles the status and the best bound, takes every change back
 * out of the working model (bounds, rows, matrix, cut rows, parameters the
 * search wrote) and publishes the counters.  Returns rc, or the first
 * failing restore code when rc is 0. */
int bnb_close_solve(bnb *b, int rc, int n_int0);
/* The closing's last step alone: the working model back as before (bounds,
 * rows, cut rows, parameters, start point) and the counters published.
 * Returns rc, or the first failing restore code when rc is 0. */
int bnb_close_last_step(bnb *b, int rc);
/* Gives the working model back the start point it had at the solve's
 * entry, when the root phase kept it; nothing otherwise. */
void bnb_restore_start_point(bnb *b);

#endif
