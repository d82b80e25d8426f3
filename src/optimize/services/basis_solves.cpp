/* Basis solves with the final basis of an LP solve: B y = a (FTRAN) and
 * y'B = e' (BTRAN) with sparse vectors in the model's rows and basis
 * positions.  The model's own simplex instance holds its LP scaled, with
 * the columns bounded only above negated and, under the raw load, the 'G'
 * rows negated; both sides of a solve are mapped through these here.  With
 * an outside simplex the solves go to its operations unchanged. */
#include "optimize/services/basis_services.h"

#include "env/env.h"
#include "lpsolve/spx_driver_internal.h"
#include "mip/cuts/cut_pool.h"
#include "model/model.h"
#include "optimize/external_ops.h"
#include "simplex/glp.h"
#include "simplex/splex_pam.h"
#include "simplex/spx_solve.h"

namespace {

bool use_outside(KXmodel model) { return model->SplexPam && model->SplexPam->use_external != 0; }

external_solver_ops *ops_of(KXmodel model) { return model->env ? model->env->divivizOps : nullptr; }

/* The model's own instance when it has the model's dimensions (an instance
 * carrying the extra objective row and column does not). */
glp *own_instance(KXmodel model)
{
    glp *g = model->glp;
    if (!g || g->m != model->n_cons || g->n != model->n_vars) return nullptr;
    return g;
}

/* The instance ended a solve with a factorised final basis (a pivot or an
 * unfinished run leaves none). */
bool final_basis(const glp *g) { return g->xstat >= XSTAT_OPT && g->xstat <= XSTAT_UNB; }

/* Every index in 0..m-1 and none twice; marks kept in the instance's
 * zeroed scratch array and cleared again. */
int check_indices(glp *g, int count, const int *index)
{
    int *mark = g->iscratch;
    int code = 0, k = 0;
    for (; k < count; ++k) {
        const int r = index[k];
        if (r < 0 || r >= g->m || mark[r]) {
            code = KXERR_INDEX_OUT_OF_RANGE;
            break;
        }
        mark[r] = 1;
    }
    for (int t = 0; t < k; ++t) mark[index[t]] = 0;
    return code;
}

/* Factor of the instance variable v between model units and the
 * instance's: a structural column multiplies by its column scale (negated
 * when the instance holds it negated), a slack divides by its row scale. */
double position_factor(const glp *g, bool scaled, int v)
{
    if (v < g->n) {
        double f = scaled ? g->cscal[v] : 1.0;
        return g->cneg && g->cneg[v] ? -f : f;
    }
    return scaled ? 1.0 / g->rscal[v - g->n] : 1.0;
}

/* Factor of row i on the row side: its row scale, negated for a 'G' row
 * under the raw load. */
double row_factor(const glp *g, const KXmodel model, bool scaled, int i)
{
    double f = scaled ? g->rscal[i] : 1.0;
    return g->rawload && model->con_type[i] == 'G' ? -f : f;
}

using SparseTran = KXext_SparseTran;

int outside_tran(KXmodel model, bool forward, int *inCount, int *inIndex, double *inValue, int *outCount,
                 int *outIndex, double *outValue)
{
    external_solver_ops *ops = ops_of(model);
    SparseTran op = ops ? (forward ? ops->DoFTRAN : ops->DoBTRAN) : nullptr;
    if (!op || !model->ext_task) return KXERR_INFO_NOT_AVAILABLE;
    /* the outside solver holds the pool's cut rows while a MIP runs */
    const int rows = model->n_cons;
    if (model->SplexPam && model->SplexPam->mip_mode && model->cut_pool && !model->cuts_in_use)
        model->n_cons += model->cut_pool->ncuts;
    const int rc = op(model, model->ext_task, inCount ? *inCount : 0, inIndex, inValue, outCount, outIndex, outValue);
    model->n_cons = rows;
    return rc ? KXERR_INFO_NOT_AVAILABLE : 0;
}

/* Common checks of the two solves on the own instance. */
int check_call(KXmodel model, glp **gout, const int *inCount, const int *inIndex, const double *inValue,
               const int *outCount, const int *outIndex, const double *outValue)
{
    if (!model->glp) return KXERR_INFO_NOT_AVAILABLE;
    glp *g = own_instance(model);
    if (!g || !final_basis(g)) return KXERR_INFO_NOT_AVAILABLE;
    if (!inCount || !outCount || !outIndex || !outValue) return KXERR_ILLEGAL_NULL_POINTER;
    if (*inCount < 0 || *inCount > g->m) return KXERR_INDEX_OUT_OF_RANGE;
    if (*inCount > 0 && (!inIndex || !inValue)) return KXERR_ILLEGAL_NULL_POINTER;
    if (int rc = check_indices(g, *inCount, inIndex)) return rc;
    *gout = g;
    return 0;
}

} // namespace

extern "C" {

int KXdoFTRAN(KXmodel model, int *inCount, int *inIndex, double *inValue, int *outCount, int *outIndex,
                     double *outValue)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    if (use_outside(model)) return outside_tran(model, true, inCount, inIndex, inValue, outCount, outIndex, outValue);
    glp *g = nullptr;
    if (int rc = check_call(model, &g, inCount, inIndex, inValue, outCount, outIndex, outValue)) return rc;
    const bool scaled = kxi_spx_is_scaled(g) != 0;
    sparsv *in = &g->bvec, *out = &g->rwork2;
    in->flags = 0;
    out->flags = 0;
    in->nnz = 0;
    for (int k = 0; k < *inCount; ++k) {
        const int r = inIndex[k];
        in->ind[in->nnz] = r;
        in->val[in->nnz++] = inValue[k] * row_factor(g, model, scaled, r);
    }
    const int rc = in->nnz > 0 ? computeFtran(g, in, out) : 0;
    in->nnz = 0;
    if (rc) return KXERR_INFO_NOT_AVAILABLE;
    if (*inCount == 0) {
        *outCount = 0;
        return 0;
    }
    if (out->nnz < 0) {
        for (int p = 0; p < g->m; ++p) {
            const double v = out->val[p] * position_factor(g, scaled, g->rbas[p]);
            out->val[p] = v;
            outIndex[p] = p;
            outValue[p] = v;
        }
        *outCount = g->m;
    } else {
        for (int k = 0; k < out->nnz; ++k) {
            const int p = out->ind[k];
            const double v = out->val[k] * position_factor(g, scaled, g->rbas[p]);
            out->val[k] = v;
            outIndex[k] = p;
            outValue[k] = v;
        }
        *outCount = out->nnz;
    }
    return 0;
}

int KXdoBTRAN(KXmodel model, int *inCount, int *inIndex, double *inValue, int *outCount, int *outIndex,
                     double *outValue)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    if (use_outside(model)) return outside_tran(model, false, inCount, inIndex, inValue, outCount, outIndex, outValue);
    glp *g = nullptr;
    if (int rc = check_call(model, &g, inCount, inIndex, inValue, outCount, outIndex, outValue)) return rc;
    const bool scaled = kxi_spx_is_scaled(g) != 0;
    sparsv *in = &g->bvec, *out = &g->rwork2;
    in->flags = 0;
    out->flags = 0;
    in->nnz = 0;
    for (int k = 0; k < *inCount; ++k) {
        const int p = inIndex[k];
        in->ind[in->nnz] = p;
        in->val[in->nnz++] = inValue[k] * position_factor(g, scaled, g->rbas[p]);
    }
    const int rc = in->nnz > 0 ? computeBtran(g, in, out) : 0;
    in->nnz = 0;
    if (rc) return KXERR_INFO_NOT_AVAILABLE;
    if (*inCount == 0) {
        *outCount = 0;
        return 0;
    }
    if (out->nnz < 0) {
        for (int i = 0; i < g->m; ++i) {
            const double v = out->val[i] * row_factor(g, model, scaled, i);
            out->val[i] = v;
            outIndex[i] = i;
            outValue[i] = v;
        }
        *outCount = g->m;
    } else {
        for (int k = 0; k < out->nnz; ++k) {
            const int i = out->ind[k];
            const double v = out->val[k] * row_factor(g, model, scaled, i);
            out->val[k] = v;
            outIndex[k] = i;
            outValue[k] = v;
        }
        *outCount = out->nnz;
    }
    return 0;
}

int is_tran_ok(KXmodel model)
{
    if (!model) return 0;
    if (use_outside(model)) {
        external_solver_ops *ops = ops_of(model);
        if (ops && ops->DoBTRAN && ops->DoFTRAN) {
            if (!model->ext_task || !model->sol || model->sol->model_status == 13) return 0;
            int zero = 0;
            return KXdoBTRAN(model, &zero, nullptr, nullptr, nullptr, nullptr, nullptr) == 0 ? 1 : 0;
        }
    }
    const glp *g = model->glp;
    return g && final_basis(g) ? 1 : 0;
}

} // extern "C"
