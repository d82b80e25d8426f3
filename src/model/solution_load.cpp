/* Results placed into a model by the host: model status, primal and dual
 * solutions, solve information, multistart and population solutions, and
 * the task-file name. */
#include <cmath>
#include <cstring>
#include <vector>

#include "model/load_common.h"
#include "model/model_results.h"
#include "nlp/nlp_pam.h"
#include "nlp/objective_slacks.h"

namespace {

constexpr size_t kTaskFileSize = 1024;

bool in(int s, std::initializer_list<int> ok)
{
    for (int v : ok)
        if (s == v) return true;
    return false;
}

}  // namespace

extern "C" int KXloadModelStatus(KXmodel pModel, const int *pnStatus, const int *pnErr)
{
    if (!pModel || !pnStatus || !pnErr) return KXERR_ILLEGAL_NULL_POINTER;
    const int err = *pnErr, st = *pnStatus;
    if (err != 0 && (err < 2001 || err > 2750)) return KXERR_ERROR_IN_INPUT;
    if (!in(st, {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 14})) return KXERR_ERROR_IN_INPUT;
    if (!pModel->sol) return KXERR_INFO_NOT_AVAILABLE;
    pModel->err_optim = err;
    pModel->sol->model_status = st;
    return 0;
}

extern "C" int KXloadPrimalSolution(KXmodel pModel, const int *pnStatus, const double *pdPobj, const double *padX,
                                    const double *padSlack, const double *pdPinfeas)
{
    if (!pModel || !pnStatus || !padX) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel m = pModel;
    const int st = *pnStatus;
    if (!in(st, {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13})) return KXERR_ERROR_IN_INPUT;
    double obj = 0.0;
    std::vector<double> slack(static_cast<size_t>(m->n_cons));
    if (st != KX_STATUS_UNLOADED) {
        if (padSlack) {
            std::copy(padSlack, padSlack + m->n_cons, slack.begin());
        } else {
            int flag = 0;
            const int rc = KXcalSlacks(m, padX, slack.data(), &flag, 0, 0);
            if (rc != 0) return rc;
        }
        if (pdPobj) {
            obj = *pdPobj;
        } else {
            int rc = 0;
            obj = KXcalObjective(m, padX, &rc);
            if (rc != 0) return rc;
        }
    }
    /* a fresh record; the earlier one goes only once the new one exists */
    ModelSolution *old = m->sol;
    m->sol = nullptr;
    const int rc = KXallocateSolution(m);
    if (rc != 0) {
        m->sol = old;
        return rc;
    }
    KXdeleteSolution(&old);
    ModelSolution *s = m->sol;
    s->primal_status = st;
    if (st == KX_STATUS_UNLOADED) return 0;
    std::copy(padX, padX + m->n_vars, s->x);
    std::copy(slack.begin(), slack.end(), s->slack);
    s->pobj = obj;
    if (pdPinfeas) {
        s->pinfeas = *pdPinfeas;
    } else {
        const double t = m->NLPPam ? m->NLPPam->feastol : 1e-6;
        double sum = 0.0;
        for (int i = 0; i < m->n_cons; ++i) {
            const double v = slack[static_cast<size_t>(i)];
            switch (m->con_type[i]) {
            case 'G': if (v > t) sum += v; break;
            case 'L': if (v < -t) sum -= v; break;
            case 'E': if (std::fabs(v) > t) sum += std::fabs(v); break;
            default: break;
            }
        }
        s->pinfeas = sum;
    }
    return 0;
}

extern "C" int KXloadDualSolution(KXmodel pModel, const int *pnStatus, const double *pdDobj, const double *padY,
                                  const double *padDj, const double *pdDinfeas)
{
    if (!pModel || !padY || !pnStatus) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel m = pModel;
    const int st = *pnStatus;
    if (m->busy) return KXERR_INTERNAL_ERROR;
    if (!in(st, {1, 2, 3, 4, 5, 6, 10, 11, 12, 13})) return KXERR_ERROR_IN_INPUT;
    if (!m->sol) {
        const int rc = KXallocateSolution(m);
        if (rc != 0) return rc;
    }
    ModelSolution *s = m->sol;
    s->dual_status = st;
    if (st == KX_STATUS_UNLOADED) return 0;
    std::copy(padY, padY + m->n_cons, s->y);
    if (padDj) std::copy(padDj, padDj + m->n_vars, s->dj);
    if (pdDinfeas) s->dinfeas = *pdDinfeas;
    if (pdDobj) s->dobj = *pdDobj;
    return 0;
}

extern "C" int KXloadSolutionInfo(KXmodel pModel, const int *pnMethod, const int *pnElapsed, const int *pnSpxIter,
                                  const int *pnBarIter, const int *pnNlpIter, const int *pnPrimStatus,
                                  const int *pnDualStatus, const int *pnBasStatus, const double *pdPobj,
                                  const double *pdDobj, const double *pdPinfeas, const double *pdDinfeas)
{
    if (!pModel) return KXERR_ILLEGAL_NULL_POINTER;
    KXmodel m = pModel;
    if (m->busy) return KXERR_INTERNAL_ERROR;
    if (!m->sol) {
        const int rc = KXallocateSolution(m);
        if (rc != 0) return rc;
    }
    ModelSolution *s = m->sol;
    if (pnMethod) s->method = *pnMethod;
    if (pnElapsed) {
        s->elapsed.sec = *pnElapsed;
        s->elapsed.msec = 0;
    }
    if (pnSpxIter) s->sim_iter = *pnSpxIter;
    if (pnBarIter) s->bar_iter = *pnBarIter;
    if (pnNlpIter) s->nlp_iter = *pnNlpIter;
    if (pnPrimStatus) s->primal_status = s->model_status = *pnPrimStatus;
    if (pnDualStatus) s->dual_status = *pnDualStatus;
    if (pnBasStatus) s->basic_status = *pnBasStatus;
    if (pdPobj) s->pobj = *pdPobj;
    if (pdDobj) s->dobj = *pdDobj;
    if (pdPinfeas) s->pinfeas = *pdPinfeas;
    if (pdDinfeas) s->dinfeas = *pdDinfeas;
    return 0;
}

extern "C" int KXloadMultiStartSolution(KXmodel pModel, int k)
{
    if (!pModel) return KXERR_ILLEGAL_NULL_POINTER;
    if (!pModel->kkt) return KXERR_INFO_NOT_AVAILABLE;
    (void)k;
    return KXERR_NOT_SUPPORTED; /* the multistart pool is not built yet */
}

extern "C" int KXloadGASolution(KXmodel pModel, int k)
{
    if (!pModel) return KXERR_ILLEGAL_NULL_POINTER;
    if (!pModel->ga) return KXERR_INFO_NOT_AVAILABLE;
    (void)k;
    return KXERR_NOT_SUPPORTED; /* the population store is not built yet */
}

extern "C" int KXsetTaskFile(KXmodel pModel, const char *pszFname)
{
    if (!pModel) return KXERR_ILLEGAL_NULL_POINTER;
    if (!pszFname) {
        KXI_Free(&pModel->task_file);
        return 0;
    }
    const size_t len = std::strlen(pszFname);
    if (len >= kTaskFileSize) return KXERR_ERROR_IN_INPUT;
    if (!pModel->task_file && kxi_load::alloc_zero(&pModel->task_file, kTaskFileSize)) return KXERR_OUT_OF_MEMORY;
    std::memcpy(pModel->task_file, pszFname, len + 1);
    return 0;
}
