/* The in-use mark of a model: set while the host's progress callback runs
 * on the model (or on a working model derived from it). Calls that would
 * reshape the model, change its objective sense or release what the
 * running solve works on are refused while it is set. */
#ifndef KORVA_MODEL_IN_USE_H
#define KORVA_MODEL_IN_USE_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 0 when the model may be changed; 2015 while a solve of it is inside the
 * host's callback. */
int kxi_model_in_use(KXmodel model);

/* Raise (1) or lower (-1) the mark on the model and on the models it was
 * derived from, around a call of the host's callback. */
void kxi_model_mark_callback(KXmodel model, int delta);

/* Releases the solver memory of a model whose release was asked for while
 * the mark was set; nothing while the mark is still set. */
void kxi_model_release_stale(KXmodel model);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_MODEL_IN_USE_H */
