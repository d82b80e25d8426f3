// Sifting against a plain dual solve on wide LPs (passes, iterations,
// time), and a warm reoptimisation of the resident instance against a cold
// solve after a small bound change on netlib models (iterations, time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "korva.h"
#include "lpsolve/spx_driver.h"
#include "model/art_columns.h"
#include "model/model.h"
#include "model/model_results.h"
#include "simplex/dual.h"
#include "simplex/lpini.h"
#include "simplex/primal.h"
#include "simplex/spx_solve.h"

namespace {

/* While the driver's routines are placeholders, runs are finished by these
 * small equivalents. */
int b_ret2err(glp *, int code)
{
    switch (code) {
    case 2: return 2001;
    case 3: return 2019;
    case 9: return 2023;
    case 10: return 2088;
    default: return 0;
    }
}
int b_switch(glp *g)
{
    for (int pass = 0; g->xstat == XSTAT_SWITCH; ++pass) {
        if (pass >= 10) return 2019;
        g->pord = g->pord ? 0 : 1;
        g->xstat = XSTAT_CONT;
        const int e = b_ret2err(g, g->pord ? dsimplex(g) : psimplex(g));
        if (e) return e;
    }
    return 0;
}
int b_install(glp *, KXmodel) { return 0; }

void finish_runs_locally()
{
    glp probe{};
    probe.xstat = XSTAT_OPT;
    if (kxi_spx_ret2err(&probe, 0) == 0) return;
    kxi_spx_solve_ops o = *kxi_spx_get_solve_ops();
    o.ret2err = b_ret2err;
    o.switch_loop = b_switch;
    o.install_sol = b_install;
    kxi_spx_set_solve_ops(&o);
}

glp *instance(KXmodel m)
{
    int err = 0;
    return lpini(m, m->obj_sense, m->n_cons, m->n_vars, m->obj_const, m->obj_coef, m->col_beg, m->col_len, m->row_ndx,
                 m->coef, m->rhs, m->lower, m->upper, m->con_type, &err);
}

/* A feasible wide LP with three entries per column. */
void load_wide(KXmodel model, int m, int n)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0.1, 1.0);
    std::uniform_int_distribution<int> row(0, m - 1);
    std::vector<double> c, lo, up, val, b(m, 1.0);
    std::vector<int> beg, rows;
    std::string types(m, 'G');
    for (int j = 0; j < n; ++j) {
        c.push_back(1.0 + u(rng));
        lo.push_back(0.0);
        up.push_back(1e30);
        beg.push_back(static_cast<int>(rows.size()));
        std::vector<int> used = {j % m, row(rng), row(rng)};
        std::sort(used.begin(), used.end());
        used.erase(std::unique(used.begin(), used.end()), used.end());
        for (int r : used) {
            rows.push_back(r);
            val.push_back(u(rng));
        }
    }
    beg.push_back(static_cast<int>(rows.size()));
    KXloadLPData(model, m, n, 1, 0.0, c.data(), b.data(), types.data(), static_cast<int>(val.size()), beg.data(),
                 nullptr, val.data(), rows.data(), lo.data(), up.data());
}

void count_pass(const glp *, const glp *, const int *, const double *, void *data) { ++*static_cast<int *>(data); }

/* range(0): 0 fit2d, 1 fit2p, 2 generated 1000 x 100000; range(1): 0 plain
 * dual, 1 sifting. */
void BM_Sprint(benchmark::State &state)
{
    finish_runs_locally();
    const int which = static_cast<int>(state.range(0));
    const bool sift = state.range(1) != 0;
    double iters = 0, obj = NAN;
    int passes = 0, code = 0;
    for (auto _ : state) {
        state.PauseTiming();
        int err = 0;
        KXenv env = KXcreateEnv(&err, nullptr);
        KXmodel model = KXcreateModel(env, &err);
        KXsetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, 0);
        if (which < 2) {
            const std::string path =
                std::string(KORVA_SHARED_DATA) + "/netlib/" + (which == 0 ? "fit2d" : "fit2p") + ".mps.gz";
            if (KXreadMPSFile(model, path.c_str(), 0) != 0) {
                state.SkipWithError("model not readable");
                KXdeleteModel(&model);
                KXdeleteEnv(&env);
                return;
            }
        } else {
            load_wide(model, 1000, 100000);
        }
        KXallocateSolution(model);
        if (sift) KXaddArtColumns(model, 0, 0.0);
        glp *g = instance(model);
        model->glp = g;
        passes = 0;
        kxi_spx_sprint_set_observer(count_pass, &passes);
        state.ResumeTiming();
        if (sift) {
            code = kxi_spx_sprint(g, model);
        } else {
            g->pord = 1;
            code = kxi_spx_solve(g, model, -1);
        }
        state.PauseTiming();
        kxi_spx_sprint_set_observer(nullptr, nullptr);
        glp *res = model->glp;
        iters = res ? res->niter : 0;
        obj = res ? (res->pord ? res->dobj : res->pobj) : NAN;
        if (res != g) freeglp(g);
        freeglp(res);
        model->glp = nullptr;
        KXdeleteModel(&model);
        KXdeleteEnv(&env);
        state.ResumeTiming();
    }
    state.counters["passes"] = passes;
    state.counters["iters"] = iters;
    state.counters["objective"] = obj;
    state.counters["code"] = code;
}
BENCHMARK(BM_Sprint)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

const char *const kReoptModels[] = {"afiro", "sc105", "share2b", "adlittle", "scagr7", "stocfor1"};

/* range(0): model; range(1): 0 cold solve of the changed model, 1 warm
 * reoptimisation of the resident instance. */
void BM_Reopt(benchmark::State &state)
{
    finish_runs_locally();
    const char *name = kReoptModels[state.range(0)];
    const bool warm = state.range(1) != 0;
    const std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz";
    double iters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        int err = 0;
        KXenv env = KXcreateEnv(&err, nullptr);
        KXmodel model = KXcreateModel(env, &err);
        KXsetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, 0);
        if (KXreadMPSFile(model, path.c_str(), 0) != 0) {
            state.SkipWithError("model not readable");
            KXdeleteModel(&model);
            KXdeleteEnv(&env);
            return;
        }
        glp *g = instance(model);
        g->pord = 1;
        kxi_spx_solve(g, model, -1);
        /* a basic structural gets half its value as upper bound */
        int col = -1;
        for (int j = 0; j < g->n && col < 0; ++j)
            if (g->cbas[j] >= 0 && !g->cneg[j] && g->xbas[g->cbas[j]] > 1e-3 && g->cub[j] >= 1e30) col = j;
        const double cs = col >= 0 && g->cscal ? g->cscal[col] : 1.0;
        const double ub = col >= 0 ? 0.5 * g->xbas[g->cbas[col]] * cs : 0.0;
        glp *run = g;
        if (col >= 0 && warm) {
            g->cub[col] = ub / cs;
            model->glp = g;
        } else if (col >= 0) {
            KXmodifyUpperBounds(model, 1, &col, &ub);
            run = instance(model);
            run->pord = 1;
        }
        state.ResumeTiming();
        if (warm) KXsplexReoptimize(model, 2);
        else kxi_spx_solve(run, model, -1);
        state.PauseTiming();
        iters = model->glp ? model->glp->niter : run->niter;
        if (run != g) freeglp(run);
        freeglp(model->glp == g ? nullptr : model->glp);
        model->glp = nullptr;
        freeglp(g);
        KXdeleteModel(&model);
        KXdeleteEnv(&env);
        state.ResumeTiming();
    }
    state.counters["iters"] = iters;
}
BENCHMARK(BM_Reopt)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace
