/* Bounds a model accepts for a parameter. */
#include "env/params/param_convert.h"
#include "env/params/param_owner.h"
#include "model/model.h"

extern "C" {

int KXgetIntParameterRange(KXmodel m, int id, int *lower, int *upper) {
    if (lower) *lower = 0;
    if (upper) *upper = 0;
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (int_par_ok(id)) {
        const KXI_FixedPar *f = kxi_fixed_par(id);
        if (lower) *lower = kxi_double_to_int(f->range_lo);
        if (upper) *upper = kxi_double_to_int(f->range_hi);
        return 0;
    }
    return KXI_GetIntParRange(m->pam_items, m->n_pam_items, id, lower, upper);
}

int KXgetDouParameterRange(KXmodel m, int id, double *lower, double *upper) {
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (dou_par_ok(id)) {
        const KXI_FixedPar *f = kxi_fixed_par(id);
        if (lower) *lower = f->range_lo;
        if (upper) *upper = f->range_hi;
        return 0;
    }
    return KXI_GetDouParRange(m->pam_items, m->n_pam_items, id, lower, upper);
}

}  // extern "C"
