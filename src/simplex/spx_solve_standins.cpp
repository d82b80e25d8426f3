/* Placeholders of the solve entry until it is built (docs/stand-ins.md). */
#include "simplex/spx_solve.h"

#include "korva.h"

extern "C" {

int kxi_spx_solve(glp *, KXmodel, int) { return KXERR_NOT_SUPPORTED; }
int KXsplexReoptimize(KXmodel, int) { return KXERR_NOT_SUPPORTED; }
int kxi_spx_sprint(glp *, KXmodel) { return KXERR_NOT_SUPPORTED; }
int computeFtran(glp *, sparsv *, sparsv *) { return 1; }
int computeBtran(glp *, sparsv *, sparsv *) { return 1; }

}
