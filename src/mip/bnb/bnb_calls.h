/* Search services the node store calls back into. */
#ifndef KORVA_MIP_BNB_BNB_CALLS_H
#define KORVA_MIP_BNB_BNB_CALLS_H

struct bnb;

/* Installs bound (internal sense) as the global bound: with a point and
 * independent parts the part bounds are raised first; nothing more happens
 * when bound equals the global bound and force is 0.  Publishes the bound
 * and counters to the MIP solution records, runs the run-limit check with
 * the allowance (seconds from the start, negative none) and, with
 * add_objcut, refreshes the objective cut.  values is not read.  0, 2017 or
 * 2023. */
int bnb_update_global_bound(bnb *b, const double *point, const double *values, int add_objcut, int force, int where,
                            double bound, double time_allowance);
/* Releases the basis held by pool node nd (nothing for a negative nd). */
void bnb_free_basic(bnb *b, int nd);

#endif
