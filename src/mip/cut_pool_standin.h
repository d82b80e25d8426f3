/* Cut-pool calls the node store makes on cut rows.  Weak definitions in
 * cut_pool_standin.cpp answer until the cut pool provides the real ones. */
#ifndef KORVA_MIP_CUT_POOL_STANDIN_H
#define KORVA_MIP_CUT_POOL_STANDIN_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

int KXgetCutsInfo(KXmodel model, int *n, char *statuses);
int KXsetCutsActive(KXmodel model, int n, const int *positions);
int KXunsetCutsActive(KXmodel model, int n, const int *positions);
int KXmodifyCutsRHS(KXmodel model, int n, int *positions, const double *rhs);
int KXmodifyCutsType(KXmodel model, int n, const int *positions, const char *types);

#ifdef __cplusplus
}
#endif

#endif
