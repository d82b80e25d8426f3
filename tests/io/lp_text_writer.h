// Test helper: writes a loaded model as LP-format text in the forms the
// reader must accept (the library itself has no LP writer).  Columns are
// named "C%07d" and all listed in the objective in index order; rows keep
// their names where these are plain words; terms wrap, some labels stand
// alone on their line, some coefficients end a line with their name on the
// next; the bound forms rotate; the objective constant comes last and
// "end" has no final line feed.
#pragma once

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "model/model.h"

namespace textt {

inline std::string num(double v) {
    char b[64];
    std::snprintf(b, sizeof(b), "%.17g", v);
    return b;
}

inline std::string cname(int j) {
    char b[16];
    std::snprintf(b, sizeof(b), "C%07d", j);
    return b;
}

inline bool plain_word(const char *s) {
    if (s == nullptr || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    for (const char *p = s; *p; ++p)
        if (!std::isalnum(static_cast<unsigned char>(*p)) && *p != '_') return false;
    return true;
}

/* Signed term " + 2.5 C0000001"; with split the name goes to the next line. */
inline void term(std::string &out, double a, int j, bool split) {
    out += a < 0 || (a == 0 && std::signbit(a)) ? " - " : " + ";
    out += num(std::fabs(a));
    out += split ? "\n" : " ";
    out += cname(j);
}

/* negate writes "max" of the negated costs. */
inline std::string lp_text(KXmodel m, bool negate = false, std::vector<bool> *labelled = nullptr) {
    const int n = m->n_vars, rows = m->n_cons;
    std::string out = (m->obj_sense == -1) != negate ? "max\n obj:" : "min\n obj:";
    int onLine = 0, count = 0;
    auto wrap = [&]() {
        if (++onLine == 5) {
            out += "\n";
            onLine = 0;
        }
    };
    for (int j = 0; j < n; ++j) {
        term(out, negate ? -m->obj_coef[j] : m->obj_coef[j], j, ++count % 11 == 0);
        wrap();
    }
    if (m->obj_const != 0.0) {
        const double c = negate ? -m->obj_const : m->obj_const;
        out += c < 0 ? " - " : " + ";
        out += num(std::fabs(c));
    }
    out += "\nsubject to\n";
    /* rows from the columns */
    std::vector<std::vector<std::pair<int, double>>> byRow(static_cast<size_t>(rows));
    for (int j = 0; j < n; ++j)
        for (int p = m->col_beg[j]; p < m->col_beg[j] + m->col_len[j]; ++p)
            byRow[static_cast<size_t>(m->row_ndx[p])].emplace_back(j, m->coef[p]);
    if (labelled) labelled->assign(static_cast<size_t>(rows), false);
    for (int i = 0; i < rows; ++i) {
        const char *name = m->con_names ? m->con_names + m->con_name_pos[i] : nullptr;
        if (plain_word(name)) {
            out += name;
            out += i % 3 == 0 ? ":\n" : ":";
            if (labelled) (*labelled)[static_cast<size_t>(i)] = true;
        }
        onLine = 0;
        for (const auto &t : byRow[static_cast<size_t>(i)]) {
            term(out, t.second, t.first, ++count % 13 == 0);
            wrap();
        }
        const char ty = m->con_type[i];
        out += ty == 'L' ? " <= " : ty == 'G' ? " >= " : " = ";
        out += num(m->rhs[i]);
        out += "\n";
    }
    out += "bounds\n";
    for (int j = 0; j < n; ++j) {
        const double lo = m->lower[j], up = m->upper[j];
        const std::string c = cname(j);
        const int r = j % 3;
        if (lo <= -1e30 && up >= 1e30) out += c + " free\n";
        else if (lo == up) out += r == 0 ? num(lo) + " = " + c + "\n" : c + " = " + num(lo) + "\n";
        else {
            const std::string l = lo <= -1e30 ? (r == 0 ? "-inf" : "-INFINITY") : num(lo);
            if (lo != 0.0 || std::signbit(lo)) out += r == 1 ? c + " >= " + l + "\n" : l + " <= " + c + "\n";
            if (up < 1e30) out += r == 2 ? num(up) + " >= " + c + "\n" : c + " <= " + num(up) + "\n";
        }
    }
    std::string gen, bin;
    for (int j = 0; m->var_type && j < n; ++j) {
        if (m->var_type[j] == 'I') gen += " " + cname(j) + (j % 7 == 6 ? "\n" : "");
        if (m->var_type[j] == 'B') bin += " " + cname(j) + (j % 7 == 6 ? "\n" : "");
    }
    if (!gen.empty()) out += "generals\n" + gen + "\n";
    if (!bin.empty()) out += "binaries\n" + bin + "\n";
    out += "end";
    return out;
}

} // namespace textt

namespace textt {

/* The same model as KVT text for the line reader (numbers by "%.17g"). */
inline std::string kvt_text(KXmodel m) {
    const int n = m->n_vars, rows = m->n_cons;
    std::string out = m->obj_sense == -1 ? "MAXIMIZE\n" : "MINIMIZE\n";
    for (int j = 0; j < n; ++j) {
        term(out, m->obj_coef[j], j, false);
        out += "\n";
    }
    out += "\nSUBJECT TO\n";
    std::vector<std::vector<std::pair<int, double>>> byRow(static_cast<size_t>(rows));
    for (int j = 0; j < n; ++j)
        for (int p = m->col_beg[j]; p < m->col_beg[j] + m->col_len[j]; ++p)
            byRow[static_cast<size_t>(m->row_ndx[p])].emplace_back(j, m->coef[p]);
    for (int i = 0; i < rows; ++i) {
        char label[32];
        std::snprintf(label, sizeof(label), "R%07d)", i);
        out += label;
        for (const auto &t : byRow[static_cast<size_t>(i)]) {
            term(out, t.second, t.first, false);
            out += "\n";
        }
        const char ty = m->con_type[i];
        out += ty == 'L' ? "   < " : ty == 'G' ? "   > " : "   = ";
        out += num(m->rhs[i]) + "\n";
    }
    out += "\nEND\n";
    for (int j = 0; j < n; ++j) {
        if (m->lower[j] <= -1e30 && m->upper[j] >= 1e30) {
            out += "FREE " + cname(j) + "\n";
            continue;
        }
        if (m->lower[j] != 0.0) out += "SLB " + cname(j) + " " + num(m->lower[j]) + "\n";
        if (m->upper[j] < 1e30) out += "SUB " + cname(j) + " " + num(m->upper[j]) + "\n";
    }
    return out;
}

} // namespace textt
