/* Least forms of calls the IIS search needs from modules not built yet.
 * Each is weak, so the module's own definition replaces it. */
#include "iis/iis_standin_calls.h"

extern "C" {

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

}  // extern "C"
