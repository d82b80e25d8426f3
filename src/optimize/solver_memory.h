/* Release of a model's solver work memory, and the quadratic-constraint and
 * Hessian storage helpers. */
#ifndef KORVA_OPTIMIZE_SOLVER_MEMORY_H
#define KORVA_OPTIMIZE_SOLVER_MEMORY_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Simplex instance, outside model, outside conic task and presolve memory
 * (not the row memory nor the NLP matrices). */
void KXfreeLPSolverMemory(KXmodel model);
/* One name table each: released when built, record and flag zeroed. */
void KXfreevarHashMemory(KXmodel model);
void KXfreeconHashMemory(KXmodel model);
void KXfreeconeHashMemory(KXmodel model);
/* Frees the quadratic-constraint arrays (not the per-constraint map, the
 * counts or the flag), then the NLP matrices. */
void freeQCmem(KXmodel model);
/* Packs the quadratic rows left after term deletions. */
void compressQC(KXmodel model);
/* Hessian structure: delete; replace target's by a copy of source's
 * (0 or 2001, the target then partly allocated). */
int KXdeleteHessian(KXmodel model);
int KXcopyHessian(KXmodel source, KXmodel target);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_OPTIMIZE_SOLVER_MEMORY_H */
