/* Artificial penalty columns of a sifting solve. */
#ifndef KORVA_MODEL_ART_COLUMNS_H
#define KORVA_MODEL_ART_COLUMNS_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Appends one penalty column per row violated at the point nearest to zero
 * (penalty <= 0: 1e8); 0, 2010, 2062 when present already, 2001. */
int KXaddArtColumns(KXmodel model, char flags, double penalty);
/* Removes them; 0, 2010, 2009 when there are none. */
int KXdelArtColumns(KXmodel model, char flags);

#ifdef __cplusplus
}
#endif

#endif
