// Building and releasing a simplex instance, with and without scaling, on
// generated LPs of the shapes of the largest netlib models.  Reports the
// time per build and the live memory of one instance per nonzero.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "korva.h"
#include "model/model.h"
#include "simplex/lpini.h"

namespace {

struct Shape {
    const char *name;
    int m, n, nnz;
};
/* dfl001, fit2p, maros-r7, pilot87 */
const Shape kShapes[] = {
    {"dfl001", 6071, 12230, 35632}, {"fit2p", 3000, 13525, 50284}, {"maros-r7", 3136, 9408, 144848},
    {"pilot87", 2030, 4883, 73152}};

struct Generated {
    std::vector<int> starts{0}, rows;
    std::vector<double> coef, cost, rhs, lo, up;
    std::string types;
    explicit Generated(const Shape &s)
    {
        std::mt19937 rng(11);
        std::uniform_int_distribution<int> row(0, s.m - 1);
        std::uniform_real_distribution<double> mag(-6.0, 6.0);
        const int per = s.nnz / s.n;
        for (int j = 0; j < s.n; ++j) {
            const int k = per + (j < s.nnz % s.n ? 1 : 0);
            for (int t = 0; t < k; ++t) {
                rows.push_back(row(rng));
                coef.push_back(std::pow(10.0, mag(rng)));
            }
            starts.push_back(static_cast<int>(rows.size()));
            cost.push_back(j % 3 ? 0.0 : std::pow(10.0, mag(rng) / 2));
            lo.push_back(0.0);
            up.push_back(j % 4 ? 1e30 : 100.0);
        }
        rhs.assign(s.m, 1.0);
        types.assign(s.m, 'L');
        for (int i = 0; i < s.m; i += 3) types[i] = 'G';
    }
};

void BM_InstanceBuild(benchmark::State &state)
{
    const Shape &s = kShapes[state.range(0)];
    const int scale = static_cast<int>(state.range(1));
    Generated g(s);
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXmodel model = KXcreateModel(env, &err);
    KXloadLPData(model, s.m, s.n, 1, 0.0, g.cost.data(), g.rhs.data(), g.types.data(),
                 static_cast<int>(g.rows.size()), g.starts.data(), nullptr, g.coef.data(), g.rows.data(), g.lo.data(),
                 g.up.data());
    KXsetModelIntParameter(model, KX_IPARAM_LP_SCALE, scale ? 1 : 0);
    double bytes = 0.0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        glp *inst = lpini(model, model->obj_sense, model->n_cons, model->n_vars, model->obj_const,
                          model->obj_coef, model->col_beg, model->col_len, model->row_ndx, model->coef, model->rhs,
                          model->lower, model->upper, model->con_type, &err);
        state.PauseTiming();
        bytes = static_cast<double>(mallinfo2().uordblks - before);
        state.ResumeTiming();
        freeglp(inst);
    }
    state.SetLabel(s.name);
    state.counters["bytes_per_nnz"] = bytes / static_cast<double>(g.rows.size());
    KXdeleteModel(&model);
    KXdeleteEnv(&env);
}

} // namespace

BENCHMARK(BM_InstanceBuild)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->ArgNames({"model", "scale"})
    ->Unit(benchmark::kMillisecond);
