/* Factorisation of a quadratic block for its class.  The blocked sparse
 * LDL' kit is not in the library yet: until it is, a block whose class
 * needs a factorisation is reported as not supported. */
#include "linalg/qc_services.h"

int kxi_qc_factor_class(const struct lmat *, int *cls)
{
    *cls = 0;
    return KXERR_NOT_SUPPORTED;
}
