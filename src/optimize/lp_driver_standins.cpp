/* Placeholder of the LP road until it is built (docs/stand-ins.md). */
#include "optimize/lp_driver.h"

extern "C" int KXoptimizeLP(KXmodel, int) { return KXERR_NOT_SUPPORTED; }
