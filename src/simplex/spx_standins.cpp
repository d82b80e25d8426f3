#include "simplex/spx_standins.h"

extern "C" {


int kxi_gop_noeps2cond(KXmodel) { return 0; }

} // extern "C"
