/* Least forms of the MIP services the solution report reads. */
#include "io/report_standin_calls.h"
#include "model/model.h"

extern "C" {

/* The semidefinite values of a MIP need its fixed-integer re-solve, which
 * is not built: not available. */
__attribute__((weak)) int KXgetMIPSDPSolution(KXmodel m, double *, double *)
{
    return m == nullptr ? KXERR_ILLEGAL_NULL_POINTER : KXERR_INFO_NOT_AVAILABLE;
}

}
