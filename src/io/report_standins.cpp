/* Least forms of the MIP services the solution report reads. */
#include "io/report_standin_calls.h"
#include "model/model.h"
#include "nlp/objective_slacks.h"

extern "C" {

__attribute__((weak)) int KXgetMIPSlacks(KXmodel m, double *slacks)
{
    if (m == nullptr || slacks == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    const MIPSolution *ms = m->mipsol;
    if (ms == nullptr || ms->x == nullptr) return KXERR_INFO_NOT_AVAILABLE;
    const int st = ms->MIPstatus;
    if (st != 1 && st != 5 && st != 8) return KXERR_INFO_NOT_AVAILABLE;
    int status = 0;
    return KXcalSlacks(m, ms->x, slacks, &status, 0, 0);
}

/* The semidefinite values of a MIP need its fixed-integer re-solve, which
 * is not built: not available. */
__attribute__((weak)) int KXgetMIPSDPSolution(KXmodel m, double *, double *)
{
    return m == nullptr ? KXERR_ILLEGAL_NULL_POINTER : KXERR_INFO_NOT_AVAILABLE;
}

}
