/* Solving a prepared simplex instance: the solve entry that runs the primal
 * or dual simplex and installs the result, reoptimisation of a model's
 * resident instance, basis solves on a finished instance and sifting. */
#ifndef KORVA_SIMPLEX_SPX_SOLVE_H
#define KORVA_SIMPLEX_SPX_SOLVE_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Runs the simplex on an instance (the model may be NULL for sub-instances)
 * starting in the given state (-1: none) and installs the solution. */
int kxi_spx_solve(glp *glp, KXmodel model, int state);
/* Reoptimises the model's resident instance; 1 primal, otherwise dual. */
int KXsplexReoptimize(KXmodel model, int method);
/* Sifting driver; may replace the model's resident instance. */
int kxi_spx_sprint(glp *glp, KXmodel model);
/* Solves with the final factorisation of a finished instance; 1 when the
 * instance holds none. */
int computeFtran(glp *glp, sparsv *in, sparsv *out);
int computeBtran(glp *glp, sparsv *in, sparsv *out);

#ifdef __cplusplus
}
#endif

#endif
