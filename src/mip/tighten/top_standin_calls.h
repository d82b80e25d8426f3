/* Services of the root phase, the root analyses, the tree tightening and
 * the conic classification that the top tightening calls before those
 * modules exist; their least forms are weak definitions in
 * top_standins.cpp, replaced by the owners' own.  None of them tightens or
 * fixes anything. */
#ifndef KORVA_MIP_TIGHTEN_TOP_STANDIN_CALLS_H
#define KORVA_MIP_TIGHTEN_TOP_STANDIN_CALLS_H

#include "korva.h"

#include "mip/analysis/analysis.h"
struct bnb;

/* Moves *lb up and *ub down (either may be NULL) to the nearest values v
 * with a * v divisible by d, within column j's integer bounds.  Least
 * form: leaves both as they are. */
void bnb_improve_bound_use_frac(bnb *b, int j, int a, int d, int *lb, int *ub);

/* Recomputes the slack bounds of the rows (and, with cuts, of the pool
 * cuts) from the row activity bounds.  Least form: keeps them. */
void bnb_set_slack_bounds(bnb *b, double *lb, double *ub, int cuts);


/* Classifies the quadratic row groups of a model as conic shapes, once.
 * Least form: classifies nothing. */
void test_if_conic(KXmodel model);

#endif
