/* Reports of the IIS and IUS analysis: the IIS as a KORVA text report, or
 * as an MPS (or MPI) model with the non-IIS rows switched off; the IUS as
 * a KORVA text model. */
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "iis/iis_pam.h"
#include "iis/iis_standin_calls.h"
#include "model/model.h"

namespace {

constexpr double kInf = 1e30;

/* A number in the given printf form when it reads back to the same
 * value, else in the shortest form that does. */
std::string num(const char *form, double v)
{
    const bool plus = std::strcmp(form, "%+f") == 0;
    char buf[128];
    if (plus)
        std::snprintf(buf, sizeof(buf), "%+f", v);
    else
        std::snprintf(buf, sizeof(buf), "%f", v);
    if (std::strtod(buf, nullptr) == v) return buf;
    for (int p = 1; p <= 17; ++p) {
        if (plus)
            std::snprintf(buf, sizeof(buf), "%+.*g", p, v);
        else
            std::snprintf(buf, sizeof(buf), "%.*g", p, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}

/* "%.16f" with the zeros after the point trimmed, keeping the point. */
std::string trimmed(double v)
{
    char buf[128];
    std::snprintf(buf, sizeof(buf), "%.16f", v);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
    }
    if (std::strtod(s.c_str(), nullptr) == v) return s;
    return num("%f", v);
}

void clean_label(std::string &s, char prefix)
{
    for (char &c : s)
        if (c == '#' || c == '+' || c == '-' || c == '.' || c == '[' || c == ']') c = '_';
    if (!s.empty() && std::isdigit(static_cast<unsigned char>(s[0]))) s.insert(s.begin(), prefix);
}

bool has_row_names(KXmodel m) { return m->con_name_pos && m->con_names && m->use_namedata; }
bool has_col_names(KXmodel m) { return m->var_name_pos && m->var_names && m->use_namedata; }

std::string col_label(KXmodel m, int j)
{
    std::string s;
    if (has_col_names(m)) s = m->var_names + m->var_name_pos[j];
    if (s.empty()) {
        char b[32];
        std::snprintf(b, sizeof(b), "C%07d", j);
        s = b;
    }
    clean_label(s, 'C');
    return s;
}

/* Label text of a row, with the ')' and, without a name, the newline. */
std::string row_label(KXmodel m, int i)
{
    std::string s;
    if (has_row_names(m)) s = m->con_names + m->con_name_pos[i];
    if (s.empty()) {
        char b[32];
        std::snprintf(b, sizeof(b), "R%07d)\n", i);
        return b;
    }
    for (char &c : s)
        if (c == ' ') c = '_';
    clean_label(s, 'R');
    return s + ")";
}

struct RowWise {
    std::vector<int> beg, col;
    std::vector<double> val;
};

RowWise row_wise(KXmodel m)
{
    RowWise r;
    const int rows = m->n_cons, n = m->n_vars;
    std::vector<int> cnt(static_cast<size_t>(rows) + 1, 0);
    for (int j = 0; j < n; ++j) {
        const int b = m->col_beg[j], len = m->col_len ? m->col_len[j] : m->col_beg[j + 1] - b;
        for (int p = b; p < b + len; ++p) cnt[static_cast<size_t>(m->row_ndx[p])]++;
    }
    r.beg.assign(static_cast<size_t>(rows) + 1, 0);
    for (int i = 0; i < rows; ++i) r.beg[static_cast<size_t>(i) + 1] = r.beg[static_cast<size_t>(i)] + cnt[static_cast<size_t>(i)];
    r.col.resize(static_cast<size_t>(r.beg[static_cast<size_t>(rows)]));
    r.val.resize(r.col.size());
    std::vector<int> next(r.beg.begin(), r.beg.end() - 1);
    for (int j = 0; j < n; ++j) {
        const int b = m->col_beg[j], len = m->col_len ? m->col_len[j] : m->col_beg[j + 1] - b;
        for (int p = b; p < b + len; ++p) {
            const int at = next[static_cast<size_t>(m->row_ndx[p])]++;
            r.col[static_cast<size_t>(at)] = j;
            r.val[static_cast<size_t>(at)] = m->coef[p];
        }
    }
    return r;
}

char sense_char(char t) { return t == 'E' ? '=' : t == 'G' ? '>' : '<'; }

/* The path with the extension of its last component replaced by ext, or
 * ext appended when that component has none. */
std::string with_extension(const char *path, const char *ext)
{
    std::string s = path;
    const size_t slash = s.find_last_of('/');
    const size_t dot = s.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) s.erase(dot);
    return s + ext;
}

int fail(KXmodel m, FILE *f, int rc)
{
    if (f) std::fclose(f);
    KXlogmod(m, 1, "\nFailed to write IIS, error code: %d", rc);
    return rc;
}

int write_kvt(KXmodel m, const IISInfo *r, const char *path)
{
    FILE *f = std::fopen(path, "w");
    if (!f) return fail(m, nullptr, KXERR_CANNOT_OPEN_FILE);
    if (r->n_iis_rows == 0 && r->n_iis_cols == 0 && r->n_iis_ints == 0) return fail(m, f, KXERR_INFO_NOT_AVAILABLE);
    const int n = m->n_vars;
    std::vector<int> mark(static_cast<size_t>(n), 0);
    const RowWise rw = row_wise(m);
    for (int k = 0; k < r->n_iis_rows; ++k) {
        const int i = r->iis_rows[k];
        for (int p = rw.beg[static_cast<size_t>(i)]; p < rw.beg[static_cast<size_t>(i) + 1]; ++p) mark[static_cast<size_t>(rw.col[static_cast<size_t>(p)])] = 1;
    }
    for (int k = 0; k < r->n_iis_ints; ++k) mark[static_cast<size_t>(r->iis_ints[k])] = 4;
    for (int k = 0; k < r->n_iis_cols; ++k) mark[static_cast<size_t>(r->iis_cols[k])] = 2;
    const IISPam *pam = m->IISPam;
    const char *dash = "------------------------------------------------------------------";
    char version[256] = "", build[256] = "";
    KXgetVersionInfo(version, build);
    std::fprintf(f, "\n\n");
    std::fprintf(f, "! %s\n", dash);
    std::fprintf(f, "! %s\n", " IIS Report by");
    std::string b2;
    for (const char *c = build; *c; ++c) {
        b2 += *c;
        if (*c == '\n') b2 += "!  ";
    }
    std::fprintf(f, "! %s v. %s (Built %s)\n", " KORVA API", version, b2.c_str());
    std::fprintf(f, "! %s\n", dash);
    std::fprintf(f, "\n");
    std::fprintf(f, "! Filter algorithm     : %d\n", pam->method);
    std::fprintf(f, "! Infeasibility norm   : %d\n", pam->infeas_norm);
    std::fprintf(f, "! Analysis level       : %d\n", pam->analyze_level);
    std::fprintf(f, "! Sensitivity filter   : %d\n", pam->use_sfilter);
    std::fprintf(f, "\n\n");
    std::fprintf(f, "! Necessary rows       : %d\n", r->n_iis_rows);
    std::fprintf(f, "! Necessary cols       : %d\n", r->n_iis_cols);
    std::fprintf(f, "! Sufficient rows      : %d\n", r->n_suf_rows);
    std::fprintf(f, "! Sufficient cols      : %d\n", r->n_suf_cols);
    std::fprintf(f, "\n\n");
    if (m->obj_sense == 1)
        std::fprintf(f, "MINIMIZE  DUMMY\n");
    else if (m->obj_sense == -1)
        std::fprintf(f, "MAXIMIZE  DUMMY\n");
    else {
        std::fclose(f);
        return KXERR_INVALID_OBJSENSE;
    }
    std::fprintf(f, "\nSUBJECT TO\n");
    auto write_row = [&](int i) {
        const char t = m->con_type[i];
        if (t != 'E' && t != 'G' && t != 'L') return KXERR_INVALID_CONSTRAINT_TYPE;
        std::fprintf(f, "%s", row_label(m, i).c_str());
        for (int p = rw.beg[static_cast<size_t>(i)]; p < rw.beg[static_cast<size_t>(i) + 1]; ++p)
            std::fprintf(f, "   %s %s\n", num("%+f", rw.val[static_cast<size_t>(p)]).c_str(),
                         col_label(m, rw.col[static_cast<size_t>(p)]).c_str());
        std::fprintf(f, "   %c %s\n", sense_char(t), num("%f", m->rhs[i]).c_str());
        return 0;
    };
    if (r->n_iis_rows > 0) {
        for (int k = 0; k < r->n_iis_rows; ++k) {
            if (k == 0 && r->n_suf_rows > 0) std::fprintf(f, "! %s", "The sufficient rows in the IIS:\n");
            if (k == r->n_suf_rows) std::fprintf(f, "! %s", "The necessary rows in the IIS:\n");
            if (int rc = write_row(r->iis_rows[k])) return fail(m, f, rc);
        }
    } else if (r->level & 1) {
        return fail(m, f, KXERR_INTERNAL_ERROR);
    } else {
        for (int i = 0; i < m->n_cons; ++i)
            if (int rc = write_row(i)) return fail(m, f, rc);
    }
    std::fprintf(f, "\nEND\n");
    const int lvl = pam->analyze_level;
    const bool ints = (lvl & 16) != 0;
    if (lvl & (2 | 8)) {
        for (int k = 0; k < r->n_iis_cols; ++k) {
            if (k == 0 && r->n_suf_cols > 0) std::fprintf(f, "! %s", "The sufficient variable bounds in the IIS:\n");
            if (k == r->n_suf_cols) std::fprintf(f, "! %s", "The necessary variable bounds in the IIS:\n");
            if (ints) continue;
            const int j = r->iis_cols[k];
            const std::string lab = col_label(m, j);
            if (r->iis_bnds[k] < 0)
                std::fprintf(f, "SLB  %8s %s\n", lab.c_str(), num("%f", m->lower[j]).c_str());
            else if (r->iis_bnds[k] > 0)
                std::fprintf(f, "SUB  %8s %s\n", lab.c_str(), num("%f", m->upper[j]).c_str());
            else
                std::fprintf(f, "!!!  %8s %s\n", lab.c_str(), num("%f", m->upper[j]).c_str());
        }
        std::fprintf(f, "\n\n! %s",
                     "Variables whose lower or upper bounds are part of\n! the IIS should have the opposite bounds set "
                     "to infinity.\n\n");
        for (int k = 0; k < r->n_iis_cols && !ints; ++k) {
            const int j = r->iis_cols[k];
            const std::string lab = col_label(m, j);
            if (r->iis_bnds[k] < 0)
                std::fprintf(f, "SUB  %8s %s\n", lab.c_str(), num("%f", kInf).c_str());
            else if (r->iis_bnds[k] > 0)
                std::fprintf(f, "SLB  %8s %s\n", lab.c_str(), num("%f", -kInf).c_str());
            else
                std::fprintf(f, "!!!  %8s %s\n", lab.c_str(), num("%f", m->upper[j]).c_str());
        }
        std::fprintf(f, "\n\n! %s",
                     "Variables whose lower and upper bounds are not \n! part of the IIS could be set as free "
                     "variables.\n\n");
        for (int j = 0; j < n; ++j)
            if (mark[static_cast<size_t>(j)] == 0)
                std::fprintf(f, r->n_iis_rows == 0 ? "FREE %8s\n" : "!FREE %8s\n", col_label(m, j).c_str());
    } else {
        std::fprintf(f, "\n\n! %s",
                     "Variable bounds were not included in the analysis,\n! hence they remain unchanged. Skipping "
                     "variables dropped with non-IIS rows..\n\n");
        for (int j = 0; j < n; ++j) {
            if (mark[static_cast<size_t>(j)] == 0) continue;
            const std::string lab = col_label(m, j);
            const double lo = m->lower[j], up = m->upper[j];
            if (lo <= -kInf && up >= kInf) {
                std::fprintf(f, "FREE %8s\n", lab.c_str());
                continue;
            }
            if (lo != 0.0) std::fprintf(f, "SLB   %8s %s\n", lab.c_str(), trimmed(lo).c_str());
            if (up < kInf) std::fprintf(f, "SUB   %s %s\n", lab.c_str(), trimmed(up).c_str());
        }
    }
    if (m->var_type && n > 0) {
        for (int j = 0; j < n; ++j) {
            const char t = m->var_type[j];
            if (t != 'I' && t != 'B') continue;
            const char *pre = (mark[static_cast<size_t>(j)] == 2 || mark[static_cast<size_t>(j)] == 4) ? "" : "!";
            const bool bin = t == 'B' || (m->lower[j] == 0.0 && m->upper[j] == 1.0);
            std::fprintf(f, bin ? "%sINT  %8s\n" : "%sGIN  %8s\n", pre, col_label(m, j).c_str());
        }
    }
    KXlogmod(m, 1, "\nExported IIS in KORVA format %s ", path);
    std::fclose(f);
    return 0;
}

int write_mps(KXmodel m, const IISInfo *r, const char *path)
{
    const int n = m->n_vars, rows = m->n_cons;
    std::vector<char> types;
    std::vector<double> lo, up;
    std::vector<char> vtypes;
    char *savedTypes = m->con_type;
    double *savedLo = m->lower, *savedUp = m->upper;
    char *savedV = m->var_type;
    try {
        if (r->n_iis_rows > 0) {
            types.assign(static_cast<size_t>(rows) + 1, 'N');
            for (int k = 0; k < r->n_iis_rows; ++k) types[static_cast<size_t>(r->iis_rows[k])] = savedTypes[r->iis_rows[k]];
        }
        if (r->level & 16) {
            if (savedV) {
                vtypes.assign(static_cast<size_t>(n) + 1, 'C');
                for (int k = 0; k < r->n_iis_ints; ++k) vtypes[static_cast<size_t>(r->iis_ints[k])] = savedV[r->iis_ints[k]];
            }
        } else if (r->n_iis_cols > 0) {
            lo.assign(static_cast<size_t>(n) + 1, -kInf);
            up.assign(static_cast<size_t>(n) + 1, kInf);
            for (int k = 0; k < r->n_iis_cols; ++k) {
                const int j = r->iis_cols[k];
                lo[static_cast<size_t>(j)] = savedLo[j];
                up[static_cast<size_t>(j)] = savedUp[j];
            }
        }
    } catch (...) {
        return fail(m, nullptr, KXERR_OUT_OF_MEMORY);
    }
    const std::string name = with_extension(path, ".mps");
    if (!types.empty()) m->con_type = types.data();
    if (!vtypes.empty()) m->var_type = vtypes.data();
    if (!lo.empty()) {
        m->lower = lo.data();
        m->upper = up.data();
    }
    const int rc = KXwriteMPSFile(m, name.c_str(), 0);
    m->con_type = savedTypes;
    m->var_type = savedV;
    m->lower = savedLo;
    m->upper = savedUp;
    if (rc) return fail(m, nullptr, rc);
    KXlogmod(m, 1, "\nExported IIS in MPS format %s ", name.c_str());
    return 0;
}

int write_mpi(KXmodel m, const IISInfo *r, const char *path)
{
    const int rows = m->n_cons;
    std::vector<char> saved(m->con_type, m->con_type + rows);
    for (int i = 0; i < rows; ++i) m->con_type[i] = 'N';
    for (int k = 0; k < r->n_iis_rows; ++k) m->con_type[r->iis_rows[k]] = saved[static_cast<size_t>(r->iis_rows[k])];
    const std::string name = with_extension(path, ".mpi");
    const int rc = KXwriteMPIFile(m, name.c_str());
    if (rc == 0) KXlogmod(m, 1, "\nExported IIS in MPI format %s ", name.c_str());
    for (int i = 0; i < rows; ++i) m->con_type[i] = saved[static_cast<size_t>(i)];
    if (rc) return fail(m, nullptr, rc);
    return 0;
}

}  // namespace

extern "C" {

/* Name of the MPS file the report of an integer-classed IIS goes to. */
void kxi_iis_mps_name(const char *path, char *out, size_t len)
{
    std::snprintf(out, len, "%s", with_extension(path, ".mps").c_str());
}

int KXwriteIIS(KXmodel model, const char *path)
{
    if (!model || !path) return KXERR_ILLEGAL_NULL_POINTER;
    const IISInfo *r = model->iis_info;
    if (!r) return KXERR_INFO_NOT_AVAILABLE;
    if (r->is_nlp || model->inst_loaded) return write_mpi(model, r, path);
    if (r->is_lp) return write_kvt(model, r, path);
    return write_mps(model, r, path);
}

int KXwriteIUS(KXmodel model, const char *path)
{
    if (!model || !path) return KXERR_ILLEGAL_NULL_POINTER;
    const IUSInfo *r = model->ius_info;
    if (!r) return KXERR_INFO_NOT_AVAILABLE;
    if (model->obj_sense != 1 && model->obj_sense != -1) return KXERR_INVALID_OBJSENSE;
    FILE *f = std::fopen(path, "w");
    if (!f) return KXERR_CANNOT_OPEN_FILE;
    const int n = model->n_vars;
    std::vector<int> mark(static_cast<size_t>(n), 0);
    for (int k = 0; k < r->n_ius_cols; ++k) mark[static_cast<size_t>(r->ius_cols[k])] = k < r->n_suf_cols ? 1 : 2;
    const RowWise rw = row_wise(model);
    auto name = [&](int j, bool newline) {
        std::string s;
        if (has_col_names(model)) s = model->var_names + model->var_name_pos[j];
        if (s.empty()) {
            char b[32];
            std::snprintf(b, sizeof(b), newline ? "C%07d\n" : "C%07d", j);
            s = b;
        }
        return s;
    };
    const char *kSuf = "  ! sufficient column.", *kNec = "  ! necessary column.";
    std::fprintf(f, model->obj_sense == 1 ? "MINIMIZE\n" : "MAXIMIZE\n");
    for (int j = 0; j < n; ++j) {
        if (!mark[static_cast<size_t>(j)]) continue;
        const std::string nm = name(j, true);
        std::fprintf(f, "%s", nm.c_str());
        std::fprintf(f, "   %s %s %s\n", num("%+f", model->obj_coef[j]).c_str(), name(j, false).c_str(),
                     mark[static_cast<size_t>(j)] == 1 ? kSuf : kNec);
    }
    std::fprintf(f, "\nSUBJECT TO\n");
    for (int i = 0; i < model->n_cons; ++i) {
        const char t = model->con_type[i];
        std::string lab;
        if (has_row_names(model)) lab = model->con_names + model->con_name_pos[i];
        if (!lab.empty()) {
            for (char &c : lab)
                if (c == ' ') c = '_';
            std::fprintf(f, "%s)", lab.c_str());
        } else {
            std::fprintf(f, "R%07d)\n", i);
        }
        for (int p = rw.beg[static_cast<size_t>(i)]; p < rw.beg[static_cast<size_t>(i) + 1]; ++p) {
            const int j = rw.col[static_cast<size_t>(p)];
            if (!mark[static_cast<size_t>(j)]) continue;
            std::fprintf(f, "   %s %s %s\n", num("%+f", rw.val[static_cast<size_t>(p)]).c_str(), name(j, false).c_str(),
                         mark[static_cast<size_t>(j)] == 1 ? kSuf : kNec);
        }
        if (t != 'L' && t != 'G' && t != 'E') {
            std::fclose(f);
            return KXERR_INVALID_CONSTRAINT_TYPE;
        }
        std::fprintf(f, "   %c %s\n", sense_char(t), num("%f", model->rhs[i]).c_str());
    }
    std::fprintf(f, "\nEND\n");
    for (int j = 0; j < n; ++j) {
        if (!mark[static_cast<size_t>(j)]) continue;
        const std::string nm = name(j, false);
        const double lo = model->lower[j], up = model->upper[j];
        if (lo <= -kInf && up >= kInf) {
            std::fprintf(f, "FREE %8s\n", nm.c_str());
            continue;
        }
        if (lo != 0.0) std::fprintf(f, "SLB  %8s %s\n", nm.c_str(), num("%f", lo).c_str());
        if (up <= kInf) std::fprintf(f, "SUB  %8s %s\n", nm.c_str(), num("%f", up).c_str());
    }
    std::fclose(f);
    return 0;
}

}  // extern "C"
