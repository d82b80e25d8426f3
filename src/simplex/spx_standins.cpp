#include "simplex/spx_standins.h"

extern "C" {

int kxi_remove_objrow(glp *, int) { return 2009; }

int kxi_gop_noeps2cond(KXmodel) { return 0; }

} // extern "C"
