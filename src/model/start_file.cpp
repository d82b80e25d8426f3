/* Initial-solution files: per line a name, a value and optionally a basis
 * status keyword; variable records first, then constraint records. */
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/load_basis.h"
#include "model/load_common.h"
#include "model/model_release.h"

using kxi_load::alloc_zero;

namespace {

/* Chunks of at most this many characters count as lines. */
constexpr int kChunk = 254;
constexpr double kInf = 1e30;

/* Hands one message to the model's log relay, whatever the print levels. */
void relay(KXmodel m, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void relay(KXmodel m, const char *fmt, ...)
{
    if (!m->log_relay) return;
    char text[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    m->log_relay(m, text, m->log_data);
}

/* Splits a line into at most four blank-separated tokens; returns the count. */
int tokens(char *line, char *tok[4])
{
    int n = 0;
    char *p = line;
    while (n < 4) {
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\f' || *p == '\v') ++p;
        if (!*p) break;
        tok[n++] = p;
        while (*p && !(*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\f' || *p == '\v')) ++p;
        if (*p) *p++ = '\0';
    }
    return n;
}

/* Code of a status keyword; false for an unknown keyword. */
bool status_code(const char *key, int *code)
{
    static const struct {
        const char *key;
        int code;
    } table[] = {{"KX_BASTYPE_BAS", 0},
                 {"KX_BASTYPE_ATLO", -1},
                 {"KX_BASTYPE_ATUP", -2},
                 {"KX_BASTYPE_FNUL", -3},
                 {"KX_BASTYPE_SBAS", -4}};
    for (const auto &t : table)
        if (std::strcmp(key, t.key) == 0) {
            *code = t.code;
            return true;
        }
    *code = -1;
    return false;
}

/* Slack basis: rows basic, columns at a finite bound, else free at zero. */
void slack_basis(KXmodel m, int *cols, int *rows)
{
    for (int j = 0; j < m->n_vars; ++j) {
        const double lo = m->lower ? m->lower[j] : 0.0, up = m->upper ? m->upper[j] : kInf;
        cols[j] = std::fabs(lo) < kInf ? -1 : (std::fabs(up) < kInf ? -2 : -3);
    }
    for (int i = 0; i < m->n_cons; ++i) rows[i] = 0;
}

struct Reader {
    KXmodel m;
    std::FILE *f = nullptr;
    double *x = nullptr;       /* the start point being read */
    int *status = nullptr;     /* n_vars column statuses, then n_cons row statuses */
    ~Reader()
    {
        if (f) std::fclose(f);
        KXI_Free(&x);
        KXI_Free(&status);
    }
};

}  // namespace

int KXreadVarStartPoint(KXmodel m, const char *path)
{
    if (!m || !path) return KXERR_ILLEGAL_NULL_POINTER;
    if (std::strlen(path) > kChunk) return KXERR_CANNOT_OPEN_FILE;
    Reader r{m};
    r.f = std::fopen(path, "r");
    relay(m, "\nReading initial solution from file %s", path);
    if (!r.f) {
        relay(m, "\nFailed to open %s", path);
        return KXERR_CANNOT_OPEN_FILE;
    }
    const int n = m->n_vars, rows = m->n_cons;
    if (alloc_zero(&r.x, static_cast<uint64_t>(m->n_vars_cap > n ? m->n_vars_cap : n))) return KXERR_OUT_OF_MEMORY;

    char line[kChunk + 1];
    int line_no = 0, stored = 0, next_var = 0, next_con = 0;
    while (std::fgets(line, sizeof line, r.f)) {
        ++line_no;
        const char *p = line;
        while (*p == ' ') ++p;
        if (*p == '*' || *p == '!') continue;
        char *tok[4] = {};
        const int nt = tokens(line, tok);
        if (nt < 2) continue;
        const bool is_var = stored < n;
        int index = -1;
        const int rc = is_var ? KXgetVariableIndex(m, tok[0], &index) : KXgetConstraintIndex(m, tok[0], &index);
        if (rc != 0 || index < 0) {
            if (m->var_hash_ready) {
                relay(m, "\nSkipping unknown token %s", tok[0]);
                continue;
            }
            index = is_var ? next_var++ : next_con++;
        }
        if (is_var && index < n) {
            r.x[index] = std::strtod(tok[1], nullptr);
            ++stored;
        }
        if (nt < 4) continue;
        if (!r.status) {
            if (alloc_zero(&r.status, static_cast<uint64_t>(n) + static_cast<uint64_t>(rows)))
                return KXERR_OUT_OF_MEMORY;
            slack_basis(m, r.status, r.status + n);
        }
        const int limit = is_var ? n : rows;
        if (index >= limit) {
            if (is_var) relay(m, "\nVariable index %d out of range %s at line %d", index, tok[3], line_no);
            else relay(m, "\nConstraint index %d out of range %s at line %d in .sol", index, tok[3], line_no);
            continue;
        }
        int code = -1;
        if (!status_code(tok[3], &code)) {
            if (is_var) relay(m, "\nUnknown column basis status %s at line %d", tok[3], line_no);
            else relay(m, "\nUnknown row basis status %s at line %d", tok[3], line_no);
        }
        (is_var ? r.status : r.status + n)[index] = code;
    }
    kxi_model_drop_hash(&m->var_hash, &m->var_hash_ready);

    /* The whole file is read: the point replaces the model's start point. */
    KXI_Free(&m->start_x);
    m->start_x = r.x;
    r.x = nullptr;
    if (r.status) {
        const int rc = KXloadBasis(m, r.status, r.status + n);
        if (rc != 0) {
            relay(m, "\nFailed loading the given basis in file.");
            return rc;
        }
    }
    return 0;
}
