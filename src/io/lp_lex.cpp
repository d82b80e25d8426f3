// Lexical operations shared by the algebraic text readers.
#include "io/lp_lex.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "env/memory.h"
#include "io/kxstream.h"

namespace {

bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
int lower(int c) { return std::tolower(static_cast<unsigned char>(c)); }

} // namespace

extern "C" int kxi_isWhite(int c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }
extern "C" int kxi_isWhite2(int c) { return kxi_isWhite(c) || c == ';'; }
extern "C" int kxi_isValue(const char *p) { return *p == '+' || *p == '-' || *p == '.' || is_digit(*p); }
extern "C" int kxi_isColname(const char *p, const char *set) {
    return *p != '\0' && (is_letter(*p) || std::strchr(set, *p) != nullptr);
}
extern "C" int kxi_isSense(const char *p) { return *p == '<' || *p == '=' || *p == '>'; }
extern "C" int kxi_isInfinity(const char *p) {
    return (p[0] == '+' || p[0] == '-') && lower(p[1]) == 'i' && lower(p[2]) == 'n' && lower(p[3]) == 'f';
}
extern "C" int kxi_isFree(const char *p) {
    return lower(p[0]) == 'f' && lower(p[1]) == 'r' && lower(p[2]) == 'e' && lower(p[3]) == 'e';
}
extern "C" int kxi_isBadChar(int c, const char *set) { return c != '\0' && std::strchr(set, c) != nullptr; }

extern "C" int kxi_isKeyword(char **cursor, const char *pattern) {
    const char *in = *cursor;
    const char *p = pattern;
    while (*p != '\0') {
        if (*p == '[') {
            ++p;
            while (*p != ']' && *p != '\0' && *in != '\0' && lower(*in) == *p) {
                ++in;
                ++p;
            }
            while (*p != ']' && *p != '\0') ++p;
            if (*p == ']') ++p;
            continue;
        }
        if (lower(*in) != *p) return 0;
        ++in;
        ++p;
    }
    if (*in != '\0' && !kxi_isWhite(*in) && !kxi_isSense(in)) return 0;
    *cursor = const_cast<char *>(in);
    return 1;
}

extern "C" double kxi_readValue(char **cursor, int *digits) {
    char *p = *cursor;
    char *start = p;
    bool neg = false;
    if (*p == '+' || *p == '-') {
        neg = *p == '-';
        ++p;
    }
    int nd = 0;
    while (is_digit(*p)) {
        ++p;
        ++nd;
    }
    if (*p == '.') {
        ++p;
        while (is_digit(*p)) {
            ++p;
            ++nd;
        }
    }
    if (nd > 0 && (*p == 'e' || *p == 'E')) {
        char *q = p + 1;
        if (*q == '+' || *q == '-') ++q;
        if (is_digit(*q)) {
            while (is_digit(*q)) ++q;
            p = q;
        }
    }
    double v;
    if (nd > 0) {
        char buf[KXI_LP_LINE_BUF];
        const size_t len = static_cast<size_t>(p - start) < sizeof(buf) - 1 ? static_cast<size_t>(p - start) : sizeof(buf) - 1;
        std::memcpy(buf, start, len);
        buf[len] = '\0';
        v = std::strtod(buf, nullptr);
    } else {
        v = neg ? -1.0 : 1.0;
    }
    if (digits != nullptr) *digits = nd > 0;
    if (kxi_isWhite(*p)) ++p;
    *cursor = p;
    return v;
}

extern "C" int kxi_readSense(char **cursor) {
    char *p = *cursor;
    int s = *p++;
    if (*p == '<' || *p == '>') s = *p++;
    else if (*p == '=') ++p;
    if (kxi_isWhite(*p)) ++p;
    *cursor = p;
    return s;
}

extern "C" double kxi_readInfinity(char **cursor) {
    char *p = *cursor;
    const double v = *p == '-' ? -1e30 : 1e30;
    p += 4;
    const char *rest = "inity";
    while (*rest != '\0' && lower(*p) == *rest) {
        ++p;
        ++rest;
    }
    if (kxi_isWhite(*p)) ++p;
    *cursor = p;
    return v;
}

extern "C" int kxi_readColname(text_build_t *ctx, char **cursor, char *copy, const char *terminators) {
    char *p = *cursor;
    char *start = p;
    while (*p != '\0' && std::strchr(terminators, *p) == nullptr) ++p;
    const size_t len = static_cast<size_t>(p - start);
    if (kxi_isWhite(*p)) ++p;
    *cursor = p;
    if (len > KXI_TEXT_NAME_MAX) return -3;
    char name[KXI_TEXT_NAME_MAX + 1];
    std::memcpy(name, start, len);
    name[len] = '\0';
    if (copy != nullptr) std::memcpy(copy, name, len + 1);
    return kxi_text_column(ctx, name, copy != nullptr);
}

extern "C" char *kxi_sgets(char *buffer, int size, const char *text, long length, long *position) {
    long pos = *position;
    if (pos >= length) return nullptr;
    int n = 0;
    while (n < size - 1) {
        if (pos >= length) {
            buffer[n] = '\0';
            *position = pos;
            return buffer;
        }
        const char c = text[pos++];
        buffer[n++] = c;
        if (c == '\n') {
            buffer[n] = '\0';
            *position = pos;
            return buffer;
        }
    }
    buffer[n] = '\0';
    *position = pos;
    return nullptr;
}

extern "C" int kxi_text_line(char *buffer, const char *text, long length, long *position) {
    const long pos = *position;
    if (pos >= length) return 0;
    const void *nl = std::memchr(text + pos, '\n', static_cast<size_t>(length - pos));
    const long end = nl != nullptr ? static_cast<const char *>(nl) - text : length;
    const long len = end - pos;
    *position = nl != nullptr ? end + 1 : length;
    if (len > KXI_LP_LINE_MAX || std::memchr(text + pos, '\0', static_cast<size_t>(len)) != nullptr)
        return KXERR_BAD_MODEL_FILE;
    std::memcpy(buffer, text + pos, static_cast<size_t>(len));
    buffer[len] = '\0';
    return 1;
}

extern "C" int kxi_file2str(KXenv env, const char *path, char **text, long *length) {
    *text = nullptr;
    *length = 0;
    struct stat st {};
    if (stat(path, &st) != 0 || S_ISDIR(st.st_mode)) return KXERR_CANNOT_OPEN_FILE;
    kxs_stream *s = kxs_fopen(env, path, "r");
    if (s == nullptr) return KXERR_CANNOT_OPEN_FILE;
    uint64_t cap = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) + 1 : 4096;
    long used = 0;
    char *buf = nullptr;
    if (CharMalloc(&buf, cap, __FILE__, __LINE__) != 0) {
        kxs_fclose(env, s);
        return KXERR_OUT_OF_MEMORY;
    }
    for (;;) {
        if (static_cast<uint64_t>(used) + 1 >= cap) {
            cap *= 2;
            if (CharRealloc(&buf, cap, __FILE__, __LINE__) != 0) {
                kxs_fclose(env, s);
                return KXERR_OUT_OF_MEMORY;
            }
        }
        const uint64_t room = cap - 1 - static_cast<uint64_t>(used);
        const int want = room > (1u << 30) ? (1 << 30) : static_cast<int>(room);
        const int got = kxs_fread(env, s, buf + used, want);
        if (got <= 0) break;
        used += got;
    }
    const bool bad = kxs_ioerr(s) != 0;
    kxs_fclose(env, s);
    if (bad) {
        KXI_Free(&buf);
        return KXERR_CANNOT_OPEN_FILE;
    }
    buf[used] = '\0';
    *text = buf;
    *length = used;
    return 0;
}

extern "C" int kxi_normalise(const char *in, char *out, const char *keep, int strict) {
    /* blanks */
    char tmp[KXI_LP_LINE_BUF];
    size_t n = 0;
    const char *p = in;
    while (*p != '\0' && n < sizeof(tmp) - 1) {
        if (!kxi_isWhite(*p)) {
            tmp[n++] = *p++;
            continue;
        }
        while (kxi_isWhite(*p)) ++p;
        if (*p == '\0') break;
        const bool nameStart = is_letter(*p) || std::strchr(keep, *p) != nullptr;
        const bool pointNumber = *p == '.' && is_digit(p[1]);
        if (n > 0 && nameStart && !pointNumber) {
            tmp[n++] = ' ';
            continue;
        }
        /* removal would join a number to what stands before it */
        if (strict && n > 0 && (is_digit(*p) || pointNumber)) {
            const char b = tmp[n - 1];
            if (is_letter(b) || is_digit(b) || b == '.') return KXERR_ERROR_IN_INPUT;
        }
    }
    tmp[n] = '\0';
    /* sign runs */
    size_t w = 0;
    for (size_t k = 0; k < n;) {
        if (tmp[k] != '+' && tmp[k] != '-') {
            out[w++] = tmp[k++];
            continue;
        }
        bool neg = false;
        while (k < n && (tmp[k] == '+' || tmp[k] == '-')) neg = neg != (tmp[k++] == '-');
        out[w++] = neg ? '-' : '+';
    }
    out[w] = '\0';
    return 0;
}
