/* Least forms of the services the top tightening calls (weak: the owners'
 * definitions replace them).  They tighten, fix, fold and classify
 * nothing, so every conclusion of the callers stays valid. */
#include "mip/tighten/top_standin_calls.h"

#define KX_WEAK __attribute__((weak))

KX_WEAK void bnb_improve_bound_use_frac(bnb *, int, int, int, int *, int *) {}

KX_WEAK void bnb_set_slack_bounds(bnb *, double *, double *, int) {}

KX_WEAK int obj_transfer_row_tighing(bnb *, int *, double *, double *, double *, double) { return 0; }

KX_WEAK int probe_fix_j_imply_cost(int, int, bnb *, double *, double *, int, double, int *, int *, int *)
{
    return 0;
}

KX_WEAK int bnb_try_coef_reduction(bnb *, double *, double *, double *, int *, int, double *, int) { return 0; }

KX_WEAK int check_row_for_rcost(bnb *, int, int, const int *, const double *, const double *, int, double, double,
                                double, double *, int *)
{
    return 0;
}

KX_WEAK void bnb_compress_tree_top(bnb *) {}

KX_WEAK void test_if_conic(KXmodel) {}
