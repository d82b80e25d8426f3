/* Primal simplex method on a simplex instance: start basis, reduced costs
 * and basic values, pricing, the two-pass ratio test, the value and basis
 * update and the main loop with its phase-1 (infeasibility costs) and
 * phase-2 passes. */
#ifndef KORVA_SIMPLEX_PRIMAL_H
#define KORVA_SIMPLEX_PRIMAL_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- values, duals and reduced costs (primal_iter.cpp) ---- */
/* Basic values xbas = B^-1 (b - N x_N). */
int pdrhs(glp *glp);
/* Counts the basic positions outside their bounds by more than reps into
 * npinf, pinfsum and pinfmax; returns npinf. */
int pcalcstat_pinf(glp *glp);
/* Entering column by the largest infeasible reduced cost over the reduced
 * costs in dj (a random candidate after 50 zero steps); pivj -1 when none
 * is left.  Sets rdc. */
void kxi_primal_price_full(glp *glp);
/* Entering column alpha = B^-1 a_j into pivcol (negated when the variable
 * decreases: pivdir 1), with the accuracy check of the first column after
 * a factorisation.  0 ready, -1 rejected, else the solve's error. */
int pgetcol(glp *glp, int j);
/* Two-pass ratio test over pivcol: pivi the leaving position, -1 for a bound
 * flip of the entering variable, -2 unbounded in phase 2, -3 no blocking
 * row in phase 1; mrat the step. */
int pchuzr2(glp *glp);
/* Moves the basic values by the step and exchanges the basis (or flips the
 * entering variable); 0, 1 refactorisation wanted, 2 out of memory,
 * 3 numerical difficulty.  A pivot element below pvteps is taken on a fresh
 * factorisation (with a warning and a stricter LU threshold); with updates
 * held nothing is changed and WFACT_NUMERR is requested (result 1). */
int ppivot(glp *glp);
/* Moves the crossed bound of the basic variable at position i so that it
 * lies within reps of its value (shift bookkeeping as for a degenerate
 * step); nothing for a variable within its bounds or free. */
void kxi_primal_hold_feasible(glp *glp, int i);
/* Nonbasic status a basic variable takes when it leaves at its position
 * with letter s, pivot entry a (negative: it grows) and the ratio test's
 * step mrat: -1, -2, -4 (fixed), -3 only for a free variable. */
int kxi_primal_leave_status(const glp *glp, double a, char s, int v);
/* New status of pivj after a bound swing (a shifted bound it leaves is put
 * back); pivj -1 and nothing changed when the variable already sits at the
 * bound the swing would put it on.  enterstat keeps the old status. */
void kxi_spx_ppivot_swing(glp *glp);

/* ---- duals and reduced costs (primal_duals.cpp) ---- */
/* Dual tolerance of the pricing tests: ceps, times oscal when oscaleps is
 * set, times bigM while basic variables are infeasible. */
double kxi_primal_dual_tol(const glp *glp);
/* Duals ydual = B^-T c_B for the composite costs (the true cost, less bigM
 * below the lower bound, plus bigM above the upper bound), or the pending
 * change in binvi added when ystate is 2; ystate 1 after. */
int pddual(glp *glp);
/* Pending change of the duals after a basis change: rho = B^-T bvec for the
 * cost changes listed in bvec (by basis position) into binvi, ystate 1
 * becomes 2; under reference weights also the pivot row for the reduced-cost
 * update.  When only the pivot position's cost changed and the weight update
 * left its pivot row, both are scaled from that row without a solve.  0, or
 * the solve's error. */
int pupdual(glp *glp);
int ppdual(glp *glp);
/* Every reduced cost from the duals y (0 for basic and fixed variables),
 * the dual infeasibilities into *ndinf; clears every rejection. */
int pdrdc(glp *glp, int n, int m, const double *cost, const colrec *col, const int *cbas, double ceps, double *dj,
          const double *y, int *ndinf);
/* Duals and reduced costs of the composite objective, with ndinf, dinfsum
 * and dinfmax at the dual tolerance. */
int pcalcrdc(glp *glp);
/* 1 when no nonbasic variable can reduce the sum of infeasibilities (the
 * duals of the pure infeasibility costs are feasible), 0 otherwise, -1 when
 * the solve failed. */
int kxi_primal_phase1_dual_feasible(glp *glp);
/* End-of-run sanity warnings for a final status. */
int kxi_psanity(glp *glp);
/* Duals of the current basis for cost, reduced costs into dj, the dual
 * infeasibilities into *ndinf. */
int kxi_calc_dual(glp *glp, double *dj, const double *cost, int *ndinf);
/* Order of two zero-reduced-cost list nodes by variable index. */
int kxi_sort_djlist(const void *a, const void *b);
/* Writes the zero-reduced-cost list. */
void kxi_disp_djnul(glp *glp);

/* ---- pricing step (primal_getpj.cpp) ---- */
/* Entering column, its column and row with the rejections of one call:
 * on 0 the step is ready in pivj/pivi (pivi -1 a bound swing, -2 no pivot)
 * unless a refactorisation was requested or xstat set; 1 unbounded or
 * infeasible, 2 switch, 3 bigM raised (price again), a negative value the
 * column solve's error negated. */
int pgetpj(glp *glp);
/* Lifts every rejection mark of the call; the count of restored variables
 * still dual infeasible. */
int prestore_rejlist(glp *glp, int nrej);

/* ---- start (primal_init.cpp) ---- */
/* Start of a run: run state, pricing thresholds, the given basis (cbas
 * form) or the crash basis, the factorisation request.  0, or 1 on
 * failure. */
int plpini(glp *glp, int *statuses);
/* Crash basis from the all-slack basis: bound flips, singletons into
 * equality rows, triangular crash.  0, or 2 out of memory. */
int pcrashbas(glp *glp);

/* ---- main loop (primal_loop.cpp) ---- */
/* Runs the primal simplex; 0 with the verdict in xstat, 2 out of memory,
 * 3 numerical difficulty, 9 interrupted. */
int psimplex(glp *glp);
/* Largest dual infeasibility under which an unbounded verdict is handed
 * over to the dual instead, from the basis condition estimate. */
double kxi_primal_unb_threshold(double cond1est);
/* Row duals into the slack reduced costs (ydual recomputed unless
 * current); with prtfg bit 0x4000 the differing old values are written. */
int precover(glp *glp);

/* ---- progress and perturbation (primal_perturb.cpp) ---- */
/* Moves degenerate basic variables off their bounds by small random
 * amounts booked as a right-hand-side change (pertrhs); variant 1 when bit
 * 0x20 of umode is set.  0, or 2 out of memory. */
int pperturb0(glp *glp);
int pperturb1(glp *glp);
int pperturb(glp *glp);
/* Escalation of passes without improvement and with worse solutions:
 * 0 go on, 1 give up as infeasible, 2 switch to the dual, 3 out of memory;
 * *perturbed 1 when a perturbation was started. */
int pevent_noimp(glp *glp, int *perturbed);
int pevent_nworse(glp *glp, int *perturbed);
/* Progress check once per factorisation: 0 go on, 1 infeasibility
 * certificate, 2 switch to the dual, 3 give up. */
int pprogress(glp *glp);

/* ---- partial pricing (primal_pricing.cpp) ---- */
/* Pricing keys 0..100 (larger is more attractive): scale A with the given
 * lower bound from the reduced cost d at status s, scale B from the signed
 * value v. */
int kxi_pkey_a(int s, double d, double tol, double low);
int kxi_pkey_b(int s, double d, double v);
/* Column of a recorded ray still worth entering; -1 without one. */
int kxi_get_xray(glp *glp, double *best);
/* Refresh passes: every reduced cost, ndinf, and the order of methods 1
 * and 2 (plist, descending keys) or the 101 key lists of method 3. */
void pprdc1(glp *glp, int n, int m, const double *cost, const colrec *col, const int *cbas, double ceps, double *rdc,
            const double *dual, int *plist, int *pkey, int *ndinf);
void pprdc2(glp *glp, int n, int m, const double *cost, const colrec *col, const int *cbas, double ceps, double *rdc,
            const double *dual, int *plist, int *pkey, int *ndinf, int pstart, int *prefresh, int *pend);
void pprdc3(glp *glp, int n, int m, const double *cost, const colrec *col, const int *cbas, double ceps, double *rdc,
            const double *dual, int *plist, int *bkhead, int *bktail, int *pkey, int *ndinf);
/* Choosers: full scan, methods 1 and 2 over their windows, and the first
 * candidate in index order; pivj -1 when nothing was chosen. */
void ppscanfull(glp *glp);
void pgetpj1(glp *glp);
void pgetpj2(glp *glp);
/* Method 3: walks the key lists from the highest key down, then re-files
 * the visited variables two keys below their reduced cost's key. */
void pgetpj3(glp *glp);
void pgetp0j(glp *glp);
/* Alternative-optima mode: the front entry of the zero-reduced-cost list,
 * which moves to the back (an entry whose status is below -5 is dropped). */
void pgetpLj(glp *glp);
/* Whether the partial-pricing lists drive the choice (pricing setting 0
 * with method 1, 2, 3 or -1). */
int kxi_primal_partial(const glp *glp);
/* One entering-variable choice: duals made current, then the chooser of
 * the method; rdc holds the chosen reduced cost. */
void pchuzc(glp *glp);
/* The superbasic of largest magnitude (the last of the list), when a loaded
 * basis left nonbasic variables strictly between their bounds: it enters
 * whatever its reduced cost, moving down when that cost is positive.
 * 1 when it was chosen (pivj, rdc, pivdir set), else 0. */
int kxi_primal_pick_super(glp *glp);
/* Whether the entering variable pivj is the superbasic chosen above. */
int kxi_primal_entering_super(const glp *glp);

/* ---- reference weights (primal_devex.cpp) ---- */
/* Weights of every variable reset (nonbasic 1, or the column length under
 * pricing 3; basic 0).  0, or 1 out of memory. */
int kxi_primal_norms_init(glp *glp);
/* Weight update of the exchange at position r (entering q, leaving vleave,
 * true pivot element pivcoe; sgn the sign that turns pivcol into the true
 * column) by the rule of pprice; the weights reset when the updates pile
 * up.  Called before the basis changes. */
int kxi_primal_update_norms(glp *glp, int r, int q, int vleave, double pivcoe, double sgn);
/* The three weight rules, for the exchange held in pivi, pivj, vleave,
 * pivcoe and pivcol (basis not yet changed): rho into binvi, the pivot row
 * into alpharow, then the weights.  pupdnorm1 (pricing 1) recomputes each
 * weight with a second solve; pupdnorm2 (pricing -1, 2) takes the larger of
 * the old and the estimated weight; pupdnorm3 (pricing 3) weighs by column
 * length.  The entering variable ends with weight 1 (pupdnorm3: 1 + its
 * column's entry count).  0, or 1 when rho cannot be formed. */
int pupdnorm1(glp *glp);
int pupdnorm2(glp *glp);
int pupdnorm3(glp *glp);
/* Full scan into the merit classes of the pricer list, then the best
 * candidate (bestcandid, -1 without one). */
void pdscanfull(glp *glp);
void pdscancandy(glp *glp);
/* Reduced costs after a basis change or swing through the scaled pivot row
 * that the dual update left in alpharow; keeps the pricer list and sets
 * bestcandid. */
void pdupdrdc(glp *glp);
/* Pivot row alpharow = rho^T A over the nonbasic variables for rho in binvi
 * (flag 1 for the weight update, 0 for the dual update, whose tolerance is
 * scaled by bigM in phase 1); rowpivcoe the entry of pivj.  Built row-wise
 * (a list) when rho is a list with L entries and m n > 3 nzmax L, else
 * column by column (dense, count -1). */
int pgetrow(glp *glp, int flag);
/* The same with the build forced: mode 1 row-wise, 0 dense, -1 by the rule.
 * 1 when it was built row-wise. */
int kxi_primal_pivot_row(glp *glp, int flag, int mode);
/* After a refactorisation, with the pricing rule left to the solver:
 * switches between partial and reference-weight pricing by the fill of the
 * factors and the share of degenerate steps. */
void pckstp(glp *glp);
/* Books K reduced-cost updates; resets the weights (returns 1) once they
 * pile up past 40m + 10n. */
int kxi_primal_count_rdc_update(glp *glp, int K);

/* ---- phase-1 mode and pool check (primal_phase1.cpp) ---- */
/* Feasibility problem first (structural costs 0, bigM 1), then the real
 * costs from the basis it leaves; the result of the last run, or 2 when the
 * cost save area cannot be allocated.  Costs, bigM and maxoc are restored
 * on every path. */
int psimplex_phase1_mode(glp *glp);
/* One check of the search for alternative optima: 0 go on (xstat may be set
 * to optimal), 2 out of memory in the pool, 10 pool full, 11 / 12 the
 * checks in a row / of the run that added nothing reached their cap. */
int kxi_check_optpool(glp *glp, int *count1, int *count2);
/* Whether the model's search for alternative optima is running. */
int kxi_primal_pool_search(const glp *glp);

/* ---- ratio tests (primal_ratio.cpp) ---- */
/* Harris two-pass tests over pivcol (theta >= 0 moves basic i to
 * xbas[i] - theta alpha_i): ratio1 while infeasible, ratio2 once feasible.
 * The index of the chosen entry within pivcol, or -2 without a limiting
 * entry (mrat = infinity). */
int ratio1(glp *glp, int m, const sparsv *pivcol, const double *xbas, const char *rhsf, double delta, double pivtol,
           double infinity, int *iscratch, double *dscratch, double *mrat, int rndratio);
int ratio2(glp *glp, int m, const sparsv *pivcol, const double *xbas, const char *rhsf, double delta, double pivtol,
           double infinity, int *iscratch, double *dscratch, double *mrat, int rndratio);
/* Tie-break of the largest magnitude by the smallest variable index; mrat is
 * the ratio of the chosen entry. */
int kxi_get_pmrat_ixmin(glp *glp, int npcand, int randix, double bound, const sparsv *pivcol, int *iscratch,
                        double *dscratch, double *mrat, double *best);
/* Entry of largest magnitude the test would accept with pivot tolerance x;
 * -1 when none. */
int ratio1maxcoe(glp *glp, double x);
int ratio2maxcoe(glp *glp, double x);
/* Bound state of every basis position into rhsf ('B', 'A', 'X', 'L', 'U',
 * 'N', 'F'). */
void kxi_primal_set_rhsf(glp *glp);

/* ---- termination (primal_term.cpp) ---- */
/* Objective and infeasibility measures of the current iterate; with flag
 * also ynorm, cbnorm, znorm, upobj and tobj. */
void pcalcstat(glp *glp, double objconst, const double *cost, double *pobj, double *pinfnorm, double *pinfsum,
               double *dinfsum, double *pinfmax, double *dinfmax, int flag);
/* 0 go on (a refactorisation may be requested), 1 XSTAT_OPT or XSTAT_INF
 * set, 2 XSTAT_SWITCH set. */
int pcheckterm(glp *glp);
/* Dual infeasible variables at the counting tolerance. */
int kxi_num_dinfs(glp *glp);
/* Bounds that differ from their saved values. */
int kxi_num_shifts(glp *glp);
int kxi_dbgchk_inf(glp *glp, int lp);

/* ---- solution values (primal_solvals.cpp) ---- */
/* Every variable's value into x (n+m) and the count of basic variables
 * outside their bounds; withpert adds the right-hand side perturbation. */
int kxi_calc_primal(glp *glp, double *x, int withpert, int *nviol);
/* c with zero slack entries and the sign of every negated column flipped. */
void kxi_calc_objv(glp *glp, const double *c, double *out);
/* Counts the nonbasic non-fixed non-empty columns with |dj| <= tol (scaled
 * by oscal and, while infeasible, bigM), appending them to djnul when it
 * exists; every rejected column is unrejected. */
void kxi_calc_djnul(glp *glp, const int *status, const double *dj, int *count, double tol);
/* Derivative of the fractionality objective at x for target f. */
double kxi_calc_dfdx(glp *glp, double f, double x);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_SIMPLEX_PRIMAL_H */
