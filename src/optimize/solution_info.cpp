/* Solution information: many facts of the continuous or the MIP result in
 * one call, each through an optional output.  Nothing is written on an
 * error. */
#include "env/timer.h"
#include "model/model.h"
#include "model/query_common.h"

int KXgetSolutionInfo(KXmodel model, int *method, int *elapsed, int *sim_iter, int *bar_iter, int *nlp_iter,
                      int *primal_status, int *dual_status, int *basis_status, double *pobj, double *dobj,
                      double *pinf, double *dinf)
{
    if (!model) return 2010;
    const ModelSolution *s = model->sol;
    if (!s) return 2009;
    const int st = s->primal_status;
    if (st == KXI_STATUS_UNLOADED || st == KXI_STATUS_LOADED) {
        if (s->method != -1) return 2009;
        if (method) *method = -1;
        if (elapsed) *elapsed = lt_get_sec(s->elapsed);
        if (sim_iter) *sim_iter = 0;
        if (bar_iter) *bar_iter = 0;
        if (nlp_iter) *nlp_iter = 0;
        if (primal_status) *primal_status = KXI_STATUS_UNLOADED;
        if (dual_status) *dual_status = KXI_STATUS_UNLOADED;
        if (basis_status) *basis_status = KXI_STATUS_UNLOADED;
        if (pobj) *pobj = 0.0;
        if (dobj) *dobj = 0.0;
        if (pinf) *pinf = 0.0;
        if (dinf) *dinf = 0.0;
        return 0;
    }
    if (st == KXI_STATUS_UNKNOWN && s->method == 0) return 2009;
    if (method) *method = s->method - 1 < 0 ? -1 : s->method - 1;
    if (elapsed) *elapsed = lt_get_sec(s->elapsed);
    if (sim_iter) *sim_iter = static_cast<int>(s->sim_iter);
    if (bar_iter) *bar_iter = static_cast<int>(s->bar_iter);
    if (nlp_iter) *nlp_iter = static_cast<int>(s->nlp_iter);
    if (primal_status) *primal_status = s->primal_status;
    if (dual_status) *dual_status = s->dual_status;
    if (basis_status) *basis_status = s->basic_status;
    if (pobj) *pobj = s->pobj;
    if (dobj) *dobj = s->dobj;
    if (pinf) *pinf = s->pinfeas;
    if (dinf) *dinf = s->dinfeas;
    return 0;
}

int KXgetCurrentMIPSolutionInfo(KXmodel model, int *status, double *obj, double *bound, double *sim_iter,
                                double *bar_iter, double *nlp_iter, int *lp_count, int *branch_count,
                                int *active_nodes, int *cons_red, int *vars_red, int *nonz_red, int *int_red,
                                int *cut_contra, int *cut_obj, int *cut_gub, int *cut_lift, int *cut_flow,
                                int *cut_gomory, int *cut_gcd, int *cut_clique, int *cut_disagg,
                                int *cut_planloc, int *cut_lattice, int *cut_coef)
{
    if (!model) return 2010;
    const MIPSolution *mip = model->mipsol;
    if (model->model_state == KXI_STATUS_UNLOADED || !mip) return 2009;
    if (status) *status = kxi_mip_reported_status(mip);
    if (obj) *obj = mip->status_override ? mip->status_obj : mip->mip_obj;
    if (bound) *bound = mip->best_bound;
    if (sim_iter) *sim_iter = mip->sim_iter;
    if (bar_iter) *bar_iter = mip->bar_iter;
    if (nlp_iter) *nlp_iter = mip->nlp_iter;
    if (lp_count) *lp_count = mip->lp_count;
    if (branch_count) *branch_count = mip->branch_count;
    if (active_nodes) *active_nodes = mip->active_nodes;
    if (cons_red) *cons_red = mip->n_cons_red;
    if (vars_red) *vars_red = mip->n_vars_red;
    if (nonz_red) *nonz_red = mip->n_nonz_red;
    if (int_red) *int_red = mip->n_int_red;
    if (cut_contra) *cut_contra = mip->contraCuts;
    if (cut_obj) *cut_obj = mip->objCuts;
    if (cut_gub) *cut_gub = mip->gubCoverCuts;
    if (cut_lift) *cut_lift = mip->liftCuts;
    if (cut_flow) *cut_flow = mip->flowCoverCuts;
    if (cut_gomory) *cut_gomory = mip->gomoryCuts;
    if (cut_gcd) *cut_gcd = mip->gcdCuts;
    if (cut_clique) *cut_clique = mip->cliqueCuts;
    if (cut_disagg) *cut_disagg = mip->disaggCuts;
    if (cut_planloc) *cut_planloc = mip->planLocCuts;
    if (cut_lattice) *cut_lattice = mip->latticeCuts;
    if (cut_coef) *cut_coef = mip->coefRedCuts;
    return 0;
}
