/* The serial MIP pipeline: one whole solve of a mixed-integer model, from
 * the checks of held solutions and start points through presolve and the
 * tree search to the result on the user's model.  Every exit goes through
 * one tail that puts back the parameter blocks, the solution record set
 * aside, the reformulation and the stop latch. */
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "env/env.h"
#include "env/memory.h"
#include "env/run_control.h"
#include "env/params/solver_pam.h"
#include "iis/iis_pam.h"
#include "mip/analysis/analysis.h"
#include "mip/bandb_pam.h"
#include "mip/bnb/bnb_load.h"
#include "mip/branch/cgraph.h"
#include "mip/data/ipdata.h"
#include "mip/entry/entry_standin_calls.h"
#include "mip/entry/mip_entry.h"
#include "model/model.h"
#include "model/model_release.h"
#include "model/model_results.h"
#include "model/modify_rules.h"
#include "model/prep_model.h"
#include "model/profiler.h"
#include "model/solution_summary.h"
#include "nlp/gop_pam.h"
#include "nlp/nlp_pam.h"
#include "nlp/objective_slacks.h"
#include "presolve/mip/feas_measures.h"
#include "presolve/postsolve/poststack.h"
#include "simplex/splex_pam.h"

namespace {

#if defined(KORVA_TEST_HOOKS)
kxi_bnb_solve_fn g_bnb_solve = nullptr;
/* solves on other threads read it: taken atomically */
std::atomic<bool> g_fail_record{false};
#endif

/* 2028 comes up from the tree search and is passed on as it is. */
constexpr int kPassedOn2028 = 2028;
constexpr int kMsgLen = 1024;

int run_bnb_solve(bnb *b, int mode) { return kxi_mip_run_bnb_solve(b, mode); }

int run_mip_pre(KXmodel model, KXmodel *red, poststack *stack, int level, int fill, int pre_print, double budget,
                double cutoff, int *outcome, int use_cutoff, cgraph **cg, int print, const lt_time *start)
{
    return mip_pre(model, red, stack, level, fill, pre_print, budget, cutoff, outcome, use_cutoff, nullptr, cg, 1,
                   print, start, 1);
}

bool has_nonlinear(KXmodel m) { return m->nlp_nnz > 0 || m->n_nlp_obj > 0; }

/* Everything of the model the tail puts back. */
struct Kept {
    SplexPam splex{};
    BandBPam bandb{};
    NLPPam nlp{};
    SolverPam solver{};
    bool blocks = false;
    ModelSolution *sol = nullptr;
    bool sol_set_aside = false;
};

void keep_blocks(KXmodel m, Kept &k)
{
    if (m->SplexPam) k.splex = *m->SplexPam;
    if (m->BandBPam) k.bandb = *m->BandBPam;
    if (m->NLPPam) k.nlp = *m->NLPPam;
    if (m->SolverPam) k.solver = *m->SolverPam;
    k.blocks = true;
}

void put_back_blocks(KXmodel m, const Kept &k)
{
    if (!k.blocks) return;
    if (m->SplexPam) *m->SplexPam = k.splex;
    if (m->BandBPam) *m->BandBPam = k.bandb;
    if (m->NLPPam) *m->NLPPam = k.nlp;
    if (m->SolverPam) *m->SolverPam = k.solver;
}

void clear_mip_services(MIPSolution *mip)
{
    if (!mip) return;
    KXI_Free(&mip->mip_col_status);
    KXI_Free(&mip->mip_row_status);
    KXI_Free(&mip->mip_y);
    KXI_Free(&mip->mip_dj);
}

double rel_gap(double a, double b)
{
    const double gap = std::fabs(a - b);
    const double big = std::max(std::fabs(a), std::fabs(b));
    return big > 1 ? gap / big : gap;
}

/* One run of the pipeline, with the state the tail needs. */
struct Run {
    KXmodel model{};
    int *status{};
    lt_time start{};
    int print = 0;
    double s = 1.0;          /* sense multiplier */
    double objmul = 1.0;     /* print multiplier */
    Kept kept{};
    bnb *b = nullptr;
    bool loaded = false;
    char msg[kMsgLen]{};
    cgraph *cg = nullptr;
    KXmodel red = nullptr;
    poststack *stack = nullptr;
    bool known = false;      /* a solution known before the search */
    double known_obj = 0;
    bool searched = false;
    int rc = 0;
};

void free_presolve(Run &r)
{
    if (r.red) KXdeleteModel(&r.red);
    if (r.stack) kxi_poststack_free(&r.stack);
}

void log_sizes(Run &r, KXmodel m, int nint, bool after)
{
    if (r.print <= 0) return;
    if (!after)
        KXlogmod(r.model, 1, "\nOri. size (m, n, nz,  nip): %6d, %6d, %8d,  %6u", m->n_cons, m->n_vars, m->n_nonz,
                 static_cast<unsigned>(nint));
    else
        KXlogmod(r.model, 1, "\nNew  size (m, n, nz,  nip): %6u, %6u, %8u,  %6d\n", static_cast<unsigned>(m->n_cons),
                 static_cast<unsigned>(m->n_vars), static_cast<unsigned>(m->n_nonz), nint);
}

/* Step 14: presolve; returns true when the run ends here. */
bool presolve(Run &r, double budget, int nint)
{
    KXmodel m = r.model;
    BandBPam *bb = m->BandBPam;
    if (bb->prelevel == 0) return false;
    if (r.print > 0) {
        if (m->n_cones > 0)
            KXlogmod(m, 1, "\nOri. size (m, n, c, nz,  nip): %6d, %6d, , %6u, %8d,  %6u", m->n_cons, m->n_vars,
                     static_cast<unsigned>(m->n_cones), m->n_nonz, static_cast<unsigned>(nint));
        else if (has_nonlinear(m))
            KXlogmod(m, 1, "\nOri. size (m, n, nz, nlpnz,  nip): %6d, %6d, %8d, %6d,  %6u", m->n_cons, m->n_vars,
                     m->n_nonz, m->nlp_nnz, static_cast<unsigned>(nint));
        else
            log_sizes(r, m, nint, false);
    }
    if (KXI_BytesCalloc(reinterpret_cast<void **>(&r.stack), sizeof(poststack), __FILE__, __LINE__)) {
        r.rc = KXERR_OUT_OF_MEMORY;
        return true;
    }
    const lt_time t0 = lt_get_cputime();
    int outcome = 0;
    m->mipsol->presolve_flag = 10;
    r.rc = run_mip_pre(m, &r.red, r.stack, bb->prelevel, bb->pre_elim_fill, bb->preprintlevel, budget, bb->cutoffobj,
                       &outcome, bb->usecutoffobj, &r.cg, r.print, &r.start);
    m->mipsol->presolve_flag = 0;
    if (!r.known && m->mipsol->MIPstatus == 5) {
        r.known = true;
        r.known_obj = m->mipsol->mip_obj;
    } else if (r.rc == 0 && outcome == 1 && !r.known && r.red) {
        if (mip_pre_round(r.red, r.print, bb->usecutoffobj, nullptr, budget, bb->cutoffobj) == 0 && r.red->mipsol &&
            r.red->mipsol->MIPstatus == 5 && r.red->mipsol->x && m->mipsol->x) {
            int err = 0;
            if (mip_undo_pre_stack(r.stack, m, m->mipsol->x, r.red->mipsol->x, &err) == 0 && err == 0) {
                m->mipsol->MIPstatus = 5;
                m->mipsol->mip_obj = KXcalObjective(m, m->mipsol->x, &err);
                r.known = true;
                r.known_obj = m->mipsol->mip_obj;
                KXsetModelDouParameter(m, KX_DPARAM_MIP_CUTOFFOBJ, r.known_obj);
                bb->usecutoffobj = 2;
            }
        }
    }
    const lt_time t1 = lt_get_cputime();
    m->mipsol->root_pre_time = lt_diff_time(&t1, &t0);
    if (r.print > 0) {
        KXmodel shown = r.red ? r.red : m;
        log_sizes(r, shown, r.red ? ipdata_count_ints(r.red) : nint, true);
        KXlogmod(m, 1, "\nTime Consumed in probing: %.2f (sec.)\n", lt_get_dsec(m->mipsol->root_pre_time));
    }
    if (r.rc) return true;
    if (outcome == -1 && r.known) outcome = 3;
    switch (outcome) {
    case 0:
        free_presolve(r);
        return false;
    case 1:
        if (!r.red) {
            free_presolve(r);
            return false;
        }
        m->mipsol->n_cons_red = r.red->n_cons;
        m->mipsol->n_vars_red = r.red->n_vars;
        m->mipsol->n_nonz_red = r.red->n_nonz;
        m->mipsol->n_int_red = ipdata_count_ints(r.red);
        return false;
    case 2:
        KXlogmod(m, r.print > 0, "Model solved to optimality in MIP presolve.\n");
        return true;
    case -1:
        KXlogmod(m, r.print > 0, "Problem found infeasible in MIP presolving.\n");
        m->mipsol->MIPstatus = 3;
        return true;
    case -2:
        KXlogmod(m, r.print > 0, "Problem found unbounded in MIP presolving.\n");
        m->mipsol->MIPstatus = 4;
        return true;
    case -3:
        KXlogmod(m, r.print > 0, "Problem found to have numerical errors.\n");
        m->mipsol->MIPstatus = 11;
        return true;
    case 3: {
        MIPSolution *mip = m->mipsol;
        if (m->mipsol->MIPstatus != 5 || !r.known) {
            int err = 0;
            const int mrc = mip_undo_pre_stack(r.stack, m, mip->x, r.red && r.red->mipsol ? r.red->mipsol->x : nullptr,
                                               &err);
            if (mrc) r.rc = mrc;
            mip->mip_obj = KXcalObjective(m, mip->x, &err);
        } else {
            KXlogmod(m, r.print > 0, "Model solved to optimality in MIP presolve.\n");
        }
        mip->MIPstatus = 1;
        mip->best_bound = mip->mip_obj;
        mip->abs_gap = 0;
        mip->rel_gap = 0;
        double p = 0, q = 0;
        if (mip_check_feas_omodel(m, &p, &q, nullptr, 0, nullptr, nullptr) == 1) {
            mip->pfeas = p;
            mip->int_pfeas = q;
        }
        KXlogmod(m, r.print > 0, "Optimal obj value found in MIP presolve=%f \n\n", mip->mip_obj * r.objmul);
        return true;
    }
    default:
        return true;
    }
}

/* Step 10: a partial start point covering every integer column. */
void partial_start(Run &r, int nint)
{
    KXmodel m = r.model;
    const int lvl = m->BandBPam->use_partialsol_level;
    if (m->n_mip_start_part <= 0 || !(lvl & 6) || !m->var_type || nint <= 0) return;
    const int n = m->n_vars;
    int *cols = nullptr;
    double *vals = nullptr, *lo = nullptr, *up = nullptr;
    if (IntMalloc(&cols, static_cast<uint64_t>(m->n_mip_start_part), __FILE__, __LINE__) ||
        DoubleMalloc(&vals, static_cast<uint64_t>(m->n_mip_start_part), __FILE__, __LINE__) ||
        DoubleMalloc(&lo, static_cast<uint64_t>(n), __FILE__, __LINE__) ||
        DoubleMalloc(&up, static_cast<uint64_t>(n), __FILE__, __LINE__)) {
        KXI_Free(&cols), KXI_Free(&vals), KXI_Free(&lo), KXI_Free(&up);
        return;
    }
    int cnt = 0;
    for (int k = 0; k < m->n_mip_start_part; ++k) {
        const int j = m->mip_start_part_ndx[k];
        const double v = m->mip_start_part_val[k];
        if (j < 0 || j >= n || (m->var_type[j] != 'I' && m->var_type[j] != 'B')) continue;
        if (v < m->lower[j] || v > m->upper[j]) continue;
        cols[cnt] = j, vals[cnt] = v, ++cnt;
    }
    if (cnt == nint) {
        std::copy(m->lower, m->lower + n, lo);
        std::copy(m->upper, m->upper + n, up);
        MIPSolution *mip = m->mipsol;
        const int old_status = mip->MIPstatus;
        const double old_obj = mip->mip_obj;
        double *old_x = nullptr;
        if (DoubleMalloc(&old_x, static_cast<uint64_t>(n), __FILE__, __LINE__) == 0) {
            std::copy(mip->x, mip->x + n, old_x);
            KXmodifyLowerBounds(m, cnt, cols, vals);
            KXmodifyUpperBounds(m, cnt, cols, vals);
            bnb rb{};
            int lp_status = -1;
            bool accepted = false;
            if (bnb_load_reduced(&rb, m, m->BandBPam, r.start, r.print, r.msg) == 0) {
                bnb_solve_opt_only(&rb, &lp_status, "fixing ints from partial startpoint");
                if ((lp_status == 1 || lp_status == 2) && m->sol && m->sol->x) {
                    std::copy(m->sol->x, m->sol->x + n, mip->x);
                    int err = 0;
                    const double obj = KXcalObjective(m, mip->x, &err);
                    double p = 0, q = 0;
                    const int ran = mip_check_feas_omodel(m, &p, &q, nullptr, 0, nullptr, nullptr);
                    const BandBPam *bb = m->BandBPam;
                    const bool better_cut = !bb->usecutoffobj || r.s * obj < r.s * bb->cutoffobj;
                    const bool better_old = !(old_status == 1 || old_status == 5 || old_status == 8) ||
                                            r.s * obj < r.s * old_obj;
                    if (ran == 1 && err == 0 && p < kxi_mip_feas_tol(m) && q < bb->inttol && better_cut && better_old) {
                        accepted = true;
                        mip->MIPstatus = 5;
                        mip->mip_obj = obj;
                        mip->pfeas = p;
                        mip->int_pfeas = q;
                        KXsetModelDouParameter(m, KX_DPARAM_MIP_CUTOFFOBJ, obj);
                        m->BandBPam->usecutoffobj = 2;
                        if (r.print > 0) {
                            KXlogmod(m, 1, "\nObjvalue                         : %e  (startpoint)", obj * r.objmul);
                            KXlogmod(m, 1, "\nInfeasibility of solution        : %2.1e", p);
                            KXlogmod(m, 1, "\nInteger infeasibility of solution: %2.1e\n\n", q);
                        }
                        kxi_mip_call_callback(m, obj, mip->x);
                    }
                }
            }
            bnb_unload(&rb);
            for (int k = 0; k < cnt; ++k) vals[k] = lo[cols[k]];
            KXmodifyLowerBounds(m, cnt, cols, vals);
            for (int k = 0; k < cnt; ++k) vals[k] = up[cols[k]];
            KXmodifyUpperBounds(m, cnt, cols, vals);
            if (!accepted) {
                std::copy(old_x, old_x + n, mip->x);
                mip->mip_obj = old_obj;
                mip->MIPstatus = old_status;
            }
            KXI_Free(&old_x);
        }
    }
    KXI_Free(&cols), KXI_Free(&vals), KXI_Free(&lo), KXI_Free(&up);
}

/* Step 16: the tree search on the working model. */
void tree_search(Run &r, lt_time pre_time)
{
    KXmodel m = r.model;
    KXmodel work = r.red ? r.red : m;
    BandBPam *bb = m->BandBPam;
    r.loaded = true;
    cgraph *cg = r.cg;
    r.cg = nullptr; /* the record takes it over */
    r.rc = bnb_load(r.b, work, r.red ? m : nullptr, work->BandBPam, bb, r.start, r.print, 0, pre_time, cg, r.msg,
                    kMsgLen);
    if (r.rc) return;
    r.b->pre_stack = r.stack;
    r.b->presolve_work = 1.0;
    if (r.red) {
        const int k = ipdata_count_ints(m), k2 = ipdata_count_ints(r.red);
        r.b->presolve_work = kxi_mip_presolve_work(m->n_cons, m->n_vars, m->n_nonz, k, r.red->n_cons, r.red->n_vars,
                                                   r.red->n_nonz, k2, m->mippre_counts);
    }
    MIPSolution *mip = m->mipsol;
    mip->start = r.start;
    if (r.known) {
        r.b->best_obj = r.known_obj;
        mip->abs_gap = std::fabs(mip->best_bound - r.known_obj);
        mip->rel_gap = rel_gap(mip->best_bound, r.known_obj);
    }
    if (m->callback) {
        const int t = timelapsed(m, r.start, KXLOC_MIP, 1, bb->timlim);
        if (t < 0) r.rc = KXERR_USER_INTERRUPT;
        else if (t > 0) r.rc = KXERR_TIME_LIMIT;
        if (r.rc) return;
    }
    const int n_int_red = ipdata_count_ints(work);
    if (n_int_red == 0 && r.print != 0) {
        KXsetModelIntParameter(work, KX_IPARAM_NLP_PRINTLEVEL, 1);
        if (r.red) KXsetModelIntParameter(r.red, KX_IPARAM_NLP_PRINTLEVEL, 1);
        if (!has_nonlinear(work)) KXsetModelIntParameter(work, KX_IPARAM_LP_PRINTLEVEL, 1);
    } else {
        const int inner = std::max(0, r.print - 14);
        KXsetModelIntParameter(work, KX_IPARAM_NLP_PRINTLEVEL, inner);
        KXsetModelIntParameter(work, KX_IPARAM_LP_PRINTLEVEL, inner);
    }
    mip->heu_level = 2 * bb->heulevel;
    if (r.red) KXIprofHook(r.red, m);
    r.searched = true;
    r.rc = run_bnb_solve(r.b, 1);
    if (r.red) KXIprofUnHook(r.red);
    if (r.rc == KXERR_ITER_LIMIT) r.b->stop_reason = 7;
}

/* Steps 17 to 19: verdict of the search. */
void verdict(Run &r)
{
    KXmodel m = r.model;
    MIPSolution *mip = m->mipsol;
    bnb *b = r.b;
    int reason = b->stop_reason;
    switch (reason) {
    case 8:
        if (r.rc != kPassedOn2028) r.rc = KXERR_UNKNOWN_SOLVER_TYPE;
        break;
    case 5: r.rc = KXERR_NUMERIC_INSTABILITY, reason = 3, mip->MIPstatus = 12; break;
    case 6: r.rc = KXERR_NOT_CONVEX, reason = 3, mip->MIPstatus = 12; break;
    case 1: r.rc = KXERR_TIME_LIMIT; break;
    case 7: r.rc = KXERR_ITER_LIMIT; break;
    default: break;
    }
    int state = b->search_status;
    bool tree_has = state == 3 || state == 4 || state == 5;
    if (r.red && r.red->mipsol && r.red->mipsol->MIPstatus == 5 && !tree_has) {
        r.known = true;
    }
    if (r.known && !tree_has) {
        const bool completed = r.rc == 0 && reason == 0;
        if (state == 0) state = 3;
        else if (state == 2) state = completed ? 4 : 3;
    }
    const bool local = mip->ltype != 0;
    switch (state) {
    case 3: mip->MIPstatus = 5; break;
    case 4: case 5: mip->MIPstatus = local ? 8 : 1; break;
    case 2: mip->MIPstatus = local ? 9 : 3; break;
    case 1: mip->MIPstatus = 4; break;
    default: break;
    }
    if (reason == 3 && (b->stop_reason == 5 || b->stop_reason == 6)) mip->MIPstatus = 12;
    if (r.known && state == 4 && b->search_status == 2) {
        mip->best_bound = mip->mip_obj;
        mip->abs_gap = 0;
        mip->rel_gap = 0;
    }
    if (r.red && r.red->mipsol && (mip->MIPstatus == 1 || mip->MIPstatus == 5 || mip->MIPstatus == 8) &&
        r.red->mipsol->x && tree_has) {
        int err = 0;
        const int mrc = mip_undo_pre_stack(r.stack, m, mip->x, r.red->mipsol->x, &err);
        if (mrc && r.rc == 0) r.rc = mrc;
        mip->mip_obj = r.red->mipsol->mip_obj;
        mip->best_bound = r.red->mipsol->best_bound;
        mip->abs_gap = r.red->mipsol->abs_gap;
        mip->rel_gap = r.red->mipsol->rel_gap;
        mip->sim_iter = r.red->mipsol->sim_iter;
        mip->branch_count = r.red->mipsol->branch_count;
        mip->lp_count = r.red->mipsol->lp_count;
    }
    if (mip->MIPstatus == 1 || mip->MIPstatus == 5 || mip->MIPstatus == 8) {
        double p = 0, q = 0;
        if (mip_check_feas_omodel(m, &p, &q, nullptr, 0, nullptr, nullptr) == 1) {
            mip->pfeas = p;
            mip->int_pfeas = q;
        }
    }
}

/* Step 20. */
int tail(Run &r)
{
    KXmodel m = r.model;
    if (r.loaded) bnb_unload(r.b);
    if (r.cg) cgraph_destroy(&r.cg);
    free_presolve(r);
    bnb_del_sets_prob(m);
    MIPSolution *mip = m->mipsol;
    if (mip) {
        const lt_time now = lt_get_cputime();
        mip->total_time = lt_diff_time(&now, &r.start);
    }
    if (r.print > 0 && mip) {
        if (m->BandBPam->num_threads > 1 && mip->n_threads > 0 && mip->thread_load)
            kxi_mip_workload_table(m, "\nParallel MIP", mip->n_threads, mip->thread_load);
        else
            KXI_DispSolStatsMIP(m);
        if (m->callback) timelapsed(m, r.start, KXLOC_MIP, 1, -1.0);
    }
    if (mip && mip->MIPstatus == 8 && m->NLPPam && m->NLPPam->is_convex) mip->MIPstatus = 1;
    put_back_blocks(m, r.kept);
    KXfreeSolverMemory(m);
    if (r.kept.sol_set_aside) {
        KXdeleteSolution(&m->sol);
        m->sol = r.kept.sol;
    }
    if (r.rc && r.print > 0) {
        char text[KX_MAX_ERRMSG_LENGTH] = {0};
        KXgetErrorMessage(m->env, r.rc, text);
        KXlogmod(m, 1, "\nError %d: %s\n", r.rc, text);
    }
    if (r.status) *r.status = mip ? mip->MIPstatus : KXI_STATUS_UNKNOWN;
    const bool quiet_end = (m->GOPPam && m->GOPPam->gop_active) || (m->SplexPam && m->SplexPam->stoc_sub) ||
                           (m->IISPam && m->IISPam->analysis_active);
    if (!quiet_end && m->callback) timelapsed(m, r.start, KXLOC_EXIT_SOLVER, 1, -1.0);
    KXI_Free(&r.b);
    if (r.print > 0) {
        int prof = 0;
        KXgetModelIntParameter(m, KX_IPARAM_PROFILER_LEVEL, &prof);
        if (prof & 2) KXIprofDisplayMode(m, 0);
        if (prof & 0x800) KXIcounterDisplay(m, nullptr, -1);
        if (prof & 0x400) KXIprofDisplayMode(m, 1);
    }
    m->err_optim = r.rc;
    return r.rc;
}

} // namespace

extern "C" {

int kxi_test_take_tree_record_failure(void)
{
#if defined(KORVA_TEST_HOOKS)
    return g_fail_record.exchange(false) ? 1 : 0;
#else
    return 0;
#endif
}

int kxi_mip_run_bnb_solve(bnb *b, int mode)
{
#if defined(KORVA_TEST_HOOKS)
    if (g_bnb_solve) return g_bnb_solve(b, mode);
#endif
    return bnb_solve(b, mode);
}

#if defined(KORVA_TEST_HOOKS)
void kxi_test_set_bnb_solve(kxi_bnb_solve_fn fn) { g_bnb_solve = fn; }
void kxi_test_fail_tree_record(int on) { g_fail_record = on != 0; }
#endif

double kxi_mip_feas_tol(KXmodel model)
{
    return model->BandBPam ? model->BandBPam->feas_tol : 1e-7;
}

int kxi_mip_call_callback(KXmodel model, double obj, const double *x)
{
    if (!model->mip_callback) return 0;
    auto fn = reinterpret_cast<KXsolutionFunc>(model->mip_callback);
    const int r = fn(model, model->mip_callback_data, obj, x);
    return r ? KXERR_USER_INTERRUPT : 0;
}

int kxi_solvemip_decomp(KXmodel model, int block, int *solved)
{
    *solved = 0;
    int type = 0;
    if (KXgetModelIntParameter(model, KX_IPARAM_DECOMPOSITION_TYPE, &type)) return 0;
    int rc = 0;
    if (type == 2) rc = solve_mip_total_decompose(model, block, 2);
    else if (type == 3) rc = solve_mip_dual_decompose(model, 3);
    else return 0;
    if (rc) return rc;
    *solved = model->mipsol && model->mipsol->MIPstatus != 12 ? 1 : 0;
    return 0;
}

int KXsolveMIP2(KXmodel model, int *status, lt_time start_time, int check_flag)
{
    if (model->model_state == KXI_STATUS_UNLOADED) return KXERR_NO_MODEL_DATA;
    int sense = 1;
    if (KXgetLPData(model, &sense, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr))
        return KXERR_INTERNAL_ERROR;
    Run r;
    r.model = model;
    r.status = status;
    r.start = start_time;
    r.s = sense < 0 ? -1.0 : 1.0;
    r.objmul = model->obj_print_mul;
    BandBPam *bb = model->BandBPam;
    r.print = bb->printlevel;

    /* 2 */
    if (!model->prof) {
        const int prc = KXIprofNew(model);
        if (prc && prc != KXERR_ALREADY_LOADED) {
            char text[KX_MAX_ERRMSG_LENGTH] = {0};
            KXgetErrorMessage(model->env, prc, text);
            KXlogmod(model, 1, "\nError %d: %s\n", prc, text);
            model->err_optim = prc;
            return prc;
        }
    }
    /* 3 */
    if (kxi_test_take_tree_record_failure() ||
        KXI_BytesCalloc(reinterpret_cast<void **>(&r.b), sizeof(bnb), __FILE__, __LINE__)) {
        model->err_optim = KXERR_OUT_OF_MEMORY;
        return KXERR_OUT_OF_MEMORY;
    }
    new (r.b) bnb{};
    clear_mip_services(model->mipsol);
    if (status) *status = KXI_STATUS_UNKNOWN;
    if (model->mipsol) KXI_Free(&model->mipsol->work);
    KXfreeSolverMemory(model);
    /* 4 */
    keep_blocks(model, r.kept);
    KXsetModelIntParameter(model, KX_IPARAM_NLP_FEASCHK, 0);
    KXsetModelIntParameter(model, KX_IPARAM_SOLVER_IUSOL, 0);
    KXsetModelDouParameter(model, KX_DPARAM_SOLVER_TIMLMT, -1.0);
    /* 5 */
    r.kept.sol = model->sol;
    model->sol = nullptr;
    r.kept.sol_set_aside = true;
    if ((r.rc = KXallocateSolution(model)) != 0) return tail(r);
    /* 6 */
    {
        double ftol = 1e-7, ntol = 1e-6;
        KXgetModelDouParameter(model, KX_DPARAM_SOLVER_FEASTOL, &ftol);
        KXgetModelDouParameter(model, KX_DPARAM_NLP_FEASTOL, &ntol);
        bb->feas_tol = has_nonlinear(model) ? std::max(ftol, ntol) : ftol;
    }
    model->SplexPam->mip_mode = 1;
    if ((r.rc = bnb_add_sets_prob(model, nullptr)) != 0) return tail(r);
    /* 7 */
    const int nint = ipdata_count_ints(model);
    /* 8 */
    if (!model->mipsol) {
        if ((r.rc = KXmipallocateSolution(model)) != 0) return tail(r);
    } else {
        /* a record shorter than the model (columns added since) holds no
         * point of this model */
        if (model->mipsol->x_len < model->n_vars && (r.rc = KXmipreallocateSolution(model)) != 0) return tail(r);
        check_mip_solution(model, r.msg, nullptr, r.print);
        /* the verdict of an earlier solve (infeasible, unbounded, ...) is
         * not this run's: only a point carries over */
        if (model->mipsol->MIPstatus != 5) model->mipsol->MIPstatus = KXI_STATUS_UNKNOWN;
    }
    /* 9 */
    if (check_flag) {
        int found = 0;
        if (model->start_x && (r.rc = check_start_point(model, r.msg, &found, r.print, model->start_x)) != 0)
            return tail(r);
        if (model->mip_start_x && (r.rc = check_start_point(model, r.msg, &found, r.print, model->mip_start_x)) != 0)
            return tail(r);
    }
    /* 10 */
    partial_start(r, nint);
    MIPSolution *mip = model->mipsol;
    /* 11 */
    if (bb->preheu_level != 0) {
        const int st0 = mip->MIPstatus;
        const double obj0 = mip->mip_obj;
        int flag = 0;
        if ((r.rc = KXPreRelaxMIP(model, bb->preheu_level, bb->preheu_pre_level, bb->preheu_print_level, &flag)) != 0)
            return tail(r);
        mip = model->mipsol;
        if ((mip->MIPstatus == 1 || mip->MIPstatus == 5) && (mip->MIPstatus != st0 || mip->mip_obj != obj0)) {
            KXlogmod(model, r.print > 0,
                     mip->MIPstatus == 1 ? "\nOptimal obj value found in MIP prerelax heu=%f"
                                         : "\nFeasible obj value found in MIP prerelax heu=%f",
                     mip->mip_obj * r.objmul);
        }
        if (mip->MIPstatus == 1) return tail(r);
    }
    /* 12 */
    if (model->blockIndex == 0) {
        int solved = 0;
        if ((r.rc = kxi_solvemip_decomp(model, -1, &solved)) != 0 || solved) return tail(r);
    }
    /* 13 */
    const double budget = bb->timlim > 0 ? bb->timlim / 2 : bb->timlim;
    if (mip->MIPstatus == 5) {
        r.known = true;
        r.known_obj = mip->mip_obj;
        KXsetModelDouParameter(model, KX_DPARAM_MIP_CUTOFFOBJ, r.known_obj);
        bb->usecutoffobj = 2;
    }
    /* 14 */
    if (presolve(r, budget, nint)) return tail(r);
    /* 15 */
    {
        KXmodel work = r.red ? r.red : model;
        if (!r.known && kxi_mip_heu_drop_obj_applies(work)) {
            int infeasible = 0, found = 0;
            double obj = 0;
            r.rc = mip_heu_without_obj(work, model, r.stack, r.start, budget, r.print, &infeasible, &found, &obj);
            if (infeasible) {
                KXlogmod(model, r.print > 0, "\nProblem found infeasible in without OBJ heu.\n");
                model->mipsol->MIPstatus = 3;
                return tail(r);
            }
            if (r.rc) return tail(r);
            if (found) {
                r.known = true;
                r.known_obj = obj;
            }
        }
    }
    /* 16 */
    tree_search(r, model->mipsol->root_pre_time);
    if (r.searched) verdict(r);
    return tail(r);
}

} // extern "C"
