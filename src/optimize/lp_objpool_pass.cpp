/* The objective-pool pass: after the model's own objective is optimised,
 * the pool's further objectives are optimised in rank order, each level's
 * optimum kept by a cut while the next one is optimised. */
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "env/memory.h"
#include "env/run_control.h"
#include "env/timer.h"
#include "mip/cuts/cut_pool.h"
#include "model/model.h"
#include "model/model_release.h"
#include "model/obj_pool.h"
#include "model/solution_summary.h"
#include "nlp/sol_copy.h"
#include "optimize/kkt_pool.h"
#include "optimize/lp_driver.h"

namespace {

constexpr double kEps = 2.22e-16;

double iters_of(const ModelSolution *s) { return s->nlp_iter + s->bar_iter + s->sim_iter; }

/* Loads the first stored solution of a level back into the model. */
void load_level(KXmodel model, const ObjPoolEntry *e)
{
    if (!e->n_level_sols || !e->level_sols || !e->level_sols[0] || !model->sol) return;
    const KKT_sol *k = e->level_sols[0];
    if (k->primal_status != 2) return;
    ModelSolution view{};
    view.model_status = k->model_status;
    view.primal_status = k->primal_status;
    view.dual_status = k->dual_status;
    view.basic_status = k->basic_status;
    view.pobj = k->pobj;
    view.dobj = k->dobj;
    view.pinfeas = k->pinfeas;
    view.dinfeas = k->dinfeas;
    view.x = k->x;
    view.dj = k->dj;
    view.y = k->y;
    view.slack = k->slack;
    view.col_status = k->col_status;
    view.row_status = k->row_status;
    view.cols_cap = k->n;
    view.rows_cap = k->m;
    load_sol2sol(&view, model->sol, k->n, model->n_vars, k->m, model->n_cons);
}

} // namespace

extern "C" {

int fn_compare_objrank(const void *a, const void *b)
{
    const int ra = static_cast<const ObjPoolEntry *>(a)->rank, rb = static_cast<const ObjPoolEntry *>(b)->rank;
    return ra > rb ? 1 : ra < rb ? -1 : 0;
}

int kxi_objpool_pass(KXmodel model)
{
    if (!model || !model->sol) return KXERR_ILLEGAL_NULL_POINTER;
    const lt_time stamp = model->sol->solve_start;
    cut_pool *kept_pool = model->cut_pool;
    const int kept_in_use = model->cuts_in_use, kept_flag = model->cut_flag;
    int print = 0, names = 1;
    double timlmt = -1.0, itrlmt = -1.0;
    KXgetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, &print);
    KXgetModelDouParameter(model, KX_DPARAM_SOLVER_TIMLMT, &timlmt);
    KXgetModelDouParameter(model, KX_DPARAM_LP_ITRLMT, &itrlmt);
    KXgetModelIntParameter(model, KX_IPARAM_USE_NAMEDATA, &names);

    KKT_pool *pool = model->obj_pool;
    ObjPool *rec = pool ? pool->objpool : nullptr;
    if (!rec) return KXERR_INFO_NOT_AVAILABLE;
    if (rec->n_objs < 1 || !rec->entries) return KXERR_LP_POOL_EMPTY;
    /* Each pass starts afresh: the levels list only this pass's solutions
     * and the cuts of an earlier pass (with its optima) are dropped, so a
     * model changed since then is not held to its old optima. */
    for (int i = 0; i < rec->n_objs; ++i) rec->entries[i].n_level_sols = 0;
    if (rec->lex_cuts && rec->lex_cuts->ncuts > 0 && model->cut_pool != rec->lex_cuts) {
        cp_destroy(&rec->lex_cuts);
        rec->lex_cuts = cp_create();
        if (!rec->lex_cuts) return KXERR_OUT_OF_MEMORY;
    }

    const int n = model->n_vars;
    const int sense = model->obj_sense;
    double constant = 0.0;
    bool constant_out = false;
    double *own = nullptr;
    int *idx = nullptr;
    bool own_kept = false;
    int result = 0;
    double used = iters_of(model->sol);
    int added = 0;

    if (model->sol->primal_status != 2) {
        result = KXERR_INFO_NOT_AVAILABLE;
        goto end;
    }
    if (itrlmt >= 0 && used >= itrlmt) {
        result = KXERR_ITER_LIMIT;
        goto end;
    }
    if ((result = KKT_add_sol2pool(model, 0, model->sol, rec, &added, &stamp))) goto end;
    KXsetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, print - 2 > 0 ? print - 2 : 0);
    KXI_DispSolStatsLP(model);

    for (int j = 0; j < n; ++j) rec->cut_cols[n + j] = j;
    if (n > 0 && (DoubleMalloc(&own, static_cast<uint64_t>(n), __FILE__, __LINE__) ||
                  IntMalloc(&idx, static_cast<uint64_t>(n), __FILE__, __LINE__))) {
        result = KXERR_OUT_OF_MEMORY;
        goto end;
    }
    if (n > 0) std::memcpy(own, model->obj_coef, sizeof(double) * static_cast<size_t>(n));
    own_kept = true;
    std::qsort(rec->entries, static_cast<size_t>(rec->n_objs), sizeof(ObjPoolEntry), fn_compare_objrank);
    {
        double value = 0.0;
        KXgetInfo(model, KX_DINFO_POBJ, &value);
        if (std::fabs(model->obj_const) >= kEps) {
            constant = model->obj_const;
            constant_out = true;
            KXmodifyObjConstant(model, 0.0);
            value -= constant;
        }
        rec->entries[0].obj_value = value;
    }
    model->cut_pool = rec->lex_cuts;
    model->cuts_in_use = 0;
    model->cut_flag = 1;
    KXlogmod(model, 1, "\nOptimizing other objective functions (remaining '%d')", rec->n_objs - 1);

    for (int i = 0; i + 1 < rec->n_objs; ++i) {
        ObjPoolEntry *E = &rec->entries[i], *F = &rec->entries[i + 1];
        const double v = E->obj_value;
        double t = std::fmax(0.0, (std::fabs(v) + 1e-7) * E->reltol);
        if (E->abstol > 1e-30) t = std::fmin(std::fmax(kEps, E->abstol), t);
        const double w = std::fmax(E->scale, 1.0);
        /* Entries hold their coefficients in the model's sense, so the cut
         * keeps the level within t of its optimum in that sense. */
        const double rhs = sense == -1 ? (v - t) / w : (v + t) / w;
        int k = 0;
        for (int j = 0; j < n; ++j)
            if (std::fabs(E->obj_coefs[j]) > kEps) {
                rec->cut_cols[k] = j;
                rec->cut_vals[k] = E->obj_coefs[j] / w;
                ++k;
            }
        if ((result = cp_insert_one_cut_cutpool2(model, rec->lex_cuts, k, rec->cut_cols, rec->cut_vals, rhs, 0.0,
                                                 sense == -1 ? -1 : 1)))
            goto end;
        if ((result = KXmodifyObjective(model, n, rec->cut_cols + n, F->obj_coefs))) goto end;
        pool->level_cursor = i + 1;
        {
            const int r = timelapsed(model, stamp, 27, 1, timlmt);
            if (r > 0) result = KXERR_TIME_LIMIT;
            if (r < 0) result = KXERR_USER_INTERRUPT;
            if (result) goto end;
        }
        if ((result = KXuseCuts(model))) goto end;
        KXsetModelIntParameter(model, KX_IPARAM_USE_NAMEDATA, 0);
        model->sol->carry_bar_iter = model->sol->bar_iter;
        model->sol->carry_sim_iter = model->sol->sim_iter;
        KXlogmod(model, 1, "\n");
        KXlogmod(model, 1, "\nOptimizing w.r.t obj #%d (rank:%d, reltol:%g, abstol:%g, wgt:%g, sense:%d)", i + 1, F->rank,
                 F->reltol, F->abstol, F->obj_weight, F->sense);
        if (timlmt >= 0) {
            const lt_time now = lt_get_realtime();
            const double elapsed = lt_get_dsec(lt_diff_time(&now, &stamp));
            const double left = timlmt - elapsed;
            if (left < 0) {
                result = KXERR_TIME_LIMIT;
                goto end;
            }
            KXsetModelDouParameter(model, KX_DPARAM_SOLVER_TIMLMT, left);
            KXlogmod(model, 1, " elapsed:%.2f, left:%.2f", elapsed, left);
        }
        if (itrlmt >= 0) {
            const double left = itrlmt - used;
            if (left <= 0) {
                result = KXERR_ITER_LIMIT;
                goto end;
            }
            KXlogmod(model, 1, " iters:%g, left:%g", used, left);
        }
        const int code = ydo_the_lp_opt(model, 1);
        ModelSolution *s = model->sol;
        s->carry_bar_iter = s->carry_sim_iter = 0;
        KXI_DispSolStatsLP(model);
        if (s->primal_status != 1 && s->primal_status != 2) {
            KXlogmod(model, 1, "\nWarning: optimality has been lost (status: %d)", s->primal_status);
            KXlogmod(model, 1, "\nWarning: stopping optimization beyond obj #%d", i);
            result = code;
            goto end;
        }
        pool->level_cursor = i + 1;
        rec->lex_marks[0] = rec->lex_marks[1] = i + 1;
        KXgetInfo(model, KX_DINFO_POBJ, &F->obj_value);
        if (int rc = KKT_add_sol2pool(model, i + 1, s, rec, &added, &stamp)) {
            result = rc;
            goto end;
        }
        if (int rc = KXunuseCuts(model)) {
            result = rc;
            goto end;
        }
        KXsetModelIntParameter(model, KX_IPARAM_USE_NAMEDATA, names);
        if (code) {
            result = code;
            goto end;
        }
        /* Each level's own iterations count against the limit. */
        used += iters_of(s);
    }

end:
    if (print >= 0) {
        KXlogmod(model, 1, "\n");
        for (int i = 0; i < rec->n_objs; ++i) {
            const ObjPoolEntry *e = &rec->entries[i];
            if (e->n_level_sols > 0 && e->level_sols && e->level_sols[0])
                KXlogmod(model, 1, "\nObjRank:%2d  #Solutions:%2d, Objval:%16.7f, Status:%d", e->rank, e->n_level_sols,
                         e->level_sols[0]->pobj, e->level_sols[0]->primal_status);
            else
                KXlogmod(model, 1, "\nObjRank:%2d  #Solutions:%2d, Objval:%16s, Status:%s", e->rank, e->n_level_sols,
                         "N/A", "N/A");
        }
    }
    /* Before the switch the model's own cuts are in place: leave them. */
    if (model->cut_pool == rec->lex_cuts) KXunuseCuts(model);
    KXsetModelIntParameter(model, KX_IPARAM_USE_NAMEDATA, names);
    KXsetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, print);
    KXsetModelDouParameter(model, KX_DPARAM_SOLVER_TIMLMT, timlmt);
    if (constant_out) KXmodifyObjConstant(model, constant);
    model->obj_sense = sense;
    if (own_kept) {
        for (int j = 0; j < n; ++j) idx[j] = j;
        const int rc = n > 0 ? KXmodifyObjective(model, n, idx, own) : 0;
        if (result == 0) result = rc;
    }
    KXI_Free(&own);
    KXI_Free(&idx);
    for (int i = 0; i < rec->n_objs; ++i)
        if (rec->entries[i].rank == -1) load_level(model, &rec->entries[i]);
    model->cut_pool = kept_pool;
    model->cuts_in_use = kept_in_use;
    /* the level cuts were written where the model's own cut rows sit: those
     * are rebuilt at their next attach */
    model->cut_flag = kept_pool && kept_pool->ncuts > 0 ? 0 : kept_flag;
    return result;
}

} // extern "C"
