/* Constraint matrices of netlib models (gzip-compressed fixed MPS files)
 * for the LU tests and benchmarks: only the ROWS and COLUMNS sections are
 * read, and a slack column is appended for every constraint row. */
#ifndef KORVA_TESTS_LU_NETLIB_BASIS_H
#define KORVA_TESTS_LU_NETLIB_BASIS_H

#include <stdio.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "lu_fixture.h"

namespace lutest {

/* Matrix with m rows and n structural columns followed by m slacks;
 * false when the file cannot be read. */
inline bool read_netlib(const std::string &path, Matrix *out, int *nstruct) {
    std::string cmd = "gzip -dc '" + path + "'";
    FILE *p = popen(cmd.c_str(), "r");
    if (p == nullptr) return false;
    std::map<std::string, int> rows;
    std::map<std::string, int> cols;
    std::string objrow;
    std::vector<std::vector<std::pair<int, double>>> colv;
    enum { NONE, ROWS, COLUMNS, OTHER } sec = NONE;
    char buf[1024];
    while (fgets(buf, sizeof buf, p)) {
        std::string line(buf);
        if (line.empty() || line[0] == '*' || line[0] == '\n') continue;
        if (line[0] != ' ') {
            std::istringstream hs(line);
            std::string w;
            hs >> w;
            sec = w == "ROWS" ? ROWS : w == "COLUMNS" ? COLUMNS : OTHER;
            continue;
        }
        std::istringstream ls(line);
        if (sec == ROWS) {
            std::string type, name;
            ls >> type >> name;
            if (type == "N") {
                if (objrow.empty()) objrow = name;
                rows[name] = -1;
            } else {
                int id = 0;
                for (auto &r : rows)
                    if (r.second >= 0) ++id;
                rows[name] = id;
            }
        } else if (sec == COLUMNS) {
            std::string c, r;
            double v;
            ls >> c;
            if (line.find("MARKER") != std::string::npos) continue;
            if (!cols.count(c)) {
                int id = static_cast<int>(colv.size());
                cols[c] = id;
                colv.emplace_back();
            }
            int j = cols[c];
            while (ls >> r >> v) {
                auto it = rows.find(r);
                if (it == rows.end() || it->second < 0 || v == 0.0) continue;
                colv[j].push_back({it->second, v});
            }
        }
    }
    pclose(p);
    int m = 0;
    for (auto &r : rows)
        if (r.second >= 0) ++m;
    if (m == 0) return false;
    Matrix mat;
    mat.n = m;
    for (auto &c : colv) {
        std::vector<int> ii;
        std::vector<double> vv;
        for (auto &e : c) {
            ii.push_back(e.first);
            vv.push_back(e.second);
        }
        mat.add_col(ii, vv);
    }
    *nstruct = static_cast<int>(colv.size());
    for (int i = 0; i < m; ++i) mat.add_col({i}, {1.0});
    *out = std::move(mat);
    return true;
}

/* The first min(m, n) structural columns plus slacks, repaired by slacks
 * at the positions the engine lists as singular.  Returns the final status. */
inline int repaired_basis(slu *e, const Matrix &mat, int nstruct, std::vector<int> *head) {
    const int m = mat.n;
    head->assign(m, 0);
    std::vector<char> basic(mat.ncols(), 0);
    for (int k = 0; k < m; ++k) {
        (*head)[k] = k < nstruct ? k : nstruct + k;
        basic[(*head)[k]] = 1;
    }
    int st = slu_do_factor(e, head->data());
    for (int pass = 0; pass < 50 && st == 1; ++pass) {
        int cnt = 0;
        slu_get_singular_cnt(e, &cnt);
        for (int i = 0; i < cnt; ++i) {
            int pos = -1, row = -1;
            slu_get_singular_idx(e, &pos, &row, i);
            basic[(*head)[pos]] = 0;
            (*head)[pos] = nstruct + row;
            basic[nstruct + row] = 1;
        }
        st = slu_do_factor(e, head->data());
    }
    /* positions whose pivot is numerically zero are repaired the same way */
    for (int pass = 0; pass < 50 && st == 0; ++pass) {
        int fixed = 0;
        const slu_inv *f = e->inv;
        for (int r = 0; r < m; ++r) {
            if (fabs(f->diag[r]) < 1e9) continue;
            int pos = f->pos_col[f->row_pos[r]];
            if (basic[nstruct + r]) continue;
            basic[(*head)[pos]] = 0;
            (*head)[pos] = nstruct + r;
            basic[nstruct + r] = 1;
            ++fixed;
        }
        if (fixed == 0) break;
        st = slu_do_factor(e, head->data());
    }
    return st;
}

}  // namespace lutest

#endif
