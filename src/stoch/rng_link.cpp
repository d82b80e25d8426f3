// Links of the generators to the environment's parameters and the sampler.
#include "stoch/rng_link.h"

#include "stoch/sampler.h"

int kxi_rg_env_int_param(KXenv env, int id, int *value) {
    return KXgetEnvParameter(env, id, value);
}

void kxi_rg_delete_sampler(struct KXsampleRec **sampler) {
    if (sampler == nullptr || *sampler == nullptr) return;
    KXsampDelete(sampler);
    *sampler = nullptr;
}
