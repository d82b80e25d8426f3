#include "simplex/spx_standins.h"

extern "C" {

int kxi_glp_whist(KXmodel model, const int *, int, const char *coltitle, const int *, int,
                  const char *rowtitle)
{
    KXlogmod(model, 1, "\n%s", coltitle);
    KXlogmod(model, 1, "\n%s", rowtitle);
    return 0;
}

int kxi_gop_noeps2cond(KXmodel) { return 0; }

} // extern "C"
