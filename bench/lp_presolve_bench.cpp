// The simplex-own LP presolve on the larger netlib models: presolve and
// postsolve time, reduced rows, columns and nonzeros, and the iterations of
// the full LP warm-started from the postsolved basis (against a cold solve).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_model.h"
#include "env/memory.h"
#include "korva.h"
#include "lpsolve/lp_presolve.h"
#include "lpsolve/spx_driver.h"
#include "model/model.h"
#include "presolve_measures.h"
#include "simplex/dual.h"
#include "simplex/lpini.h"
#include "simplex/splex_pam.h"

namespace {

const char *const kModels[] = {"25fv47", "bnl2", "d2q06c", "dfl001", "fit2p", "maros-r7", "pilot87"};

/* Input record over the model's arrays (compacted columns, minimisation). */
struct Input {
    std::vector<double> cost;
    std::vector<int> beg, rows, type;
    std::vector<double> val;
    blp lp{};
    explicit Input(KXmodel m)
    {
        const double s = m->obj_sense == -1 ? -1.0 : 1.0;
        for (int j = 0; j < m->n_vars; ++j) {
            cost.push_back(s * m->obj_coef[j]);
            beg.push_back(static_cast<int>(rows.size()));
            for (int e = m->col_beg[j]; e < m->col_beg[j] + m->col_len[j]; ++e) {
                rows.push_back(m->row_ndx[e]);
                val.push_back(m->coef[e]);
            }
        }
        beg.push_back(static_cast<int>(rows.size()));
        for (int i = 0; i < m->n_cons; ++i) {
            const char t = m->con_type[i];
            type.push_back(t == 'L' ? 1 : t == 'E' ? 0 : t == 'G' ? -1 : -2);
        }
        lp.m = m->n_cons;
        lp.n = m->n_vars;
        lp.cost = cost.data();
        lp.objconst = s * m->obj_const;
        lp.colbeg = beg.data();
        lp.rowidx = rows.data();
        lp.val = val.data();
        lp.rhs = m->rhs;
        lp.lower = m->lower;
        lp.upper = m->upper;
        lp.rtype = type.data();
    }
};

void BM_LpPresolve(benchmark::State &state)
{
    const char *name = kModels[state.range(0)];
    const korva_bench::BenchModel opened(korva_bench::netlib_file(name));
    KXmodel model = opened.model;
    if (!model) return state.SkipWithError("model not readable");
    int err = 0;
    KXsetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, 0);
    const Input in(model);
    prep_settings s{model->SplexPam->lp_infinity, model->SplexPam->feastol, model->SplexPam->opttol,
                    model->SplexPam->aij_zerotol, 10, 1, 1, 2};
    double tpre = 0.0, tpost = 0.0, warm = 0.0, cold = 0.0;
    korva_bench::ReducedSize size;
    int rc = 0;
    for (auto _ : state) {
        blp red{};
        rinfo *info = nullptr;
        KXI_BytesCalloc(reinterpret_cast<void **>(&info), sizeof(rinfo), __FILE__, __LINE__);
        tpre = korva_bench::seconds_of([&] { rc = KXprep(model, &in.lp, &s, &red, info); });
        size = {red.m, red.n, red.n ? red.colbeg[red.n] : 0};
        if (rc == 0 && red.n > 0) {
            std::string types;
            for (int i = 0; i < red.m; ++i) types.push_back(red.rtype[i] == 1 ? 'L' : 'E');
            glp *g = lpini(model, 1, red.m, red.n, red.objconst, red.cost, red.colbeg, nullptr, red.rowidx, red.val,
                           red.rhs, red.lower, red.upper, types.data(), &err);
            if (g) {
                dsimplex(g);
                std::vector<int> basis(model->n_vars + model->n_cons);
                std::vector<double> x(basis.size());
                tpost = korva_bench::seconds_of(
                    [&] { postsol(g, model->n_cons, model->n_vars, info, basis.data(), x.data()); });
                freeglp(g);
            }
        }
        kxi_blp_clear(&red);
        freerinfo(info);
    }
    /* full LP through the driver, with and without the presolve */
    for (int pre : {0, 2}) {
        model->SplexPam->presolve_mode = pre;
        KXsplexOptimize(model, 2);
        (pre ? warm : cold) = model->glp ? model->glp->niter : -1.0;
        freeglp(model->glp);
        model->glp = nullptr;
    }
    state.counters["rc"] = rc;
    state.counters["presolve_s"] = tpre;
    state.counters["postsolve_s"] = tpost;
    korva_bench::count_reduced_size(state, size);
    state.counters["iter_cold"] = cold;
    state.counters["iter_warm"] = warm;
}

} // namespace

BENCHMARK(BM_LpPresolve)->DenseRange(0, 6)->Iterations(1)->Unit(benchmark::kMillisecond);
