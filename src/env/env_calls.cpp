// Small environment calls and the build information.
#include "env/env.h"

#include "env/memory.h"
#include "model/model.h"
#include "optimize/external_ops.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <cstdio>
#include <cstring>

#ifndef KORVA_COMPILER_ID
#define KORVA_COMPILER_ID "unknown"
#endif
#ifndef KORVA_COMPILER_VERSION
#define KORVA_COMPILER_VERSION "unknown"
#endif
#ifndef KORVA_SYSTEM_NAME
#define KORVA_SYSTEM_NAME "unknown"
#endif
#ifndef KORVA_SYSTEM_PROCESSOR
#define KORVA_SYSTEM_PROCESSOR "unknown"
#endif

extern "C" int KXsetEnvExitFunc(KXenv env, KXexitFunc func, void *userData) {
    if (env == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    env->exitFunc = func;
    env->exitFuncUserData = userData;
    if (env->divivizOps != nullptr && env->divivizOps->SetEnvExitFunc != nullptr)
        env->divivizOps->SetEnvExitFunc(env, env->divivizOps->ext_env, func, userData);
    return 0;
}

extern "C" KXmodel KXgetEnvLogModel(KXenv env) {
    if (env == nullptr) return nullptr;
    for (KXlistNode *n = env->modelList; n != nullptr; n = n->next) {
        KXmodel m = static_cast<KXmodel>(n->item);
        if (m != nullptr && m->log_relay != nullptr) return m;
    }
    return nullptr;
}

extern "C" void KXgetCComInfo(KXenv env, char *buffer, int verbose) {
    if (env == nullptr || buffer == nullptr) return;
    if (env->ccomInfo[0] == '\0') {
        buffer[0] = '\0';
        return;
    }
    std::strcpy(buffer, verbose != 0 ? env->ccomInfoVerbose : env->ccomInfo);
}

extern "C" int KXfreeNameData(KXmodel model) {
    if (model == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    KXI_Free(&model->title);
    KXI_Free(&model->obj_name);
    KXI_Free(&model->rhs_name);
    KXI_Free(&model->rng_name);
    KXI_Free(&model->bnd_name);
    KXI_Free(&model->con_name_pos);
    KXI_Free(&model->con_names);
    KXI_Free(&model->var_name_pos);
    KXI_Free(&model->var_names);
    KXI_Free(&model->cone_name_pos);
    KXI_Free(&model->cone_names);
    return 0;
}

extern "C" int KXcopyEnv(KXenv source, KXenv target) {
    if (source == nullptr || target == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    target->envInfinity = source->envInfinity;
    return 0;
}

extern "C" int has_avx2(void) {
#if defined(__x86_64__) || defined(__i386__)
    if (__get_cpuid_max(0, nullptr) == 0) return 0;
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid_max(0, nullptr) < 7) return 0;
    __cpuid_count(7, 0, a, b, c, d);
    return (b >> 5) & 1u;
#else
    return 0;
#endif
}

extern "C" int built_with_avx2(void) { return 0; }

extern "C" void kxi_get_ccom_info_string_ts(char *buf, int size) {
    if (buf == nullptr || size <= 0) return;
    std::snprintf(buf, static_cast<size_t>(size), "%s %s on %s (%s)", KORVA_COMPILER_ID,
                  KORVA_COMPILER_VERSION, KORVA_SYSTEM_NAME, KORVA_SYSTEM_PROCESSOR);
}

extern "C" void kxi_print_ccom_info_verbose_buf(char *buf, int size) {
    if (buf == nullptr || size <= 0) return;
    char line[KXI_CCOM_INFO_SIZE];
    kxi_get_ccom_info_string_ts(line, sizeof line);
    char compiler[32], version[32], os[32], arch[32];
    if (std::sscanf(line, "%31s %31s on %31s (%31[^)])", compiler, version, os, arch) != 4) {
        // "%s\n" within the buffer
        size_t n = std::strlen(line);
        size_t room = static_cast<size_t>(size) - 1;
        size_t keep = n < room ? n : room;
        std::memcpy(buf, line, keep);
        if (keep < room) buf[keep++] = '\n';
        buf[keep] = '\0';
        return;
    }
    const char *avx = has_avx2() ? "Yes" : "No";
    const char *builtAvx = built_with_avx2() ? "Yes" : "No";
    int used = 0;
    buf[0] = '\0';
    auto add = [&](const char *label, const char *value) {
        if (used >= size) return;
        int n = std::snprintf(buf + used, static_cast<size_t>(size - used), "%s: %s\n", label, value);
        if (n > 0) used += n;
    };
    add("Compiler          ", compiler);
    add("Version           ", version);
    add("OS                ", os);
    add("Arch              ", arch);
    add("Supports AVX2     ", avx);
    add("Built with AVX2   ", builtAvx);
}

extern "C" void kxi_print_ccom_info_verbose(void) {
    char buf[KXI_CCOM_INFO_SIZE];
    kxi_print_ccom_info_verbose_buf(buf, sizeof buf);
    std::printf("\n%s", buf);
    std::fflush(stdout);
}
