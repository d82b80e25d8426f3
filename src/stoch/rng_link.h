/* What the generators need of their neighbours: the environment's parameter
 * read and the deletion of an attached sampler.  Private to src/stoch. */
#ifndef KORVA_STOCH_RNG_LINK_H
#define KORVA_STOCH_RNG_LINK_H

#include "korva.h"

struct KXsampleRec;

/* Reads the environment's integer parameter `id` into *value: 0, or an
 * error code when the environment has no such parameter. */
int kxi_rg_env_int_param(KXenv env, int id, int *value);

/* Deletes the sampler attached to a generator and clears the handle. */
void kxi_rg_delete_sampler(struct KXsampleRec **sampler);

#endif /* KORVA_STOCH_RNG_LINK_H */
