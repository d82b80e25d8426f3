// Building and releasing a simplex instance, with and without scaling, on
// the largest netlib models.  Reports the time per build and the live
// memory of one instance per nonzero.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>

#include "korva.h"
#include "model/model.h"
#include "simplex/lpini.h"

namespace {

const char *const kModels[] = {"dfl001", "fit2p", "maros-r7", "pilot87"};

void BM_InstanceBuild(benchmark::State &state)
{
    const char *name = kModels[state.range(0)];
    const int scale = static_cast<int>(state.range(1));
    const std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz";
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXmodel model = KXcreateModel(env, &err);
    if (KXreadMPSFile(model, path.c_str(), 0) != 0 && KXreadMPSFile(model, path.c_str(), 1) != 0) {
        state.SkipWithError("model not readable");
        KXdeleteModel(&model);
        KXdeleteEnv(&env);
        return;
    }
    KXsetModelIntParameter(model, KX_IPARAM_LP_SCALE, scale ? 1 : 0);
    double bytes = 0.0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        glp *inst = lpini(model, model->obj_sense, model->n_cons, model->n_vars, model->obj_const, model->obj_coef,
                          model->col_beg, model->col_len, model->row_ndx, model->coef, model->rhs, model->lower,
                          model->upper, model->con_type, &err);
        state.PauseTiming();
        bytes = static_cast<double>(mallinfo2().uordblks - before);
        state.ResumeTiming();
        freeglp(inst);
    }
    state.SetLabel(name);
    state.counters["bytes_per_nnz"] = bytes / static_cast<double>(model->n_nonz);
    KXdeleteModel(&model);
    KXdeleteEnv(&env);
}

} // namespace

BENCHMARK(BM_InstanceBuild)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->ArgNames({"model", "scale"})
    ->Unit(benchmark::kMillisecond);
