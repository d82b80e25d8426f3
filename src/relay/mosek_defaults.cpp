/* The outside conic solver is not part of this build: it is never
 * available, so the built-in interior-point defaults apply. */
#include "relay/mosek_defaults.h"

extern "C" int KXI_mosek_defpar(KXenv env, struct SplexPam *splex) {
    (void)env;
    (void)splex;
    return 0;
}
