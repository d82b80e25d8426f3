/* The objective kept as the last row of an instance (with its variable z
 * as the last structural), the objective cut on it, the secondary
 * objectives that replace the model's objective while a basis is polished,
 * and the polishing itself. */
#ifndef KORVA_SIMPLEX_OBJROW_H
#define KORVA_SIMPLEX_OBJROW_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- objective row and cut (objrow.cpp) ---- */
/* Shows the hidden objective row; -1 without one, else 0. */
int kxi_add_objrow(glp *glp);
/* Hides the objective row (remmode 0 lengths only, 1 also shrinks the LU
 * engine, 2 recreates it); 0 or the engine's code. */
int kxi_remove_objrow(glp *glp, int remmode);
/* Keeps z (or, under the cut, the objective row's slack) at the last basis
 * position. */
void kxi_verify_objrow_bas(glp *glp);
/* Activates (on 1) or deactivates (on 0) the objective cut; 0 or 2009. */
int kxi_objcut_actv(glp *glp, int on);
/* Takes the cut off and brings z back to the last basis position. */
int kxi_objcut_remove(glp *glp, int remmode, double tol);
/* Replaces z in the basis by the objective row's slack; -1 without z. */
int kxi_pivout_objvar(glp *glp);
/* One primal pivot that brings variable j into the basis. */
int kxi_spx_ppivotin(glp *glp, int j);
/* First degenerate basic structural with a cost, for covering the row. */
void kxi_scan_for_degen_basic(glp *glp, int *pos_out, int *jdeg_out, double tol);
int kxi_isstate(glp *glp, int mask);

/* ---- model objective and secondary objectives (dynobj.cpp) ---- */
double kxi_objv_backup(glp *glp, const double *obj, int flag, double c0);
void kxi_objv_install(glp *glp, const double *obj, int flag, double c0);
int kxi_objv_restore_orig(glp *glp);
int kxi_objv_zeroout(glp *glp);
int kxi_objv_driver(glp *glp);
int kxi_fxobj_rand(glp *glp);
int kxi_dynobj_fracmin(glp *glp);
int kxi_dynobj_normx(glp *glp);

/* ---- basis polishing (polish.cpp) ---- */
int kxi_polish_basis(glp *glp, KXmodel model);

#ifdef __cplusplus
}
#endif

#endif
