// Growing, changing and shrinking a loaded model in place, as MIP working
// models do millions of times: rows added one at a time, single-bound
// changes patched into a kept simplex instance, rows deleted in batches,
// coefficient insertions into full columns, and a tenth of the columns
// deleted from a large model.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "env/memory.h"
#include "korva.h"
#include "model/model.h"
#include "model/model_results.h"
#include "simplex/glp.h"
#include "simplex/lpini.h"

namespace {

/* A random sparse LP: m rows, n columns, k entries per column, all rows
 * 'L' and all bounds [0, 10]. */
struct Generated {
    int m, n;
    std::vector<int> starts{0}, rows;
    std::vector<double> coef, cost, rhs, lower, upper;
    std::string types;
    Generated(int m_, int n_, int k) : m(m_), n(n_)
    {
        std::mt19937 rng(11);
        std::uniform_int_distribution<int> row(0, m - 1);
        for (int j = 0; j < n; ++j) {
            std::vector<int> picked;
            while (static_cast<int>(picked.size()) < k && static_cast<int>(picked.size()) < m) {
                const int r = row(rng);
                bool dup = false;
                for (int p : picked) dup = dup || p == r;
                if (!dup) picked.push_back(r);
            }
            for (int r : picked) {
                rows.push_back(r);
                coef.push_back(1.0 + (r % 7));
            }
            starts.push_back(static_cast<int>(rows.size()));
        }
        cost.assign(n, 1.0);
        rhs.assign(m, 100.0);
        lower.assign(n, 0.0);
        upper.assign(n, 10.0);
        types.assign(m, 'L');
    }
    KXmodel load(KXenv env) const
    {
        int err = 0;
        KXmodel model = KXcreateModel(env, &err);
        KXloadLPData(model, m, n, 1, 0.0, cost.data(), rhs.data(), types.data(), static_cast<int>(rows.size()),
                     starts.data(), nullptr, coef.data(), rows.data(), lower.data(), upper.data());
        return model;
    }
};

/* Allocations made by the library so far (counted only in builds with the
 * test hooks; 0 otherwise). */
uint64_t allocations_now()
{
#if defined(KORVA_TEST_HOOKS)
    return kxi_test_alloc_count();
#else
    return 0;
#endif
}

/* Rows of 10 entries added one at a time to a 50k-column model, without
 * spare room in the columns (range 1 = 0: every row moves the matrix) or
 * after KXaddEmptySpacesAcolumns gave each column that many free slots. */
void BM_AddRowsSingly(benchmark::State &state)
{
    const int nrows = static_cast<int>(state.range(0));
    const int room = static_cast<int>(state.range(1));
    const Generated g(1000, 50000, 2);
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> col(0, g.n - 1);
    std::vector<int> cols(static_cast<size_t>(nrows) * 10);
    for (size_t t = 0; t < cols.size(); t += 10) {
        for (size_t e = 0; e < 10; ++e) cols[t + e] = static_cast<int>((col(rng) / 10) * 10 + e);
    }
    const double vals[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const double b = 1.0;
    const int beg[2] = {0, 10};
    std::vector<int> extra(static_cast<size_t>(g.n), room);
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    uint64_t allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        KXmodel model = g.load(env);
        if (room > 0) KXaddEmptySpacesAcolumns(model, extra.data());
        const uint64_t start = allocations_now();
        state.ResumeTiming();
        for (int r = 0; r < nrows; ++r)
            benchmark::DoNotOptimize(KXaddConstraints(model, 1, "L", nullptr, beg, vals, &cols[r * 10ull], &b));
        state.PauseTiming();
        allocs = allocations_now() - start;
        KXdeleteModel(&model);
        state.ResumeTiming();
    }
    state.counters["allocations"] = static_cast<double>(allocs);
    state.counters["rows_per_s"] = benchmark::Counter(nrows, benchmark::Counter::kIsIterationInvariantRate);
    KXdeleteEnv(&env);
}
BENCHMARK(BM_AddRowsSingly)->Args({10000, 0})->Args({100000, 40})->Unit(benchmark::kMillisecond);

/* 1e6 single-bound changes of a model that keeps a simplex instance and a
 * basis: each one is patched into the instance in place. */
void BM_BoundChangesWithInstance(benchmark::State &state)
{
    const int nchanges = static_cast<int>(state.range(0));
    const Generated g(20000, 50000, 5);
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXmodel model = g.load(env);
    KXsetModelIntParameter(model, KX_IPARAM_LP_SCALE, 1);
    model->glp = lpini(model, model->obj_sense, model->n_cons, model->n_vars, model->obj_const, model->obj_coef,
                       model->col_beg, model->col_len, model->row_ndx, model->coef, model->rhs, model->lower,
                       model->upper, model->con_type, &err);
    KXreallocateSolution(model);
    for (int j = 0; j < g.n; ++j) model->sol->col_status[j] = KX_BASTYPE_ATLO;
    for (int i = 0; i < g.m; ++i) model->sol->row_status[i] = i;
    model->sol->basic_status = 14;
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> col(0, g.n - 1);
    std::vector<int> cols(static_cast<size_t>(nchanges));
    for (int &c : cols) c = col(rng);
    for (auto _ : state) {
        for (int k = 0; k < nchanges; ++k) {
            const double v = (k & 1) ? 8.0 : 9.0;
            benchmark::DoNotOptimize(KXmodifyUpperBounds(model, 1, &cols[static_cast<size_t>(k)], &v));
        }
    }
    state.counters["kept_instance"] = model->glp != nullptr ? 1 : 0;
    state.counters["changes_per_s"] = benchmark::Counter(nchanges, benchmark::Counter::kIsIterationInvariantRate);
    KXdeleteModel(&model);
    KXdeleteEnv(&env);
}
BENCHMARK(BM_BoundChangesWithInstance)->Arg(1000000)->Unit(benchmark::kMillisecond);

/* 10k rows deleted in batches of 100 from a 50k-row model. */
void BM_DeleteRowsInBatches(benchmark::State &state)
{
    const int batch = static_cast<int>(state.range(0));
    const Generated g(50000, 100000, 8);
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    std::vector<int> rows(static_cast<size_t>(batch));
    for (auto _ : state) {
        state.PauseTiming();
        KXmodel model = g.load(env);
        state.ResumeTiming();
        for (int done = 0; done < 10000; done += batch) {
            for (int k = 0; k < batch; ++k) rows[static_cast<size_t>(k)] = k * 3;
            benchmark::DoNotOptimize(KXdeleteConstraints(model, batch, rows.data()));
        }
        state.PauseTiming();
        KXdeleteModel(&model);
        state.ResumeTiming();
    }
    KXdeleteEnv(&env);
}
BENCHMARK(BM_DeleteRowsInBatches)->Arg(100)->Unit(benchmark::kMillisecond);

/* One new entry in each of 5000 full columns of a 200k-nonzero model,
 * without (0) and with (1) spare room made first. */
void BM_ModifyAjIntoFullColumns(benchmark::State &state)
{
    const bool room = state.range(0) != 0;
    const Generated g(20000, 40000, 5);
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    std::vector<int> extra(static_cast<size_t>(g.n), 1);
    for (auto _ : state) {
        state.PauseTiming();
        KXmodel model = g.load(env);
        state.ResumeTiming();
        if (room) KXaddEmptySpacesAcolumns(model, extra.data());
        for (int j = 0; j < 5000; ++j) {
            /* a row the column does not hold yet: past its last entry's row */
            const int r = (g.rows[static_cast<size_t>(g.starts[j])] + 1 + j) % g.m;
            const double v = 0.5;
            benchmark::DoNotOptimize(KXmodifyAj(model, j * 8, 1, &r, &v));
        }
        state.PauseTiming();
        KXdeleteModel(&model);
        state.ResumeTiming();
    }
    KXdeleteEnv(&env);
}
BENCHMARK(BM_ModifyAjIntoFullColumns)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/* A tenth of the columns deleted from a model of 1e6 nonzeros. */
void BM_DeleteTenthOfColumns(benchmark::State &state)
{
    const Generated g(50000, 100000, 10);
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    std::vector<int> cols;
    for (int j = 0; j < g.n; j += 10) cols.push_back(j);
    for (auto _ : state) {
        state.PauseTiming();
        KXmodel model = g.load(env);
        state.ResumeTiming();
        benchmark::DoNotOptimize(KXdeleteVariables(model, static_cast<int>(cols.size()), cols.data()));
        state.PauseTiming();
        KXdeleteModel(&model);
        state.ResumeTiming();
    }
    KXdeleteEnv(&env);
}
BENCHMARK(BM_DeleteTenthOfColumns)->Unit(benchmark::kMillisecond);

}  // namespace
