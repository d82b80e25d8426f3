/* Coefficient lifting with fixed binaries: row strengthenings valid for
 * the whole tree, applied to the working model and the search's copies. */
#include "mip/tighten/tighten.h"

int bnb_add_lift_coefs(bnb *, int, lift_entry *, int *, int *, int, int *)
{
    return 0;
}
