/* Factorisation layer in its absence: engines are recorded but none
 * factorises or solves yet. */
#include "simplex/lu_calls.h"

extern "C" {

int KXI_lu_create(glp *g)
{
    switch (g->lucore) {
    case 3: case 4: case 5: case 7: return 0;
    default: return 2029;
    }
}

void KXI_lu_delete(glp *) {}

int KXI_lu_fact(glp *) { return 2009; }

int KXI_lu_stat(glp *) { return 5; }

int KXI_lu_eta_size(glp *) { return 0; }

int KXI_lu_ftran(glp *, sparsv *, sparsv *, int) { return 2009; }

int KXI_lu_btran(glp *, sparsv *, sparsv *) { return 2009; }

int KXI_lu_get_dpar(glp *g, int id, double *value)
{
    if (id != 1103 || !value) return 2009;
    *value = g->mkweps;
    return 0;
}

int KXI_lu_set_dpar(glp *g, int id, double value)
{
    if (id != 1103) return 2009;
    g->mkweps = value;
    return 0;
}

int KXI_lu_get_iinfo(glp *, int id, int *)
{
    return (id < 21500 || id > 21503) ? 2009 : 0;
}

int KXI_lu_num_lnonz(glp *) { return 0; }
int KXI_lu_get_rank(glp *) { return 0; }
int recover_basis2(glp *, int *, int *) { return 2009; }
int KXI_lu_num_unonz(glp *) { return 0; }
int KXI_lu_num_pnonz(glp *) { return 0; }

} // extern "C"
