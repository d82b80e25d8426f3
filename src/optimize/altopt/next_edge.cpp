// The edge search for alternative optima: an objective cut keeps the LP on
// its optimal face, and an objective that points away from the solutions
// found so far moves the re-solve to another vertex of the face.  The pool
// is the objective pool (the model's objective first, the resident point
// second); everything the call changes in the model is put back.
#include <algorithm>
#include <cmath>
#include <vector>

#include "env/memory.h"
#include "optimize/altopt/altopt_shared.h"
#include "mip/cuts/cut_pool.h"
#include "model/model.h"
#include "model/model_release.h"
#include "model/obj_pool.h"
#include "optimize/kkt_pool.h"
#include "optimize/lp_driver.h"
#include "simplex/splex_pam.h"

namespace {

constexpr int kFlagsMadeByEdge = 1 | 2 | 4;

// The objective cut of the first objective: it keeps the optimal face in
// the model's sense.
int add_face_cut(KXmodel m, ObjPool *rec, double z)
{
    const ObjPoolEntry &e = rec->entries[0];
    const int n = m->n_vars;
    const double s = std::max(e.scale, 1.0);
    const double t = e.reltol > 0 ? e.reltol : 0.0;
    std::vector<int> cols;
    std::vector<double> vals;
    try {
        for (int j = 0; j < n; ++j)
            if (std::fabs(e.obj_coefs[j]) > KXI_OBJPOOL_EPS) {
                cols.push_back(j);
                vals.push_back(e.obj_coefs[j] / s);
            }
    } catch (...) {
        return KXERR_OUT_OF_MEMORY;
    }
    const double slack = std::max(1e-6, t * std::fabs(z));
    const bool maximise = m->obj_sense == -1;
    const double rhs = (maximise ? z - slack : z + slack) / s;
    return cp_insert_one_cut_cutpool2(m, rec->lex_cuts, static_cast<int>(cols.size()), cols.data(), vals.data(), rhs,
                                      0.0, maximise ? -1 : 1);
}

}  // namespace

extern "C" {

int KXIgetNextEdgeSol(KXmodel m, int *status)
{
    int dummy = 0;
    if (!status) status = &dummy;
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    KKT_pool *pool = m->obj_pool;
    if (pool && pool->objpool && pool->objpool->n_objs > 1) {
        // Only a pool of this search's own making is continued.
        const bool own = (pool->flags & kFlagsMadeByEdge) == kFlagsMadeByEdge && pool->objpool->n_objs == 2;
        if (!own) return KXERR_NOT_SUPPORTED;
    }
    const int n = m->n_vars;
    double *work = nullptr;
    if (DoubleMalloc(&work, static_cast<uint64_t>(n) + 1, __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    bool go = false;
    if (int rc = kxi_altopt_gate(m, status, &go, false); rc != 0 || !go) {
        KXI_Free(&work);
        return rc;
    }

    SplexPam *sp = m->SplexPam;
    sp->run_mode |= KXI_RUN_POOL_SEARCH;
    int print = 0;
    (void)KXgetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, &print);
    const double kept_const = m->obj_const;
    cut_pool *kept_cut_pool = m->cut_pool;
    const int kept_in_use = m->cuts_in_use;
    std::vector<double> kept_obj;
    bool replaced = false, attached = false;
    int rc = 0, lim = 20;
    try {
        kept_obj.assign(m->obj_coef, m->obj_coef + n);
    } catch (...) {
        rc = KXERR_OUT_OF_MEMORY;
    }
    if (rc == 0) rc = KXmodifyObjConstant(m, 0.0);
    if (rc != 0) goto done;

    if (!pool) {
        if ((rc = KXaddObjPool(m, m->sol->x, 1, 1, -1.0)) != 0) goto done;
        pool = m->obj_pool;
        if (!pool || !pool->objpool) {
            rc = KXERR_INTERNAL_ERROR;
            goto done;
        }
        pool->sol_callback = cbObjPoolLoadSol;
        if (pool->marker + 1 < KKT_getSize(pool)) {
            ++pool->marker;
            rc = kxi_altopt_hand_out(m, pool->marker, status);
            goto done;
        }
        if (KKT_getSize(pool) == 0) {
            int added = 0;
            rc = KKT_add_sol2pool(m, 0, m->sol, pool->objpool, &added, nullptr);
            if (rc != 0) goto done;
        }
        pool->flags |= kFlagsMadeByEdge;
        // solutions the simplex reports are valued by the first objective
        pool->objpool->levels_done = 1;
        // the optimum of the linear part: the cut is over the columns only
        double z = 0.0;
        for (int j = 0; j < n; ++j) z += kept_obj[static_cast<size_t>(j)] * m->sol->x[j];
        if ((rc = KXsetObjPoolParam(m, 0, KX_DINFO_POBJ, z)) != 0) goto done;
        if ((rc = add_face_cut(m, pool->objpool, z)) != 0) goto done;
    }

    {
        const int size = KKT_getSize(pool);
        if (pool->marker + 1 < size) {
            ++pool->marker;
            rc = kxi_altopt_hand_out(m, pool->marker, status);
            goto done;
        }
        (void)KXgetModelIntParameter(m, KX_IPARAM_SOLPOOL_LIM, &lim);
        if (size >= lim) {
            rc = KXERR_LP_POOL_FULL;
            goto done;
        }
        // A direction away from every stored solution.
        double total = 0.0;
        for (int j = 0; j < n; ++j) work[j] = 0.0;
        for (int k = 0; k < pool->n_sols; ++k) {
            const KKT_sol *s = pool->sols[k];
            if (!s || !s->x) continue;
            for (int j = 0; j < std::min(n, s->n); ++j) work[j] += s->x[j];
        }
        for (int j = 0; j < n; ++j) total += std::fabs(work[j]);
        const double sign = m->obj_sense == -1 ? -1.0 : 1.0;
        for (int j = 0; j < n; ++j) work[j] = sign * (total > 0.0 ? work[j] / total : work[j]);
        std::vector<int> all(static_cast<size_t>(n));
        for (int j = 0; j < n; ++j) all[static_cast<size_t>(j)] = j;
        if ((rc = KXmodifyObjective(m, n, all.data(), work)) != 0) goto done;
        replaced = true;
        m->cut_pool = pool->objpool->lex_cuts;
        m->cuts_in_use = 0;
        if ((rc = KXuseCuts(m)) != 0) goto done;
        attached = true;

        (void)KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, std::max(0, print - 2));
        ModelSolution *s = m->sol;
        const double kept_bar = s->bar_iter, kept_sim = s->sim_iter;
        const int size_before = KKT_getSize(pool);
        rc = ydo_the_lp_opt(m, KX_METHOD_PSIMPLEX);
        if (m->sol) {
            m->sol->bar_iter = kept_bar;
            m->sol->sim_iter = kept_sim;
        }
        (void)KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, print);
        if (rc == KXERR_LP_POOL_FULL && KKT_getSize(pool) > size_before) {
            rc = 0;
            m->err_optim = 0;
        }
        if (rc != 0) goto done;
        int ps = 0;
        if (KKT_getSize(pool) == size_before && KXgetInfo(m, KX_IINFO_PRIMAL_STATUS, &ps) == 0 && (ps == 1 || ps == 2)) {
            // The vertex the re-solve reached, valued by the model's own
            // objective; the pool keeps it only when it is new.
            ModelSolution *rs = m->sol;
            const double kept_pobj = rs->pobj;
            double v = kept_const;
            for (int j = 0; j < n; ++j) v += kept_obj[static_cast<size_t>(j)] * rs->x[j];
            rs->pobj = v;
            int added = 0;
            rc = KKT_add_sol2pool(m, 0, rs, pool->objpool, &added, nullptr);
            rs->pobj = kept_pobj;
            if (rc != 0) goto done;
        }
        if (pool->marker + 1 < KKT_getSize(pool)) {
            ++pool->marker;
            rc = kxi_altopt_hand_out(m, pool->marker, status);
        } else {
            rc = KXERR_INFO_NOT_AVAILABLE;
        }
    }

done:
    if (attached) (void)KXunuseCuts(m);
    m->cut_pool = kept_cut_pool;
    m->cuts_in_use = kept_in_use;
    (void)KXsetModelIntParameter(m, KX_IPARAM_LP_PRINTLEVEL, print);
    if (replaced) {
        std::vector<int> all(static_cast<size_t>(n));
        for (int j = 0; j < n; ++j) all[static_cast<size_t>(j)] = j;
        (void)KXmodifyObjective(m, n, all.data(), kept_obj.data());
    }
    if (m->obj_const != kept_const) (void)KXmodifyObjConstant(m, kept_const);
    sp->run_mode &= ~KXI_RUN_POOL_SEARCH;
    KXI_Free(&work);
    return rc;
}

}  // extern "C"
