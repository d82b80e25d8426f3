// Loading a linear program with its base statistics, the two transposes
// and the grouping of columns, on generated sparse matrices and on large
// set-partitioning models read from their files.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "korva.h"
#include "linalg/lmat.h"
#include "model/model.h"
#include "model/model_load.h"

namespace {

/* A random sparse LP: m rows, n columns, about k entries per column. */
struct Generated {
    int m, n;
    std::vector<int> starts{0}, rows;
    std::vector<double> coef, cost, rhs;
    std::string types;
    Generated(int m_, int n_, int k) : m(m_), n(n_)
    {
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> row(0, m - 1);
        for (int j = 0; j < n; ++j) {
            for (int t = 0; t < k; ++t) {
                rows.push_back(row(rng));
                coef.push_back(1.0 + (t % 5));
            }
            starts.push_back(static_cast<int>(rows.size()));
        }
        cost.assign(n, 1.0);
        rhs.assign(m, 1.0);
        types.assign(m, 'L');
    }
    int load(KXmodel model) const
    {
        return KXloadLPData(model, m, n, 1, 0.0, cost.data(), rhs.data(), types.data(), static_cast<int>(rows.size()),
                            starts.data(), nullptr, coef.data(), rows.data(), nullptr, nullptr);
    }
};

void sink(KXmodel, const char *, void *) {}

/* Seconds per million nonzeros are time / (nnz / 1e6): reported as a rate. */
void BM_LoadWithStats(benchmark::State &state)
{
    const int nnz_m = static_cast<int>(state.range(0));
    const bool with_log = state.range(1) != 0;
    const int n = nnz_m * 100000, m = nnz_m * 50000;
    Generated g(m, n, 10);
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        KXmodel model = KXcreateModel(env, &err);
        if (with_log) KXsetModelLogfunc(model, sink, nullptr);
        state.ResumeTiming();
        benchmark::DoNotOptimize(g.load(model));
        state.PauseTiming();
        KXdeleteModel(&model);
        state.ResumeTiming();
    }
    state.counters["Mnnz_per_s"] =
        benchmark::Counter(static_cast<double>(g.rows.size()) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    KXdeleteEnv(&env);
}
BENCHMARK(BM_LoadWithStats)->Args({1, 0})->Args({1, 1})->Args({5, 0})->Args({5, 1})->Args({20, 0})->Args({20, 1})
    ->Unit(benchmark::kMillisecond);

void BM_Transposes(benchmark::State &state)
{
    Generated g(50000, 100000, 10);
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXmodel model = KXcreateModel(env, &err);
    g.load(model);
    int dropped = 0;
    lmat *a = lmat_get_acol_model(model, 0, 0, 0, 0, &dropped, 0.0);
    lmat *t = lmat_make(g.m, g.m, a->adjlist[a->nvec]);
    const bool model_transpose = state.range(0) == 0;
    for (auto _ : state) {
        if (model_transpose) benchmark::DoNotOptimize(KXtransposeA(model));
        else benchmark::DoNotOptimize(lmat_transpose(a, t));
    }
    state.counters["s_per_nnz"] = benchmark::Counter(static_cast<double>(g.rows.size()),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
    lmat_destroy(&a);
    lmat_destroy(&t);
    KXdeleteModel(&model);
    KXdeleteEnv(&env);
}
BENCHMARK(BM_Transposes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Grouping(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    Generated g(n / 2, n, 8);
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXmodel model = KXcreateModel(env, &err);
    g.load(model);
    KXtransposeA(model);
    std::vector<int> work(2 * static_cast<size_t>(g.m) + 5 * static_cast<size_t>(n)), out(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            lmat_same_col_struc_prob(model, g.m, work.data(), out.data(), nullptr, 1, 1e-10));
    state.counters["nnz"] = static_cast<double>(g.rows.size());
    KXdeleteModel(&model);
    KXdeleteEnv(&env);
}
BENCHMARK(BM_Grouping)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

/* Column grouping on nw04, air04 and air05: many columns share a pattern. */
void BM_GroupingModelFile(benchmark::State &state, const char *file)
{
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXmodel model = KXcreateModel(env, &err);
    const std::string path = std::string(KORVA_SHARED_DATA) + "/miplib3/" + file;
    if (KXreadMPSFile(model, path.c_str(), 1) != 0) {
        state.SkipWithError("model file not readable");
    } else {
        KXtransposeA(model);
        const int m = model->n_cons, n = model->n_vars;
        std::vector<int> work(2 * static_cast<size_t>(m) + 5 * static_cast<size_t>(n)), out(n);
        int groups = 0;
        for (auto _ : state) {
            groups = lmat_same_col_struc_prob(model, m, work.data(), out.data(), nullptr, 1, 1e-10);
            benchmark::DoNotOptimize(groups);
        }
        state.counters["cols"] = n;
        state.counters["shared"] = groups - 1; /* patterns held by two or more columns */
    }
    KXdeleteModel(&model);
    KXdeleteEnv(&env);
}
BENCHMARK_CAPTURE(BM_GroupingModelFile, nw04, "nw04.mps.gz")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GroupingModelFile, air04, "air04.mps.gz")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GroupingModelFile, air05, "air05.mps.gz")->Unit(benchmark::kMillisecond);

}  // namespace
