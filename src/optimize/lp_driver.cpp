/* The LP driver: the general presolve in front of the simplex, the solve of
 * the presolved copy (kept for later calls at the same presolve level), the
 * postsolve with its checks and re-solves, and the objective-pool pass. */
#include "optimize/lp_driver.h"

#include "env/memory.h"
#include "env/params/solver_pam.h"
#include "model/model.h"
#include "model/model_release.h"
#include "model/model_results.h"
#include "model/prep_model.h"
#include "model/profiler.h"
#include "nlp/gop_pam.h"
#include "nlp/nlp_pam.h"
#include "optimize/dispatch.h"
#include "optimize/external_ops.h"
#include "optimize/lp_neighbours.h"
#include "presolve/gen_presolve.h"
#include "simplex/lpini.h"
#include "simplex/splex_pam.h"
#include "env/env.h"

namespace {

int iparam(KXmodel model, int id, int fallback = 0)
{
    int v = fallback;
    if (KXgetModelIntParameter(model, id, &v)) return fallback;
    return v;
}

bool talk(KXmodel model) { return iparam(model, KX_IPARAM_LP_PRINTLEVEL) > 0 && model->log_relay; }

/* Profiler bits of KX_IPARAM_PROFILER_LEVEL read by the LP driver. */
constexpr int kProfSimplex = 128;  /* simplex contexts */
constexpr int kProfLu = 256;       /* LU contexts */
constexpr int kProfCounters = 2048; /* event counters */

/* The profiler tables at the end of a solve: the simplex contexts up to
 * "f_error_basis_glp", the first ten event counters, and the LU contexts
 * from "f_lu_begin". */
void show_profile(KXmodel model)
{
    const int level = iparam(model, KX_IPARAM_PROFILER_LEVEL);
    if (iparam(model, KX_IPARAM_LP_PRINTLEVEL) <= 0) return;
    const profiler_entry *prof = static_cast<const profiler_entry *>(model->prof);
    const counter_entry *counters = static_cast<const counter_entry *>(model->counters);
    if ((level & kProfSimplex) && prof) KXIprofDisplay(model, prof, 46);
    if ((level & kProfCounters) && counters) KXIcounterDisplay(model, counters, 9);
    if ((level & kProfLu) && prof) KXIprofDisplay(model, prof + 60, 138);
}

void discard_record(struct poststack **rec)
{
    if (!rec || !*rec) return;
    deallocate_poststack(*rec);
    KXI_Free(rec);
}

/* Lends the model's records to the copy for its solve and takes them back. */
struct Loan {
    KXmodel model, copy;
    ModelStats *copy_stats = nullptr;
    IISInfo *copy_iis = nullptr;
    int copy_gop = 0;
    void lend()
    {
        copy_stats = copy->stats;
        copy_iis = copy->iis_info;
        copy->stats = model->stats;
        copy->iis_info = model->iis_info;
        if (copy->GOPPam && model->GOPPam) {
            copy_gop = copy->GOPPam->gop_active;
            copy->GOPPam->gop_active = model->GOPPam->gop_active;
        }
        if (copy->sol && model->sol) copy->sol->solve_start = model->sol->solve_start;
    }
    void give_back()
    {
        copy->stats = copy_stats;
        copy->iis_info = copy_iis;
        if (copy->GOPPam && model->GOPPam) copy->GOPPam->gop_active = copy_gop;
    }
};

int solve_copy(KXmodel model, KXmodel copy, int method)
{
    ModelSolution *ms = model->sol;
    if (!copy->sol)
        if (int rc = KXallocateSolution(copy)) return rc;
    ModelSolution *cs = copy->sol;
    cs->ipm_status = 13;
    cs->carry_sim_iter = ms->carry_sim_iter;
    cs->carry_bar_iter = ms->carry_bar_iter;
    for (int k = 0; k < 3; ++k) cs->carry_refac[k] = ms->carry_refac[k];
    cs->solve_start = ms->solve_start;
    cs->primal_status = ms->primal_status;
    cs->model_status = ms->model_status;
    copy->err_optim = 0;

    if (model->glp) {
        freeglp(model->glp);
        model->glp = nullptr;
    }
    if (model->ext_task) {
        external_solver_ops *ops = model->env ? model->env->divivizOps : nullptr;
        if (ops && ops->DeleteModel) (void)ops->DeleteModel(&model->ext_task);
        model->ext_task = nullptr;
    }

    Loan loan{model, copy};
    loan.lend();
    int rc = 0;
    int done = 0;
    const bool nlp_sub = copy->SplexPam && copy->SplexPam->nlp_sub;
    const bool gop = model->GOPPam && model->GOPPam->gop_active;
    const bool mip = copy->SplexPam && copy->SplexPam->mip_mode;
    if (!nlp_sub && !gop && !mip && copy->blockIndex == 0)
        rc = kxi_solvelp_decomp(copy, method, &done);
    if (!done) {
        /* the copy's time lands in the model's tables */
        const bool hooked = model->prof && KXIprofHook(copy, model) == 0;
        if (iparam(copy, KX_IPARAM_PROB_TO_SOLVE) != 0) {
            rc = ydo_the_lp_opt(copy, method);
        } else if (KXI_choose_orient(copy, method) == 1) {
            const int level = iparam(copy, KX_IPARAM_LP_PRELEVEL);
            const int scale = iparam(copy, KX_IPARAM_LP_SCALE, -1);
            KXsetModelIntParameter(copy, KX_IPARAM_LP_PRELEVEL, 0);
            rc = KXIoptimizeDual(copy, method, nullptr);
            KXsetModelIntParameter(copy, KX_IPARAM_LP_PRELEVEL, level);
            KXsetModelIntParameter(copy, KX_IPARAM_LP_SCALE, scale);
        } else {
            rc = ydo_the_lp_opt(copy, method);
        }
        if (hooked) KXIprofUnHook(copy);
    }
    loan.give_back();
    cs = copy->sol;
    if (cs) {
        ms->carry_sim_iter = cs->carry_sim_iter;
        ms->carry_bar_iter = cs->carry_bar_iter;
        for (int k = 0; k < 3; ++k) ms->carry_refac[k] = cs->carry_refac[k];
        ms->basis_condest = cs->basis_condest;
        for (int k = 0; k < 7; ++k) ms->run_measures[k] = cs->run_measures[k];
    }
    return rc;
}

/* Re-solves the unpresolved model from the current basis with method 1 or 2. */
int reoptimize(KXmodel model, int method)
{
    ModelSolution *s = model->sol;
    if (talk(model)) KXlogmod(model, 1, "\nPerforming postsolve reoptimization ...");
    s->carry_bar_iter += s->bar_iter;
    s->carry_sim_iter += s->sim_iter;
    s->carry_refac[0] += s->refac_ok;
    s->carry_refac[1] += s->refac_stab;
    s->carry_refac[2] += s->refac_total;
    const int kept_method = s->method;
    SplexPam *sp = model->SplexPam;
    const int kept_scale = sp ? sp->lp_scale : -1;
    if (sp && (sp->lp_oprfree & 2048)) sp->lp_scale = 0;
    const int rc = ydo_the_lp_opt(model, method);
    if (sp) sp->lp_scale = kept_scale;
    s = model->sol;
    if (s) {
        s->method = kept_method;
        s->carry_bar_iter = s->carry_sim_iter = 0;
        s->carry_refac[0] = s->carry_refac[1] = s->carry_refac[2] = 0;
    }
    return rc;
}

/* Checks of a postsolved solution; the method to re-solve with, or 0. */
int postsolve_verdict(KXmodel model, KXmodel copy, struct poststack *rec)
{
    int primal = 0;
    if (KXgetInfo(model, KX_IINFO_PRIMAL_STATUS, &primal)) return 0;
    if (primal == 1 || primal == 2 || primal == 5) {
        const bool run = !copy || (copy->sol && copy->sol->basic_status != 13 && (!rec || rec->check_flag));
        if (!run) return 0;
        double pinf = 0, dinf = 0, feastol = 1e-7, opttol = 1e-7;
        KXgetInfo(model, KX_DINFO_PINFEAS, &pinf);
        KXgetInfo(model, KX_DINFO_DINFEAS, &dinf);
        KXgetModelDouParameter(model, KX_DPARAM_SOLVER_FEASTOL, &feastol);
        KXgetModelDouParameter(model, KX_DPARAM_SOLVER_OPTTOL, &opttol);
        auto dual_warning = [&]() {
            if (talk(model)) KXlogmod(model, 1, "\nWarning: Postsolve leads to dual infeasibility (%.8e)", dinf);
        };
        if (pinf > feastol) {
            if (talk(model)) KXlogmod(model, 1, "\nWarning: Postsolve leads to primal infeasibility (%.8e)", pinf);
            if (!kxi_accept_priminf(model)) {
                if (dinf > opttol) {
                    dual_warning();
                    return kxi_accept_dualinf(model) ? 2 : 1;
                }
                return 2;
            }
        }
        if (dinf > opttol) {
            dual_warning();
            if (!kxi_accept_dualinf(model)) return 1;
        }
        return 0;
    }
    if (primal == 3 && copy && copy->sol && copy->sol->basis_condest > 1e16) return 1;
    return 0;
}

} // namespace

extern "C" {

int KXoptimizeLP(KXmodel model, int method)
{
    if (!model) return KXERR_ILLEGAL_NULL_POINTER;
    if (model->qc_nnz || model->cone_nnz || model->nlp_nnz || model->n_nlp_obj) {
        int as_lp = 0;
        KXgetModelIntParameter(model, KX_IPARAM_NLP_SOLVE_AS_LP, &as_lp);
        /* Such models belong to other roads: refused, the solution untouched. */
        if (as_lp == 0) return KXERR_NOT_SUPPORTED;
    }
    if (!model->sol)
        if (int rc = KXallocateSolution(model)) return rc;
    /* Crossed column bounds end the solve before any presolve or simplex
     * could call the model solved; not an error. */
    if (kxi_crossed_bounds_verdict(model)) return 0;
    if ((iparam(model, KX_IPARAM_PROFILER_LEVEL) & (kProfSimplex | kProfLu)) && !model->prof)
        if (int rc = KXIprofNew(model)) return rc;

    const int level = iparam(model, KX_IPARAM_LP_PRELEVEL);
    const int iusol = iparam(model, KX_IPARAM_SOLVER_IUSOL);
    if (model->poststack && (model->poststack->level != level || model->poststack->stale))
        KXfreePresolvMemory(model);

    KXmodel copy = model->prep_model;
    struct poststack *rec = model->poststack;
    bool presolved = false; /* steps 4-6 apply */
    if (copy && !rec) {
        presolved = false;
    } else if (copy || rec) {
        presolved = true;
    } else if (level > 0) {
        if (KXI_BytesCalloc(reinterpret_cast<void **>(&rec), sizeof(struct poststack), __FILE__, __LINE__))
            return KXERR_OUT_OF_MEMORY;
        rec->level = level;
        rec->general_presolve = 1;
        const int restart = iparam(model, KX_IPARAM_SOLVER_RESTART) ? 2 : 0;
        const double timlim = model->SolverPam ? model->SolverPam->time_limit : -1.0;
        int outcome = 0;
        copy = nullptr;
        int rc = gen_pre(model, &copy, rec, level, iparam(model, KX_IPARAM_SOLVER_PRE_ELIM_FILL),
                         iparam(model, KX_IPARAM_LP_PRINTLEVEL), timlim, &outcome, restart, 1, 1, iusol, 1);
        if (copy) {
            copy->parent = model;
            KXsetModelIntParameter(copy, KX_IPARAM_SOLVER_RESTART, 0);
        }
        if (rc) {
            KXdeleteModel(&copy);
            discard_record(&rec);
            return rc;
        }
        if (outcome < 0) {
            discard_record(&rec);
            KXdeleteModel(&copy);
            if (!iusol) {
                model->sol->method = -1;
                model->sol->model_status = outcome == -1 ? 3 : 4;
                return 0;
            }
        } else if (outcome == 0) {
            discard_record(&rec);
            KXdeleteModel(&copy);
        } else {
            model->prep_model = copy;
            model->poststack = rec;
            presolved = true;
        }
    }

    int result = 0;
    if (presolved) {
        int code = 0;
        if (copy) code = solve_copy(model, copy, method);
        result = genpre_postsolv_prob(copy, model, rec, code);
        int redo = postsolve_verdict(model, copy, rec);
        if (!redo && iusol && result == 0) redo = 1;
        if (redo) result = reoptimize(model, redo);
    } else {
        result = ydo_the_lp_opt(model, method);
        const bool dual_flag = model->SplexPam && model->SplexPam->dual_sub;
        if (model->sol && model->sol->model_status == 6 && iusol && result == 0 && !dual_flag) {
            if (talk(model)) KXlogmod(model, 1, "\nEnforcing reoptimization ...");
            result = reoptimize(model, 1);
        }
    }
    show_profile(model);
    /* A failed solve keeps its own code; the pass needs an optimal start. */
    if (result == 0 && model->obj_pool && kxi_lp_top_level(model)) result = kxi_objpool_pass(model);
    return result;
}

} // extern "C"
