/* Loading linear data and names; the shared loading epilogue. */
#ifndef KORVA_MODEL_MODEL_LOAD_H
#define KORVA_MODEL_MODEL_LOAD_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Puts the row indices of every column in ascending order, in place, each
 * column keeping its slot; 0, or 2001 with the model unchanged. */
int KXtransposeA(KXmodel model);

/* Entries the columns hold (the sum of col_len).  n_nonz may be larger: a
 * load keeps the count it was given when repeated rows of a column merge. */
int kxi_model_live_nonz(KXmodel model);

/* After further structure was loaded: marks the result records stale,
 * drops a MIP result unless a MIP solve runs, releases the solver work
 * memory and runs `stats` (may be NULL).  Returns the re-size's code when
 * it failed, else the statistics routine's. */
int kxi_load_epilogue(KXmodel model, int (*stats)(KXmodel));

#ifdef __cplusplus
}
#endif

#endif
