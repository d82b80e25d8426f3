// The primal simplex alone on netlib models: iterations, time, iterations
// per second, degenerate share, refactorisations by request code and the
// objective against the known optimum, for each pricing setting.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench_model.h"
#include "data/netlib_manifest.h"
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
    static const std::vector<korva_test::NetlibModel> models = korva_test::netlib_models(true);
    for (const korva_test::NetlibModel &m : models)
        if (m.name == name) return m.optimum;
    return NAN;
}

void BM_Primal(benchmark::State &state)
{
    const char *name = kModels[state.range(0)];
    const int *set = kSettings[state.range(1)];
    const korva_bench::BenchModel opened(korva_bench::netlib_file(name), {.fixed = 0});
    KXmodel model = opened.model;
    if (!model) return state.SkipWithError("model not readable");
    int err = 0;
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
}

} // namespace

BENCHMARK(BM_Primal)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 5, 6}})
    ->ArgNames({"model", "pricing"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
