// Environment creation and deletion, the process-wide list of live
// environments and its exit handler.
#include "env/env.h"

#include "env/env_hooks.h"
#include "env/memory.h"
#include "env/messages.h"
#include "io/vector.h"
#include "optimize/external_ops.h"
#include "stoch/sampler.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

struct KXenvMutex {
    pthread_mutex_t m;  // default attributes
};

extern "C" void kxi_exit(void);

namespace {

// Process-wide list of live environments.  pEnvUniverse is touched only
// inside the critical section delenv_universe, nActiveEnv only inside
// update_active_count.
vector *pEnvUniverse = nullptr;
int nActiveEnv = 0;
int exitHandlerRegistrations = 0;  // guarded by delenv_universe

// Appends the environment to the list, creating the list (and registering
// the exit handler) on first use; 0 or 2001.
int register_env(KXenv env) {
    int rc = 0;
#pragma omp critical(delenv_universe)
    {
        if (pEnvUniverse == nullptr) {
            if (exitHandlerRegistrations == 0 && std::atexit(kxi_exit) == 0) ++exitHandlerRegistrations;
            vector *v = nullptr;
            if (KXI_BytesCalloc(reinterpret_cast<void **>(&v), sizeof(*v), __FILE__, __LINE__) != 0) {
                rc = KXERR_OUT_OF_MEMORY;
            } else if (vector_init(v, nullptr) == nullptr) {
                KXI_Free(&v);
                rc = KXERR_OUT_OF_MEMORY;
            } else {
                pEnvUniverse = v;
            }
        }
        if (rc == 0) {
            if (vector_add(pEnvUniverse, env) < 0) {
                rc = KXERR_OUT_OF_MEMORY;
            } else {
                kxi_updatenv_activeCount(1);
            }
        }
    }
    return rc;
}

int create_mutex(KXenv env) {
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&env->mutex), sizeof(KXenvMutex), __FILE__, __LINE__) != 0)
        return KXERR_OUT_OF_MEMORY;
    if (pthread_mutex_init(&env->mutex->m, nullptr) == 0) env->mutexReady = 1;
    return 0;
}

// The message file: $CKORVA/kxerr.txt when CKORVA is set, else kxerr.txt in
// the current folder.  The path is allocated; NULL when memory runs out.
char *message_file_path() {
    const char *folder = std::getenv("CKORVA");
    const char *name = "kxerr.txt";
    size_t n = folder != nullptr ? std::strlen(folder) + 1 + std::strlen(name) + 1 : std::strlen(name) + 1;
    char *path = nullptr;
    if (CharMalloc(&path, n, __FILE__, __LINE__) != 0) return nullptr;
    if (folder != nullptr)
        std::snprintf(path, n, "%s/%s", folder, name);
    else
        std::snprintf(path, n, "%s", name);
    return path;
}

// Deletes every element of a model or sampler list through its deleter,
// which unlinks the first node; stops at the first failure.
template <class T>
int delete_list(KXlistNode *const *head, int (*deleter)(T *)) {
    while (*head != nullptr) {
        KXlistNode *first = *head;
        T item = static_cast<T>(first->item);
        int rc = deleter(&item);
        if (rc != 0) return rc;
        if (*head == first) return KXERR_INTERNAL_ERROR;  // the deleter did not unlink it
    }
    return 0;
}

} // namespace

extern "C" void kxi_env_lock(KXenv env) {
    if (env != nullptr && env->mutexReady) pthread_mutex_lock(&env->mutex->m);
}

extern "C" void kxi_env_unlock(KXenv env) {
    if (env != nullptr && env->mutexReady) pthread_mutex_unlock(&env->mutex->m);
}

extern "C" void kxi_updatenv_activeCount(int delta) {
#pragma omp critical(update_active_count)
    nActiveEnv += delta;
}

extern "C" int kxi_getenv_activeCount(void) {
    int n = 0;
#pragma omp critical(update_active_count)
    n = nActiveEnv;
    return n;
}

extern "C" int kxi_delenv_universe(KXenv env) {
    bool found = false;
#pragma omp critical(delenv_universe)
    {
        int n = pEnvUniverse != nullptr ? vector_len(pEnvUniverse) : 0;
        for (int i = 0; i < n; ++i) {
            if (vector_get(pEnvUniverse, i) == env) {
                vector_delete(pEnvUniverse, i);
                kxi_updatenv_activeCount(-1);
                found = true;
                break;
            }
        }
    }
    if (!found)
        KXlogenv(nullptr, 1, "\nWarning: environment %p is not in the list of live environments.",
                 static_cast<void *>(env));
    return 0;
}

extern "C" void kxi_exit(void) {
    std::fflush(stdout);
    for (;;) {
        KXenv env = nullptr;
#pragma omp critical(delenv_universe)
        env = pEnvUniverse != nullptr ? static_cast<KXenv>(vector_get(pEnvUniverse, 0)) : nullptr;
        if (env == nullptr) break;
        if (KXdeleteEnv(&env) != 0) {
            // A model or sampler refused deletion: drop the environment from
            // the list so the handler still ends.
            kxi_delenv_universe(env);
        }
    }
#pragma omp critical(delenv_universe)
    vector_free(&pEnvUniverse);
    kxi_hook_exit_process_libraries();
    std::fflush(stdout);
}

extern "C" KXenv KXcreateEnvProdCodeMask(int *pnErrorcode, const char *, const char *, const float *,
                                         int mask) {
    // The reserved text, character and number are accepted and never used.
    KXenv env = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&env), sizeof(*env), __FILE__, __LINE__) != 0) {
        if (pnErrorcode != nullptr) *pnErrorcode = KXERR_OUT_OF_MEMORY;
        return nullptr;
    }
    int rc = 0;
    char *path = nullptr;
    env->opt.optReset = 0;
    env->opt.optInd = 1;
    env->opt.optErr = 1;
    env->envInfinity = 1e30;
    env->mutexReady = 0;
    rc = create_mutex(env);
    if (rc == 0) {
        path = message_file_path();
        rc = path == nullptr ? KXERR_OUT_OF_MEMORY
                             : KXsetErrorMessages(&env->msgCapacity, &env->msgUsed, &env->msgIndex,
                                                  &env->msgText, path);
    }
    if (rc == 0) rc = kxi_hook_load_param_blocks(env);
    if (rc == 0) rc = kxi_hook_default_library_names(env);
    if (rc == 0) {
        int saved = env->quietLibLoad;
        (void)kxi_hook_load_conic_solver(env);
        env->quietLibLoad = saved;
        rc = kxi_hook_load_ipm_defaults(env);
    }
    if (rc == 0) rc = kxi_hook_prepare_catalogue(env);
    if (rc == 0) {
        kxi_get_ccom_info_string_ts(env->ccomInfo, KXI_CCOM_INFO_SIZE);
        kxi_print_ccom_info_verbose_buf(env->ccomInfoVerbose, KXI_CCOM_INFO_SIZE);
        rc = kxi_hook_open_lua(env);
    }
    if (rc == 0) {
        (void)kxi_hook_lua_startup(env);
#pragma omp critical(load_quvex)
        {
            if ((mask & KX_ENVMASK_NO_TOOLBOX) == 0) (void)kxi_hook_load_toolbox(env);
        }
        (void)kxi_hook_tuner_and_options(env);
        rc = register_env(env);
    }
    KXI_Free(&path);
    if (rc != 0) {
        KXdeleteEnv(&env);
        env = nullptr;
    }
    if (pnErrorcode != nullptr) *pnErrorcode = rc;
    return env;
}

extern "C" KXenv KXcreateEnvProdCode(int *pnErrorcode, const char *reserved, const char *reservedChar,
                                     const float *reservedNumber) {
    return KXcreateEnvProdCodeMask(pnErrorcode, reserved, reservedChar, reservedNumber, 0);
}

extern "C" KXenv KXcreateEnv(int *pnErrorcode, const char *reserved) {
    static const char kReservedChar[] = "";
    static const float kReservedNumber = 0.0f;
    return KXcreateEnvProdCode(pnErrorcode, reserved, kReservedChar, &kReservedNumber);
}

extern "C" int KXdeleteEnv(KXenv *pEnv) {
    if (pEnv == nullptr || *pEnv == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    KXenv env = *pEnv;

    for (KXlistNode *n = env->modelList; n != nullptr; n = n->next)
        KXfreeSolverMemory(static_cast<KXmodel>(n->item));
    int rc = delete_list<KXmodel>(&env->modelList, KXdeleteModel);
    if (rc == 0) rc = delete_list<KXsample>(&env->samplerList, KXsampDelete);
    if (rc != 0) return rc;

    if (env->divivizOps != nullptr) {
        if (env->divivizOps->DeleteEnv != nullptr) env->divivizOps->DeleteEnv(&env->divivizOps->ext_env);
        KXI_Free(&env->divivizOps);
    }
    kxi_hook_free_conic_env(env);
    kxi_hook_close_lua(env);
    kxi_hook_clear_tuner(env);
    if (env->mutex != nullptr) {
        if (env->mutexReady) pthread_mutex_destroy(&env->mutex->m);
        env->mutexReady = 0;
        KXI_Free(&env->mutex);
    }
    kxi_hook_unload_libraries(env);
    KXI_Free(&env->bindingHandles);
    KXI_Free(&env->msgText);
    KXI_Free(&env->msgIndex);
    kxi_hook_free_param_blocks(env);
    kxi_delenv_universe(env);
    KXI_Free(&env);
    *pEnv = nullptr;
    return 0;
}

#if defined(KORVA_TEST_HOOKS)
extern "C" int kxi_test_exit_handler_registrations(void) {
    int n = 0;
#pragma omp critical(delenv_universe)
    n = exitHandlerRegistrations;
    return n;
}

extern "C" int kxi_test_universe_length(void) {
    int n = 0;
#pragma omp critical(delenv_universe)
    n = pEnvUniverse != nullptr ? vector_len(pEnvUniverse) : 0;
    return n;
}
#endif
