/* Running the MIP presolve driver as the presolved-model export calls it,
 * with a snapshot of the model to show that it is left untouched, and the
 * reduced model solved by cbc. */
#ifndef KORVA_TESTS_PRESOLVE_MIP_DRIVER_FIXTURE_H
#define KORVA_TESTS_PRESOLVE_MIP_DRIVER_FIXTURE_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "mip/bandb_pam.h"
#include "mip/branch/cgraph.h"
#include "mip/data/mip_fixture.h"
#include "model/model.h"
#include "presolve/mip/mip_pre.h"

namespace drvfx {

/* Everything of a model that presolve must not change. */
struct Snapshot {
    std::vector<double> c, b, lo, up, val;
    std::vector<int> beg, len, row;
    std::vector<char> rt, vt;
    int sense = 0;
    double cst = 0, inttol = 0, relinttol = 0;
    int mipstatus = -1;

    explicit Snapshot(KXmodel m)
    {
        const mipfx::LPData d(m);
        c = d.c, b = d.b, lo = d.lo, up = d.up, val = d.val, beg = d.beg, len = d.len, row = d.row, rt = d.rt;
        vt = d.vt, sense = d.sense, cst = d.cst;
        KXgetModelDouParameter(m, KX_DPARAM_MIP_INTTOL, &inttol);
        KXgetModelDouParameter(m, KX_DPARAM_MIP_RELINTTOL, &relinttol);
        mipstatus = m->mipsol ? m->mipsol->MIPstatus : -1;
    }
    bool operator==(const Snapshot &o) const
    {
        return c == o.c && b == o.b && lo == o.lo && up == o.up && val == o.val && beg == o.beg && len == o.len &&
               row == o.row && rt == o.rt && vt == o.vt && sense == o.sense && cst == o.cst && inttol == o.inttol &&
               relinttol == o.relinttol && mipstatus == o.mipstatus;
    }
};

/* One presolve run and what it leaves. */
struct Presolved {
    KXmodel red = nullptr;
    poststack stack{};
    cgraph *graph = nullptr;
    int rc = -1, status = -9;

    Presolved() = default;
    Presolved(const Presolved &) = delete;
    Presolved &operator=(const Presolved &) = delete;
    ~Presolved()
    {
        KXdeleteModel(&red);
        deallocate_poststack(&stack);
        cgraph_destroy(&graph);
    }

    /* mip_pre with the presolved-model export's arguments; level -1: the
     * model's own. */
    int run(KXmodel m, int level = -1, int print = -1, double timlim = -2, int ontop = 1)
    {
        const BandBPam *bb = m->BandBPam;
        rc = mip_pre(m, &red, &stack, level < 0 ? bb->prelevel : level, bb->pre_elim_fill,
                     print < 0 ? bb->preprintlevel : print, timlim < -1 ? bb->timlim : timlim, bb->cutoffobj,
                     &status, bb->usecutoffobj, nullptr, &graph, ontop, bb->printlevel, nullptr, 0);
        return rc;
    }
};

/* The model's flags that every return clears. */
inline testing::AssertionResult flags_cleared(KXmodel m)
{
    if (m->prestat_mark != 0) return testing::AssertionFailure() << "phase word " << m->prestat_mark;
    if (m->mipsol && m->mipsol->presolve_flag != 0) return testing::AssertionFailure() << "presolve flag";
    return testing::AssertionSuccess();
}

/* cbc on a model written as MPS: the optimal point by column, integer
 * columns rounded. */
inline testing::AssertionResult cbc_solve(KXmodel model, std::vector<double> *x)
{
    if (!korva_test::detail::on_path("cbc")) return testing::AssertionFailure() << "cbc not found";
    char tmpl[] = "/tmp/korva_mippre_XXXXXX";
    if (!mkdtemp(tmpl)) return testing::AssertionFailure() << "no temporary folder";
    const std::string dir = tmpl, file = dir + "/reduced.mps", out = "solution.txt";
    if (int rc = KXwriteMPSFile(model, file.c_str(), 1)) return testing::AssertionFailure() << "write " << rc;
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
    const mipfx::LPData d(model);
    x->assign(d.n, 0.0);
    char name[256];
    for (int j = 0; j < d.n; ++j) {
        if (KXgetVariableNamej(names, j, name)) continue;
        std::string key = name;
        while (!key.empty() && key.back() == ' ') key.pop_back();
        const auto it = values.find(key);
        if (it != values.end()) (*x)[j] = it->second;
        if (d.vt[j] != 'C') (*x)[j] = std::round((*x)[j]);
    }
    return testing::AssertionSuccess();
}

/* x meets every row, bound and integrality of the model within tol (rows
 * relative to 1 + their sum of |a x|); the objective goes to *obj. */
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

/* A log callback that keeps every line. */
inline void keep_line(KXmodel, const char *line, void *data) { static_cast<std::string *>(data)->append(line); }

} // namespace drvfx

#endif
