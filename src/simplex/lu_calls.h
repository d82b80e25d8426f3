/* Calls of the basis factorisation layer used by the simplex instance. */
#ifndef KORVA_SIMPLEX_LU_CALLS_H
#define KORVA_SIMPLEX_LU_CALLS_H

#include "lu/basis_recovery.h"
#include "lu/lu_dispatch.h"

#endif /* KORVA_SIMPLEX_LU_CALLS_H */
