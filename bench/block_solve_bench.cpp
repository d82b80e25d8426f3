// Block-decomposed solves on block-diagonal models stacked from netlib LPs
// (16 copies of finnis, 8 of recipe) at 1, 2, 4 and 8 threads: wall time
// and speed-up over one thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "korva.h"

namespace {

// A block-diagonal model of `copies` copies of one netlib LP.
KXmodel stacked(KXenv env, const std::string &name, int copies)
{
    int err = 0;
    KXmodel one = KXcreateModel(env, &err);
    const std::string path = std::string(KORVA_SHARED_DATA) + "/netlib/" + name + ".mps.gz";
    if (KXreadMPSFile(one, path.c_str(), 1) != 0) {
        KXdeleteModel(&one);
        return nullptr;
    }
    int n = 0, m = 0, nz = 0, sense = 1;
    double k = 0;
    KXgetInfo(one, KX_IINFO_NUM_VARS, &n);
    KXgetInfo(one, KX_IINFO_NUM_CONS, &m);
    KXgetInfo(one, KX_IINFO_NUM_NONZ, &nz);
    std::vector<double> c(n), b(m), l(n), u(n), a(nz);
    std::vector<char> type(m + 1);
    std::vector<int> beg(n + 1), len(n), row(nz);
    KXgetLPData(one, &sense, &k, c.data(), b.data(), type.data(), beg.data(), len.data(), a.data(), row.data(),
                l.data(), u.data());
    KXdeleteModel(&one);
    std::vector<double> C, B, L, U, A;
    std::vector<int> BEG, ROW;
    std::string T;
    for (int t = 0; t < copies; ++t) {
        for (int j = 0; j < n; ++j) {
            BEG.push_back(static_cast<int>(ROW.size()));
            for (int p = beg[j]; p < beg[j] + len[j]; ++p) {
                ROW.push_back(row[p] + t * m);
                A.push_back(a[p]);
            }
        }
        C.insert(C.end(), c.begin(), c.end());
        L.insert(L.end(), l.begin(), l.end());
        U.insert(U.end(), u.begin(), u.end());
        B.insert(B.end(), b.begin(), b.end());
        T.append(type.data(), static_cast<size_t>(m));
    }
    BEG.push_back(static_cast<int>(ROW.size()));
    KXmodel s = KXcreateModel(env, &err);
    KXloadLPData(s, copies * m, copies * n, sense, copies * k, C.data(), B.data(), T.c_str(),
                 static_cast<int>(A.size()), BEG.data(), nullptr, A.data(), ROW.data(), L.data(), U.data());
    return s;
}

std::map<std::string, double> g_one_thread;

void decomposed(benchmark::State &state, const std::string &name, int copies)
{
    const int threads = static_cast<int>(state.range(0));
    int err = 0;
    KXenv env = KXcreateEnv(&err, nullptr);
    double secs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        KXmodel m = stacked(env, name, copies);
        if (!m) {
            state.SkipWithError("unreadable model");
            break;
        }
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, 0);
        KXsetModelIntParameter(m, KX_IPARAM_DECOMPOSITION_TYPE, 2);
        KXsetModelIntParameter(m, KX_IPARAM_NUM_THREADS, threads);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        (void)KXoptimize(m, 0, nullptr);
        secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        KXdeleteModel(&m);
        state.ResumeTiming();
    }
    const std::string key = name + std::to_string(copies);
    if (threads == 1) g_one_thread[key] = secs;
    state.counters["wall_secs"] = secs;
    state.counters["speedup"] = g_one_thread.count(key) && secs > 0 ? g_one_thread[key] / secs : 0.0;
    KXdeleteEnv(&env);
}

void finnis16(benchmark::State &s) { decomposed(s, "finnis", 16); }
void recipe8(benchmark::State &s) { decomposed(s, "recipe", 8); }

BENCHMARK(finnis16)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(recipe8)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
