// Release of a model's solver work memory: the kept presolved model, the
// row copies and the NLP solver matrices.  The simplex instance and the
// outside tasks are not made by any solver yet and stay NULL.
#include "korva.h"

#include "env/memory.h"
#include "model/model.h"
#include "model/model_release.h"

#if defined(KORVA_TEST_HOOKS)
#include <atomic>
namespace {
std::atomic<int> g_calls{0};
}
/* Number of calls since the process started (test-only). */
extern "C" int kxi_test_free_solver_memory_calls(void) { return g_calls.load(); }
#endif

extern "C" void KXfreeSolverMemory(KXmodel model)
{
#if defined(KORVA_TEST_HOOKS)
    ++g_calls;
#endif
    if (model == nullptr) return;
    KXfreePresolvMemory(model);
    KXfreeRowMemory(model);
    KXI_Free(&model->row_beg);
    KXI_Free(&model->row_col);
    KXI_Free(&model->row_val);
    model->row_copy_valid = 0;
    KXfreeNLPSolverMemory(model);
}
