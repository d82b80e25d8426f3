/* Least forms of calls the IIS search needs from modules not built yet.
 * Each is weak, so the module's own definition replaces it. */
#include "iis/iis_standin_calls.h"

extern "C" {

/* No MIP solver yet: nothing is solved and nothing is claimed. */
__attribute__((weak)) int KXsolveMIP(KXmodel model, int *status)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    (void)status;
    return KXERR_NOT_SUPPORTED;
}

/* No instruction-list objective service yet. */
__attribute__((weak)) int KXzeroOutInstructionObjective(KXmodel model, int mode)
{
    (void)mode;
    return model ? KXERR_NOT_SUPPORTED : KXERR_ILLEGAL_NULL_POINTER;
}

__attribute__((weak)) int KXrestoreInstructionObjective(KXmodel model)
{
    return model ? KXERR_NOT_SUPPORTED : KXERR_ILLEGAL_NULL_POINTER;
}

/* No nonlinear slack routine yet: no slack is computed. */
__attribute__((weak)) int do_slack_feas2(KXmodel model, const double *x, double *slacks)
{
    (void)x;
    (void)slacks;
    return model ? KXERR_NOT_SUPPORTED : KXERR_ILLEGAL_NULL_POINTER;
}

/* No MPI writer yet: nothing is written. */
__attribute__((weak)) int KXwriteMPIFile(KXmodel model, const char *path)
{
    if (!model || !path) return KXERR_ILLEGAL_NULL_POINTER;
    return KXERR_NOT_SUPPORTED;
}

}  // extern "C"
