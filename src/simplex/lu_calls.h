/* Calls of the basis factorisation layer used by the simplex instance. */
#ifndef KORVA_SIMPLEX_LU_CALLS_H
#define KORVA_SIMPLEX_LU_CALLS_H

#include "simplex/glp.h"

#ifdef __cplusplus
extern "C" {
#endif

int KXI_lu_create(glp *glp);
void KXI_lu_delete(glp *glp);
int KXI_lu_fact(glp *glp);
int KXI_lu_stat(glp *glp);
int KXI_lu_eta_size(glp *glp);
int KXI_lu_ftran(glp *glp, sparsv *in, sparsv *out, int flag);
int KXI_lu_btran(glp *glp, sparsv *in, sparsv *out);
int KXI_lu_get_dpar(glp *glp, int id, double *value);
int KXI_lu_set_dpar(glp *glp, int id, double value);
int KXI_lu_get_iinfo(glp *glp, int id, int *value);
int KXI_lu_num_lnonz(glp *glp);
int KXI_lu_get_rank(glp *glp);
int recover_basis2(glp *glp, int *out1, int *out2);
int KXI_lu_num_unonz(glp *glp);
int KXI_lu_num_pnonz(glp *glp);

#ifdef __cplusplus
}
#endif

#endif /* KORVA_SIMPLEX_LU_CALLS_H */
