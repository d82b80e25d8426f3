// Fatal-error and warning routines.
//
// kxi_exit_onerror ends the process.  It is reserved for internal
// consistency failures the library detects in its own data: no path that
// host input, files or arguments of exported calls can reach may call it.
// Stream errors, bad data and bad arguments return error codes instead.
#include "env/env.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kFatalBuf = 512;

// The part of a path after its last backslash, else after its last slash.
const char *base_name(const char *path) {
    const char *b = std::strrchr(path, '\\');
    if (b != nullptr) return b + 1;
    const char *s = std::strrchr(path, '/');
    return s != nullptr ? s + 1 : path;
}

// Logs the message and the recorded source location; returns the result of
// the last log call.
int report(KXenv env, const char *text, bool fatal) {
    int rc = KXlogenv(env, 1, "\n%s", text);
    if (env != nullptr && env->assertFile != nullptr) {
        const char *file = base_name(env->assertFile);
        if (fatal)
            rc = KXlogenv(env, 1, "\nError detected in file %s at line %d\n", file, env->assertLine);
        else
            rc = KXlogenv(env, 1, "\nWarning: unexpected value detected in file %s at line %d\n", file,
                          env->assertLine);
    }
    return rc;
}

} // namespace

extern "C" void kxi_exit_onerror(KXenv env, const char *fmt, ...) {
    char text[kFatalBuf];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    report(env, text, true);
    if (env != nullptr && env->errorCallback != nullptr) env->errorCallback(env->errorCallbackUserData);
    if (env != nullptr) KXdeleteEnv(&env);
    std::exit(1);
}

extern "C" int kxi_warn(KXenv env, const char *fmt, ...) {
    char text[kFatalBuf];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    int rc = report(env, text, false);
    if (env != nullptr && env->errorCallback != nullptr) rc = env->errorCallback(env->errorCallbackUserData);
    return rc;
}

extern "C" KXI_ExitRoutine kxi_env_exitfun(KXenv env, const char *file, int line) {
    if (env != nullptr) {
        env->assertFile = const_cast<char *>(file);
        env->assertLine = line;
    }
    return kxi_exit_onerror;
}

extern "C" KXI_ReportFunc kxi_env_warnfun(KXenv env, const char *file, int line) {
    if (env != nullptr) {
        env->assertFile = const_cast<char *>(file);
        env->assertLine = line;
    }
    return kxi_warn;
}

extern "C" void kxi_xassert(KXenv env, const char *expr, const char *file, int line) {
    kxi_env_exitfun(env, file, line)(env, "\nAssertion failed: %s", expr);
    std::exit(1);  // not reached
}

extern "C" int kxi_wassert(KXenv env, const char *expr, const char *file, int line) {
    return kxi_env_warnfun(env, file, line)(env, "\nAssertion failed: %s", expr);
}

extern "C" void kxi_set_error_callback(KXenv env, KXI_ErrorCallback cb, int64_t userData) {
    if (env == nullptr) return;
    env->errorCallback = cb;
    env->errorCallbackUserData = cb != nullptr ? userData : 0;
}
