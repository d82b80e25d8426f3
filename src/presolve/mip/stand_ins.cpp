/* Least forms of neighbouring services not built yet: the duplicate and
 * dominance reductions find nothing. */
#include <cmath>

#include "presolve/mip/neighbours.h"

extern "C" {

int mippre_check_dup_sing(mippre_data *, poststack *, const BandBPam *, mippre_size *, int, int *, void *, int)
{
    return 0;
}

int mip_check_j_dup_row2(mippre_data *, int, poststack *, const BandBPam *, mippre_size *, void *, void *, int *, int,
                         int *, int *)
{
    return 0;
}

} // extern "C"
