/* Least forms of the services probing calls before their owners land
 * (weak: the owners' definitions replace them).  The probe helpers of the
 * root analyses are built to their contract, so that common bounds and
 * conflict edges come out of a probe; the top fixing and the cut pool
 * change nothing and say so. */
#include <cmath>

#include "mip/bnb/bnb_services.h"
#include "mip/branch/cgraph.h"
#include "mip/nodes/model_calls.h"
#include "mip/probe/probe.h"
#include "mip/probe/probe_standin_calls.h"

__attribute__((weak)) int bnb_add_cut(bnb *, int, int, int, const int *, const double *, double, double, int *, int,
                                      double *, int, const char *)
{
    return 2;
}
