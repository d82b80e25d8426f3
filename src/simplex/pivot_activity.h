/* The model's pivot activity: how often each column entered the basis and
 * each row was pivoted on, kept over the session for the histogram display. */
#ifndef KORVA_SIMPLEX_PIVOT_ACTIVITY_H
#define KORVA_SIMPLEX_PIVOT_ACTIVITY_H

#include "simplex/glp.h"

/* Counts the pivot (`pivj` entering, `pivi` its row) into the model's
 * arrays and, with print bit 8, notes a dense structural column entering.
 * The primal counts the entering column, a slack in the row array; the
 * dual counts an entering structural column once and its row twice. */
void kxi_pivot_activity(glp *g, bool dual);

#endif
