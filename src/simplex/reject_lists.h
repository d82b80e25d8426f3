/* Rejection and exclusion marks, bound backups, shift removal, weight
 * resets and saved-array restores of a simplex instance. */
#ifndef KORVA_SIMPLEX_REJECT_LISTS_H
#define KORVA_SIMPLEX_REJECT_LISTS_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

int kxi_reject_col(glp *glp, int j, const char *file, int line);
int kxi_exclude_col(glp *glp, int j, const char *file, int line);
int kxi_unreject_allcol(glp *glp);
/* Releases the dual's rejected rows (their marks back to 'N') and clears
 * the rejection countdown; returns the number released. */
int kxi_unreject_allrow(glp *glp);
int kxi_unexclude_allcol(glp *glp);
int kxi_backup_bnds(glp *glp);
int kxi_restore_bnds(glp *glp);
int kxi_truncate_bnds(glp *glp);
int kxi_remove_pshifts(glp *glp);
int kxi_reset_norms(glp *glp, int restore);
void kxi_restore_pertold(glp *glp);
int kxi_backup_objv(glp *glp, double *dest);

#ifdef __cplusplus
}
#endif

#endif
