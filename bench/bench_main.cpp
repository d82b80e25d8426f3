// Benchmark driver: every *_bench.cpp in this folder registers its cases.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
