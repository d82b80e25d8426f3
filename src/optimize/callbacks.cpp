// Registration of the host's routines on a model.  Each setter stores a
// routine and its user data; the library never copies or frees user data.
#include "env/memory.h"
#include "model/model.h"
#include "optimize/callbacks.h"

namespace {

template <class F> kxi_generic_fn as_generic(F f) { return reinterpret_cast<kxi_generic_fn>(f); }

/* Shared steps of the two derivative setters; full: the full-or-partial slot. */
int set_derivative(KXmodel m, KXgradcalcFunc f, void *ud, int nRows, const int *rows, bool full)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    KXI_Free(&m->deriv_flags);
    (full ? m->gradcalc_fp : m->gradcalc) = as_generic(f);
    if (!f) {
        m->gradcalc_data = nullptr;
        return 0;
    }
    m->gradcalc_data = ud;
    if (full ? (nRows == 0 || !rows) : (nRows < 0 || !rows)) return 0;
    const int ncons = m->n_cons > 0 ? m->n_cons : 0;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&m->deriv_flags), static_cast<uint64_t>(ncons) + 1, __FILE__,
                        __LINE__) != 0)
        return KXERR_OUT_OF_MEMORY;
    for (int k = 0; k < nRows; ++k)
        if (rows[k] >= -1 && rows[k] < ncons) m->deriv_flags[rows[k] + 1] = 1;
    return 0;
}

}  // namespace

extern "C" {

int KXsetCallback(KXmodel m, KXcallbackFunc callback, void *userData)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    m->callback = callback;
    m->callback_data = userData;
    return 0;
}

int KXsetMIPCallback(KXmodel m, KXsolutionFunc func, void *userData)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    m->mip_callback = as_generic(func);
    m->mip_callback_data = userData;
    return 0;
}

int KXsetMIPCallbackInsMIPObj(KXmodel m, KXmipInsObjFunc hook, void *userData)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    m->mip_insobj_callback = hook;
    m->mip_insobj_data = userData;
    return 0;
}

int KXsetMIPCallbackInsMIPSol(KXmodel m, KXmipInsSolFunc hook, void *userData)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    m->mip_inssol_callback = hook;
    m->mip_inssol_data = userData;
    return 0;
}

int KXsetGOPCallback(KXmodel m, KXsolutionFunc func, void *userData)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    m->gop_callback = as_generic(func);
    m->gop_callback_data = userData;
    return 0;
}

int KXsetFDECallback(KXmodel m, KXfdeFunc func, void *userData)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    m->fdecalc = as_generic(func);
    m->fdecalc_data = userData;
    return 0;
}

int KXsetUserInstructCallback(KXmodel m, KXusercalcFunc func, void *userData)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    m->usercalc = as_generic(func);
    m->usercalc_data = userData;
    return 0;
}

int KXsetUsercalc(KXmodel m, KXusercalcFunc func, void *userData)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (func == reinterpret_cast<KXusercalcFunc>(-1)) func = fnInternalUserFuncRelay;
    return KXsetUserInstructCallback(m, func, userData);
}

int KXsetHessdccalc(KXmodel m, KXhessdccalcFunc func, void *userData)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    m->hessdccalc = as_generic(func);
    m->hessdccalc_data = func ? userData : nullptr;
    return 0;
}

int KXsetFuncalc(KXmodel m, KXfuncalcFunc func, void *userData)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (func == reinterpret_cast<KXfuncalcFunc>(-1)) func = KXFuncalcNLPCode;
    m->funcalc = as_generic(func);
    m->funcalc_data = userData;
    if (func) {
        m->fdecalc = as_generic(&FDE_general);
        m->fdecalc_data = userData;
    } else {
        m->fdecalc = nullptr;
        m->fdecalc_data = nullptr;
    }
    return 0;
}

int KXsetGradcalc(KXmodel m, KXgradcalcFunc func, void *userData, int nRows, const int *rowList)
{
    return set_derivative(m, func, userData, nRows, rowList, false);
}

int KXsetGradcalcFullPartial(KXmodel m, KXgradcalcFunc func, void *userData, int nRows, const int *rowList)
{
    return set_derivative(m, func, userData, nRows, rowList, true);
}

}  // extern "C"
