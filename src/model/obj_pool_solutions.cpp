/* Solutions of the objective pool: the LP pool's solution callback and the
 * reinstatement of a stored solution with its basis repair. */
#include <cmath>

#include "model/obj_pool.h"
#include "simplex/splex_pam.h"

namespace {

constexpr int kBasicStatusNone = 13;

int log_level(KXmodel model)
{
    return model->SplexPam && model->SplexPam->lp_printlevel > 3 ? 1 : 0;
}

/* Looks up the slot of solution k of objective i in a pool. */
int pool_slot(const KKT_pool *pool, int i, int k, int *slot)
{
    const ObjPool *rec = pool->objpool;
    if (rec && rec->n_objs > 0) {
        if (i < 0 || i >= rec->n_objs) return KXERR_INDEX_OUT_OF_RANGE;
        const ObjPoolEntry *e = &rec->entries[i];
        if (k < 0 || k >= e->n_level_sols) return KXERR_INDEX_OUT_OF_RANGE;
        *slot = e->level_slots[k];
        return 0;
    }
    if (k < 0 || k >= KKT_getSize(pool)) return KXERR_INDEX_OUT_OF_RANGE;
    *slot = k;
    return 0;
}

} // namespace

/* Solution callback of the LP pool.  The evaluation against the finished
 * objectives needs a live simplex instance; without one nothing is added. */
int cbObjPoolLoadSol(KXmodel model, int, int, int *added)
{
    if (added) *added = 0;
    if (!model || !model->glp) return 0;
    /* Recovering duals of a live instance waits for the simplex's recovery
     * routines; until then the basis is not evaluated and nothing is added. */
    return 0;
}

int kxi_load_sol_at(KXmodel model, int i)
{
    KKT_pool *pool = model->obj_pool;
    ModelSolution *sol = model->sol;
    if (!pool || !sol) return 0;
    const ObjPool *rec = pool->objpool;
    const KKT_sol *src = nullptr;
    if (!rec || rec->n_objs == 0) {
        src = pool->n_sols > 0 ? pool->sols[0] : nullptr;
    } else if (i >= 0 && i < rec->n_objs && rec->entries[i].n_level_sols > 0) {
        src = rec->entries[i].level_sols[0];
    }
    if (src) {
        sol->model_status = src->model_status;
        sol->primal_status = src->primal_status;
        sol->pobj = src->pobj;
        sol->dobj = src->dobj;
    }
    if (!rec || rec->n_objs == 0) return 0;
    if (!sol->col_status || !sol->row_status) return 0;

    const int n = model->n_vars, m = model->n_cons;
    int *cs = sol->col_status, *rs = sol->row_status;
    int basics = 0;
    for (int j = 0; j < n; ++j) basics += cs[j] >= 0;
    for (int r = 0; r < m; ++r) basics += rs[r] >= 0;
    const int level = log_level(model);

    if (basics < m) {
        KXlogmod(model, level, "\nWarning: Adding %d artificial variables to resident basis.", m - basics);
        for (int r = 0; r < m && basics < m; ++r)
            if (rs[r] < 0) {
                rs[r] = r;
                ++basics;
            }
        return 0;
    }
    if (basics == m) return 0;

    KXlogmod(model, level, "\nWarning: Removing %d extra basics from resident basis.", basics - m);
    if (n == 0) {
        KXlogmod(model, level, "\nCritical: Failed to remove %d extra basics from resident basis.", basics - m);
        sol->basic_status = kBasicStatusNone;
        return 0;
    }
    const double feastol = model->SplexPam ? model->SplexPam->feastol : 1e-7;
    const double opttol = model->SplexPam ? model->SplexPam->opttol : 1e-7;
    const double *x = sol->x, *dj = sol->dj;
    for (int j = 0; j < n && basics > m; ++j) {
        if (cs[j] < 0) continue;
        if (std::fabs(x[j] - model->lower[j]) < feastol) {
            cs[j] = -1;
            --basics;
        } else if (std::fabs(x[j] - model->upper[j]) < feastol) {
            cs[j] = -2;
            --basics;
        }
    }
    if (basics > m) {
        KXlogmod(model, level, "\nCritical: Failed to remove %d extra basics from resident basis.", basics - m);
        for (int j = 0; j < n && basics > m; ++j) {
            if (cs[j] < 0) continue;
            const bool free_col = model->upper[j] >= KXI_INF && model->lower[j] <= -KXI_INF;
            const bool small_dj = std::fabs(dj[j]) < opttol;
            if (free_col) {
                if (!small_dj) continue;
                cs[j] = -3;
            } else {
                cs[j] = small_dj ? -1 : -4;
            }
            --basics;
        }
    }
    /* A basis that still has too many basic entries is not offered as a
     * warm start. */
    if (basics > m) sol->basic_status = kBasicStatusNone;
    return 0;
}

extern "C" int KXloadSolutionAt(KXmodel model, int i, int k)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    for (int kind = 0; kind < 2; ++kind) {
        KKT_pool *pool = kind == 0 ? model->obj_pool : model->mip_pool;
        if (!pool) continue;
        int slot = 0;
        if (int rc = pool_slot(pool, i, k, &slot)) return rc;
        if (kind == 1) return KKT_load_kkt2mipsol(model, pool, slot);
        if (int rc = KKT_load_kkt2sol(model, pool, slot)) return rc;
        kxi_load_sol_at(model, i);
        return 0;
    }
    return KXERR_INFO_NOT_AVAILABLE;
}
