// The root sequence of the search's set-up on the bench-class miplib3
// models and a ten-copy block model of each: nanoseconds per nonzero for
// every pass (so a model and its copy compare directly: the copy should
// take about ten times as long), and the time per call of the reduced-cost
// refresh and the node dual-feasibility test on the root LP of each model.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench_model.h"
#include "korva.h"
#include "mip/bnb/bnb_services.h"
#include "mip/data/ipdata.h"
#include "mip/data/lpdata.h"
#include "mip/data/root_analyses.h"
#include "model/model.h"

namespace {

const char *const kModels[] = {"air04", "cap6000", "fast0507", "mitre", "nw04", "rentacar"};
constexpr int kCopies = 10;

enum Pass {
    kRmax,
    kRowBounds,
    kRowClasses,
    kColClasses,
    kSemiFree,
    kSClist,
    kThresholds,
    kBigM,
    kBigM2,
    kEqRows,
    kPriorities,
    kZeroTol,
    kPasses
};
const char *const kPassNames[] = {"rmax", "row_bounds", "row_classes", "col_classes", "semi_free", "sc_list",
                                  "thresholds", "bigM", "bigM2", "eq_rows", "priorities", "zero_tol"};

struct Root : korva_bench::BenchModel {
    lpdata lp{};
    ipdata ip{};
    SClist sc{};
    std::vector<double> lb, ub, rhs, cost, dwork, rmax;
    std::vector<int> iwork, mark, thr, prio;
    std::string name;
    bool ok = false;

    Root(int which, int copies) : BenchModel(korva_bench::miplib3_file(kModels[which]), {.copies = copies})
    {
        name = kModels[which];
        if (copies > 1) name += "x" + std::to_string(copies);
        if (!model || lpdata_allocate(model, 1, 1, &lp, 0, 0, 1e-9, 0, 0, 1) != 0 ||
            ipdata_allocate(model, &lp, 1, 0, 0, &ip, 1e-10, 1e-6, 1, nullptr) != 0)
            return;
        lb.assign(lp.lb0, lp.lb0 + lp.n);
        ub.assign(lp.ub0, lp.ub0 + lp.n);
        rhs.assign(lp.rhs0, lp.rhs0 + lp.m);
        cost.assign(model->obj_coef, model->obj_coef + lp.n);
        int maxrow = 0;
        for (int i = 0; i < lp.m; ++i) maxrow = std::max(maxrow, lp.arow->adjlist[i + 1] - lp.arow->adjlist[i]);
        dwork.assign(2 * lp.n + lp.m + 1, 0.0);
        rmax.assign(lp.m + 1, 0.0);
        iwork.assign(4 * lp.n + maxrow + lp.m + 2, 0);
        mark.assign(lp.n, 0);
        thr.assign(ip.nint + lp.m + 1, 0);
        prio.assign(lp.n, 0);
        for (int p = 0; p < kPasses; ++p) run(p);
        ok = true;
    }
    ~Root()
    {
        lpdata_delete_SClist(&sc);
        ipdata_delete(&ip);
        lpdata_delete(&lp);
    }

    void run(int pass)
    {
        int ng = 0, mg = 0, inf = 0, neq = 0;
        switch (pass) {
        case kRmax: lpdata_set_rmax(&lp, rmax.data(), nullptr); break;
        case kRowBounds: lpdata_setup_rowbounds(&lp, model, dwork.data(), 0, ip.col2int, ip.ilb, ip.iub); break;
        case kRowClasses:
            lpdata_rowcla(&lp, model, lp.rclass, lp.rtype_chr, &ng, &mg, 1e-7, 1e-10, 0, ip.col2int, ip.ilb, ip.iub,
                          ip.nint, iwork.data(), &inf, lb.data(), ub.data(), rhs.data(), 0, dwork.data(),
                          iwork.data() + lp.n + 1);
            break;
        case kColClasses:
            lpdata_colcla(model, &lp, lp.colcla, lp.rclass, ip.col2int, nullptr, lb.data(), ub.data(), nullptr,
                          rhs.data(), iwork.data(), 0, 0);
            break;
        case kSemiFree:
            lpdata_set_semi_free_row(model, &lp, lp.colcla, lp.rclass, ip.col2int, nullptr, lb.data(), ub.data(),
                                     nullptr, rhs.data());
            break;
        case kSClist:
            lpdata_setup_SClist(model, &lp, &ip, lb.data(), ub.data(), rhs.data(), &sc, mark.data(), nullptr);
            break;
        case kThresholds:
            lpdata_int_SC_lj(&lp, &ip, rhs.data(), &sc, thr.data(), nullptr, 1e-5, thr.data() + ip.nint, nullptr);
            break;
        case kBigM:
            lpdata_find_bigM_vars(&lp, &ip, lb.data(), ub.data(), rhs.data(), iwork.data(), 1e4, 100);
            break;
        case kBigM2:
            lpdata_find_bigM_vars2(&lp, &ip, lb.data(), ub.data(), rhs.data(), iwork.data(), 1000, 1000);
            break;
        case kEqRows:
            lpdata_rowcla_eq(&lp, lp.rclass, lp.colcla, ip.nint, ip.ilb, ip.iub, 1e-7, 1e-10, ip.col2int, ip.intcol,
                             &neq, nullptr, cost.data(), lb.data(), ub.data(), rhs.data(), iwork.data());
            break;
        case kPriorities:
            lpdata_set_varpriority_eq(&lp, &ip, lb.data(), ub.data(), model, lp.rclass, prio.data(), nullptr);
            break;
        case kZeroTol: lpdata_check_if_zero_tol_prg(&lp, &ip, model, lb.data(), ub.data()); break;
        default: break;
        }
    }
};

void BM_RootPass(benchmark::State &state)
{
    const int pass = static_cast<int>(state.range(2));
    Root r(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!r.ok) return state.SkipWithError("read failed");
    for (auto _ : state) r.run(pass);
    state.SetLabel(r.name + " " + kPassNames[pass]);
    state.counters["nnz"] = r.lp.nnz;
    state.counters["ns_per_nnz"] = benchmark::Counter(r.lp.nnz * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_RootPass)
    ->Apply([](benchmark::internal::Benchmark *b) {
        for (int w = 0; w < 6; ++w)
            for (int copies : {1, kCopies})
                for (int p = 0; p < kPasses; ++p) b->Args({w, copies, p});
    })
    ->Unit(benchmark::kMicrosecond);

/* The search record pieces the two per-node services read, on the root LP. */
struct NodeLp {
    Root root;
    bnb b{};
    std::vector<double> rc, rcup, rcdn, rowrc, duals;
    bool ok = false;
    explicit NodeLp(int which) : root(which, 1)
    {
        if (!root.ok) return;
        int status = 0;
        if (KXoptimize(root.model, KX_METHOD_DSIMPLEX, &status) != 0) return;
        const int n = root.lp.n, m = root.lp.m;
        b.model = root.model;
        b.lpdata = root.lp;
        b.ipdata = root.ip;
        b.col_lb = root.lb.data();
        b.col_ub = root.ub.data();
        b.tol.feas_tol = 1e-7;
        b.tol.rel_opt_tol = 1e-6;
        b.dinf_default = 1.0;
        rc.assign(n, 0.0), rcup.assign(n, 0.0), rcdn.assign(n, 0.0), rowrc.assign(m, 0.0), duals.assign(m, 0.0);
        KXgetReducedCosts(root.model, rc.data());
        KXgetDualSolution(root.model, duals.data());
        b.row_duals = duals.data();
        KXgetObjective(root.model, &b.rc_ref_obj);
        ok = true;
    }
    ~NodeLp() { b.reset(); /* the records belong to root */ }
};

void BM_UpdateRc(benchmark::State &state)
{
    NodeLp s(static_cast<int>(state.range(0)));
    if (!s.ok) return state.SkipWithError("solve failed");
    for (auto _ : state)
        update_rc(&s.b, s.rc.data(), s.b.lpdata.rflag, s.rcup.data(), s.rcdn.data(), s.rowrc.data(), s.b.rc_ref_obj,
                  1);
    state.SetLabel(s.root.name);
}
BENCHMARK(BM_UpdateRc)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

void BM_MakeDualFeas(benchmark::State &state)
{
    NodeLp s(static_cast<int>(state.range(0)));
    if (!s.ok) return state.SkipWithError("solve failed");
    double dobj = 0.0, maxinf = 0.0;
    for (auto _ : state) benchmark::DoNotOptimize(make_dual_feas(&s.b, &dobj, &maxinf, 0, 0.0));
    state.SetLabel(s.root.name);
}
BENCHMARK(BM_MakeDualFeas)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

}  // namespace
