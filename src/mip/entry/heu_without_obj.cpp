/* The search for a first feasible point before the tree search: the
 * objective of the working model is replaced by zeros, the model is
 * presolved and searched for any integer-feasible point, and a point found
 * is priced with the true objective and becomes the incumbent and cutoff of
 * the main search.  Infeasibility proved without objective proves the model
 * infeasible. */
#include <cstring>
#include <initializer_list>
#include <new>

#include "env/memory.h"
#include "mip/bandb_pam.h"
#include "mip/bnb/bnb_driver.h"
#include "mip/bnb/bnb_load.h"
#include "mip/branch/cgraph.h"
#include "mip/entry/mip_entry.h"
#include "model/model.h"
#include "model/model_results.h"
#include "nlp/objective_slacks.h"
#include "presolve/mip/feas_measures.h"
#include "presolve/mip/mip_pre.h"
#include "model/prep_model.h"
#include "presolve/postsolve/poststack.h"
#include "simplex/splex_pam.h"

namespace {

constexpr int kMsgLen = 1024;

bool usable(int status) { return status == 1 || status == 5 || status == 8; }

/* The zero-objective copy's own search; 2023 is the only result kept. */
int search_copy(KXmodel copy, KXmodel work, KXmodel user, cgraph **cg, lt_time start, int print, int *state)
{
    bnb *b = nullptr;
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&b), sizeof(bnb), __FILE__, __LINE__)) return 0;
    new (b) bnb{};
    char msg[kMsgLen] = {0};
    cgraph *graph = *cg;
    *cg = nullptr; /* the record takes it over */
    int stop = 0;
    if (bnb_load(b, copy, work, copy->BandBPam, work->BandBPam, start, 1, 0, lt_time{}, graph, msg, kMsgLen) == 0) {
        /* the copy's points carry no true objective: the host hears of the
         * point once it is priced */
        b->mip_callback = nullptr;
        b->mip_callback_data = nullptr;
        const int inner = print > 14 ? print - 14 : 0;
        KXsetModelIntParameter(copy, KX_IPARAM_NLP_PRINTLEVEL, inner);
        KXsetModelIntParameter(copy, KX_IPARAM_LP_PRINTLEVEL, inner);
        const int rc = kxi_mip_run_bnb_solve(b, 1);
        if (rc == KXERR_USER_INTERRUPT) stop = rc;
        else if (rc == 0 && b->stop_reason == 0) *state = b->search_status;
        else if (b->search_status >= 3 && b->search_status <= 5) *state = b->search_status;
        if (const MIPSolution *c = copy->mipsol) {
            for (KXmodel m : {work, user}) {
                if (!m->mipsol) continue;
                m->mipsol->sim_iter += c->sim_iter;
                m->mipsol->branch_count += c->branch_count;
                m->mipsol->lp_count += c->lp_count;
                if (m == work && work == user) break;
            }
        }
    }
    bnb_unload(b);
    KXI_Free(&b);
    return stop;
}

/* Puts the found point of the working model (x, priced obj) on the user's
 * model, evaluates it and reports it. */
void install_point(KXmodel work, KXmodel user, const poststack *user_stack, const double *x, double obj, int print,
                   double *user_obj)
{
    MIPSolution *wm = work->mipsol;
    std::memcpy(wm->x, x, sizeof(double) * static_cast<size_t>(work->n_vars));
    wm->MIPstatus = 5;
    wm->mip_obj = obj;
    KXsetModelDouParameter(work, KX_DPARAM_MIP_CUTOFFOBJ, obj);
    work->BandBPam->usecutoffobj = 2;
    if (work != user) {
        MIPSolution *um = user->mipsol;
        int err = 0;
        if (mip_undo_pre_stack(user_stack, user, um->x, x, &err) != 0 || err != 0) return;
        um->MIPstatus = 5;
        um->mip_obj = KXcalObjective(user, um->x, &err);
        KXsetModelDouParameter(user, KX_DPARAM_MIP_CUTOFFOBJ, um->mip_obj);
        user->BandBPam->usecutoffobj = 2;
    }
    MIPSolution *um = user->mipsol;
    *user_obj = um->mip_obj;
    double p = 0, q = 0;
    if (mip_check_feas_omodel(user, &p, &q, nullptr, 0, nullptr, nullptr) == 1) {
        um->pfeas = p;
        um->int_pfeas = q;
    }
    kxi_mip_call_callback(user, um->mip_obj, um->x);
    if (print > 0) {
        KXlogmod(user, 1, "\n\nObjvalue                         : %e  (current solution)", um->mip_obj * user->obj_print_mul);
        KXlogmod(user, 1, "\nInfeasibility of solution        : %2.1e", p);
        KXlogmod(user, 1, "\nInteger infeasibility of solution: %2.1e\n\n", q);
    }
}

} // namespace

extern "C" int kxi_mip_heu_drop_obj_applies(KXmodel work)
{
    const BandBPam *bb = work->BandBPam;
    const bool known = work->mipsol && work->mipsol->MIPstatus == 5;
    return bb && bb->heu_drop_obj == 1 && !known && work->n_cones == 0 && work->cone_nnz == 0 && work->qc_nnz == 0 &&
           work->nlp_nnz == 0 && work->n_nlp_obj == 0;
}

extern "C" int mip_heu_without_obj(KXmodel work, KXmodel user, const poststack *user_stack, lt_time start,
                                   double budget, int print, int *infeasible, int *found, double *found_obj)
{
    *infeasible = 0;
    *found = 0;
    const int n = work->n_vars;
    double *costs = nullptr;
    int *idx = nullptr;
    if (n <= 0 || DoubleCalloc(&costs, 2 * static_cast<uint64_t>(n), __FILE__, __LINE__) ||
        IntMalloc(&idx, static_cast<uint64_t>(n), __FILE__, __LINE__)) {
        KXI_Free(&costs);
        return 0;
    }
    double *zeros = costs + n;
    for (int j = 0; j < n; ++j) idx[j] = j;
    /* 1, 2 */
    if (print > 0) {
        KXlogmod(user, 1, "\nStarting heu with objective replaced off 0.0 \n");
        KXlogmod(user, 1,
                 "\n(Infeasible solution means problem is infeasible.\n Feasible solutions is converged to a solution "
                 "for original problem )");
    }
    /* the working model keeps its MIP record while its costs change */
    const int mark = work->SplexPam->mip_mode;
    work->SplexPam->mip_mode = 1;
    double constant = 0;
    int stop = 0;
    if (KXgetLPData(work, nullptr, &constant, costs, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr) != 0 ||
        KXmodifyObjective(work, n, idx, zeros) != 0) {
        KXmodifyObjective(work, n, idx, costs);
        work->SplexPam->mip_mode = mark;
        KXI_Free(&costs), KXI_Free(&idx);
        return 0;
    }
    /* 3 */
    KXlogmod(user, print > 0, " Presolving MIP without objective function...");
    poststack *stack = nullptr;
    KXmodel red = nullptr;
    cgraph *cg = nullptr;
    int outcome = 0, state = 0;
    double *x = nullptr;
    const int held = work->mipsol ? work->mipsol->MIPstatus : 0;
    int rc = KXI_BytesCalloc(reinterpret_cast<void **>(&stack), sizeof(poststack), __FILE__, __LINE__);
    if (rc == 0) rc = DoubleMalloc(&x, static_cast<uint64_t>(n), __FILE__, __LINE__);
    if (rc == 0) {
        const BandBPam *bb = work->BandBPam;
        rc = mip_pre(work, &red, stack, bb->prelevel, bb->pre_elim_fill, 1, budget, 0.0, &outcome, 0, nullptr, &cg, 1,
                     0, &start, 1);
    }
    /* 4, 5 */
    bool point = false;
    if (rc == 0) {
        const bool rounded = work->mipsol && work->mipsol->MIPstatus == 5 && held != 5;
        if (outcome == -1) {
            *infeasible = 1;
        } else if (outcome == 1 && red) {
            stop = search_copy(red, work, user, &cg, start, print, &state);
            if (state == 2) *infeasible = 1;
            else if (red->mipsol && red->mipsol->x && usable(red->mipsol->MIPstatus) && state >= 3) {
                int err = 0;
                point = mip_undo_pre_stack(stack, work, x, red->mipsol->x, &err) == 0 && err == 0;
            }
        } else if (outcome == 3) {
            int err = 0;
            point = mip_undo_pre_stack(stack, work, x, nullptr, &err) == 0 && err == 0;
        }
        if (!point && !*infeasible && rounded) {
            std::memcpy(x, work->mipsol->x, sizeof(double) * static_cast<size_t>(n));
            point = true;
        }
    }
    if (red) KXdeleteModel(&red);
    if (cg) cgraph_destroy(&cg);
    if (stack) kxi_poststack_free(&stack);
    KXmodifyObjective(work, n, idx, costs);
    if (!point && work->mipsol && work->mipsol->MIPstatus == 5 && held != 5) work->mipsol->MIPstatus = held;
    if (point && !work->mipsol) KXmipallocateSolution(work);
    if (point && work->mipsol && work->mipsol->x) {
        double obj = constant;
        for (int j = 0; j < n; ++j) obj += costs[j] * x[j];
        install_point(work, user, user_stack, x, obj, print, found_obj);
        *found = user->mipsol && user->mipsol->MIPstatus == 5;
    }
    work->SplexPam->mip_mode = mark;
    /* 6 */
    if (print > 0) {
        KXlogmod(user, 1, "\nEnd of heu \n");
        if (*infeasible) KXlogmod(user, 1, "\nProblem found infeasible");
    }
    KXI_Free(&x);
    KXI_Free(&costs), KXI_Free(&idx);
    return stop;
}
