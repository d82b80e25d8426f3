// The MIP working data on the bench-class miplib3 models: construction of
// both records, full recomputation of the activity bounds, incremental
// change-and-undo updates, row and column classification, and tightening
// sweeps to a fixpoint.  Counters give the cost per nonzero.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "korva.h"
#include "mip/data/ipdata.h"
#include "mip/data/lpdata.h"

namespace {

const char *const kModels[] = {"air04", "cap6000", "fast0507", "mitre", "nw04", "rentacar"};

struct Source {
    KXenv env = nullptr;
    KXmodel model = nullptr;
    lpdata lp{};
    ipdata ip{};
    std::vector<double> lb, ub, rhs, work;
    std::vector<int> colmark, gubrow, cwork;
    bool ok = false;

    explicit Source(int which)
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        model = KXcreateModel(env, &err);
        const std::string path = std::string(KORVA_SHARED_DATA) + "/miplib3/" + kModels[which] + ".mps.gz";
        if (KXreadMPSFile(model, path.c_str(), 1) != 0) return;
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
        KXdeleteModel(&model);
        KXdeleteEnv(&env);
    }
    void label(benchmark::State &state, int which, double per_iter_nnz)
    {
        state.SetLabel(kModels[which]);
        state.counters["nnz"] = lp.nnz;
        state.counters["ns_per_nnz"] =
            benchmark::Counter(per_iter_nnz * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    }
};

void BM_Build(benchmark::State &state)
{
    const int which = static_cast<int>(state.range(0));
    Source s(which);
    if (!s.ok) return state.SkipWithError("read failed");
    for (auto _ : state) {
        lpdata lp;
        ipdata ip;
        lpdata_allocate(s.model, 1, 1, &lp, 0, 0, 1e-10, 0, 0, 1);
        ipdata_allocate(s.model, &lp, 1, 0, 0, &ip, 1e-10, 1e-6, 0, nullptr);
        ipdata_delete(&ip);
        lpdata_delete(&lp);
    }
    s.label(state, which, s.lp.nnz);
}
BENCHMARK(BM_Build)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_RowBounds(benchmark::State &state)
{
    const int which = static_cast<int>(state.range(0));
    Source s(which);
    if (!s.ok) return state.SkipWithError("read failed");
    for (auto _ : state) lpdata_setup_rowbounds(&s.lp, s.model, s.work.data(), 0, s.ip.col2int, s.ip.ilb, s.ip.iub);
    s.label(state, which, s.lp.nnz);
}
BENCHMARK(BM_RowBounds)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

/* Random change of one integer upper bound and its undo. */
void BM_UpdateChangeUndo(benchmark::State &state)
{
    const int which = static_cast<int>(state.range(0));
    Source s(which);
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
    state.SetLabel(kModels[which]);
    state.counters["updates_per_s"] = benchmark::Counter(2.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_UpdateChangeUndo)->DenseRange(0, 5);

void BM_Classify(benchmark::State &state)
{
    const int which = static_cast<int>(state.range(0));
    Source s(which);
    if (!s.ok) return state.SkipWithError("read failed");
    for (auto _ : state) {
        int ng = 0, mg = 0, inf = 0;
        lpdata_rowcla(&s.lp, s.model, s.lp.rclass, s.lp.rtype_chr, &ng, &mg, 1e-7, 1e-10, 0, s.ip.col2int, s.ip.ilb,
                      s.ip.iub, s.ip.nint, s.colmark.data(), &inf, s.lb.data(), s.ub.data(), s.rhs.data(), 0,
                      s.work.data(), s.gubrow.data());
        lpdata_colcla(s.model, &s.lp, s.lp.colcla, s.lp.rclass, s.ip.col2int, nullptr, s.lb.data(), s.ub.data(),
                      nullptr, s.rhs.data(), s.cwork.data(), 0, 0);
    }
    s.label(state, which, s.lp.nnz);
}
BENCHMARK(BM_Classify)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_TightenToFixpoint(benchmark::State &state)
{
    const int which = static_cast<int>(state.range(0));
    int sweeps = 0;
    std::unique_ptr<Source> src;
    std::vector<int> ilb, iub;
    for (auto _ : state) {
        state.PauseTiming();
        src.reset();
        src = std::make_unique<Source>(which);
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
    src.reset();
    state.SetLabel(kModels[which]);
    state.counters["sweeps"] = sweeps;
}
BENCHMARK(BM_TightenToFixpoint)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
