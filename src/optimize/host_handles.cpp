// Host handles kept in the library's objects: tables of 100 opaque pointers
// in environments, models, samplers and generators, a process-wide debug
// table, the twelve named handles of a model and the callback pointers.
#include "env/env.h"
#include "env/memory.h"
#include "model/model.h"
#include "model/model_results.h"
#include "stoch/rng_int.h"
#include "stoch/sampler.h"

namespace {

constexpr int kTableSize = 100;
/* Process-wide and unguarded: hosts set it before solving. */
void *g_debug_table[kTableSize];

enum { kEnv = 0, kModel = 1, kSampler = 2, kGenerator = 3 };

KXmodel owning(KXmodel m) { return m->parent ? m->parent : m; }

/* The table slot of an object of a kind, or NULL for another kind. */
void ***table_of(void *object, int kind)
{
    switch (kind) {
    case kEnv: return &static_cast<KXenv>(object)->bindingHandles;
    case kModel: return &owning(static_cast<KXmodel>(object))->java_handles;
    case kSampler: return &static_cast<KXsample>(object)->handles;
    case kGenerator: return &static_cast<KXrandGen>(object)->handles;
    default: return nullptr;
    }
}

void **named_slot(JavaHandle *jh, int k) { return &jh->h[k]; }

}  // namespace

extern "C" {

int KXsetJavaHandle(void *object, int kind, int index, void **handle)
{
    if (!object) {
        if (index >= 0 && index < kTableSize && handle) g_debug_table[index] = *handle;
        return KXERR_ILLEGAL_NULL_POINTER;
    }
    if (!handle) return 0;
    if (index < 0 || index >= kTableSize) return KXERR_INDEX_OUT_OF_RANGE;
    void ***table = table_of(object, kind);
    if (!table) return KXERR_INFO_NOT_AVAILABLE;
    if (!*table && KXI_BytesCalloc(reinterpret_cast<void **>(table), sizeof(void *) * kTableSize, __FILE__,
                                   __LINE__) != 0)
        return KXERR_OUT_OF_MEMORY;
    (*table)[index] = *handle;
    return 0;
}

int KXgetJavaHandle(void *object, int kind, int index, void **handle)
{
    if (!object) {
        if (index >= 0 && index < kTableSize && handle) *handle = g_debug_table[index];
        return KXERR_ILLEGAL_NULL_POINTER;
    }
    if (!handle) return 0;
    if (index < 0 || index >= kTableSize) return KXERR_INDEX_OUT_OF_RANGE;
    void ***table = table_of(object, kind);
    if (!table) return KXERR_INFO_NOT_AVAILABLE;
    if (kind == kEnv) {
        if (!*table) return KXERR_INFO_NOT_AVAILABLE;
        *handle = (*table)[index];
        return 0;
    }
    if (!*table || !(*table)[index]) return KXERR_INFO_NOT_AVAILABLE;
    *handle = (*table)[index];
    return 0;
}

int KXsetModelJavaHandles(KXmodel model, void **h1, void **h2, void **h3, void **h4, void **h5, void **h6,
                          void **h7, void **h8, void **h9, void **h10, void **h11, void **h12)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel m = owning(model);
    if (!m->java_handle) {
        const int rc = KXallocateJavaHandle(m);
        if (rc != 0) return rc;
    }
    void **in[12] = {h1, h2, h3, h4, h5, h6, h7, h8, h9, h10, h11, h12};
    for (int k = 0; k < 12; ++k)
        if (in[k]) *named_slot(m->java_handle, k) = *in[k];
    return 0;
}

int KXgetModelJavaHandles(KXmodel model, void **h1, void **h2, void **h3, void **h4, void **h5, void **h6,
                          void **h7, void **h8, void **h9, void **h10, void **h11, void **h12)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel m = owning(model);
    if (!m->java_handle) return KXERR_INFO_NOT_AVAILABLE;
    void **out[12] = {h1, h2, h3, h4, h5, h6, h7, h8, h9, h10, h11, h12};
    for (int k = 0; k < 12; ++k)
        if (out[k]) *out[k] = *named_slot(m->java_handle, k);
    return 0;
}

void *KXgetObjHandle(void *object, int kind, int code)
{
    if (!object) return nullptr;
    if (kind == kEnv) return code == -11 ? static_cast<KXenv>(object)->envLogUserData : nullptr;
    if (kind != kModel) return nullptr;
    KXmodel m = owning(static_cast<KXmodel>(object));
    switch (code) {
    case -1: return reinterpret_cast<void *>(m->log_func);
    case -2: return reinterpret_cast<void *>(m->mip_callback);
    case -3: return reinterpret_cast<void *>(m->callback);
    case -11: return m->log_data;
    case -12: return m->mip_callback_data;
    case -13: return m->callback_data;
    case -30: return m->prep_model;
    default: return nullptr;
    }
}

}  // extern "C"
