/* Least form of the branch-and-bound's run-control check: the common check
 * plus the latch of a stop request.  The tree search's own form replaces
 * it (weak symbol). */
#include "mip/util/bnb_timelapsed.h"

#include "env/run_control.h"
#include "model/model.h"

namespace {
#if defined(KORVA_TEST_HOOKS)
long g_calls = 0;
#endif
} // namespace

extern "C" {

__attribute__((weak)) int bnb_timelapsed(KXmodel model, lt_time start, int location, int flag, double limit)
{
#if defined(KORVA_TEST_HOOKS)
    ++g_calls;
#endif
    if (!model) return 0;
    if (model->mip_stop_latch) return -1;
    const int r = timelapsed(model, start, location, flag, limit);
    if (r < 0) {
        model->mip_stop_latch = 1;
        return -1;
    }
    return r;
}

#if defined(KORVA_TEST_HOOKS)
long kxi_test_bnb_timelapsed_calls(int reset)
{
    const long n = g_calls;
    if (reset) g_calls = 0;
    return n;
}
#endif

} // extern "C"
