/* Artificial penalty columns that make the rows feasible at a simple
 * starting point, appended and removed as one group at the end of the
 * model. */
#ifndef KORVA_MODEL_MODIFY_ARTIFICIAL_H
#define KORVA_MODEL_MODIFY_ARTIFICIAL_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Appends one penalty column per violated row at the point nearest to zero
 * within the bounds (penalty <= 0: 1e8); flags bit 0x02 writes the model as
 * "pmodel_artvars.kvt".  2062 while artificial columns exist. */
int KXaddArtColumns(KXmodel model, char flags, double penalty);
/* Removes the artificial columns; 2009 when there are none; flags bit 0x02
 * writes the model as "pmodel_delart.kvt". */
int KXdelArtColumns(KXmodel model, char flags);

/* With mask 1 and the row slacks, appends a continuous column with bounds
 * [0, 1e30] and objective (sense) x |penalty| for every 'L' or 'E' row with
 * a negative slack (coefficient -1) and every 'G' or 'E' row with a
 * positive slack (+1); *count receives the number added. */
int add_penalties_prob(KXmodel model, int *count, int mask, const double *slacks, double penalty);
/* Deletes the last n columns. */
int delete_penalties(KXmodel model, int n);

#ifdef __cplusplus
}
#endif

#endif
