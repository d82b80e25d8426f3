/* Shared pieces of the MIP end-to-end tests: a model read from the shared
 * data, a snapshot of a model's data, and the check of a MIP solution from
 * the model's own rows, bounds, types and objective (not the solver's word). */
#ifndef KORVA_TESTS_E2E_MIP_CHECKS_H
#define KORVA_TESTS_E2E_MIP_CHECKS_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/miplib_manifest.h"
#include "korva.h"

namespace mip_e2e {

struct Env {
    KXenv env = nullptr;
    KXmodel model = nullptr;
    Env()
    {
        int rc = 0;
        env = KXcreateEnv(&rc, nullptr);
        model = KXcreateModel(env, &rc);
    }
    ~Env()
    {
        KXdeleteModel(&model);
        KXdeleteEnv(&env);
    }
    Env(const Env &) = delete;
    Env &operator=(const Env &) = delete;
    int read(const std::string &rel)
    {
        const std::string path = korva_test::shared_data_path(rel);
        if (rel.size() > 3 && rel.compare(rel.size() - 3, 3, ".lp") == 0) return KXreadLPFile(model, path.c_str());
        /* the 2017 collection is written in free form */
        return KXreadMPSFile(model, path.c_str(), rel.rfind("miplib2017/", 0) == 0 ? 0 : 1);
    }
};

/* Everything the host loaded: objective, rows, matrix, bounds, types. */
struct ModelData {
    int m = 0, n = 0, nz = 0, sense = 0;
    double constant = 0.0;
    std::vector<double> c, b, a, lo, up;
    std::vector<int> beg, row;
    std::string rt, vt;
    explicit ModelData(KXmodel model)
    {
        KXgetInfo(model, KX_IINFO_NUM_CONS, &m);
        KXgetInfo(model, KX_IINFO_NUM_VARS, &n);
        KXgetInfo(model, KX_IINFO_NUM_NONZ, &nz);
        c.resize(n);
        b.resize(m);
        a.resize(nz + 1);
        lo.resize(n);
        up.resize(n);
        beg.resize(n + 1);
        row.resize(nz + 1);
        rt.assign(m + 1, 0);
        vt.assign(n + 1, 0);
        EXPECT_EQ(KXgetLPData(model, &sense, &constant, c.data(), b.data(), rt.data(), beg.data(), nullptr, a.data(),
                              row.data(), lo.data(), up.data()),
                  0);
        EXPECT_EQ(KXgetVarType(model, vt.data()), 0);
    }
    bool operator==(const ModelData &o) const
    {
        return m == o.m && n == o.n && nz == o.nz && sense == o.sense && constant == o.constant && c == o.c &&
               b == o.b && a == o.a && lo == o.lo && up == o.up && beg == o.beg && row == o.row && rt == o.rt &&
               vt == o.vt;
    }
};

/* The MIP solution satisfies every row and bound to 1e-6 relative, every
 * integer column is integral within the integrality tolerance, and c'x plus
 * the constant is the reported objective. */
inline void expect_valid_incumbent(KXmodel model)
{
    const ModelData d(model);
    std::vector<double> x(d.n), act(d.m, 0.0);
    ASSERT_EQ(KXgetMIPPrimalSolution(model, x.data()), 0);
    double itol = 1e-6;
    KXgetModelDouParameter(model, KX_DPARAM_MIP_INTTOL, &itol);
    double f = d.constant;
    for (int j = 0; j < d.n; ++j) {
        const double tol = 1e-6 * std::max(1.0, std::fabs(x[j]));
        EXPECT_GE(x[j], d.lo[j] - tol) << "column " << j;
        EXPECT_LE(x[j], d.up[j] + tol) << "column " << j;
        if (d.vt[j] != 'C') {
            EXPECT_LE(std::fabs(x[j] - std::round(x[j])), itol) << "column " << j;
        }
        f += d.c[j] * x[j];
        for (int k = d.beg[j]; k < d.beg[j + 1]; ++k) act[d.row[k]] += d.a[k] * x[j];
    }
    for (int i = 0; i < d.m; ++i) {
        const double tol = 1e-6 * std::max(1.0, std::fabs(d.b[i]));
        if (d.rt[i] == 'L') {
            EXPECT_LE(act[i], d.b[i] + tol) << "row " << i;
        } else if (d.rt[i] == 'G') {
            EXPECT_GE(act[i], d.b[i] - tol) << "row " << i;
        } else if (d.rt[i] == 'E') {
            EXPECT_NEAR(act[i], d.b[i], tol) << "row " << i;
        }
    }
    double obj = 0.0;
    ASSERT_EQ(KXgetInfo(model, KX_DINFO_MIP_OBJ, &obj), 0);
    EXPECT_NEAR(f, obj, 1e-6 * std::max(1.0, std::fabs(obj)));
}

/* The best bound is never better than the known optimum nor than the
 * incumbent (has_incumbent): never above them for a minimisation, never
 * below for a maximisation. */
inline void expect_valid_bound(KXmodel model, double optimum, bool has_incumbent)
{
    int sense = 1;
    KXgetLPData(model, &sense, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr);
    double bound = 0.0;
    ASSERT_EQ(KXgetInfo(model, KX_DINFO_MIP_BESTBOUND, &bound), 0);
    const double s = sense == 1 ? 1.0 : -1.0; /* 1 minimises, -1 maximises */
    EXPECT_LE(s * bound, s * optimum + 1e-6 * std::max(1.0, std::fabs(optimum)));
    if (has_incumbent) {
        double obj = 0.0;
        ASSERT_EQ(KXgetInfo(model, KX_DINFO_MIP_OBJ, &obj), 0);
        EXPECT_LE(s * bound, s * obj + 1e-6 * std::max(1.0, std::fabs(obj)));
    }
}

} // namespace mip_e2e

#endif
