// Sensitivity ranging against the solve it follows: for each kind the time
// of one ranging call divided by the time of the dual simplex solve, on
// larger netlib models.  When glpsol is on the path, its run time with
// --ranges divided by its time without is reported beside (glpsol_ratio).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "korva.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

std::string model_path(const char *name) { return std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz"; }

/* glpsol time with --ranges over time without; 0 when glpsol is absent. */
double glpsol_ratio(const char *name)
{
    if (std::system("command -v glpsol >/dev/null 2>&1") != 0) return 0.0;
    const std::string base = "glpsol --freemps " + model_path(name) + " >/dev/null 2>&1";
    const std::string ranged = "glpsol --freemps " + model_path(name) + " --ranges /dev/null >/dev/null 2>&1";
    Clock::time_point t = Clock::now();
    if (std::system(base.c_str()) != 0) return 0.0;
    const double plain = seconds_since(t);
    t = Clock::now();
    if (std::system(ranged.c_str()) != 0) return 0.0;
    return plain > 0 ? seconds_since(t) / plain : 0.0;
}

void BM_Ranging(benchmark::State &state, const char *name, int kind)
{
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXmodel m = KXcreateModel(env, &err);
    KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 0);
    KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, 0);
    if (KXreadMPSFile(m, model_path(name).c_str(), 1) != 0) {
        state.SkipWithError("model not readable");
        KXdeleteEnv(&env);
        return;
    }
    int n = 0, rows = 0, status = 0;
    KXgetInfo(m, KX_IINFO_NUM_VARS, &n);
    KXgetInfo(m, KX_IINFO_NUM_CONS, &rows);
    Clock::time_point t = Clock::now();
    KXoptimize(m, KX_METHOD_DSIMPLEX, &status);
    const double solve = seconds_since(t);
    if (status != 2) {
        state.SkipWithError("not optimal");
        KXdeleteEnv(&env);
        return;
    }
    std::vector<double> dec(static_cast<size_t>(n > rows ? n : rows)), inc(dec.size());
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        t = Clock::now();
        const int rc = kind == 0   ? KXgetConstraintRanges(m, dec.data(), inc.data())
                       : kind == 1 ? KXgetObjectiveRanges(m, dec.data(), inc.data())
                                   : KXgetBoundRanges(m, dec.data(), inc.data());
        total += seconds_since(t);
        ++runs;
        if (rc != 0) state.SkipWithError("ranging failed");
    }
    state.counters["solve_s"] = solve;
    state.counters["ratio"] = runs > 0 && solve > 0 ? total / runs / solve : 0.0;
    state.counters["glpsol_ratio"] = glpsol_ratio(name);
    KXfreeSolverMemory(m);
    KXdeleteModel(&m);
    KXdeleteEnv(&env);
}

const char *const kModels[] = {"25fv47", "finnis", "bnl1", "80bau3b", "greenbea"};
const char *const kKinds[] = {"constraint", "objective", "bound"};

int register_all()
{
    for (const char *name : kModels)
        for (int kind = 0; kind < 3; ++kind)
            benchmark::RegisterBenchmark((std::string("Ranging/") + kKinds[kind] + "/" + name).c_str(), BM_Ranging,
                                         name, kind)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    return 0;
}
const int registered = register_all();

} // namespace
