/* Least forms of the modules the MIP entry calls that are not built yet.
 * Each one is weak: the module's own definition replaces it. */
#include <atomic>

#include "env/env.h"
#include "mip/entry/entry_standin_calls.h"
#include "model/model.h"
#include "model/obj_pool.h"

#define KXI_WEAK __attribute__((weak))

namespace {
std::atomic<int> g_cc_calls{0};
std::atomic<int> g_prerelax_calls{0};
} // namespace

KXI_WEAK int bnb_load_reduced(bnb *, KXmodel, BandBPam *, lt_time, int, char *) { return KXERR_NOT_SUPPORTED; }

extern "C" {

KXI_WEAK int kxi_xsolve_mip(KXmodel model, int *)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    int vendor = 0;
    KXgetModelIntParameter(model, KX_IPARAM_MIP_DIVIVIZ, &vendor);
    if (vendor == 0) KXgetModelIntParameter(model, KX_IPARAM_SPLEX_USE_EXTERNAL, &vendor);
    KXlogmod(model, 1, "\nWarning: External solver '%d' does not have a MIP solver registered w/ '%s'.\n", vendor, "");
    return KXERR_LIBRARY_FUNCTION_NOT_INSTALLED;
}

/* A concurrent run of one member: the serial entry on the model itself. */
KXI_WEAK int KXsolveMIPCC(KXmodel model, int *status)
{
    ++g_cc_calls;
    return KXsolveMIPSerial(model, status);
}

KXI_WEAK int KXsolveMIPPool(KXmodel model)
{
    KKT_pool *pool = model ? kxi_objpool_active(model) : nullptr;
    return pool && pool->objpool ? KXERR_NOT_SUPPORTED : 0;
}

/* Finds nothing; the MIP record is left as it is. */
KXI_WEAK int KXPreRelaxMIP(KXmodel, int, int, int, int *)
{
    ++g_prerelax_calls;
    return 0;
}

KXI_WEAK int KXoptimizeSLP(KXmodel, int *) { return KXERR_NOT_SUPPORTED; }

KXI_WEAK int KXmodelAggregationFull(KXmodel *new_model, KXmodel, int *status)
{
    if (new_model) *new_model = nullptr;
    if (status) *status = 13;
    return KXERR_NOT_SUPPORTED;
}

KXI_WEAK int KXrestoreSolution(KXmodel, KXmodel) { return KXERR_NOT_SUPPORTED; }

/* Not solved here: the MIP status stays 12 and the pipeline searches. */
KXI_WEAK int solve_mip_total_decompose(KXmodel, int, int) { return 0; }
KXI_WEAK int solve_mip_dual_decompose(KXmodel, int) { return 0; }

KXI_WEAK int KXwriteMPIFile(KXmodel, const char *) { return KXERR_NOT_SUPPORTED; }
KXI_WEAK int KXwriteSolution(KXmodel, const char *) { return KXERR_NOT_SUPPORTED; }

#if defined(KORVA_TEST_HOOKS)
int kxi_test_mip_cc_calls(void) { return g_cc_calls.load(); }
int kxi_test_prerelax_calls(void) { return g_prerelax_calls.load(); }
#endif

} // extern "C"
