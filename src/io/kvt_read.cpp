// KVT reader, line by line: files (plain or gzip) and texts in memory.
#include <cstdio>
#include <cstring>

#include "env/memory.h"
#include "env/strings.h"
#include "io/kvt_format.h"
#include "io/kvt_grammar.h"
#include "io/lp_lex.h"
#include "io/text_build.h"
#include "io/text_terms.h"
#include "model/model.h"
#include "model/model_stats.h"

namespace {

enum Section { S_START, S_TITLE, S_OBJ, S_CONS, S_INT, S_GIN, S_SLB, S_SUB, S_FREE, S_END, S_AFTER };

const char kBadToken[] = "\nUnexpected or missing token. Invalid KORVA format. ";

struct KvtReader {
    KXmodel m = nullptr;
    text_build_t ctx{};
    text_terms_t st{};
    int printlevel = 0;
    Section sec = S_START;
    int lines = 0;
    bool endMet = false;
    bool objStored = false;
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
    int bad(bool message) const {
        if (message) say(kBadToken);
        return KXERR_ERROR_IN_INPUT;
    }
    int run(const char *text, long length);
    int line(char *buf);
    int keywords(char **cur);
    int statement(char *p);
};

int KvtReader::keywords(char **cur) {
    char drop[KXI_TEXT_NAME_MAX + 1];
    switch (sec) {
    case S_START:
    case S_TITLE:
        if (kxi_isKeyword(cur, KVT_KW_MAX)) objSense = -1;
        else if (kxi_isKeyword(cur, KVT_KW_MIN)) objSense = 1;
        else {
            if (kxi_isKeyword(cur, KVT_KW_TITLE)) sec = S_TITLE;
            return 0;
        }
        if (kxi_isRowname(cur, drop, nullptr, KVT_LABEL_MARK) < 0) return bad(true);
        sec = S_OBJ;
        return 0;
    case S_OBJ:
        if (kxi_isKeyword(cur, "s[ubject][   ]t[o]") || kxi_isKeyword(cur, "s[uch][    ]t[hat]") ||
            kxi_isKeyword(cur, "s[.][    ]t[.]")) {
            const int rc = kxi_terms_objective(&ctx, &st, objSense);
            if (rc != 0) return rc;
            objStored = true;
            sec = S_CONS;
            return kxi_terms_label(&st, cur, KVT_LABEL_MARK) != 0 ? bad(true) : 0;
        }
        if (kxi_isRowname(cur, drop, nullptr, KVT_LABEL_MARK) < 0) return bad(true);
        return 0;
    default: break;
    }
    if (kxi_isKeyword(cur, KVT_KW_FREE)) sec = S_FREE;
    else if (kxi_isKeyword(cur, KVT_KW_INT)) sec = S_INT;
    else if (kxi_isKeyword(cur, KVT_KW_GIN)) sec = S_GIN;
    else if (kxi_isKeyword(cur, KVT_KW_SLB)) sec = S_SLB;
    else if (kxi_isKeyword(cur, KVT_KW_SUB)) sec = S_SUB;
    else if (kxi_isKeyword(cur, KVT_KW_END)) {
        endMet = true;
        sec = S_END;
        **cur = '\0';
    } else if (sec == S_CONS) return kxi_terms_label(&st, cur, KVT_LABEL_MARK) != 0 ? bad(true) : 0;
    else if (sec == S_END) **cur = '\0';
    return 0;
}

/* One statement (INT, GIN, SLB, SUB, FREE) on the rest of a line. */
int KvtReader::statement(char *p) {
    while (*p != '\0') {
        if (sec == S_AFTER || sec == S_END) return sec == S_END ? 0 : bad(true);
        if (!kxi_isColname(p, KVT_NAME_SET)) return bad(false);
        const int j = kxi_readColname(&ctx, &p, nullptr, KVT_NAME_END);
        if (j == -3) return bad(false);
        int rc = 0;
        switch (sec) {
        case S_INT:
        case S_GIN:
            if (j < 0) {
                if (sec == S_INT) unknown("INT");
            } else if (sec == S_INT) {
                if ((rc = kxi_putBoundByIndex(&ctx, j, 0, 0.0)) != 0 || (rc = kxi_putBoundByIndex(&ctx, j, 1, 1.0)) != 0 ||
                    (rc = kxi_putTypeByIndex(&ctx, j, 'B')) != 0)
                    return rc;
            } else if ((rc = kxi_addProblem(&ctx)) != 0 || (rc = kxi_putTypeByIndex(&ctx, j, 'I')) != 0) {
                return rc;
            }
            if (*p != '\0') return bad(true);
            sec = S_AFTER;
            break;
        case S_SLB:
        case S_SUB:
            if (j < 0) {
                unknown(sec == S_SLB ? "SLB" : "SUB");
                return 0;
            }
            {
                while (kxi_isWhite(*p)) ++p;
                if (!kxi_isValue(p)) return bad(false);
                int digits = 0;
                const double v = kxi_readValue(&p, &digits);
                if (!digits) return bad(false);
                if ((rc = kxi_putBoundByIndex(&ctx, j, sec == S_SLB ? 0 : 1, v)) != 0) return rc;
                while (kxi_isWhite(*p)) ++p;
            }
            sec = S_AFTER;
            break;
        case S_FREE:
            if (j < 0) {
                unknown("FREE");
                return 0;
            }
            if ((rc = kxi_putBoundByIndex(&ctx, j, 3, 1e30)) != 0) return rc;
            while (kxi_isWhite(*p)) ++p;
            sec = S_AFTER;
            break;
        default: return bad(false);
        }
    }
    return 0;
}

int KvtReader::line(char *buf) {
    char *cur = buf;
    while (kxi_isWhite(*cur)) ++cur;
    if (char *c = std::strchr(cur, KVT_COMMENT)) *c = '\0';
    const Section before = sec;
    int rc = keywords(&cur);
    if (rc != 0) return rc;
    char norm[KXI_LP_LINE_BUF];
    if (sec == S_SLB || sec == S_SUB) {
        while (kxi_isWhite(*cur)) ++cur;
        /* statements keep their blanks; only sign runs are replaced */
        size_t w = 0;
        for (const char *q = cur; *q != '\0';) {
            if (*q != '+' && *q != '-') {
                norm[w++] = *q++;
                continue;
            }
            bool neg = false;
            while (*q == '+' || *q == '-') neg = neg != (*q++ == '-');
            norm[w++] = neg ? '-' : '+';
        }
        norm[w] = '\0';
    } else if (kxi_normalise(cur, norm, KVT_NAME_SET, sec != S_TITLE) != 0) {
        return bad(true);
    }
    char *p = norm;
    if (*p == '\0') return 0;
    switch (sec) {
    case S_START: return bad(true);
    case S_TITLE:
        if (before == S_TITLE && m->title != nullptr) return 0;
        if (m->title == nullptr) {
            const size_t len = std::strlen(p) + 1;
            if (CharMalloc(&m->title, len, __FILE__, __LINE__) != 0) return KXERR_OUT_OF_MEMORY;
            std::memcpy(m->title, p, len);
        }
        return 0;
    case S_OBJ:
    case S_CONS:
        rc = kxi_terms_line(&ctx, &st, p, sec == S_CONS, KVT_NAME_SET, KVT_NAME_END);
        return rc == KXERR_ERROR_IN_INPUT ? bad(true) : rc;
    case S_END: return 0;
    default: return statement(p);
    }
}

int KvtReader::run(const char *text, long length) {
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
    if (lines == 0 || m->n_vars == 0) return KXERR_BAD_MODEL_FILE;
    if (!objStored) return bad(true);
    if (!endMet) say("\nMissing token 'END'");
    return 0;
}

} // namespace

/* Reads KVT text: source 0 a file at path, 1 a text of length bytes. */
extern "C" int kxi_readKVTFile(KXmodel model, int source, const char *data, long length) {
    const double start = KXgetTic();
    if (model == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (model->n_cons > 0 || model->n_vars > 0) return KXERR_ALREADY_LOADED;
    if (data == nullptr && (source == 0 || length > 0)) return KXERR_ILLEGAL_NULL_POINTER;
    KvtReader r;
    kxi_terms_reset(&r.st);
    r.m = model;
    r.printlevel = kxi_text_print_level(model);
    const int oldSense = model->obj_sense;
    char *fileText = nullptr;
    const char *text = data;
    int rc = 0;
    if (source == 0) {
        rc = kxi_file2str(model->env, data, &fileText, &length);
        if (rc != 0) return rc;
        text = fileText;
        char folderName[256] = {0}, fileName[1024] = {0}, folderPath[1024] = {0};
        if (std::strlen(data) < sizeof(fileName)) {
            KXbreakPathName(data, folderName, fileName, folderPath);
            std::snprintf(model->modelFileName, sizeof(model->modelFileName), "%.255s", fileName);
            std::snprintf(model->modelSource, sizeof(model->modelSource), "%.255s", folderPath);
        }
    }
    const unsigned expected = length > 0 ? static_cast<unsigned>(length / 8 < 20000000 ? length / 8 : 20000000) : 0;
    rc = kxi_text_begin(&r.ctx, model, expected);
    if (rc == 0 && length < 1) {
        r.say("\nKVT stream is too short.");
        rc = KXERR_BAD_MODEL_FILE;
    }
    if (rc == 0) rc = r.run(text, length);
    if (rc == 0) {
        KXlogmod(model, r.printlevel > 1 ? KXI_max_printlevel(model) : 0, "\nProcessed %d lines in KORVA format (%.2f secs).\n",
                 r.lines, KXgetTic() - start);
        rc = kxi_text_finish(&r.ctx, source == 0 ? data : "stream");
        KXI_Free(&fileText);
        if (rc != 0) {
            kxi_text_abandon(&r.ctx, model, oldSense, r.lines, r.printlevel);
        }
        std::fflush(stdout);
        return rc;
    }
    KXI_Free(&fileText);
    kxi_text_abandon(&r.ctx, model, oldSense, r.lines, r.printlevel);
    std::fflush(stdout);
    return rc;
}

extern "C" int KXreadKORVAStream(KXmodel model, const char *text, int length) {
    if (model == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    KXlogmod(model, KXI_max_printlevel(model), "\nReading from stream at 0x%p in KORVA format", static_cast<const void *>(text));
    return kxi_readKVTFile(model, 1, text, length);
}

extern "C" int KXreadKORVAFile(KXmodel model, const char *path) {
    if (model == nullptr || path == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    KXlogmod(model, KXI_max_printlevel(model), "\nReading %s in KORVA format", path);
    int mode = 0;
    KXgetModelIntParameter(model, KX_IPARAM_COPY_MODE, &mode);
    if ((mode & 1024) != 0) return KXreadKORVAFileX(model, path);
    return kxi_readKVTFile(model, 0, path, -1);
}
