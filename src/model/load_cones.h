/* Source text of a model's positive-semidefinite blocks. */
#ifndef KORVA_MODEL_LOAD_CONES_H
#define KORVA_MODEL_LOAD_CONES_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Writes C source that re-creates the arguments of KXloadPOSDData to path
 * opened with mode ("wt" when NULL), or to standard output for a NULL
 * path; 0, 2010 without blocks, 2002 when the file cannot be opened. */
int KXI_writePOSDDataSrc(KXmodel model, const char *path, const char *mode);

#ifdef __cplusplus
}
#endif

#endif
