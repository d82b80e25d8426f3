/* Shared fixture of the simplex driver and installation tests: a model in
 * an environment, log capture, and a solve step that runs the dual or
 * primal simplex, the switch loop and the installation on the instance. */
#ifndef KORVA_TESTS_LPSOLVE_DRIVER_FIXTURE_H
#define KORVA_TESTS_LPSOLVE_DRIVER_FIXTURE_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "korva.h"
#include "lpsolve/spx_driver.h"
#include "lpsolve/spx_driver_internal.h"
#include "model/model.h"
#include "model/model_results.h"
#include "simplex/dual.h"
#include "simplex/glp.h"
#include "simplex/lpini.h"
#include "simplex/primal.h"
#include "simplex/splex_pam.h"

/* The solve step of KXsplexOptimize as the solve entry does it. */
inline int kxt_local_solve(glp *g, KXmodel model, int)
{
    const int code = g->pord ? dsimplex(g) : psimplex(g);
    int err = kxi_spx_ret2err(g, code);
    if (!err && g->xstat == XSTAT_SWITCH) err = kxi_spx_switch_loop(g);
    if (err) return err;
    return kxi_spx_install_sol(g, model);
}

struct DriverFixture : ::testing::Test {
    KXenv env = nullptr;
    KXmodel model = nullptr;
    std::vector<std::string> lines;

    static void collect(KXmodel, const char *line, void *data)
    {
        static_cast<std::vector<std::string> *>(data)->push_back(line);
    }
    void SetUp() override
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        ASSERT_NE(env, nullptr);
        model = KXcreateModel(env, &err);
        ASSERT_NE(model, nullptr);
        kxi_spx_test_set_solve(kxt_local_solve);
    }
    void TearDown() override
    {
        kxi_spx_test_set_solve(nullptr);
        kxi_spx_test_set_runner(nullptr);
        kxi_spx_test_set_prep(nullptr);
        drop_model();
        KXdeleteEnv(&env);
    }
    /* Releases the resident instance with the model. */
    void drop_model()
    {
        if (model) {
            freeglp(model->glp);
            model->glp = nullptr;
        }
        KXdeleteModel(&model);
    }
    void fresh_model()
    {
        drop_model();
        int err = 0;
        model = KXcreateModel(env, &err);
        ASSERT_NE(model, nullptr);
    }
    void capture_log() { KXsetModelLogfunc(model, collect, &lines); }
    int count_lines(const std::string &text) const
    {
        int k = 0;
        for (const auto &l : lines)
            if (l == text) ++k;
        return k;
    }
    int count_logged(const std::string &text) const
    {
        int k = 0;
        for (const auto &l : lines)
            if (l.find(text) != std::string::npos) ++k;
        return k;
    }
    /* Dense column-major loading helper: a[i][j]. */
    void load(int sense, const std::vector<double> &c, const std::vector<std::vector<double>> &a, const std::string &types,
              const std::vector<double> &b, const std::vector<double> &lo, const std::vector<double> &up)
    {
        const int m = static_cast<int>(b.size()), n = static_cast<int>(c.size());
        std::vector<int> beg, idx;
        std::vector<double> val;
        for (int j = 0; j < n; ++j) {
            beg.push_back(static_cast<int>(idx.size()));
            for (int i = 0; i < m; ++i)
                if (a[i][j] != 0.0) {
                    idx.push_back(i);
                    val.push_back(a[i][j]);
                }
        }
        beg.push_back(static_cast<int>(idx.size()));
        ASSERT_EQ(KXloadLPData(model, m, n, sense, 0.0, c.data(), b.data(), types.data(), static_cast<int>(val.size()),
                               beg.data(), nullptr, val.data(), idx.data(), lo.data(), up.data()),
                  0);
    }
    void read_netlib(const std::string &name)
    {
        const std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz";
        ASSERT_EQ(KXreadMPSFile(model, path.c_str(), 1), 0) << path;
    }
};

/* Optimum of a netlib model in the data manifest (NAN when absent). */
inline double kxt_manifest_optimum(const std::string &name)
{
    FILE *f = std::fopen((std::string(KORVA_SHARED_DATA) + "/MANIFEST.csv").c_str(), "r");
    if (!f) return NAN;
    char line[2048];
    double opt = NAN;
    const std::string key = "netlib," + name + ",";
    while (std::fgets(line, sizeof line, f)) {
        if (std::string(line).rfind(key, 0) != 0) continue;
        std::vector<std::string> cols;
        std::string cur;
        for (const char *p = line; *p && *p != '\n'; ++p) {
            if (*p == ',') {
                cols.push_back(cur);
                cur.clear();
            } else {
                cur += *p;
            }
        }
        cols.push_back(cur);
        if (cols.size() > 8) opt = std::atof(cols[8].c_str());
    }
    std::fclose(f);
    return opt;
}

#endif
