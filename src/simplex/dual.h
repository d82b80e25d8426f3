/* Dual simplex method on a simplex instance: row-wise pivot rows, dual
 * steepest-edge weights, reduced costs and dual phases, the bound-flipping
 * ratio test and the main loop. */
#ifndef KORVA_SIMPLEX_DUAL_H
#define KORVA_SIMPLEX_DUAL_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- row-wise copy (dual_rowcopy.cpp) ---- */
/* Orders every row of rowmat so that its nonbasic non-fixed entries come
 * first and counts them in nnbrow; builds the row copy when absent.
 * 0, or 2001 without memory. */
int reset_nnb(glp *glp);
/* Keeps the row prefixes exact after entering variable q (old status
 * enterstat) became basic and variable p left the basis: 0, or 1 when the
 * copy was found inconsistent (logged; the copy is left as far as it got). */
int row_update(glp *glp, int q, int p);
/* Finds the inconsistencies of the row copy: 0 when none. */
int check_row(glp *glp);
/* Row pivi of B^-1 N into alpharow (packed, nonbasic non-fixed variables
 * only, plus the fixed slacks of the touched rows when the leaving variable
 * is a fixed structural) from the row of the basis inverse in binvi;
 * row-wise over the nnbrow prefixes when 3 nzmax count < m n, else column
 * by column.  A dense binvi leaves packed (its nonzeros in increasing
 * position), the same vector in its sparse form. */
void kxi_dual_pivot_row(glp *glp);
/* 1 when the pivot row is built row-wise for count entries of binvi. */
int kxi_dual_rowwise(const glp *glp, int count);
/* Compares two doubles for sorting (NaN compares equal: 0). */
int double_comp(const void *a, const void *b);

/* ---- weights (dual_norms.cpp) ---- */
void init_dual_norm(glp *glp);
void updnorm(int r, const sparsv *pivcol, const sparsv *tau, double *dnorm, double *dwork, int m, double alpha_r,
             double beta, double droptol);
/* Test observer of the exact weights: a row whose update took the floor
 * t^2 + 1, a row updated by the formula (size: the largest magnitude among
 * the old weight and the update's terms), the pivot row whose weight was
 * set exactly, a reset of all weights (row -1).  Never set outside tests. */
enum { KXI_WT_FLOOR = 0, KXI_WT_EXACT = 1, KXI_WT_RESET = 2, KXI_WT_UPDATE = 3 };
typedef void (*kxi_dual_weight_obs)(int event, int row, double size, void *data);
void kxi_dual_set_weight_observer(kxi_dual_weight_obs fn, void *data);
void kxi_dual_weight_note(int event, int row);
void updnorm3(int r, const sparsv *pivcol, double *dnorm, int m, double alpha_r, double beta, double droptol);
void updnorm4(int r, const sparsv *pivcol, double *dnorm, int m, double alpha_r, double beta, double droptol);

/* ---- reduced costs, primal values, phases (dual_redcost.cpp) ---- */
/* Dual values from the basic costs (plus shifts while perturb is set) and
 * reduced costs of every nonbasic variable; basic ones get 0. */
int compute_redcost(glp *glp);
/* Basic values xbas = B^-1 (b - N x_N); the right-hand side counts as zero
 * in dual phase 1. */
int compute_rhs(glp *glp);
/* Basic values of the current basis (bounds and superbasics as they stand)
 * on the current factor, by basis position, into xb (m entries). */
int kxi_basic_values(glp *glp, double *xb);
/* Counts the basic positions outside their bounds by more than reps into
 * npinf and pinfsum; returns npinf. */
int compute_pinfeas(glp *glp);
/* Classifies reduced costs of the nonbasic variables for the current
 * phase (see dual_redcost.cpp). */
void compute_dinfeas(glp *glp);
/* Moves between dual phases 0, 1 and 2 from ndinf. */
void choose_dual_phase(glp *glp);
/* Value of nonbasic variable j at its status. */
double kxi_nonbasic_value(const glp *glp, int j);
/* Structural values into xsol, the scaled cost sum into tobj; returns the
 * objective in the model's units and sense. */
double kxi_true_objective(glp *glp);
/* Phase-1 values into the values of rlist (dense): B^-1 times the sum of
 * the columns listed in dinflo minus those listed in dinfup. */
int calc_rhs1_phase1(glp *glp);
/* Reduced costs along the pivot row after a basis change (statuses already
 * updated); in phases 0 and 1 dinflo/dinfup become the change lists of the
 * iteration (j entered, ~j left) and ndinf, dinfsum and the statuses of
 * boxed variables follow. */
void update_redcost(glp *glp);

/* ---- long-step ratio tests (dual_ratio_long.cpp) ---- */
/* One breakpoint of the long-step test. */
typedef struct kxi_brk {
    double key;
    double a; /* the variable's pivot-row entry as stored in alpharow */
    int32_t j;
} kxi_brk;
/* Binary heaps of breakpoints, smallest key on top (queue_*) or largest
 * (the *_max mirror): a new record moves up while it strictly beats its
 * parent; a pop sinks the last record, the right child coming up on equal
 * keys. */
void queue_insert(kxi_brk *heap, int *len, kxi_brk b);
kxi_brk queue_get_min(kxi_brk *heap, int *len);
void queue_insert_max(kxi_brk *heap, int *len, kxi_brk b);
kxi_brk queue_get_max(kxi_brk *heap, int *len);
/* Long-step tests of the dual phases on alpharow (dense 1: values by
 * variable over n + m; 0: the index list; other values give no
 * candidate).  The leaving row pivi lies delta beyond its bound (> 0 above
 * the upper bound); in phase 1 its phase-1 value in rlist and lvdir give
 * the side.  fixedleave: the leaving variable is a fixed structural, so a
 * fixed slack of the row may enter when nothing else can.  They set pivj
 * (-1 none), rowpivcoe, mrat (the exact dual step, clipped at 0, setting
 * zerostep), nrat (records queued) and, in phases 2 and 3, the nflip
 * variables to flip (kxi_dual_flips).  Phase 1 returns 2 without a
 * candidate; phases 2 and 3 return 0 and leave the verdict to the caller.
 * Phase 1 passes breakpoints while the slope of the sum of dual
 * infeasibilities stays below -ceps; phase 2 while the leaving row stays
 * infeasible beyond a breakpoint's range (dual infeasible candidates keyed
 * 0, first); phase 3 likewise in its sign form with the largest key on
 * top, stopping at any step of 0.01 bndinf or more.  In phases 1 and 2 a
 * tiny entering pivot gives way to a larger one popped before it. */
int dual_ratios_long_phase1(glp *glp, int fixedleave, int dense);
int dual_ratios_long_phase2(glp *glp, double delta, int fixedleave, int dense);
int dual_ratios_long_phase3(glp *glp, double delta, int fixedleave, int dense);
/* The test of the current phase (2, or 3 when dphase is 3) with the dense
 * flag and fixedleave taken from the instance.  0. */
int kxi_dual_ratio(glp *glp, double delta);
/* The phase-1 test likewise: 0, or 2 without a candidate. */
int kxi_dual_ratio_phase1(glp *glp);
/* Flips recorded by the last long-step test. */
const int32_t *kxi_dual_flips(const glp *glp);

/* ---- Harris ratio test (dual_ratio.cpp) ---- */
/* Harris two-pass ratio test on alpharow (no bound flips), entries taken
 * in the sign form: 0 pivj chosen, 2 no candidate or a dual ray, 1 no
 * eligible one, 3 the row is skipped or rejected for a small pivot
 * (pivi = -1). */
int kxi_dual_harris(glp *glp, double delta);
/* Pass 1: the candidates (row positions) into the first *cnt entries of
 * iscratch and the step bound theta; 0, or 2 without candidates. */
int dual_ratio1_harris(glp *glp, double delta, double *theta, int *cnt);
/* Pass 2 over those candidates (cleared again): results as for
 * kxi_dual_harris.  In the sign form a candidate's entry a is positive; an
 * entry below pvteps is a small pivot. */
int dual_ratio2_harris(glp *glp, double delta, int cnt, double theta);

/* ---- cost perturbation (dual_perturb.cpp) ---- */
/* Starts (halving *scale) or restarts the perturbation and applies it:
 * mode 1 stalling, 0 or 2 degeneracy, -1 pre-perturbation. */
void dperturb(glp *glp, double *scale, int mode);
/* Shifts of dual phases 0 to 2 on the nonbasic variables with |dj| < ceps. */
void cycpert2(glp *glp);
/* Random shift of every structural column with a finite lower bound. */
void kxi_prepert_obj(glp *glp, double *shift, double *d, double tol);

/* ---- progress checks (dual_progress.cpp) ---- */
void check_progress_phase1(glp *glp, double *dbound);
void check_progress_phase2(glp *glp, double *dbound);
/* ceps_in: the ceps of the run's entry. */
void check_progress_phase3(double ceps_in, glp *glp, double *dbound);
/* Termination check of phase 3 (every turn of the main loop): limits,
 * cutoff and, with no candidate row left, the state of the run.  0, or the
 * negative run-control result.  *unscaled and *savedscale are the loop's
 * objective-unscaling flag and factor. */
int check_terminate_phase3(double ceps_in, glp *glp, int *unscaled, double *savedscale);
/* 1 when every nonbasic variable with distinct bounds is dual feasible
 * within eps. */
int check_if_feas_ceps(const glp *glp, double eps);
/* Structural columns whose reduced cost divided by oscal violates eps;
 * 0 whenever oscal >= 1. */
int check_un_oscal_red(const glp *glp, double eps);

/* ---- main loop (dual_loop.cpp) ---- */
/* Bit of spxflags: the next dual run may start on the current factor,
 * refreshing values instead of refactorising. */
enum { KXI_SPXF_WARM = 0x200 };
int dlpini(glp *glp, int *statuses);
/* One dual iteration: 0 done or nothing to do (see ncinf and xstat),
 * 1 numerical breakdown, 2 out of memory. */
int getrow(glp *glp, int *fixedlist);
/* Entering column pivj for leaving position pivi: tau = B^-1 rho with the
 * exact weights, alpha_q = B^-1 a_q into pivcol (pivot entry kept), pivcoe,
 * and the pivot checked against pvteps and the row's rowpivcoe.  0 accepted,
 * 1 unusable on a fresh factor (reject the row), 2 refactorisation
 * requested (WFACT_NUMERR, pivj -1). */
int getcol(glp *glp);
int dsimplex(glp *glp);
int drecover(glp *glp, double *vec);
/* Final resolution of a run that ended without an error code (untrusted
 * infeasibility, shifted costs, objective, cut bounds of the single-phase
 * method, hand-over end); returns 0, or 3 after too many hand-overs. */
int kxi_dual_final(glp *glp);
/* Clears the rejection marks of leaving rows. */
void kxi_dual_unreject_rows(glp *glp);

/* After a refactorisation for reason: reduced costs, phase, values,
 * weights (reset when the basis is new, restored or, in phase 2, at the
 * phase change) and the candidate list built, merged or counted. */
void kxi_dual_recompute(glp *glp, int reason, double *dbound);
/* Mark of basis position i after its value changed: '1' inside the band,
 * else '2', lowering rhscndleft; '3' stays. */
void kxi_dual_mark_row(glp *glp, int i);
/* After a pivot in sparse selection: a merge once more than rhscndmax
 * rows were marked '2', or WFACT_MAXDMERGE when no merge is left. */
void kxi_dual_list_upkeep(glp *glp);

/* Test hook called at every refactorisation before the recomputation. */
typedef void (*kxi_dual_hook_fn)(glp *glp, void *data);
void kxi_dual_set_refact_hook(kxi_dual_hook_fn fn, void *data);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_SIMPLEX_DUAL_H */
