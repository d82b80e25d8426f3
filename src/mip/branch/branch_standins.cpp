/* Least forms of the tightening, root-phase and work-area services that
 * branching calls (weak: the owners' definitions replace them).  None
 * fakes a result: they find nothing, fix nothing, or do exactly the
 * restore they are asked for. */
#include "mip/branch/branch_standin_calls.h"

#include <algorithm>

#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_calls.h"
#include "mip/nodes/modification.h"
#include "model/model.h"
#include "mip/data/lpdata.h"
#include "mip/nodes/model_calls.h"

__attribute__((weak)) int bnb_ip_fix_j(bnb *b, int j, int, int *lo, int *hi, int *flag)
{
    const int k = b->int_index()[j];
    if (lo) *lo = k >= 0 ? b->int_lb()[k] : 0;
    if (hi) *hi = k >= 0 ? b->int_ub()[k] : 0;
    if (flag) *flag = 0;
    return 0;
}

__attribute__((weak)) int bnb_cgraph_fixing(bnb *, int, int *, int, int *count, double *, double *, double *,
                                            double *, int *, int *)
{
    if (count) *count = 0;
    return 0;
}
