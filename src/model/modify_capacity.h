/* Capacities and free room of a model's arrays. */
#ifndef KORVA_MODEL_MODIFY_CAPACITY_H
#define KORVA_MODEL_MODIFY_CAPACITY_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Like KXaddEmptySpacesAcolumns, but a moved column carries its whole old
 * width, so values written past a column's length survive. */
int KXaddEmptySpacesAcolumns2(KXmodel model, const int *extra);

#ifdef __cplusplus
}
#endif

#endif
