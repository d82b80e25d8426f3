/* Ranged rows: turning each row with a range into an equality with a
 * bounded slack column (used by the file readers after they have filled
 * the model's row_range array). */
#ifndef KORVA_MODEL_RANGED_ROWS_H
#define KORVA_MODEL_RANGED_ROWS_H

#include "korva.h"

/* range_given: one flag per row, non-zero when the file gave a range entry
 * for the row (even with value 0); may be NULL.  Returns 0, 2001, or the
 * code of the column-adding or type-changing call. */
int KXincorporateRanges(KXmodel model, const int *range_given);

#endif
