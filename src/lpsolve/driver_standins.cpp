/* Placeholders of the simplex solve driver until it is built
 * (docs/stand-ins.md). */
#include "lpsolve/spx_driver.h"

#include "korva.h"

extern "C" {

int KXsplexOptimize(KXmodel, int) { return KXERR_NOT_SUPPORTED; }
int kxi_spx_ret2err(glp *, int) { return KXERR_NOT_SUPPORTED; }
void kxi_spx_switch_pord(glp *) {}
int kxi_spx_switch_loop(glp *) { return KXERR_NOT_SUPPORTED; }
void KXsplexResetTime(KXmodel) {}
double *compsol(glp *, const double *, double *x) { return x; }
int kxi_spx_install_sol(glp *, KXmodel) { return KXERR_NOT_SUPPORTED; }
int putsolution(KXmodel, glp *, int, const double *, const double *, int) { return KXERR_NOT_SUPPORTED; }
int putsolution2(KXmodel, const double *, const int *) { return KXERR_NOT_SUPPORTED; }

}
