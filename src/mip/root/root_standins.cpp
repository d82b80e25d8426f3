/* Least forms of the services the root phase calls before their modules
 * exist (weak: the owners' definitions replace them).  None reports a
 * find: an analysis that found something, or a heuristic that found a
 * point, would steer the search on nothing. */
#include "mip/root/root_standin_calls.h"

#include "mip/bnb/bnb.h"
#include "mip/nodes/model_calls.h"

#define KX_WEAK __attribute__((weak))

KX_WEAK int bnb_find_ints(bnb *, int *, int *, double *, double) { return 0; }

/* The move itself: every integer position whose bound differs between the
 * two arrays takes the new bound in the working model (an integer bound at
 * or beyond the integer infinities as an infinite real bound). */
KX_WEAK int bnb_apply_int_bounds(bnb *b, const int *old_lb, const int *old_ub, const int *new_lb, const int *new_ub,
                                 double *)
{
    const int *cols = b->int_cols();
    int rc = 0;
    for (int k = 0; k < b->ipdata.nint; ++k) {
        const int j = cols[k];
        if (new_lb[k] != old_lb[k]) {
            const double v = new_lb[k] <= -2147483645 ? -1e30 : static_cast<double>(new_lb[k]);
            if (const int r = bnb_KXmodifyLowerBounds(b, 1, &j, &v)) rc = r;
        }
        if (new_ub[k] != old_ub[k]) {
            const double v = new_ub[k] >= 2147483645 ? 1e30 : static_cast<double>(new_ub[k]);
            if (const int r = bnb_KXmodifyUpperBounds(b, 1, &j, &v)) rc = r;
        }
    }
    return rc;
}

KX_WEAK int bnb_find_bloks_priority(bnb *, int *, int *, double *, int, int) { return 0; }
