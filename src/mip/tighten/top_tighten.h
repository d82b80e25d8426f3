/* Bound reasoning at the top of the tree and around trials: propagation of
 * a trial change with its exact undo, dual bound tightening, the top
 * bound-tightening loop, the row-dual steps on switch rows and the
 * reduced-cost fixing at the top.
 *
 * Results: -1 (negative) for a proven infeasibility, else a change flag or
 * count as each routine says.  None of them logs. */
#ifndef KORVA_MIP_TIGHTEN_TOP_TIGHTEN_H
#define KORVA_MIP_TIGHTEN_TOP_TIGHTEN_H

#include "mip/bnb/bnb.h"

/* ---- propagation of a trial and its undo ----
 *
 * Mark area (optional, L ints): slots [0, nint) the conflict-graph queue
 * (callers reuse them as the restore's index buffer); [nint, nint + n)
 * column marks (0 free, 1 conflict-graph fixing done, -1 other part);
 * [nint + n, nint + n + m) row marks for the all-rows test.  Each area is
 * used only when L covers it.  col: the column just fixed, or -1.
 * saved_lo / saved_up: integer bounds before the trial, or NULL.  lb, ub:
 * real bounds for the propagation and the row test.  Works on the integer
 * bounds and the row activity bounds only; never on the working model.
 * nfix receives the fixings found.  Negative: infeasible; 1 changed (or 11
 * passes made); 0 nothing. */
int bnb_bound_tighting(bnb *b, int *nfix, int *mark, int L, int col, int *saved_lo, int *saved_up, double *lb,
                       double *ub);

/* Puts saved integer bounds (per integer position) back with the row
 * activity bounds; with push also into the working model, in one call per
 * side when both buffers (nint each) are given.  The real bound arrays are
 * not touched. */
void bnb_restore_int_bounds(bnb *b, const int *saved_lo, const int *saved_up, int *index_buffer, double *value_buffer,
                            int push);

/* ---- dual bound tightening ----
 *
 * Objective- and lock-based fixings and bounds of the columns at the top.
 * row_words: rows marked 1 or more are inactive.  scratch holds at least
 * m + n + nint ints (else nothing happens); lo, up the working real
 * bounds; continuous runs the pass over continuous columns, mirror copies
 * integer changes into lo and up.  status: 1 when an integer column
 * changed.  1 when any bound changed, else 0. */
int bnb_dual_bound_tighting(bnb *b, const int *row_words, int *scratch, int scratch_size, double *lo, double *up,
                            const double *rhs, int *status, int continuous, int mirror);

/* ---- top bound-tightening loop ----
 *
 * Tightens the top bounds by every argument until nothing changes and
 * writes them back to the column bounds and the working model.  mark 1
 * (from the reduced-cost fixing) marks the integer columns it fixed or
 * tightened.  -1 infeasible, 1 changed, 0 nothing. */
int bound_tighing(bnb *b, int mark);

/* ---- row-dual steps on switch rows (parts of the reduced-cost fixing) ----
 *
 * gap: top gap; r: fixing ratio (> 0); both need a cutoff.  The link step
 * answers the number of threshold coefficients rewritten; the switch-row
 * step the number of integer upper bounds tightened; the row checks the
 * bounds tightened, or -1 when a row proves the top infeasible. */
int top_dual_sc_links(bnb *b, double gap, double r);
int top_dual_switch_rows(bnb *b, double gap, double r);
int top_dual_row_checks(bnb *b, double gap, double r);

/* ---- reduced-cost fixing at the top ----
 *
 * mode 0: fixing steps only (never fathoms, never compresses); 1 also the
 * tightening loop; above 1 the loop only after counted changes.  fathomed
 * (optional) becomes 1 when a node on the way back was fathomed.  -1 when
 * the top is infeasible, else the counted changes. */
int bnb_rec_cost_fixing_ini(bnb *b, int mode, int *fathomed);

#if defined(KORVA_TEST_HOOKS)
/* Calls of the row-wise integer tightening made by bnb_bound_tighting and
 * of the objective transfer made by bound_tighing (test builds). */
struct kxi_top_calls {
    int row_tighing;
    int obj_transfer;
};
kxi_top_calls *kxi_test_top_calls(void);
#endif

#endif
