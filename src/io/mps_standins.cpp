// Stand-ins for neighbouring calls not built yet: each refuses with 2029
// so that a caller never takes the absent service for a success.
#include "io/mps_neighbours.h"

/* Instruction-list models cannot be written as MURVO text until the
 * expression-tree writer lands. */
extern "C" int xtr_write_mvofile(KXmodel, const char *) { return KXERR_NOT_SUPPORTED; }
