// Cut pool and exact knapsack: appending 10^6 cuts of 20 entries one by one
// (time per cut, storage growths, peak memory against 1.5 x the payload);
// attaching and detaching 1,000 cuts on nw04 against one dual re-solve of
// its relaxation; re-solve iterations with cuts toggled between solves,
// pushed warm against forced rebuilds; and the knapsack solver on
// uncorrelated, weakly and strongly correlated and subset-sum instances.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "korva.h"
#include "linalg/lmat.h"
#include "mip/cuts/cut_pool.h"
#include "mip/util/knapsack.h"
#include "model/model.h"
#include "simplex/splex_pam.h"

namespace {

long long status_kb(const char *key)
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long long v = -1;
    const size_t k = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, k) == 0) v = std::atoll(line + k);
    std::fclose(f);
    return v;
}

bool reset_peak()
{
    FILE *f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

struct Env {
    KXenv env = nullptr;
    KXmodel m = nullptr;
    Env()
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        m = KXcreateModel(env, &err);
    }
    ~Env()
    {
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
    }
    bool read(const std::string &rel)
    {
        const std::string path = std::string(KORVA_SHARED_DATA) + "/" + rel;
        return KXreadMPSFile(m, path.c_str(), 1) == 0;
    }
};

void BM_AppendCuts(benchmark::State &state)
{
    const int ncuts = static_cast<int>(state.range(0)), len = 20, ncols = 1000;
    double growths = 0, peak_ratio = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Env e;
        std::vector<double> cost(ncols, 0.0), lb(ncols, 0.0), ub(ncols, 1.0);
        std::vector<int> beg(ncols + 1, 0);
        KXloadLPData(e.m, 0, ncols, 1, 0, cost.data(), nullptr, "", 0, beg.data(), nullptr, nullptr, nullptr,
                     lb.data(), ub.data());
        std::mt19937 rng(1);
        std::vector<int> ind(len);
        std::vector<double> val(len);
        malloc_trim(0);
        const bool peak_ok = reset_peak();
        const long long before = status_kb("VmRSS:");
        int last_cap = 0;
        growths = 0;
        state.ResumeTiming();
        for (int i = 0; i < ncuts; ++i) {
            for (int t = 0; t < len; ++t) {
                ind[t] = static_cast<int>(rng() % ncols);
                val[t] = 1.0 + t;
            }
            cp_insert_one_cut_cutpool2(e.m, nullptr, len, ind.data(), val.data(), 10.0, 0.0, 1);
            if (e.m->cut_pool->max_cuts != last_cap) {
                last_cap = e.m->cut_pool->max_cuts;
                ++growths;
            }
        }
        state.PauseTiming();
        const double payload = static_cast<double>(ncuts) * len * (sizeof(int) + sizeof(double));
        if (peak_ok) peak_ratio = (status_kb("VmHWM:") - before) * 1024.0 / (1.5 * payload);
        state.ResumeTiming();
    }
    state.counters["us_per_cut"] =
        benchmark::Counter(static_cast<double>(ncuts), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    state.counters["slot_growths"] = growths;
    state.counters["peak_over_1.5_payload"] = peak_ratio;
}
BENCHMARK(BM_AppendCuts)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

/* nw04 relaxation with 1,000 cuts: attach + detach, against a dual re-solve. */
void BM_UseUnuseNw04(benchmark::State &state)
{
    Env e;
    if (!e.read("miplib3/nw04.mps.gz")) return state.SkipWithError("nw04 missing");
    int st = 0;
    KXoptimize(e.m, KX_METHOD_DSIMPLEX, &st);
    std::mt19937 rng(3);
    const int n = e.m->n_vars;
    for (int i = 0; i < 1000; ++i) {
        int ind[10];
        double val[10];
        for (int t = 0; t < 10; ++t) {
            ind[t] = static_cast<int>(rng() % n);
            val[t] = 1.0;
        }
        cp_insert_one_cut_cutpool2(e.m, nullptr, 10, ind, val, 1e6, 0.0, 1);
    }
    KXuseCuts(e.m);
    KXunuseCuts(e.m);
    for (auto _ : state) {
        KXuseCuts(e.m);
        KXunuseCuts(e.m);
    }
    // one dual re-solve of the relaxation with the cuts attached
    e.m->SplexPam->mip_mode = 1;
    const double t0 = static_cast<double>(clock()) / CLOCKS_PER_SEC;
    KXoptimize(e.m, KX_METHOD_DSIMPLEX, &st);
    const double resolve = static_cast<double>(clock()) / CLOCKS_PER_SEC - t0;
    e.m->SplexPam->mip_mode = 0;
    state.counters["resolve_s"] = resolve;
}
BENCHMARK(BM_UseUnuseNw04)->Unit(benchmark::kMicrosecond);

/* Re-solve iterations with cuts toggled between solves: pushed (arg 1)
 * against a forced rebuild of the rows and the instance (arg 0). */
void BM_ToggleResolve(benchmark::State &state)
{
    static const char *const models[] = {"miplib3/p0548.mps.gz", "miplib3/p2756.mps.gz", "miplib3/fixnet6.mps.gz"};
    Env e;
    if (!e.read(models[state.range(0)])) return state.SkipWithError("model missing");
    const bool pushed = state.range(1) != 0;
    int st = 0;
    KXoptimize(e.m, KX_METHOD_DSIMPLEX, &st);
    std::vector<double> x(e.m->n_vars);
    KXgetPrimalSolution(e.m, x.data());
    std::mt19937 rng(5);
    // cuts binding at the relaxation's optimum
    for (int i = 0; i < 50; ++i) {
        int ind[8];
        double val[8], ax = 0;
        for (int t = 0; t < 8; ++t) {
            ind[t] = static_cast<int>(rng() % e.m->n_vars);
            val[t] = 1.0;
            ax += x[ind[t]];
        }
        cp_insert_one_cut_cutpool2(e.m, nullptr, 8, ind, val, ax, 0.0, 1);
    }
    e.m->SplexPam->mip_mode = 1;
    KXoptimize(e.m, KX_METHOD_DSIMPLEX, &st);
    double iters = 0, solves = 0;
    for (auto _ : state) {
        const int pos = static_cast<int>(rng() % 50);
        KXunsetCutsActive(e.m, 1, &pos);
        if (!pushed) {
            e.m->cut_flag = 0;
            KXfreeSolverMemory(e.m);
        }
        KXoptimize(e.m, KX_METHOD_DSIMPLEX, &st);
        int it = 0;
        KXgetInfo(e.m, KX_IINFO_SIM_ITER, &it);
        iters += it;
        KXsetCutsActive(e.m, 1, &pos);
        if (!pushed) {
            e.m->cut_flag = 0;
            KXfreeSolverMemory(e.m);
        }
        KXoptimize(e.m, KX_METHOD_DSIMPLEX, &st);
        KXgetInfo(e.m, KX_IINFO_SIM_ITER, &it);
        iters += it;
        solves += 2;
    }
    e.m->SplexPam->mip_mode = 0;
    state.counters["iters_per_resolve"] = solves > 0 ? iters / solves : 0;
}
BENCHMARK(BM_ToggleResolve)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

/* Knapsack rows: 0 uncorrelated, 1 weakly, 2 strongly correlated,
 * 3 subset sum; n columns; bound 1, 10 or 100; work for the separators'
 * sizes (10n + 5000 entries). */
void BM_Knapsack(benchmark::State &state)
{
    const int kind = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
    const int bound = static_cast<int>(state.range(2));
    std::mt19937 rng(11);
    std::vector<double> coef(n), cost(n), x(n);
    std::vector<int> up(n, bound);
    double total = 0;
    for (int j = 0; j < n; ++j) {
        const double w = 1 + rng() % 1000;
        double p = 0;
        switch (kind) {
        case 0: p = 1 + rng() % 1000; break;
        case 1: p = std::max(1.0, w + static_cast<double>(rng() % 201) - 100); break;
        case 2: p = w + 100; break;
        default: p = w; break;
        }
        coef[j] = w;
        cost[j] = -p;
        total += w * bound;
    }
    const int size = 10 * n + 5000;
    std::vector<double> dw(size);
    std::vector<int> iw(size);
    Env e;
    double unsolved = 0, calls = 0;
    for (auto _ : state) {
        double obj = 0;
        int st = 0;
        bnb_simple_knap_solver(e.m, 1, n, coef.data(), cost.data(), bound > 1 ? up.data() : nullptr, total / 2, -2,
                               1e-10, 1e-7, 1e-6, x.data(), dw.data(), iw.data(), size, size, &obj, &st,
                               lt_get_cputime());
        unsolved += st == KNAP_STATE_LIMIT;
        ++calls;
    }
    state.counters["share_status1"] = calls > 0 ? unsolved / calls : 0;
    state.counters["state_limit"] = (size - 2 * n) / 2;
}
BENCHMARK(BM_Knapsack)->ArgsProduct({{0, 1, 2, 3}, {50, 500, 5000}, {1, 10, 100}})->Unit(benchmark::kMicrosecond);

} // namespace
