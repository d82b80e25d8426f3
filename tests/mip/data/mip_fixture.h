/* Small models for the working-data tests: an environment with one model,
 * loaded from a dense row-by-row matrix, or read from the shared miplib3
 * data; and the cbc optimal points of those models, solved once per run. */
#ifndef KORVA_TESTS_MIP_DATA_MIP_FIXTURE_H
#define KORVA_TESTS_MIP_DATA_MIP_FIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "data/miplib_manifest.h"
#include "korva.h"
#include "mip/data/ipdata.h"
#include "mip/data/lpdata.h"

namespace mipfx {

struct Dense {
    int sense = 1;
    double objconst = 0.0;
    std::vector<double> cost;
    std::vector<std::vector<double>> a; /* rows */
    std::string types;                  /* row letters */
    std::vector<double> rhs, lb, ub;
    std::string vartypes;               /* empty: all continuous */
};

class Model {
public:
    Model()
    {
        int rc = 0;
        env_ = KXcreateEnv(&rc, nullptr);
        model_ = env_ ? KXcreateModel(env_, &rc) : nullptr;
    }
    ~Model()
    {
        if (model_) KXdeleteModel(&model_);
        if (env_) KXdeleteEnv(&env_);
    }
    Model(const Model &) = delete;
    Model &operator=(const Model &) = delete;

    KXmodel get() const { return model_; }
    operator KXmodel() const { return model_; }

    int load(const Dense &d)
    {
        const int m = static_cast<int>(d.a.size());
        const int n = static_cast<int>(d.cost.size());
        std::vector<int> beg{0}, row;
        std::vector<double> val;
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < m; ++i)
                if (d.a[i][j] != 0.0 || nz_marks.count({i, j})) {
                    row.push_back(i);
                    val.push_back(d.a[i][j]);
                }
            beg.push_back(static_cast<int>(row.size()));
        }
        std::vector<double> lb = d.lb, ub = d.ub;
        if (lb.empty()) lb.assign(n, 0.0);
        if (ub.empty()) ub.assign(n, 1e30);
        int rc = KXloadLPData(model_, m, n, d.sense, d.objconst, d.cost.data(), d.rhs.data(), d.types.c_str(),
                              static_cast<int>(row.size()), beg.data(), nullptr, val.data(), row.data(), lb.data(),
                              ub.data());
        if (rc == 0 && !d.vartypes.empty()) rc = KXloadVarType(model_, d.vartypes.c_str());
        return rc;
    }

    int read(const std::string &rel) { return KXreadMPSFile(model_, korva_test::shared_data_path(rel).c_str(), 1); }

    /* Entries (row, column) stored even when their value is 0. */
    std::map<std::pair<int, int>, int> nz_marks;

private:
    KXenv env_ = nullptr;
    KXmodel model_ = nullptr;
};

/* The model's linear data as KXgetLPData gives it. */
struct LPData {
    int sense = 0;
    double cst = 0.0;
    std::vector<double> c, b, lo, up, val;
    std::vector<int> beg, len, row;
    std::vector<char> rt;
    std::vector<char> vt;
    int n = 0, m = 0, nnz = 0;

    explicit LPData(KXmodel model)
    {
        KXgetDimensions(model, &n, &m, nullptr, &nnz, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        c.resize(n);
        b.resize(m);
        lo.resize(n);
        up.resize(n);
        val.resize(nnz + 1);
        beg.resize(n + 1);
        len.resize(n);
        row.resize(nnz + 1);
        rt.resize(m + 1);
        vt.resize(n + 1);
        EXPECT_EQ(KXgetLPData(model, &sense, &cst, c.data(), b.data(), rt.data(), beg.data(), len.data(), val.data(),
                              row.data(), lo.data(), up.data()),
                  0);
        EXPECT_EQ(KXgetVarType(model, vt.data()), 0);
    }
};

/* Activity bounds of one row or the objective, recomputed by the tests
 * from the rules: slack as a term, finite contributions counted, integer
 * columns bounded by their integer bounds. */
struct Act {
    int nterm = 0, nfin_min = 0, nfin_max = 0;
    double res_min = 0.0, res_max = 0.0, absmax = 0.0, scale = 1.0; /* scale: largest |a*bound| */
};

struct Bounds {
    const double *lb, *ub;
    const int *col2int = nullptr, *ilb = nullptr, *iub = nullptr;
};

inline void add_term(Act &r, double a, int j, const Bounds &bd, bool guard)
{
    double l = bd.lb[j], u = bd.ub[j];
    bool lf = l > -1e28, uf = u < 1e28;
    if (bd.col2int && bd.col2int[j] >= 0) {
        const int e = bd.col2int[j];
        l = bd.ilb[e];
        u = bd.iub[e];
        lf = bd.ilb[e] > -2147483646;
        uf = bd.iub[e] < 2147483645;
    }
    ++r.nterm;
    r.absmax = std::max(r.absmax, std::fabs(a));
    const auto prod = [&](double bnd) {
        double p = a * bnd;
        if (guard && std::fabs(bnd) > 1e15) p *= 1.0000000000000002;
        r.scale = std::max(r.scale, std::fabs(p));
        return p;
    };
    if (lf) {
        if (a > 0) ++r.nfin_min, r.res_min -= prod(l);
        else ++r.nfin_max, r.res_max -= prod(l);
    }
    if (uf) {
        if (a > 0) ++r.nfin_max, r.res_max -= prod(u);
        else ++r.nfin_min, r.res_min -= prod(u);
    }
}

/* Every row (entries of magnitude <= droptol left out, N rows empty) and,
 * last, the objective over its coefficients above zerotol. */
inline std::vector<Act> reference(const LPData &d, const Bounds &bd, double droptol, double zerotol)
{
    std::vector<Act> r(d.m + 1);
    for (int i = 0; i < d.m; ++i) {
        r[i].res_min = r[i].res_max = d.b[i];
        if (d.rt[i] == 'L') ++r[i].nterm, ++r[i].nfin_min;
        if (d.rt[i] == 'G') ++r[i].nterm, ++r[i].nfin_max;
    }
    for (int j = 0; j < d.n; ++j)
        for (int t = d.beg[j]; t < d.beg[j] + d.len[j]; ++t)
            if (std::fabs(d.val[t]) > droptol && d.rt[d.row[t]] != 'N') add_term(r[d.row[t]], d.val[t], j, bd, true);
    for (int j = 0; j < d.n; ++j)
        if (std::fabs(d.c[j]) > std::max(zerotol, 1e-10)) add_term(r[d.m], d.c[j], j, bd, false);
    return r;
}

/* Stored values of row i (i = m: the objective) against the reference:
 * counters exactly, residuals within 1e-9 of the row's scale. */
inline testing::AssertionResult same_act(const lpdata &lp, int i, const Act &want)
{
    const bool obj = i == lp.m;
    const int nterm = obj ? lp.obj_nterm : lp.rnterm[i];
    const int fmin = obj ? lp.obj_nfin_min : lp.rnfin_min[i];
    const int fmax = obj ? lp.obj_nfin_max : lp.rnfin_max[i];
    const double rmin = obj ? lp.obj_res_min : lp.rres_min[i];
    const double rmax = obj ? lp.obj_res_max : lp.rres_max[i];
    const double tol = 1e-9 * std::max(1.0, want.scale);
    if (nterm != want.nterm || fmin != want.nfin_min || fmax != want.nfin_max || std::fabs(rmin - want.res_min) > tol ||
        std::fabs(rmax - want.res_max) > tol)
        return testing::AssertionFailure() << (obj ? "objective" : "row ") << (obj ? "" : std::to_string(i))
                                           << ": nterm " << nterm << "/" << want.nterm << " fin_min " << fmin << "/"
                                           << want.nfin_min << " fin_max " << fmax << "/" << want.nfin_max
                                           << " res_min " << rmin << "/" << want.res_min << " res_max " << rmax << "/"
                                           << want.res_max;
    return testing::AssertionSuccess();
}

/* Records released when the test leaves, also through a failed assertion. */
struct LP {
    lpdata lp{};
    ~LP() { lpdata_delete(&lp); }
    lpdata *operator->() { return &lp; }
    lpdata *operator&() { return &lp; }
};

struct IP {
    ipdata ip{};
    ~IP() { ipdata_delete(&ip); }
    ipdata *operator->() { return &ip; }
    ipdata *operator&() { return &ip; }
};

/* The cbc point of a ci model, solved once per test program. */
inline const std::vector<double> &cbc_point(const korva_test::MiplibModel &mm, KXmodel model)
{
    static std::map<std::string, std::vector<double>> cache;
    auto it = cache.find(mm.name);
    if (it != cache.end()) return it->second;
    std::vector<double> x;
    EXPECT_TRUE(korva_test::cbc_optimal_point(mm, model, &x));
    return cache[mm.name] = x;
}

inline std::vector<korva_test::MiplibModel> ci_models()
{
    return korva_test::miplib_models();
}

}  // namespace mipfx

#endif
