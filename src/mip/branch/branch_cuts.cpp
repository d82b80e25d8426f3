/* The one way branching puts a row into the cut pool: the cut driver's
 * insertion, which test builds may replace. */
#include "mip/branch/branching.h"
#include "mip/probe/probe_standin_calls.h"

#if defined(KORVA_TEST_HOOKS)
static kxi_branch_add_cut_fn g_add_cut_hook = nullptr;
void kxi_test_set_branch_add_cut(kxi_branch_add_cut_fn fn) { g_add_cut_hook = fn; }
#endif

int branch_add_cut(bnb *b, int max_cuts, int sense, int nnz, const int *ind, const double *val, double coef_tol,
                   double rhs, int *added, const char *tag)
{
#if defined(KORVA_TEST_HOOKS)
    if (g_add_cut_hook) return g_add_cut_hook(b, max_cuts, sense, nnz, ind, val, coef_tol, rhs, added, tag);
#endif
    return bnb_add_cut(b, max_cuts, sense, nnz, ind, val, coef_tol, rhs, added, 0, nullptr, 0, tag);
}
