// Loading quadratic terms on a generated model: grouping and merging per
// million terms.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "korva.h"
#include "model/load_quadratic.h"
#include "model/model.h"

namespace {

void BM_LoadQuadraticTerms(benchmark::State &state)
{
    const int n = 100000, m = 1000, t = static_cast<int>(state.range(0));
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXmodel model = KXcreateModel(env, &err);
    std::vector<double> cost(n, 1.0), rhs(m, 1.0);
    std::string types(m, 'L');
    std::vector<int> starts(n + 1, 0);
    KXloadLPData(model, m, n, 1, 0.0, cost.data(), rhs.data(), types.data(), 0, starts.data(), nullptr, nullptr,
                 nullptr, nullptr, nullptr);
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> col(0, n - 1), row(-1, m - 1);
    std::vector<int> rows(t), c1(t), c2(t);
    std::vector<double> coef(t, 1.0);
    for (int k = 0; k < t; ++k) {
        rows[k] = row(rng);
        c1[k] = col(rng);
        c2[k] = col(rng);
    }
    for (auto _ : state) {
        const int rc = KXloadQCData2(model, t, rows.data(), c1.data(), c2.data(), coef.data());
        benchmark::DoNotOptimize(rc);
    }
    state.SetItemsProcessed(state.iterations() * t);
    KXdeleteModel(&model);
    KXdeleteEnv(&env);
}
BENCHMARK(BM_LoadQuadraticTerms)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
