// MPS files: reading and writing the largest netlib models and a generated
// model of about a million nonzeros, plain and gzip-compressed; name table
// probes per look-up.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "env/memory.h"
#include "io/hash_table.h"
#include "korva.h"
#include "model/model.h"

namespace {

const char *kNetlib[] = {"fit2d", "maros-r7", "dfl001"};

std::string tmp_path(const std::string &name) { return "/tmp/korva_mps_bench_" + std::to_string(getpid()) + "_" + name; }

long file_bytes(const std::string &path) {
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    std::fseek(f, 0, SEEK_END);
    const long n = std::ftell(f);
    std::fclose(f);
    return n;
}

/* A free-form model: n columns of k entries over m rows, written once. */
std::string generated(int n, bool gz) {
    const std::string path = tmp_path("gen_" + std::to_string(n) + (gz ? ".mps.gz" : ".mps"));
    if (file_bytes(path) > 0) return path;
    const int m = n / 2, k = 10;
    std::string text = "NAME gen\nROWS\n N obj\n";
    for (int i = 0; i < m; ++i) text += " L R" + std::to_string(i) + "\n";
    text += "COLUMNS\n";
    unsigned s = 7;
    for (int j = 0; j < n; ++j)
        for (int t = 0; t < k; ++t) {
            s = s * 1103515245u + 12345u;
            text += " C" + std::to_string(j) + " R" + std::to_string((s >> 8) % static_cast<unsigned>(m)) + " " +
                    std::to_string(1 + t % 5) + "\n";
        }
    text += "RHS\n";
    for (int i = 0; i < m; ++i) text += " rhs R" + std::to_string(i) + " 1\n";
    text += "ENDATA\n";
    if (gz) {
        gzFile f = gzopen(path.c_str(), "wb");
        gzwrite(f, text.data(), static_cast<unsigned>(text.size()));
        gzclose(f);
    } else {
        FILE *f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return path;
}

void read_loop(benchmark::State &state, const std::string &path, int type, long textBytes) {
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    int lines = 0;
    for (auto _ : state) {
        KXmodel m = KXcreateModel(env, &err);
        if (KXreadMPSFile(m, path.c_str(), type) != 0) state.SkipWithError("read failed");
        lines = m->n_nonz; /* entries stand in for lines in the rate below */
        KXdeleteModel(&m);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * textBytes);
    state.counters["entries/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
    KXdeleteEnv(&env);
}

long text_bytes(const std::string &path) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return 0;
    char buf[1 << 16];
    long total = 0;
    int n;
    while ((n = gzread(f, buf, sizeof(buf))) > 0) total += n;
    gzclose(f);
    return total;
}

void BM_ReadNetlib(benchmark::State &state) {
    const std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/" + kNetlib[state.range(0)] + ".mps.gz";
    state.SetLabel(kNetlib[state.range(0)]);
    read_loop(state, path, 1, text_bytes(path));
}
BENCHMARK(BM_ReadNetlib)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_WriteNetlib(benchmark::State &state) {
    const std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/" + kNetlib[state.range(0)] + ".mps.gz";
    const int form = static_cast<int>(state.range(1));
    state.SetLabel(std::string(kNetlib[state.range(0)]) + (form == 0 ? " free" : " fixed"));
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    KXmodel m = KXcreateModel(env, &err);
    KXreadMPSFile(m, path.c_str(), 1);
    const std::string out = tmp_path("out.mps");
    for (auto _ : state)
        if (KXwriteMPSFile(m, out.c_str(), form) != 0) state.SkipWithError("write failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * file_bytes(out));
    std::remove(out.c_str());
    KXdeleteModel(&m);
    KXdeleteEnv(&env);
}
BENCHMARK(BM_WriteNetlib)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

/* Generated models of 0.5 and 1 million entries: the time should double. */
void BM_ReadGenerated(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    const bool gz = state.range(1) != 0;
    const std::string path = generated(n, gz);
    state.SetLabel(gz ? "gzip" : "plain");
    read_loop(state, path, 0, gz ? text_bytes(path) : file_bytes(path));
}
BENCHMARK(BM_ReadGenerated)->ArgsProduct({{50000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);

/* Probes per look-up of a table sized for its names. */
void BM_HashLookups(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    HashTable t;
    KXclearHashTable(&t);
    char **names = nullptr;
    char *pool = nullptr;
    HashTable_Initialize(&t, &names, &pool, static_cast<unsigned>(n));
    char buf[32];
    for (int k = 0; k < n; ++k) {
        std::snprintf(buf, sizeof(buf), "C%07d", k);
        HashTable_Insert(&t, buf, k, &names, &pool);
    }
    const int before = t.probes;
    int64_t lookups = 0;
    for (auto _ : state)
        for (int k = 0; k < n; ++k) {
            std::snprintf(buf, sizeof(buf), "C%07d", k);
            benchmark::DoNotOptimize(HashTable_Lookup(&t, buf, nullptr));
            ++lookups;
        }
    state.counters["probes/lookup"] = static_cast<double>(t.probes - before) / static_cast<double>(lookups);
    HashTable_Delete(&t);
    KXI_Free(&names);
    KXI_Free(&pool);
}
BENCHMARK(BM_HashLookups)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
