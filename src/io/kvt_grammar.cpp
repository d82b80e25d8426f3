// KVT reader by the format's grammar.  The scanner picks the longest match
// at each position (keywords in any case, the earlier pattern on equal
// length); the parser takes one token of look-ahead and runs each rule's
// action before it scans further, so the scanned texts always belong to
// the tokens of the rule.  All state lives in one record per read.
#include "io/kvt_grammar.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "env/env.h"
#include "env/memory.h"
#include "env/strings.h"
#include "io/text_build.h"
#include "model/model.h"
#include "model/model_stats.h"

namespace {

constexpr int kTextMax = KVT_GRAMMAR_TEXT_MAX;
/* Scanner results besides token codes. */
constexpr int kTooLong = -2; /* a name longer than kTextMax */
constexpr int kBadByte = -3; /* a NUL byte in the text */
constexpr int kNoMemory = -4;

bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

struct Keyword {
    int token;
    const char *forms[7];
};

/* In the order of the token table: on equal length the earlier wins. */
const Keyword kKeywords[] = {
    {KVT_TOK_TITLE, {"TITLE"}},
    {KVT_TOK_MIN, {"MINIMIZE", "MINIMIZ", "MINIMI", "MINIM", "MINI", "MIN"}},
    {KVT_TOK_MAX, {"MAXIMIZE", "MAXIMIZ", "MAXIMI", "MAXIM", "MAXI", "MAX"}},
    {KVT_TOK_ST, {"SUBJECT TO", "S.T.", "ST.", "ST"}},
    {KVT_TOK_END, {"END"}},
    {KVT_TOK_FREE, {"FREE"}},
    {KVT_TOK_GIN, {"GIN"}},
    {KVT_TOK_INT, {"INTEGER", "INTEGE", "INTEG", "INTE", "INT"}},
    {KVT_TOK_SLB, {"SLB"}},
    {KVT_TOK_SUB, {"SUB"}},
    {KVT_TOK_QCP, {"QCP"}},
};

struct Grammar {
    KXmodel m = nullptr;
    text_build_t ctx{};
    const char *text = nullptr;
    long length = 0, pos = 0;
    /* scanner values */
    char string[kTextMax + 1] = {0};
    char rowstring[kTextMax + 2] = {0};
    double number = 0;
    int sign = 0;
    char ctype = 'E';
    int ncons = 0, nterms = 0;
    /* look-ahead */
    int tok = -1;

    int at(long k) const { return pos + k < length ? static_cast<unsigned char>(text[pos + k]) : -1; }
    int scan();
    int peek() {
        if (tok < 0) tok = scan();
        return tok;
    }
    void take() { tok = -1; }
    int syntax_error() const {
        std::fprintf(stderr, "Parsing Error: %s\n", "parse error");
        std::fprintf(stderr, "Constraint=%d Term=%d\n", ncons, nterms);
        return KXERR_BAD_MODEL_FILE;
    }
    /* a token that ends the parse with its code, or a syntax error */
    int fail(int t) const {
        if (t == kTooLong || t == kBadByte) return KXERR_BAD_MODEL_FILE;
        if (t == kNoMemory) return KXERR_OUT_OF_MEMORY;
        return syntax_error();
    }

    int parse();
    int objective();
    int rows();
    int expr(bool objectiveRow, bool *constant);
    int term(double coef);
    int statement(int t);
    int put_constraint();
};

int Grammar::scan() {
    for (;;) {
        while (pos < length && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r')) ++pos;
        if (pos >= length) return KVT_TOK_END_INPUT;
        const int c = at(0);
        if (c == '\0') return kBadByte;
        if (c == '!') {
            while (pos < length && text[pos] != '\n') ++pos;
            continue;
        }
        if (c == '$') {
            pos = length; /* nothing after it is read */
            return KVT_TOK_END_INPUT;
        }
        /* candidate lengths */
        long best = 0;
        int bestTok = 0;
        for (const Keyword &k : kKeywords) {
            for (const char *f : k.forms) {
                if (f == nullptr) break;
                long n = 0;
                while (f[n] != '\0' && std::toupper(at(n) < 0 ? 0 : at(n)) == f[n]) ++n;
                if (f[n] == '\0' && n > best) {
                    best = n;
                    bestTok = k.token;
                }
            }
        }
        long num = 0;
        while (is_digit(at(num))) ++num;
        if (num > 0 || at(0) == '.') {
            if (at(num) == '.') {
                ++num;
                while (is_digit(at(num))) ++num;
            }
        }
        if (num > best) {
            best = num;
            bestTok = KVT_TOK_NUMBER;
        }
        long nm = 0;
        if (is_letter(c) || c == '_') {
            nm = 1;
            while (is_letter(at(nm)) || is_digit(at(nm)) || at(nm) == '_' || at(nm) == '.') ++nm;
        }
        if (nm > best) {
            best = nm;
            bestTok = KVT_TOK_NAME;
        }
        long rn = 0;
        while (is_letter(at(rn)) || is_digit(at(rn)) || at(rn) == '_') ++rn;
        if (at(rn) == ')' && rn + 1 > best) {
            best = rn + 1;
            bestTok = KVT_TOK_ROWNAME;
        }
        if (best == 0) {
            if (c == '+' || c == '-') {
                sign = c == '-';
                ++pos;
                return KVT_TOK_SIGN;
            }
            if (c == '<' || c == '>' || c == '=') {
                const int d = at(1);
                long n = 1;
                if ((c == '=' && (d == '<' || d == '>')) || (c != '=' && d == '=')) n = 2;
                const bool less = c == '<' || (n == 2 && d == '<');
                ctype = (c == '=' && n == 1) ? 'E' : less ? 'L' : 'G';
                pos += n;
                return KVT_TOK_SENSE;
            }
            std::fprintf(stderr, "LEX ERROR: %c\n", c);
            ++pos;
            continue;
        }
        const char *s = text + pos;
        pos += best;
        switch (bestTok) {
        case KVT_TOK_TITLE: {
            /* the rest of the line; a longer line loses its end */
            long n = 0;
            while (pos < length && text[pos] != '\n') {
                if (n < kTextMax) string[n++] = text[pos];
                ++pos;
            }
            string[n] = '\0';
            return KVT_TOK_TITLE;
        }
        case KVT_TOK_NUMBER: {
            char buf[64];
            if (best >= static_cast<long>(sizeof(buf))) {
                /* long digit strings: the standard conversion on a copy */
                char *big = nullptr;
                if (CharMalloc(&big, static_cast<uint64_t>(best) + 1, __FILE__, __LINE__) != 0) return kNoMemory;
                std::memcpy(big, s, static_cast<size_t>(best));
                big[best] = '\0';
                number = std::strtod(big, nullptr);
                KXI_Free(&big);
            } else {
                std::memcpy(buf, s, static_cast<size_t>(best));
                buf[best] = '\0';
                number = std::strtod(buf, nullptr); /* a lone point is 0 */
            }
            if (sign) number = -number;
            return KVT_TOK_NUMBER;
        }
        case KVT_TOK_NAME:
            if (best > kTextMax) return kTooLong;
            std::memcpy(string, s, static_cast<size_t>(best));
            string[best] = '\0';
            return KVT_TOK_NAME;
        case KVT_TOK_ROWNAME:
            if (best > kTextMax) return kTooLong;
            std::memcpy(rowstring, s, static_cast<size_t>(best));
            rowstring[best] = '\0';
            return KVT_TOK_ROWNAME;
        default: return bestTok;
        }
    }
}

/* Appends a term for the column named by string. */
int Grammar::term(double coef) {
    nterms++;
    const int j = kxi_text_column(&ctx, string, 1);
    if (j < 0) return KXERR_OUT_OF_MEMORY;
    return kxi_text_term(&ctx, j, coef) != 0 ? KXERR_OUT_OF_MEMORY : 0;
}

/* first (term)*; with objectiveRow a SIGN NUMBER not followed by a NAME
 * ends the list as the objective's constant. */
int Grammar::expr(bool objectiveRow, bool *constant) {
    int t = peek();
    int rc;
    /* first */
    if (t == KVT_TOK_NAME) {
        take();
        if ((rc = term(1.0)) != 0) return rc;
    } else if (t == KVT_TOK_NUMBER) {
        take();
        const double v = number;
        if ((t = peek()) != KVT_TOK_NAME) return fail(t);
        take();
        if ((rc = term(v)) != 0) return rc;
    } else if (t == KVT_TOK_SIGN) {
        take();
        t = peek();
        if (t == KVT_TOK_NAME) {
            take();
            const double v = sign ? -1.0 : 1.0;
            sign = 0;
            if ((rc = term(v)) != 0) return rc;
        } else if (t == KVT_TOK_NUMBER) {
            take();
            const double v = number;
            if ((t = peek()) != KVT_TOK_NAME) return fail(t);
            take();
            sign = 0;
            if ((rc = term(v)) != 0) return rc;
        } else {
            return fail(t);
        }
    } else {
        return fail(t);
    }
    /* terms */
    while ((t = peek()) == KVT_TOK_SIGN) {
        take();
        t = peek();
        if (t == KVT_TOK_NAME) {
            take();
            const double v = sign ? -1.0 : 1.0;
            sign = 0;
            if ((rc = term(v)) != 0) return rc;
            continue;
        }
        if (t != KVT_TOK_NUMBER) return fail(t);
        take();
        const double v = number;
        t = peek();
        if (t == KVT_TOK_NAME) {
            take();
            sign = 0;
            if ((rc = term(v)) != 0) return rc;
            continue;
        }
        if (objectiveRow) {
            m->obj_const = v;
            sign = 0;
            *constant = true;
            return 0;
        }
        return fail(t);
    }
    return 0;
}

int Grammar::objective() {
    const int t = peek();
    if (t != KVT_TOK_MAX && t != KVT_TOK_MIN) return fail(t);
    take();
    const int sense = t == KVT_TOK_MAX ? -1 : 1;
    if (peek() == KVT_TOK_ROWNAME) take(); /* the objective's label is dropped */
    bool constant = false;
    int rc = expr(true, &constant);
    if (rc != 0) return rc;
    rc = kxi_putObjective(&ctx, sense);
    if (rc != 0) return rc;
    ncons++;
    nterms = 0;
    rowstring[0] = '\0';
    return 0;
}

int Grammar::put_constraint() {
    char name[kTextMax + 2];
    std::strcpy(name, rowstring);
    if (char *close = std::strrchr(name, ')')) *close = '\0';
    const int rc = kxi_putConstraint(&ctx, ctype, name, number);
    if (rc != 0) return rc;
    ncons++;
    nterms = 0;
    sign = 0;
    rowstring[0] = '\0';
    return 0;
}

int Grammar::rows() {
    int count = 0;
    for (;;) {
        int t = peek();
        if (t == KVT_TOK_ROWNAME) {
            take();
            t = peek();
        } else if (t != KVT_TOK_NAME && t != KVT_TOK_NUMBER && t != KVT_TOK_SIGN && t != KVT_TOK_SENSE) {
            return count > 0 ? 0 : fail(t);
        }
        if (t != KVT_TOK_SENSE) {
            bool constant = false;
            const int rc = expr(false, &constant);
            if (rc != 0) return rc;
            t = peek();
            if (t != KVT_TOK_SENSE) return fail(t);
        }
        take();
        t = peek();
        if (t == KVT_TOK_SIGN) {
            take();
            t = peek();
        }
        if (t != KVT_TOK_NUMBER) return fail(t);
        take();
        const int rc = put_constraint();
        if (rc != 0) return rc;
        ++count;
    }
}

int Grammar::statement(int t) {
    switch (t) {
    case KVT_TOK_TITLE: return 0;
    case KVT_TOK_QCP: return KXERR_NOT_SUPPORTED;
    case KVT_TOK_FREE: {
        const int n = peek();
        if (n != KVT_TOK_NAME) return fail(n);
        take();
        const int j = kxi_text_column(&ctx, string, 0);
        if (j >= 0) {
            const double inf = m->env != nullptr ? m->env->envInfinity : 1e30;
            int rc = kxi_putBoundByIndex(&ctx, j, 1, inf);
            if (rc == 0) rc = kxi_putBoundByIndex(&ctx, j, 0, -inf);
            if (rc != 0) return rc;
        }
        return 0;
    }
    case KVT_TOK_GIN:
    case KVT_TOK_INT: {
        const int n = peek();
        if (n == KVT_TOK_NUMBER) {
            take();
            if (t == KVT_TOK_GIN) return 0;
            const double v = number < 0 ? 0 : number;
            const int count = v >= m->n_vars ? m->n_vars : static_cast<int>(v);
            for (int j = 0; j < count; ++j)
                if (int rc = kxi_putTypeByIndex(&ctx, j, 'I')) return rc;
            return 0;
        }
        if (n != KVT_TOK_NAME) return fail(n);
        take();
        const int j = kxi_text_column(&ctx, string, 0);
        if (j >= 0) return kxi_putTypeByIndex(&ctx, j, t == KVT_TOK_INT ? 'B' : 'I');
        return 0;
    }
    case KVT_TOK_SUB:
    case KVT_TOK_SLB: {
        int n = peek();
        if (n != KVT_TOK_NAME) return fail(n);
        take();
        char name[kTextMax + 1];
        std::strcpy(name, string);
        while ((n = peek()) == KVT_TOK_SIGN) take();
        if (n != KVT_TOK_NUMBER) return fail(n);
        take();
        const int j = kxi_text_column(&ctx, name, 0);
        sign = 0;
        if (j >= 0) return kxi_putBoundByIndex(&ctx, j, t == KVT_TOK_SLB ? 0 : 1, number);
        return 0;
    }
    default: return fail(t);
    }
}

int Grammar::parse() {
    rowstring[0] = '\0';
    tok = -1;
    if (peek() == KVT_TOK_TITLE) take();
    int rc = objective();
    if (rc != 0) return rc;
    int t = peek();
    if (t != KVT_TOK_ST) return fail(t);
    take();
    if ((rc = rows()) != 0) return rc;
    if (peek() == KVT_TOK_END) take();
    if ((rc = kxi_addProblem(&ctx)) != 0) return rc;
    for (;;) {
        t = peek();
        if (t == KVT_TOK_END_INPUT) return 0;
        take();
        if ((rc = statement(t)) != 0) return rc;
    }
}

int finish(Grammar &g, const char *title) {
    KXmodel m = g.m;
    int rc = KXtransposeModel(m, g.ctx.names);
    if (rc != 0) return rc;
    /* types are loaded once, at the end */
    char *types = m->var_type;
    m->var_type = nullptr;
    bool any = false;
    for (int j = 0; types != nullptr && j < m->n_vars; ++j) any = any || types[j] != 'C';
    if (any) rc = KXloadVarType(m, types);
    KXI_Free(&types);
    if (rc != 0) return rc;
    m->model_state = KXI_STATUS_LOADED;
    rc = KXsetModelIntParameter(m, KX_IPARAM_NLP_LINEARITY, (m->qc_nnz == 0 && m->n_qc_rows == 0) ? 1 : 0);
    if (rc != 0) return rc;
    KXI_Free(&m->title);
    const size_t len = std::strlen(title) + 1;
    if (CharMalloc(&m->title, len, __FILE__, __LINE__) != 0) return KXERR_OUT_OF_MEMORY;
    std::memcpy(m->title, title, len);
    kxi_text_release(&g.ctx);
    if ((rc = KXI_LoadBaseStats(m)) != 0) return rc;
    rc = KXI_LoadIntStats(m);
    if (rc == 0 && m->stats != nullptr && m->n_sets == 0 && m->n_sc == 0 && m->qc_nnz == 0 && m->n_cones == 0 &&
        m->inst == nullptr && m->stoc == nullptr)
        m->stats->stats_valid = 1;
    return rc;
}

} // namespace

extern "C" int kxi_readKVTGrammar(KXmodel model, const char *text, long length, const char *title) {
    if (model == nullptr || title == nullptr || (text == nullptr && length > 0)) return KXERR_ILLEGAL_NULL_POINTER;
    if (model->n_cons > 0 || model->n_vars > 0) return KXERR_ALREADY_LOADED;
    const int oldSense = model->obj_sense;
    Grammar g;
    g.m = model;
    g.text = text;
    g.length = length;
    const unsigned expected = length > 0 ? static_cast<unsigned>(length / 8 < 20000000 ? length / 8 : 20000000) : 0;
    int rc = kxi_text_begin(&g.ctx, model, expected);
    if (rc == 0) rc = g.parse();
    if (rc == 0) rc = finish(g, title);
    if (rc != 0) kxi_text_abandon(&g.ctx, model, oldSense, -1, 0);
    return rc;
}

extern "C" int KXreadKORVAFileX(KXmodel model, const char *path) {
    if (model == nullptr || path == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (model->n_cons > 0 || model->n_vars > 0) return KXERR_ALREADY_LOADED;
    struct stat st {};
    if (stat(path, &st) != 0 || S_ISDIR(st.st_mode)) return KXERR_CANNOT_OPEN_FILE;
    FILE *f = std::fopen(path, "rb");
    if (f == nullptr) return KXERR_CANNOT_OPEN_FILE;
    char *text = nullptr;
    long used = 0;
    uint64_t cap = static_cast<uint64_t>(st.st_size) + 1;
    int rc = CharMalloc(&text, cap, __FILE__, __LINE__);
    while (rc == 0) {
        if (static_cast<uint64_t>(used) + 1 >= cap) {
            cap *= 2;
            if ((rc = CharRealloc(&text, cap, __FILE__, __LINE__)) != 0) break;
        }
        const size_t got = std::fread(text + used, 1, static_cast<size_t>(cap - 1 - static_cast<uint64_t>(used)), f);
        if (got == 0) break;
        used += static_cast<long>(got);
    }
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (rc != 0 || bad) {
        KXI_Free(&text);
        return rc != 0 ? KXERR_OUT_OF_MEMORY : KXERR_CANNOT_OPEN_FILE;
    }
    {
        char folderName[256] = {0}, fileName[1024] = {0}, folderPath[1024] = {0};
        if (std::strlen(path) < sizeof(fileName)) {
            KXbreakPathName(path, folderName, fileName, folderPath);
            std::snprintf(model->modelFileName, sizeof(model->modelFileName), "%.255s", fileName);
            std::snprintf(model->modelSource, sizeof(model->modelSource), "%.255s", folderPath);
        }
    }
    rc = kxi_readKVTGrammar(model, text, used, path);
    KXI_Free(&text);
    return rc;
}
