/* Setters of a model's progress callback and its two MIP hooks. */
#include "model/model.h"

extern "C" {

int KXsetCallback(KXmodel m, KXcallbackFunc callback, void *userData) {
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    m->callback = callback;
    m->callback_data = userData;
    return 0;
}

int KXsetMIPCallbackInsMIPObj(KXmodel m, KXmipInsObjFunc hook, void *userData) {
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    m->mip_insobj_callback = hook;
    m->mip_insobj_data = userData;
    return 0;
}

int KXsetMIPCallbackInsMIPSol(KXmodel m, KXmipInsSolFunc hook, void *userData) {
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    m->mip_inssol_callback = hook;
    m->mip_inssol_data = userData;
    return 0;
}

}  // extern "C"
