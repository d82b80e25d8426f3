/* Derivative callbacks of a model.  Only models holding an instruction list
 * reach these, and none can be loaded yet: both answer "not supported". */
#include "env/params/nlp_hooks.h"

extern "C" {

int KXsetGradcalc(KXmodel model, KXI_GradcalcFunc func, void *userData, int nVars, const int *vars) {
    (void)model;
    (void)func;
    (void)userData;
    (void)nVars;
    (void)vars;
    return KXERR_NOT_SUPPORTED;
}

int KXsetHessdccalc(KXmodel model, KXI_GradcalcFunc func, void *userData) {
    (void)model;
    (void)func;
    (void)userData;
    return KXERR_NOT_SUPPORTED;
}

}  // extern "C"
