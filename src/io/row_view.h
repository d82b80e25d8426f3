/* The matrix of a model row by row, for the text writers. */
#ifndef KORVA_IO_ROW_VIEW_H
#define KORVA_IO_ROW_VIEW_H

#include "korva.h"

struct RowView {
    int *start = nullptr; /* m + 1 */
    int *col = nullptr;   /* per entry: column */
    int *ent = nullptr;   /* per entry: position in the column-major arrays */
    ~RowView();
};

/* One counting sort over the columns: the entries of row i are
 * start[i] .. start[i+1]-1, in column order.  0 or 2001. */
int kxi_row_view(KXmodel m, RowView &v);

#endif
