/* Transposition of sparse vector records with cross references. */
#ifndef KORVA_SIMPLEX_MATTPOS_H
#define KORVA_SIMPLEX_MATTPOS_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Storage pool of one copy: entries handed out so far and capacity. */
typedef struct vecpool {
    int32_t *ind;
    int32_t *xref;
    double *val;
    int32_t used;
    int32_t capacity;
} vecpool;

/* Transposes nsrc source records into ntgt target records taking storage
 * from pool; 0 built, 1 pool enlarged (call again), 2 enlarging failed. */
int mattpos(glp *glp, int nsrc, int ntgt, colrec *src, const int *order, colrec *tgt, vecpool *pool);

#ifdef __cplusplus
}
#endif

#endif
