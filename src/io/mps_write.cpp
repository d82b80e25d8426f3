// MPS writer: fixed and free form, the dual and the reduced model.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "env/memory.h"
#include "io/mps.h"
#include "io/mps_line.h"
#include "io/mps_neighbours.h"
#include "model/model.h"
#include "model/obj_pool.h"

#pragma GCC diagnostic ignored "-Wformat-nonliteral"

namespace {

struct Writer {
    KXmodel m = nullptr;
    FILE *f = nullptr;
    bool fixed = true;
    int lost = 0;
    double factor = 1.0;
    bool useRowNames = false, useColNames = false, useConeNames = false;
    std::vector<std::string> rowName, colName, coneName;
    std::string objName, rhsSet, rngSet, bndSet, title;
    const ObjPool *pool = nullptr; /* set when further pool objectives are written */
    int firstPoolRow = 0;          /* rows from here on are the added pool rows */

    const char *num(char *buf, double v) {
        if (v == 0.0) v = 0.0; /* no "-0" */
        return kxi_mps_number(buf, v, fixed ? 12 : 22, &lost);
    }
};

bool blank(const char *s) {
    if (s == nullptr) return true;
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t') return false;
    return true;
}

std::string trimmed(const char *s) {
    std::string t(s);
    const size_t b = t.find_first_not_of(" \t");
    const size_t e = t.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
}

/* The name to write, or a refusal (2029) when the form cannot hold it. */
int pick_name(Writer &w, const char *given, const char *generated, std::string &out) {
    if (blank(given)) {
        if (w.fixed && std::strlen(generated) > 8) {
            KXlogmod(w.m, 1, "\nMPS Writer: name '%s' is longer than 8 characters; use the free form", generated);
            return KXERR_NOT_SUPPORTED;
        }
        out = generated;
        return 0;
    }
    if (w.fixed) {
        if (std::strlen(given) > 8) {
            KXlogmod(w.m, 1, "\nMPS Writer: name '%s' is longer than 8 characters; use the free form", given);
            return KXERR_NOT_SUPPORTED;
        }
        out = given;
        return 0;
    }
    out = trimmed(given);
    if (out.find_first_of(" \t") != std::string::npos) {
        KXlogmod(w.m, 1, "\nMPS Writer: name '%s' holds a blank; the free form cannot carry it", given);
        return KXERR_NOT_SUPPORTED;
    }
    return 0;
}

/* A name as the reader will see it: the fixed form drops the blanks that
 * pad a name field. */
std::string as_read(const Writer &w, const std::string &s) {
    if (!w.fixed) return s;
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

/* The reader takes a row named like the objective for the objective, so the
 * objective gets a name no row has: its own, else "OBJ", "OBJ_1", ... */
int unique_objective_name(Writer &w) {
    std::unordered_set<std::string> taken;
    for (const std::string &r : w.rowName) taken.insert(as_read(w, r));
    if (taken.count(as_read(w, w.objName)) == 0) return 0;
    std::string name = "OBJ";
    for (int k = 1; taken.count(name) != 0; ++k) {
        name = "OBJ_" + std::to_string(k);
        if (w.fixed && name.size() > 8) {
            KXlogmod(w.m, 1, "\nMPS Writer: no name of 8 characters is left for the objective; use the free form");
            return KXERR_NOT_SUPPORTED;
        }
    }
    w.objName = name;
    return 0;
}

bool no_data(KXmodel m) { return m->model_state == 13 || m->busy < 0; }

int collect_names(Writer &w) {
    KXmodel m = w.m;
    int useNames = 1;
    KXgetModelIntParameter(m, KX_IPARAM_USE_NAMEDATA, &useNames);
    const bool allowed = useNames != 0 && m->cuts_in_use == 0;
    w.useRowNames = allowed && m->con_names && m->con_name_pos;
    w.useColNames = allowed && m->var_names && m->var_name_pos;
    w.useConeNames = allowed && m->cone_names && m->cone_name_pos;
    char gen[64];
    int rc = 0;
    w.rowName.resize(static_cast<size_t>(m->n_cons));
    for (int i = 0; i < m->n_cons && rc == 0; ++i) {
        std::snprintf(gen, sizeof(gen), "R%07d", i);
        rc = pick_name(w, w.useRowNames ? m->con_names + m->con_name_pos[i] : nullptr, gen, w.rowName[static_cast<size_t>(i)]);
    }
    w.colName.resize(static_cast<size_t>(m->n_vars));
    for (int j = 0; j < m->n_vars && rc == 0; ++j) {
        std::snprintf(gen, sizeof(gen), "%c%07d", kxi_vtype(m, j), j);
        rc = pick_name(w, w.useColNames ? m->var_names + m->var_name_pos[j] : nullptr, gen, w.colName[static_cast<size_t>(j)]);
    }
    for (int i = w.firstPoolRow; w.pool != nullptr && i < m->n_cons && rc == 0; ++i) {
        const int k = i - w.firstPoolRow + 1;
        const char *own = w.pool->entries[k].entry_name;
        std::snprintf(gen, sizeof(gen), "OBJ%d", k);
        rc = pick_name(w, (own != nullptr && std::strlen(own) > 1) ? own : nullptr, gen, w.rowName[static_cast<size_t>(i)]);
    }
    w.coneName.resize(static_cast<size_t>(m->n_cones));
    for (int k = 0; k < m->n_cones && rc == 0; ++k) {
        std::snprintf(gen, sizeof(gen), "CONE%04d", k);
        rc = pick_name(w, w.useConeNames ? m->cone_names + m->cone_name_pos[k] : nullptr, gen, w.coneName[static_cast<size_t>(k)]);
    }
    const bool any = allowed;
    if (rc == 0) rc = pick_name(w, any ? m->obj_name : nullptr, "OBJ", w.objName);
    if (rc == 0) rc = unique_objective_name(w);
    if (rc == 0) rc = pick_name(w, any ? m->rhs_name : nullptr, "RHS1", w.rhsSet);
    if (rc == 0) rc = pick_name(w, any ? m->rng_name : nullptr, "RHS1", w.rngSet);
    if (rc == 0) rc = pick_name(w, any ? m->bnd_name : nullptr, "BND1", w.bndSet);
    w.title = (any && !blank(m->title)) ? (w.fixed ? std::string(m->title) : trimmed(m->title)) : "NO_TITLE";
    return rc;
}

/* The reader takes lines of at most MPS_LINE_MAX characters.  Every line the
 * writer would write is measured from its names, with each number at its
 * longest text (12 characters in the fixed form; in the free form 22, or 24
 * for the shortest exact text of a double); a file with a longer line is not
 * written. */
int lines_fit(Writer &w) {
    KXmodel m = w.m;
    const size_t num = w.fixed ? 12 : 24;
    size_t longest = 0;
    const std::string *culprit = nullptr;
    auto line = [&](size_t len, const std::string &name) {
        if (len > longest) {
            longest = len;
            culprit = &name;
        }
    };
    auto field = [](const std::string &s) { return s.size() < 8 ? size_t{8} : s.size(); };
    auto row = [&](int i) -> const std::string & { return i < 0 ? w.objName : w.rowName[static_cast<size_t>(i)]; };
    /* pool rows: name, rank (at most 11 characters), three numbers, sense */
    const size_t poolTail = 1 + 11 + 3 * (1 + num) + 4;
    line(14 + w.title.size(), w.title);
    line(4 + w.objName.size() + (w.pool != nullptr ? poolTail : 0), w.objName);
    for (int i = 0; i < m->n_cons; ++i)
        line(4 + row(i).size() + (w.pool != nullptr && i >= w.firstPoolRow ? poolTail : 0), row(i));
    for (int j = 0; j < m->n_vars; ++j) {
        const std::string &cn = w.colName[static_cast<size_t>(j)];
        if (m->obj_coef[j] != 0.0 || m->col_len[j] == 0) line(8 + cn.size() + w.objName.size() + num, cn);
        for (int p = m->col_beg[j]; p < m->col_beg[j] + m->col_len[j]; ++p)
            line(8 + cn.size() + row(m->row_ndx[p]).size() + num, cn);
        line(8 + field(w.bndSet) + cn.size() + num, cn);
    }
    if (m->obj_const != 0.0) line(8 + field(w.rhsSet) + w.objName.size() + num, w.objName);
    for (int i = 0; i < m->n_cons; ++i) {
        if (m->rhs[i] != 0.0) line(8 + field(w.rhsSet) + row(i).size() + num, row(i));
        if (m->con_type[i] == 'R') line(8 + field(w.rngSet) + row(i).size() + num, row(i));
    }
    if (m->qc_nnz > 0 && m->qc_row_ndx && m->qc_row_beg && m->qc_row_len) {
        for (int k = 0; k < m->n_qc_rows; ++k) {
            line(14 + row(m->qc_row_ndx[k]).size(), row(m->qc_row_ndx[k]));
            for (int p = m->qc_row_beg[k]; p < m->qc_row_beg[k] + m->qc_row_len[k]; ++p) {
                const std::string &c1 = w.colName[static_cast<size_t>(m->qc_cols1[p])];
                line(8 + c1.size() + w.colName[static_cast<size_t>(m->qc_cols2[p])].size() + num, c1);
            }
        }
    }
    if (m->n_ind > 0 && !m->indApplied && m->ind_rows && m->ind_cols && m->ind_vals)
        for (int k = 0; k < m->n_ind; ++k)
            line(8 + row(m->ind_rows[k]).size() + w.colName[static_cast<size_t>(m->ind_cols[k])].size() + 12,
                 row(m->ind_rows[k]));
    if (m->n_cones > 0 && m->cone_nnz > 0 && m->cone_beg && m->cone_cols) {
        for (int k = 0; k < m->n_cones; ++k) {
            line(14 + field(w.coneName[static_cast<size_t>(k)]) + 3 + num + 7, w.coneName[static_cast<size_t>(k)]);
            const int len = m->cone_len ? m->cone_len[k] : m->cone_beg[k + 1] - m->cone_beg[k];
            for (int p = m->cone_beg[k]; p < m->cone_beg[k] + len; ++p) {
                const std::string &cn = w.colName[static_cast<size_t>(m->cone_cols[p])];
                line(5 + field(cn), cn);
            }
        }
    }
    if (longest <= MPS_LINE_MAX) return 0;
    KXlogmod(m, 1, "\nMPS Writer: a line naming '%.64s' would be %zu characters long; a line holds at most %d",
             culprit->c_str(), longest, MPS_LINE_MAX);
    return KXERR_NOT_SUPPORTED;
}

/* Column order: set members grouped when every set can be written. */
bool column_order(KXmodel m, std::vector<int> &order, std::vector<int> &setOf) {
    const int n = m->n_vars;
    setOf.assign(static_cast<size_t>(n), 0);
    order.clear();
    bool group = m->n_sets > 0 && m->set_beg && m->set_cols && m->set_type && !m->setsExpanded;
    if (group) {
        for (int s = 0; s < m->n_sets && group; ++s) {
            if (m->set_state && m->set_state[s] != 0) continue;
            const int len = m->set_len ? m->set_len[s] : m->set_beg[s + 1] - m->set_beg[s];
            if (len <= 0) continue;
            if (m->set_type[s] == 4) {
                group = false;
                break;
            }
            for (int p = m->set_beg[s]; p < m->set_beg[s] + len; ++p) {
                int &id = setOf[static_cast<size_t>(m->set_cols[p])];
                if (id != 0) {
                    group = false;
                    break;
                }
                id = s + 1;
            }
        }
    }
    if (!group) {
        setOf.assign(static_cast<size_t>(n), 0);
        for (int j = 0; j < n; ++j) order.push_back(j);
        return false;
    }
    std::vector<char> done(static_cast<size_t>(m->n_sets), 0);
    for (int j = 0; j < n; ++j) {
        const int s = setOf[static_cast<size_t>(j)];
        if (s == 0) {
            order.push_back(j);
        } else if (!done[static_cast<size_t>(s - 1)]) {
            done[static_cast<size_t>(s - 1)] = 1;
            const int len = m->set_len ? m->set_len[s - 1] : m->set_beg[s] - m->set_beg[s - 1];
            for (int p = m->set_beg[s - 1]; p < m->set_beg[s - 1] + len; ++p) order.push_back(m->set_cols[p]);
        }
    }
    return true;
}

/* The name of an integer-block or set marker.  The reader ignores it, but in
 * the fixed form it must stay within its 8 columns, or 'MARKER' would leave
 * its field: numbers too large for the usual name are written in base 36. */
std::string marker_name(const Writer &w, const char *prefix, int number, const char *suffix) {
    char buf[48];
    std::snprintf(buf, sizeof(buf), "%s%04d%s", prefix, number, suffix);
    const std::string name = buf;
    if (!w.fixed || name.size() <= 8) return name;
    const size_t digits = 8 - 1 - std::strlen(suffix);
    std::string code(digits, '0');
    for (size_t k = digits; k-- > 0 && number > 0; number /= 36)
        code[k] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[number % 36];
    return std::string(1, prefix[0]) + code + suffix;
}

int write_body(Writer &w) {
    KXmodel m = w.m;
    FILE *f = w.f;
    char a[400], b[400];
    const char *ns = w.fixed ? "%8s" : "%s";
    (void)ns;
    auto N = [&](const std::string &s) { return s.c_str(); };
    /* NAME */
    std::fprintf(f, "NAME          %s\n", N(w.title));
    int style = 2;
    int rc = KXgetModelIntParameter(m, KX_IPARAM_MPS_OBJ_WRITESTYLE, &style);
    if (rc != 0) return rc;
    w.factor = 1.0;
    if (m->obj_sense == -1) {
        const char *star = "*****************************************************";
        std::fprintf(f, "%s\n* REMARK: Generated by KXwriteMPSFile() routine for \n* a maximization type problem.\n*\n", star);
        if (style == 2) {
            std::fprintf(f, "* The objective coefficients have flipped signs. \n* Interpret the objective value from "
                            "the solution of\n* this model accordingly.\n%s\n",
                         star);
            w.factor = -1.0;
        } else if (style == 0) {
            std::fprintf(f, "* If your MPS parser can process the OBJSENSE card,\n* then uncomment the following two "
                            "lines by deleting\n* the '*' characters in front of them, otherwise the\n* model will be "
                            "treated as a minimization model.\n%s\n*OBJSENSE     \n*    MAX      \n",
                         star);
        } else {
            std::fprintf(f, "* If your MPS parser can't process the OBJSENSE card,\n* then comment out the following "
                            "two lines by adding\n* a '*' character in front of them. This will, however,\n* cause "
                            "the model to be treated as a minimization model.\n%s\nOBJSENSE\n    MAX\n",
                         star);
        }
    }
    /* ROWS */
    std::fprintf(f, "ROWS\n");
    if (w.pool != nullptr) {
        const ObjPoolEntry &e0 = w.pool->entries[0];
        std::fprintf(f, " N  %s %6d %s", N(w.objName), e0.rank, w.num(a, e0.obj_weight));
        std::fprintf(f, " %s", w.num(a, e0.abstol));
        std::fprintf(f, " %s %3d\n", w.num(a, e0.reltol), 1);
    } else {
        std::fprintf(f, " N  %s\n", N(w.objName));
    }
    int nRanged = 0;
    for (int i = 0; i < m->n_cons; ++i) {
        if (w.pool != nullptr && i >= w.firstPoolRow) {
            const ObjPoolEntry &e = w.pool->entries[i - w.firstPoolRow + 1];
            std::fprintf(f, " N  %s %6d %s", N(w.rowName[static_cast<size_t>(i)]), e.rank, w.num(a, e.obj_weight));
            std::fprintf(f, " %s", w.num(a, e.abstol));
            std::fprintf(f, " %s %3d\n", w.num(a, e.reltol), 1);
            continue;
        }
        char t = m->con_type[i];
        if (t == 'R') {
            ++nRanged;
            t = 'L';
        }
        if (t != 'E' && t != 'G' && t != 'L' && t != 'N') return KXERR_INVALID_CONSTRAINT_TYPE;
        std::fprintf(f, " %c  %s\n", t, N(w.rowName[static_cast<size_t>(i)]));
    }
    /* COLUMNS */
    std::vector<int> order, setOf;
    const bool grouped = column_order(m, order, setOf);
    std::fprintf(f, "COLUMNS\n");
    int block = 0, openSet = 0;
    bool inBlock = false;
    /* fixed-form names start their field and are padded behind */
    const char *entry = w.fixed ? "    %-8s  %-8s  %12s" : "    %s  %s  %s";
    for (int j : order) {
        const char t = m->var_type ? m->var_type[j] : 'C';
        if (t == 'I' && !inBlock) {
            std::fprintf(f, "    %-8s  'MARKER'                 'INTORG'\n", N(marker_name(w, "INT", block, "B")));
            inBlock = true;
        } else if (t != 'I' && inBlock) {
            std::fprintf(f, "    %-8s  'MARKER'                 'INTEND'\n", N(marker_name(w, "INT", block, "E")));
            inBlock = false;
            ++block;
        }
        if (grouped) {
            const int s = setOf[static_cast<size_t>(j)];
            if (openSet != 0 && s != openSet) {
                std::fprintf(f, "    %-8s  'MARKER'                 'SOSEND'\n", N(marker_name(w, "SET", openSet, "")));
                openSet = 0;
            }
            if (s != 0 && openSet == 0) {
                const int st = m->set_type[s - 1];
                std::fprintf(f, " %s %-8s  'MARKER'                 'SOSORG'\n", st == 1 ? "S1" : st == 2 ? "S2" : "  ",
                             N(marker_name(w, "SET", s, "")));
                openSet = s;
            }
        }
        const std::string &cn = w.colName[static_cast<size_t>(j)];
        const double c = m->obj_coef[j] * w.factor;
        const int beg = m->col_beg[j], len = m->col_len[j];
        if (c != 0.0 || len == 0) {
            std::fprintf(f, entry, N(cn), N(w.objName), w.num(a, c));
            std::fputc('\n', f);
        }
        int p = beg;
        while (p < beg + len) {
            std::fprintf(f, entry, N(cn), N(w.rowName[static_cast<size_t>(m->row_ndx[p])]), w.num(a, m->coef[p]));
            if (w.fixed && p + 1 < beg + len) {
                std::fprintf(f, "   %-8s  %12s", N(w.rowName[static_cast<size_t>(m->row_ndx[p + 1])]),
                             w.num(b, m->coef[p + 1]));
                p += 2;
            } else {
                p += 1;
            }
            std::fputc('\n', f);
        }
    }
    if (inBlock) std::fprintf(f, "    %-8s  'MARKER'                 'INTEND'\n", N(marker_name(w, "INT", block, "E")));
    if (openSet != 0)
        std::fprintf(f, "    %-8s  'MARKER'                 'SOSEND'\n", N(marker_name(w, "SET", openSet, "")));
    /* RHS */
    std::fprintf(f, "RHS\n");
    const char *rhsLine = w.fixed ? "    %-8s  %-8s  %12s\n" : "    %-8s  %s  %s\n";
    if (m->obj_const != 0.0) std::fprintf(f, rhsLine, N(w.rhsSet), N(w.objName), w.num(a, -m->obj_const * w.factor));
    for (int i = 0; i < m->n_cons; ++i)
        if (m->rhs[i] != 0.0) std::fprintf(f, rhsLine, N(w.rhsSet), N(w.rowName[static_cast<size_t>(i)]), w.num(a, m->rhs[i]));
    if (nRanged > 0 && m->row_range) {
        std::fprintf(f, "RANGES\n");
        for (int i = 0; i < m->n_cons; ++i)
            if (m->con_type[i] == 'R')
                std::fprintf(f, rhsLine, N(w.rngSet), N(w.rowName[static_cast<size_t>(i)]), w.num(a, m->row_range[i]));
    }
    /* BOUNDS */
    std::fprintf(f, "BOUNDS\n");
    const char *bnd = w.fixed ? " %s %-8s  %-8s  %12s\n" : " %s %-8s  %s  %s\n";
    const char *bnd0 = " %s %-8s  %s\n";
    const char *B = N(w.bndSet);
    for (int j : order) {
        const char *cn = N(w.colName[static_cast<size_t>(j)]);
        const double lo = m->lower[j], up = m->upper[j];
        const bool sc = m->n_sc > 0 && m->sc_pos && m->sc_pos[j] > 0;
        auto write_sc = [&]() {
            std::fprintf(f, " SC %-8s  %-8s  %12s\n", B, cn, w.num(a, up));
            /* semicontinuous lower values are kept by entry of the list */
            const double sl = m->sc_lower ? m->sc_lower[m->sc_pos[j] - 1] : 0.0;
            if (sl != 0.0) std::fprintf(f, " LO %-8s  %-8s  %12s\n", B, cn, w.num(a, sl));
        };
        if (sc && !w.fixed) {
            write_sc();
            continue;
        }
        if (lo == up) {
            std::fprintf(f, bnd, "FX", B, cn, w.num(a, lo));
            continue;
        }
        if (sc) {
            write_sc();
            continue;
        }
        const char t = m->var_type ? m->var_type[j] : 'C';
        if (t == 'B') {
            std::fprintf(f, bnd0, "BV", B, cn);
            continue;
        }
        if (lo > -1e29) {
            if (lo != 0.0 || (t != 'C' && up >= 1e29)) std::fprintf(f, bnd, "LO", B, cn, w.num(a, lo));
            /* a reader that gives integer columns the upper bound 1 by
             * default must see that this one has none */
            if (t == 'I' && up >= 1e29) std::fprintf(f, bnd0, "PL", B, cn);
        } else {
            std::fprintf(f, bnd0, up < 1e29 ? "MI" : "FR", B, cn);
        }
        if (up < 1e29) std::fprintf(f, bnd, "UP", B, cn, w.num(a, up));
    }
    /* quadratic blocks */
    if (m->qc_nnz > 0 && m->qc_row_ndx && m->qc_row_beg && m->qc_row_len) {
        for (int k = 0; k < m->n_qc_rows; ++k) {
            const int r = m->qc_row_ndx[k];
            const std::string &rn = r < 0 ? w.objName : w.rowName[static_cast<size_t>(r)];
            std::fprintf(f, "QSECTION      %s\n", N(rn));
            const double fac = r < 0 ? w.factor : 1.0;
            for (int p = m->qc_row_beg[k]; p < m->qc_row_beg[k] + m->qc_row_len[k]; ++p) {
                std::fprintf(f, entry, N(w.colName[static_cast<size_t>(m->qc_cols1[p])]),
                             N(w.colName[static_cast<size_t>(m->qc_cols2[p])]), w.num(a, m->qc_coef[p] * fac));
                std::fputc('\n', f);
            }
        }
    }
    /* indicators */
    if (m->n_ind > 0 && !m->indApplied && m->ind_rows && m->ind_cols && m->ind_vals) {
        std::fprintf(f, "INDICATORS\n");
        for (int k = 0; k < m->n_ind; ++k)
            std::fprintf(f, w.fixed ? " IF %-8s  %-8s  %12d\n" : " IF %s  %s  %d\n",
                         N(w.rowName[static_cast<size_t>(m->ind_rows[k])]), N(w.colName[static_cast<size_t>(m->ind_cols[k])]),
                         m->ind_vals[k]);
    }
    /* cones */
    if (m->n_cones > 0 && m->cone_nnz > 0 && m->cone_beg && m->cone_cols) {
        for (int k = 0; k < m->n_cones; ++k) {
            const char t = m->cone_type[k];
            const char *tn = t == 'Q' ? "QUAD" : t == 'R' ? "RQUAD" : t == 'E' ? "PEXP" : "PPOW";
            const double par = t == 'P' && m->cone_alpha ? m->cone_alpha[k] : 0.0;
            std::fprintf(f, w.fixed ? "CSECTION      %-8s   %12s  %s\n" : "CSECTION      %s   %s  %s\n",
                         N(w.coneName[static_cast<size_t>(k)]), w.num(a, par), tn);
            const int len = m->cone_len ? m->cone_len[k] : m->cone_beg[k + 1] - m->cone_beg[k];
            for (int p = m->cone_beg[k]; p < m->cone_beg[k] + len; ++p)
                std::fprintf(f, w.fixed ? "    %-8s \n" : "    %s \n", N(w.colName[static_cast<size_t>(m->cone_cols[p])]));
        }
    }
    std::fprintf(f, "ENDATA\n");
    return 0;
}

/* Adds each further objective of the pool as a free row, in the model's
 * orientation; on failure the rows added so far are deleted again. */
int kxi_add_auxobjs(KXmodel m, const ObjPool *rec, std::vector<int> &rows) {
    rows.clear();
    const double tiny = 2.220446049250313e-16;
    std::vector<int> cols;
    std::vector<double> vals;
    int rc = 0;
    for (int k = 1; k < rec->n_objs && rc == 0; ++k) {
        cols.clear();
        vals.clear();
        const double *c = rec->entries[k].obj_coefs;
        for (int j = 0; c != nullptr && j < m->n_vars; ++j)
            if (std::fabs(c[j]) > tiny) {
                cols.push_back(j);
                vals.push_back(c[j] * static_cast<double>(m->obj_sense));
            }
        const int beg[2] = {0, static_cast<int>(cols.size())};
        const double rhs = 0.0;
        rc = KXaddConstraints(m, 1, "N", nullptr, beg, vals.data(), cols.data(), &rhs);
        if (rc == 0) rows.push_back(m->n_cons - 1);
    }
    return rc;
}

int kxi_del_auxobjs(KXmodel m, std::vector<int> &rows) {
    if (rows.empty()) return 0;
    const int rc = KXdeleteConstraints(m, static_cast<int>(rows.size()), rows.data());
    rows.clear();
    return rc;
}

int write_file(Writer &w, const char *path) {
    KXmodel model = w.m;
    int rc = 0;
    try {
        rc = collect_names(w);
    } catch (...) {
        return KXERR_OUT_OF_MEMORY;
    }
    if (rc == 0) rc = lines_fit(w);
    if (rc != 0) return rc;
    w.f = std::fopen(path, "w");
    if (w.f == nullptr) return KXERR_CANNOT_OPEN_FILE;
    try {
        rc = write_body(w);
    } catch (...) {
        rc = KXERR_OUT_OF_MEMORY;
    }
    if (std::fflush(w.f) != 0 && rc == 0) rc = KXERR_CANNOT_OPEN_FILE;
    if (std::fclose(w.f) != 0 && rc == 0) rc = KXERR_CANNOT_OPEN_FILE;
    if (w.lost)
        KXlogmod(model, 1, "\nMPS Writer: numbers without an exact 12-character text were rounded in the fixed "
                           "form of %s; the free form keeps every digit",
                 path);
    return rc;
}

} // namespace

extern "C" int KXwriteMPSFile(KXmodel model, const char *path, int form) {
    if (model == nullptr || path == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (no_data(model)) return KXERR_INFO_NOT_AVAILABLE;
    Writer w;
    w.m = model;
    w.fixed = !(form == 0 || form == 2);
    const KKT_pool *kp = kxi_objpool_active(model);
    const ObjPool *rec = kp != nullptr ? kp->objpool : nullptr;
    if (rec == nullptr || rec->n_objs <= 1) return write_file(w, path);
    if (w.fixed) {
        KXlogmod(model, 1, "\nMPS Writer: the objective pool can only be written in the free form");
        return KXERR_NOT_SUPPORTED;
    }
    /* the further objectives travel as free rows added for the write */
    std::vector<int> rows;
    const int first = model->n_cons;
    int rc = 0;
    try {
        rc = kxi_add_auxobjs(model, rec, rows);
    } catch (...) {
        rc = KXERR_OUT_OF_MEMORY;
    }
    if (rc == 0) {
        w.pool = rec;
        w.firstPoolRow = first;
        rc = write_file(w, path);
    }
    const int drc = kxi_del_auxobjs(model, rows);
    return rc != 0 ? rc : drc;
}

extern "C" int KXwriteDualMPSFile(KXmodel model, const char *path, int fixedForm, int sense) {
    if (model == nullptr || path == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    if (no_data(model)) return KXERR_INFO_NOT_AVAILABLE;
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
        rc = KXwriteMPSFile(dual, path, fixedForm != 0 ? 1 : 0);
    }
    KXdeleteModel(&dual);
    return rc;
}

extern "C" int KXwriteReducedMPSFile(KXmodel model, const char *path, int form) {
    if (model == nullptr || path == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    int rc = 0;
    KXmodel prep = KXcreatePrepModel(model, &rc);
    if (prep == nullptr || rc != 0) return rc != 0 ? rc : KXERR_INTERNAL_ERROR;
    std::vector<char> name(std::strlen(path) + 16);
    kxi_strcpy_newext(name.data(), path, ".mps");
    KXlogmod(model, 1, "\nExporting reduced model as %s", name.data());
    if (KXwriteMPSFile(prep, name.data(), form) != 0) KXlogmod(model, 1, "\nFailed to export reduced model in MPS format");
    kxi_strcpy_newext(name.data(), path, ".kvt");
    KXlogmod(model, 1, "\nExporting reduced model as %s", name.data());
    rc = KXwriteKORVAFile(prep, name.data());
    if (rc != 0) KXlogmod(model, 1, "\nFailed to export reduced model in KORVA format");
    return rc;
}
