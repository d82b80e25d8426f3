/* The simplex solve driver: entry of the simplex engine for one linear
 * model, translation of simplex exit codes, the primal/dual switch loop,
 * composition of the primal vector and installation of the solution in the
 * model's solution record. */
#ifndef KORVA_LPSOLVE_SPX_DRIVER_H
#define KORVA_LPSOLVE_SPX_DRIVER_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Solves the model's LP by method 1 (primal), 2 (dual) or 11 (sifting) and
 * leaves the instance resident in the model. */
int KXsplexOptimize(KXmodel model, int method);
/* Error code of a simplex return code. */
int kxi_spx_ret2err(glp *glp, int code);
/* Toggles the instance's dual flag. */
void kxi_spx_switch_pord(glp *glp);
/* Continues a run that asked for the other method; 0, 2019 or an error. */
int kxi_spx_switch_loop(glp *glp);
/* Sets the solve start stamps of the instance and the model. */
void KXsplexResetTime(KXmodel model);
/* Full primal vector (columns then slacks) in the units of the model. */
double *compsol(glp *glp, const double *basicValues, double *x);
/* Maps the exit state to model status and error code and fills the record. */
int kxi_spx_install_sol(glp *glp, KXmodel model);
/* Fills the model's solution record from an instance. */
/* The dual entry of a 'G' row may be negated in place (see the source). */
int putsolution(KXmodel model, glp *glp, int state, const double *x, double *duals, int record);
/* Installs a postsolved solution of the LP before the simplex-own presolve. */
int putsolution2(KXmodel model, const double *x, const int *basis);

#ifdef __cplusplus
}
#endif

#endif
