// The serial branch-and-bound search on miplib3 models, as the tree
// search alone does it (no presolve, relative gap 1e-9): per model the
// nodes, LP solves, simplex iterations per node, nodes per second, the
// share of node LP solves begun warm, the share of the node LP time spent
// outside the LP solver, and the bytes of one stored basis against
// (n + m) / 4.  The peer comparison (CBC with cuts, heuristics and
// presolve off on the same files) is run by scripts/run-bnb-bench.sh.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench_model.h"
#include "korva.h"
#include "mip/bandb_pam.h"
#include "mip/bnb/bnb_driver.h"
#include "mip/bnb/bnb_load.h"
#include "mip/bnb/node_lp.h"
#include "model/model.h"
#include "model/model_results.h"
#include "simplex/splex_pam.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_BnbSearch(benchmark::State &state, const char *name)
{
    const korva_bench::BenchModel opened(korva_bench::miplib3_file(name), {.mip_record = true});
    KXmodel model = opened.model;
    if (!model) return state.SkipWithError("model not readable");
    KXsetModelIntParameter(model, KX_IPARAM_MIP_PRELEVEL, 0);
    KXsetModelDouParameter(model, KX_DPARAM_MIP_RELOPTTOL, 1e-9);
    double nodes = 0, lps = 0, iters = 0, seconds = 0, obj = 0, basis_bytes = 0;
    bnb_lp_profile prof{};
    const double quarter = (model->n_vars + model->n_cons) / 4.0;
    for (auto _ : state) {
        BandBPam *pam = model->BandBPam;
        model->SplexPam->mip_mode = 1;
        bnb b{};
        const lt_time t0 = lt_get_cputime();
        bnb_lp_profile_take(&prof);
        const Clock::time_point c0 = Clock::now();
        if (bnb_load(&b, model, nullptr, pam, pam, t0, 0, 0, t0, nullptr, nullptr, 0) == 0) bnb_solve(&b, 1);
        seconds = std::chrono::duration<double>(Clock::now() - c0).count();
        bnb_lp_profile_take(&prof);
        nodes = b.Branch_count;
        lps = b.LP_count;
        iters = b.sim_iter_count;
        const basic_pool &bp = b.basic_pool;
        basis_bytes = bp.bits_form ? bp.rec_size
                                   : (bp.nused_list > 0 ? 4.0 * (bp.store_top - bp.freed_ints) / bp.nused_list : 0.0);
        obj = model->mipsol ? model->mipsol->mip_obj : 0;
        bnb_unload(&b);
        model->SplexPam->mip_mode = 0;
    }
    state.counters["nodes"] = nodes;
    state.counters["lps"] = lps;
    state.counters["iter_per_node"] = nodes > 0 ? iters / nodes : 0;
    state.counters["nodes_per_s"] = seconds > 0 ? nodes / seconds : 0;
    state.counters["warm_share"] = prof.calls > 0 ? static_cast<double>(prof.warm_calls) / prof.calls : 0;
    state.counters["outside_lp_share"] = prof.call_time > 0 ? (prof.call_time - prof.solver_time) / prof.call_time : 0;
    state.counters["basis_bytes"] = basis_bytes;
    state.counters["basis_vs_quarter"] = quarter > 0 ? basis_bytes / quarter : 0;
    state.counters["obj"] = obj;
}

/* The models of the search's end-to-end check, then the longer set. */
BENCHMARK_CAPTURE(BM_BnbSearch, p0033, "p0033")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BnbSearch, flugpl, "flugpl")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BnbSearch, enigma, "enigma")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BnbSearch, misc06, "misc06")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BnbSearch, mod010, "mod010")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BnbSearch, qnet1, "qnet1")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BnbSearch, gen, "gen")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BnbSearch, misc03, "misc03")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BnbSearch, p0282, "p0282")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BnbSearch, dsbmip, "dsbmip")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BnbSearch, stein27, "stein27")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BnbSearch, lseu, "lseu")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BnbSearch, gt2, "gt2")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BnbSearch, bell3a, "bell3a")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BnbSearch, dcmulti, "dcmulti")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BnbSearch, p0548, "p0548")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BnbSearch, stein45, "stein45")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BnbSearch, pk1, "pk1")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BnbSearch, vpm1, "vpm1")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
