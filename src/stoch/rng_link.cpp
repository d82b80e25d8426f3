// Links of the generators to the environment and the sampler.
//
// Stand-in until the environment's parameter calls land: the sampling
// thread count reads as its default 0.
#include "stoch/rng_link.h"

#include "stoch/sampler.h"

int kxi_rg_env_int_param(KXenv env, int, int *value) {
    if (env == nullptr || value == nullptr) return 2010;
    *value = 0;
    return 0;
}

void kxi_rg_delete_sampler(struct KXsampleRec **sampler) {
    if (sampler == nullptr || *sampler == nullptr) return;
    KXsampDelete(sampler);
    *sampler = nullptr;
}
