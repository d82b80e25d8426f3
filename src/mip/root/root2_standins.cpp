/* Least forms of the root set-up and the top-data record (weak: the
 * module that owns them replaces them). */
#include "mip/bnb/bnb.h"
#include "mip/root/root2_standin_calls.h"

#define KX_WEAK __attribute__((weak))

/* No set-up beyond the row activity bounds and classes the root phase
 * computed itself. */
KX_WEAK int bnb_init_solve(bnb *) { return 0; }

/* Records nothing: no stored reduced costs, so no fixing works from them. */
KX_WEAK void bnb_setup_ini_data(bnb *, int *, double *, int) {}
