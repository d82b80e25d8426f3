/* Rounded MIP solution: a point with its integer columns rounded to the
 * nearest integers, measured on the model and, on request, with its
 * continuous columns re-optimised while the integers are held. */
#include <algorithm>
#include <cmath>

#include "env/memory.h"
#include "mip/bandb_pam.h"
#include "mip/entry/mip_entry.h"
#include "model/model.h"
#include "model/model_results.h"
#include "model/modify_rules.h"
#include "model/prep_model.h"
#include "nlp/objective_slacks.h"
#include "presolve/mip/feas_measures.h"

namespace {

bool usable(int st) { return st == 1 || st == 5 || st == 8; }

struct ParamKeep {
    double feastol = 0, nlp_feastol = 0, itrlmt = 0;
    int lp_prelevel = 0, lp_scale = 0, nlp_prelevel = 0;
    void take(KXmodel m)
    {
        KXgetModelDouParameter(m, KX_DPARAM_SOLVER_FEASTOL, &feastol);
        KXgetModelDouParameter(m, KX_DPARAM_NLP_FEASTOL, &nlp_feastol);
        KXgetModelDouParameter(m, KX_DPARAM_LP_ITRLMT, &itrlmt);
        KXgetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, &lp_prelevel);
        KXgetModelIntParameter(m, KX_IPARAM_LP_SCALE, &lp_scale);
        KXgetModelIntParameter(m, KX_IPARAM_NLP_PRELEVEL, &nlp_prelevel);
    }
    void put(KXmodel m) const
    {
        KXsetModelDouParameter(m, KX_DPARAM_SOLVER_FEASTOL, feastol);
        KXsetModelDouParameter(m, KX_DPARAM_NLP_FEASTOL, nlp_feastol);
        KXsetModelDouParameter(m, KX_DPARAM_LP_ITRLMT, itrlmt);
        KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, lp_prelevel);
        KXsetModelIntParameter(m, KX_IPARAM_LP_SCALE, lp_scale);
        KXsetModelIntParameter(m, KX_IPARAM_NLP_PRELEVEL, nlp_prelevel);
    }
};

int sol_status(KXmodel m)
{
    int st = 12;
    KXgetInfo(m, KX_IINFO_PRIMAL_STATUS, &st);
    return st;
}

/* Steps 5 to 8 on the result vector xr (n columns of the user's model). */
int reoptimise(KXmodel m, double *xr, int mode, int *status_out)
{
    const int n = m->n_vars;
    const BandBPam *bb = m->BandBPam;
    const bool quad = m->qc_nnz > 0, nl_rows = m->nlp_nnz > 0, nl = nl_rows || m->n_nlp_obj > 0;
    /* 5.1 */
    ModelSolution *kept_sol = m->sol;
    MIPSolution *kept_mip = m->mipsol;
    m->sol = nullptr;
    m->mipsol = nullptr;
    KXfreeSolverMemory(m);
    /* 5.2 */
    bool reformulated_here = false;
    int rc = 0, status = 12;
    double *lo = nullptr, *up = nullptr, *nlo = nullptr, *nup = nullptr;
    int *cols = nullptr;
    char *types = nullptr;
    ParamKeep pk;
    bool bounds_changed = false;
    if (!(mode == 1 && m->setsExpanded) && (m->n_sets > 0 || m->n_sc > 0) && !m->setsExpanded) {
        if ((rc = bnb_add_sets_prob(m, nullptr)) != 0) {
            status = 12;
            goto put_back;
        }
        reformulated_here = true;
    }
    if (DoubleMalloc(&lo, static_cast<uint64_t>(m->n_vars) + 1, __FILE__, __LINE__) ||
        DoubleMalloc(&up, static_cast<uint64_t>(m->n_vars) + 1, __FILE__, __LINE__) ||
        DoubleMalloc(&nlo, static_cast<uint64_t>(n) + 1, __FILE__, __LINE__) ||
        DoubleMalloc(&nup, static_cast<uint64_t>(n) + 1, __FILE__, __LINE__) ||
        IntMalloc(&cols, static_cast<uint64_t>(n) + 1, __FILE__, __LINE__) ||
        CharMalloc(&types, static_cast<uint64_t>(m->n_vars) + 1, __FILE__, __LINE__)) {
        rc = KXERR_OUT_OF_MEMORY;
        goto put_back;
    }
    if (KXgetLPData(m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, lo, up) ||
        KXgetVarType(m, types)) {
        rc = KXERR_INTERNAL_ERROR;
        status = 12;
        goto put_back;
    }
    {
        /* 6 */
        int k_held = 0, n_cont = 0;
        const double tol = bb->inttol;
        for (int j = 0; j < n; ++j) {
            if (types[j] == 'C') {
                ++n_cont;
                continue;
            }
            const double x = xr[j];
            double l, u;
            if (!quad && !nl) {
                const double k = std::copysign(std::trunc(tol + std::fabs(x)), x);
                if (std::fabs(std::fabs(x) - std::fabs(k)) <= bb->feas_tol) l = u = k;
                else l = std::min(x, k), u = std::max(x, k);
            } else {
                const double uu = std::trunc(tol + x);
                l = std::min(x, uu - tol), u = std::max(x, uu + tol);
            }
            cols[k_held] = j;
            nlo[k_held] = std::min(std::max(l, lo[j]), up[j]);
            nup[k_held] = std::min(std::max(u, lo[j]), up[j]);
            ++k_held;
        }
        KXmodifyLowerBounds(m, k_held, cols, nlo);
        KXmodifyUpperBounds(m, k_held, cols, nup);
        bounds_changed = true;
        for (int j = n; j < m->n_vars; ++j)
            if (types[j] == 'C') ++n_cont;
        if (n_cont == 0) {
            status = 12;
            rc = 0;
            goto put_back;
        }
        /* 7 */
        pk.take(m);
        int err = 0;
        const auto solve = [&](int method) {
            int st = 12;
            KXoptimize(m, method, &st);
            KXgetInfo(m, KX_IINFO_ERR_OPTIM, &err);
            return sol_status(m);
        };
        int st = 12;
        if (quad && !nl_rows) {
            st = solve(3);
        } else {
            double lim = pk.itrlmt;
            if (mode == 1) {
                if (bb->fixinit_itrlim >= 0) lim = bb->fixinit_itrlim;
                else if (pk.itrlmt < 0 && m->n_vars >= 172000 && m->n_cons >= 164000 && n_cont >= 172000 &&
                         m->n_nonz >= 1.9 * (m->n_cons + m->n_vars))
                    lim = 18000;
                KXsetModelDouParameter(m, KX_DPARAM_LP_ITRLMT, lim);
            }
            st = solve(bb->topopt);
            if (st != 1 && st != 2) {
                if (st == 6) KXsetModelIntParameter(m, KX_IPARAM_LP_PRELEVEL, 0);
                if (st == 3 || st == 4 || st == 11) KXsetModelIntParameter(m, KX_IPARAM_LP_SCALE, 0);
                if (st == 6 || st == 3 || st == 4 || st == 11) {
                    KXsetModelDouParameter(m, KX_DPARAM_SOLVER_FEASTOL, std::min(10 * pk.feastol, 1e-5));
                    st = solve(bb->topopt);
                }
            }
            KXsetModelIntParameter(m, KX_IPARAM_LP_SCALE, pk.lp_scale);
            if (st == 3 || st == 4 || st == 11) st = solve(bb->topopt == 0 ? 2 : 0);
        }
        if (err == 0 || err == KXERR_NUMERIC_INSTABILITY) {
            status = st;
            if (st == 1 || st == 2 || st == 5 || st == 7 || st == 8) {
                if (m->sol && m->sol->x) std::copy(m->sol->x, m->sol->x + n, xr);
                rc = 0;
            } else {
                rc = KXERR_NUMERIC_INSTABILITY;
            }
        } else {
            rc = err;
            status = 12;
        }
        pk.put(m);
    }
put_back:
    /* 8 */
    if (bounds_changed) {
        for (int j = 0; j < n; ++j) cols[j] = j;
        KXmodifyLowerBounds(m, n, cols, lo);
        KXmodifyUpperBounds(m, n, cols, up);
    }
    KXfreeSolverMemory(m);
    KXdeleteSolution(&m->sol);
    KXmipdeleteSolution(&m->mipsol);
    m->sol = kept_sol;
    m->mipsol = kept_mip;
    if (reformulated_here) bnb_del_sets_prob(m);
    KXI_Free(&lo), KXI_Free(&up), KXI_Free(&nlo), KXI_Free(&nup), KXI_Free(&cols), KXI_Free(&types);
    *status_out = status;
    return rc;
}

} // namespace

extern "C" {

int KXgetRoundMIPsolution(KXmodel model, const double *x, double *xr_out, double *obj_out, double *viol_out,
                          int *status_out, int use_opti, int caller_mode)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    const int n = model->n_vars;
    const BandBPam *bb = model->BandBPam;
    double *work = nullptr;
    double *xr = xr_out;
    if (!xr && use_opti) {
        if (DoubleMalloc(&work, static_cast<uint64_t>(n) + 1, __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
        xr = work;
    }
    /* The status is earned through the tolerance test below. */
    int status = 12;
    if (status_out) *status_out = status;
    const double *src = x;
    if (!src) {
        const MIPSolution *mip = model->mipsol;
        if (!mip || !mip->x || !usable(mip->MIPstatus)) {
            KXI_Free(&work);
            return KXERR_INFO_NOT_AVAILABLE;
        }
        src = mip->x;
    }
    double obj = 0, viol = 0;
    int nerr = 0, rc = 0;
    const int ev = mip_cal_round_feas_model(model, src, xr, &viol, &obj, &nerr);
    if (ev < 0) {
        rc = KXERR_OUT_OF_MEMORY;
    } else if (ev == 0) {
        rc = KXERR_NUMERIC_INSTABILITY;
        status = 11;
    }
    if (rc == 0 && use_opti && xr) {
        int st = 12;
        rc = reoptimise(model, xr, caller_mode, &st);
        if (rc == 0 || rc == KXERR_NUMERIC_INSTABILITY) {
            double *slacks = nullptr;
            if (DoubleMalloc(&slacks, static_cast<uint64_t>(model->n_cons) + 1, __FILE__, __LINE__) == 0) {
                int err = 0;
                obj = KXcalObjective(model, xr, &err);
                if (KXcalSlacks(model, xr, slacks, nullptr, 0, 0) == 0) viol = do_slack_feas_prob(slacks, model);
                KXI_Free(&slacks);
            }
        }
    }
    if (rc == 0) {
        double ftol = 1e-7;
        KXgetModelDouParameter(model, KX_DPARAM_SOLVER_FEASTOL, &ftol);
        if (viol < ftol) {
            status = 5;
            const MIPSolution *mip = model->mipsol;
            if (mip) {
                const double gap = std::fabs(obj - mip->best_bound);
                const double big = std::max(std::fabs(obj), std::fabs(mip->best_bound));
                const double rel = big > 1 ? gap / big : gap;
                if (rel <= bb->relopttol || gap <= bb->absopttol) status = 1;
            }
        }
    }
    if (obj_out) *obj_out = obj;
    if (viol_out) *viol_out = viol;
    if (status_out) *status_out = status;
    if (bb->printlevel != 0) {
        KXlogmod(model, 1, "\nMIP solution with integers rounded to the nearest integer (useOpti:%d)", use_opti);
        if (status_out) KXlogmod(model, 1, "\n Status (R)      = %u ", static_cast<unsigned>(status));
        KXlogmod(model, 1, "\n Objective (R)   = %f ", obj);
        KXlogmod(model, 1, "\n Primal inf. (R) = %.2e", viol);
        if (rc) KXlogmod(model, 1, "\n Warning: Rounding MIP solution returned error:%d", rc);
    }
    KXI_Free(&work);
    return rc;
}

} // extern "C"
