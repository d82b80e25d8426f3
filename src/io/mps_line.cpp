// Chunked line input and field cutting of MPS files.
#include "io/mps_line.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "env/memory.h"

namespace {

typedef int64_t (*fill_fn)(void *src, KXenv env, char *dst, int64_t n);

int64_t fill_plain(void *src, KXenv, char *dst, int64_t n) {
    FILE *f = static_cast<FILE *>(src);
    const size_t got = std::fread(dst, 1, static_cast<size_t>(n), f);
    if (got == 0 && std::ferror(f)) return -1;
    return static_cast<int64_t>(got);
}

int64_t fill_stream(void *src, KXenv env, char *dst, int64_t n) {
    kxs_stream *s = static_cast<kxs_stream *>(src);
    int64_t total = 0;
    while (total < n) {
        const int64_t want = n - total > (1 << 30) ? (1 << 30) : n - total;
        const int got = kxs_fread(env, s, dst + total, static_cast<int>(want));
        if (got < 0) return -1;
        if (got == 0) break;
        total += got;
    }
    return total;
}

/* Ends a field of the given width behind its last character that is not a
 * blank (a name field holds at least one such character). */
void cut_trailing_blanks(char *field, int width) {
    int end = width;
    while (end > 0 && field[end - 1] == ' ') --end;
    field[end] = '\0';
}

bool is_white(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\f' || ch == '\v'; }

/* Finds the next physical line; false at the end of input. */
int next_physical(void *src, KXenv env, fill_fn fill, mps_chunk *c, int64_t *beg, int64_t *end) {
    for (;;) {
        const int64_t pos = c->after;
        if (pos < c->count) {
            char *lf = static_cast<char *>(std::memchr(c->buffer + pos, '\n', static_cast<size_t>(c->count - pos)));
            if (lf != nullptr) {
                *beg = pos;
                *end = lf - c->buffer;
                c->after = *end + 1;
                c->next = lf;
                return 1;
            }
        }
        if (!c->at_eof) {
            /* carry the incomplete line over and read behind it */
            const int64_t rest = c->count - pos;
            if (rest >= MPS_CHUNK_TEXT) { /* a line longer than a chunk ends the input */
                c->next = nullptr;
                return 0;
            }
            if (rest > 0 && pos > 0) std::memmove(c->buffer, c->buffer + pos, static_cast<size_t>(rest));
            c->count = rest;
            c->after = 0;
            const int64_t got = fill(src, env, c->buffer + rest, MPS_CHUNK_TEXT - rest);
            if (got < 0) return -1;
            if (got == 0) c->at_eof = 1;
            c->count += got;
            c->buffer[c->count] = '\0';
            continue;
        }
        if (pos < c->count) { /* last line without a line feed */
            *beg = pos;
            *end = c->count;
            c->after = c->count;
            c->next = c->buffer + c->count;
            return 1;
        }
        c->next = nullptr;
        return 0;
    }
}

int get_line(void *src, KXenv env, fill_fn fill, mps_chunk *c, mps_line *line) {
    for (;;) {
        int64_t beg = 0, end = 0;
        const int r = next_physical(src, env, fill, c, &beg, &end);
        if (r < 0) return -1;
        if (r == 0) return 0;
        c->start = beg;
        c->lines++;
        int64_t len = end - beg;
        const char *p = c->buffer + beg;
        if (len > 0 && p[len - 1] == '\r') --len;
        line->origin = p;
        line->length = len;
        const int64_t keep = len < MPS_LINE_MAX ? len : MPS_LINE_MAX;
        std::memcpy(line->text, p, static_cast<size_t>(keep));
        line->text[keep] = '\0';
        for (int k = 0; k < 7; ++k) line->field[k] = nullptr;
        line->nfields = 0;
        if (len > 0 && p[0] == '*') continue;
        int64_t q = 0;
        while (q < len && is_white(p[q])) ++q;
        if (q == len) continue;
        return 0;
    }
}

bool all_blank(const char *p, int n) {
    for (int k = 0; k < n; ++k)
        if (p[k] != ' ') return false;
    return true;
}

bool is_letter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

bool starts(const char *text, const char *word) {
    return text != nullptr && std::strncmp(text, word, std::strlen(word)) == 0;
}

} // namespace

extern "C" int mps_chunk_init(mps_chunk *c) {
    std::memset(c, 0, sizeof(*c));
    return CharMalloc(&c->buffer, MPS_CHUNK_TEXT + 1, __FILE__, __LINE__) != 0 ? KXERR_OUT_OF_MEMORY : 0;
}

extern "C" void mps_chunk_reset(mps_chunk *c) {
    c->next = nullptr;
    c->count = c->after = c->start = 0;
    c->lines = 0;
    c->at_eof = 0;
}

extern "C" void mps_chunk_free(mps_chunk *c) { KXI_Free(&c->buffer); }

extern "C" int KXI_GetLine(FILE *file, mps_chunk *c, mps_line *line) {
    return get_line(file, nullptr, fill_plain, c, line);
}

extern "C" int KXI_GetLineGz(KXenv env, kxs_stream *s, mps_chunk *c, mps_line *line) {
    return get_line(s, env, fill_stream, c, line);
}

extern "C" void KXI_GetFormattedFields(mps_line *line) {
    char *t = line->text;
    size_t len = std::strlen(t);
    for (size_t k = len; k < 80; ++k) t[k] = ' ';
    if (len < 80) t[80] = '\0';
    for (int k = 0; k < 7; ++k) line->field[k] = nullptr;
    line->nfields = 0;
    if (t[0] == ' ') {
        static const int stops[7] = {3, 12, 22, 36, 47, 61, 79};
        for (int s : stops) t[s] = '\0';
        static const int first[6] = {1, 4, 14, 24, 39, 49};
        static const int width[6] = {2, 8, 8, 12, 8, 12};
        for (int f = 0; f < 6; ++f)
            if (!all_blank(t + first[f], width[f])) {
                line->field[f] = t + first[f];
                line->nfields++;
            }
        /* the blanks that pad a name to its field are not part of it */
        for (int f : {1, 2, 4})
            if (line->field[f] != nullptr) cut_trailing_blanks(line->field[f], width[f]);
    } else {
        t[22] = '\0';
        line->field[0] = t;
        line->nfields = 1;
        if (!all_blank(t + 14, 8)) {
            line->field[2] = t + 14;
            line->nfields = 2;
            cut_trailing_blanks(t + 14, 8);
        }
    }
}

extern "C" int KXI_GetUnformattedTokens(mps_line *line, int state) {
    char *tok[7] = {};
    int n = 0;
    char *p = line->text;
    while (n < 7) {
        while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
        if (*p == '\0') break;
        if (*p == '$' || *p == '!') break;
        tok[n++] = p;
        while (*p && *p != ' ' && *p != '\t' && *p != '\r') ++p;
        if (*p) *p++ = '\0';
    }
    for (int k = 0; k < 7; ++k) line->field[k] = nullptr;
    const int count = n > 6 ? 6 : n;
    line->nfields = count;
    char **f = line->field;
    if (is_letter(line->text[0])) {
        for (int k = 0; k < n; ++k) f[k] = tok[k];
        if (state == 0) {
            f[2] = f[1];
            f[1] = nullptr;
        }
        return 0;
    }
    switch (state) {
    case 0: case 1: case 8:
        return KXERR_BAD_MODEL_FILE;
    case 2:
        f[1] = tok[0];
        return 0;
    case 3:
        for (int k = 0; k < n; ++k) f[k] = tok[k];
        return 0;
    case 4:
        if (n == 3 && starts(tok[1], "'MARKER'")) {
            f[1] = tok[0]; f[2] = tok[1]; f[4] = tok[2];
        } else if (n == 3) {
            f[1] = tok[0]; f[2] = tok[1]; f[3] = tok[2];
        } else if (n == 5) {
            for (int k = 0; k < 5; ++k) f[k + 1] = tok[k];
        } else if (n == 4 && starts(tok[2], "'MARKER'")) {
            f[0] = tok[0]; f[1] = tok[1]; f[2] = tok[2]; f[4] = tok[3];
        } else {
            return KXERR_BAD_MODEL_FILE;
        }
        return 0;
    case 5: case 6:
        if (n == 2) { f[2] = tok[0]; f[3] = tok[1]; }
        else if (n == 3) { f[1] = tok[0]; f[2] = tok[1]; f[3] = tok[2]; }
        else if (n == 4) { f[2] = tok[0]; f[3] = tok[1]; f[4] = tok[2]; f[5] = tok[3]; }
        else if (n == 5) { for (int k = 0; k < 5; ++k) f[k + 1] = tok[k]; }
        else return KXERR_BAD_MODEL_FILE;
        return 0;
    case 7: {
        auto is = [&](const char *w) { return std::strcmp(tok[0], w) == 0; };
        if (n == 3 && (is("UP") || is("LO") || is("FX") || is("UI") || is("SC") || is("LI"))) {
            f[0] = tok[0]; f[2] = tok[1]; f[3] = tok[2];
        } else if (n == 2 && (is("BV") || is("PL") || is("MI") || is("FR"))) {
            f[0] = tok[0]; f[2] = tok[1];
        } else {
            for (int k = 0; k < n; ++k) f[k] = tok[k];
        }
        return 0;
    }
    case 9: case 10:
        if (n == 3) { f[1] = tok[0]; f[2] = tok[1]; f[3] = tok[2]; }
        else if (n < 3) { for (int k = 0; k < n; ++k) f[k] = tok[k]; }
        else return KXERR_BAD_MODEL_FILE;
        return 0;
    case 11:
        if (n > 1) return KXERR_BAD_MODEL_FILE;
        for (int k = 0; k < n; ++k) f[k] = tok[k];
        return 0;
    case 26:
        if (n != 4) return KXERR_BAD_MODEL_FILE;
        f[1] = tok[1]; f[2] = tok[2]; f[3] = tok[3];
        return 0;
    default:
        return KXERR_INTERNAL_ERROR;
    }
}
