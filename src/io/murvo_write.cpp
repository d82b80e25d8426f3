// MURVO writer: linear and quadratic models as MURVO model text; the name
// rule, number text and quadratic block shared with the MPX writer.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "env/env.h"
#include "io/murvo.h"
#include "io/row_view.h"
#include "model/model.h"

namespace {

constexpr size_t kNumMax = 400;

char sense_char(char type) { return type == 'G' ? '>' : type == 'L' ? '<' : '='; }

} // namespace

const char *kxi_murvo_number(char *buf, double v, bool sign) {
    std::snprintf(buf, kNumMax, sign ? "%+f" : "%f", v);
    if (!std::isfinite(v) || std::strtod(buf, nullptr) == v) return buf;
    char *p = buf;
    if (std::signbit(v))
        *p++ = '-';
    else if (sign)
        *p++ = '+';
    const auto r = std::to_chars(p, buf + kNumMax - 1, std::fabs(v));
    *r.ptr = '\0';
    return buf;
}

extern "C" void murvofyname(char *name) {
    if (name == nullptr) return;
    for (; *name; ++name)
        if (std::strchr(" \t\n\r+-<>=!.]", *name) != nullptr) *name = '_';
}

namespace {

/* The written name of column j (names of the model when allowed). */
std::string column_name(KXmodel m, int j, bool useNames) {
    const char *own = useNames && m->var_names != nullptr && m->var_name_pos != nullptr ? m->var_names + m->var_name_pos[j]
                                                                                          : nullptr;
    if (own == nullptr || own[0] == '\0') {
        char gen[32];
        std::snprintf(gen, sizeof gen, "C%07d", j);
        return gen;
    }
    std::string s(own);
    murvofyname(s.data());
    return s;
}

} // namespace

extern "C" void KXappendQMatrix(KXmodel m, int t, int useNames, FILE *f, int, char sep) {
    char num[kNumMax];
    std::fprintf(f, "   %s%c%s\n", kxi_murvo_number(num, 0.5, true), sep, "(");
    int written = 0;
    for (int p = m->qc_row_beg[t]; p < m->qc_row_beg[t] + m->qc_row_len[t]; ++p) {
        const std::string a = column_name(m, m->qc_cols1[p], useNames != 0);
        const std::string b = column_name(m, m->qc_cols2[p], useNames != 0);
        const double c = a != b ? 2 * m->qc_coef[p] : m->qc_coef[p];
        std::fprintf(f, "   %s%c%s%c%s\n", kxi_murvo_number(num, c, true), sep, a.c_str(), sep, b.c_str());
        if (++written % 5 == 0) std::fputc('\n', f);
    }
    std::fprintf(f, "  %s ", ")");
}

namespace {

/* The first QC row of constraint index i (-1 the objective), or -1. */
int qc_row_of(KXmodel m, int i) {
    if (m->qc_nnz <= 0 || m->qc_row_ndx == nullptr || m->qc_row_beg == nullptr || m->qc_row_len == nullptr) return -1;
    for (int t = 0; t < m->n_qc_rows; ++t)
        if (m->qc_row_ndx[t] == i) return t;
    return -1;
}

int write_murvo(KXmodel m, FILE *f, const RowView &v) {
    int useNames = 1;
    KXgetModelIntParameter(m, KX_IPARAM_USE_NAMEDATA, &useNames);
    const bool cn = useNames != 0, rn = useNames != 0 && m->con_names != nullptr && m->con_name_pos != nullptr;
    std::vector<std::string> cols(static_cast<size_t>(m->n_vars));
    for (int j = 0; j < m->n_vars; ++j) cols[static_cast<size_t>(j)] = column_name(m, j, cn);
    char num[kNumMax];
    std::fprintf(f, "model:\n[OBJ] %s=\n", m->obj_sense == 1 ? "min" : "max");
    for (int j = 0; j < m->n_vars; ++j)
        if (m->obj_coef[j] != 0.0)
            std::fprintf(f, "   %s * %s\n", kxi_murvo_number(num, m->obj_coef[j], true), cols[static_cast<size_t>(j)].c_str());
    if (m->obj_const != 0.0) std::fprintf(f, "%s\n", kxi_murvo_number(num, m->obj_const, true));
    if (int t = qc_row_of(m, -1); t >= 0) KXappendQMatrix(m, t, cn, f, 0, '*');
    std::fprintf(f, ";\n");
    for (int i = 0; i < m->n_cons; ++i) {
        const char type = m->con_type[i];
        if (type != 'E' && type != 'L' && type != 'G') return KXERR_INVALID_CONSTRAINT_TYPE;
        const char *own = rn ? m->con_names + m->con_name_pos[i] : nullptr;
        if (own != nullptr && own[0] != '\0') {
            std::string s(own);
            murvofyname(s.data());
            std::fprintf(f, "[%s]\n", s.c_str());
        } else
            std::fprintf(f, "[R%07d]\n", i);
        const int t = qc_row_of(m, i);
        if (v.start[i] == v.start[i + 1] && t < 0) std::fprintf(f, "   0");
        for (int q = v.start[i]; q < v.start[i + 1]; ++q)
            std::fprintf(f, "   %s * %s\n", kxi_murvo_number(num, m->coef[v.ent[q]], true),
                         cols[static_cast<size_t>(v.col[q])].c_str());
        if (t >= 0) KXappendQMatrix(m, t, cn, f, 0, '*');
        std::fprintf(f, "   %c %s;\n", sense_char(type), kxi_murvo_number(num, m->rhs[i], false));
    }
    const double inf = m->env->envInfinity;
    char lo[kNumMax], up[kNumMax];
    for (int j = 0; j < m->n_vars; ++j) {
        const double l = m->lower[j], u = m->upper[j];
        const char *name = cols[static_cast<size_t>(j)].c_str();
        if (l <= -inf && u >= inf)
            std::fprintf(f, "@FREE (%8s);\n", name);
        else if (!(l == 0.0 && u >= inf))
            std::fprintf(f, "@BND  (%s,%8s,%s);\n", l <= -inf ? "-100000000000000000000.000000" : kxi_murvo_number(lo, l, false),
                         name, u >= inf ? "100000000000000000000.000000" : kxi_murvo_number(up, u, false));
    }
    for (int j = 0; m->var_type != nullptr && j < m->n_vars; ++j) {
        const char t = m->var_type[j];
        if (t != 'I' && t != 'B') continue;
        const bool bin = t == 'B' || (m->lower[j] == 0.0 && m->upper[j] == 1.0);
        std::fprintf(f, bin ? "@BIN (%8s);\n" : "@GIN (%8s);\n", cols[static_cast<size_t>(j)].c_str());
    }
    std::fprintf(f, "\nend\n");
    return 0;
}

} // namespace

extern "C" int kxi_writelp_mvofile(KXmodel m, const char *path) {
    if (m == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (path == nullptr) return 0;
    if (m->model_state == 13 || m->busy < 0) return KXERR_INFO_NOT_AVAILABLE;
    if (m->obj_sense != 1 && m->obj_sense != -1) return KXERR_INVALID_OBJSENSE;
    FILE *f = std::fopen(path, "w");
    if (f == nullptr) return KXERR_CANNOT_OPEN_FILE;
    RowView v;
    int rc = kxi_row_view(m, v);
    if (rc == 0) rc = write_murvo(m, f, v);
    if (std::fclose(f) != 0 && rc == 0) rc = KXERR_CANNOT_OPEN_FILE;
    return rc;
}

extern "C" int KXwriteMURVOFile(KXmodel m, const char *path) {
    if (m == nullptr || path == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    int codes = 0;
    KXgetInfo(m, KX_IINFO_NUM_INST_CODES, &codes);
    const int rc = codes != 0 ? xtr_write_mvofile(m, path) : kxi_writelp_mvofile(m, path);
    if (rc == 0) KXlogmod(m, 1, "\nMURVO file written successfully: %s", path);
    return rc;
}
