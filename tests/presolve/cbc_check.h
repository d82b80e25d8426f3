/* Checks of presolved models shared by the presolve tests: cbc on a model
 * written as MPS, and the feasibility of a point on a loaded model. */
#ifndef KORVA_TESTS_PRESOLVE_CBC_CHECK_H
#define KORVA_TESTS_PRESOLVE_CBC_CHECK_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "mip/data/mip_fixture.h"

namespace presolve_fx {

/* cbc on a loaded model, written as MPS into a unique temporary folder:
 * the optimal point by column (values read by the names the file gives
 * the columns), columns whose vtype is not 'C' rounded. */
inline testing::AssertionResult cbc_solve(KXmodel model, const std::vector<char> &vtype, std::vector<double> *x)
{
    if (!korva_test::detail::on_path("cbc")) return testing::AssertionFailure() << "cbc not found";
    char tmpl[] = "/tmp/korva_presolve_XXXXXX";
    if (!mkdtemp(tmpl)) return testing::AssertionFailure() << "no temporary folder";
    const std::string dir = tmpl, file = dir + "/reduced.mps", out = "solution.txt";
    if (int rc = KXwriteMPSFile(model, file.c_str(), 1)) return testing::AssertionFailure() << "write " << rc;
    mipfx::Model names;
    if (int rc = KXreadMPSFile(names, file.c_str(), 1)) return testing::AssertionFailure() << "read back " << rc;
    const int rc = korva_test::detail::run_cbc(dir, file, out);
    std::string header;
    std::map<std::string, double> values;
    korva_test::detail::read_cbc_solution(dir + "/" + out, &header, &values);
    std::remove(file.c_str());
    korva_test::detail::remove_dir(dir, out);
    if (rc != 0 || header.find("Optimal") == std::string::npos)
        return testing::AssertionFailure() << "cbc: " << rc << " " << header;
    const int n = static_cast<int>(vtype.size());
    x->assign(n, 0.0);
    char name[256];
    for (int j = 0; j < n; ++j) {
        if (KXgetVariableNamej(names, j, name)) continue;
        std::string key = name;
        while (!key.empty() && key.back() == ' ') key.pop_back();
        const auto it = values.find(key);
        if (it != values.end()) (*x)[j] = it->second;
        if (vtype[j] != 'C') (*x)[j] = std::round((*x)[j]);
    }
    return testing::AssertionSuccess();
}

/* x meets every row, bound and integrality of the loaded model within tol
 * (rows relative to 1 + their sum of |a x|); the objective with its
 * constant goes to *obj. */
inline testing::AssertionResult feasible(KXmodel model, const std::vector<double> &x, double *obj, double tol = 1e-6)
{
    const mipfx::LPData d(model);
    std::vector<double> act(d.m, 0.0), size(d.m, 1.0);
    *obj = d.cst;
    for (int j = 0; j < d.n; ++j) {
        const double v = x[j];
        *obj += d.c[j] * v;
        if (v < d.lo[j] - tol || v > d.up[j] + tol)
            return testing::AssertionFailure() << "column " << j << " = " << v << " outside [" << d.lo[j] << ", "
                                               << d.up[j] << "]";
        if (d.vt[j] != 'C' && std::fabs(v - std::round(v)) > tol)
            return testing::AssertionFailure() << "integer column " << j << " = " << v;
        for (int t = d.beg[j]; t < d.beg[j] + d.len[j]; ++t) {
            act[d.row[t]] += d.val[t] * v;
            size[d.row[t]] += std::fabs(d.val[t] * v);
        }
    }
    for (int i = 0; i < d.m; ++i) {
        const double r = act[i] - d.b[i], t = tol * size[i];
        const char k = d.rt[i];
        if ((k == 'E' && std::fabs(r) > t) || (k == 'L' && r > t) || (k == 'G' && r < -t))
            return testing::AssertionFailure() << "row " << i << " (" << k << ") activity " << act[i] << " rhs "
                                               << d.b[i];
    }
    return testing::AssertionSuccess();
}

} // namespace presolve_fx

#endif
