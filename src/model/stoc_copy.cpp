/* Copies of stochastic data between models of the same shape.  The time
 * structure and the stochastic data are read and written through the
 * stochastic calls; until that module is present no model holds any, and
 * the copies answer 2009 (no stochastic data). */
#include "model/model_copy.h"

extern "C" {

int KXcopyTimeData(KXmodel src, KXmodel dst)
{
    if (!src || !dst) return KXERR_ILLEGAL_NULL_POINTER;
    if (src->n_cons != dst->n_cons || src->n_vars != dst->n_vars) return KXERR_INDEX_OUT_OF_RANGE;
    if (!src->stoc) return KXERR_INFO_NOT_AVAILABLE;
    return KXERR_NOT_SUPPORTED;
}

int KXcopyStocData(KXmodel src, KXmodel dst)
{
    if (!src || !dst) return KXERR_ILLEGAL_NULL_POINTER;
    if (!src->stoc || src->n_stages <= 0) return KXERR_INFO_NOT_AVAILABLE;
    return KXERR_NOT_SUPPORTED;
}

int KXcopyStocTimeData(KXmodel src, KXmodel dst, const int *, const int *)
{
    if (!src || !dst) return KXERR_ILLEGAL_NULL_POINTER;
    if (!src->stoc) return KXERR_INFO_NOT_AVAILABLE;
    return KXERR_NOT_SUPPORTED;
}

KXmodel KXcopyStocModelAsCCP(KXmodel src, int *err, double, double)
{
    int dummy = 0;
    if (!err) err = &dummy;
    *err = 0;
    if (!src) return *err = KXERR_ILLEGAL_NULL_POINTER, nullptr;
    KXmodel copy = KXcopyModel(src, err);
    if (!copy) return nullptr;
    int mode = 0;
    const bool have_mode = KXgetModelIntParameter(src, KX_IPARAM_COPY_MODE, &mode) == 0;
    if (have_mode) KXsetModelIntParameter(src, KX_IPARAM_COPY_MODE, mode | 8);
    int rc = KXcopyTimeData(src, copy);
    if (!rc) rc = KXcopyStocData(src, copy);
    /* The chance constraint over the stochastic rows needs the stochastic
     * module; without stochastic data the code above already says so. */
    if (!rc) rc = KXERR_NOT_SUPPORTED;
    if (have_mode) KXsetModelIntParameter(src, KX_IPARAM_COPY_MODE, mode);
    *err = rc;
    return copy;
}

/* No core matrix with stochastic parameters can be built until the
 * stochastic module is present. */
int XSP_passDefaults2CModel(struct SPStocData *stoc, KXmodel model)
{
    if (!stoc || !model) return KXERR_ILLEGAL_NULL_POINTER;
    return KXERR_NOT_SUPPORTED;
}

int KXcopyStocParam(KXmodel src, KXmodel dst)
{
    if (!src || !dst) return KXERR_ILLEGAL_NULL_POINTER;
    return XSP_memCopyStocParam(dst, src);
}

} // extern "C"
