// The MIP working data on the bench-class miplib3 models and on a block copy
// of each (ten copies of the model side by side, no entry linking them):
// construction of both records with its peak memory, full recomputation of
// the activity bounds, incremental change-and-undo updates and their drift against
// a full recomputation, integrality tests, row and column
// classification, and tightening sweeps to a fixpoint.  Counters give the
// cost per nonzero, so a model and its copy compare directly.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_model.h"
#include "korva.h"
#include "mip/data/ipdata.h"
#include "mip/data/lpdata.h"

namespace {

const char *const kModels[] = {"air04", "cap6000", "fast0507", "mitre", "nw04", "rentacar"};
constexpr int kCopies = 10;

/* Resident-set figures of this process in bytes (0 when unknown). */
long long proc_status_kb(const char *key)
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long long v = 0;
    const size_t kl = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, kl) == 0) {
            v = std::atoll(line + kl);
            break;
        }
    std::fclose(f);
    return v * 1024;
}

/* Resets the peak resident set to the current one; false when the kernel
 * does not allow it. */
bool reset_peak_rss()
{
    FILE *f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

struct Source : korva_bench::BenchModel {
    lpdata lp{};
    ipdata ip{};
    std::vector<double> lb, ub, rhs, work;
    std::vector<int> colmark, gubrow, cwork;
    std::string name;
    bool ok = false;

    /* Model `which`, alone or as a block copy of kCopies (args: which, copies). */
    explicit Source(const benchmark::State &state) : Source(static_cast<int>(state.range(0)),
                                                            static_cast<int>(state.range(1))) {}
    Source(int which, int copies) : BenchModel(korva_bench::miplib3_file(kModels[which]), {.copies = copies})
    {
        name = kModels[which];
        if (copies > 1) name += "x" + std::to_string(copies);
        if (!model) return;
        if (lpdata_allocate(model, 1, 1, &lp, 0, 0, 1e-10, 0, 0, 1) != 0) return;
        if (ipdata_allocate(model, &lp, 1, 0, 0, &ip, 1e-10, 1e-6, 0, nullptr) != 0) return;
        lb.assign(lp.lb0, lp.lb0 + lp.n);
        ub.assign(lp.ub0, lp.ub0 + lp.n);
        rhs.assign(lp.rhs0, lp.rhs0 + lp.m);
        work.assign(2 * lp.n + lp.m, 0.0);
        colmark.assign(lp.n, 0);
        gubrow.assign(lp.n, 0);
        cwork.assign(2 * lp.n, 0);
        ok = lpdata_setup_rowbounds(&lp, model, work.data(), 0, ip.col2int, ip.ilb, ip.iub) == 1;
    }
    ~Source()
    {
        ipdata_delete(&ip);
        lpdata_delete(&lp);
    }
    void label(benchmark::State &state, double per_iter_nnz)
    {
        state.SetLabel(name);
        state.counters["nnz"] = lp.nnz;
        state.counters["ns_per_nnz"] =
            benchmark::Counter(per_iter_nnz * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    }
};

void model_args(benchmark::internal::Benchmark *b)
{
    for (int w = 0; w < 6; ++w)
        for (int copies : {1, kCopies}) b->Args({w, copies});
}

/* Peak memory of one construction of both records, measured once outside the
 * timed loop: the rise of the peak resident set over the resident set before
 * it, after the allocator has returned its free memory. */
double build_peak_bytes(KXmodel model)
{
    malloc_trim(0);
    if (!reset_peak_rss()) return -1.0;
    const long long before = proc_status_kb("VmRSS:");
    lpdata lp{};
    ipdata ip{};
    lpdata_allocate(model, 1, 1, &lp, 0, 0, 1e-10, 0, 0, 1);
    ipdata_allocate(model, &lp, 1, 0, 0, &ip, 1e-10, 1e-6, 0, nullptr);
    const long long peak = proc_status_kb("VmHWM:");
    ipdata_delete(&ip);
    lpdata_delete(&lp);
    return static_cast<double>(peak - before);
}

void BM_Build(benchmark::State &state)
{
    Source s(state);
    if (!s.ok) return state.SkipWithError("read failed");
    const double peak = build_peak_bytes(s.model);
    for (auto _ : state) {
        lpdata lp;
        ipdata ip;
        lpdata_allocate(s.model, 1, 1, &lp, 0, 0, 1e-10, 0, 0, 1);
        ipdata_allocate(s.model, &lp, 1, 0, 0, &ip, 1e-10, 1e-6, 0, nullptr);
        ipdata_delete(&ip);
        lpdata_delete(&lp);
    }
    s.label(state, s.lp.nnz);
    state.counters["peak_bytes_per_nnz"] = peak < 0 ? -1.0 : peak / s.lp.nnz;
}
BENCHMARK(BM_Build)->Apply(model_args)->Unit(benchmark::kMillisecond);

void BM_RowBounds(benchmark::State &state)
{
    Source s(state);
    if (!s.ok) return state.SkipWithError("read failed");
    for (auto _ : state) lpdata_setup_rowbounds(&s.lp, s.model, s.work.data(), 0, s.ip.col2int, s.ip.ilb, s.ip.iub);
    s.label(state, s.lp.nnz);
}
BENCHMARK(BM_RowBounds)->Apply(model_args)->Unit(benchmark::kMicrosecond);

/* Random change of one integer upper bound and its undo. */
void BM_UpdateChangeUndo(benchmark::State &state)
{
    Source s(state);
    if (!s.ok || s.ip.nint == 0) return state.SkipWithError("no integer column");
    std::mt19937 rng(1);
    for (auto _ : state) {
        const int e = static_cast<int>(rng() % static_cast<unsigned>(s.ip.nint));
        const int j = s.ip.intcol[e];
        const int old = s.ip.iub[e];
        const int lo = s.ip.ilb[e];
        if (old <= lo) continue;
        lpdata_update_row_ubound(&s.lp, j, old, lo);
        lpdata_update_row_ubound(&s.lp, j, lo, old);
    }
    state.SetLabel(s.name);
    state.counters["updates_per_s"] = benchmark::Counter(2.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_UpdateChangeUndo)->Apply(model_args);

/* Drift of the incremental updates: 10^6 random integer upper-bound moves
 * (the integer bounds follow them), then the largest difference between the
 * kept residuals and a full recomputation over the rows not marked stale,
 * relative to max(1, |residual|). */
void BM_UpdateDrift(benchmark::State &state)
{
    Source s(state);
    if (!s.ok || s.ip.nint == 0) return state.SkipWithError("no integer column");
    const int m = s.lp.m;
    double drift = 0.0;
    for (auto _ : state) {
        std::mt19937 rng(7);
        const std::vector<int> iub0(s.ip.iub, s.ip.iub + s.ip.nint);
        for (int step = 0; step < 1000000; ++step) {
            const int e = static_cast<int>(rng() % static_cast<unsigned>(s.ip.nint));
            const int lo = s.ip.ilb[e], top = iub0[e];
            if (top <= lo || top >= LPD_INT_UB_INF) continue;
            const int v = lo + static_cast<int>(rng() % static_cast<unsigned>(top - lo + 1));
            lpdata_update_row_ubound(&s.lp, s.ip.intcol[e], s.ip.iub[e], v);
            s.ip.iub[e] = v;
        }
        state.PauseTiming();
        const std::vector<double> kmax(s.lp.rres_max, s.lp.rres_max + m), kmin(s.lp.rres_min, s.lp.rres_min + m);
        std::vector<int> stale(m);
        for (int i = 0; i < m; ++i) stale[i] = s.lp.rflag[i] & LPD_RF_UNSAFE;
        lpdata_setup_rowbounds(&s.lp, s.model, s.work.data(), 0, s.ip.col2int, s.ip.ilb, s.ip.iub);
        for (int i = 0; i < m; ++i) {
            if (stale[i]) continue;
            drift = std::max(drift, std::fabs(kmax[i] - s.lp.rres_max[i]) / std::max(1.0, std::fabs(s.lp.rres_max[i])));
            drift = std::max(drift, std::fabs(kmin[i] - s.lp.rres_min[i]) / std::max(1.0, std::fabs(s.lp.rres_min[i])));
        }
        std::copy(iub0.begin(), iub0.end(), s.ip.iub);
        lpdata_setup_rowbounds(&s.lp, s.model, s.work.data(), 0, s.ip.col2int, s.ip.ilb, s.ip.iub);
        state.ResumeTiming();
    }
    state.SetLabel(s.name);
    state.counters["max_rel_drift"] = drift;
}
BENCHMARK(BM_UpdateDrift)->Apply(model_args)->Iterations(1)->Unit(benchmark::kMillisecond);

/* Integrality tests over an integral point (every entity checked) and the
 * violation list over a point with every third entity moved by 0.3. */
void BM_Integrality(benchmark::State &state)
{
    Source s(state);
    if (!s.ok || s.ip.nint == 0) return state.SkipWithError("no integer column");
    std::vector<double> x(s.lp.n, 0.0), y;
    for (int e = 0; e < s.ip.nint; ++e) {
        const int lo = s.ip.ilb[e];
        x[s.ip.intcol[e]] = lo > LPD_INT_LB_INF ? lo : 0.0;
    }
    y = x;
    for (int e = 0; e < s.ip.nint; e += 3) {
        const int j = s.ip.intcol[e];
        if (s.ip.iub[e] > s.ip.ilb[e]) y[j] += 0.3;
    }
    std::vector<int> list(s.ip.nint + 1);
    for (auto _ : state) {
        double viosum = 0.0;
        int nweak = 0, nfixvio = 0;
        benchmark::DoNotOptimize(ipdata_is_x_int(&s.ip, x.data(), &viosum, 1e-6, 0.0));
        benchmark::DoNotOptimize(ipdata_x_vio_list(&s.ip, y.data(), list.data(), &nweak, &nfixvio, 1e-6, 0.0));
    }
    state.SetLabel(s.name);
    state.counters["ns_per_entity"] = benchmark::Counter(
        2.0 * s.ip.nint * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Integrality)->Apply(model_args)->Unit(benchmark::kMicrosecond);

void BM_Classify(benchmark::State &state)
{
    Source s(state);
    if (!s.ok) return state.SkipWithError("read failed");
    for (auto _ : state) {
        int ng = 0, mg = 0, inf = 0;
        lpdata_rowcla(&s.lp, s.model, s.lp.rclass, s.lp.rtype_chr, &ng, &mg, 1e-7, 1e-10, 0, s.ip.col2int, s.ip.ilb,
                      s.ip.iub, s.ip.nint, s.colmark.data(), &inf, s.lb.data(), s.ub.data(), s.rhs.data(), 0,
                      s.work.data(), s.gubrow.data());
        lpdata_colcla(s.model, &s.lp, s.lp.colcla, s.lp.rclass, s.ip.col2int, nullptr, s.lb.data(), s.ub.data(),
                      nullptr, s.rhs.data(), s.cwork.data(), 0, 0);
    }
    s.label(state, s.lp.nnz);
}
BENCHMARK(BM_Classify)->Apply(model_args)->Unit(benchmark::kMillisecond);

void BM_TightenToFixpoint(benchmark::State &state)
{
    const int which = static_cast<int>(state.range(0)), copies = static_cast<int>(state.range(1));
    int sweeps = 0;
    std::unique_ptr<Source> src;
    std::vector<int> ilb, iub;
    for (auto _ : state) {
        state.PauseTiming();
        src.reset();
        src = std::make_unique<Source>(which, copies);
        if (!src->ok) {
            state.SkipWithError("read failed");
            break;
        }
        Source &s = *src;
        ilb.assign(s.ip.ilb, s.ip.ilb + s.ip.nint);
        iub.assign(s.ip.iub, s.ip.iub + s.ip.nint);
        state.ResumeTiming();
        for (sweeps = 0; sweeps < 100; ++sweeps) {
            int nch = 0, nf = 0;
            const int a = lpdata_lp_tighing(&s.lp, s.lb.data(), s.ub.data(), s.rhs.data(), 0, s.ip.col2int, -1e30,
                                            1e30, 1e-6, 0, ilb.data(), iub.data(), 0, nullptr, nullptr, -1, &nch);
            const int b = lpdata_ip_tighing(&s.lp, s.model, s.ip.nint, 0, s.ip.intcol, 1e-6, -1e30, 1e30,
                                            s.ip.col2int, ilb.data(), iub.data(), s.rhs.data(), s.lb.data(),
                                            s.ub.data(), s.work.data(), nullptr, nullptr, &nf, 1, 0);
            if (a <= 0 && b <= 0) break;
        }
    }
    state.SetLabel(src ? src->name : kModels[which]);
    src.reset();
    state.counters["sweeps"] = sweeps;
    state.counters["s_per_sweep"] = benchmark::Counter(
        sweeps + 1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TightenToFixpoint)->Apply(model_args)->Unit(benchmark::kMillisecond);

}  // namespace
