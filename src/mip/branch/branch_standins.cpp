/* Least forms of the tightening, root-phase and work-area services that
 * branching calls (weak: the owners' definitions replace them).  None
 * fakes a result: they find nothing, fix nothing, or do exactly the
 * restore they are asked for. */
#include "mip/branch/branch_standin_calls.h"

#include "mip/bnb/bnb.h"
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
__attribute__((weak)) int bnb_bound_tighting(bnb *, int *n, int *, int, int, int *, int *, double *, double *)
{
    if (n) *n = 0;
    return 0;
}

__attribute__((weak)) void bnb_restore_int_bounds(bnb *b, const int *lb, const int *ub, int *, double *,
                                                  int to_model)
{
    int *ilb = b->int_lb();
    int *iub = b->int_ub();
    const int *cols = b->int_cols();
    for (int k = 0; k < b->ipdata.nint; ++k) {
        const int j = cols[k];
        if (lb && ilb[k] != lb[k]) {
            lpdata_update_row_lbound(&b->lpdata, j, ilb[k], lb[k]);
            ilb[k] = lb[k];
            if (to_model) {
                const double v = lb[k] <= -2147483645 ? -1e30 : static_cast<double>(lb[k]);
                bnb_KXmodifyLowerBounds(b, 1, &j, &v);
            }
        }
        if (ub && iub[k] != ub[k]) {
            lpdata_update_row_ubound(&b->lpdata, j, iub[k], ub[k]);
            iub[k] = ub[k];
            if (to_model) {
                const double v = ub[k] >= 2147483645 ? 1e30 : static_cast<double>(ub[k]);
                bnb_KXmodifyUpperBounds(b, 1, &j, &v);
            }
        }
    }
}

