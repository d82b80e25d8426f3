/* Small text and file tests. */
#include "io/file_util.h"

#include <sys/stat.h>

int KXI_IsNumber(const char *text) {
    if (text == nullptr) return 0;
    while (*text == ' ') text++;
    for (; *text; text++) {
        char c = *text;
        bool ok = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'd' || c == 'D' || c == 'e' ||
                  c == 'E';
        if (!ok) return 2003;
    }
    return 0;
}

int KXI_IsFileExist(const char *name) {
    if (name == nullptr) return 0;
    struct stat st;
    return stat(name, &st) == 0 ? 1 : 0;
}

#include <cassert>
#include <cstdlib>
#include <cstring>

extern "C" int KXstrcmp(const char *a, const char *b) {
    if (a == nullptr || b == nullptr) return -1;
    return std::strcmp(a, b);
}

extern "C" int KXstrncmp(const char *a, const char *b, int n) {
    if (a == nullptr || b == nullptr) return -1;
    return std::strncmp(a, b, static_cast<size_t>(n));
}

namespace {
bool white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
} // namespace

extern "C" char *KXI_strtrim(char *text) {
    if (text == nullptr) return nullptr;
    size_t n = std::strlen(text);
    while (n > 0 && white(text[n - 1])) text[--n] = '\0';
    size_t k = 0;
    while (k < n && white(text[k])) ++k;
    if (k > 0) std::memmove(text, text + k, n - k + 1);
    return text;
}

extern "C" char *KXI_strrep(char *text, const char *pattern, const char *replacement) {
    if (text == nullptr || pattern == nullptr || replacement == nullptr) return nullptr;
    const size_t pl = std::strlen(pattern);
    if (*text == '\0' || pl == 0) return text;
    size_t count = 0;
    for (const char *p = std::strstr(text, pattern); p != nullptr; p = std::strstr(p + pl, pattern)) ++count;
    if (count == 0) return text;
    const size_t rl = std::strlen(replacement);
    const size_t len = std::strlen(text) + count * rl - count * pl;
    char *out = static_cast<char *>(std::malloc(len + 1));
    if (out == nullptr) return nullptr;
    char *w = out;
    const char *r = text;
    for (const char *p = std::strstr(r, pattern); p != nullptr; p = std::strstr(r, pattern)) {
        std::memcpy(w, r, static_cast<size_t>(p - r));
        w += p - r;
        std::memcpy(w, replacement, rl);
        w += rl;
        r = p + pl;
    }
    const size_t tail = std::strlen(r);
    std::memcpy(w, r, tail + 1);
    assert(std::strlen(out) == len);
    return out;
}
