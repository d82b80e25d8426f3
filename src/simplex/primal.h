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
/* Duals ydual = B^-T c_B and reduced costs dj of every variable for the
 * phase costs: with npinf > 0 the cost of a basic variable is -1 below its
 * lower bound, +1 above its upper bound and 0 otherwise. */
int pcalcrdc(glp *glp);
/* Entering column by the largest infeasible reduced cost; pivj -1 when
 * none is left.  Sets rdc. */
void pgetp0j(glp *glp);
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
 * 3 numerical difficulty. */
int ppivot(glp *glp);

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
/* Row duals into ydual and the slack reduced costs equal to them. */
int precover(glp *glp);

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
