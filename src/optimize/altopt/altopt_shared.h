/* Steps shared by the basic and the edge search for alternative optima. */
#ifndef KORVA_OPTIMIZE_ALTOPT_ALTOPT_SHARED_H
#define KORVA_OPTIMIZE_ALTOPT_ALTOPT_SHARED_H

#include "korva.h"

/* Only an optimal LP goes on (*go); other primal statuses are reported in
 * *status, an unsolved model answers 2009.  need_sol: the solution record
 * must exist as well. */
int kxi_altopt_gate(KXmodel m, int *status, bool *go, bool need_sol);
/* Loads pool slot `marker` into the model's record; its primal status goes
 * to *status unless it is BASIC OPTIMAL. */
int kxi_altopt_hand_out(KXmodel m, int marker, int *status);

#endif
