/* Services of neighbouring parts of the MIP engine that the node LP solve
 * calls before those parts exist; their least forms are in
 * node_lp_standins.cpp. */
#ifndef KORVA_MIP_BNB_NODE_LP_STANDIN_CALLS_H
#define KORVA_MIP_BNB_NODE_LP_STANDIN_CALLS_H

#include "mip/bnb/bnb.h"

/* The objective (internal sense) raised to the next value integer
 * solutions can reach: the objective itself here. */
double bnb_local_bound_obj(bnb *b, double v);
/* Row slacks (rhs - Ax) of the point x; err receives 0 or the code. */
void bnb_KXcalSlacks(bnb *b, const double *x, double *slack, int *err);
/* Largest row violation of the slacks against the row senses. */
double do_slack_feas(const double *slack, const lpdata *lp);
/* Activates inactive pool cuts that x violates beyond tol: how many (none
 * here). */
int bnb_check_cuts_vio(double tol, bnb *b, const double *x, int *err, double *work, int limit);

#endif
