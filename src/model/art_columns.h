/* Artificial penalty columns of a sifting solve. */
#ifndef KORVA_MODEL_ART_COLUMNS_H
#define KORVA_MODEL_ART_COLUMNS_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Appends one penalty column per row violated at the point nearest to zero
 * (penalty <= 0: 1e8); 0, 2010, 2062 when present already, 2001. */
int KXaddArtColumns(KXmodel model, int flags, double penalty);
/* Removes them; 0, 2010, 2009 when there are none.  Flags bit 0x02 writes
 * the model as "pmodel_artvars.kvt" / "pmodel_delart.kvt". */
int KXdelArtColumns(KXmodel model, int flags);

/* With mask 1 and the row slacks, appends a continuous column with bounds
 * [0, 1e30] and objective (sense) x |penalty| for every 'L' or 'E' row with
 * a negative slack (coefficient -1) and every 'G' or 'E' row with a
 * positive slack (+1); *count receives the number added.  The MIP record
 * and the nonlinear row copy are kept aside during the addition. */
int add_penalties_prob(KXmodel model, int *count, int mask, const double *slacks, double penalty);
/* Deletes the last n columns. */
int delete_penalties(KXmodel model, int n);

#ifdef __cplusplus
}
#endif

#endif
