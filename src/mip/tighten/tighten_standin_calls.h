/* Services of the MIP presolve toolkit that the tree tightening calls
 * before that module exists; their least forms are in tighten_standins.cpp
 * (weak symbols, replaced when the toolkit lands). */
#ifndef KORVA_MIP_TIGHTEN_TIGHTEN_STANDIN_CALLS_H
#define KORVA_MIP_TIGHTEN_TIGHTEN_STANDIN_CALLS_H

#include "mip/data/lpdata.h"

/* Largest row violation over the working data's rows from the row slacks
 * (rhs minus activity): |s| for an equality, s for a greater-or-equal
 * row, -s for a less-or-equal row; free rows skipped; 0 when none. */
double do_slack_feas(const double *slack, const lpdata *lp);

#endif
