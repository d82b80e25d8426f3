/* Shared pieces of the MIP presolve loop, its pass and the driver: the
 * loop state, matrix compaction and row reclassification, and the
 * reductions the loop carries out itself. */
#ifndef KORVA_PRESOLVE_MIP_LOOP_INTERNAL_H
#define KORVA_PRESOLVE_MIP_LOOP_INTERNAL_H

#include "presolve/mip/mip_pre.h"
#include "presolve/mip/toolkit.h"

namespace mippre {

/* A result that ends a loop: 3, 4, 5 and every negative code. */
inline bool stops(int rc) { return static_cast<unsigned>(rc) > 2u; }

inline bool row_live(const lpdata *lp, int i) { return !(lp->rflag[i] & LPD_RF_REMOVED); }
inline bool is_int(const mippre_data *mip, int j) { return mip->ipdata->col2int[j] >= 0; }

/* Arguments of one loop call and its state across passes. */
struct Loop {
    mippre_data *mip;
    BandBPam *pam;
    poststack *stack;
    double *dwork;
    int *iwork;
    int level;
    double timlim;
    int max_fill;
    int prlevel;
    int *scale_changed;
    mippre_size *size;
    int first_pass;
    KXmodel model;
    lt_time start;
    int end_scan;
    int *cgraph_dirty;
    int caller_pass;
    int agg_kept;
    int agg_held;
    int singleton_repeat;
    int second_call;

    /* kept across passes */
    int any_changed = 0, pass_changed = 0, rows_stale = 0, matrix_clean = 0;
    int last_stage = -1, step_no = 0, stall_passes = 0, bt_calls = 0, elim_runs = 0;
    int dual_settled = 0, dup_first[2] = {0, 0}, dup_countdown[2] = {0, 0}, dup_period[2] = {3, 3};
    int onebin_done = 0, semibin_done = 0, bt_coef = 0;
    int max_pass = 0, tighten_seen = 0, tighten_used = 0, nint10_entry = 0, nvars_entry = 0, ncons_entry = 0;
    int m_entry = 0;

    /* pass stages */
    int simple_changed = 0, bt_nochange = 0, elim_done = 0, elim_early_at = 0, elim_round = -1, elim_mode2 = 0;
    int single_mode = 0, single_more = 0, bt_force = 0, probe_off = 0, probe_count = 0, probe_runs = 0;
    int probe_round = -1, probe_uncounted = 0, round = 0, gub_runs = 0, gub_small = 0, gub_small_mark = 0;
    int gub_done = 0, gub_after_elim = 0, gub_window = 0, gub_window_once = 0, gub_window_at = 0;
    int gub_window_reset_done = 0, gubt_runs = 0, gubt_dirty_runs = 0, cg_edges = 0, dup_ran = 0;
    int heavy_ran = 0, dup_marker = 0, dup_marker_last = 0, agg_flag = 0, agg_last = 0, sp4_hit = 0;
    int dup_more = 0, probe_aux = 0, probe_skipped_odd = 0, row_parity = 0;
    /* markers of the pass before, for the stopping rule */
    int prev_window = 0, prev_dup_marker = 0, prev_agg = 0, prev_prev_agg = 0;
    int settled_at_start = 0;
};

/* ---- compaction and classification (pass_tools.cpp) ---- */
/* Compacts acol over the live entries and rebuilds arow. */
void compact_full(Loop &L);
/* The no-compress variants, the full compaction when either fails. */
void compact_in_place(Loop &L);
/* Full reclassification: compaction, row classes over all rows, the
 * largest coefficient ratio, column classes.  0, 3, or -1 (infeasible). */
int reclassify_all(Loop &L, bool renumber);
/* Every live row reclassified on its own; class 10 rows deleted. */
void reclassify_each_row(Loop &L);
/* Rows to the front when they hold more than 500 rows and 4/3 of ncons. */
void maybe_renumber(Loop &L, int compact);
/* Integer scaling: checking mode with bit 2; a result above 2 is returned,
 * 2 sets scale_changed. */
int ints_scale(Loop &L, bool checking);
/* A size line under a tag and level bit: 0, 4 or 5. */
int size_line(Loop &L, const char *tag, int bit);
/* Run-control check: 0, 4 or 5. */
int run_control(Loop &L);

/* ---- reductions the loop carries out itself (loop_reductions.cpp) ---- */
int shift_large_lower_bounds(Loop &L, int *changed);
int scale_tiny_rows(Loop &L, int *changed);
int fix_by_column_class(Loop &L, int *fixed);
int shift_small_lower_bounds(Loop &L, int *changed);
int shift_binaries(Loop &L, int *changed);
int scan_cont_doubletons(Loop &L, int *changed);

/* ---- one pass (loop_pass.cpp) ---- */
int run_pass(Loop &L);
int simple_round(Loop &L);
/* The dual stage with the loop's flags. */
int dual_stage(Loop &L);

} // namespace mippre

#endif
