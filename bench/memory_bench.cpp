#include "env/memory.h"

#include <benchmark/benchmark.h>

static void BM_DoubleCallocFree(benchmark::State &state) {
    for (auto _ : state) {
        double *d = nullptr;
        DoubleCalloc(&d, static_cast<uint64_t>(state.range(0)), __FILE__, __LINE__);
        benchmark::DoNotOptimize(d);
        KXI_Free(&d);
    }
}
BENCHMARK(BM_DoubleCallocFree)->Arg(64)->Arg(4096);
