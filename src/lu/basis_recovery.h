/* Basis update after a pivot, refactorisation decisions, saved bases,
 * rollback along the pivot history and the three basis recovery methods. */
#ifndef KORVA_LU_BASIS_RECOVERY_H
#define KORVA_LU_BASIS_RECOVERY_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Updates or refactorises the basis factor of the instance (see the result
 * codes in bupdate.cpp); callers call again while it returns 1 or 4. */
int KXI_spx_bupdate(glp *glp);
void kxi_adjust_param(glp *glp);
void kxi_reset_prgstats(glp *glp);

int KXI_spx_save_curbas(glp *glp, savedbas *rec);
int kxi_restore_bas(glp *glp, savedbas *rec);
int kxi_restore_oldbas(glp *glp);
int kxi_restore_bestbas(glp *glp);
void kxi_undo_lastpiv(glp *glp);
int kxi_restore_prevbas(glp *glp, int reject);
int kxi_restore_prevfac(glp *glp, int *steps);
int recover_basis1(glp *glp, int *nfact);
int recover_basis2(glp *glp, int *nfact, int *nslack);
int recover_basis3(glp *glp, int *nfact, int *nroll);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_LU_BASIS_RECOVERY_H */
