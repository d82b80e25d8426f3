/* Convexity check of a model: the decisions that need no barrier run.
 * Models whose answer needs the barrier solver's check (quadratic terms
 * without cones, semidefinite blocks) get the barrier road's code for an
 * absent library. */
#include "optimize/convexity.h"

#include "model/model.h"

int KXcheckConvexity(KXmodel m)
{
    if (!m) return KXERR_ILLEGAL_NULL_POINTER;
    if (m->model_state == KX_STATUS_UNLOADED) {
        m->err_optim = KXERR_NO_MODEL_DATA;
        return KXERR_NO_MODEL_DATA;
    }
    if (m->n_vars == 0) return 0;
    int as_lp = 0;
    if (KXgetModelIntParameter(m, KX_IPARAM_NLP_SOLVE_AS_LP, &as_lp) == 0 && as_lp != 0) return 0;
    if (m->nlp_nnz > 0 || m->n_nlp_obj > 0 || m->inst_loaded) return KXERR_NOT_SUPPORTED;
    if (m->n_cones > 0) return 0;
    if (m->qc_nnz > 0 || m->nPOSD > 0) {
        m->err_optim = KXERR_LIBRARY_NOT_INSTALLED;
        return KXERR_LIBRARY_NOT_INSTALLED;
    }
    return 0;
}
