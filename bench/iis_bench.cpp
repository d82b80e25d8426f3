// IIS search on netlib LPs made infeasible by an objective cut (the row
// IISCUT: c'x <= f* - 0.01 max(1, |f*|)), every filter method side by side:
// sub-solves, simplex iterations, time, IIS size, and iterations per trial
// against a cold solve of the same model; a baseline deletion filter on
// copies solved cold; the lower-triangular ordering on large models; and
// the threaded AVL tree.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/netlib_manifest.h"
#include "iis/iis_nodes.h"
#include "iis/objective_cut.h"
#include "iis/tavl.h"
#include "korva.h"

namespace {

using korva_test::NetlibModel;

/* Every netlib LP of the manifest but e226, which carries an objective
 * constant: its cut would not be f*-based. */
std::vector<NetlibModel> netlib_lps()
{
    std::vector<NetlibModel> out;
    for (NetlibModel &e : korva_test::netlib_models(true))
        if (e.name != "e226") out.push_back(std::move(e));
    return out;
}

KXmodel load_cut(KXenv env, const NetlibModel &e)
{
    int err = 0;
    KXmodel m = KXcreateModel(env, &err);
    if (KXreadMPSFile(m, (std::string(KORVA_SHARED_DATA) + "/" + e.file).c_str(), 0) != 0) {
        KXdeleteModel(&m);
        return nullptr;
    }
    iis_test::add_objective_cut(m, e.optimum);
    KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 0);
    KXsetModelIntParameter(m, KX_IPARAM_IIS_PRINT_LEVEL, 0);
    return m;
}

double cold_iterations(KXenv env, const NetlibModel &e)
{
    KXmodel m = load_cut(env, e);
    if (!m) return 0;
    KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, 0);
    int st = 0;
    KXoptimize(m, 0, &st);
    int it = 0;
    KXgetInfo(m, KX_IINFO_SIM_ITER, &it);
    KXdeleteModel(&m);
    return it;
}

void iis_method(benchmark::State &state, const NetlibModel &e, int method)
{
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    double secs = 0, lps = 0, iters = 0, size = 0;
    int rc = 0;
    for (auto _ : state) {
        KXmodel m = load_cut(env, e);
        if (!m) {
            state.SkipWithError("unreadable model");
            break;
        }
        int st = 0;
        KXoptimize(m, 0, &st);
        KXsetModelIntParameter(m, KX_IPARAM_IIS_METHOD, method);
        const auto t0 = std::chrono::steady_clock::now();
        rc = KXfindIIS(m, 1);
        secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        int lp = 0, rows = 0;
        double it = 0;
        KXgetInfo(m, KX_IINFO_IIS_LPCOUNT, &lp);
        KXgetInfo(m, KX_DINFO_IIS_SIM_ITER, &it);
        KXgetInfo(m, KX_IINFO_NUM_IIS_ROWS, &rows);
        lps = lp;
        iters = it;
        size = rows;
        KXdeleteModel(&m);
    }
    const double cold = cold_iterations(env, e);
    state.counters["rc"] = rc;
    state.counters["secs"] = secs;
    state.counters["lp_count"] = lps;
    state.counters["sim_iter"] = iters;
    state.counters["iis_rows"] = size;
    state.counters["iter_per_trial_vs_cold"] = lps > 0 && cold > 0 ? (iters / lps) / cold : 0;
    KXdeleteEnv(&env);
}

/* Baseline: the deletion filter on copies, each trial solved cold. */
void iis_baseline(benchmark::State &state, const NetlibModel &e)
{
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    double lps = 0, iters = 0;
    for (auto _ : state) {
        KXmodel m = load_cut(env, e);
        if (!m) {
            state.SkipWithError("unreadable model");
            break;
        }
        int rows = 0;
        KXgetInfo(m, KX_IINFO_NUM_CONS, &rows);
        std::vector<char> kept(static_cast<size_t>(rows), 1);
        for (int i = rows - 1; i >= 0; --i) {
            KXmodel c = KXcopyModel(m, &err);
            std::vector<int> del;
            for (int k = 0; k < rows; ++k)
                if (!kept[static_cast<size_t>(k)] || k == i) del.push_back(k);
            KXdeleteConstraints(c, static_cast<int>(del.size()), del.data());
            KXsetModelIntParameter(c, KX_IPARAM_LP_PRELEVEL, 0);
            int st = 0, it = 0;
            KXoptimize(c, 0, &st);
            KXgetInfo(c, KX_IINFO_SIM_ITER, &it);
            iters += it;
            lps += 1;
            if (st == 3 || st == 6) kept[static_cast<size_t>(i)] = 0;
            KXdeleteModel(&c);
        }
        KXdeleteModel(&m);
    }
    state.counters["lp_count"] = lps;
    state.counters["sim_iter"] = iters;
    KXdeleteEnv(&env);
}

void ltf(benchmark::State &state, const std::string &name)
{
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXmodel m = KXcreateModel(env, &err);
    if (KXreadMPSFile(m, (std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz").c_str(), 0) != 0) {
        state.SkipWithError("unreadable model");
    } else {
        int n = 0, r = 0;
        KXgetInfo(m, KX_IINFO_NUM_VARS, &n);
        KXgetInfo(m, KX_IINFO_NUM_CONS, &r);
        std::vector<int> cp(n), rp(r), cpos(n), rpos(r);
        for (auto _ : state) benchmark::DoNotOptimize(KXfindLtf(m, cp.data(), rp.data(), cpos.data(), rpos.data()));
    }
    KXdeleteModel(&m);
    KXdeleteEnv(&env);
}

void tavl_ops(benchmark::State &state)
{
    for (auto _ : state) {
        tavl_tree *t = tavl_init(fn_comp_cnode_index, fn_get_cnode_idx, fn_copy_cnode, fn_free, fn_read_cnode,
                                 fn_malloc, fn_free);
        std::mt19937 rng(7);
        for (int k = 0; k < 1000000; ++k) {
            iis_cnode c{static_cast<int>(rng() % 100000), 0, 0};
            if (k % 3 == 2)
                tavl_delete(t, &c);
            else
                tavl_insert(t, &c, 0);
        }
        tavl_destroy(t);
    }
}

const int registered = [] {
    for (const NetlibModel &e : netlib_lps()) {
        for (int method = 1; method <= 6; ++method)
            benchmark::RegisterBenchmark(("IIS/" + e.size_class + "/" + e.name + "/method" + std::to_string(method)).c_str(),
                                         [e, method](benchmark::State &s) { iis_method(s, e, method); })
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
        if (e.size_class == "ci")
            benchmark::RegisterBenchmark(("IIS/ci/" + e.name + "/cold_baseline").c_str(),
                                         [e](benchmark::State &s) { iis_baseline(s, e); })
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
    }
    for (const char *name : {"dfl001", "fit2p", "80bau3b", "greenbea"})
        benchmark::RegisterBenchmark((std::string("Ltf/") + name).c_str(),
                                     [name](benchmark::State &s) { ltf(s, name); })
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Tavl/1e6_operations", tavl_ops)->Iterations(1)->Unit(benchmark::kMillisecond);
    return 0;
}();

}  // namespace
