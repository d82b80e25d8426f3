/* Weak answers of the cut-pool calls while no cut pool is built: no cuts,
 * and every change is refused with 2029. */
#include "mip/cut_pool_standin.h"

extern "C" {

__attribute__((weak)) int KXgetCutsInfo(KXmodel, int *n, char *)
{
    if (n) *n = 0;
    return 0;
}

__attribute__((weak)) int KXsetCutsActive(KXmodel, int, const int *)
{
    return 2029;
}

__attribute__((weak)) int KXunsetCutsActive(KXmodel, int, const int *)
{
    return 2029;
}

__attribute__((weak)) int KXmodifyCutsRHS(KXmodel, int, int *, const double *)
{
    return 2029;
}

__attribute__((weak)) int KXmodifyCutsType(KXmodel, int, const int *, const char *)
{
    return 2029;
}
}
