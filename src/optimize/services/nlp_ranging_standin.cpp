/* Ranging of models that are not plain LPs goes through a local LP built at
 * their solution; that road is not built yet (docs/stand-ins.md). */
#include "korva.h"

extern "C" int KXgetNLPRanges(KXmodel model, int *status, double *, double *, double *, double *, double *, double *)
{
    if (status) *status = 0;
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    return KXERR_NOT_SUPPORTED;
}
