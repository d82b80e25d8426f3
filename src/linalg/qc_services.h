/* Services on the quadratic matrices of a model's rows: lookup of a
 * quadratic row by its index, and the diagonal shift. */
#ifndef KORVA_LINALG_QC_SERVICES_H
#define KORVA_LINALG_QC_SERVICES_H

#include "korva.h"

/* Position of row (-1 the objective) in the model's quadratic row list, or
 * -1 when the row has no terms.  Walks on from the model's cursor and
 * leaves the cursor where the walk stopped, so lookups in ascending order
 * pass the list once. */
int kxi_qc_find_row(KXmodel model, int row);

#endif /* KORVA_LINALG_QC_SERVICES_H */
