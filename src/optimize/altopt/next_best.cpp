// Alternative optimal solutions of a solved LP, one per call.  The basic
// search re-solves the LP once with the primal simplex while the simplex
// reports every alternative optimal basis it passes to the model's solution
// pool, then walks the pool.  The search bit of the simplex block marks the
// re-solve; it is set and cleared here only.
#include <algorithm>

#include "env/timer.h"
#include "optimize/altopt/altopt_shared.h"
#include "model/model.h"
#include "model/obj_pool.h"
#include "optimize/kkt_pool.h"
#include "optimize/lp_driver.h"
#include "simplex/glp.h"
#include "simplex/splex_pam.h"
#include "simplex/spx_solve.h"

namespace {

constexpr int kNotRead = -99;

int iparam(KXmodel m, int id)
{
    int v = kNotRead;
    return KXgetModelIntParameter(m, id, &v) == 0 ? v : kNotRead;
}

void restore(KXmodel m, int id, int v)
{
    if (v != kNotRead) (void)KXsetModelIntParameter(m, id, v);
}

double seconds_since(const lt_time &start)
{
    const lt_time now = lt_get_cputime();
    const lt_time d = lt_diff_time(&now, &start);
    return lt_get_dsec(d);
}

}  // namespace

/* Steps shared by both searches: only an optimal LP goes on; the basic
 * search also needs the solution record (need_sol). */
int kxi_altopt_gate(KXmodel m, int *status, bool *go, bool need_sol)
{
    *go = false;
    int ps = 0;
    if (KXgetInfo(m, KX_IINFO_PRIMAL_STATUS, &ps) != 0) {
        *status = m->model_state == KXI_STATUS_LOADED ? KXI_STATUS_LOADED : KXI_STATUS_UNKNOWN;
        return KXERR_INFO_NOT_AVAILABLE;
    }
    if (ps == KXI_STATUS_UNKNOWN || ps == KXI_STATUS_LOADED || ps == KXI_STATUS_UNLOADED) {
        *status = ps == KXI_STATUS_UNLOADED ? KXI_STATUS_UNKNOWN : ps;
        return KXERR_INFO_NOT_AVAILABLE;
    }
    if (ps != 1 && ps != 2) {
        *status = ps;
        return 0;
    }
    *go = !need_sol || m->sol != nullptr;
    return 0;
}

/* Loads pool slot `marker` into the model's record; its primal status goes
 * to *status unless it is BASIC OPTIMAL. */
int kxi_altopt_hand_out(KXmodel m, int marker, int *status)
{
    const int rc = KXloadSolutionAt(m, 0, marker);
    int ps = 0;
    if (rc == 0 && KXgetInfo(m, KX_IINFO_PRIMAL_STATUS, &ps) == 0 && ps != 2) *status = ps;
    return rc;
}

extern "C" {

int KXIgetNextBasicSol(KXmodel m, int *status)
{
    int dummy = 0;
    if (!status) status = &dummy;
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    const lt_time start = lt_get_cputime();
    bool go = false;
    if (int rc = kxi_altopt_gate(m, status, &go, true); rc != 0 || !go) return rc;

    SplexPam *sp = m->SplexPam;
    sp->run_mode |= KXI_RUN_POOL_SEARCH;
    const int print = iparam(m, KX_IPARAM_LP_PRINTLEVEL);
    const int mode = iparam(m, KX_IPARAM_SOLVER_MODE);
    const int external = iparam(m, KX_IPARAM_SPLEX_USE_EXTERNAL);
    const int iusol = iparam(m, KX_IPARAM_SOLVER_IUSOL);
    const int scale = iparam(m, KX_IPARAM_LP_SCALE);
    (void)KXsetModelIntParameter(m, KX_IPARAM_SOLVER_IUSOL, 0);
    (void)KXsetModelIntParameter(m, KX_IPARAM_SPLEX_USE_EXTERNAL, 0);
    const int level = print == kNotRead ? 0 : print;

    int rc = 0;
    int before = 0, lim = 20;
    KKT_pool *pool = m->obj_pool;
    if (!pool) {
        pool = KKT_create_pool(m, 1, &rc);
        if (rc != 0) {
            KKT_delete(&pool, -1);
            goto done;
        }
        pool->sol_callback = cbObjPoolLoadSol;
        m->obj_pool = pool;
    }
    before = KKT_getSize(pool);
    if (before == 0) {
        int added = 0;
        if ((rc = KKT_add_sol2pool(m, 0, m->sol, pool->objpool, &added, nullptr)) != 0) goto done;
        KXlogmod(m, level, "\nAdded resident optimal solution to the solution pool.");
        KXlogmod(m, level, "\nSearching for alternative optimal solutions...");
    }
    if (pool->marker + 1 < before) {
        ++pool->marker;
        rc = KXloadSolutionAt(m, 0, pool->marker);
        goto done;
    }
    pool->marker = 0;
    KXlogmod(m, level, "\nSolution pool marker has been reset...");
    (void)KXgetModelIntParameter(m, KX_IPARAM_SOLPOOL_LIM, &lim);
    if (KKT_getSize(pool) >= lim) {
        rc = KXERR_LP_POOL_FULL;
        goto done;
    }
    if (before > 0) {
        rc = KXERR_INFO_NOT_AVAILABLE;
        goto done;
    }
    {
        // The search: the primal simplex from the optimal basis, unscaled.
        (void)KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, std::max(0, level - 2));
        ModelSolution *s = m->sol;
        const double kept_bar = s->bar_iter, kept_sim = s->sim_iter;
        (void)KXsetModelIntParameter(m, KX_IPARAM_LP_SCALE, 0);
        if (m->glp) {
            (void)kxi_unscale_opt(m->glp, 0, 0);
            (void)kxi_spx_set_hiuflag(m->glp, 0);
        }
        rc = ydo_the_lp_opt(m, KX_METHOD_PSIMPLEX);
        if (m->sol) {
            m->sol->bar_iter = kept_bar;
            m->sol->sim_iter = kept_sim;
        }
        (void)KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, print);
        if (rc != 0 && rc != KXERR_LP_POOL_FULL) goto done;
        rc = 0;
        const int size = KKT_getSize(pool);
        if (size <= 1) {
            KXlogmod(m, level, "\nNo alternative optimal solutions were found (%.2f secs).", seconds_since(start));
            rc = KXERR_INFO_NOT_AVAILABLE;
            goto done;
        }
        KXlogmod(m, level, "\n%d alternative optimal solution(s) were found (%.2f secs).", size - 1,
                 seconds_since(start));
        ++pool->marker;
        rc = kxi_altopt_hand_out(m, pool->marker, status);
    }

done:
    restore(m, KX_IPARAM_LP_PRINTLEVEL, print);
    restore(m, KX_IPARAM_SOLVER_MODE, mode);
    restore(m, KX_IPARAM_SPLEX_USE_EXTERNAL, external);
    restore(m, KX_IPARAM_SOLVER_IUSOL, iusol);
    restore(m, KX_IPARAM_LP_SCALE, scale);
    sp->run_mode &= ~KXI_RUN_POOL_SEARCH;
    return rc;
}

int KXIgetNextEdgeSol(KXmodel m, int *status);

int KXgetNextBestSol(KXmodel m, int *status)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    int mode = 0;
    (void)KXgetModelIntParameter(m, KX_IPARAM_SOLVER_MODE, &mode);
    return (mode & KX_SOLVER_MODE_POOLEDGE) ? KXIgetNextEdgeSol(m, status) : KXIgetNextBasicSol(m, status);
}

}  // extern "C"
