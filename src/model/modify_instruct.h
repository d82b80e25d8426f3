/* The instruction list's share of the model-changing calls: new columns
 * extend its variable table and its code, bound and row-type changes are
 * copied into it, and deleted rows and columns are dropped from it. */
#ifndef KORVA_MODEL_MODIFY_INSTRUCT_H
#define KORVA_MODEL_MODIFY_INSTRUCT_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* After nNew columns were appended (the model's column count already
 * includes them): the variable table grows, each nonzero cost and each
 * matrix entry becomes a term "number x variable" added to its row.  0 or
 * 2001; nothing is done when the model's list does not follow changes. */
int kxi_inst_add_variables(KXmodel model, int nNew, const char *types, const int *colBegin, const int *colLen,
                           const double *coef, const int *rows, const double *cost, const double *lower,
                           const double *upper);

/* Raw new lower (lower != 0) or upper bounds into the variable table. */
void kxi_inst_copy_bounds(KXmodel model, int n, const int *cols, const double *values, int lower);

/* New row type letters into the constraint store. */
void kxi_inst_copy_row_types(KXmodel model, int n, const int *rows, const char *types);

/* Rows with map[i] < 0 (i below the old row count) leave the constraint
 * store's per-row arrays; the others move to map[i]. */
void kxi_inst_drop_rows(KXmodel model, const int *map, int old_rows);

/* Column deletion: the variable table is compacted by map (-1 deleted,
 * else the new index), the code follows the new numbering (a deleted
 * variable becomes the constant 0), trailing zero terms are trimmed and
 * the stores packed.  -1 when the list does not follow changes, else 0,
 * 2001 or the packing's code. */
int kxi_inst_delete_columns(KXmodel model, const int *map, int old_vars);

#ifdef __cplusplus
}
#endif

#endif
