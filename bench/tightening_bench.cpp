// Tree tightening through the search: the same MIP solved with the tree
// presolve level off (0) and at its default (686), under a time limit, with
// nodes, LP solves, the share of nodes that needed no LP (nodes less LP
// solves, over nodes) and the objective reached; and the cost of the top
// scores strengthened through rows per call.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench_model.h"
#include "korva.h"
#include "mip/bandb_pam.h"
#include "mip/bnb/bnb_load.h"
#include "mip/bnb/bnb_services.h"
#include "mip/tighten/tighten.h"
#include "model/model.h"

namespace {

const char *const kSearchModels[] = {"qiu", "mod011", "rentacar", "gesa2_o", "set1ch", "p0548"};
const char *const kScoreModels[] = {"p0548", "air04", "set1ch"};

using korva_bench::BenchModel;
using korva_bench::miplib3_file;

void BM_TreeTighteningSearch(benchmark::State &state)
{
    const char *name = kSearchModels[state.range(0)];
    const int level = static_cast<int>(state.range(1));
    korva_bench::MipCounts run;
    for (auto _ : state) {
        state.PauseTiming();
        auto opened = std::make_unique<BenchModel>(miplib3_file(name));
        KXmodel model = opened->model;
        if (!model) return state.SkipWithError("read failed");
        KXsetModelIntParameter(model, KX_IPARAM_MIP_PRELEVEL_TREE, level);
        KXsetModelDouParameter(model, KX_DPARAM_MIP_TIMLIM, 60.0);
        state.ResumeTiming();
        int status = 0;
        KXsolveMIP(model, &status);
        state.PauseTiming();
        run = korva_bench::mip_counts(model);
        opened.reset(); /* released outside the timing */
        state.ResumeTiming();
    }
    state.SetLabel(std::string(name) + " prelevel_tree " + std::to_string(level));
    state.counters["nodes"] = run.nodes;
    state.counters["lp_solves"] = run.lp_solves;
    state.counters["no_lp_share"] = run.nodes > 0 ? static_cast<double>(run.nodes - run.lp_solves) / run.nodes : 0.0;
    state.counters["objective"] = run.objective;
}

/* The top LP of the model solved once; each iteration restores the scores
 * to the plain reduced costs and strengthens them through the rows. */
void BM_TopScoresThroughRows(benchmark::State &state)
{
    const char *name = kScoreModels[state.range(0)];
    const BenchModel opened(miplib3_file(name));
    KXmodel model = opened.model;
    bnb b{};
    bool loaded = false;
    if (model) {
        BandBPam *pam = model->BandBPam;
        const lt_time t0 = lt_get_cputime();
        loaded = bnb_load(&b, model, nullptr, pam, pam, t0, 0, 0, t0, nullptr, nullptr, 0) == 0 &&
                 bnb_set_rowcla(&b) == 0;
    }
    int status = 0;
    const int n = loaded ? b.lpdata.n : 0;
    std::vector<double> rc(n), up(n), dn(n);
    double z = 0;
    if (loaded && (KXoptimize(model, 0, &status) != 0 || KXgetReducedCosts(model, rc.data()) != 0 ||
                   KXgetInfo(model, KX_DINFO_POBJ, &z) != 0))
        loaded = false;
    if (!loaded) {
        bnb_unload(&b);
        return state.SkipWithError("load or top LP failed");
    }
    b.root_lp_obj = z;
    const double s = b.lpdata.objsign;
    double c0 = z;
    {
        std::vector<double> x(n);
        KXgetPrimalSolution(model, x.data());
        for (int j = 0; j < n; ++j) c0 -= rc[j] * x[j];
    }
    int raised = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int j = 0; j < n; ++j) up[j] = std::max(s * rc[j], 0.0), dn[j] = std::min(s * rc[j], 0.0);
        state.ResumeTiming();
        update_rc_use_rows(&b, rc.data(), up.data(), dn.data(), b.int_work, b.dbl_work, c0);
    }
    for (int j = 0; j < n; ++j) raised += up[j] > std::max(s * rc[j], 0.0) || dn[j] < std::min(s * rc[j], 0.0);
    state.SetLabel(name);
    state.counters["scores_raised"] = raised;
    bnb_unload(&b);
}

}  // namespace

BENCHMARK(BM_TreeTighteningSearch)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 686}})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK(BM_TopScoresThroughRows)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
