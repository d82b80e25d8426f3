/* Polishing an optimal basis: with the objective held at its optimum by the
 * objective cut, a short primal run on a secondary objective looks for an
 * optimal basis with fewer fractional integer basics; the model's objective
 * is then put back and the instance reoptimised from the best basis met,
 * falling back to the entry basis when optimality is lost. */
#include <algorithm>
#include <climits>

#include "env/memory.h"
#include "lu/basis_recovery.h"
#include "model/model.h"
#include "simplex/dual.h"
#include "simplex/int_lists.h"
#include "simplex/objrow.h"
#include "simplex/primal.h"
#include "simplex/spx_solve.h"
#include "simplex/spx_trace.h"
#include "simplex/vec_norms.h"

namespace {

int frac_count(glp *g) { return g->dynobjmode == 1 ? kxi_count_frac(g) : kxi_count_frac_b(g); }

double rhs1_norm(glp *g) { return g->m > 1 ? vec_normp(g->xbas, g->m - 1, "double", 2.0) : 0.0; }

double objval(const glp *g) { return g->pord ? g->dobj : g->pobj; }

/* Runs the method of pord with the switch loop; the error code. */
int run_method(glp *g, bool polishing)
{
    const kxi_spx_solve_ops *ops = kxi_spx_get_solve_ops();
    const int rc = g->pord ? dsimplex(g) : psimplex(g);
    int err = ops->ret2err(g, rc);
    if (err) return err;
    if (g->xstat == XSTAT_SWITCH) {
        if (polishing) g->spxflags |= SPXF_POLISHING;
        err = ops->switch_loop(g);
        g->spxflags &= ~SPXF_POLISHING;
    }
    return err;
}

int alloc_statuses(glp *g, savedbas *rec)
{
    if (rec->cbas) return 0;
    return KXI_BytesCalloc(reinterpret_cast<void **>(&rec->cbas), sizeof(int32_t) * static_cast<size_t>(g->n + g->m),
                           __FILE__, __LINE__)
               ? 2001
               : 0;
}

void start_over(glp *g)
{
    g->xstat = XSTAT_CONT;
    kxi_new_wfact(g, WFACT_INIT, "common", __LINE__);
}

} // namespace

extern "C" {

int kxi_polish_basis(glp *g, KXmodel model)
{
    if (!g) return 2010;
    kxi_spx_runstats *rs = kxi_spx_runstats_of(model);
    const double niter_in = g->niter;
    savedbas entry{};
    bool saved = false;
    double reps = 0, pvteps = 0, ceps = 0, ilim = 0;
    int stpedg = 0, pprice = 0;
    int result = 2009;

    auto finish = [&](int code) {
        kxi_objv_restore_orig(g);
        if (saved) {
            g->pprice = pprice;
            g->stpedg = stpedg;
            g->ilim = ilim;
        }
        g->spxflags &= ~(SPXF_POLISH_RUN | SPXF_POLISHING);
        if (rs) rs->polish_iters += g->niter - niter_in;
        KXI_Free(&entry.cbas);
        return code;
    };

    if (g->xstat != XSTAT_OPT || !g->objrow) return finish(2009);
    int err = kxi_unscale_opt(g, 1, 1);
    if (err) return finish(err);

    if (alloc_statuses(g, &entry) || alloc_statuses(g, &g->polbas)) return finish(2001);
    KXI_spx_save_curbas(g, &entry);
    KXI_spx_save_curbas(g, &g->polbas);

    const int initial = frac_count(g);
    g->fracbest = INT_MAX;
    g->spxflags |= SPXF_POLISH_RUN;
    KXlogmod(g->model, g->prtfg,
             "\nStarting to polish optimal basis (solve=%-5d, objval=%16.7f, objc=%12g, #vio=%d) |rhs1|=%16.7f", 0,
             objval(g), g->objconst, initial, rhs1_norm(g));
    if (g->spxflags & SPXF_ORIGOBJ_ON) kxi_objv_backup(g, g->cost, 1, g->objconst);

    reps = g->reps;
    pvteps = g->pvteps;
    ceps = g->ceps;
    stpedg = g->stpedg;
    pprice = g->pprice;
    ilim = g->ilim;
    saved = true;

    err = kxi_objv_driver(g);
    if (!err) err = kxi_objcut_actv(g, 1);
    if (err) return finish(err);

    /* the polishing run on the secondary objective */
    g->pord = 0;
    start_over(g);
    g->stpedg = 0;
    g->pprice = 0;
    g->ilim = g->niter + g->m;
    const int polish_err = run_method(g, true);

    /* the cut comes off and the model's objective goes back in any case, so
     * that the instance never keeps the secondary problem */
    if (kxi_objcut_remove(g, 0, g->reps)) KXlogmod(g->model, g->prtfg, "\nCritical: failed to remove objcut");
    err = kxi_objv_restore_orig(g);
    if (err) return finish(err);

    if (g->fracbest != INT_MAX) {
        kxi_restore_bas(g, &g->polbas);
        KXlogmod(g->model, g->prtfg, "\nLoading a new basis with %d fractionals (initial: %d)", g->fracbest, initial);
    }

    g->ceps = ceps;
    g->reps = reps;
    g->pvteps = pvteps;
    start_over(g);
    KXlogmod(g->model, g->prtfg, "\nReoptimizing w.r.t original model function");
    if (g->ilim > 0) g->ilim = ilim;
    int last = run_method(g, false);

    if (last || g->xstat != XSTAT_OPT) {
        KXlogmod(g->model, g->prtfg, "\nWarning: Lost optimality while polishing (stat:%d).", g->xstat);
        KXlogmod(g->model, g->prtfg, "\nWarning: Reverting to last known optimal basis");
        kxi_restore_bas(g, &entry);
        if (g->ilim > 0) g->ilim = std::min(std::max(g->niter, g->niter0), static_cast<double>(g->m)) + g->ilim;
        start_over(g);
        last = run_method(g, false);
        if (last || g->xstat != XSTAT_OPT)
            KXlogmod(g->model, g->prtfg, "\nCritical: Cannot restore optimality while polishing (stat:%d).", g->xstat);
    }
    if (!last && g->xstat == XSTAT_OPT) {
        err = kxi_spx_get_solve_ops()->install_sol(g, model);
        if (err) return finish(err);
    }

    const int final_count = frac_count(g);
    KXlogmod(g->model, g->prtfg,
             "\nFinished polishing optimal basis (solve=%-5d, objval=%16.7f, objc=%12g, #vio=%d) |rhs1|=%16.7f", 0,
             objval(g), g->objconst, final_count, rhs1_norm(g));
    if (final_count >= initial)
        KXlogmod(g->model, g->prtfg, "\nWarning: no improvements in the fractional count, initial:%d, final:%d",
                 initial, final_count);
    result = (polish_err || last) ? 2009 : 0;
    return finish(result);
}

} // extern "C"
