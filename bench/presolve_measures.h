/* Measures shared by the presolve benchmarks: the wall seconds of one call,
 * and the size of the reduced model as counters. */
#ifndef KORVA_BENCH_PRESOLVE_MEASURES_H
#define KORVA_BENCH_PRESOLVE_MEASURES_H

#include <benchmark/benchmark.h>

#include <chrono>

namespace korva_bench {

template <class F>
double seconds_of(F &&call)
{
    const auto t0 = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct ReducedSize {
    int rows = 0, cols = 0, nnz = 0;
};

inline void count_reduced_size(benchmark::State &state, const ReducedSize &r)
{
    state.counters["rows"] = r.rows;
    state.counters["cols"] = r.cols;
    state.counters["nnz"] = r.nnz;
}

}  // namespace korva_bench

#endif /* KORVA_BENCH_PRESOLVE_MEASURES_H */
