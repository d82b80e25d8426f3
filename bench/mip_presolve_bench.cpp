// The MIP presolve driver on bench-class miplib3 models: the whole run
// (load, loop, closing passes, reduced model), the reduced rows, columns
// and nonzeros, the stack it leaves, the replay of one reduced point and
// one whole-point feasibility check of the original model.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_model.h"
#include "korva.h"
#include "mip/bandb_pam.h"
#include "mip/branch/cgraph.h"
#include "model/model.h"
#include "model/model_results.h"
#include "presolve_measures.h"
#include "presolve/mip/feas_measures.h"
#include "presolve/mip/mip_pre.h"

namespace {

void BM_MipPresolve(benchmark::State &state, const char *name)
{
    const korva_bench::BenchModel opened(korva_bench::miplib3_file(name), {.mip_record = true});
    KXmodel model = opened.model;
    if (!model) return state.SkipWithError("model not readable");
    const BandBPam *bb = model->BandBPam;
    korva_bench::ReducedSize size;
    int stack_ints = 0;
    double t_replay = 0, t_check = 0;
    for (auto _ : state) {
        KXmodel red = nullptr;
        poststack stack{};
        cgraph *graph = nullptr;
        int status = 0;
        if (mip_pre(model, &red, &stack, bb->prelevel, bb->pre_elim_fill, 0, -1.0, bb->cutoffobj, &status,
                    bb->usecutoffobj, nullptr, &graph, 1, 0, nullptr, 0)) {
            state.SkipWithError("presolve failed");
            break;
        }
        state.PauseTiming();
        const KXmodel kept = red ? red : model;
        size = {kept->n_cons, kept->n_vars, kept->n_nonz};
        stack_ints = stack.itop;
        if (red) {
            std::vector<double> xr(red->n_vars + 1, 0.0), x(model->n_vars + 1, 0.0);
            for (int j = 0; j < red->n_vars; ++j) xr[j] = red->lower[j] > -1e20 ? red->lower[j] : 0.0;
            int err = 0;
            t_replay = korva_bench::seconds_of([&] { mip_undo_pre_stack(&stack, nullptr, x.data(), xr.data(), &err); });
            std::copy(x.begin(), x.begin() + model->n_vars, model->mipsol->x);
        }
        double viol = 0, iviol = 0;
        int nerr = 0;
        t_check =
            korva_bench::seconds_of([&] { mip_check_feas_omodel(model, &viol, &iviol, &nerr, 0, nullptr, nullptr); });
        KXdeleteModel(&red);
        deallocate_poststack(&stack);
        cgraph_destroy(&graph);
        state.ResumeTiming();
    }
    korva_bench::count_reduced_size(state, size);
    state.counters["stack ints"] = stack_ints;
    state.counters["replay s"] = t_replay;
    state.counters["feas check s"] = t_check;
}

} // namespace

BENCHMARK_CAPTURE(BM_MipPresolve, p2756, "p2756")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MipPresolve, mod011, "mod011")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MipPresolve, fast0507, "fast0507")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MipPresolve, nw04, "nw04")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MipPresolve, rentacar, "rentacar")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MipPresolve, air04, "air04")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MipPresolve, cap6000, "cap6000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MipPresolve, qiu, "qiu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MipPresolve, gesa2_o, "gesa2_o")->Unit(benchmark::kMillisecond);
