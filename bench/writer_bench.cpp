// Model writers: a generated model with 1e6 nonzeros (and its double) and
// the largest netlib models written as KVT, free MPS, MURVO and MPX, with
// megabytes per second and nanoseconds per nonzero; the framed report and
// the plain solution file of a solved LP with 1e6 columns, in lines per
// second.  When glpsol is on the path, its LP writer on the same MPS file
// (read included) is timed beside as a peer figure (glpsol_s).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "io/solution_files.h"
#include "korva.h"

namespace {

std::string tmp(const std::string &name) { return "/tmp/korva_writer_bench_" + std::to_string(getpid()) + "_" + name; }

double file_mb(const std::string &path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<double>(st.st_size) / 1e6 : 0.0;
}

/* nnz nonzeros over nnz columns in rows of ten terms, as free MPS. */
std::string generated_mps(int nnz)
{
    const int rows = nnz / 10;
    std::string s = "NAME gen\nROWS\n N obj\n";
    for (int i = 0; i < rows; ++i) s += " G r" + std::to_string(i) + "\n";
    s += "COLUMNS\n";
    for (int j = 0; j < nnz; ++j)
        s += " x" + std::to_string(j) + " obj " + std::to_string(1 + j % 7) + " r" + std::to_string(j / 10) + " " +
             std::to_string(1 + j % 10) + "\n";
    s += "RHS\n";
    for (int i = 0; i < rows; ++i) s += " rhs r" + std::to_string(i) + " 1\n";
    s += "ENDATA\n";
    return s;
}

/* Path of the model file: a netlib file, or a generated one written once. */
std::string model_file(const std::string &name)
{
    if (name.rfind("gen", 0) != 0) return std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz";
    const std::string path = tmp(name + ".mps");
    if (file_mb(path) == 0.0) {
        const std::string text = generated_mps(name == "gen1e6" ? 1000000 : 2000000);
        FILE *f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return path;
}

double glpsol_seconds(const std::string &mps)
{
    if (std::system("command -v glpsol >/dev/null 2>&1") != 0) return 0.0;
    const std::string cmd = "glpsol --freemps " + mps + " --check --wlp " + tmp("peer.lp") + " >/dev/null 2>&1";
    const auto t = std::chrono::steady_clock::now();
    if (std::system(cmd.c_str()) != 0) return 0.0;
    std::remove(tmp("peer.lp").c_str());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

/* Writer kinds: 0 KVT, 1 free MPS, 2 MURVO, 3 MPX. */
int write(KXmodel m, int kind, const std::string &path)
{
    switch (kind) {
    case 0: return KXwriteKORVAFile(m, path.c_str());
    case 1: return KXwriteMPSFile(m, path.c_str(), 0);
    case 2: return KXwriteMURVOFile(m, path.c_str());
    default: return KXwriteMPXFile(m, path.c_str(), 0);
    }
}

void BM_Write(benchmark::State &state, const char *name, int kind)
{
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXmodel m = KXcreateModel(env, &err);
    KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 0);
    const std::string file = model_file(name);
    if (KXreadMPSFile(m, file.c_str(), file.rfind(".gz") == std::string::npos ? 0 : 1) != 0) {
        state.SkipWithError("model not read");
        KXdeleteModel(&m);
        KXdeleteEnv(&env);
        return;
    }
    int n = 0, rows = 0, nnz = 0;
    KXgetDimensions(m, &n, &rows, nullptr, &nnz, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    const std::string out = tmp(std::string(name) + ".out" + std::to_string(kind));
    int rc = 0;
    for (auto _ : state) rc = write(m, kind, out);
    if (rc != 0) state.SkipWithError("writer failed");
    const double mb = file_mb(out);
    state.counters["MB_per_s"] = benchmark::Counter(mb, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["ns_per_nnz"] =
        benchmark::Counter((nnz > 0 ? nnz : 1) / 1e9, benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
    if (kind == 1) state.counters["glpsol_s"] = glpsol_seconds(file);
    std::remove(out.c_str());
    KXdeleteModel(&m);
    KXdeleteEnv(&env);
}

/* A solved LP with 1e6 columns and 10 rows: min sum of x, each row the sum
 * of a tenth of the columns at least 1. */
void BM_SolutionFiles(benchmark::State &state, int report)
{
    const int n = 1000000, rows = 10;
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXmodel m = KXcreateModel(env, &err);
    KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 0);
    const std::string types(rows, 'G');
    std::vector<double> c(n), lo(n, 0.0), up(n, 1e30), a(n, 1.0), b(rows, 1.0);
    std::vector<int> beg(n + 1), ndx(n);
    for (int j = 0; j < n; ++j) {
        c[j] = 1.0 + j % 5;
        beg[j] = j;
        ndx[j] = j % rows;
    }
    beg[n] = n;
    KXloadLPData(m, rows, n, 1, 0.0, c.data(), b.data(), types.c_str(), n, beg.data(), nullptr, a.data(), ndx.data(),
                 lo.data(), up.data());
    int status = 0;
    KXoptimize(m, KX_METHOD_FREE, &status);
    const std::string out = tmp(report ? "report.txt" : "plain.sol");
    int rc = 0;
    for (auto _ : state) rc = report ? KXwriteSolutionReport(m, out.c_str(), 0) : KXxriteSolutionReport(m, out.c_str());
    if (rc != 0) state.SkipWithError("writer failed");
    state.counters["lines_per_s"] =
        benchmark::Counter(static_cast<double>(n + rows), benchmark::Counter::kIsIterationInvariantRate);
    std::remove(out.c_str());
    KXdeleteModel(&m);
    KXdeleteEnv(&env);
}

} // namespace

#define KORVA_WRITER_BENCH(model)                                                                                 \
    BENCHMARK_CAPTURE(BM_Write, model##_kvt, #model, 0)->Unit(benchmark::kMillisecond)->Iterations(1);            \
    BENCHMARK_CAPTURE(BM_Write, model##_mps, #model, 1)->Unit(benchmark::kMillisecond)->Iterations(1);            \
    BENCHMARK_CAPTURE(BM_Write, model##_murvo, #model, 2)->Unit(benchmark::kMillisecond)->Iterations(1);          \
    BENCHMARK_CAPTURE(BM_Write, model##_mpx, #model, 3)->Unit(benchmark::kMillisecond)->Iterations(1)

KORVA_WRITER_BENCH(gen1e6);
KORVA_WRITER_BENCH(gen2e6);
KORVA_WRITER_BENCH(dfl001);
KORVA_WRITER_BENCH(fit2d);
BENCHMARK_CAPTURE(BM_Write, maros_r7_kvt, "maros-r7", 0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Write, maros_r7_mps, "maros-r7", 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Write, maros_r7_murvo, "maros-r7", 2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Write, maros_r7_mpx, "maros-r7", 3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SolutionFiles, report_1e6, 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SolutionFiles, plain_1e6, 0)->Unit(benchmark::kMillisecond)->Iterations(1);
