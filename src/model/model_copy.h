/* Copies of a model: plain, permuted, and the parameter copies. */
#ifndef KORVA_MODEL_MODEL_COPY_H
#define KORVA_MODEL_MODEL_COPY_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

int KXcopyParam(KXmodel src, KXmodel dst, int mode);
int KXcopyAllPam(KXmodel src, KXmodel dst);
/* The solver, simplex, branch-and-bound, NLP and global blocks, the
 * stochastic block and the item table (bound to dst); 0 or 2001. */
int XSP_memCopyPam(KXmodel dst, KXmodel src);
/* Log function, progress callback and user-instruction callback with their
 * user data, then the log relay. */
int XSP_memCopyCback(KXmodel dst, KXmodel src);
int XSP_memCopyStocParam(KXmodel dst, KXmodel src);
/* Deep copies of the semidefinite blocks and the all-different constraints,
 * the target's own freed first; 0 or 2001 (what was made stays attached). */
int KXcopyPOSDData(KXmodel src, KXmodel dst);
int KXcopyALLDIFFData(KXmodel src, KXmodel dst);
/* Writes the default value of every stochastic parameter of a core
 * matrix into the model; 0 or an error code. */
struct SPStocData;
int XSP_passDefaults2CModel(struct SPStocData *stoc, KXmodel model);
/* Time structure and stochastic data into a permuted copy; 2009 without
 * stochastic data. */
int KXcopyStocTimeData(KXmodel src, KXmodel dst, const int *row_order, const int *col_order);

#ifdef __cplusplus
}
#endif

#endif
