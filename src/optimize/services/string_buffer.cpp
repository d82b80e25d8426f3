/* Growable zero-terminated text. */
#include "optimize/services/string_buffer.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "env/memory.h"

namespace {

constexpr int32_t kInitial = 1024;
constexpr int kFirstWindow = 100;

#if defined(KORVA_TEST_HOOKS)
int g_windows = 0;
int32_t g_window_sizes[8];
void note_window(int32_t w)
{
    if (g_windows < 8) g_window_sizes[g_windows] = w;
    ++g_windows;
}
#else
void note_window(int32_t) {}
#endif

void lose_storage(StringBuffer *sb)
{
    KXI_Free(&sb->text);
    sb->capacity = 0;
    sb->length = 0;
}

/* Formats into the buffer from start, doubling the window until the text
 * fits. */
void format_from(StringBuffer *sb, int32_t start, const char *format, va_list ap)
{
    int64_t window = kFirstWindow;
    for (;;) {
        StringBuffer_makeRoom(sb, start + window + 1);
        if (!sb->text) return;
        note_window(static_cast<int32_t>(window));
        va_list aq;
        va_copy(aq, ap);
        const int r = std::vsnprintf(sb->text + start, static_cast<size_t>(window), format, aq);
        va_end(aq);
        if (r < 0) {
            sb->text[start] = '\0';
            sb->length = start;
            return;
        }
        if (r < window) {
            sb->length = start + r;
            return;
        }
        window *= 2;
    }
}

} // namespace

extern "C" {

#if defined(KORVA_TEST_HOOKS)
void kxi_test_stringbuffer_windows(int *count, int32_t *windows)
{
    *count = g_windows;
    for (int k = 0; k < 8 && k < g_windows; ++k) windows[k] = g_window_sizes[k];
}
void kxi_test_stringbuffer_reset_windows(void) { g_windows = 0; }
#endif

StringBuffer *StringBuffer_new(const char *text)
{
    const size_t len = text ? std::strlen(text) : 0;
    if (len + 1 > static_cast<size_t>(INT32_MAX)) return nullptr;
    const int32_t cap = static_cast<int32_t>(len + 1) > kInitial ? static_cast<int32_t>(len + 1) : kInitial;
    void *rec = nullptr;
    if (KXI_BytesCalloc(&rec, sizeof(StringBuffer), __FILE__, __LINE__)) return nullptr;
    StringBuffer *sb = static_cast<StringBuffer *>(rec);
    if (CharCalloc(&sb->text, static_cast<uint64_t>(cap), __FILE__, __LINE__)) {
        KXI_Free(&sb);
        return nullptr;
    }
    if (len) std::memcpy(sb->text, text, len);
    sb->text[len] = '\0';
    sb->capacity = cap;
    sb->length = static_cast<int32_t>(len);
    return sb;
}

void StringBuffer_delete(StringBuffer *sb)
{
    if (!sb) return;
    KXI_Free(&sb->text);
    KXI_Free(&sb);
}

void StringBuffer_makeRoom(StringBuffer *sb, int64_t needed)
{
    if (!sb || !sb->text) return;
    if (needed < sb->capacity) return;
    int64_t cap = 2 * static_cast<int64_t>(sb->capacity);
    if (cap < needed) cap += needed;
    if (cap >= INT32_MAX) {
        /* the capacity field cannot hold it: a failed growth */
        lose_storage(sb);
        return;
    }
    if (CharRealloc(&sb->text, static_cast<uint64_t>(cap) + 1, __FILE__, __LINE__)) {
        lose_storage(sb);
        return;
    }
    sb->capacity = static_cast<int32_t>(cap);
}

void StringBuffer_addN(StringBuffer *sb, const char *text, int32_t n)
{
    if (!sb || !sb->text || !text || n < 0) return;
    StringBuffer_makeRoom(sb, static_cast<int64_t>(sb->length) + n + 1);
    if (!sb->text) return;
    std::strncpy(sb->text + sb->length, text, static_cast<size_t>(n) + 1);
    sb->length += n;
    sb->text[sb->length] = '\0';
}

void StringBuffer_add(StringBuffer *sb, const char *text)
{
    if (!text) return;
    const size_t len = std::strlen(text);
    if (len >= static_cast<size_t>(INT32_MAX)) {
        if (sb && sb->text) lose_storage(sb);
        return;
    }
    StringBuffer_addN(sb, text, static_cast<int32_t>(len));
}

char *StringBuffer_getRef(StringBuffer *sb) { return sb ? sb->text : nullptr; }

void StringBuffer_prune(StringBuffer *sb)
{
    if (!sb || !sb->text) return;
    sb->length = 0;
    sb->text[0] = '\0';
}

int32_t StringBuffer_len(const StringBuffer *sb) { return sb ? sb->length : 0; }

void StringBuffer_addChar(StringBuffer *sb, char c)
{
    if (!sb || !sb->text) return;
    StringBuffer_makeRoom(sb, static_cast<int64_t>(sb->length) + 1);
    if (!sb->text) return;
    sb->text[sb->length++] = c;
    sb->text[sb->length] = '\0';
}

void StringBuffer_set(StringBuffer *sb, const char *text)
{
    if (!sb || !sb->text || !text) return;
    const size_t len = std::strlen(text);
    StringBuffer_makeRoom(sb, static_cast<int64_t>(len) + 1);
    if (!sb->text) return;
    std::memmove(sb->text, text, len + 1);
    sb->length = static_cast<int32_t>(len);
}

void StringBuffer_prepend(StringBuffer *sb, const char *text)
{
    if (!sb || !sb->text || !text) return;
    const size_t n = std::strlen(text);
    StringBuffer_makeRoom(sb, static_cast<int64_t>(sb->length) + static_cast<int64_t>(n) + 1);
    if (!sb->text) return;
    std::memmove(sb->text + n, sb->text, static_cast<size_t>(sb->length) + 1);
    std::memcpy(sb->text, text, n);
    sb->length += static_cast<int32_t>(n);
}

void StringBuffer_addAll(StringBuffer *sb, int count, ...)
{
    va_list ap;
    va_start(ap, count);
    for (int k = 0; k < count && sb && sb->text; ++k) StringBuffer_add(sb, va_arg(ap, const char *));
    va_end(ap);
}

void StringBuffer_printf(StringBuffer *sb, const char *format, ...)
{
    if (!sb || !sb->text || !format) return;
    va_list ap;
    va_start(ap, format);
    format_from(sb, 0, format, ap);
    va_end(ap);
}

void StringBuffer_addPrintf(StringBuffer *sb, const char *format, ...)
{
    if (!sb || !sb->text || !format) return;
    va_list ap;
    va_start(ap, format);
    format_from(sb, sb->length, format, ap);
    va_end(ap);
}

char *StringBuffer_getCopy(const StringBuffer *sb)
{
    if (!sb || !sb->text) return nullptr;
    char *copy = nullptr;
    if (CharMalloc(&copy, static_cast<uint64_t>(sb->capacity) + 1, __FILE__, __LINE__)) return nullptr;
    std::memcpy(copy, sb->text, static_cast<size_t>(sb->length));
    copy[sb->length] = '\0';
    return copy;
}

char *StringBuffer_getBuffer(StringBuffer *sb)
{
    if (!sb) return nullptr;
    char *text = sb->text;
    sb->text = nullptr;
    sb->length = 0;
    sb->capacity = CharCalloc(&sb->text, kInitial, __FILE__, __LINE__) ? 0 : kInitial;
    return text;
}

char *StringBuffer_deleteGet(StringBuffer *sb)
{
    if (!sb) return nullptr;
    char *text = sb->text;
    KXI_Free(&sb);
    return text;
}

} // extern "C"
