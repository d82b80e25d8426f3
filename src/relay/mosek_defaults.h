/* Defaults of the outside conic and interior-point solver. */
#ifndef KORVA_RELAY_MOSEK_DEFAULTS_H
#define KORVA_RELAY_MOSEK_DEFAULTS_H

#include "korva.h"

struct SplexPam;

#ifdef __cplusplus
extern "C" {
#endif

/* Fills the interior-point fields of splex with the outside solver's own
 * defaults and answers 1, or answers 0 when the solver is not available. */
int KXI_mosek_defpar(KXenv env, struct SplexPam *splex);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_RELAY_MOSEK_DEFAULTS_H */
