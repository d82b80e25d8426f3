/* Compaction of a model's column storage after removals. */
#ifndef KORVA_MIP_CUTS_COMPRESS_MODEL_H
#define KORVA_MIP_CUTS_COMPRESS_MODEL_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Compacts the column arrays to their used sizes and drops the cached
 * row-wise matrices; the result is not relied on. */
int KXcompressModel(KXmodel model);

#ifdef __cplusplus
}
#endif

#endif
