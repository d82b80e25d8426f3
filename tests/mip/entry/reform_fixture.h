/* Small models and a snapshot of a model's data for the reformulation
 * tests. */
#ifndef KORVA_TESTS_MIP_ENTRY_REFORM_FIXTURE_H
#define KORVA_TESTS_MIP_ENTRY_REFORM_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korva.h"
#include "mip/data/mip_fixture.h"

namespace reformfx {

inline void collect(KXmodel, const char *line, void *data) { *static_cast<std::string *>(data) += line; }

/* n continuous columns in [0, ub], one row sum <= 100. */
inline mipfx::Dense plain(int n, double ub = 10)
{
    mipfx::Dense d;
    d.cost.assign(n, -1);
    d.a = {std::vector<double>(n, 1.0)};
    d.types = "L";
    d.rhs = {100};
    d.lb.assign(n, 0);
    d.ub.assign(n, ub);
    return d;
}

/* Everything KXgetLPData and KXgetVarType give. */
struct Data {
    std::vector<double> c, b, a, lo, up;
    std::vector<int> beg, row;
    std::string rt, vt;
    int sense = 0, m = 0, n = 0;
    double c0 = 0;
    explicit Data(KXmodel model)
    {
        KXgetInfo(model, KX_IINFO_NUM_CONS, &m);
        KXgetInfo(model, KX_IINFO_NUM_VARS, &n);
        c.resize(n), b.resize(m), lo.resize(n), up.resize(n), beg.resize(n + 1);
        rt.assign(m + 1, 0), vt.assign(n + 1, 0);
        int nz = 0;
        KXgetInfo(model, KX_IINFO_NUM_NONZ, &nz);
        a.resize(nz + 1), row.resize(nz + 1);
        EXPECT_EQ(KXgetLPData(model, &sense, &c0, c.data(), b.data(), rt.data(), beg.data(), nullptr, a.data(),
                              row.data(), lo.data(), up.data()),
                  0);
        a.resize(beg[n]), row.resize(beg[n]);
        KXgetVarType(model, vt.data());
    }
    bool operator==(const Data &o) const
    {
        return c == o.c && b == o.b && a == o.a && lo == o.lo && up == o.up && beg == o.beg && row == o.row &&
               rt == o.rt && vt == o.vt && sense == o.sense && c0 == o.c0 && m == o.m && n == o.n;
    }
};

inline int load_sets(KXmodel model, std::vector<std::vector<int>> sets, const std::string &kinds, std::vector<int> card = {})
{
    std::vector<int> beg{0}, cols;
    for (auto &s : sets) {
        cols.insert(cols.end(), s.begin(), s.end());
        beg.push_back(static_cast<int>(cols.size()));
    }
    std::string t;
    for (char k : kinds) t.push_back(static_cast<char>(k - '0'));
    if (card.empty()) card.assign(sets.size(), 0);
    return KXloadSETSData(model, static_cast<int>(sets.size()), t.c_str(), card.data(), beg.data(), cols.data());
}

} // namespace reformfx

#endif
