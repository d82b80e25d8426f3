/* Search services the node store calls back into. */
#ifndef KORVA_MIP_BNB_BNB_CALLS_H
#define KORVA_MIP_BNB_BNB_CALLS_H

struct bnb;

/* With no point: makes bound the global bound unless it already equals it
 * and flag2 is 0.  0, or the code of the time check. */
int bnb_update_global_bound(bnb *b, const double *point, const double *values, int flag, int flag2, int reason,
                            double bound, double time);
/* Releases the basis held by pool node nd (nothing for a negative nd). */
void bnb_free_basic(bnb *b, int nd);

#endif
