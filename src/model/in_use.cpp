/* The in-use mark of a model during the host's progress callback. */
#include "model/in_use.h"

#include "model/model.h"

namespace {

/* Working models hang off the model they were derived from; the chain is
 * short, the bound only guards against a link that loops. */
constexpr int kMaxChain = 16;

}  // namespace

extern "C" {

int kxi_model_in_use(KXmodel m)
{
    return m && m->in_callback > 0 ? KXERR_INTERNAL_ERROR : 0;
}

void kxi_model_mark_callback(KXmodel m, int delta)
{
    for (int k = 0; m && k < kMaxChain; ++k) {
        m->in_callback += delta;
        if (m->parent == m) break;
        m = m->parent;
    }
}

void kxi_model_release_stale(KXmodel m)
{
    if (!m || !m->instance_stale || m->in_callback > 0) return;
    m->instance_stale = 0;
    KXfreeSolverMemory(m);
}

}  // extern "C"
