// Printf-like log routines: model lines go to the model's log relay,
// environment lines to the environment's callback, else the debug hook, else
// (in two cases) standard output.  Each routine formats into its own stack
// buffer, so all of them may run in several threads at once.
#include "env/log.h"

#include "env/env.h"
#include "env/env_hooks.h"
#include "model/model.h"

#include <omp.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr int kLogBuf = 512;
constexpr int kDebugBuf = 256;
constexpr int kPrintlogBuf = 1024;

// Process-wide debug hook and its value.
std::atomic<KXenvLogFunc> _DBG_caller{nullptr};
std::atomic<void *> _DBG_Data{nullptr};

// Formats into buf; returns the length of the text kept (the text is cut to
// the buffer), or -1 when nothing could be formatted.
__attribute__((format(printf, 3, 0)))
int format_into(char *buf, int size, const char *fmt, va_list ap) {
    int n = std::vsnprintf(buf, static_cast<size_t>(size), fmt, ap);
    if (n < 0) {
        buf[0] = '\0';
        return -1;
    }
    return static_cast<int>(std::strlen(buf));
}

int thread_number() { return omp_get_thread_num(); }

} // namespace

extern "C" void kxi_set_debug_hook(KXenvLogFunc func, void *userData) {
    _DBG_Data.store(userData);
    _DBG_caller.store(func);
}

extern "C" int KXlogmod(KXmodel model, int level, const char *format, ...) {
    if (level == 0 || format == nullptr || model == nullptr || model->log_relay == nullptr) return 0;
    char buf[kLogBuf];
    va_list ap;
    va_start(ap, format);
    int n = format_into(buf, kLogBuf, format, ap);
    va_end(ap);
    if (n < 0) return 0;
    model->log_relay(model, buf, model->log_data);
    return n;
}

extern "C" int KXlogmodtid(KXmodel model, int level, const char *format, ...) {
    if (level == 0 || format == nullptr || model == nullptr || model->log_relay == nullptr) return 0;
    char text[kLogBuf];
    va_list ap;
    va_start(ap, format);
    int n = format_into(text, kLogBuf, format, ap);
    va_end(ap);
    if (n < 0) return 0;
    char lead = ' ';
    if (text[0] == '\n') {
        lead = '\n';
        text[0] = ' ';
    }
    char line[kLogBuf];
    int len = std::snprintf(line, sizeof line, "%cThread%02d: %.*s", lead, thread_number(),
                            kLogBuf - 16, text);
    if (len < 0) return 0;
    model->log_relay(model, line, model->log_data);
    return static_cast<int>(std::strlen(line));
}

extern "C" int KXlogenv(KXenv env, int level, const char *format, ...) {
    if (level == 0 || format == nullptr) return 0;
    char buf[kLogBuf];
    va_list ap;
    va_start(ap, format);
    int n = format_into(buf, kLogBuf, format, ap);
    va_end(ap);
    if (n < 0) return 0;
    KXenvLogFunc hook = nullptr;
    if (env != nullptr && env->envLogCallback != nullptr) {
        env->envLogCallback(env, buf, env->envLogUserData);
    } else if ((hook = _DBG_caller.load()) != nullptr) {
        hook(env, buf, _DBG_Data.load());
    } else if ((env != nullptr && kxi_hook_diviviz_log_level(env) < 0) || level == 8) {
        std::fputs(buf, stdout);
        std::fflush(stdout);
    }
    return n;
}

extern "C" int KXdprintf(int level, const char *format, ...) {
    if (level == 0 || format == nullptr) return 0;
    char buf[kDebugBuf];
    va_list ap;
    va_start(ap, format);
    int n = format_into(buf, kDebugBuf, format, ap);
    va_end(ap);
    if (n < 0) return 0;
    std::fputs(buf, stdout);
    if (level & 4) {
        // An explicit debug request: wait for the user.
        std::fputs(" <Enter>", stdout);
        std::fflush(stdout);
        (void)std::getchar();
    } else {
        std::fflush(stdout);
    }
    return n;
}

extern "C" int KXdsprintf(char *target, int level, const char *format, ...) {
    if (level == 0 || format == nullptr || target == nullptr) return 0;
    char buf[kDebugBuf];
    va_list ap;
    va_start(ap, format);
    int n = format_into(buf, kDebugBuf, format, ap);
    va_end(ap);
    if (n < 0) return 0;
    std::sprintf(target, "Thread%02d:%s", thread_number(), buf);
    return n;
}

extern "C" int KXdfprintf(FILE *stream, int level, const char *format, ...) {
    if (level == 0 || format == nullptr || stream == nullptr) return 0;
    char buf[kDebugBuf];
    va_list ap;
    va_start(ap, format);
    int n = format_into(buf, kDebugBuf, format, ap);
    va_end(ap);
    if (n < 0) return 0;
    std::fprintf(stream, "\nThread%02d:%s", thread_number(), buf);
    std::fflush(stream);
    return n;
}

extern "C" int KXprintlog(FILE *stream, int level, const char *format, ...) {
    if (level == 0 || format == nullptr || stream == nullptr) return 0;
    char buf[kPrintlogBuf];
    va_list ap;
    va_start(ap, format);
    int n = format_into(buf, kPrintlogBuf, format, ap);
    va_end(ap);
    if (n < 0) return 0;
    // English names of our own: the time stamp must not depend on the locale.
    static const char *const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    std::fprintf(stream, "KXdebug|%.3s %.3s%3d %.2d:%.2d:%.2d %d|%s", kDays[t.tm_wday % 7],
                 kMonths[t.tm_mon % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900, buf);
    std::fflush(stream);
    return n;
}
