// Least forms of the roads and services of other modules that the dispatch,
// the callbacks and the progress queries reach (docs/stand-ins.md).  None of
// them fakes a solve.
#include "model/model.h"
#include "optimize/callbacks.h"
#include "optimize/dispatch.h"
#include "optimize/progress.h"
#include "simplex/splex_pam.h"

#if defined(KORVA_TEST_HOOKS)
#include <atomic>
namespace {
std::atomic<int> g_cc_calls{0};
}
extern "C" int kxi_test_generic_cc_calls(void) { return g_cc_calls.load(); }
#endif

extern "C" {

/* A concurrent run with one member: the model itself, as an internal call. */
int KXI_optimizeGenericCC(KXmodel m, int method, int *status)
{
#if defined(KORVA_TEST_HOOKS)
    ++g_cc_calls;
#endif
    m->SplexPam->cc_master = 1;
    const int rc = KXoptimize(m, method, status);
    m->SplexPam->cc_master = 0;
    return rc;
}

int KXoptimizeNLP(KXmodel, int) { return KXERR_NOT_SUPPORTED; }
int BarrierOptimizer(KXmodel, int, int) { return KXERR_LIBRARY_NOT_INSTALLED; }
int kxi_ipopt_solve(KXmodel, int *, void *) { return KXERR_LIBRARY_NOT_INSTALLED; }
int kxi_nlopt_solve(KXmodel, int *, void *) { return KXERR_LIBRARY_NOT_INSTALLED; }

int KXFuncalcNLPCode(KXmodel, void *, int, const double *, int, double, double *, void *)
{
    return KXERR_INSTRUCT_NOT_LOADED;
}

int fnInternalUserFuncRelay(KXmodel, int, const double *, void *, double *) { return KXERR_USER_FUNCTION_NOT_SET; }

/* No model carries stochastic data yet. */
int XSP_getStocInfo(KXmodel, int, void *) { return KXERR_INFO_NOT_AVAILABLE; }
int XSP_getStocQuickBackInfo(void *, KXmodel, int, int, void *) { return KXERR_INFO_NOT_AVAILABLE; }
void KXfreeStocHashMemory(KXmodel) {}

/* The outside interior-point solver is not loaded. */
int MOSEKgetCallbackInfo(KXmodel, int, int, void *) { return KXERR_INFO_NOT_AVAILABLE; }

/* The cut pool's rows come with the cut module; reached only under the MIP
 * flag.  Weak, so the real ones replace them. */

}  // extern "C"
