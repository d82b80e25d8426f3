/* Sub-model solve of the IIS search: the remaining budget handed down as
 * sub-solver limits, the solve by model class, the verdict by norm and
 * status, up to five attempts, and every changed parameter put back. */
#include <cmath>

#include "env/memory.h"
#include "env/run_control.h"
#include "iis/iis_pam.h"
#include "iis/iis_standin_calls.h"
#include "iis/iis_test_hooks.h"
#include "iis/iis_uinfo.h"
#include "model/model.h"
#include "optimize/block/block.h"

#if defined(KORVA_TEST_HOOKS)
iis_solve_hook_fn iis_test_solve_hook = nullptr;
#endif

namespace {

struct Work {
    double sim, bar, nlp;
    int n_threads;
    const double *load;
};

Work work_of(KXmodel model, int kind)
{
    Work w{0, 0, 0, 0, nullptr};
    if (kind == 2 && model->gopsol) {
        w.n_threads = model->gopsol->n_threads;
        w.load = model->gopsol->thread_load;
    } else if (kind == 1 && model->mipsol) {
        w.sim = model->mipsol->sim_iter;
        w.bar = model->mipsol->bar_iter;
        w.nlp = model->mipsol->nlp_iter;
    } else if (kind == 0 && model->sol) {
        w.sim = model->sol->sim_iter;
        w.bar = model->sol->bar_iter;
        w.nlp = model->sol->nlp_iter;
        w.n_threads = model->sol->n_threads_sim;
        w.load = model->sol->thread_load;
    }
    return w;
}

/* The IUS record while an IUS search runs on the model, else none. */
IUSInfo *running_ius(KXmodel model)
{
    return model->ius_info && model->ius_info->ius_work ? model->ius_info : nullptr;
}

void add_work(KXmodel model, const Work &w)
{
    IISInfo *r = running_ius(model) ? nullptr : iis_record(model);
    if (r) {
        r->sim_iter += w.sim;
        r->bar_iter += w.bar;
        r->nlp_iter += w.nlp;
        if (w.n_threads > 1 && w.load) {
            if (!r->thread_load) {
                if (DoubleCalloc(&r->thread_load, static_cast<uint64_t>(w.n_threads) + 1, __FILE__, __LINE__) == 0)
                    r->n_threads = w.n_threads;
            }
            if (r->thread_load)
                for (int t = 0; t < w.n_threads && t < r->n_threads; ++t) r->thread_load[t] += w.load[t];
        }
        return;
    }
    if (model->ius_info) {
        model->ius_info->sim_iter += w.sim;
        model->ius_info->bar_iter += w.bar;
        model->ius_info->nlp_iter += w.nlp;
    }
}

void count_solve(KXmodel model, const iis_uinfo *u)
{
    IISInfo *r = running_ius(model) ? nullptr : iis_record(model);
    int *lp = r ? &r->lp_count : model->ius_info ? &model->ius_info->lp_count : nullptr;
    int *nlp = r ? &r->nlp_count : model->ius_info ? &model->ius_info->nlp_count : nullptr;
    int *mip = r ? &r->mip_count : model->ius_info ? &model->ius_info->mip_count : nullptr;
    if (!lp) return;
    if (u->isMIP)
        ++*mip;
    else if (u->isNLP)
        ++*nlp;
    else
        ++*lp;
}

int call_optimize(KXmodel model, int method, int *status)
{
#if defined(KORVA_TEST_HOOKS)
    if (iis_test_solve_hook) return iis_test_solve_hook(model, method, status);
#endif
    return KXoptimize(model, method, status);
}

int call_mip(KXmodel model, int *status)
{
#if defined(KORVA_TEST_HOOKS)
    if (iis_test_solve_hook) return iis_test_solve_hook(model, -1, status);
#endif
    return KXsolveMIP(model, status);
}

}  // namespace

extern "C" {

int iis_com_get_all_limits(KXmodel model, iis_uinfo *u, double *itrlim, double *timlim)
{
    *itrlim = 0.0;
    *timlim = 0.0;
    if (u->isMIP) {
        if (KXgetModelDouParameter(model, KX_DPARAM_MIP_ITRLIM, itrlim)) *itrlim = 0.0;
        if (KXgetModelDouParameter(model, KX_DPARAM_MIP_TIMLIM, timlim)) *timlim = 0.0;
        return 0;
    }
    int rc = KXgetModelDouParameter(model, u->isNLP ? KX_DPARAM_NLP_ITRLMT : KX_DPARAM_LP_ITRLMT, itrlim);
    if (rc == 0) rc = KXgetModelDouParameter(model, KX_DPARAM_SOLVER_TIMLMT, timlim);
    return rc;
}

static int put_limits(KXmodel model, iis_uinfo *u, double itrlim, double timlim)
{
    if (u->isMIP) {
        KXsetModelDouParameter(model, KX_DPARAM_MIP_ITRLIM, itrlim);
        return KXsetModelDouParameter(model, KX_DPARAM_MIP_TIMLIM, timlim);
    }
    KXsetModelDouParameter(model, u->isNLP ? KX_DPARAM_NLP_ITRLMT : KX_DPARAM_LP_ITRLMT, itrlim);
    return KXsetModelDouParameter(model, KX_DPARAM_SOLVER_TIMLMT, timlim);
}

int iis_com_chk_all_limits(KXmodel model, iis_uinfo *u)
{
    const IISPam *pam = model->IISPam;
    if (!pam) return 0;
    const double L = pam->iter_limit;
    if (L >= 0) {
        double done = 0.0;
        if (const IUSInfo *s = running_ius(model))
            done = u->isNLP ? s->nlp_iter : s->sim_iter + s->bar_iter;
        else if (const IISInfo *r = iis_record(model))
            done = u->isNLP ? r->nlp_iter : r->sim_iter + r->bar_iter;
        const double R = L - done;
        if (R <= 0) return KXERR_ITER_LIMIT;
        const int id = u->useGop ? KX_DPARAM_GOP_ITRLIM
                                 : u->isMIP ? KX_DPARAM_MIP_ITRLIM : u->isNLP ? KX_DPARAM_NLP_ITRLMT : KX_DPARAM_LP_ITRLMT;
        KXsetModelDouParameter(model, id, R);
    }
    const int T = pam->time_limit;
    if (T < 0) return 0;
    lt_time start{};
    if (!iis_start_stamp(model, &start)) return KXERR_INTERNAL_ERROR;
    lt_time now = iis_clock_now();
    const double S = T - lt_get_dsec(lt_diff_time(&now, &start));
    if (S <= 0) return KXERR_TIME_LIMIT;
    if (u->useGop)
        KXsetModelDouParameter(model, KX_DPARAM_GOP_TIMLIM, S);
    else if (u->isMIP)
        KXsetModelDouParameter(model, KX_DPARAM_MIP_TIMLIM, S);
    else
        KXsetModelDouParameter(model, KX_DPARAM_SOLVER_TIMLMT, S);
    return 0;
}

/* Verdict of a finished solve by norm and status: 1 feasible, 0
 * infeasible, -1 undecided. */
static int classify(KXmodel model, iis_uinfo *u, int status, double obj, double pinf, const double *x, double tol)
{
    const bool solved = status == 1 || status == 2 || status == 4 || status == 5 || status == 8;
    const bool infeas = status == 3 || status == 9;
    const int n = u->nCols, nA = u->nAug;
    if (u->norm == IIS_NORM_ONE_OBJ) {
        if (solved) {
            if (tol >= std::fabs(obj)) return 1;
            double mx = -1e30;
            for (int j = n; x && j < n + nA && j < model->n_vars; ++j)
                if (model->obj_coef[j] != 0.0 && std::fabs(x[j]) > mx) mx = std::fabs(x[j]);
            return tol >= mx ? 1 : 0;
        }
        /* An infeasible elastic model is infeasible, whatever its values. */
        if (infeas) return 0;
        return -1;
    }
    if (u->norm == IIS_NORM_INF_OBJ) {
        if (solved) return tol > obj ? 1 : 0;
        if (infeas) return tol >= pinf ? 1 : 0;
        return -1;
    }
    if (solved) return 1;
    if (infeas) return 0;
    return -1;
}

void iis_add_solve_work(KXmodel model, iis_uinfo *u, int kind)
{
    add_work(model, work_of(model, kind));
    count_solve(model, u);
}

int iis_solve_model(KXmodel model, iis_uinfo *u, int *feasible)
{
    *feasible = -1;
    int status = 12;
    int preLevel = 0;
    const bool havePre = KXgetModelIntParameter(model, KX_IPARAM_MIP_PRELEVEL, &preLevel) == 0;
    int method = u->methods[0], alt = u->methods[1];
    if (u->firstSolve) {
        method = u->methods[2];
        alt = u->methods[3];
        u->firstSolve = 0;
    }
    const int pairMethod = method;
    if (u->isNLP && (u->norm == 0 || u->norm == 1)) KXfreeSolverMemory(model);
    double itrlim = 0, timlim = 0;
    const bool haveLimits = iis_com_get_all_limits(model, u, &itrlim, &timlim) == 0;
    const bool solverTols = !u->isNLP;
    double feastol = 0, opttol = 0;
    const int idF = solverTols ? KX_DPARAM_SOLVER_FEASTOL : KX_DPARAM_NLP_FEASTOL;
    const int idO = solverTols ? KX_DPARAM_SOLVER_OPTTOL : KX_DPARAM_NLP_REDGTOL;
    bool haveTols = false;
    int result = KXsetModelIntParameter(model, KX_IPARAM_SOLVER_USECUTOFFVAL, 0);
    if (result == 0) {
        KXgetModelDouParameter(model, idF, &feastol);
        KXgetModelDouParameter(model, idO, &opttol);
        haveTols = true;
        const double base = feastol;
        if (u->norm == 1 || u->norm == 2) KXsetModelDouParameter(model, KX_DPARAM_SOLVER_FEASTOL, base);
        int cur = method;
        for (int k = 2; k < 7; ++k) {
            int rc = iis_com_chk_all_limits(model, u);
            if (rc == KXERR_ITER_LIMIT || rc == KXERR_TIME_LIMIT) {
                if (u->level & KX_IISLIMIT_MIS) {
                    *feasible = 0;
                    rc = 0;
                }
                result = rc;
                break;
            }
            if (rc) {
                result = rc;
                break;
            }
            int kind = 0;
            if (u->isMIP) {
                const int plId = u->useGop ? KX_IPARAM_GOP_PRINTLEVEL : KX_IPARAM_MIP_PRINTLEVEL;
                int pl = 0;
                KXgetModelIntParameter(model, plId, &pl);
                if (u->printLevel > 5) KXsetModelIntParameter(model, plId, 2);
                rc = u->useGop ? KXsolveGOP(model, &status) : call_mip(model, &status);
                KXsetModelIntParameter(model, plId, pl);
                kind = u->useGop ? 2 : 1;
            } else if (u->useGop && (u->isNLP || (u->isQCP && !u->convex))) {
                rc = KXsolveGOP(model, &status);
                kind = 2;
            } else {
                if (model->sol) {
                    model->sol->sim_iter = 0;
                    model->sol->bar_iter = 0;
                    model->sol->nlp_iter = 0;
                }
                rc = call_optimize(model, cur, &status);
                if (rc == KXERR_NOT_CONVEX) rc = call_optimize(model, KX_METHOD_NLP, &status);
            }
            const int solveStatus = status;
            (void)solveStatus;
            add_work(model, work_of(model, kind));
            count_solve(model, u);
            if (rc && rc != KXERR_NUMERIC_INSTABILITY) {
                if ((rc == KXERR_ITER_LIMIT || rc == KXERR_TIME_LIMIT) && (u->level & KX_IISLIMIT_MIS)) {
                    *feasible = 0;
                    status = 3;
                    rc = 0;
                }
                result = rc;
                break;
            }
            result = rc;
            if (rc == 0) {
                double obj = 0, pinf = 0;
                const double *x = nullptr;
                if (kind == 2) {
                    KXgetInfo(model, KX_DINFO_GOP_OBJ, &obj);
                    KXgetInfo(model, KX_DINFO_PINFEAS, &pinf);
                    KXgetInfo(model, KX_IINFO_GOP_STATUS, &status);
                } else if (kind == 1) {
                    KXgetInfo(model, KX_DINFO_MIP_OBJ, &obj);
                    KXgetInfo(model, KX_DINFO_MIP_PFEAS, &pinf);
                    KXgetInfo(model, KX_IINFO_MIP_STATUS, &status);
                    if (model->mipsol) x = model->mipsol->x;
                } else {
                    KXgetInfo(model, KX_DINFO_POBJ, &obj);
                    KXgetInfo(model, KX_DINFO_PINFEAS, &pinf);
                    KXgetInfo(model, KX_IINFO_MODEL_STATUS, &status);
                    if (model->sol) x = model->sol->x;
                }
#if defined(KORVA_TEST_HOOKS)
                if (iis_test_solve_hook) status = solveStatus; /* a scripted solve reports its own */
#endif
                *feasible = classify(model, u, status, obj, pinf, x, u->feasTol);
                if (*feasible >= 0) break;
                if (u->isNLP) break;
            }
            /* Undecided: retry. */
            if (u->isMIP) {
                int pl = 0;
                KXgetModelIntParameter(model, KX_IPARAM_MIP_PRELEVEL, &pl);
                if (status == 4 || status == 6) {
                    if (pl == 0) break;
                    KXsetModelIntParameter(model, KX_IPARAM_MIP_PRELEVEL, 0);
                }
            } else {
                if (status != 6) {
                    KXfreeSolutionMemory(model);
                    cur = alt;
                } else if (pairMethod == 2) {
                    cur = 1;
                } else if (pairMethod == 1) {
                    KXfreeSolutionMemory(model);
                }
                KXsetModelDouParameter(model, KX_DPARAM_SOLVER_FEASTOL, base / k);
            }
        }
        if (*feasible < 0 && result == 0) {
            if (u->isQCP || u->isSOCP || (u->isNLP && (status == 11 || status == 12))) {
                *feasible = 0;
            } else if (result == 0 && *feasible < 0) {
                result = 0;
            }
        }
    }
    if (haveLimits) {
        const int rc = put_limits(model, u, itrlim, timlim);
        if (rc && result == 0) result = rc;
    }
    if (havePre) KXsetModelIntParameter(model, KX_IPARAM_MIP_PRELEVEL, preLevel);
    if (haveTols) {
        KXsetModelDouParameter(model, idF, feastol);
        KXsetModelDouParameter(model, idO, opttol);
        if (!solverTols) {
            /* the solver tolerance is only touched under norms 1 and 2 */
        }
    }
    u->lastStatus = status;
    u->nSolves++;
    return result;
}

}  // extern "C"
