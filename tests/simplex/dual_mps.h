/* A small reader of the free-form MPS files of the netlib set for the dual
 * simplex tests: a ranged row becomes an equality row with an extra bounded
 * column, free rows other than the objective are dropped. */
#ifndef KORVA_TESTS_SIMPLEX_DUAL_MPS_H
#define KORVA_TESTS_SIMPLEX_DUAL_MPS_H

#include <zlib.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "spx_fixture.h"

/* The set name of an RHS or RANGES line may be left blank: an odd number of
 * fields means it is there. */
inline void skip_set_name(std::istringstream &in)
{
    std::vector<std::string> f;
    std::string t;
    while (in >> t) f.push_back(t);
    std::string rest;
    for (size_t k = f.size() % 2; k < f.size(); ++k) rest += f[k] + " ";
    in.clear();
    in.str(rest);
}

inline bool read_lp_mps(const std::string &path, LpData *d)
{
    gzFile gz = gzopen(path.c_str(), "rb");
    if (!gz) return false;
    std::map<std::string, int> rowid, colid;
    std::vector<char> type;
    std::vector<std::vector<std::pair<int, double>>> cols;
    std::string objrow, section, line;
    std::vector<double> rhs, range;
    std::vector<char> has_range;
    std::vector<double> lo, up, cost;
    double objconst = 0.0;
    char buf[1024];
    while (gzgets(gz, buf, sizeof buf)) {
        line = buf;
        if (line.empty() || line[0] == '*' || line[0] == '\n' || line[0] == '\r') continue;
        std::istringstream in(line);
        if (line[0] != ' ' && line[0] != '\t') {
            in >> section;
            continue;
        }
        if (section == "ROWS") {
            std::string t, name;
            in >> t >> name;
            if (t == "N") {
                if (objrow.empty()) objrow = name;
                else rowid[name] = -2;
                continue;
            }
            rowid[name] = static_cast<int>(type.size());
            type.push_back(t[0]);
            rhs.push_back(0.0);
            range.push_back(0.0);
            has_range.push_back(0);
        } else if (section == "COLUMNS") {
            std::string c, r;
            double v;
            in >> c;
            if (line.find("MARKER") != std::string::npos) continue;
            auto it = colid.find(c);
            int j;
            if (it == colid.end()) {
                j = static_cast<int>(cols.size());
                colid[c] = j;
                cols.emplace_back();
                lo.push_back(0.0);
                up.push_back(1e30);
                cost.push_back(0.0);
            } else {
                j = it->second;
            }
            while (in >> r >> v) {
                if (r == objrow) cost[j] += v;
                else if (rowid.count(r) && rowid[r] >= 0) cols[j].push_back({rowid[r], v});
            }
        } else if (section == "RHS") {
            std::string r;
            double v;
            skip_set_name(in);
            while (in >> r >> v) {
                if (r == objrow) objconst = -v;
                else if (rowid.count(r) && rowid[r] >= 0) rhs[rowid[r]] = v;
            }
        } else if (section == "RANGES") {
            std::string r;
            double v;
            skip_set_name(in);
            while (in >> r >> v)
                if (rowid.count(r) && rowid[r] >= 0) {
                    range[rowid[r]] = v;
                    has_range[rowid[r]] = 1;
                }
        } else if (section == "BOUNDS") {
            std::string t, s, c;
            double v = 0.0;
            in >> t >> s >> c;
            in >> v;
            if (!colid.count(c)) continue;
            const int j = colid[c];
            if (t == "UP") {
                up[j] = v;
                if (v < 0.0 && lo[j] == 0.0) lo[j] = -1e30;
            } else if (t == "LO") lo[j] = v;
            else if (t == "FX") lo[j] = up[j] = v;
            else if (t == "FR") {
                lo[j] = -1e30;
                up[j] = 1e30;
            } else if (t == "MI") lo[j] = -1e30;
            else if (t == "PL") up[j] = 1e30;
            else if (t == "BV") {
                lo[j] = 0.0;
                up[j] = 1.0;
            }
        }
    }
    gzclose(gz);
    const int m = static_cast<int>(type.size());
    for (int i = 0; i < m; ++i) {
        if (!has_range[i]) continue;
        const double r = range[i], b = rhs[i];
        double l, u;
        if (type[i] == 'L') {
            l = b - std::abs(r);
            u = b;
        } else if (type[i] == 'G') {
            l = b;
            u = b + std::abs(r);
        } else if (r >= 0) {
            l = b;
            u = b + r;
        } else {
            l = b + r;
            u = b;
        }
        type[i] = 'E';
        rhs[i] = 0.0;
        cols.push_back({{i, -1.0}});
        lo.push_back(l);
        up.push_back(u);
        cost.push_back(0.0);
    }
    d->m = m;
    d->n = static_cast<int>(cols.size());
    d->objconst = objconst;
    d->c = cost;
    d->b = rhs;
    d->lo = lo;
    d->up = up;
    d->types.assign(type.begin(), type.end());
    d->beg.clear();
    d->rows.clear();
    d->val.clear();
    for (auto &c : cols) {
        d->beg.push_back(static_cast<int>(d->rows.size()));
        for (auto &e : c) {
            d->rows.push_back(e.first);
            d->val.push_back(e.second);
        }
    }
    d->beg.push_back(static_cast<int>(d->rows.size()));
    return true;
}

#endif
