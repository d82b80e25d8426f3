// Branching through the whole search: each model of the list is solved
// with KX_IPARAM_MIP_STRONGBRANCHLEVEL 0, 10 and 50 under a time limit;
// counters report the nodes, the simplex iterations (in total and per
// node LP), the LP solves beyond one per node (the strong-branching and
// re-solve share of the LP work), whether the optimum of the manifest was
// reached, and the time to the best solution.
//
// The conflict graph: the pairs of binaries that share a packing row
// (every row whose entries are binaries with coefficient 1 and right-hand
// side 1) of air04, air05, nw04 and fast0507 go into a graph edge by edge
// (with the duplicate check), a third of the columns is deleted and the
// graph is compacted; counters report edges, bytes before and after, and
// the compaction time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_model.h"
#include "korva.h"
#include "mip/branch/cgraph.h"

namespace {

const char *const kSolveModels[] = {"p0282", "p0548", "fixnet6", "10teams", "air04",
                                    "air05", "harp2", "misc06", "qnet1"};
const int kLevels[] = {0, 10, 50};
const char *const kGraphModels[] = {"air04", "air05", "nw04", "fast0507"};

/* The optimum the manifest gives for the miplib3 model, or NaN. */
double manifest_optimum(const std::string &name)
{
    std::ifstream in(korva_bench::shared_path("MANIFEST.csv"));
    std::string line;
    while (std::getline(in, line)) {
        std::stringstream ss(line);
        std::vector<std::string> f;
        std::string cell;
        while (std::getline(ss, cell, ',')) f.push_back(cell);
        if (f.size() > 8 && f[0] == "miplib3" && f[1] == name) return std::strtod(f[8].c_str(), nullptr);
    }
    return std::nan("");
}

using korva_bench::BenchModel;
using korva_bench::miplib3_file;

void BM_BranchingSolve(benchmark::State &state)
{
    const std::string name = kSolveModels[state.range(0)];
    const int level = kLevels[state.range(1)];
    state.SetLabel(name + " sbl=" + std::to_string(level));
    const double opt = manifest_optimum(name);
    korva_bench::MipCounts run;
    int status = 0;
    double t_best = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchModel e(miplib3_file(name));
        if (!e.model) {
            state.SkipWithError("model not readable");
            return;
        }
        KXsetModelIntParameter(e.model, KX_IPARAM_MIP_STRONGBRANCHLEVEL, level);
        KXsetModelDouParameter(e.model, KX_DPARAM_MIP_TIMLIM, 600.0);
        state.ResumeTiming();
        KXsolveMIP(e.model, &status);
        state.PauseTiming();
        run = korva_bench::mip_counts(e.model);
        KXgetInfo(e.model, KX_DINFO_MIP_TIME_TO_BESTSOL, &t_best);
        state.ResumeTiming();
    }
    state.counters["nodes"] = run.nodes;
    state.counters["sim_iters"] = run.sim_iters;
    state.counters["iters_per_lp"] = run.lp_solves > 0 ? static_cast<double>(run.sim_iters) / run.lp_solves : 0;
    state.counters["extra_lps"] = run.lp_solves - run.nodes;
    state.counters["status"] = status;
    state.counters["at_optimum"] =
        std::isnan(opt) ? -1 : (std::fabs(run.objective - opt) <= 1e-6 * std::max(1.0, std::fabs(opt)) ? 1 : 0);
    state.counters["time_to_best"] = t_best;
}

/* Packing rows: binaries with coefficient 1 and right-hand side 1. */
std::vector<std::vector<int>> packing_rows(KXmodel model, int *ncols)
{
    int n = 0, m = 0, nnz = 0, sense = 1;
    double cst = 0;
    KXgetDimensions(model, &n, &m, nullptr, &nnz, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<double> c(n), b(m), val(nnz + 1), lo(n), up(n);
    std::vector<int> beg(n + 1), len(n), row(nnz + 1);
    std::vector<char> rt(m + 1), vt(n + 1);
    KXgetLPData(model, &sense, &cst, c.data(), b.data(), rt.data(), beg.data(), len.data(), val.data(), row.data(),
                lo.data(), up.data());
    KXgetVarType(model, vt.data());
    std::vector<std::vector<int>> rows(m);
    std::vector<char> ok(m, 1);
    for (int i = 0; i < m; ++i) ok[i] = b[i] == 1.0 && (rt[i] == 'L' || rt[i] == 'E');
    for (int j = 0; j < n; ++j)
        for (int t = beg[j]; t < beg[j] + len[j]; ++t) {
            const int i = row[t];
            if (!ok[i]) continue;
            if (val[t] != 1.0 || vt[j] != 'B') {
                ok[i] = 0;
                continue;
            }
            rows[i].push_back(j);
        }
    for (int i = 0; i < m; ++i)
        if (!ok[i]) rows[i].clear();
    *ncols = n;
    return rows;
}

void BM_ConflictGraph(benchmark::State &state)
{
    const std::string name = kGraphModels[state.range(0)];
    state.SetLabel(name);
    BenchModel e(miplib3_file(name));
    if (!e.model) {
        state.SkipWithError("model not readable");
        return;
    }
    int n = 0;
    const auto rows = packing_rows(e.model, &n);
    long edges = 0, bytes_before = 0, bytes_after = 0;
    double compact_ms = 0;
    for (auto _ : state) {
        cgraph *g = cgraph_create(n, 0);
        if (!g) {
            state.SkipWithError("graph not created");
            return;
        }
        edges = 0;
        for (const auto &r : rows)
            for (size_t a = 0; a < r.size(); ++a)
                for (size_t c = a + 1; c < r.size(); ++c)
                    if (cgraph_add_edge(g, r[a], r[c], 1, 0) == 1) ++edges;
        bytes_before = (3L * (2L * g->max_edges + 1) + 2L * n) * 4;
        for (int j = 0; j < n; j += 3) cgraph_delete_vertex(g, j, 1);
        const auto t0 = std::chrono::steady_clock::now();
        cgraph_fit_current_size(g);
        compact_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        bytes_after = (3L * (2L * g->max_edges + 1) + 2L * n) * 4;
        cgraph_destroy(&g);
    }
    state.counters["edges"] = static_cast<double>(edges);
    state.counters["bytes_before"] = static_cast<double>(bytes_before);
    state.counters["bytes_after"] = static_cast<double>(bytes_after);
    state.counters["compact_ms"] = compact_ms;
}

}  // namespace

BENCHMARK(BM_BranchingSolve)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_ConflictGraph)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
