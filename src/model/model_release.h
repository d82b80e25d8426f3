/* Release of the parts a model owns.  Several belong to modules not built
 * yet; their least forms release what a model can hold today. */
#ifndef KORVA_MODEL_MODEL_RELEASE_H
#define KORVA_MODEL_MODEL_RELEASE_H

#include "model/model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Special structures: free the arrays, zero the counts. */
int KXdeleteCONEData(KXmodel model);
int KXdeleteSETSData(KXmodel model);
int KXdeleteSCData(KXmodel model);
int KXdeletePOSDData(KXmodel model);
int KXdeleteALLDIFFData(KXmodel model);
int KXdeleteBLTData(KXmodel model);
int KXdeleteTLTData(KXmodel model);
int KXdeletePerspectiveCutsData(KXmodel model);
int KXdeleteConvexConeCutsData(KXmodel model);
int KXdeleteASLData(KXmodel model);
int KXdeleteInstruction(KXmodel model);
int KXdeleteConvex_func(KXmodel model);
int KXfreeIndData(KXmodel model);

/* Work memory and result records. */
int KXfreePresolvMemory(KXmodel model);
int KXfreeHashMemory(KXmodel model);
int KXfreeNLPSolverMemory(KXmodel model);
int KXfreeRowMemory(KXmodel model);
int KXdeleteJacobian(KXmodel model);
int KXfreeSolutionMemory(KXmodel model);
int KXfreeMIPSolutionMemory(KXmodel model);
int KXfreeGOPSolutionMemory(KXmodel model);
int KXfreeStocMemory(KXmodel model);
int KKT_delete(struct KKT_pool **pool, int which); /* optimize/kkt_pool.cpp */
int kxi_g2bmap_free(void **map);
int XSPGA_Free(void **ga);

/* Releases one kind's name hash table and clears its built flag. */
void kxi_model_drop_hash(struct HashTable **table, int *ready);

#ifdef __cplusplus
}
#endif

#endif
