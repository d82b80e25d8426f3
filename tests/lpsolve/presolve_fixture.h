/* Shared helpers of the LP presolve tests: LPs as plain data, the presolve
 * call with its records, solving a reduced LP with the simplex, and checks
 * of a postsolved point against the LP before the presolve. */
#ifndef KORVA_TESTS_LPSOLVE_PRESOLVE_FIXTURE_H
#define KORVA_TESTS_LPSOLVE_PRESOLVE_FIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "env/memory.h"
#include "korva.h"
#include "lpsolve/lp_presolve.h"
#include "simplex/dual.h"
#include "simplex/lpini.h"
#include "simplex/netlib_lp.h"

namespace presolve_test {

constexpr double kInf = 1e30;

inline prep_settings default_settings()
{
    prep_settings s{};
    s.infinity = 1e30;
    s.feastol = 1e-7;
    s.opttol = 1e-7;
    s.zerotol = 2.220446049250313e-16;
    s.fill = 10;
    s.subst = 1;
    s.dual = 1;
    s.relax = 2;
    return s;
}

/* An LP given row by row, turned into columns. */
struct Builder {
    LpData d;
    std::vector<std::vector<std::pair<int, double>>> cols;
    int col(double c, double lo, double up)
    {
        d.c.push_back(c);
        d.lo.push_back(lo);
        d.up.push_back(up);
        cols.emplace_back();
        return d.n++;
    }
    int row(char type, double rhs, std::vector<std::pair<int, double>> entries)
    {
        for (auto &e : entries) cols[e.first].push_back({d.m, e.second});
        d.types.push_back(type);
        d.b.push_back(rhs);
        return d.m++;
    }
    LpData done()
    {
        d.beg.clear();
        d.rows.clear();
        d.val.clear();
        for (auto &c : cols) {
            d.beg.push_back(static_cast<int>(d.rows.size()));
            for (auto &e : c) {
                d.rows.push_back(e.first);
                d.val.push_back(e.second);
            }
        }
        d.beg.push_back(static_cast<int>(d.rows.size()));
        return d;
    }
};

inline int type_code(char t) { return t == 'L' ? 1 : t == 'E' ? 0 : t == 'G' ? -1 : -2; }

/* A presolve run over an LP in minimisation form. */
struct Prep {
    LpData lp;
    std::vector<double> cost;
    std::vector<int> rtype;
    blp in{};
    blp *red = nullptr;
    rinfo *info = nullptr;
    int rc = 0;

    explicit Prep(const LpData &d) : lp(d)
    {
        cost = d.c;
        double k = d.objconst;
        if (d.sense == -1) {
            for (double &c : cost) c = -c;
            k = -k;
        }
        for (char t : d.types) rtype.push_back(type_code(t));
        in.m = d.m;
        in.n = d.n;
        in.cost = cost.data();
        in.objconst = k;
        in.colbeg = lp.beg.data();
        in.rowidx = lp.rows.data();
        in.val = lp.val.data();
        in.rhs = lp.b.data();
        in.lower = lp.lo.data();
        in.upper = lp.up.data();
        in.rtype = rtype.data();
        KXI_BytesCalloc(reinterpret_cast<void **>(&red), sizeof(blp), __FILE__, __LINE__);
        KXI_BytesCalloc(reinterpret_cast<void **>(&info), sizeof(rinfo), __FILE__, __LINE__);
    }
    ~Prep()
    {
        freeblp(red);
        freerinfo(info);
    }
    Prep(const Prep &) = delete;
    Prep &operator=(const Prep &) = delete;
    int run(const prep_settings &s = default_settings())
    {
        rc = KXprep(nullptr, &in, &s, red, info);
        return rc;
    }
    /* Positions of the record of column j, or -1. */
    int record_of(int j) const
    {
        for (int k = 0; k < info->nrec; ++k)
            if (info->ind[info->start[k]] == j) return k;
        return -1;
    }
    int records_for(int j) const
    {
        int c = 0;
        for (int k = 0; k < info->nrec; ++k)
            if (info->ind[info->start[k]] == j) ++c;
        return c;
    }
};

inline bool rel_close(double a, double b, double tol) { return std::fabs(a - b) <= tol * (1.0 + std::fabs(b)); }

/* Largest violation of the rows and bounds of d at x (columns). */
inline double max_violation(const LpData &d, const std::vector<double> &x)
{
    double worst = 0.0;
    std::vector<double> act(d.m, 0.0);
    for (int j = 0; j < d.n; ++j) {
        for (int e = d.beg[j]; e < d.beg[j + 1]; ++e) act[d.rows[e]] += d.val[e] * x[j];
        if (d.lo[j] > -kInf) worst = std::max(worst, d.lo[j] - x[j]);
        if (d.up[j] < kInf) worst = std::max(worst, x[j] - d.up[j]);
    }
    for (int i = 0; i < d.m; ++i) {
        const double r = act[i] - d.b[i], scale = 1.0 + std::fabs(d.b[i]);
        double v = 0.0;
        if (d.types[i] == 'L') v = std::max(0.0, r);
        else if (d.types[i] == 'G') v = std::max(0.0, -r);
        else if (d.types[i] == 'E') v = std::fabs(r);
        worst = std::max(worst, v / scale);
    }
    return worst;
}

inline double objective(const LpData &d, const std::vector<double> &x)
{
    double f = d.objconst;
    for (int j = 0; j < d.n; ++j) f += d.c[j] * x[j];
    return f;
}

/* Builds the instance of a reduced LP on the given model's settings. */
inline glp *reduced_instance(KXmodel model, const blp &r, int *err)
{
    std::string types;
    for (int i = 0; i < r.m; ++i) types.push_back(r.rtype[i] == 1 ? 'L' : r.rtype[i] == 0 ? 'E' : r.rtype[i] == -1 ? 'G' : 'N');
    return lpini(model, 1, r.m, r.n, r.objconst, r.cost, r.colbeg, nullptr, r.rowidx, r.val, r.rhs, r.lower, r.upper,
                 types.data(), err);
}

inline std::string netlib_path(const std::string &name)
{
    return std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz";
}

/* Manifest optimum of a netlib model, NaN when absent. */
inline double manifest_optimum(const std::string &name)
{
    FILE *f = std::fopen((std::string(KORVA_SHARED_DATA) + "/MANIFEST.csv").c_str(), "r");
    if (!f) return NAN;
    char line[2048];
    double opt = NAN;
    while (std::fgets(line, sizeof line, f)) {
        std::vector<std::string> c;
        std::string cur;
        bool quoted = false;
        for (const char *p = line; *p && *p != '\n'; ++p) {
            if (*p == '"') quoted = !quoted;
            else if (*p == ',' && !quoted) {
                c.push_back(cur);
                cur.clear();
            } else {
                cur += *p;
            }
        }
        c.push_back(cur);
        if (c.size() > 8 && c[0] == "netlib" && c[1] == name && !c[8].empty()) {
            opt = std::atof(c[8].c_str());
            break;
        }
    }
    std::fclose(f);
    return opt;
}

} // namespace presolve_test

#endif
