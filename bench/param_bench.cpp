// Parameter reads and the idle run-control check.
#include "env/params/param_catalogue.h"
#include "env/params/param_fixed.h"
#include "env/run_control.h"
#include "korva.h"
#include "simplex/splex_pam.h"
#include "model/model.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct EnvAndModel {
    KXenv env = nullptr;
    KXmodel model = nullptr;
    EnvAndModel() {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        model = KXcreateModel(env, &err);
    }
    ~EnvAndModel() {
        KXdeleteModel(&model);
        KXdeleteEnv(&env);
    }
};

/* Every fixed id read in turn; reported per get. */
void BM_ModelParameterGets(benchmark::State &state) {
    EnvAndModel em;
    std::vector<int> ints, dbls;
    for (int k = 0; k < KXI_NFIXED; ++k) {
        const KXI_FixedPar &f = kxi_fixed_pars[k];
        if (f.flags & PF_UNSUPPORTED || !(f.flags & PF_MODEL_GET) || f.id == KX_DPARAM_MIP_CUTOFFOBJ) continue;
        (f.ptype == PT_INT ? ints : dbls).push_back(f.id);
    }
    int iv = 0;
    double dv = 0;
    for (auto _ : state) {
        for (int id : ints) KXgetModelIntParameter(em.model, id, &iv);
        for (int id : dbls) KXgetModelDouParameter(em.model, id, &dv);
        benchmark::DoNotOptimize(iv);
        benchmark::DoNotOptimize(dv);
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)(ints.size() + dbls.size()));
}
BENCHMARK(BM_ModelParameterGets);

/* One id, to compare with the average over all ids. */
void BM_ModelParameterGetOne(benchmark::State &state) {
    EnvAndModel em;
    const int id = (int)state.range(0);
    double dv = 0;
    for (auto _ : state) {
        KXgetModelDouParameter(em.model, id, &dv);
        benchmark::DoNotOptimize(dv);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ModelParameterGetOne)->Arg(KX_DPARAM_CALLBACKFREQ)->Arg(KX_DPARAM_BNP_ITRLIM);

/* No pass due, no MIP solve, no limit. */
void BM_IdleRunControlCheck(benchmark::State &state) {
    EnvAndModel em;
    em.model->SplexPam->callbackfreq = 1e9;
    lt_time start = lt_get_cputime();
    int r = 0;
    for (auto _ : state) {
        r += timelapsed(em.model, start, 0, 0, -1.0);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IdleRunControlCheck);

}  // namespace
