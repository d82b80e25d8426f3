/* Entry steps and closing line shared by constraint, objective and bound
 * ranging, and the position map they read the basis through. */
#include "optimize/services/ranging.h"

#include <algorithm>

#include "mip/bandb_pam.h"
#include "model/model.h"
#include "simplex/splex_pam.h"

namespace kxi_ranging {
namespace {

const char *const kOpening[] = {"\nPerforming constraint range analysis\n", "\nPerforming objective range analysis\n",
                                "\nPerforming bound range analysis\n"};
const char *const kSubject[] = {"Constraint", "Objective", "Bound"};

/* Position map from the record: columns first, then slacks; when two
 * variables claim one position (or a position lies outside 0..m-1) the
 * basics are numbered in index order instead. */
void build_posvar(Context &c)
{
    const ModelSolution *S = c.model->sol;
    bool clash = false;
    for (int v = 0; v < c.n + c.m && !clash; ++v) {
        const int s = v < c.n ? S->col_status[v] : S->row_status[v - c.n];
        if (s < 0) continue;
        if (s >= c.m || c.posvar[s] != 0) clash = true;
        else c.posvar[s] = v + 1;
    }
    if (!clash) return;
    std::fill(c.posvar.p, c.posvar.p + c.m, 0);
    int p = 0;
    for (int v = 0; v < c.n + c.m && p < c.m; ++v) {
        const int s = v < c.n ? S->col_status[v] : S->row_status[v - c.n];
        if (s >= 0) c.posvar[p++] = v + 1;
    }
}

/* Marks of the columns and rows that hold nonlinear nonzeros, and of the
 * columns nonlinear in the objective. */
bool build_nl_marks(Context &c)
{
    const KXmodel md = c.model;
    if (md->nlp_nnz <= 0 && md->n_nlp_obj <= 0) return true;
    if (!c.col_nl.make(c.n) || !c.row_nl.make(c.m)) return false;
    if (md->nlp_col_len)
        for (int j = 0; j < c.n; ++j) c.col_nl[j] = md->nlp_col_len[j] > 0;
    if (md->nlp_row_flags)
        for (int i = 0; i < c.m; ++i) c.row_nl[i] = md->nlp_row_flags[i] > 0;
    if (md->nlp_obj_cols)
        for (int k = 0; k < md->n_nlp_obj; ++k) {
            const int j = md->nlp_obj_cols[k];
            if (j >= 0 && j < c.n) c.col_nl[j] = 1;
        }
    return true;
}

/* Re-solve of a model without a simplex instance: primal simplex with
 * presolve and LP logging off, both restored afterwards. */
int resolve(KXmodel model, Kind kind)
{
    int pre = 0, print = 0;
    KXgetModelIntParameter(model, KX_IPARAM_LP_PRELEVEL, &pre);
    KXgetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, &print);
    KXsetModelIntParameter(model, KX_IPARAM_LP_PRELEVEL, 0);
    KXsetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, 0);
    int status = 0;
    const int rc = KXoptimize(model, KX_METHOD_PSIMPLEX, &status);
    KXsetModelIntParameter(model, KX_IPARAM_LP_PRELEVEL, pre);
    KXsetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, print);
    const bool accepted = rc == 0 || (kind == kConstraint && rc == KXERR_NUMERIC_INSTABILITY);
    if (!accepted || !model->sol || model->sol->model_status != 2) {
        model->err_optim = KXERR_NUMERIC_INSTABILITY;
        return KXERR_NUMERIC_INSTABILITY;
    }
    model->err_optim = 0;
    return 0;
}

} // namespace

int finish(const Context &ctx, Kind kind, int code)
{
    KXlogmod(ctx.model, ctx.level, "%s range analysis %s (%d)\n", kSubject[kind], code == 0 ? "SUCCEEDED" : "FAILED",
             code);
    return code;
}

int begin(KXmodel model, Kind kind, double *dec, double *inc, Context &ctx)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    ctx.model = model;
    int lp = 0, nlp = 0;
    if (int rc = KXgetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, &lp)) return finish(ctx, kind, rc);
    if (int rc = KXgetModelIntParameter(model, KX_IPARAM_NLP_PRINTLEVEL, &nlp)) return finish(ctx, kind, rc);
    ctx.level = std::max(lp, nlp);
    if (!dec || !inc) return finish(ctx, kind, KXERR_ILLEGAL_NULL_POINTER);
    KXlogmod(model, ctx.level, "%s", kOpening[kind]);

    /* models that are not plain LPs go to the NLP ranging, which runs
     * these calls on its local LP under its run mark */
    const bool nonlinear = model->nlp_nnz > 0 || model->n_nlp_obj > 0;
    if (model->n_cones > 0 && !nonlinear) return finish(ctx, kind, KXERR_INFO_NOT_AVAILABLE);
    const bool in_nlp_ranging = model->SplexPam && model->SplexPam->nlp_ranging;
    if (!in_nlp_ranging) {
        int as_lp = 0;
        KXgetModelIntParameter(model, KX_IPARAM_NLP_SOLVE_AS_LP, &as_lp);
        if (model->n_qc_rows > 0 || model->n_cones > 0 || (nonlinear && as_lp == 0)) {
            int rc = 0;
            if (kind == kConstraint) rc = KXgetNLPRanges(model, nullptr, dec, inc, nullptr, nullptr, nullptr, nullptr);
            else if (kind == kObjective) rc = KXgetNLPRanges(model, nullptr, nullptr, nullptr, dec, inc, nullptr, nullptr);
            else rc = KXgetNLPRanges(model, nullptr, nullptr, nullptr, nullptr, nullptr, dec, inc);
            return finish(ctx, kind, rc);
        }
    }

    const ModelSolution *S = model->sol;
    if (!S || S->model_status != 2 || S->basic_status != 2 || !S->col_status || !S->row_status)
        return finish(ctx, kind, KXERR_INFO_NOT_AVAILABLE);
    if (!model->glp)
        if (int rc = resolve(model, kind)) return finish(ctx, kind, rc);

    ctx.n = model->n_vars;
    ctx.m = model->n_cons;
    if (model->BandBPam) ctx.pivtol = model->BandBPam->feas_tol;
    if (!ctx.posvar.make(ctx.m) || !build_nl_marks(ctx)) return finish(ctx, kind, KXERR_OUT_OF_MEMORY);
    build_posvar(ctx);
    return -1;
}

} // namespace kxi_ranging
