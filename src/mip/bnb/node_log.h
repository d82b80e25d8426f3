/* The node log of the search: the column header, one line per report
 * with the finder tag of a new incumbent, and the publishing of the
 * search's counters that goes with every report. */
#ifndef KORVA_MIP_BNB_NODE_LOG_H
#define KORVA_MIP_BNB_NODE_LOG_H

#include "mip/bnb/bnb.h"

/* One report.  kind: 1 a new incumbent (tag by code), 2 an incumbent found
 * by a heuristic inside the node loop, any other value a progress line
 * (kind counts only in the user's own search).  code: the finder code.
 * time_allowance: seconds from the start for the run-limit check, negative
 * for none.  Always 0: a stop reaches the callers through the latched stop
 * flag. */
int print_banner(bnb *b, int kind, int code, double time_allowance);
/* The node loop's line after a heuristic incumbent: print_banner(b, 2, 0,
 * -1) when an incumbent exists, else 0. */
int bnb_print_iplog(bnb *b);

#endif
