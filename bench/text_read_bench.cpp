// Text readers: LP-format text of generated models with 1e5 and 1e6
// nonzeros (as many distinct column names), plain and gzip, against the MPS
// reader on the same model; nanoseconds per nonzero, bytes per second, the
// doubled file (the time should about double), and probes per name look-up
// in a name table sized as the readers size it.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "io/text_build.h"
#include "korva.h"
#include "model/model.h"

namespace {

std::string tmp(const std::string &name) { return "/tmp/korva_text_bench_" + std::to_string(getpid()) + "_" + name; }

void put(const std::string &path, const std::string &text, bool gz) {
    if (gz) {
        gzFile f = gzopen(path.c_str(), "wb");
        gzwrite(f, text.data(), static_cast<unsigned>(text.size()));
        gzclose(f);
        return;
    }
    FILE *f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

/* nnz nonzeros over nnz columns: every column once in the objective and
 * once in one of nnz / 10 rows of ten terms. */
struct Generated {
    std::string lp, mps;
};

Generated generate(int nnz) {
    Generated g;
    const int rows = nnz / 10;
    auto col = [](int j) { return "x" + std::to_string(j); };
    g.lp = "min\n";
    for (int j = 0; j < nnz; ++j) g.lp += " + " + std::to_string(1 + j % 7) + " " + col(j) + (j % 8 == 7 ? "\n" : "");
    g.lp += "\nst\n";
    for (int i = 0; i < rows; ++i) {
        g.lp += "r" + std::to_string(i) + ":";
        for (int t = 0; t < 10; ++t) g.lp += " + " + std::to_string(1 + t) + " " + col(i * 10 + t);
        g.lp += " >= 1\n";
    }
    g.lp += "end\n";
    g.mps = "NAME gen\nROWS\n N obj\n";
    for (int i = 0; i < rows; ++i) g.mps += " G r" + std::to_string(i) + "\n";
    g.mps += "COLUMNS\n";
    for (int j = 0; j < nnz; ++j)
        g.mps += " " + col(j) + " obj " + std::to_string(1 + j % 7) + " r" + std::to_string(j / 10) + " " +
                 std::to_string(1 + j % 10) + "\n";
    g.mps += "RHS\n";
    for (int i = 0; i < rows; ++i) g.mps += " rhs r" + std::to_string(i) + " 1\n";
    g.mps += "ENDATA\n";
    return g;
}

const Generated &model(int nnz) {
    static Generated small = generate(100000), large = generate(1000000), doubled = generate(2000000);
    return nnz == 100000 ? small : nnz == 1000000 ? large : doubled;
}

/* Arguments: nonzeros, form (0 LP text in memory, 1 LP file, 2 LP gzip
 * file, 3 MPS file). */
void BM_TextRead(benchmark::State &state) {
    const int nnz = static_cast<int>(state.range(0));
    const int form = static_cast<int>(state.range(1));
    const Generated &g = model(nnz);
    const std::string path = tmp(std::to_string(nnz) + (form == 3 ? ".mps" : form == 2 ? ".lp.gz" : ".lp"));
    if (form > 0) put(path, form == 3 ? g.mps : g.lp, form == 2);
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    for (auto _ : state) {
        KXmodel m = KXcreateModel(env, &err);
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 0);
        int rc;
        if (form == 0) rc = KXreadLPStream(m, g.lp.data(), static_cast<int>(g.lp.size()));
        else if (form == 3) rc = KXreadMPSFile(m, path.c_str(), 0);
        else rc = KXreadLPFile(m, path.c_str());
        if (rc != 0) state.SkipWithError("read failed");
        KXdeleteModel(&m);
    }
    const double bytes = static_cast<double>(form == 3 ? g.mps.size() : g.lp.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["ns/nonzero"] =
        benchmark::Counter(static_cast<double>(nnz) * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
    KXdeleteEnv(&env);
    if (form > 0) std::remove(path.c_str());
}
BENCHMARK(BM_TextRead)
    ->ArgsProduct({{100000, 1000000, 2000000}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/* Probes per look-up of a million names in the readers' name table. */
void BM_TextNameProbes(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    const long textBytes = static_cast<long>(model(n).lp.size());
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    double probes = 0;
    for (auto _ : state) {
        KXmodel m = KXcreateModel(env, &err);
        text_build_t ctx;
        kxi_text_begin(&ctx, m, static_cast<unsigned>(textBytes / 8));
        for (int j = 0; j < n; ++j) kxi_text_column(&ctx, ("x" + std::to_string(j)).c_str(), 1);
        probes = static_cast<double>(ctx.names->probes) / n;
        kxi_text_release(&ctx);
        KXdeleteModel(&m);
    }
    state.counters["probes/lookup"] = probes;
    KXdeleteEnv(&env);
}
BENCHMARK(BM_TextNameProbes)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
