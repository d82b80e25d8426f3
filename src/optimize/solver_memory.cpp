// Release of a model's solver work memory.  No solver keeps work memory in
// a model yet, so there is nothing to release.
#include "korva.h"

#if defined(KORVA_TEST_HOOKS)
#include <atomic>
namespace {
std::atomic<int> g_calls{0};
}
/* Number of calls since the process started (test-only). */
extern "C" int kxi_test_free_solver_memory_calls(void) { return g_calls.load(); }
#endif

extern "C" void KXfreeSolverMemory(KXmodel) {
#if defined(KORVA_TEST_HOOKS)
    ++g_calls;
#endif
}
