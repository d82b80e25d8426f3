/* Services of neighbouring parts of the MIP engine that the node LP solve
 * calls before those parts exist; their least forms are in
 * node_lp_standins.cpp. */
#ifndef KORVA_MIP_BNB_NODE_LP_STANDIN_CALLS_H
#define KORVA_MIP_BNB_NODE_LP_STANDIN_CALLS_H

#include "mip/bnb/bnb.h"
#include "mip/branch/branching.h"
#include "mip/tighten/tighten.h"
#include "presolve/mip/feas_measures.h"

/* Activates inactive pool cuts that x violates beyond tol: how many (none
 * here). */
int bnb_check_cuts_vio(double tol, bnb *b, const double *x, int *err, double *work, int limit);

#endif
