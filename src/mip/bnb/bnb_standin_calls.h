/* Services of neighbouring parts of the MIP engine that the search calls
 * before those parts exist; their least forms are in bnb_standins.cpp. */
#ifndef KORVA_MIP_BNB_BNB_STANDIN_CALLS_H
#define KORVA_MIP_BNB_BNB_STANDIN_CALLS_H

#include "env/timer.h"
#include "korva.h"
#include "mip/util/bnb_timelapsed.h"

struct bnb;

/* Stores the best bound (model sense) in the MIP solution records. */
void bnb_set_bestbound(bnb *b, double bound);
/* Removes the cut rows the cut pool put into the working model: 0. */
int bnb_delete_all_cuts(bnb *b);
/* Reduced-cost fixing at the top after a new incumbent: 0. */
int bnb_rec_cost_fixing_ini(bnb *b, int mode, int *nfixed);
/* Refreshes the objective cut: 0. */
int bnb_add_objcut(bnb *b);

#endif
