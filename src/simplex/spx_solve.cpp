/* The solve entry of a prepared simplex instance: the method chosen from
 * the instance, its result mapped to an error code, the primal/dual switch
 * loop, an unscaled re-check of doubtful verdicts, the solution install
 * (with an unscaled reoptimisation of an optimum that misses the
 * tolerances on the data as loaded), basis polishing and the cross-check
 * of infeasible verdicts; and the basis solves on a finished instance. */
#include "simplex/spx_solve.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "env/memory.h"
#include "io/mps_neighbours.h"
#include "lpsolve/spx_driver.h"
#include "lu/lu_dispatch.h"
#include "model/profiler.h"
#include "model/model.h"
#include "simplex/dual.h"
#include "simplex/lu_calls.h"
#include "simplex/objrow.h"
#include "simplex/primal.h"
#include "simplex/splex_pam.h"

namespace {

constexpr double kEps = 2.220446049250313e-16;

kxi_spx_solve_ops driver_ops()
{
    kxi_spx_solve_ops o{};
    o.phase1 = psimplex_phase1_mode;
    o.ret2err = kxi_spx_ret2err;
    o.switch_loop = kxi_spx_switch_loop;
    o.install_sol = kxi_spx_install_sol;
    return o;
}

kxi_spx_solve_ops g_ops = driver_ops();

int prtfg_word(KXmodel model) { return model && model->SplexPam ? model->SplexPam->lp_prtfg : 0; }

/* The model's matrix or objective range makes a verdict doubtful. */
bool doubtful(const glp *g, KXmodel model)
{
    if (!model || !model->stats) return false;
    const ModelStats *s = model->stats;
    const double aratio = s->a_max / s->a_min;
    const double cratio = s->c_max / s->c_min;
    /* a ratio of two zeros (statistics not gathered) says nothing */
    return aratio < kEps || (cratio != 0.0 && !std::isnan(cratio) && (g->spxflags & SPXF_OBJROW_ADDED));
}

/* The model's feasibility and optimality tolerances. */
struct ModelTols {
    double feastol = 1e-7, opttol = 1e-7;
};

ModelTols model_tols(KXmodel model)
{
    ModelTols t;
    KXgetModelDouParameter(model, KX_DPARAM_SOLVER_FEASTOL, &t.feastol);
    KXgetModelDouParameter(model, KX_DPARAM_SOLVER_OPTTOL, &t.opttol);
    return t;
}

/* The installed solution, measured on the unscaled model, exceeds the
 * model's tolerances (the measures the model reports: relative primal,
 * absolute dual infeasibility). */
bool misses_tolerances(const glp *g, const ModelTols &t)
{
    return g->pinf_rec[1] > t.feastol || g->dinf_rec[0] > t.opttol;
}

/* Reoptimises an optimal scaled instance on the unscaled data from its
 * basis, at tolerances no looser than the model's (a run may have raised
 * them), and installs the result. */
int reoptimize_unscaled(glp *g, KXmodel model, const ModelTols &t)
{
    if (g->reps0 > t.feastol) g->reps = g->reps0 = t.feastol;
    if (g->ceps0 > t.opttol) g->ceps = g->ceps0 = t.opttol;
    if (int err = kxi_unscale_opt(g, 1, 0)) return err;
    return g_ops.install_sol(g, model);
}

/* Solves a copy of the model with the outside solver switched on; when
 * that does not confirm infeasibility the model is exported. */
void cross_check(KXmodel model, const kxi_spx_runstats *rs)
{
    int err = 0;
    KXmodel copy = KXcopyModel(model, &err);
    if (!copy) {
        KXlogmod(model, 1, "\nWarning: cannot copy model for the infeasibility check (error %d)", err);
        return;
    }
    int status = 0;
    err = KXsetModelIntParameter(copy, KX_IPARAM_SPLEX_USE_EXTERNAL, 1);
    if (!err) err = KXoptimize(copy, 0, &status);
    KXdeleteModel(&copy);
    if (err) {
        KXlogmod(model, 1, "\nWarning: infeasibility check failed (error %d)", err);
        return;
    }
    if (status == 3) return;
    char name[64];
    std::snprintf(name, sizeof name, "falseinf%u.kvt", static_cast<unsigned>(rs->nsolves));
    const int werr = KXwriteKORVAFile(model, name);
    if (werr) KXlogmod(model, 1, "\nWarning: cannot export '%s' (error %d)", name, werr);
    KXlogmod(model, 1, "\nWarning: exporting inconsistent model. Status: %d\n", status);
}

/* Profiler bits of an instance and of the print flag word. */
constexpr int kProfTimers = 1;     /* per-routine timers */
constexpr int kProfLuSteps = 2;    /* the LU engine's own steps */
constexpr int kPrtfgProfTables = 0x1000;
/* Last context of the instance's table shown after a solve. */
constexpr int kSpxLastContext = 47;
/* Room for the LU engine's rows shown after a solve. */
constexpr int kLuRowsShown = 32;

/* The LU engine's steps are added into the instance's table. */
void add_lu_profile(glp *g)
{
    const profiler_entry *lu = KXI_lu_profiles(g);
    if (!(g->proflevel & kProfLuSteps) || !g->profrec || !lu) return;
    int first = 0, last = 0;
    KXIprofGetModeRange(256, &first, &last);
    KXIprofAccumRange(static_cast<profiler_entry *>(g->profrec), first, last, lu, 0);
}

/* The engine's counts start again once added, so that the next solve of
 * this instance adds only its own steps. */
void restart_lu_profile(glp *g)
{
    profiler_entry *lu = KXI_lu_profiles(g);
    const int nlu = KXI_lu_num_profiled(g);
    if (!(g->proflevel & kProfLuSteps) || !g->profrec || !lu) return;
    for (int k = 0; k <= nlu; ++k) {
        lu[k].calls = 0;
        lu[k].cpu = 0.0;
    }
}

/* The instance's table and the LU engine's, written to the model's log. */
void show_profile(glp *g, KXmodel model)
{
    if (!(g->proflevel & kProfTimers) || !(prtfg_word(model) & kPrtfgProfTables)) return;
    if (g->profrec) KXIprofDisplay(model, static_cast<const profiler_entry *>(g->profrec), kSpxLastContext);
    const profiler_entry *lu = KXI_lu_profiles(g);
    const int nlu = KXI_lu_num_profiled(g);
    if (!lu || nlu < 0 || nlu >= kLuRowsShown) return;
    /* the engine's rows up to its last profiled step, closed for the walk */
    profiler_entry rows[kLuRowsShown + 1];
    std::memcpy(rows, lu, sizeof(profiler_entry) * static_cast<size_t>(nlu + 1));
    for (int k = nlu + 1; k <= kLuRowsShown; ++k) {
        rows[k] = profiler_entry{};
        rows[k].id = KXI_PROF_LAST;
    }
    KXIprofDisplay(model, rows, nlu);
}

int check_ready(const glp *g)
{
    switch (g->xstat) {
    case XSTAT_OPT:
    case XSTAT_INF:
    case XSTAT_INFORUNB:
    case XSTAT_UNB: return 1;
    default: return 0;
    }
}

} // namespace

extern "C" {

kxi_spx_solve_ops kxi_spx_set_solve_ops(const kxi_spx_solve_ops *ops)
{
    const kxi_spx_solve_ops old = g_ops;
    g_ops = ops ? *ops : driver_ops();
    return old;
}

const kxi_spx_solve_ops *kxi_spx_get_solve_ops(void) { return &g_ops; }

int kxi_spx_runstats_on(KXmodel model)
{
    if (!model) return 2010;
    if (model->spx_runstats) return 0;
    return KXI_BytesCalloc(&model->spx_runstats, sizeof(kxi_spx_runstats), __FILE__, __LINE__) ? 2001 : 0;
}

kxi_spx_runstats *kxi_spx_runstats_of(KXmodel model)
{
    return model ? static_cast<kxi_spx_runstats *>(model->spx_runstats) : nullptr;
}

int kxi_spx_solve(glp *g, KXmodel model, int mode)
{
    if (!g) return 2010;
    kxi_spx_runstats *rs = kxi_spx_runstats_of(model);
    if (rs) rs->nsolves += 1;
    /* the model's profiler table may have been made, shared or dropped
     * since the instance was built */
    if (model && g->model == model) g->profrec = model->prof;

    int rc;
    if (g->pord) rc = dsimplex(g);
    else if (g->iusol) rc = g_ops.phase1 ? g_ops.phase1(g) : psimplex(g);
    else rc = psimplex(g);

    int err = g_ops.ret2err(g, rc);
    if (err) return err;

    bool run_loop = g->xstat == XSTAT_SWITCH;
    if (mode == 2) {
        const int s = g->xstat;
        if (s != XSTAT_OPT && s != XSTAT_ITERLIM && s != XSTAT_TIMELIM && s != 9 && s != XSTAT_CUTOFF) {
            g->xstat = XSTAT_SWITCH;
            run_loop = true;
        }
    }
    if (run_loop) {
        err = g_ops.switch_loop(g);
        if (err) return err;
    }

    if (model && (g->xstat == XSTAT_INF || g->xstat == XSTAT_INFORUNB || g->xstat == XSTAT_UNB) &&
        doubtful(g, model)) {
        err = kxi_unscale_opt(g, 1, 0);
        if (err) return err;
    }

    add_lu_profile(g);

    err = g_ops.install_sol(g, model);
    if (err) return err;

    /* An optimum found on scaled data stands only when it meets the
     * tolerances on the data as loaded; otherwise the run goes on unscaled
     * from the optimal basis and the result of that run is installed. */
    if (model && g->xstat == XSTAT_OPT && g->scal > 0) {
        const ModelTols t = model_tols(model);
        if (misses_tolerances(g, t)) {
            err = reoptimize_unscaled(g, model, t);
            if (err) return err;
        }
    }

    if (g->dynobjmode > 0) kxi_polish_basis(g, model);
    if (model) show_profile(g, model);
    restart_lu_profile(g);

    if (model && rs && (prtfg_word(model) & 0x40000) && g->xstat == XSTAT_INF) cross_check(model, rs);
    return 0;
}

int computeFtran(glp *g, sparsv *in, sparsv *out)
{
    if (!g || !check_ready(g)) return 1;
    return KXI_lu_ftran(g, in, out, 0);
}

int computeBtran(glp *g, sparsv *in, sparsv *out)
{
    if (!g || !check_ready(g)) return 1;
    return KXI_lu_btran(g, in, out);
}

} // extern "C"
