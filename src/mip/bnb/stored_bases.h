/* Stored bases of the nodes: the working model's basis kept in the basis
 * pool under a node, loaded back before the node's LP, and released. */
#ifndef KORVA_MIP_BNB_STORED_BASES_H
#define KORVA_MIP_BNB_STORED_BASES_H

#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_calls.h"

/* Stores the working model's current basis in the pool under node (a
 * negative node stores without attaching the slot).  stat_buf: n + m +
 * cuts ints of work.  The slot, or -1 when nothing was stored; the node's
 * slot index becomes the result. */
int bnb_storebasic_pool(bnb *b, int node, int *stat_buf);
/* Loads node's stored basis into the working model, adjusted to the
 * current bounds.  bound_work (or NULL): pushes the pending bound changes
 * first.  rows_out (or NULL): the row count stored with the basis, -1 when
 * the slack-counter check changed the cut rows.  check_first: the check may
 * also make long-slack cuts inactive.  0, the code of a failing bound push
 * or basis load, or the positive number of cuts made active again. */
int bnb_loadbasic_pool(bnb *b, int node, int *stat_buf, double *bound_work, int *rows_out, int check_first);

#endif
