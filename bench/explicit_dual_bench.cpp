// The netlib LPs solved directly (KX_IPARAM_PROB_TO_SOLVE 1) and through
// their explicit dual (2): rows, columns, the automatic choice, the time and
// iterations of both roads, and CLP's dual simplex time when the clp program
// is on the path.  Every model of the manifest (ci and bench classes).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "korva.h"
#include "model/model.h"
#include "optimize/dual/dual.h"

namespace {

struct Entry {
    std::string name, file;
};

std::vector<Entry> netlib_models()
{
    std::vector<Entry> out;
    std::ifstream in(std::string(KORVA_SHARED_DATA) + "/MANIFEST.csv");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::string cur;
        bool quoted = false;
        for (char c : line) {
            if (c == '"') quoted = !quoted;
            else if (c == ',' && !quoted) {
                f.push_back(cur);
                cur.clear();
            } else cur += c;
        }
        f.push_back(cur);
        if (f.size() >= 4 && f[0] == "netlib" && f[3] == "LP") out.push_back({f[1], f[2]});
    }
    return out;
}

double clp_seconds(const std::string &path)
{
    static const bool have = std::system("command -v clp >/dev/null 2>&1") == 0;
    if (!have) return -1.0;
    const auto t0 = std::chrono::steady_clock::now();
    const std::string cmd = "clp " + path + " -dualsimplex >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return -1.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void solve_road(benchmark::State &state, const Entry &e)
{
    const std::string path = std::string(KORVA_SHARED_DATA) + "/" + e.file;
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    double secs[3] = {0, 0, 0}, iters[3] = {0, 0, 0};
    int rows = 0, cols = 0, choice = 0;
    for (auto _ : state) {
        for (int p : {1, 2}) {
            KXmodel m = KXcreateModel(env, &err);
            KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 0);
            if (KXreadMPSFile(m, path.c_str(), 1) != 0) {
                state.SkipWithError("unreadable model");
                KXdeleteModel(&m);
                break;
            }
            rows = m->n_cons;
            cols = m->n_vars;
            if (p == 1) {
                KXsetModelIntParameter(m, KX_IPARAM_PROB_TO_SOLVE, 0);
                choice = KXI_choose_orient(m, 0);
            }
            KXsetModelIntParameter(m, KX_IPARAM_PROB_TO_SOLVE, p);
            const auto t0 = std::chrono::steady_clock::now();
            (void)KXoptimize(m, 0, nullptr);
            secs[p] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            int it = 0;
            KXgetInfo(m, KX_IINFO_SIM_ITER, &it);
            iters[p] = it;
            KXdeleteModel(&m);
        }
    }
    state.counters["rows"] = rows;
    state.counters["cols"] = cols;
    state.counters["auto_dual"] = choice;
    state.counters["p1_secs"] = secs[1];
    state.counters["p1_iters"] = iters[1];
    state.counters["p2_secs"] = secs[2];
    state.counters["p2_iters"] = iters[2];
    state.counters["clp_dual_secs"] = clp_seconds(path);
    // the automatic road more than twice as slow as the other one
    const double chosen = choice ? secs[2] : secs[1], other = choice ? secs[1] : secs[2];
    state.counters["auto_2x_slower"] = chosen > 2.0 * other && chosen > 0.05 ? 1 : 0;
    KXdeleteEnv(&env);
}

const int registered = [] {
    for (const Entry &e : netlib_models())
        benchmark::RegisterBenchmark(("ExplicitDual/" + e.name).c_str(),
                                     [e](benchmark::State &s) { solve_road(s, e); })
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    return 0;
}();

}  // namespace
