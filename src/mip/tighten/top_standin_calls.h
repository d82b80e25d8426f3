/* Services of the root phase, the root analyses, the tree tightening and
 * the conic classification that the top tightening calls before those
 * modules exist; their least forms are weak definitions in
 * top_standins.cpp, replaced by the owners' own.  None of them tightens or
 * fixes anything. */
#ifndef KORVA_MIP_TIGHTEN_TOP_STANDIN_CALLS_H
#define KORVA_MIP_TIGHTEN_TOP_STANDIN_CALLS_H

#include "korva.h"

struct bnb;

/* Moves *lb up and *ub down (either may be NULL) to the nearest values v
 * with a * v divisible by d, within column j's integer bounds.  Least
 * form: leaves both as they are. */
void bnb_improve_bound_use_frac(bnb *b, int j, int a, int d, int *lb, int *ub);

/* Recomputes the slack bounds of the rows (and, with cuts, of the pool
 * cuts) from the row activity bounds.  Least form: keeps them. */
void bnb_set_slack_bounds(bnb *b, double *lb, double *ub, int cuts);

/* Objective-transfer tightening against cutoff (model sense): 1 when a
 * bound or coefficient changed.  Least form: 0. */
int obj_transfer_row_tighing(bnb *b, int *iwork, double *dwork, double *lb, double *ub, double cutoff);

/* Whether moving column j to its upper (side nonzero) or lower bound is
 * excluded by the objective bound (kind 1 upper, 0 lower): -1 excluded,
 * 0 otherwise.  Least form: 0. */
int probe_fix_j_imply_cost(int j, int side, bnb *b, double *lb, double *ub, int kind, double bound, int *list,
                           int *colmark, int *rowmark);

/* Coefficient reduction of the working model: nonzero when it changed the
 * model.  Least form: 0. */
int bnb_try_coef_reduction(bnb *b, double *lb, double *ub, double *rhs, int *iwork, int iwork_len, double *dwork,
                           int dwork_len);

/* Reduced-cost check along one row: the number of columns fixed, negative
 * when the row proves the top infeasible.  Least form: 0. */
int check_row_for_rcost(bnb *b, int i, int len, const int *cols, const double *vals, const double *rc, int sg,
                        double rhs, double gap, double scale, double *items, int *gub_mark);

/* Folds single-child nodes at the top into the top problem.  Least form:
 * folds nothing. */
void bnb_compress_tree_top(bnb *b);

/* Classifies the quadratic row groups of a model as conic shapes, once.
 * Least form: classifies nothing. */
void test_if_conic(KXmodel model);

#endif
