// The primal simplex alone on netlib models: iterations, time, iterations
// per second, degenerate share, refactorisations by request code and the
// objective against the known optimum, for each pricing setting.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "korva.h"
#include "model/model.h"
#include "simplex/lpini.h"
#include "simplex/primal.h"

namespace {

const char *const kModels[] = {"25fv47", "bnl1", "scsd8", "ship08l", "degen2", "pilot4", "sctap3", "czprob", "fit1p"};

/* Pricing settings: (KX_IPARAM_SPLEX_PPRICING, KX_IPARAM_LP_PPARTIAL). */
const int kSettings[][2] = {{-1, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {2, 0}, {3, 0}};

double known_optimum(const std::string &name)
{
    static std::map<std::string, double> opt;
    if (opt.empty()) {
        std::ifstream in(std::string(KORVA_SHARED_DATA) + "/MANIFEST.csv");
        std::string line;
        while (std::getline(in, line)) {
            std::stringstream ss(line);
            std::string f[9];
            for (auto &x : f) std::getline(ss, x, ',');
            if (f[0] == "netlib") opt[f[1]] = std::atof(f[8].c_str());
        }
    }
    auto it = opt.find(name);
    return it == opt.end() ? NAN : it->second;
}

void BM_Primal(benchmark::State &state)
{
    const char *name = kModels[state.range(0)];
    const int *set = kSettings[state.range(1)];
    const std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz";
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXmodel model = KXcreateModel(env, &err);
    if (KXreadMPSFile(model, path.c_str(), 0) != 0) {
        state.SkipWithError("model not readable");
        KXdeleteModel(&model);
        KXdeleteEnv(&env);
        return;
    }
    KXsetModelIntParameter(model, KX_IPARAM_SPLEX_PPRICING, set[0]);
    KXsetModelIntParameter(model, KX_IPARAM_LP_PPARTIAL, set[1]);
    double iters = 0.0, degen = 0.0, obj = NAN;
    int nfact = 0, xstat = 0, code = 0;
    int wcnt[KXI_NWFACTCNT] = {0};
    for (auto _ : state) {
        state.PauseTiming();
        glp *g = lpini(model, model->obj_sense, model->n_cons, model->n_vars, model->obj_const, model->obj_coef,
                       model->col_beg, model->col_len, model->row_ndx, model->coef, model->rhs, model->lower,
                       model->upper, model->con_type, &err);
        state.ResumeTiming();
        if (!g) {
            state.SkipWithError("instance not built");
            break;
        }
        code = psimplex(g);
        state.PauseTiming();
        iters = g->niter;
        degen = g->ndegit;
        nfact = g->nfact;
        xstat = g->xstat;
        obj = g->pobj;
        for (int k = 0; k < KXI_NWFACTCNT; ++k) wcnt[k] = g->wfactcnt[k];
        freeglp(g);
        state.ResumeTiming();
    }
    const double opt = known_optimum(name);
    state.SetLabel(std::string(name) + (code == 0 && xstat == XSTAT_OPT ? "" : " NOT OPTIMAL"));
    state.counters["iters"] = iters;
    state.counters["iters_per_s"] = benchmark::Counter(iters, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["degen_share"] = iters > 0 ? degen / iters : 0.0;
    state.counters["nfact"] = nfact;
    state.counters["xstat"] = xstat;
    state.counters["result"] = code;
    state.counters["rel_obj_err"] = std::fabs(obj - opt) / (1.0 + std::fabs(opt));
    for (int k = 0; k < KXI_NWFACTCNT; ++k)
        if (wcnt[k]) state.counters["wfact" + std::to_string(k)] = wcnt[k];
    KXdeleteModel(&model);
    KXdeleteEnv(&env);
}

} // namespace

BENCHMARK(BM_Primal)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 5, 6}})
    ->ArgNames({"model", "pricing"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
