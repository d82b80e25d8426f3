/* Least forms of services the node LP solve calls before their parts
 * exist (weak: the real ones replace them). */
#include "mip/bnb/node_lp_standin_calls.h"

__attribute__((weak)) int bnb_check_cuts_vio(double, bnb *, const double *, int *err, double *, int)
{
    if (err) *err = 0;
    return 0;
}
