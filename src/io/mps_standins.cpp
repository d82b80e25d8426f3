// Stand-ins for neighbouring calls not built yet: each refuses with 2029
// so that a caller never takes the absent service for a success.
#include "io/mps_neighbours.h"

extern "C" {

int KXgetDualModel(KXmodel, KXmodel) { return KXERR_NOT_SUPPORTED; }

} // extern "C"
