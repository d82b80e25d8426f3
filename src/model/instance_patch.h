/* Patching a model's kept simplex instance after its bounds, right-hand
 * sides, row types or costs changed, so that the next solve starts from the
 * kept basis and factors instead of a rebuilt instance.  Each patch writes
 * the new values in the instance's own form (scaled, mirrored columns
 * negated, minimised); an instance that cannot take a change is released
 * instead (keeping the outside solver's copy). */
#ifndef KORVA_MODEL_INSTANCE_PATCH_H
#define KORVA_MODEL_INSTANCE_PATCH_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Releases the kept instance (not the outside copy). */
void kxi_patch_drop_instance(KXmodel model);

/* New lower (lower = 1) or upper model bounds of the listed columns, all
 * validated, written after the model's own arrays and statuses.  Without a
 * solution record, or when the instance cannot take them, it is released. */
void kxi_patch_bounds(KXmodel model, int n, const int *cols, const double *values, int lower);

/* New right-hand sides of the listed rows (validated); the instance is
 * released when it cannot take them.  Returns 1 when the instance was
 * patched, else 0. */
int kxi_patch_rhs(KXmodel model, int n, const int *rows, const double *values);

/* Row i changes its type from `from` to `to` (different letters).  Returns
 * 0 when patched, 1 when the instance must be released once every entry is
 * handled, 2 when it was released at once (no later entry is patched). */
int kxi_patch_row_type(KXmodel model, int i, char from, char to);

/* New costs of the listed columns (validated). */
void kxi_patch_costs(KXmodel model, int n, const int *cols, const double *values);

#ifdef __cplusplus
}
#endif

#endif
