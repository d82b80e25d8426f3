/* Round trip on real models: a sweep of the toolkit's reductions, the
 * reduced model solved by cbc, and its optimum replayed through the
 * postsolve stack to a point of the original model with the known optimal
 * objective. */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "mip/data/mip_fixture.h"
#include "presolve/presolve_sweep.h"

namespace {

/* cbc on a loaded model, written as MPS into a unique temporary folder;
 * values by column name, integer columns rounded. */
testing::AssertionResult cbc_solve(KXmodel model, const std::vector<char> &vtype, std::vector<double> *x)
{
    if (!korva_test::detail::on_path("cbc")) return testing::AssertionFailure() << "cbc not found";
    char tmpl[] = "/tmp/korva_presolve_XXXXXX";
    if (!mkdtemp(tmpl)) return testing::AssertionFailure() << "no temporary folder";
    const std::string dir = tmpl, file = dir + "/reduced.mps", out = "solution.txt";
    if (int rc = KXwriteMPSFile(model, file.c_str(), 1)) return testing::AssertionFailure() << "write " << rc;
    /* the names the file gives the columns, read back */
    mipfx::Model names;
    if (int rc = KXreadMPSFile(names, file.c_str(), 1)) return testing::AssertionFailure() << "read back " << rc;
    const int rc = korva_test::detail::run_cbc(dir, file, out);
    std::ifstream in(dir + "/" + out);
    std::string header, line;
    std::getline(in, header);
    std::map<std::string, double> values;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string idx, name;
        double v = 0.0;
        if (line.rfind("**", 0) == 0) ls.ignore(2);
        if (ls >> idx >> name >> v) values[name] = v;
    }
    in.close();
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

/* x meets every row and bound of the loaded model within 1e-6 (rows
 * relative to 1 + the sum of their |a x|) and integrality within 1e-6;
 * the objective with its constant goes to *obj. */
testing::AssertionResult feasible(KXmodel model, const std::vector<double> &x, double *obj)
{
    const mipfx::LPData d(model);
    std::vector<double> act(d.m, 0.0), size(d.m, 1.0);
    *obj = d.cst;
    for (int j = 0; j < d.n; ++j) {
        const double v = x[j];
        *obj += d.c[j] * v;
        if (v < d.lo[j] - 1e-6 || v > d.up[j] + 1e-6)
            return testing::AssertionFailure() << "column " << j << " = " << v << " outside [" << d.lo[j] << ", "
                                               << d.up[j] << "]";
        if (d.vt[j] != 'C' && std::fabs(v - std::round(v)) > 1e-6)
            return testing::AssertionFailure() << "integer column " << j << " = " << v;
        for (int t = d.beg[j]; t < d.beg[j] + d.len[j]; ++t) {
            act[d.row[t]] += d.val[t] * v;
            size[d.row[t]] += std::fabs(d.val[t] * v);
        }
    }
    for (int i = 0; i < d.m; ++i) {
        const double tol = 1e-6 * size[i], r = act[i] - d.b[i];
        const char t = d.rt[i];
        if ((t == 'E' && std::fabs(r) > tol) || (t == 'L' && r > tol) || (t == 'G' && r < -tol))
            return testing::AssertionFailure() << "row " << i << " (" << t << ") activity " << act[i] << " rhs "
                                               << d.b[i];
    }
    return testing::AssertionSuccess();
}

TEST(RoundTrip, ReducedOptimumReplaysToTheKnownOptimum)
{
    for (const auto &mm : mipfx::ci_models()) {
        SCOPED_TRACE(mm.name);
        mipfx::Model model;
        ASSERT_EQ(model.read(mm.file), 0);
        mippre_fx::Work w;
        ASSERT_EQ(w.setup(model), 0);
        int r0, c0, n0;
        mippre_fx::live_size(w, &r0, &c0, &n0);
        const mippre_fx::SweepResult res = mippre_fx::sweep(w);
        ASSERT_EQ(res.rc, 0) << res.where;
        EXPECT_TRUE(w.consistent());
        int r1, c1, n1;
        mippre_fx::live_size(w, &r1, &c1, &n1);
        std::printf("%-8s rows %6d -> %6d  columns %6d -> %6d  nonzeros %7d -> %7d  (%d rounds, stack %d ints)\n",
                    mm.name.c_str(), r0, r1, c0, c1, n0, n1, res.rounds, w.stack.itop);

        mipfx::Model reduced;
        mippre_fx::Reduced red;
        ASSERT_EQ(mippre_fx::load_reduced(w, reduced, &red), 0);
        std::vector<double> xr;
        if (red.n > 0) {
            ASSERT_TRUE(cbc_solve(reduced, red.vtype, &xr));
        } else {
            xr.assign(1, 0.0); /* nothing left: the renumbering record still reads the point */
        }
        double robj = w.lp.objconst;
        for (int t = 0; t < red.n; ++t) robj += w.cost[red.colmap[t]] * xr[t];
        EXPECT_NEAR(robj, mm.optimum, 1e-6 * std::fmax(1.0, std::fabs(mm.optimum)));

        std::vector<double> x(w.n, 0.0);
        int err = -1;
        mip_undo_pre_stack(&w.stack, nullptr, x.data(), xr.data(), &err);
        ASSERT_EQ(err, 0);
        double obj = 0.0;
        EXPECT_TRUE(feasible(model, x, &obj));
        EXPECT_NEAR(obj, mm.optimum, 1e-6 * std::fmax(1.0, std::fabs(mm.optimum)));
    }
}

}  // namespace
