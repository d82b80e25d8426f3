// Draw throughput of the generator kinds: uniform doubles, integer draws and
// random permutations (one lock per draw, no allocation).
#include "korva.h"
#include "stoch/rng.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

KXenv bench_env() {
    static KXenv env = [] {
        int err = 0;
        return KXcreateEnv(&err, nullptr);
    }();
    return env;
}

void BM_RngDouble(benchmark::State &state) {
    KXrandGen rg = KXcreateRG(bench_env(), static_cast<int>(state.range(0)));
    KXsetRGSeed(rg, 10007);
    for (auto _ : state) benchmark::DoNotOptimize(KXgetDoubleRV(rg));
    state.SetItemsProcessed(state.iterations());
    KXdisposeRG(&rg);
}
BENCHMARK(BM_RngDouble)->DenseRange(0, 6)->ArgName("kind");

void BM_RngInt(benchmark::State &state) {
    KXrandGen rg = KXcreateRG(bench_env(), 6);
    KXsetRGSeed(rg, 10007);
    for (auto _ : state) benchmark::DoNotOptimize(KXgetInt32RV(rg, 0, 999));
    state.SetItemsProcessed(state.iterations());
    KXdisposeRG(&rg);
}
BENCHMARK(BM_RngInt);

void BM_RngPerm(benchmark::State &state) {
    KXrandGen rg = KXcreateRG(bench_env(), 6);
    KXsetRGSeed(rg, 10007);
    std::vector<int> perm(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        kx_randperm(rg, static_cast<int>(perm.size()), perm.data());
        benchmark::DoNotOptimize(perm.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    KXdisposeRG(&rg);
}
BENCHMARK(BM_RngPerm)->Arg(1000)->Arg(100000);

} // namespace
