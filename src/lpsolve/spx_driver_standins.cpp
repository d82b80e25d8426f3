/* Neighbours of the simplex solve driver that are not built yet
 * (docs/stand-ins.md). */
#include "lpsolve/spx_driver_internal.h"
#include "simplex/primal.h"

extern "C" {

/* Runs the primal simplex without its phase-1 mode. */
int psimplex_phase1_mode(glp *glp) { return psimplex(glp); }

int KXaddArtColumns(KXmodel, char, double) { return KXERR_NOT_SUPPORTED; }

} // extern "C"
