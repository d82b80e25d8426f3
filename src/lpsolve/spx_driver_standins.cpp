/* Neighbours of the simplex solve driver that are not built yet
 * (docs/stand-ins.md). */
#include "lpsolve/spx_driver_internal.h"

extern "C" {

int KXaddArtColumns(KXmodel, char, double) { return KXERR_NOT_SUPPORTED; }

} // extern "C"
