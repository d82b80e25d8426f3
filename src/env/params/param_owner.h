/* Parameter state of environments and models: creation, binding, release,
 * and the stores the access calls work on. */
#ifndef KORVA_ENV_PARAMS_PARAM_OWNER_H
#define KORVA_ENV_PARAMS_PARAM_OWNER_H

#include "env/params/param_store.h"
#include "korva.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The store over an environment's or a model's blocks. */
void kxi_env_par_store(KXenv env, KXI_ParStore *s);
void kxi_model_par_store(KXmodel model, KXI_ParStore *s);

/* Binds the environment's (model's) item table to its blocks. */
int KXI_SetParEnvRef(KXenv env);
int KXI_SetParModelRef(KXmodel model);

/* Model creation: copies the environment's blocks and item table, binds
 * the table and sets the record's own parameter fields; 0 or 2001 (then
 * everything obtained is released). */
int kxi_model_params_create(KXmodel model);
/* Releases a model's parameter copies and item table. */
void kxi_model_params_free(KXmodel model);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_ENV_PARAMS_PARAM_OWNER_H */
