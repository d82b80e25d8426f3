/* Derivative routines of the instruction-list evaluator; the evaluator is
 * not built yet, so they are never installed. */
#include "env/params/nlp_hooks.h"

extern "C" {
int KXGradcalcNLPCode(KXmodel, void *, int, const double *, const double *, const double *, int, int, const int *,
                      double *)
{
    return KXERR_NOT_SUPPORTED;
}
int KXHessdccalcNLPCode(KXmodel, void *, int, const double *, const double *, const double *, const double *, int,
                        int, const int *, double *)
{
    return KXERR_NOT_SUPPORTED;
}
}
