/* The root phase of the search: everything before the first branching.
 * The root relaxation is solved and judged, the top problem is shrunk by
 * probing and bound tightening, and exact methods, heuristics and cut
 * rounds get their chance before the tree search. */
#ifndef KORVA_MIP_ROOT_ROOT_PHASE_H
#define KORVA_MIP_ROOT_ROOT_PHASE_H

#include "mip/bnb/bnb.h"

/* How the root phase hands over to the driver (its *finished). */
enum {
    ROOT_SEARCH = 0,      /* the tree search follows */
    ROOT_CLOSE = 1,       /* the closing procedure with the returned code */
    ROOT_CLOSE_LAST = 2,  /* only the closing's last step: no status settlement, no log line */
    ROOT_RETURN = 3       /* return the code as it is: the model is already restored */
};

/* Verdicts of check_lpstatus. */
enum {
    TOP_SOLVED = 1,       /* solved and loaded: the search goes on */
    TOP_FINISHED = -1,    /* infeasible, cut off, integral, or the bound update failed */
    TOP_STOPPED = -2,     /* an error or a limit: *err holds it */
    TOP_UNBOUNDED = -3,
    TOP_UNUSABLE = -4     /* the relaxation gave nothing the search can use */
};

/* Judges the status of a solve of the top relaxation (the node LP solve's
 * lp_status, or an error code in its place).  first_solve: 1 for the root
 * solve, which also installs an integral root point or runs the root
 * set-up.  *err receives the error code (0 on entry); buf is the message
 * buffer of the log lines.  Returns one of the verdicts above. */
int check_lpstatus(bnb *b, int lp_status, int first_solve, int *err, char *buf);

/* Re-solves the top relaxation after the top problem changed, judges it,
 * installs an integral answer, tries rounding on a fractional one and
 * refreshes the top data.  1 when the top phase is finished, else 0; *err
 * may hold a code either way. */
int do_top_optimize(bnb *b, int *err, char *buf);

/* Shrinks the top problem in passes of probing, bound tightening,
 * re-solves and reduced-cost fixing, at most max_passes + 1 of them.
 * first_setup bit 0x1: refresh the top data, fix by reduced costs and try
 * the whole-problem enumeration in the first pass.  1 when the top phase
 * is finished (the caller ends the solve), 0 when the search goes on;
 * *err holds any error code. */
int do_probe_bound_loop(bnb *b, int max_passes, int first_setup, int *err, char *buf);

/* The root phase, from the driver's entry to the start of the tree
 * search.  *finished tells the driver what follows (ROOT_*); the result is
 * the code of the closing or of the return. */
int bnb_solve_root(bnb *b, int *finished);

#endif
