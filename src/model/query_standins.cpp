/* Least forms of the neighbouring calls the queries forward to. */
#include "model/query_standins.h"

int KXgetStocInfo(KXmodel model, int id, int stage, void *value)
{
    (void)id;
    (void)stage;
    (void)value;
    if (!model) return 2010;
    return 2009;
}

int kxi_COI3_Version(float *version, char *text, int one, void *reserved, int zero)
{
    (void)one;
    (void)reserved;
    (void)zero;
    if (version) *version = 0.0f;
    if (text) text[0] = '\0';
    return 0;
}

#if defined(KORVA_TEST_HOOKS)
namespace {
kxi_dual_mip_hook g_hook = nullptr;
}
void kxi_test_set_dual_mip_hook(kxi_dual_mip_hook hook) { g_hook = hook; }
#endif

int KXgetDualMIPsolution(KXmodel model, double *primal, double *duals, double *redcosts, int *col_status,
                         int *row_status)
{
    (void)primal;
    if (!model) return 2010;
    const MIPSolution *mip = model->mipsol;
    if (!mip || (mip->MIPstatus != 1 && mip->MIPstatus != 5 && mip->MIPstatus != 8)) return 2009;
#if defined(KORVA_TEST_HOOKS)
    if (g_hook) return g_hook(model, duals, redcosts, col_status, row_status);
#else
    (void)duals;
    (void)redcosts;
    (void)col_status;
    (void)row_status;
#endif
    return 2029;
}
