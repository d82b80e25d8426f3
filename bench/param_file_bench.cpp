// Reading a parameter file of 2,000 lines into an environment and a model.
#include "env/params/param_catalogue.h"
#include "korva.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

/* Comment lines and one commented-out setting per catalogue row, padded to
 * exactly 2,000 lines; a few active settings at the end. */
std::string write_file() {
    std::string path = "/tmp/kx_parfile_bench_" + std::to_string(::getpid()) + ".par";
    FILE *f = std::fopen(path.c_str(), "w");
    int lines = 0;
    for (int i = 0; i < KXI_NPARAMS && parlist[i].xxx_szid != nullptr && lines < 1990; i++) {
        std::fprintf(f, "! %s\n!%-42s = 0\n\n", parlist[i].xxx_szid, parlist[i].xxx_szid);
        lines += 3;
    }
    while (lines < 1997) {
        std::fprintf(f, "!\n");
        lines++;
    }
    std::fprintf(f, "KX_IPARAM_LP_SCALE = 1\nKX_DPARAM_SOLVER_FEASTOL = 1e-7\nKX_IPARAM_SPLEX_REFACFRQ = 100\n");
    std::fclose(f);
    return path;
}

void BM_ReadEnvParameterFile(benchmark::State &state) {
    const std::string path = write_file();
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(KXreadEnvParameter(env, path.c_str()));
    KXdeleteEnv(&env);
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_ReadEnvParameterFile);

void BM_ReadModelParameterFile(benchmark::State &state) {
    const std::string path = write_file();
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXmodel model = KXcreateModel(env, &err);
    for (auto _ : state) benchmark::DoNotOptimize(KXreadModelParameter(model, path.c_str()));
    KXdeleteModel(&model);
    KXdeleteEnv(&env);
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_ReadModelParameterFile);

} // namespace
