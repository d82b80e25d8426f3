/* General presolve: until the reductions are built, the presolver reports
 * that it reduced nothing, so its callers solve the model itself.  It never
 * claims a reduction.  The postsolve copies a reduced copy's solution back
 * into the model (what a presolver that kept every row and column needs). */
#include "presolve/gen_presolve.h"

#include <cstring>

#include "model/model_results.h"

namespace {

#if defined(KORVA_TEST_HOOKS)
kxi_genpre_fn g_pre = nullptr;
kxi_genpost_fn g_post = nullptr;
int g_calls = 0;
#endif

template <class T> void put(T *dst, const T *src, int k)
{
    if (dst && src && k > 0) std::memcpy(dst, src, sizeof(T) * static_cast<size_t>(k));
}

} // namespace

extern "C" {

int gen_pre(KXmodel model, KXmodel *reduced, struct poststack *state, int level, int, int, double, int *verdict,
            int o1, int o2, int o3, int o4, int o5)
{
    if (reduced) *reduced = nullptr;
    if (verdict) *verdict = 0;
    if (!model || !reduced || !verdict) return KXERR_ILLEGAL_NULL_POINTER;
#if defined(KORVA_TEST_HOOKS)
    ++g_calls;
    if (g_pre) {
        const int opts[5] = {o1, o2, o3, o4, o5};
        return g_pre(model, reduced, state, level, verdict, opts);
    }
#else
    (void)state, (void)level, (void)o1, (void)o2, (void)o3, (void)o4, (void)o5;
#endif
    return 0;
}

int genpre_postsolv_prob(KXmodel reduced, KXmodel model, struct poststack *state, int code)
{
#if defined(KORVA_TEST_HOOKS)
    if (g_post) return g_post(reduced, model, state, code);
#else
    (void)state;
#endif
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    if (!reduced || !reduced->sol) return code;
    if (reduced->n_vars != model->n_vars || reduced->n_cons != model->n_cons) return KXERR_NOT_SUPPORTED;
    if (!model->sol)
        if (int rc = KXallocateSolution(model)) return rc;
    const ModelSolution *s = reduced->sol;
    ModelSolution *d = model->sol;
    d->model_status = s->model_status;
    d->primal_status = s->primal_status;
    d->dual_status = s->dual_status;
    d->basic_status = s->basic_status;
    d->pobj = s->pobj;
    d->dobj = s->dobj;
    d->pinfeas = s->pinfeas;
    d->dinfeas = s->dinfeas;
    d->method = s->method;
    d->sim_iter = s->sim_iter;
    d->bar_iter = s->bar_iter;
    const int n = model->n_vars, m = model->n_cons;
    put(d->x, s->x, n);
    put(d->dj, s->dj, n);
    put(d->col_status, s->col_status, n);
    put(d->y, s->y, m);
    put(d->slack, s->slack, m);
    put(d->row_status, s->row_status, m);
    return code;
}

#if defined(KORVA_TEST_HOOKS)
void kxi_test_set_gen_pre(kxi_genpre_fn pre, kxi_genpost_fn post)
{
    g_pre = pre;
    g_post = post;
}
int kxi_test_gen_pre_calls(void) { return g_calls; }
#endif

} // extern "C"
