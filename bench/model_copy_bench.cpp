// Copies of the largest models of the shared data, read through the MPS
// reader, next to the time of loading the same model's linear data, which
// bounds a copy from below.  A copy must stay linear in the model's size.
#include <benchmark/benchmark.h>

#include <string>

#include "korva.h"
#include "model/model.h"

namespace {

const char *const kModels[] = {"miplib3/nw04", "miplib3/fast0507", "netlib/maros-r7", "netlib/fit2d"};

struct Source {
    KXenv env = nullptr;
    KXmodel model = nullptr;
    explicit Source(int which)
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        model = KXcreateModel(env, &err);
        const std::string path = std::string(KORVA_SHARED_DATA) + "/" + kModels[which] + ".mps.gz";
        if (KXreadMPSFile(model, path.c_str(), 1) != 0) KXdeleteModel(&model);
    }
    ~Source()
    {
        KXdeleteModel(&model);
        KXdeleteEnv(&env);
    }
};

void label(benchmark::State &state, KXmodel m, int which)
{
    state.SetLabel(kModels[which]);
    state.counters["nnz"] = m->n_nonz;
    state.counters["per_s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CopyModel(benchmark::State &state)
{
    const int which = static_cast<int>(state.range(0));
    Source s(which);
    if (!s.model) {
        state.SkipWithError("read failed");
        return;
    }
    for (auto _ : state) {
        int err = 0;
        KXmodel copy = KXcopyModel(s.model, &err);
        if (!copy) {
            state.SkipWithError("copy failed");
            break;
        }
        state.PauseTiming();
        KXdeleteModel(&copy);
        state.ResumeTiming();
    }
    label(state, s.model, which);
}
BENCHMARK(BM_CopyModel)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_LoadSameModel(benchmark::State &state)
{
    const int which = static_cast<int>(state.range(0));
    Source s(which);
    if (!s.model) {
        state.SkipWithError("read failed");
        return;
    }
    const KXmodel m = s.model;
    for (auto _ : state) {
        state.PauseTiming();
        int err = 0;
        KXmodel fresh = KXcreateModel(s.env, &err);
        state.ResumeTiming();
        const int rc = KXloadLPData(fresh, m->n_cons, m->n_vars, m->obj_sense, m->obj_const, m->obj_coef, m->rhs,
                                    m->con_type, m->n_nonz, m->col_beg, m->col_len, m->coef, m->row_ndx, m->lower,
                                    m->upper);
        state.PauseTiming();
        KXdeleteModel(&fresh);
        state.ResumeTiming();
        if (rc) {
            state.SkipWithError("load failed");
            break;
        }
    }
    label(state, m, which);
}
BENCHMARK(BM_LoadSameModel)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
