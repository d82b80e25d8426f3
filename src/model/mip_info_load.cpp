/* MIP results computed elsewhere, stored into the MIP solution record in
 * the order the progress getter returns them. */
#include <cstring>

#include "model/model.h"

extern "C" int KXloadMIPSolutionInfo(KXmodel m, const double *x, const int *status, const double *obj,
                                     const double *bound, const double *sim_iter, const double *bar_iter,
                                     const double *nlp_iter, const int *lp_count, const int *branch_count,
                                     const int *active_nodes, const int *cons_red, const int *vars_red,
                                     const int *nonz_red, const int *int_red, const int *cut_contra,
                                     const int *cut_obj, const int *cut_gub, const int *cut_lift,
                                     const int *cut_flow, const int *cut_gomory, const int *cut_gcd,
                                     const int *cut_clique, const int *cut_disagg, const int *cut_planloc,
                                     const int *cut_lattice, const int *cut_coef)
{
    if (m == nullptr) return KXERR_ILLEGAL_NULL_POINTER;
    MIPSolution *mip = m->mipsol;
    if (m->model_state == KX_STATUS_UNLOADED || !mip) return KXERR_INFO_NOT_AVAILABLE;
    int n = 0;
    if (int rc = KXgetInfo(m, KX_IINFO_NUM_VARS, &n)) return rc;
    /* the record holds x_len values: never write past them */
    if (x && n > 0 && (!mip->x || mip->x_len < n)) return KXERR_INFO_NOT_AVAILABLE;
    if (x && n > 0) std::memcpy(mip->x, x, sizeof(double) * static_cast<size_t>(n));
    auto put = [](auto *field, const auto *value) {
        if (value) *field = *value;
    };
    put(&mip->MIPstatus, status);
    put(&mip->mip_obj, obj);
    put(&mip->best_bound, bound);
    put(&mip->sim_iter, sim_iter);
    put(&mip->bar_iter, bar_iter);
    put(&mip->nlp_iter, nlp_iter);
    put(&mip->lp_count, lp_count);
    put(&mip->branch_count, branch_count);
    put(&mip->active_nodes, active_nodes);
    put(&mip->n_cons_red, cons_red);
    put(&mip->n_vars_red, vars_red);
    put(&mip->n_nonz_red, nonz_red);
    put(&mip->n_int_red, int_red);
    put(&mip->contraCuts, cut_contra);
    put(&mip->objCuts, cut_obj);
    put(&mip->gubCoverCuts, cut_gub);
    put(&mip->liftCuts, cut_lift);
    put(&mip->flowCoverCuts, cut_flow);
    put(&mip->gomoryCuts, cut_gomory);
    put(&mip->gcdCuts, cut_gcd);
    put(&mip->cliqueCuts, cut_clique);
    put(&mip->disaggCuts, cut_disagg);
    put(&mip->planLocCuts, cut_planloc);
    put(&mip->latticeCuts, cut_lattice);
    put(&mip->coefRedCuts, cut_coef);
    return 0;
}
