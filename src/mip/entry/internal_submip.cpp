/* The internal sub-MIP solve: presolve of the sub-model (optional), a tree
 * search of its own nested in the caller's, with reduced effort, and the
 * result mapped back onto the sub-model.  The sub-model's six search
 * settings that this solve changes are put back on every exit. */
#include "mip/entry/internal_submip.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "env/memory.h"
#include "env/run_control.h"
#include "mip/bandb_pam.h"
#include "mip/bnb/bnb_driver.h"
#include "mip/bnb/bnb_load.h"
#include "mip/branch/cgraph.h"
#include "mip/data/ipdata.h"
#include "mip/entry/mip_entry.h"
#include "model/model.h"
#include "model/model_results.h"
#include "model/profiler.h"
#include "nlp/objective_slacks.h"
#include "presolve/mip/mip_pre.h"
#include "model/prep_model.h"
#include "presolve/postsolve/poststack.h"
#include "simplex/splex_pam.h"

namespace {

constexpr int kMsgLen = 1024;
constexpr double kInf = 1e30;

/* The sub-model's settings this solve writes, kept at its start. */
struct KeptSettings {
    int32_t strongbranchlevel, nodeselrule, heulevel, usecutoffobj;
    double cutoffobj, addcutper;
    explicit KeptSettings(const BandBPam &p)
        : strongbranchlevel(p.strongbranchlevel), nodeselrule(p.nodeselrule), heulevel(p.heulevel),
          usecutoffobj(p.usecutoffobj), cutoffobj(p.cutoffobj), addcutper(p.addcutper)
    {
    }
    void put_back(BandBPam &p) const
    {
        p.strongbranchlevel = strongbranchlevel, p.nodeselrule = nodeselrule, p.heulevel = heulevel;
        p.usecutoffobj = usecutoffobj, p.cutoffobj = cutoffobj, p.addcutper = addcutper;
    }
};

double rel_gap(double a, double b)
{
    const double gap = std::fabs(a - b);
    const double big = std::max(std::fabs(a), std::fabs(b));
    return big > 1 ? gap / big : gap;
}

bool has_nonlinear(KXmodel m) { return m->qc_nnz > 0 || m->nlp_nnz > 0 || m->n_nlp_obj > 0; }

/* One run, with what its exit releases. */
struct SubRun {
    KXmodel model{};
    submip_settings *set{};
    int print = 0;
    int mark = 0;   /* the sub-model's own sub-MIP mark */
    double s = 1.0; /* sense multiplier */
    bnb *b = nullptr;
    bool loaded = false;
    KXmodel red = nullptr;
    poststack *stack = nullptr;
    cgraph *cg = nullptr;
    char msg[kMsgLen]{};
};

int finish(SubRun &r, const KeptSettings &kept, int rc)
{
    KXmodel m = r.model;
    if (r.stack) kxi_poststack_free(&r.stack);
    if (r.loaded) bnb_unload(r.b);
    if (r.cg) cgraph_destroy(&r.cg);
    KXlogmod(m, r.print > 8, "\nExiting internal B&B, p:0x%p, b:0x%p, err:%d", static_cast<void *>(m),
             static_cast<void *>(r.b), rc);
    KXI_Free(&r.b);
    if (r.red) KXdeleteModel(&r.red);
    kept.put_back(*m->BandBPam);
    m->SplexPam->mip_mode = r.mark;
    return rc;
}

/* Step 19: presolve solved the sub-MIP. */
int solved_by_presolve(SubRun &r)
{
    KXmodel m = r.model;
    MIPSolution *mip = m->mipsol;
    double *x = nullptr;
    if (DoubleCalloc(&x, static_cast<uint64_t>(m->n_vars), __FILE__, __LINE__)) return KXERR_OUT_OF_MEMORY;
    int err = 0;
    int rc = mip_undo_pre_stack(r.stack, m, x, r.red && r.red->mipsol ? r.red->mipsol->x : nullptr, &err);
    if (rc == 0) {
        const double obj = KXcalObjective(m, x, &err);
        const bool keep = (mip->MIPstatus == 1 || mip->MIPstatus == 5) && r.s * mip->mip_obj <= r.s * obj;
        if (!keep) {
            std::copy(x, x + m->n_vars, mip->x);
            mip->mip_obj = obj;
        }
        mip->MIPstatus = 1;
        if (r.set->level >= 2) {
            mip->best_bound = mip->mip_obj;
            mip->abs_gap = mip->rel_gap = 0;
        }
    }
    KXI_Free(&x);
    return rc;
}

/* Step 12 to 15: what the request asks of the child tree. */
void hand_request(SubRun &r, int mode, const int base_counts[2], const double base_iters[3], double *bound)
{
    bnb *b = r.b;
    submip_settings *q = r.set;
    bnb_strategy &st = b->strat;
    if (q->cutoff_flag) {
        st.use_cutoff_obj = q->ref_mode;
        st.cutoff_obj = q->ref_obj;
    }
    /* the nesting decides how the child reports its bound and gap: below 2
     * it does not report them as a full solve would */
    const int nest = mode == -1 ? 0 : q->level;
    b->outer_node_count = q->outer_open_nodes;
    b->nested_level = nest;
    b->sub_mode = nest;
    b->outer_bound = *bound;
    b->outer_bound_mode = std::min(nest, 2);
    b->outer_best_obj = q->cutoff_flag >= 2 ? q->inherited_obj : r.s * kInf;
    if (q->level != 0) {
        b->LP_count = base_counts[0], b->Branch_count = base_counts[1];
        b->sim_iter_count = base_iters[0], b->ipm_iter_count = base_iters[1], b->nlp_iter_count = base_iters[2];
    }
    if (q->time_limit > -1) {
        b->lim.time_limit = q->time_limit;
        b->lim.time_limit0 = q->time_limit2;
        b->lim.has_time_limit = 1;
    }
    if (q->aopt_time > -1) b->lim.aopt_time_limit = q->aopt_time;
    st.node_pool_init /= 2;
    if (r.red && r.red->mipsol && r.red->mipsol->MIPstatus == 5) {
        b->search_status = 3;
        b->best_obj = r.red->mipsol->mip_obj;
        b->prune_obj = std::min(b->prune_obj, r.s * r.red->mipsol->mip_obj);
    }
    b->prune_obj = std::min(b->prune_obj, q->cutoff);
    /* 13 */
    if (q->mode == 2) {
        if (q->work_time < 0) {
            b->lim.itr_limit = q->iter_limit;
        } else {
            const double a = b->work_time.iter_time_scale, c = b->work_time.lp_time_share;
            const double t1 = base_iters[0], t2 = base_iters[1], t3 = base_iters[2];
            double B = 0;
            if (t2 != 0) {
                const double ratio = t1 / t2;
                B = (ratio + 1) * q->work_time / (ratio * a + c);
            } else {
                B = a != 0 ? q->work_time / a : 0;
            }
            double L = t2 + t1 + t3 + 2 * B;
            if (q->iter_cap > 0 && q->iter_cap <= L) L = q->iter_cap;
            b->lim.itr_limit = L / 6;
        }
        b->lim.itr_limit_sim = q->iter_limit_sim;
        b->lim.itr_limit_nlp = q->iter_limit_nlp;
        b->lim.itr_limit_ipm = q->iter_limit_ipm;
        b->lim.branch_limit = q->branch_limit;
    }
    /* 14 */
    const bool cutoff_known = q->ref_mode != 0;
    switch (q->fp_mode) {
    case 0: st.fp_mode = 0; break;
    case 1: st.fp_mode = (mode == -1 || mode == 7) ? 2 : 0; break;
    case 2:
    case 4: st.fp_mode = cutoff_known ? 0 : (st.fp_mode == 0 ? 1 : std::min(st.fp_mode, 1)); break;
    default:
        if (cutoff_known) b->lim.fp_itr_limit = std::min(b->lim.fp_itr_limit, 50);
        if (st.fp_mode == 0) st.fp_mode = -1;
        break;
    }
    /* 15 */
    if (q->level < 2) {
        if (!has_nonlinear(b->model)) {
            int sl = st.strong_branch_level, sd = st.strong_branch_donum;
            kxi_submip_reduced_effort(&sl, &sd);
            st.strong_branch_level = sl, st.strong_branch_donum = sd;
        } else {
            st.strong_branch_level = std::min(st.strong_branch_level, 1);
        }
        st.tree_reorder_level = std::min(st.tree_reorder_level, 1);
        st.max_cut_pass_top = std::min(st.max_cut_pass_top, 20);
        st.max_nonimp_cut_pass = std::min(st.max_nonimp_cut_pass, 2);
        const int use_cuts = r.model->BandBPam->use_cuts_heu;
        if (use_cuts == 0) {
            st.cut_level_top = st.cut_level_tree = 0;
        } else if (use_cuts == -1) {
            st.cut_level_top &= ~(2048 | 16384);
            st.cut_level_tree &= ~2048;
        }
        if (st.pscost_rule == 0 && !cutoff_known) {
            st.pscost_rule = 1;
            st.pscost_weight_max = 0, st.pscost_weight_min = 6.25;
        }
        b->tol.rel_opt_tol = std::min(b->tol.rel_opt_tol, 1e-8);
        b->tol.abs_opt_tol = 0;
    }
}

} // namespace

extern "C" void kxi_submip_reduced_effort(int *s, int *d)
{
    if (*s < 27) {
        *s = *s / 3 + 1;
        if (*s >= 5) *d = std::min(*d, 10);
        else *d = *d > 2 ? std::min(*d, 10) / 3 - 1 : 0;
    } else {
        *s = 10;
        *d = std::min(*d, 10);
    }
}

extern "C" int internal_bnbSolve(KXmodel model, submip_settings *set, int *lp_count, int *branch_count,
                                 double *sim_iter, double *bar_iter, double *nlp_iter, int *aux1, int *aux2, int *aux3,
                                 double *bound, int *early_stop, int *presolve_flag, double *val1, double *val2,
                                 cgraph *cg, bnb *parent, double pass1, double pass2, int mode, double *avg,
                                 int *avg_count)
{
    (void)aux1, (void)aux2, (void)aux3, (void)val1, (void)val2, (void)parent, (void)pass1, (void)pass2;
    if (!model || !set || !bound || !model->BandBPam || !model->SplexPam) return KXERR_ILLEGAL_NULL_POINTER;
    /* 1 */
    BandBPam *bb = model->BandBPam;
    const KeptSettings kept(*bb);
    if (early_stop) *early_stop = 0;
    if (presolve_flag) *presolve_flag = 0;
    SubRun r;
    r.model = model;
    r.set = set;
    r.print = bb->printlevel;
    /* 2 */
    const bool fail = kxi_test_take_tree_record_failure() != 0;
    if (fail || KXI_BytesCalloc(reinterpret_cast<void **>(&r.b), sizeof(bnb), __FILE__, __LINE__)) {
        KXlogmod(model, 1, "\nExiting internal B&B, p:0x%p, b:0x%p, err:%d", static_cast<void *>(model), nullptr,
                 KXERR_OUT_OF_MEMORY);
        return KXERR_OUT_OF_MEMORY;
    }
    new (r.b) bnb{};
    /* the sub-model is solved as a sub-MIP: its run mark is set for the
     * run, so that its node solves and changes keep its MIP record */
    r.mark = model->SplexPam->mip_mode;
    model->SplexPam->mip_mode = 1;
    if (!model->mipsol && KXmipallocateSolution(model) != 0) return finish(r, kept, KXERR_OUT_OF_MEMORY);
    MIPSolution *mip = model->mipsol;
    /* 3 */
    if (r.print > 8) {
        int nbin = 0, nint = 0;
        KXgetInfo(model, KX_IINFO_NUM_BIN, &nbin);
        KXgetInfo(model, KX_IINFO_NUM_INT, &nint);
        KXlogmod(model, 1, "\nStarting internal B&B p:0x%p, b:0x%p, ncons:%d, nvars:%d (bin:%d, gin:%d)",
                 static_cast<void *>(model), static_cast<void *>(r.b), model->n_cons, model->n_vars, nbin, nint);
    }
    r.s = model->obj_sense == -1 ? -1.0 : 1.0;
    /* 4 */
    if (mode == -1) *bound = r.s < 0 ? kInf : -kInf;
    /* 5 */
    if (bb->nodeselrule == 4 && set->nodesel_switch) {
        if (set->ref_mode < 1 || (std::fabs(set->ref_obj) + 1) * 0.01 < std::fabs(r.s * set->ref_obj - *bound))
            bb->nodeselrule = 6;
    }
    /* 6 */
    const int k = set->cutoff_flag;
    if (k == 0 && set->ref_mode != 0) {
        bb->usecutoffobj = set->ref_mode;
        bb->cutoffobj = set->ref_obj;
    } else if (k == 1) {
        mip->MIPstatus = KXI_STATUS_UNKNOWN;
    } else if (k >= 2) {
        mip->MIPstatus = 5;
        mip->mip_obj = set->inherited_obj;
        bb->usecutoffobj = k;
    }
    /* 7 */
    const lt_time start = lt_get_cputime();
    const double pre_time = set->time_limit > 0 ? 0.9 * set->time_limit : set->time_limit;
    int base_counts[2] = {lp_count ? *lp_count : 0, branch_count ? *branch_count : 0};
    double base_iters[3] = {sim_iter ? *sim_iter : 0, bar_iter ? *bar_iter : 0, nlp_iter ? *nlp_iter : 0};
    cgraph *graph = nullptr;
    KXmodel work = model;
    if (set->presolve_level == 0) {
        /* 8 */
        KXsetModelIntParameter(model, KX_IPARAM_NLP_PRINTLEVEL, 0);
    } else {
        /* 9 */
        if (set->level != 0) {
            const double bd = r.s < 0 ? -*bound : *bound;
            const double ref = k == 0 ? set->ref_obj : mip->mip_obj;
            mip->best_bound = bd;
            mip->abs_gap = std::fabs(ref - bd);
            mip->rel_gap = rel_gap(ref, bd);
        }
        KXlogmod(model, r.print > 8, "\nPresolving internal B&B, prelevel:%d", set->presolve_level);
        if (KXI_BytesCalloc(reinterpret_cast<void **>(&r.stack), sizeof(poststack), __FILE__, __LINE__))
            return finish(r, kept, KXERR_OUT_OF_MEMORY);
        int outcome = 0;
        const int round_print = k == 0 ? r.print : 0;
        int rc = mip_pre(model, &r.red, r.stack, set->presolve_level, bb->pre_elim_fill, 0, pre_time, set->ref_obj,
                         &outcome, set->ref_mode, cg, &graph, 0, round_print, nullptr, 1);
        r.cg = graph;
        if (mip->MIPstatus == 5) {
            set->ref_mode = 2;
            set->ref_obj = mip->mip_obj;
        }
        if (rc == 0 && r.red) {
            if (!r.red->mipsol && KXmipallocateSolution(r.red) != 0) return finish(r, kept, KXERR_OUT_OF_MEMORY);
            if (set->ref_mode == 0 && r.red->BandBPam && r.red->BandBPam->usecutoffobj)
                set->ref_mode = r.red->BandBPam->usecutoffobj;
            if (mode != -1 && mode != 7 && bb->heulevel > 1) {
                const int n_red = r.red->n_vars, k_red = ipdata_count_ints(r.red), k_sub = ipdata_count_ints(model);
                const bool mild = (bb->heulevel < 5 || (10 * k_red <= n_red && (model->n_vars <= n_red + 50 ||
                                                                                 model->n_vars <= 10 * n_red))) &&
                                  k_red <= k_sub;
                const int drop = mild ? 1 : 2;
                bb->heulevel -= drop;
                if (r.red->BandBPam) r.red->BandBPam->heulevel = std::max(0, r.red->BandBPam->heulevel - drop);
            }
        }
        if (rc) return finish(r, kept, rc);
        if (outcome == 1) {
            if (!r.red) return finish(r, kept, 0);
            KXsetModelIntParameter(model, KX_IPARAM_NLP_PRINTLEVEL, 0);
            KXsetModelIntParameter(r.red, KX_IPARAM_NLP_PRINTLEVEL, 0);
            work = r.red;
        } else if (outcome == 3) {
            if (presolve_flag) *presolve_flag = 1;
            return finish(r, kept, solved_by_presolve(r));
        } else if (outcome < 0) {
            if (mip->MIPstatus == 5) {
                mip->MIPstatus = 1;
                if (set->level >= 2) {
                    mip->best_bound = mip->mip_obj;
                    mip->abs_gap = mip->rel_gap = 0;
                }
            } else {
                mip->MIPstatus = 3;
            }
            return finish(r, kept, 0);
        }
    }
    /* 10 */
    if (set->ref_mode < 2) {
        bb->addcutper = std::min(bb->addcutper, 1.0);
        if (r.red && r.red->BandBPam) r.red->BandBPam->addcutper = std::min(r.red->BandBPam->addcutper, 1.0);
    }
    /* 11 */
    KXlogmod(model, r.print > 8, "\nCreating new tree on p:0x%p (0x%p), ncons:%d, nvars:%d", static_cast<void *>(work),
             static_cast<void *>(model), work->n_cons, work->n_vars);
    r.loaded = true;
    r.cg = nullptr; /* the record takes the graph over */
    int rc = bnb_load(r.b, work, r.red ? model : nullptr, work->BandBPam, bb, start, set->load_flag, 1, lt_time{},
                      graph, r.msg, kMsgLen);
    if (rc) return finish(r, kept, rc);
    bnb *b = r.b;
    r.b->pre_stack = r.red ? r.stack : nullptr;
    /* 12 to 15 */
    hand_request(r, mode, base_counts, base_iters, bound);
    if (set->mode == 2 && set->work_time >= 0 && avg && avg_count) {
        *avg = (*avg * *avg_count + b->lim.itr_limit) / (*avg_count + 1);
        ++*avg_count;
    }
    /* 16 */
    if (set->time_limit > -1) {
        const int t = timelapsed(model, start, KXLOC_MIP, 1, set->time_limit);
        if (t != 0) return finish(r, kept, t > 0 ? KXERR_TIME_LIMIT : KXERR_USER_INTERRUPT);
    }
    /* 17 */
    if (r.red) KXIprofHook(r.red, model);
    rc = kxi_mip_run_bnb_solve(b, 0);
    if (r.red) {
        KXIprofUnHook(r.red);
        if (r.red->mip_stop_latch) model->mip_stop_latch = 1;
    }
    if (rc == 0 && work->mip_stop_latch) rc = KXERR_USER_INTERRUPT;
    if (b->global_bound <= -kInf && set->ref_mode) b->global_bound = r.s * set->ref_obj;
    /* 18 */
    if (lp_count) *lp_count += b->LP_count - (set->level != 0 ? base_counts[0] : 0);
    if (branch_count) *branch_count += b->Branch_count - (set->level != 0 ? base_counts[1] : 0);
    if (sim_iter) *sim_iter += b->sim_iter_count - (set->level != 0 ? base_iters[0] : 0);
    if (bar_iter) *bar_iter += b->ipm_iter_count - (set->level != 0 ? base_iters[1] : 0);
    if (nlp_iter) *nlp_iter += b->nlp_iter_count - (set->level != 0 ? base_iters[2] : 0);
    if (!r.red && set->level >= 2) *bound = std::max(*bound, b->global_bound);
    const int state = b->search_status;
    const bool local = mip->ltype != 0;
    if (state >= 3 && state <= 5) {
        if (state == 5 && early_stop) *early_stop = 1;
        if (r.red && r.red->mipsol) {
            MIPSolution *rm = r.red->mipsol;
            int err = 0;
            const int mrc = mip_undo_pre_stack(r.stack, model, mip->x, rm->x, &err);
            if (mrc && rc == 0) rc = mrc;
            mip->MIPstatus = rm->MIPstatus;
            mip->mip_obj = rm->mip_obj;
            mip->best_bound = set->level >= 2 ? std::max(mip->best_bound, rm->best_bound) : rm->best_bound;
        }
        if (mip->MIPstatus == 1 && local) mip->MIPstatus = 8;
    } else {
        if (r.red && r.red->mipsol) {
            mip->sim_iter = r.red->mipsol->sim_iter;
            mip->branch_count = r.red->mipsol->branch_count;
            mip->lp_count = r.red->mipsol->lp_count;
        }
        if (state == 2) {
            if (mip->MIPstatus == 5) mip->MIPstatus = local ? 5 : 1;
            else mip->MIPstatus = local ? 9 : 3;
        } else if (state == 1) {
            mip->MIPstatus = 4;
        }
    }
    return finish(r, kept, rc);
}
