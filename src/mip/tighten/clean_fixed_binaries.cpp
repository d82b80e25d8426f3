/* Cleaning the rows of the working model of binaries fixed for the whole
 * tree. */
#include "mip/tighten/tighten.h"

int bnb_clean_A_fixed_binaries(bnb *, const double *, lift_entry *, int, int *, double *)
{
    return 0;
}
