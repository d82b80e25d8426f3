// MPX writer: the linear and quadratic data of a model as MPX text.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "env/env.h"
#include "io/murvo.h"
#include "io/row_view.h"
#include "model/model.h"

namespace {

constexpr unsigned kBlank = 1, kPlain = 4;

struct Mpx {
    KXmodel m;
    FILE *f;
    char sep;
    bool plain;
    std::vector<std::string> cols;
    int count = 1; /* terms of the current list, for the line breaks */
    bool first = true;

    void start_list() {
        count = 1;
        first = true;
    }
    void term(double c, int j) {
        char num[400];
        if (first)
            std::fprintf(f, "    %s%c%s", kxi_murvo_number(num, c, false), sep, cols[static_cast<size_t>(j)].c_str());
        else
            std::fprintf(f, "   %s%c%s", kxi_murvo_number(num, c, true), sep, cols[static_cast<size_t>(j)].c_str());
        first = false;
        if (!plain && ++count % 5 == 0) {
            std::fputc('\n', f);
            count = 0;
        }
    }
};

int qc_row_of(KXmodel m, int i) {
    if (m->qc_nnz <= 0 || m->qc_row_ndx == nullptr || m->qc_row_beg == nullptr || m->qc_row_len == nullptr) return -1;
    for (int t = 0; t < m->n_qc_rows; ++t)
        if (m->qc_row_ndx[t] == i) return t;
    return -1;
}

int write_mpx(Mpx &w, const RowView &v) {
    KXmodel m = w.m;
    FILE *f = w.f;
    int useNames = 1;
    KXgetModelIntParameter(m, KX_IPARAM_USE_NAMEDATA, &useNames);
    const bool cn = useNames != 0 && m->var_names != nullptr && m->var_name_pos != nullptr;
    const bool rn = useNames != 0 && m->con_names != nullptr && m->con_name_pos != nullptr;
    w.cols.resize(static_cast<size_t>(m->n_vars));
    for (int j = 0; j < m->n_vars; ++j) {
        const char *own = cn ? m->var_names + m->var_name_pos[j] : nullptr;
        std::string s;
        if (own != nullptr && own[0] != '\0') {
            s = own;
            murvofyname(s.data());
        } else {
            char gen[32];
            std::snprintf(gen, sizeof gen, "C%07d", j);
            s = gen;
        }
        w.cols[static_cast<size_t>(j)] = s;
    }
    char num[400];
    std::fprintf(f, "%s\n", m->obj_sense == 1 ? "min" : "max");
    if (!w.plain) std::fprintf(f, "%s:", useNames != 0 && m->obj_name != nullptr && m->obj_name[0] ? m->obj_name : "obj");
    w.start_list();
    for (int j = 0; j < m->n_vars; ++j)
        if (m->obj_coef[j] != 0.0) w.term(m->obj_coef[j], j);
    if (m->obj_const != 0.0) std::fprintf(f, "%s\n", kxi_murvo_number(num, m->obj_const, true));
    if (int t = qc_row_of(m, -1); t >= 0) KXappendQMatrix(m, t, cn, f, 0, w.sep);
    std::fprintf(f, ";\ns.t.\n");
    for (int i = 0; i < m->n_cons; ++i) {
        const char type = m->con_type[i];
        if (type != 'E' && type != 'L' && type != 'G') return KXERR_INVALID_CONSTRAINT_TYPE;
        if (!w.plain) {
            const char *own = rn ? m->con_names + m->con_name_pos[i] : nullptr;
            if (own != nullptr && own[0] != '\0') {
                std::string s(own);
                murvofyname(s.data());
                std::fprintf(f, "%s:", s.c_str());
            } else
                std::fprintf(f, "R%07d:", i);
        }
        const int t = qc_row_of(m, i);
        if (v.start[i] == v.start[i + 1] && t < 0) std::fprintf(f, "   0");
        w.start_list();
        for (int q = v.start[i]; q < v.start[i + 1]; ++q) w.term(m->coef[v.ent[q]], v.col[q]);
        if (t >= 0) KXappendQMatrix(m, t, cn, f, 0, w.sep);
        std::fprintf(f, "   %c= %s;\n", type == 'G' ? '>' : type == 'L' ? '<' : ' ', kxi_murvo_number(num, m->rhs[i], false));
    }
    std::fprintf(f, "BOUNDS\n");
    const double inf = m->env->envInfinity;
    char lo[400], up[400];
    for (int j = 0; j < m->n_vars; ++j) {
        const double l = m->lower[j], u = m->upper[j];
        const char *name = w.cols[static_cast<size_t>(j)].c_str();
        if (l <= -inf && u >= inf)
            std::fprintf(f, "-Inf <= %8s <= Inf;\n", name);
        else if (!(l == 0.0 && u >= inf))
            std::fprintf(f, "%s <= %8s <= %s;\n", l <= -inf ? "-100000000000000000000.000000" : kxi_murvo_number(lo, l, false),
                         name, u >= inf ? "100000000000000000000.000000" : kxi_murvo_number(up, u, false));
    }
    if (m->var_type != nullptr) {
        auto binary = [m](int j) {
            return m->var_type[j] == 'B' || (m->var_type[j] == 'I' && m->lower[j] == 0.0 && m->upper[j] == 1.0);
        };
        int general = 0, bins = 0;
        for (int j = 0; j < m->n_vars; ++j) {
            if (binary(j)) ++bins;
            else if (m->var_type[j] == 'I') ++general;
        }
        if (general > 0) {
            std::fprintf(f, "GENERAL\n");
            for (int j = 0; j < m->n_vars; ++j)
                if (m->var_type[j] == 'I' && !binary(j)) std::fprintf(f, "%8s;\n", w.cols[static_cast<size_t>(j)].c_str());
        }
        if (bins > 0) {
            std::fprintf(f, "BINARY\n");
            for (int j = 0; j < m->n_vars; ++j)
                if (binary(j)) std::fprintf(f, "%8s;\n", w.cols[static_cast<size_t>(j)].c_str());
        }
    }
    std::fprintf(f, "\nEnd\n");
    return 0;
}

} // namespace

extern "C" int KXwriteMPXFile(KXmodel m, const char *path, unsigned options) {
    if (m == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (path == nullptr) return 0;
    if (m->model_state == 13 || m->busy < 0) return KXERR_INFO_NOT_AVAILABLE;
    if (m->obj_sense != 1 && m->obj_sense != -1) return KXERR_INVALID_OBJSENSE;
    if (options == 0) options = kBlank;
    FILE *f = std::fopen(path, "w");
    if (f == nullptr) return KXERR_CANNOT_OPEN_FILE;
    Mpx w{m, f, (options & kBlank) != 0 ? ' ' : '*', (options & kPlain) != 0, {}};
    RowView v;
    int rc = kxi_row_view(m, v);
    if (rc == 0) rc = write_mpx(w, v);
    if (std::fclose(f) != 0 && rc == 0) rc = KXERR_CANNOT_OPEN_FILE;
    return rc;
}
