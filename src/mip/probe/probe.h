/* Probing at the top of the tree: the probing pass over fractional integer
 * columns and tight GUB rows, the slack probing of GUB inequality rows, and
 * what the pass leaves behind (fixings, common bounds, conflict-graph
 * edges, GUB rows made equations or dropped, lifting records and
 * disaggregation cuts).
 *
 * Every conclusion holds for every solution better than the cutoff: a trial
 * changes the live integer bounds and a scratch copy of the continuous
 * bounds, propagates, and is undone; only what holds in every outcome is
 * written to the saved and working bounds and to the LP model. */
#ifndef KORVA_MIP_PROBE_PROBE_H
#define KORVA_MIP_PROBE_PROBE_H

#include <stdint.h>

#include "mip/bnb/bnb.h"
#include "mip/tighten/tighten.h"

/* Bit of the second row flag word (lpdata.rnl): the row's slack was probed. */
enum { LPD_RNL_SLACK_PROBED = 0x200 };

/* Row flag bit of a row proved tight (lpdata.rflag), and of a row dropped
 * by probing. */
enum { PROBE_RF_TIGHT = LPD_RF_ASEQ, PROBE_RF_DROPPED = LPD_RF_REMOVED };

/* Column flag bit (lpdata.cflag) of a column probed or examined by probing. */
enum { PROBE_CF_PROBED = 0x4 };

/* One candidate of the probing pass (the record compare_if_sort2 orders). */
struct probe_cand {
    int32_t col;
    float s1; /* row score */
    float s2; /* distance of the LP value to the nearest integer */
};

/* Lifting records are the lifting entries of the tree tightening
 * (lift_entry, mip/tighten/tighten.h): the trial column and the row (one
 * 64-bit key, row in the high half), then (s, 0) after a one trial and
 * (-s, -s) after a zero trial, s the row's least slack under the trial. */

/* An implied bound: when binary `bin` takes the value given by `comp`
 * (1: bin = 1, 0: bin = 0), column `col` is bounded below (kind 1) or above
 * (kind 0) by `bound`. 24 bytes. */
struct disagg_rec {
    int32_t bin;
    int32_t col;
    int32_t comp;
    int32_t kind;
    double bound;
};

/* Probing pass at the top of the tree.  top 0 (or probing off in the tree
 * presolve level) only copies the working fixings into the LP model.
 * again marks a repeated pass, resolve lets the pass re-solve the LP after
 * it changed bounds or rows, spare is not read.  nfix receives the number
 * of bound changes, -1 when the pass proved the problem infeasible (the
 * result is then 1), 0 when it stopped on time or interruption; err 2017,
 * 2023 or a work-area code; lpstatus (optional) the status of the last
 * re-solve (-1 none).  Result: 0 nothing changed (always when err is set),
 * 1 bounds changed or infeasibility proved, 2 rows changed. */
int bnb_do_probe(bnb *b, int top, int again, int resolve, int spare, int *nfix, int *err, int *lpstatus);

/* Slack probing of the GUB inequality rows: rows whose free members cannot
 * all be at their zero literal become equations, GUB rows contained in
 * another are dropped.  saved_lower/saved_upper are the pass's saved
 * integer bounds (every trial is undone to them); row_marks (optional, one
 * per row) 1 for a row probed without result, 0 for a row proved tight.
 * err receives 2017 or 2023 when the time check stops the work.  The
 * number of rows changed, 0 when stopped. */
int do_probe_slacks(bnb *b, int *saved_lower, int *saved_upper, int again, int *row_marks, int *err);

/* Releases what probing keeps in the record (the objective-gain estimates). */
void bnb_probe_release(bnb *b);

#if defined(KORVA_TEST_HOOKS)
/* Replaces the cut pool for the disaggregation cuts of probing in test
 * builds (NULL: the pool): the two-term cut and its answer (1 added). */
typedef int (*kxi_probe_cut_fn)(bnb *b, int sense, const int *ind, const double *val, double rhs);
void kxi_test_probe_cut_hook(kxi_probe_cut_fn fn);
#endif

#endif
