// KVT writer: a loaded linear or mixed-integer model, or its explicit dual,
// as KVT text that both KVT readers read back.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "env/env.h"
#include "env/memory.h"
#include "io/kvt_format.h"
#include "io/kvt_write.h"
#include "io/lp_lex.h"
#include "io/mps.h"
#include "io/mps_neighbours.h"
#include "io/row_view.h"
#include "model/model.h"

namespace {

/* Longest name the readers keep. */
constexpr size_t kNameMax = 255;
/* Room for any number text: about 330 characters for the smallest double. */
constexpr size_t kNumMax = 400;

/* "%+.*f" of v, trailing zeros removed when shorten is set (the point
 * stays); when that text does not convert back to v, the shortest
 * positional text that does, with sign and point. */
const char *kvt_number(char *buf, double v, bool shorten) {
    if (!std::isfinite(v)) {
        std::snprintf(buf, kNumMax, "%+.*f", KVT_DECIMALS, v);
        return buf;
    }
    /* to_chars with a precision rounds exactly as printf's "%.*f" does. */
    const double a = std::fabs(v);
    buf[0] = std::signbit(v) ? '-' : '+';
    char *end = std::to_chars(buf + 1, buf + kNumMax - 2, a, std::chars_format::fixed, KVT_DECIMALS).ptr;
    if (shorten)
        while (end > buf + 1 && end[-1] == '0') --end;
    *end = '\0';
    double back = 0.0;
    std::from_chars(buf + 1, end, back);
    if (back == a) return buf;
    end = std::to_chars(buf + 1, buf + kNumMax - 2, a, std::chars_format::fixed).ptr;
    if (std::memchr(buf + 1, '.', static_cast<size_t>(end - buf - 1)) == nullptr) *end++ = '.';
    *end = '\0';
    return buf;
}

struct NameTable {
    char *pool = nullptr; /* cleaned or generated names, each ended by '\0' */
    int *pos = nullptr;   /* offset of each name in pool */
    ~NameTable() {
        KXI_Free(&pool);
        KXI_Free(&pos);
    }
    const char *at(int k) const { return pool + pos[k]; }
};

/* Cleans or generates the n names of one kind into t.  2029 (logged) for a
 * name the hand-written reader would not take back as written: a column
 * name starting outside its name-start set or with a point followed by a
 * digit or point, a name beyond 255 characters, two equal written names. */
int build_names(KXmodel m, NameTable &t, int n, const char *names, const int *offs, bool columns) {
    uint64_t bytes = 0;
    for (int k = 0; k < n; ++k) {
        const size_t len = names != nullptr ? std::strlen(names + offs[k]) : 0;
        bytes += (len > 0 ? len : 16) + 1;
    }
    if (KX_CALLOC(CharMalloc, t.pool, bytes + 1) != 0 || KX_CALLOC(IntMalloc, t.pos, n + 1) != 0)
        return KXERR_OUT_OF_MEMORY;
    /* Written names seen so far: open addressing over name numbers + 1. */
    size_t cap = 16;
    while (cap < 2 * static_cast<size_t>(n)) cap <<= 1;
    std::vector<int> seen(cap, 0);
    const auto first_time = [&](int k, std::string_view name) {
        size_t h = std::hash<std::string_view>{}(name) & (cap - 1);
        for (; seen[h] != 0; h = (h + 1) & (cap - 1))
            if (std::string_view(t.at(seen[h] - 1)) == name) return false;
        seen[h] = k + 1;
        return true;
    };
    int at = 0;
    for (int k = 0; k < n; ++k) {
        char *dst = t.pool + at;
        t.pos[k] = at;
        const char *src = names != nullptr ? names + offs[k] : "";
        size_t len = std::strlen(src);
        if (len == 0) {
            if (columns)
                std::snprintf(dst, 17, "%c%07d", kxi_vtype(m, k), k);
            else
                std::snprintf(dst, 17, "R%07d", k);
            len = std::strlen(dst);
        } else {
            kxi_strncpy_rmbad(dst, src, static_cast<int>(len));
            dst[len] = '\0';
        }
        const char *why = nullptr;
        if (len > kNameMax)
            why = "is longer than 255 characters";
        else if (columns && (!kxi_isColname(dst, KVT_NAME_SET) ||
                             (dst[0] == '.' && (dst[1] == '.' || (dst[1] >= '0' && dst[1] <= '9')))))
            why = "cannot start a name";
        else if (!first_time(k, std::string_view(dst, len)))
            why = "is written twice";
        if (why != nullptr) {
            KXlogmod(m, 1, "\nKVT Writer: %s name '%s' %s; write without names", columns ? "column" : "row", src[0] != '\0' ? src : dst, why);
            return KXERR_NOT_SUPPORTED;
        }
        at += static_cast<int>(len) + 1;
    }
    return 0;
}

/* One term line, pre + "   " + number + " " + name, in a single write:
 * term lines are nearly all of a file, and the format parser of fprintf
 * would cost more than the number itself. */
void put_term(FILE *f, const char *pre, const char *num, const char *name) {
    char line[1 + 3 + kNumMax + 1 + kNameMax + 2];
    char *p = line;
    const auto put = [&p](const char *t) {
        const size_t n = std::strlen(t);
        std::memcpy(p, t, n);
        p += n;
    };
    put(pre);
    put("   ");
    put(num);
    *p++ = ' ';
    put(name);
    *p++ = '\n';
    std::fwrite(line, 1, static_cast<size_t>(p - line), f);
}

char sense_char(char type) {
    switch (type) {
    case 'E': return '=';
    case 'G': return '>';
    case 'L': return '<';
    default: return '~';
    }
}

int write_text(KXmodel m, FILE *f, const NameTable &rows, const NameTable &cols, const RowView &v) {
    char num[kNumMax];
    std::fprintf(f, "%s\n", m->obj_sense == 1 ? KVT_WRITE_MIN : KVT_WRITE_MAX);
    for (int j = 0; j < m->n_vars; ++j) put_term(f, "", kvt_number(num, m->obj_coef[j], true), cols.at(j));
    if (m->obj_const != 0.0) std::fprintf(f, "   %s\n", kvt_number(num, m->obj_const, false));
    std::fprintf(f, "\n%s\n", KVT_WRITE_ST);
    for (int i = 0; i < m->n_cons; ++i) {
        const char sense = sense_char(m->con_type[i]);
        const char *pre = sense == '~' ? "!" : "";
        std::fprintf(f, "%s%s)", pre, rows.at(i));
        for (int q = v.start[i]; q < v.start[i + 1]; ++q)
            put_term(f, pre, kvt_number(num, m->coef[v.ent[q]], true), cols.at(v.col[q]));
        std::fprintf(f, "%s   %c %s \n", pre, sense, kvt_number(num, m->rhs[i], true));
    }
    std::fprintf(f, "\n%s\n", KVT_WRITE_END);
    const double inf = m->env->envInfinity;
    for (int j = 0; j < m->n_vars; ++j) {
        const double lo = m->lower[j], up = m->upper[j];
        if (lo <= -inf && up >= inf) {
            std::fprintf(f, "FREE %8s\n", cols.at(j));
            continue;
        }
        if (lo <= -inf)
            std::fprintf(f, "SLB   %8s %s\n", cols.at(j), kvt_number(num, -1e30, true));
        else if (lo != 0.0)
            std::fprintf(f, "SLB   %8s %s\n", cols.at(j), kvt_number(num, lo, true));
        if (up < 1e30) std::fprintf(f, "SUB   %s %s\n", cols.at(j), kvt_number(num, up, true));
    }
    /* INT reads back as bounds 0 and 1, so only such columns are written
     * INT; every other integer column is GIN after its bounds. */
    for (int j = 0; m->var_type != nullptr && j < m->n_vars; ++j) {
        const char t = m->var_type[j];
        if (t != 'I' && t != 'B') continue;
        const bool binary = m->lower[j] == 0.0 && m->upper[j] == 1.0;
        std::fprintf(f, binary ? "INT  %8s\n" : "GIN  %8s\n", cols.at(j));
    }
    return std::ferror(f) ? KXERR_CANNOT_OPEN_FILE : 0;
}

} // namespace

extern "C" void kxi_strncpy_rmbad(char *dst, const char *src, int count) {
    if (dst == nullptr || src == nullptr) return;
    int k = 0;
    for (; k < count && src[k] != '\0'; ++k) dst[k] = std::strchr(KVT_NAME_END, src[k]) != nullptr ? '_' : src[k];
    if (k < count) dst[k] = '\0';
}

extern "C" int KXwriteKORVAFile(KXmodel model, const char *path) {
    if (model == nullptr || path == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (model->model_state == 13) return KXERR_NO_MODEL_DATA;
    if (model->busy < 0) return KXERR_INFO_NOT_AVAILABLE;
    int useNames = 1;
    KXgetModelIntParameter(model, KX_IPARAM_USE_NAMEDATA, &useNames);
    const bool rowNames = useNames != 0 && model->con_names != nullptr && model->con_name_pos != nullptr;
    const bool colNames = useNames != 0 && model->var_names != nullptr && model->var_name_pos != nullptr;
    NameTable rows, cols;
    RowView view;
    int rc = build_names(model, rows, model->n_cons, rowNames ? model->con_names : nullptr, model->con_name_pos, false);
    if (rc == 0)
        rc = build_names(model, cols, model->n_vars, colNames ? model->var_names : nullptr, model->var_name_pos, true);
    if (rc == 0) rc = kxi_row_view(model, view);
    if (rc != 0) return rc;
    FILE *f = std::fopen(path, "w");
    if (f == nullptr) return KXERR_CANNOT_OPEN_FILE;
    std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
    if (model->obj_sense != 1 && model->obj_sense != -1)
        rc = KXERR_INVALID_OBJSENSE;
    else
        rc = write_text(model, f, rows, cols, view);
    if (std::fclose(f) != 0 && rc == 0) rc = KXERR_CANNOT_OPEN_FILE;
    return rc;
}

extern "C" int KXwriteDualKORVAFile(KXmodel model, const char *path, int sense) {
    if (model == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (model->model_state == 13 || model->busy < 0) return KXERR_INFO_NOT_AVAILABLE;
    /* the sense is checked before the dual is built */
    if (sense != 1 && sense != -1) return KXERR_INVALID_OBJSENSE;
    int rc = 0;
    KXmodel dual = KXcreateModel(model->env, &rc);
    if (dual == nullptr) return rc != 0 ? rc : KXERR_OUT_OF_MEMORY;
    rc = KXgetDualModel(model, dual);
    if (rc == 0) {
        /* the dual is written in the sense asked for: the other sense
         * negates the objective, so the file holds the same problem */
        if (sense != dual->obj_sense) {
            for (int j = 0; j < dual->n_vars; ++j) dual->obj_coef[j] = -dual->obj_coef[j];
            dual->obj_const = -dual->obj_const;
            dual->obj_sense = sense;
        }
        rc = KXwriteKORVAFile(dual, path);
    }
    KXdeleteModel(&dual);
    return rc;
}
