/* Placeholder of the simplex-own presolve until it is built
 * (docs/stand-ins.md). */
#include "lpsolve/lp_presolve.h"

#include "korva.h"

extern "C" int prepOptimize(KXmodel, int, int **, double **, int *, int *, KXmodel *)
{
    return KXERR_NOT_SUPPORTED;
}
