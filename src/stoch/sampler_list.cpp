// Sampler records: linking into and unlinking from the environment's list.
#include "stoch/sampler.h"

#include "env/env.h"
#include "env/memory.h"

extern "C" KXsample kxi_sampler_create(KXenv env, int *pnErrorcode) {
    int dummy = 0;
    int *err = pnErrorcode != nullptr ? pnErrorcode : &dummy;
    if (env == nullptr) {
        *err = KXERR_ILLEGAL_NULL_POINTER;
        return nullptr;
    }
    KXsample s = nullptr;
    KXlistNode *node = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&s), sizeof(*s), __FILE__, __LINE__) != 0 ||
        KXI_BytesCalloc(reinterpret_cast<void **>(&node), sizeof(*node), __FILE__, __LINE__) != 0) {
        KXI_Free(&s);
        *err = KXERR_OUT_OF_MEMORY;
        return nullptr;
    }
    s->env = env;
    node->item = s;
    kxi_env_lock(env);
    KXlistNode **tail = &env->samplerList;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = node;
    kxi_env_unlock(env);
    *err = 0;
    return s;
}

extern "C" int KXsampDelete(KXsample *pSample) {
    if (pSample == nullptr || *pSample == nullptr) return 0;
    KXsample s = *pSample;
    KXenv env = s->env;
    KXlistNode *node = nullptr;
    if (env != nullptr) {
        kxi_env_lock(env);
        for (KXlistNode **link = &env->samplerList; *link != nullptr; link = &(*link)->next) {
            if ((*link)->item == s) {
                node = *link;
                *link = node->next;
                break;
            }
        }
        kxi_env_unlock(env);
    }
    if (node == nullptr) return KXERR_INTERNAL_ERROR;
    *pSample = nullptr;  // the reference may live inside the node: clear it first
    KXI_Free(&node);
    KXI_Free(&s->handles);
    KXI_Free(&s);
    return 0;
}
