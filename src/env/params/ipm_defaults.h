/* Interior-point defaults of an environment's simplex block. */
#ifndef KORVA_ENV_PARAMS_IPM_DEFAULTS_H
#define KORVA_ENV_PARAMS_IPM_DEFAULTS_H

#include "korva.h"
#include "simplex/splex_pam.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the interior-point fields: the outside solver's defaults when it
 * is available, else the built-in ones; always 0. */
int KXloadIPMPam(KXenv env, SplexPam *splex);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_ENV_PARAMS_IPM_DEFAULTS_H */
