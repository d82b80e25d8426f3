// Number texts of the MPS writer and its small name helpers.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "io/mps.h"
#include "model/model.h"

namespace {

/* Rewrites the exponent behind 'E' as a plain integer: E+05 -> E5, E-05 -> E-5. */
void compact_exponent(char *t) {
    char *e = std::strchr(t, 'E');
    if (e == nullptr) return;
    char *p = e + 1;
    bool neg = false;
    if (*p == '+' || *p == '-') {
        neg = *p == '-';
        ++p;
    }
    while (*p == '0' && p[1] != '\0') ++p;
    char *out = e + 1;
    if (neg) *out++ = '-';
    std::memmove(out, p, std::strlen(p) + 1);
}

/* printf's "%.*G" (general) or "%.*E" (scientific) text of x: to_chars with
 * a precision gives the same digits and rounding, upper-cased here. */
void format_upper(char *t, size_t n, int prec, double x, std::chars_format how) {
    char *end = std::to_chars(t, t + n - 1, x, how, prec).ptr;
    *end = '\0';
    for (char *p = t; p < end; ++p)
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
}

bool reads_back(const char *t, double x) {
    if (!std::isfinite(x)) {
        char *end = nullptr;
        const double v = std::strtod(t, &end);
        return *end == '\0' && std::memcmp(&v, &x, sizeof(double)) == 0;
    }
    const char *end = t + std::strlen(t);
    double v = 0.0;
    const auto r = std::from_chars(t, end, v);
    return r.ec == std::errc() && r.ptr == end && std::memcmp(&v, &x, sizeof(double)) == 0;
}

/* Drops the "0" of a leading "0." or "-0.". */
void drop_leading_zero(char *t) {
    if (t[0] == '0' && t[1] == '.') std::memmove(t, t + 1, std::strlen(t));
    else if (t[0] == '-' && t[1] == '0' && t[2] == '.') std::memmove(t + 1, t + 2, std::strlen(t + 1));
}

void format_g(char *t, size_t n, int prec, double x) {
    format_upper(t, n, prec, x, std::chars_format::general);
    compact_exponent(t);
}

} // namespace

extern "C" char *free_fmt(char *dst, double x, int w) {
    char t[400];
    const bool useG = x == 0.0 || std::fabs(x) >= 0.002;
    int prec = useG ? w : w - 1;
    const int last = useG ? 6 : 5;
    for (;;) {
        format_upper(t, sizeof(t), prec, x, useG ? std::chars_format::general : std::chars_format::scientific);
        compact_exponent(t);
        if (static_cast<int>(std::strlen(t)) <= w) break;
        if (prec <= last) return nullptr;
        --prec;
    }
    std::strcpy(dst, t);
    return dst;
}

extern "C" char *kxi_mps_number(char *dst, double x, int w, int *lost) {
    char t[400];
    /* fast path for whole numbers: their digits are the formatter's text */
    if (std::fabs(x) < 1e10 && x == static_cast<double>(static_cast<long long>(x))) {
        *std::to_chars(dst, dst + 31, static_cast<long long>(x)).ptr = '\0';
        return dst;
    }
    /* the formatter's own text when it reads back exactly */
    if (free_fmt(t, x, w) != nullptr && reads_back(t, x)) {
        std::strcpy(dst, t);
        return dst;
    }
    /* the shortest text that reads back exactly */
    for (int prec = 1; prec <= 17; ++prec) {
        format_g(t, sizeof(t), prec, x);
        if (!reads_back(t, x)) continue;
        if (static_cast<int>(std::strlen(t)) > w) drop_leading_zero(t);
        if (w >= 22 || static_cast<int>(std::strlen(t)) <= w) {
            std::strcpy(dst, t);
            return dst;
        }
        break;
    }
    /* the fixed form cannot hold every double: the closest text that fits */
    for (int prec = 17; prec >= 1; --prec) {
        format_g(t, sizeof(t), prec, x);
        if (static_cast<int>(std::strlen(t)) > w) drop_leading_zero(t);
        if (static_cast<int>(std::strlen(t)) <= w) break;
        format_upper(t, sizeof(t), prec - 1, x, std::chars_format::scientific);
        compact_exponent(t);
        if (static_cast<int>(std::strlen(t)) <= w) break;
    }
    if (lost != nullptr) *lost = 1;
    std::strcpy(dst, t);
    return dst;
}

extern "C" char kxi_vtype(KXmodel m, int j) {
    if (m->var_type == nullptr) return 'C';
    const char t = m->var_type[j];
    if (t == 'C' || t == 'S') return t;
    if (m->lower[j] != 0.0) return 'I';
    if (m->upper[j] == 1.0) return 'B';
    return 'I';
}

extern "C" void kxi_strcpy_newext(char *dst, const char *name, const char *ext) {
    if (dst == nullptr || name == nullptr || ext == nullptr) return;
    std::strcpy(dst, name);
    char *dot = std::strrchr(dst, '.');
    const bool extDot = std::strchr(ext, '.') != nullptr;
    if (dot != nullptr) {
        std::strcpy(extDot ? dot : dot + 1, ext);
        return;
    }
    if (!extDot) std::strcat(dst, ".");
    std::strcat(dst, ext);
}
