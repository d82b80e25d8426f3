/* Progress of a running solve and the result of a finished one, and the
 * neighbours these queries reach. */
#ifndef KORVA_OPTIMIZE_PROGRESS_H
#define KORVA_OPTIMIZE_PROGRESS_H

#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Run-state indicators read by the queries. */
int kxi_mip_running(KXmodel model);
int kxi_msw_running(KXmodel model);
int kxi_iis_running(KXmodel model);

/* The stochastic engine: its information query (13301: re-entry indicator)
 * and its quick-back query; the name tables of its data. */
int XSP_getStocInfo(KXmodel model, int item, void *result);
int XSP_getStocQuickBackInfo(void *stocData, KXmodel model, int location, int item, void *result);
void KXfreeStocHashMemory(KXmodel model);
/* Progress of the outside interior-point solver at locations 2 and 3. */
int MOSEKgetCallbackInfo(KXmodel model, int location, int item, void *result);

#if defined(KORVA_TEST_HOOKS)
/* Test hook: replaces the callback information query that the progress
 * items read through (NULL restores it). */
typedef int (*kxi_cbinfo_fn)(KXmodel model, int location, int item, void *result);
void kxi_test_set_cbinfo(kxi_cbinfo_fn fn);
#endif

#ifdef __cplusplus
}
#endif

#endif /* KORVA_OPTIMIZE_PROGRESS_H */
