// The postsolve stack and the MIP presolve toolkit: pushes and replays of
// generated stacks of mixed records (10^5, 10^6, 2*10^6), with the number of
// growth reallocations and the allocations made by replays; and a sweep of
// the toolkit's reductions (classification, doubletons, singleton columns,
// row checks, compaction) to a fixpoint on bench-class miplib3 models, with
// the time per family, what it removed and the stack it left.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench_model.h"
#include "env/memory.h"
#include "korva.h"
#include "presolve/mip/toolkit.h"

namespace {

/* Mixed records: fixed reals and ints, scale-shifts, scales, eliminations
 * over three columns. */
int push_mixed(poststack *s, int records, int ncols, int *grows)
{
    int cap = s->icap;
    for (int r = 0; r < records; ++r) {
        const int j = r % ncols;
        int ok = 1;
        switch (r % 5) {
        case 0: ok = store_post_fixed_real(s, j, 0.5); break;
        case 1: ok = store_post_fixed_int(s, j, 1); break;
        case 2: ok = store_post_mul_bound_move(j, s, 1.0, -1.0); break;
        case 3: ok = store_post_bound_mul(j, s, 2.0); break;
        default: {
            int *ip = nullptr;
            double *rp = nullptr;
            ok = post_reserve_record(s, 7, 7, &ip, &rp);
            if (ok) {
                for (int q = 0; q < 3; ++q) ip[q] = (j + q + 1) % ncols, rp[q] = 1.0;
                ip[3] = 3, ip[4] = 0, ip[5] = j, ip[6] = POST_ELIM_ROW;
                rp[3] = 2.0, rp[4] = 4.0, rp[5] = -1e30, rp[6] = 1e30;
            }
        }
        }
        if (!ok) return 0;
        if (s->icap != cap) ++*grows, cap = s->icap;
    }
    return 1;
}

void BM_PostStackPush(benchmark::State &state)
{
    const int records = static_cast<int>(state.range(0));
    int grows = 0;
    for (auto _ : state) {
        poststack s{};
        allocate_poststack(&s, 0);
        grows = 0;
        if (!push_mixed(&s, records, 1000, &grows)) state.SkipWithError("push failed");
        benchmark::DoNotOptimize(s.istack);
        deallocate_poststack(&s);
    }
    state.counters["pushes/s"] = benchmark::Counter(static_cast<double>(records) * state.iterations(),
                                                    benchmark::Counter::kIsRate);
    state.counters["grow reallocs"] = grows;
}

void BM_PostStackReplay(benchmark::State &state)
{
    const int records = static_cast<int>(state.range(0));
    const int ncols = 1000;
    poststack s{};
    allocate_poststack(&s, 0);
    int grows = 0;
    push_mixed(&s, records, ncols, &grows);
    s.ncols = s.nred = ncols;
    s.table = POST_TABLE_MIP;
    std::vector<double> x(ncols, 0.25);
    double allocs = 0.0;
    for (auto _ : state) {
#if defined(KORVA_TEST_HOOKS)
        kxi_test_fail_alloc_from(0);
#endif
        int err = 0;
        mip_undo_pre_stack(&s, nullptr, x.data(), x.data(), &err);
        if (err) state.SkipWithError("replay failed");
#if defined(KORVA_TEST_HOOKS)
        allocs = static_cast<double>(kxi_test_alloc_count());
#endif
        benchmark::DoNotOptimize(x.data());
    }
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records) * state.iterations(),
                                                     benchmark::Counter::kIsRate);
    state.counters["allocs per replay"] = allocs;
    deallocate_poststack(&s);
}

BENCHMARK(BM_PostStackPush)->Arg(100000)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostStackReplay)->Arg(100000)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond);

/* Working data of one presolve run over a model (as the driver builds it). */
struct Run {
    lpdata lp{};
    ipdata ip{};
    cgraph *graph = nullptr;
    mippre_data pd{};
    mippre_size sz{};
    poststack stack{};
    BandBPam pam{};
    std::vector<double> cost;
    std::vector<int> colstat, rowstat, colwork, rowwork, xnz, ilist;
    std::vector<uint8_t> cwork;
    int n = 0, m = 0;
    ~Run()
    {
        deallocate_poststack(&stack);
        cgraph_destroy(&graph);
        ipdata_delete(&ip);
        lpdata_delete(&lp);
    }
    int setup(KXmodel model)
    {
        if (lpdata_allocate(model, 1, 1, &lp, 0, 0, 1e-12, 0, 1, 0)) return 1;
        if (ipdata_allocate(model, &lp, 0, 0, 0, &ip, 1e-10, 1e-6, 1, nullptr)) return 1;
        n = lp.n, m = lp.m;
        std::vector<double> w(2 * static_cast<size_t>(n) + m + 1);
        if (lpdata_setup_rowbounds(&lp, model, w.data(), 0, ip.col2int, ip.ilb, ip.iub) != 1) return 1;
        cost.assign(n, 0.0);
        KXgetLPData(model, nullptr, nullptr, cost.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr);
        graph = cgraph_create(n, n + 1000);
        colstat.assign(n, 0);
        rowstat.assign(m + 1, 0);
        colwork.assign(n + 1, 0);
        rowwork.assign(m + 1, 0);
        xnz.assign(n + 1, 0);
        ilist.assign(2 * (n / 10 + ip.nint) + 2, 0);
        cwork.assign(static_cast<size_t>(m) + 2 * n + 1, 0);
        pd.lb = lp.lb0, pd.ub = lp.ub0, pd.rhs = lp.rhs0, pd.cost = cost.data();
        pd.colstat = colstat.data(), pd.lpdata = &lp, pd.ipdata = &ip, pd.cwork = cwork.data();
        pd.isbin = cwork.data() + m + n, pd.cgraph = graph, pd.ilist = ilist.data(), pd.stack = &stack;
        pd.pam = &pam, pd.rowstat = rowstat.data(), pd.colwork = colwork.data(), pd.rowwork = rowwork.data();
        pd.xnz_list = xnz.data();
        pam.coef_zero_tol = 1e-10, pam.feas_tol = 1e-7, pam.inttol = 1e-6;
        sz.ncons = m, sz.nvars = n, sz.model = model;
        for (int j = 0; j < n; ++j) {
            int c = 0;
            for (int p = lp.acol->adjlist[j]; p < lp.acol->adjlist[j + 1]; ++p) c += lp.acol->vals[p] != 0.0;
            colstat[j] = c;
            sz.nnz += c;
            const int e = ip.col2int[j];
            if (e >= 0) {
                ++sz.nint;
                if (ip.ilb[e] == 0 && ip.iub[e] == 1) pd.isbin[j] = 1, ++sz.nbin;
            }
        }
        if (!allocate_poststack(&stack, 3 * (n + m))) return 1;
        stack.ncols = stack.nred = n;
        stack.table = POST_TABLE_MIP;
        stack.colflags = lp.cflag;
        return 0;
    }
};

using Clock = std::chrono::steady_clock;

void BM_PresolveSweep(benchmark::State &state, const char *name)
{
    const korva_bench::BenchModel opened(korva_bench::miplib3_file(name));
    KXmodel model = opened.model;
    if (!model) return state.SkipWithError("model not readable");
    double t_class = 0, t_dbl = 0, t_sing = 0, t_rows = 0, t_zero = 0;
    int rows_removed = 0, cols_removed = 0, nnz_removed = 0, stack_ints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Run r;
        if (r.setup(model)) {
            state.SkipWithError("set-up failed");
            break;
        }
        const int m0 = r.sz.ncons, n0 = r.sz.nvars, z0 = r.sz.nnz;
        const int cap = std::max(r.n, r.m) + 1;
        std::vector<int> wl(cap), p(2 * r.n + 2);
        std::vector<double> q(2 * r.n + r.m + 2);
        std::vector<int> rows;
        std::vector<double> vals;
        state.ResumeTiming();
        auto lap = [](Clock::time_point &t0, double &acc) {
            const Clock::time_point t1 = Clock::now();
            acc += std::chrono::duration<double>(t1 - t0).count();
            t0 = t1;
        };
        for (int round = 0; round < 20; ++round) {
            const int before = r.sz.ncons + r.sz.nvars + r.sz.nnz;
            Clock::time_point t0 = Clock::now();
            int status = 0;
            if (mip_rowclass(&r.pd, &r.stack, &r.pam, &r.sz, p.data(), q.data(), &status, 0, 0) || status < 0) break;
            lap(t0, t_class);
            for (int i = 0; i < r.lp.m; ++i)
                if (!(r.lp.rflag[i] & LPD_RF_REMOVED) && r.lp.rtype[i] == LPD_ROW_E && r.lp.rnterm[i] == 2)
                    mip_eli_doubleton(&r.pd, &r.stack, &r.pam, &r.sz, i, nullptr, nullptr, wl.data(), cap, 1, 1);
            lap(t0, t_dbl);
            for (int j = 0; j < r.n; ++j)
                if (r.colstat[j] >= 1 && r.colstat[j] <= 20)
                    mip_check_singleton_col(&r.pd, &r.stack, &r.pam, &r.sz, 1, j, 1, cap, wl.data(), nullptr,
                                            nullptr);
            lap(t0, t_sing);
            for (int j = 0; j < r.n; ++j) {
                if (r.colstat[j] < 0) continue;
                rows.assign(r.lp.acol->subs + r.lp.acol->adjlist[j], r.lp.acol->subs + r.lp.acol->adjlist[j + 1]);
                vals.assign(r.lp.acol->vals + r.lp.acol->adjlist[j], r.lp.acol->vals + r.lp.acol->adjlist[j + 1]);
                int cnt = 0;
                check_sing_rows(&r.pd, &r.stack, &r.pam, &r.sz, j, static_cast<int>(rows.size()), rows.data(),
                                vals.data(), nullptr, nullptr, &cnt, nullptr, wl.data(), cap, 0, 20, 0);
            }
            lap(t0, t_rows);
            remove_zeros_a(&r.lp, r.colstat.data(), 1);
            lap(t0, t_zero);
            if (r.sz.ncons + r.sz.nvars + r.sz.nnz == before) break;
        }
        state.PauseTiming();
        rows_removed = m0 - r.sz.ncons, cols_removed = n0 - r.sz.nvars, nnz_removed = z0 - r.sz.nnz;
        stack_ints = r.stack.itop;
        state.ResumeTiming();
    }
    const double it = static_cast<double>(state.iterations());
    state.counters["classify s"] = t_class / it;
    state.counters["doubleton s"] = t_dbl / it;
    state.counters["singleton s"] = t_sing / it;
    state.counters["row checks s"] = t_rows / it;
    state.counters["compaction s"] = t_zero / it;
    state.counters["rows removed"] = rows_removed;
    state.counters["cols removed"] = cols_removed;
    state.counters["nnz removed"] = nnz_removed;
    state.counters["stack ints"] = stack_ints;
}

BENCHMARK_CAPTURE(BM_PresolveSweep, p2756, "p2756")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PresolveSweep, air04, "air04")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PresolveSweep, fast0507, "fast0507")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PresolveSweep, nw04, "nw04")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PresolveSweep, mod011, "mod011")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PresolveSweep, cap6000, "cap6000")->Unit(benchmark::kMillisecond);

}  // namespace
