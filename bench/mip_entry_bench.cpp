// KXsolveMIP end to end on the ci MIPs and on p0548, vpm1 and gt2: one
// case per model, reading the file and solving it, with the status,
// objective, nodes and simplex iterations as counters.  A second case per
// model solves with presolve off, once through KXsolveMIPSerial and once
// through the tree search alone (load, solve, unload); the difference of
// the two is the pipeline's own cost (checks, parameter blocks, solution
// records, reformulation, profiler).  The peer comparison with CBC and GLPK
// is scripts/run-miplib-bench.sh.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_model.h"
#include "korva.h"
#include "mip/bandb_pam.h"
#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_driver.h"
#include "mip/bnb/bnb_load.h"
#include "model/model.h"
#include "model/model_results.h"

namespace {

struct Entry {
    const char *file;
    int fixed; /* 1: fixed-form MPS */
};

const Entry kModels[] = {
    {"miplib3/p0033.mps.gz", 1},   {"miplib3/lseu.mps.gz", 1},    {"miplib3/flugpl.mps.gz", 1},
    {"miplib3/enigma.mps.gz", 1},  {"miplib3/mod010.mps.gz", 1},  {"miplib3/misc06.mps.gz", 1},
    {"miplib3/gen.mps.gz", 1},     {"miplib3/dsbmip.mps.gz", 1},  {"miplib3/qnet1.mps.gz", 1},
    {"miplib2017/gr4x6.mps.gz", 0}, {"miplib3/p0548.mps.gz", 1},  {"miplib3/vpm1.mps.gz", 1},
    {"miplib3/gt2.mps.gz", 1},
};

/* The entry's model, quiet. */
struct Env : korva_bench::BenchModel {
    explicit Env(const Entry &e) : BenchModel(e.file, {.fixed = e.fixed})
    {
        if (model) KXsetModelIntParameter(model, KX_IPARAM_MIP_PRINTLEVEL, 0);
    }
};

void solve(benchmark::State &state)
{
    const Entry &e = kModels[state.range(0)];
    state.SetLabel(e.file);
    int status = 0, rc = 0;
    korva_bench::MipCounts run;
    for (auto _ : state) {
        state.PauseTiming();
        Env env(e);
        state.ResumeTiming();
        if (!env.model) {
            state.SkipWithError("model not read");
            return;
        }
        rc = KXsolveMIP(env.model, &status);
        state.PauseTiming();
        run = korva_bench::mip_counts(env.model);
        state.ResumeTiming();
    }
    state.counters["rc"] = rc;
    state.counters["status"] = status;
    state.counters["objective"] = run.objective;
    state.counters["nodes"] = run.nodes;
    state.counters["lp_iterations"] = run.sim_iters;
}

/* range(1): 0 the whole pipeline, 1 the tree search alone; presolve off. */
void pipeline_overhead(benchmark::State &state)
{
    const Entry &e = kModels[state.range(0)];
    const bool tree_only = state.range(1) == 1;
    state.SetLabel(std::string(e.file) + (tree_only ? " tree alone" : " pipeline"));
    for (auto _ : state) {
        state.PauseTiming();
        Env env(e);
        if (!env.model) {
            state.SkipWithError("model not read");
            return;
        }
        KXsetModelIntParameter(env.model, KX_IPARAM_MIP_PRELEVEL, 0);
        KXsetModelIntParameter(env.model, KX_IPARAM_MIP_PREHEU_LEVEL, 0);
        state.ResumeTiming();
        if (tree_only) {
            KXmodel m = env.model;
            bnb *b = new bnb{};
            char msg[1024] = {0};
            const lt_time start = lt_get_cputime();
            if (KXmipallocateSolution(m) == 0 &&
                bnb_load(b, m, nullptr, m->BandBPam, m->BandBPam, start, 0, 0, lt_time{}, nullptr, msg, 1024) == 0)
                bnb_solve(b, 1);
            bnb_unload(b);
            delete b;
        } else {
            int status = 0;
            KXsolveMIPSerial(env.model, &status);
        }
    }
}

void models(benchmark::internal::Benchmark *b)
{
    for (int k = 0; k < static_cast<int>(sizeof(kModels) / sizeof(kModels[0])); ++k) b->Arg(k);
}

void overhead_models(benchmark::internal::Benchmark *b)
{
    for (int k : {0, 1}) /* p0033, lseu */
        for (int mode : {0, 1}) b->Args({k, mode});
}

} // namespace

BENCHMARK(solve)->Apply(models)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(pipeline_overhead)->Apply(overhead_models)->Unit(benchmark::kMicrosecond);
