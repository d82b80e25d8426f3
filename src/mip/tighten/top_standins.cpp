/* Least forms of the services the top tightening calls (weak: the owners'
 * definitions replace them).  They tighten, fix, fold and classify
 * nothing, so every conclusion of the callers stays valid. */
#include "mip/tighten/top_standin_calls.h"

#define KX_WEAK __attribute__((weak))


KX_WEAK void test_if_conic(KXmodel) {}
