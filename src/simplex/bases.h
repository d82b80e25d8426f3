/* Putting bases into a simplex instance and keeping cbas and rbas in step. */
#ifndef KORVA_SIMPLEX_BASES_H
#define KORVA_SIMPLEX_BASES_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Starting point in the instance's variable order; x in model units is
 * scaled and sign-adjusted in place.  0, or 1 without memory. */
int KXI_spx_loadbas(glp *glp, int *status, double *x);

int kxi_load_basis(glp *glp, const int *row_status, int m_model, const int *col_status, int n_model, int *count_out);
int kxi_copy_inibas(glp *glp, int *status, int mode);
void KXI_spx_set_biden(glp *glp, int *status, int *header);
void KXI_spx_set_biden2(glp *glp, int *status, int *header);
int countbas(glp *glp, const char *name);
int kxi_minifix_bas(glp *glp, const char *name);
int kxi_spx_baschg(glp *glp, int j, int k, int status, int *pos_out);
void kxi_assign_basic2row(glp *glp, int j, int pos);

#ifdef __cplusplus
}
#endif

#endif
