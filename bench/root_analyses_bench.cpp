// The root analyses of the search (rounding candidates, variable upper
// bounds, the transport and rounding tests, the problem class) on mitre,
// cap6000 and fast0507: nanoseconds per nonzero of each, on the record the
// search's load gives.
#include <benchmark/benchmark.h>

#include <string>

#include "env/memory.h"
#include "korva.h"
#include "mip/analysis/analysis.h"
#include "mip/bandb_pam.h"
#include "mip/bnb/bnb_load.h"
#include "mip/bnb/bnb_services.h"
#include "model/model.h"

namespace {

const char *const kModels[] = {"mitre", "cap6000", "fast0507"};
const char *const kNames[] = {"level_round", "vub", "transport", "round_except_eq_gub", "prob_class"};

struct Loaded {
    KXenv env{};
    KXmodel model{};
    bnb b{};
    bool ok = false;
    explicit Loaded(int which)
    {
        int err = 0;
        env = KXcreateEnv(&err, nullptr);
        model = KXcreateModel(env, &err);
        const std::string path = std::string(KORVA_SHARED_DATA) + "/miplib3/" + kModels[which] + ".mps.gz";
        if (KXreadMPSFile(model, path.c_str(), 1)) return;
        BandBPam *pam = model->BandBPam;
        const lt_time t0 = lt_get_cputime();
        if (bnb_load(&b, model, nullptr, pam, pam, t0, 0, 0, t0, nullptr, nullptr, 0) || bnb_set_rowcla(&b)) return;
        lpdata &lp = b.lpdata;
        const int n = lp.n;
        if (IntCalloc(&lp.col_cnt1, 2 * static_cast<uint64_t>(n) + 1, __FILE__, __LINE__)) return;
        lp.col_cnt2 = lp.col_cnt1 + n;
        for (int j = 0; j < n; ++j)
            for (int t = 0; t < m_b_get_acol_nnzj(&b, j); ++t) {
                const int r = m_b_get_acol_subj(&b, j)[t];
                const double v = lp.rtype[r] * m_b_get_acol_valj(&b, j)[t];
                if (v < 0) ++lp.col_cnt1[j];
                else if (v > 0) ++lp.col_cnt2[j];
            }
        ok = true;
    }
    ~Loaded()
    {
        bnb_unload(&b);
        KXdeleteModel(&model);
        KXdeleteEnv(&env);
    }
    void run(int pass)
    {
        switch (pass) {
        case 0: find_level_round_vars(&b); break;
        case 1:
            bnb_analysis_release(&b);
            setup_ivbndup(&b, nullptr);
            break;
        case 2: benchmark::DoNotOptimize(test_for_transport_problem(&b)); break;
        case 3: benchmark::DoNotOptimize(test_if_round_except_eq_gub(&b)); break;
        default: benchmark::DoNotOptimize(bnb_find_mip_prob_class(&b)); break;
        }
    }
};

void BM_RootAnalysis(benchmark::State &state)
{
    Loaded L(static_cast<int>(state.range(0)));
    if (!L.ok) return state.SkipWithError("load failed");
    const int pass = static_cast<int>(state.range(1));
    for (auto _ : state) L.run(pass);
    state.SetLabel(std::string(kModels[state.range(0)]) + " " + kNames[pass]);
    state.counters["ns_per_nnz"] = benchmark::Counter(L.b.lpdata.nnz * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                                                 benchmark::Counter::kInvert);
}
BENCHMARK(BM_RootAnalysis)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
