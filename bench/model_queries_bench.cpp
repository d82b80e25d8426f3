// Model queries: a full row sweep against one pass over the nonzeros,
// look-ups by name, a quadratic-row sweep and the item pattern of a
// solution summary.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "env/memory.h"
#include "korva.h"
#include "model/model.h"
#include "model/model_results.h"

namespace {

struct Lp {
    int m, n;
    std::vector<int> starts{0}, rows;
    std::vector<double> coef, cost, rhs;
    std::string types;
    Lp(int m_, int n_, int k) : m(m_), n(n_)
    {
        std::mt19937 rng(11);
        std::uniform_int_distribution<int> row(0, m - 1);
        for (int j = 0; j < n; ++j) {
            std::vector<int> col;
            while (static_cast<int>(col.size()) < k) {
                const int r = row(rng);
                bool dup = false;
                for (int x : col) dup = dup || x == r;
                if (!dup) col.push_back(r);
            }
            for (int r : col) {
                rows.push_back(r);
                coef.push_back(1.0 + r % 7);
            }
            starts.push_back(static_cast<int>(rows.size()));
        }
        cost.assign(n, 1.0);
        rhs.assign(m, 1.0);
        types.assign(m, 'L');
    }
    KXmodel make(KXenv env) const
    {
        int err = 0;
        KXmodel model = KXcreateModel(env, &err);
        KXloadLPData(model, m, n, 1, 0.0, cost.data(), rhs.data(), types.data(), static_cast<int>(rows.size()),
                     starts.data(), nullptr, coef.data(), rows.data(), nullptr, nullptr);
        return model;
    }
};

const Lp &big()
{
    static const Lp lp(100000, 100000, 5);
    return lp;
}

/* Baseline: one pass over the stored entries. */
void BM_OnePassOverNonzeros(benchmark::State &state)
{
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXmodel model = big().make(env);
    for (auto _ : state) {
        double s = 0.0;
        for (int j = 0; j < model->n_vars; ++j)
            for (int p = model->col_beg[j]; p < model->col_beg[j] + model->col_len[j]; ++p) s += model->coef[p];
        benchmark::DoNotOptimize(s);
    }
    KXdeleteModel(&model);
    KXdeleteEnv(&env);
}
BENCHMARK(BM_OnePassOverNonzeros)->Unit(benchmark::kMillisecond);

/* Every row in order; the first sweep also builds the row-wise copy. */
void BM_RowSweep(benchmark::State &state)
{
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXmodel model = big().make(env);
    std::vector<int> cols(model->n_vars);
    std::vector<double> vals(model->n_vars);
    for (auto _ : state) {
        if (state.range(0)) {
            state.PauseTiming();
            model->row_copy_valid = 0;
            state.ResumeTiming();
        }
        int total = 0;
        for (int i = 0; i < model->n_cons; ++i) {
            int nnz = 0;
            KXgetLPConstraintDatai(model, i, nullptr, nullptr, &nnz, cols.data(), vals.data());
            total += nnz;
        }
        benchmark::DoNotOptimize(total);
    }
    KXdeleteModel(&model);
    KXdeleteEnv(&env);
}
BENCHMARK(BM_RowSweep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_VariableIndex(benchmark::State &state)
{
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    const Lp lp(10, 100000, 1);
    KXmodel model = lp.make(env);
    std::vector<std::string> names(lp.n);
    std::vector<char *> ptrs(lp.n);
    for (int j = 0; j < lp.n; ++j) {
        names[j] = "x" + std::to_string(j * 7919);
        ptrs[j] = names[j].data();
    }
    KXloadNameData(model, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ptrs.data(), nullptr);
    for (auto _ : state) {
        int idx = 0;
        long sum = 0;
        for (int k = 0; k < 1000000; ++k) {
            KXgetVariableIndex(model, names[(k * 31) % lp.n].c_str(), &idx);
            sum += idx;
        }
        benchmark::DoNotOptimize(sum);
    }
    KXdeleteModel(&model);
    KXdeleteEnv(&env);
}
BENCHMARK(BM_VariableIndex)->Unit(benchmark::kMillisecond);

template <typename T>
T *place(const std::vector<T> &v)
{
    void *p = nullptr;
    KXI_BytesCalloc(&p, sizeof(T) * v.size(), __FILE__, __LINE__);
    std::copy(v.begin(), v.end(), static_cast<T *>(p));
    return static_cast<T *>(p);
}

/* One quadratic block per row, 4 terms each, read row by row. */
void BM_QuadraticRowSweep(benchmark::State &state)
{
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    const Lp lp(100000, 1000, 1);
    KXmodel model = lp.make(env);
    std::vector<int> brow, bcnt, bbeg, trow, c1, c2;
    std::vector<double> val;
    for (int i = 0; i < lp.m; ++i) {
        brow.push_back(i);
        bcnt.push_back(4);
        bbeg.push_back(4 * i);
        for (int t = 0; t < 4; ++t) {
            trow.push_back(i);
            c1.push_back((i + t) % lp.n);
            c2.push_back((i + 2 * t) % lp.n);
            val.push_back(1.0);
        }
    }
    model->qc_nnz = static_cast<int>(trow.size());
    model->n_qc_rows = lp.m;
    model->qc_row_ndx = place(brow);
    model->qc_row_len = place(bcnt);
    model->qc_row_beg = place(bbeg);
    model->qc_rows = place(trow);
    model->qc_cols1 = place(c1);
    model->qc_cols2 = place(c2);
    model->qc_coef = place(val);
    int a[8], b[8];
    double v[8];
    for (auto _ : state) {
        int total = 0;
        for (int i = -1; i < lp.m; ++i) {
            int nnz = 0;
            KXgetQCDatai(model, i, &nnz, a, b, v);
            total += nnz;
        }
        benchmark::DoNotOptimize(total);
    }
    KXdeleteModel(&model);
    KXdeleteEnv(&env);
}
BENCHMARK(BM_QuadraticRowSweep)->Unit(benchmark::kMillisecond);

/* The items of a solution summary, read 100 at a time. */
void BM_SummaryItems(benchmark::State &state)
{
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    const Lp lp(1000, 1000, 3);
    KXmodel model = lp.make(env);
    KXallocateSolution(model);
    KXmipallocateSolution(model);
    const int ids[] = {11010, 11011, 11012, 11200, 11201, 11202, 11203, 11204, 11205, 11206, 11207, 11208, 11209,
                       11210, 11211, 11212, 11245, 21500, 21501, 21502, 11300, 11301, 11302, 11303, 11304, 11305,
                       11306, 11307, 11308, 11312, 11313, 11314, 11315, 11316, 11317, 11318, 11319, 11320, 11321,
                       11322, 11323, 11324, 11325, 11326, 11327, 11347, 11353, 11354, 11369, 11370};
    for (auto _ : state) {
        char buf[KX_MAX_INFO_TEXT_LENGTH];
        for (int rep = 0; rep < 2; ++rep)
            for (int id : ids) benchmark::DoNotOptimize(KXgetInfo(model, id, buf));
    }
    KXdeleteModel(&model);
    KXdeleteEnv(&env);
}
BENCHMARK(BM_SummaryItems)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

/* Row sweeps on the largest netlib and miplib3 models, with one pass over
 * their nonzeros for scale (range 0: netlib, 1: miplib3; range 1: the
 * sweep, else the pass). */
void BM_RealModelRows(benchmark::State &state)
{
    const char *file = state.range(0) == 0 ? KORVA_SHARED_DATA "/netlib/maros-r7.mps.gz"
                                           : KORVA_SHARED_DATA "/miplib3/nw04.mps.gz";
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXmodel model = KXcreateModel(env, &err);
    if (KXreadMPSFile(model, file, 1) != 0) {
        state.SkipWithError("model file not readable");
        KXdeleteModel(&model);
        KXdeleteEnv(&env);
        return;
    }
    std::vector<int> cols(model->n_vars + 1);
    std::vector<double> vals(model->n_vars + 1);
    for (auto _ : state) {
        if (state.range(1)) {
            int total = 0;
            for (int i = 0; i < model->n_cons; ++i) {
                int nnz = 0;
                KXgetLPConstraintDatai(model, i, nullptr, nullptr, &nnz, cols.data(), vals.data());
                total += nnz;
            }
            benchmark::DoNotOptimize(total);
        } else {
            double s = 0.0;
            for (int j = 0; j < model->n_vars; ++j)
                for (int p = model->col_beg[j]; p < model->col_beg[j] + model->col_len[j]; ++p) s += model->coef[p];
            benchmark::DoNotOptimize(s);
        }
    }
    KXdeleteModel(&model);
    KXdeleteEnv(&env);
}
BENCHMARK(BM_RealModelRows)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

}  // namespace
