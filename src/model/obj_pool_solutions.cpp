/* Solutions of the objective pool: the LP pool's solution callback and the
 * reinstatement of a stored solution with its basis repair. */
#include <algorithm>
#include <cmath>

#include "model/obj_pool.h"
#include "simplex/splex_pam.h"
#include "simplex/glp.h"
#include "simplex/dual.h"
#include "simplex/primal.h"
#include "simplex/int_lists.h"
#include "lpsolve/spx_driver.h"
#include "env/memory.h"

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

/* Grows the record's work arrays to len doubles each. */
static int grow_work(ObjPool *rec, int len)
{
    if (rec->work_len >= len) return 0;
    double **arrs[3] = {&rec->work_x, &rec->work_cost, &rec->work_dual};
    for (double **a : arrs) {
        KXI_Free(a);
        if (KXI_BytesCalloc(reinterpret_cast<void **>(a), sizeof(double) * (uint64_t)len, __FILE__, __LINE__)) {
            rec->work_len = 0;
            return KXERR_OUT_OF_MEMORY;
        }
    }
    rec->work_len = len;
    return 0;
}

/* Solution callback of the LP pool: the simplex reports a further optimal
 * basis; it is evaluated against the finished objectives and listed under
 * their levels. */
int cbObjPoolLoadSol(KXmodel model, int, int, int *added)
{
    int dummy = 0;
    if (!added) added = &dummy;
    *added = 0;
    if (!model || !model->glp) return 0;
    glp *g = model->glp;
    KXmodel im = g->model ? g->model : model;
    KKT_pool *pool = model->obj_pool;
    if (!pool || !pool->objpool || !g->cost || !g->dj || !g->ydual) return 0;
    ObjPool *rec = pool->objpool;
    const int t = g->n, m = g->m, len = t + m + 1;
    /* the tails hold the basic values (x) and the saved row prices (dual) */
    if (grow_work(rec, len + m)) return KXERR_OUT_OF_MEMORY;

    double *x = rec->work_x, *cost = rec->work_cost, *dual = rec->work_dual;
    int nviol = 0;
    if (kxi_calc_primal(g, x, 0, &nviol) != 0) return 0;
    /* into the model's units and orientation */
    double *xb = x + len;
    for (int j = 0; j < t + m; ++j)
        if (g->cbas[j] >= 0) xb[g->cbas[j]] = x[j];
    compsol(g, xb, x);

    const bool single = rec->n_objs == 0;
    const int n_evals = single ? 1 : rec->levels_done;
    const int nc = std::min(im->n_vars, t);
    for (int L = 0; L < n_evals; ++L) {
        const double *w = single ? im->obj_coef : rec->entries[L].obj_coefs;
        std::copy(g->cost, g->cost + t + m, cost);
        std::copy(g->dj, g->dj + t + m, dual);
        double *const own_cost = g->cost, *const own_dj = g->dj, *const own_y = g->ydual;
        double *const own_obj = im->obj_coef;
        g->cost = cost;
        im->obj_coef = const_cast<double *>(w);
        int rc = 0;
        if (g->pord) {
            rc = drecover(g, dual);
        } else {
            /* the recovery writes the reduced costs and row prices of the
             * instance: let it write into the work arrays */
            g->dj = dual;
            g->ydual = dual + len;
            rc = precover(g);
        }
        if (rc == 0) rc = putsolution(im, g, XSTAT_OPT, x, dual, 0);
        g->cost = own_cost;
        g->dj = own_dj;
        g->ydual = own_y;
        im->obj_coef = own_obj;
        (void)rc;

        ModelSolution *sol = im->sol;
        if (!sol) return 0;
        double v = (single || L == 0) ? im->obj_const : 0.0;
        for (int j = 0; j < nc && w; ++j) v += w[j] * sol->x[j];
        sol->pobj = v;
        sol->basic_status = 14;
        sol->model_status = sol->primal_status = (pool->flags & KXI_KKT_BASIC_SOLS) ? 2 : 5;
        if (KKT_add_sol2pool(im, L, sol, rec, added, &sol->solve_start) == KXERR_OUT_OF_MEMORY)
            return KXERR_OUT_OF_MEMORY;
        if (*added == 1) {
            sol->sim_iter = rec->sim_iter_base + g->niter;
            const int size = KKT_getSize(pool);
            if (single)
                KXlogmod(im, 1, "\nPoolSize:%d,  Obj.Level:%d, SolId:%3d, ObjVal=%16.7f, iter=%g, nfrac=%d ", size, 0,
                         size - 1, v, sol->sim_iter, kxi_count_frac(g));
            else
                KXlogmod(im, 1, "\ncbObjPoolLoad| Size:%d,  Obj.Level:%d, SolId:%3d, ObjVal=%16.7f, iter=%g ", size, L,
                         rec->entries[L].n_level_sols, v, sol->sim_iter);
        }
    }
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
