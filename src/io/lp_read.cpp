// LP-format reader: files and texts in memory.
#include <cstdio>
#include <cstring>

#include "env/memory.h"
#include "io/lp_lex.h"
#include "io/text_build.h"
#include "io/text_terms.h"
#include "model/model.h"
#include "model/model_stats.h"

namespace {

enum Section { S_BEFORE, S_OBJ, S_CONS, S_BOUNDS, S_INT, S_BIN, S_GEN, S_SOS, S_END };

const char kBadToken[] = "\nUnexpected or missing token. Invalid LP format. ";

struct LpReader {
    KXmodel m = nullptr;
    text_build_t ctx{};
    int printlevel = 0;
    Section sec = S_BEFORE;
    text_terms_t st{};
    int lines = 0;
    bool endMet = false;
    int objSense = 1;

    void unknown(const char *section) const {
        if (printlevel > 1) std::printf("\n%s: Ignoring unknown variable at line %d.", section, lines);
    }
    void too_long() const {
        if (printlevel > 1) std::printf("\nLimit of %d chars per line exceeded.", KXI_LP_LINE_MAX);
    }
    void say(const char *text) const {
        if (printlevel > 1) std::fputs(text, stdout);
    }
    int bad() const {
        say(kBadToken);
        return KXERR_ERROR_IN_INPUT;
    }

    int run(const char *text, long length);
    int line(char *buf);
    int keywords(char **cur);
    int tokens(char *cur);
    int bound_tokens(char **cur);
    int type_tokens(char **cur);
    int take_label(char **cur);
};

int LpReader::take_label(char **cur) {
    return kxi_terms_label(&st, cur, ':') != 0 ? bad() : 0;
}

int LpReader::keywords(char **cur) {
    switch (sec) {
    case S_BEFORE:
        if (kxi_isKeyword(cur, "max[imize]")) objSense = -1;
        else if (kxi_isKeyword(cur, "min[imize]")) objSense = 1;
        else return 0;
        {
            char buf[KXI_TEXT_NAME_MAX + 1];
            if (kxi_isRowname(cur, buf, nullptr, ':') < 0) return bad();
        }
        sec = S_OBJ;
        return 0;
    case S_OBJ:
        if (kxi_isKeyword(cur, "s[ubject][   ]t[o]") || kxi_isKeyword(cur, "s[uch][    ]t[hat]") ||
            kxi_isKeyword(cur, "s[.][    ]t[.]")) {
            const int rc = kxi_terms_objective(&ctx, &st, objSense);
            if (rc != 0) return rc;
            sec = S_CONS;
            return take_label(cur);
        }
        {
            char buf[KXI_TEXT_NAME_MAX + 1];
            if (kxi_isRowname(cur, buf, nullptr, ':') < 0) return bad();
        }
        return 0;
    default: break;
    }
    if (kxi_isKeyword(cur, "bound[s]")) sec = S_BOUNDS;
    else if (kxi_isKeyword(cur, "bin[ary]") || kxi_isKeyword(cur, "bin[aries]")) sec = S_BIN;
    else if (kxi_isKeyword(cur, "gen[erals]")) sec = S_GEN;
    else if (kxi_isKeyword(cur, "int[egers]")) sec = S_INT;
    else if (kxi_isKeyword(cur, "sos")) sec = S_SOS;
    else if (kxi_isKeyword(cur, "end")) {
        endMet = true;
        sec = S_END;
        **cur = '\0';
    } else if (sec == S_CONS) return take_label(cur);
    else if (sec == S_END) **cur = '\0';
    return 0;
}

int LpReader::bound_tokens(char **cur) {
    char *p = *cur;
    auto value = [&](double *v) {
        if (kxi_isInfinity(p)) {
            *v = kxi_readInfinity(&p);
            return true;
        }
        int digits = 0;
        if (!kxi_isValue(p)) return false;
        *v = kxi_readValue(&p, &digits);
        return digits != 0;
    };
    auto set = [&](int j, int s, bool valueFirst, double v) {
        int kind;
        if (s == '=') kind = 4;
        else if ((s == '<') == valueFirst) kind = 0;
        else kind = 1;
        return kxi_putBoundByIndex(&ctx, j, kind, v);
    };
    while (*p != '\0') {
        double v = 0;
        bool valueFirst = false;
        int s = 0;
        if (kxi_isValue(p) || kxi_isInfinity(p)) {
            if (!value(&v) || !kxi_isSense(p)) return bad();
            s = kxi_readSense(&p);
            valueFirst = true;
        }
        if (!kxi_isColname(p, KXI_LP_NAME_SET)) return bad();
        const int j = kxi_readColname(&ctx, &p, nullptr, KXI_LP_NAME_END);
        if (j == -3) return bad();
        if (j < 0) {
            unknown("Bounds");
            if (kxi_isSense(p)) {
                kxi_readSense(&p);
                double skip = 0;
                if (!value(&skip)) return bad();
            } else if (kxi_isFree(p)) {
                p += 4;
                if (kxi_isWhite(*p)) ++p;
            } else if (!valueFirst) {
                return bad();
            }
            continue;
        }
        int rc = 0;
        if (valueFirst && (rc = set(j, s, true, v)) != 0) return rc;
        if (kxi_isSense(p)) {
            s = kxi_readSense(&p);
            if (!value(&v)) return bad();
            if ((rc = set(j, s, false, v)) != 0) return rc;
        } else if (!valueFirst) {
            if (!kxi_isFree(p)) return bad();
            p += 4;
            if (kxi_isWhite(*p)) ++p;
            if ((rc = kxi_putBoundByIndex(&ctx, j, 3, 1e30)) != 0) return rc;
        }
    }
    *cur = p;
    return 0;
}

int LpReader::type_tokens(char **cur) {
    char *p = *cur;
    while (*p != '\0') {
        if (!kxi_isColname(p, KXI_LP_NAME_SET)) return bad();
        const int j = kxi_readColname(&ctx, &p, nullptr, KXI_LP_NAME_END);
        if (j == -3) return bad();
        if (j < 0) {
            if (sec == S_BIN) unknown("Binaries");
            continue;
        }
        int rc;
        if (sec == S_BIN) {
            if ((rc = kxi_putBoundByIndex(&ctx, j, 0, 0.0)) != 0 || (rc = kxi_putBoundByIndex(&ctx, j, 1, 1.0)) != 0 ||
                (rc = kxi_putTypeByIndex(&ctx, j, 'B')) != 0)
                return rc;
        } else {
            if ((rc = kxi_addProblem(&ctx)) != 0 || (rc = kxi_putTypeByIndex(&ctx, j, 'I')) != 0) return rc;
        }
    }
    *cur = p;
    return 0;
}

int LpReader::line(char *buf) {
    char *cur = buf;
    while (kxi_isWhite(*cur)) ++cur;
    if (char *bs = std::strchr(cur, '\\')) *bs = '\0';
    int rc = keywords(&cur);
    if (rc != 0) return rc;
    char norm[KXI_LP_LINE_BUF];
    if (sec == S_END) return 0;
    rc = kxi_normalise(cur, norm, KXI_LP_KEEP_SET, 1);
    if (rc != 0) return bad();
    char *p = norm;
    if (*p == '\0') return 0;
    switch (sec) {
    case S_BEFORE: return bad();
    case S_OBJ:
    case S_CONS: {
        rc = kxi_terms_line(&ctx, &st, p, sec == S_CONS, KXI_LP_NAME_SET, KXI_LP_NAME_END);
        return rc == KXERR_ERROR_IN_INPUT ? bad() : rc;
    }
    case S_BOUNDS: return bound_tokens(&p);
    case S_INT:
    case S_GEN:
    case S_BIN: return type_tokens(&p);
    case S_SOS:
        if (printlevel > 1) std::printf("\nSOS: Ignoring unknown tags at line %d. ", lines);
        return KXERR_NOT_SUPPORTED;
    default: return 0;
    }
}

int LpReader::run(const char *text, long length) {
    if (length < 1) {
        say("\nLP stream is too short.");
        return KXERR_BAD_MODEL_FILE;
    }
    char buf[KXI_LP_LINE_BUF];
    long pos = 0;
    for (;;) {
        const int got = kxi_text_line(buf, text, length, &pos);
        if (got == 0) break;
        ++lines;
        if (got != 1) {
            too_long();
            return got;
        }
        const int rc = line(buf);
        if (rc != 0) return rc;
    }
    if (sec == S_BEFORE || sec == S_OBJ) return bad();
    if (!endMet) say("\nMissing token 'END'");
    KXlogmod(m, printlevel, "\nProcessed %d lines in LP format.", lines);
    return 0;
}

} // namespace

/* Reads LP text into an empty model. */
extern "C" int kxi_readLPFile(KXmodel model, int source, const char *text, long length) {
    (void)source;
    if (model == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (model->n_cons > 0 || model->n_vars > 0) return KXERR_ALREADY_LOADED;
    if (text == nullptr && length > 0) return KXERR_ILLEGAL_NULL_POINTER;
    LpReader r;
    kxi_terms_reset(&r.st);
    r.m = model;
    r.printlevel = kxi_text_print_level(model);
    const int oldSense = model->obj_sense;
    const unsigned expected = length > 0 ? static_cast<unsigned>(length / 8 < 20000000 ? length / 8 : 20000000) : 0;
    int rc = kxi_text_begin(&r.ctx, model, expected);
    if (rc == 0) rc = r.run(text, length);
    if (rc == 0) {
        rc = kxi_text_finish(&r.ctx, "stream");
        if (rc != 0) {
            kxi_text_abandon(&r.ctx, model, oldSense, -1, r.printlevel);
            std::fflush(stdout);
            return rc;
        }
        std::fflush(stdout);
        return 0;
    }
    kxi_text_abandon(&r.ctx, model, oldSense, r.lines, r.printlevel);
    std::fflush(stdout);
    return rc;
}

extern "C" int KXreadLPStream(KXmodel model, const char *text, int length) {
    return kxi_readLPFile(model, 1, text, length);
}

extern "C" int KXreadLPFile(KXmodel model, const char *path) {
    if (model == nullptr || path == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (model->n_cons > 0 || model->n_vars > 0) return KXERR_ALREADY_LOADED;
    char *text = nullptr;
    long length = 0;
    int rc = kxi_file2str(model->env, path, &text, &length);
    if (rc != 0) return rc;
    rc = kxi_readLPFile(model, 1, text, length);
    KXI_Free(&text);
    return rc;
}
