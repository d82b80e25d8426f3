/* Internal steps of the model life cycle. */
#ifndef KORVA_MODEL_MODEL_LIFECYCLE_H
#define KORVA_MODEL_MODEL_LIFECYCLE_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Releases everything the model owns and resets it to the clear defaults:
 * no parameter copies, no item table, no statistics record, no cut pool.
 * Used when a model is deleted.  0 always. */
int KXclearModel(KXmodel *model);

/* Returns a model to its state after creation: no data, state 13, while the
 * parameter blocks, the item table, the record parameters, the callbacks and
 * log function, the statistics record (counts zeroed), the cut pool and the
 * list link stay.  Used after a failed load.  0, or 2010 for NULL. */
int kxi_model_reset(KXmodel model);

/* Parameter copies of a new model (model_params.cpp). */
int kxi_model_copy_params(KXmodel model);
int kxi_model_copy_items(KXmodel model);
void kxi_model_free_params(KXmodel model);
void kxi_model_stamp_creation(KXmodel model);

#ifdef __cplusplus
}
#endif

#endif
