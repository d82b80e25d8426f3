/* Loading and unloading of the search record. */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "env/memory.h"
#include "linalg/lmat.h"
#include "mip/bnb/bnb_load.h"
#include "mip/analysis/analysis.h"
#include "mip/root/root_phase_standin_calls.h"
#include "mip/bnb/bnb_services.h"
#include "mip/branch/branching.h"
#include "mip/branch/cgraph.h"
#include "mip/nodes/model_calls.h"
#include "mip/probe/probe.h"
#include "mip/tighten/tighten.h"
#include "mip/root/root.h"
#include "model/model.h"
#include "model/model_load.h"
#include "model/model_results.h"

namespace {

constexpr int kNoMemory = KXERR_OUT_OF_MEMORY;
constexpr int kRowSingleton = 0x40000; /* the equality row holds a singleton column */

void copy_settings(bnb *b, const BandBPam &p)
{
    bnb_tolerances &t = b->tol;
    t.int_tol = p.inttol;
    t.rel_int_tol = p.relinttol;
    t.rel_opt_tol = p.relopttol;
    t.abs_opt_tol = p.absopttol;
    t.per_opt_tol = p.peropttol;
    t.abs_cut_tol = p.abscuttol;
    t.obj_threshold = p.obj_threshold;
    t.min_abs_obj_step = p.minabsobjstep;
    t.bigm_for_int_tol = p.bigm_for_inttol;
    t.add_cut_obj_tol = p.addcutobjtol;
    t.zero_tol = p.coef_zero_tol;
    t.feas_tol = p.feas_tol;
    t.tol_1e6 = p.cut_tol;
    t.pscost_factor = p.branch_score_factor;

    bnb_limits &l = b->lim;
    l.time_limit = l.time_limit0 = p.timlim;
    l.has_time_limit = p.timlim != -1.0;
    l.aopt_time_limit = p.aopttimlim;
    l.aopt_time_limit2 = -1;
    l.lsol_time_limit = p.lsoltimlim;
    l.cut_time_limit = p.cuttimlim;
    l.fp_time_limit = p.fp_timlim;
    l.branch_limit = p.branch_limit;
    l.itr_limit = p.itrlim;
    l.itr_limit_sim = p.itrlim_sim;
    l.itr_limit_ipm = p.itrlim_ipm;
    l.itr_limit_nlp = p.itrlim_nlp;
    l.fp_itr_limit = p.fp_itrlim;

    bnb_strategy &s = b->strat;
    s.node_sel_rule = p.nodeselrule == 0 ? 4 : p.nodeselrule;
    s.branch_dir = p.branchdir;
    s.branch_rule = p.branchrule;
    s.branch_prio = p.branch_prio;
    s.branch_top_val_diff_weight = p.branch_top_val_diff_weight;
    s.local_branch_num = p.localbranchnum;
    s.strong_branch_level = p.strongbranchlevel;
    s.strong_branch_donum = p.strongbranchdonum;
    s.tree_reorder_level = p.treereorderlevel;
    s.tree_reorder_mode = p.treereordermode;
    s.pscost_rule = p.pseudocost_rule;
    s.cut_level_top = p.cutlevel_top;
    s.cut_level_tree = p.cutlevel_tree;
    s.cut_depth = p.cutdepth;
    s.cut_freq = p.cutfreq;
    s.max_cut_pass_top = p.maxcutpass_top;
    s.max_cut_pass_tree = p.maxcutpass_tree;
    s.max_nonimp_cut_pass = p.maxnonimp_cutpass;
    s.makecut_inactive_count = p.makecut_inactive_count;
    s.agg_cut_lim_top = p.aggcutlim_top;
    s.agg_cut_lim_tree = p.aggcutlim_tree;
    s.bas_cuts_donum = p.bascuts_donum;
    s.add_cut_per = p.addcutper;
    s.add_cut_per_tree = p.addcutper_tree;
    s.redcost_fix_cutoff = p.redcostfix_cutoff;
    s.redcost_fix_cutoff_tree = p.redcostfix_cutoff_tree;
    s.cutoff_obj = p.cutoffobj;
    s.use_cutoff_obj = p.usecutoffobj;
    s.heu_level = p.heulevel;
    s.heu_mode = p.heu_mode;
    s.enum_heu_mode = p.enum_heumode;
    s.fp_mode = p.fp_mode;
    s.fp_heu_mode = p.fp_heu_mode;
    s.fp_weight = p.fp_weight;
    s.fp_opt_method = p.fp_opt_method;
    s.fp_projection = p.fp_projection;
    s.max_sol_storage = p.maxnum_mip_sol_storage;
    s.polish_num_branch_next = p.polish_num_branch_next;
    s.polish_max_branch_count = p.polish_max_branch_count;
    s.polish_alpha_target = p.polish_alpha_target;
    s.top_opt = p.topopt;
    s.reopt = p.reopt;
    s.concurrent_top_opt_mode = p.concurrent_topoptmode;
    s.concurrent_reopt_mode = p.concurrent_reoptmode;
    s.solver_type = p.solvertype;
    s.keep_in_mem = p.keepinmem;
    s.pre_level_tree = p.prelevel_tree;
    s.use_int_zero_tol = p.use_int_zero_tol;
    s.use_partialsol_level = p.use_partialsol_level;
    s.anodes_switch_df = p.anodes_switch_df;
    s.switchfac_sim_ipm_iter = p.switchfac_sim_ipm_iter;
    s.switchfac_sim_ipm_time = p.switchfac_sim_ipm_time;
    s.general_mode = p.general_mode;
    s.top_opt2 = p.topopt_auto;
    s.reopt2 = 2;
    s.node_pool_init = p.nodepool_size;
    s.half_const = 0.5;
    s.sb_const7 = 7;
    b->work_time.iter_time_scale = p.work_scale_a;
    b->work_time.lp_time_share = p.work_scale_b;
}

template <class T>
T clamp(T v, T lo, T hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

void adjust_by_general_mode(bnb *b, int is_sub_mip)
{
    bnb_strategy &s = b->strat;
    const int g = s.general_mode;
    if (g & 2) s.heu_mode = 2;
    if (!is_sub_mip) {
        if ((g & 4) && s.fp_mode == -1) s.fp_mode = 2;
        if ((g & 4) && (g & 8)) {
            if (s.max_sol_storage < 10) s.max_sol_storage = 10;
            s.polish_num_branch_next = clamp(s.polish_num_branch_next, 500, 1000);
            s.polish_max_branch_count = clamp(s.polish_max_branch_count, 200, 2000);
            s.polish_alpha_target = clamp(s.polish_alpha_target, 0.5, 0.6);
        }
        if ((g & 8) && !(g & 4) && s.fp_mode != 0) s.fp_mode = -1;
    }
    if (g & 16) {
        s.heu_mode = 2;
        s.switchfac_sim_ipm_time = 0;
    }
}

void set_pscost_weights(bnb *b, double w)
{
    bnb_strategy &s = b->strat;
    if (s.pscost_rule == 1) {
        s.pscost_weight_max = 0, s.pscost_weight_min = 6.25;
    } else if (s.pscost_rule == 2) {
        s.pscost_weight_max = 6.25, s.pscost_weight_min = 0;
    } else if (w > 1) {
        s.pscost_weight_max = 6.25 / w, s.pscost_weight_min = 6.25;
    } else {
        s.pscost_weight_max = 6.25, s.pscost_weight_min = 6.25 * w;
    }
}

void load_log(bnb *b, const char *line)
{
    KXmodel model = b->model;
    if (model && model->log_func) model->log_func(model, line, model->log_data);
}

/* Step 13: the automatic work-time scale and its per-iteration times. */
void set_work_time(bnb *b, BandBPam *model_pam, BandBPam *pam, int n, int m, int nnz, int nint)
{
    bnb_work_time &w = b->work_time;
    if (w.iter_time_scale < 0) {
        const double ratio = m > 0 ? static_cast<double>(n) / m : 1e30;
        const bool square = std::fabs(ratio - 1) < 0.1 && (n == nint || n > 30.0 * nint);
        const bool small = m <= 499 && nnz < 100.0 * m && n > 500;
        w.iter_time_scale = square || small ? 0.2 : 1.0;
        bnb_set_pam_dbl(b, &pam->work_scale_a, w.iter_time_scale);
        if (model_pam != pam) bnb_set_pam_dbl(b, &model_pam->work_scale_a, w.iter_time_scale);
    }
    const double s = w.iter_time_scale;
    const double md = m, nd = nnz;
    if (s > 0) {
        w.sim_iter_time = 1.4e-5 * std::sqrt(md) * s;
        w.ipm_iter_time = w.nlp_iter_time = 0.019 * std::pow(md, 0.162) * std::pow(nd, 0.15) * s;
    } else {
        w.sim_iter_time = 1.4e-5 * std::sqrt(md);
        w.ipm_iter_time = w.nlp_iter_time = 0.019 * std::pow(md, 0.162);
    }
    if (w.lp_time_share < 0) {
        w.lp_time_share = (m > 99 || n > 999) ? 2.0 / 3.0 : 0.5;
        bnb_set_pam_dbl(b, &pam->work_scale_b, w.lp_time_share);
        if (model_pam != pam) bnb_set_pam_dbl(b, &model_pam->work_scale_b, w.lp_time_share);
    }
}

/* Step 22: equality rows made one-sided by an implied slack column. */
void mark_implied_slacks(bnb *b, KXmodel model)
{
    lpdata &lp = b->lpdata;
    const lmat *ar = lp.arow, *ac = lp.acol;
    if (!ar || !ac) return;
    for (int i = 0; i < lp.m; ++i) {
        if (lp.rtype[i] != LPD_ROW_E || (lp.rflag[i] & LPD_RF_NONLIN)) continue;
        for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q) {
            const int j = ar->subs[q];
            const double a = ar->vals ? ar->vals[q] : 0.0;
            const int len = ac->adjlist[j + 1] - ac->adjlist[j];
            if (lp.cflag[j] & LPD_CF_NONLIN) continue;
            if (len == 1 || (lp.cflag[j] & LPD_CF_DEFEQ)) lp.rflag[i] |= kRowSingleton;
            if (len != 1 || b->ipdata.col2int[j] >= 0 || a == 0.0 || model->obj_coef[j] != 0.0) continue;
            const bool lfin = b->col_lb[j] > -1e30, ufin = b->col_ub[j] < 1e30;
            if (lfin == ufin) continue;
            if (!ufin) lp.rflag[i] |= a > 0 ? LPD_RF_SLACK_UP : LPD_RF_SLACK_DN;
            else lp.rflag[i] |= a < 0 ? LPD_RF_SLACK_UP : LPD_RF_SLACK_DN;
            lp.cflag[j] |= LPD_CF_SLACK;
            break;
        }
    }
}

/* Explicit zero coefficients of the linear part of columns in nonlinear
 * rows leave the working model (a column that occurs nonlinearly in the
 * row keeps its entry); the pairs are kept in the working data so that
 * the restore writes them back.  0, 2001 or a model call's code. */
int drop_linear_zeros(bnb *b, KXmodel model)
{
    const int n = b->lpdata.n, m = b->lpdata.m;
    if (!model->cols_sorted || m <= 0) return 0;
    std::vector<int> nl_rows(static_cast<size_t>(m) + 1), pairs, rows;
    for (int j = 0; j < n; ++j) {
        rows.clear();
        int cnt = 0;
        if (KXgetNLPVariableDataj(model, j, &cnt, nl_rows.data(), nullptr) != 0 || cnt < 0 || cnt > m) cnt = 0;
        for (int q = model->col_beg[j]; q < model->col_beg[j] + model->col_len[j]; ++q) {
            if (model->coef[q] != 0.0) continue;
            const int i = model->row_ndx[q];
            if (std::find(nl_rows.begin(), nl_rows.begin() + cnt, i) != nl_rows.begin() + cnt) continue;
            rows.push_back(i);
        }
        for (int i : rows) {
            pairs.push_back(j);
            pairs.push_back(i);
        }
    }
    if (pairs.empty()) return 0;
    lpdata &lp = b->lpdata;
    KXI_Free(&lp.achg);
    lp.nachg = 0;
    if (KX_CALLOC(IntCalloc, lp.achg, static_cast<int64_t>(pairs.size()) + 1)) return kNoMemory;
    std::copy(pairs.begin(), pairs.end(), lp.achg);
    lp.nachg = static_cast<int>(pairs.size() / 2);
    for (size_t t = 0; t < pairs.size();) {
        const int j = pairs[t];
        rows.clear();
        for (; t < pairs.size() && pairs[t] == j; t += 2) rows.push_back(pairs[t + 1]);
        if (const int rc = bnb_KXdeleteAj(model, lp.acol, j, static_cast<int>(rows.size()), rows.data())) return rc;
    }
    return 0;
}

/* Chains of alike columns: within each group of columns of equal pattern
 * (and, with compare, proportional values) the columns without column flag
 * 0x10 are linked, two ints per column: previous and next, each + 1.  The
 * chain array is freed and left NULL when it links no pair.  0 or 2001. */
int chain_alike_columns(bnb *b, KXmodel model, int compare, int32_t **chain)
{
    const int n = b->lpdata.n, m = b->lpdata.m;
    int *work = nullptr;
    const int64_t wlen = 2 * (3 * int64_t{n} + m) + 1;
    if (KX_CALLOC(IntCalloc, work, wlen + n)) return kNoMemory;
    int *links = work + wlen;
    const int found = b->lpdata.acol
                          ? lmat_same_col_struc(b->lpdata.acol, m, work, links, nullptr, compare, b->tol.zero_tol)
                          : lmat_same_col_struc_prob(model, m, work, links, nullptr, compare, b->tol.zero_tol);
    int rc = 0, linked = 0;
    if (found > 0 && KX_CALLOC(IntCalloc, *chain, 2 * int64_t{n})) rc = kNoMemory;
    if (rc == 0 && found > 0) {
        const int *cflag = b->lpdata.cflag;
        for (int j = 0; j < n; ++j) {
            /* a group starts at a head: -(next + 1), not its own -(j + 1) */
            if (links[j] >= 0 || links[j] == -(j + 1)) continue;
            int last = -1;
            for (int c = j; c >= 0;) {
                const int nx = c == j ? -links[c] - 1 : links[c] - 1;
                if (!(cflag && (cflag[c] & LPD_CF_NONLIN))) {
                    if (last >= 0) {
                        (*chain)[2 * last + 1] = c + 1;
                        (*chain)[2 * c] = last + 1;
                        ++linked;
                    }
                    last = c;
                }
                c = nx;
            }
        }
        if (linked == 0) KXI_Free(chain);
    }
    KXI_Free(&work);
    return rc;
}

int load_steps(bnb *b, KXmodel model, KXmodel orig_model, BandBPam *model_pam, BandBPam *pam, int is_sub_mip)
{
    int rc = 0;
    /* 6, 7 */
    KXmodel cb_owner = orig_model ? orig_model : model;
    b->mip_callback = cb_owner->mip_callback;
    b->mip_callback_data = cb_owner->mip_callback_data;
    if (!model->mipsol && (rc = KXmipallocateSolution(model))) return rc;

    /* 9, 10 */
    int n = 0, m = 0, nnz = 0;
    if ((rc = KXgetDimensions(model, &n, &m, nullptr, &nnz, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr)))
        return rc;
    int cuts = std::max(static_cast<int>(std::floor(2.0 * m * b->strat.add_cut_per)), 5) + 5;
    if (m <= 199) cuts *= 2;
    else if (50.0 * m < n) cuts = cuts * 3 / 2;
    b->max_cut_rows = cuts;
    if (!is_sub_mip) {
        const int ns = bnb_find_nscuts(b, model);
        if (ns > b->max_cut_rows / 10) {
            b->max_cut_rows += ns;
            b->ns_cuts = ns;
        }
    }
    b->max_cut_nnz = std::max(1000, n + m + static_cast<int>(std::floor(nnz * b->strat.add_cut_per)));

    /* 11, 12 */
    if ((rc = lpdata_allocate(model, orig_model == nullptr, 1, &b->lpdata, b->max_cut_rows, 0, b->tol.zero_tol,
                              b->max_cut_nnz, 0, 1)))
        return rc;
    b->nonlinear = b->lpdata.has_nl || b->lpdata.nqc || b->lpdata.ncone || b->lpdata.obj_nnl ? 1 : 0;
    if (b->nonlinear) b->tol.rel_int_tol *= 10;
    if ((rc = solution_initialize(&b->node_sol, n, m, !b->nonlinear))) return rc;
    b->lpdata.zerotol = b->tol.zero_tol;
    int rounded = 0;
    if ((rc = ipdata_allocate(model, &b->lpdata, 1, b->max_cut_rows, 0, &b->ipdata, b->tol.zero_tol, b->tol.int_tol,
                              0, &rounded)))
        return rc;
    const int nint = b->ipdata.nint, nbin = b->ipdata.nbin;

    /* 13, 14 */
    set_work_time(b, model_pam, pam, n, m, nnz, nint);
    b->strat.try_bnp = pam->bnb_try_bnp;
    b->strat.symmetry_mode = pam->symmetry_mode;
    b->strat.symmetry_nonz = pam->symmetry_nonz;
    b->lim.fixinit_itr_limit = pam->fixinit_itrlim;
    b->strat.alldiff_method = pam->alldiff_method;
    b->lim.sol_limit = pam->sollim;
    b->work_time.last_lp_est_time = 0;

    /* 15 */
    int short_cols = 0;
    for (int k = 0; k < nint; ++k)
        if (model->col_len[b->ipdata.intcol[k]] < 3) ++short_cols;
    if (nint < 2 * short_cols && 9.0 * n < 10.0 * short_cols && !is_sub_mip && 2 * m < n) {
        b->short_int_cols = 1;
        if (b->max_cut_rows < std::min(5 * m, 500)) {
            b->max_cut_rows *= 2;
            b->max_cut_nnz *= 2;
            b->short_int_cols = 2;
        }
    }

    /* 16 */
    if (nint == 0) {
        if (b->print_level > 0 && !is_sub_mip) {
            if (!b->nonlinear) load_log(b, "\n\nThe problem is an LP.\n\n");
            else if (!b->lpdata.has_nl) load_log(b, "\n\nThe problem is an QP/QC/CONE (with out any integers).\n\n");
            else load_log(b, "\n\nThe problem is an NLP (with out any integers).\n\n");
        }
    } else {
        /* 17 */
        const int64_t cap_i = b->ipdata.col2int_cap;
        const int64_t cut_cap = b->lpdata.mmax - m;
        const int64_t nc = std::max<int64_t>(n, cut_cap);
        const int64_t dlen = cap_i + 2 * int64_t{nint} + 3 * nc + n + std::max(n, m);
        const int64_t ilen = 3 * int64_t{n} + 2 * (nint + cap_i) + 4 * cut_cap + nc + std::max(nint, m) + 8;
        if (KX_CALLOC(DoubleCalloc, b->dbl_work, dlen + 1)) return kNoMemory;
        b->dbl_work_len = static_cast<int>(dlen);
        if (KX_CALLOC(DoubleCalloc, b->rc_neg, 4 * int64_t{n} + (b->nonlinear ? 0 : m) + 1)) return kNoMemory;
        b->rc_pos = b->rc_neg + n;
        b->top_rc = b->rc_pos + n;
        b->top_x = b->top_rc + n;
        b->row_rc = b->nonlinear ? nullptr : b->top_x + n;
        if (KX_CALLOC(IntCalloc, b->int_work, ilen + 1)) return kNoMemory;
        b->int_work_len = static_cast<int>(ilen);
        if (KX_CALLOC(IntCalloc, b->col_scratch, 2 * int64_t{n} + m + nint + 1)) return kNoMemory;
        b->row_scratch = b->col_scratch + n;
        if (KX_CALLOC(IntCalloc, b->int_work4, 4 * (int64_t{nint} + 1))) return kNoMemory;
        bnb_bound_stacks &st = b->stacks;
        st.lb_stack = b->int_work4;
        st.ub_stack = st.lb_stack + nint + 1;
        st.lb_marked = st.ub_stack + nint + 1;
        st.ub_marked = st.lb_marked + nint + 1;
        if (KX_CALLOC(DoubleCalloc, b->col_lb, 2 * int64_t{n} + 3 * int64_t{m} + 1)) return kNoMemory;
        b->col_ub = b->col_lb + n;
        b->row_rhs = b->col_ub + n;
        b->row_slack_bound = b->row_rhs + m;
        b->row_max_coef = b->row_slack_bound + m;
        std::vector<char> types(static_cast<size_t>(m) + 1);
        if ((rc = KXgetLPData(model, nullptr, nullptr, nullptr, b->row_rhs, types.data(), nullptr, nullptr, nullptr,
                              nullptr, b->col_lb, b->col_ub)))
            return rc;

        /* 18 */
        if (rounded) {
            for (int k = 0; k < nint; ++k) {
                int j = b->ipdata.intcol[k];
                const int il = b->ipdata.ilb[k], iu = b->ipdata.iub[k];
                if (il >= -2147483646 && std::fabs(il - b->col_lb[j]) > b->tol.zero_tol) {
                    b->col_lb[j] = il;
                    if ((rc = bnb_KXmodifyLowerBounds(b, 1, &j, &b->col_lb[j]))) return rc;
                }
                if (iu <= 2147483645 && std::fabs(iu - b->col_ub[j]) > b->tol.zero_tol) {
                    b->col_ub[j] = iu;
                    if ((rc = bnb_KXmodifyUpperBounds(b, 1, &j, &b->col_ub[j]))) return rc;
                }
            }
        }

        /* 19 */
        for (int i = 0; i < m; ++i) {
            b->row_slack_bound[i] = types[i] == 'E' ? 0.0 : 1e30;
            b->row_max_coef[i] = 0;
        }
        for (int j = 0; j < n; ++j)
            for (int q = model->col_beg[j]; q < model->col_beg[j] + model->col_len[j]; ++q) {
                const int i = model->row_ndx[q];
                b->row_max_coef[i] = std::max(b->row_max_coef[i], std::fabs(model->coef[q]));
            }

        /* 20 */
        if (nint > nbin && KX_CALLOC(IntCalloc, b->gen_int_cols, 3 * int64_t{nint - nbin})) return kNoMemory;
        if (nbin > 0 && KX_CALLOC(IntCalloc, b->gub_row_of_col, int64_t{m} + n)) return kNoMemory;
    }

    /* 21 */
    const int sense = b->lpdata.objsense < 0 ? -1 : 1;
    b->best_obj = sense < 0 ? -1e30 : 1e30;
    b->prune_obj = b->best_obj * sense;
    b->global_bound = -1e30;
    b->max_global_bound = 1e30;
    b->loop_bound = 1e30;
    b->basis_rows_cap = -1;
    /* the objective's Euclidean norm scales the fixing tolerances; the
     * root set-up records it again with each top solve */
    {
        const lpdata &lp = b->lpdata;
        double sq = 0;
        if (lp.obj_val)
            for (int t = 0; t < lp.obj_nnz; ++t) sq += lp.obj_val[t] * lp.obj_val[t];
        else if (lp.obj_dense)
            for (int j = 0; j < n; ++j) sq += lp.obj_dense[j] * lp.obj_dense[j];
        b->obj_norm = std::sqrt(sq);
    }
    b->row_nnz = b->lpdata.arow ? b->lpdata.arow->adjlist[m] : nnz;
    b->n_short_rows = 0;
    if (b->lpdata.arow)
        for (int i = 0; i < m; ++i)
            if (b->lpdata.arow->adjlist[i + 1] - b->lpdata.arow->adjlist[i] <= 2) ++b->n_short_rows;

    if (nint > 0) {
        /* 22 */
        mark_implied_slacks(b, model);
        if (KX_CALLOC(DoubleCalloc, b->saved_rc, int64_t{n} + 1)) return kNoMemory;
    }

    /* 23: the saved column matrix the restore compares against */
    if (!orig_model && !b->nonlinear) {
        int dropped = 0;
        b->lpdata.aimpl = lmat_get_acol_model(model, 0, 0, 0, 0, &dropped, 0.0);
        if (!b->lpdata.aimpl) return kNoMemory;
    }

    /* 24 */
    if (nint > 0 && b->lpdata.has_nl && (rc = drop_linear_zeros(b, model))) return rc;

    /* 25 */
    if (b->int_work) {
        if ((rc = chain_alike_columns(b, model, 1, &b->same_col_chain1))) return rc;
        if (!b->same_col_chain1 && (rc = chain_alike_columns(b, model, 0, &b->same_col_chain0))) return rc;
    }

    /* 26 */
    const int ints = std::max(nint, 1);
    if (n > 20000 && m >= 5001 && m <= 9999 && nnz <= 149999 && nnz / std::max(m, 1) > 20 && n / ints > 40) {
        b->strat.cut_level_top = 0;
        bnb_set_pam_int(b, &model_pam->cutlevel_top, 0);
    }
    if (nbin == 0 && nint > 0 && nint <= 39 && m >= 11 && m <= 19 && n <= 59 && nnz <= 149 &&
        (b->strat.general_mode & 2)) {
        b->strat.cut_level_top = 256;
        bnb_set_pam_int(b, &model_pam->cutlevel_top, 256);
    }

    /* 27 */
    double feastol = 0;
    if ((rc = KXgetModelDouParameter(model, KX_DPARAM_SOLVER_FEASTOL, &feastol))) return rc;
    if (b->tol.int_tol > feastol &&
        (rc = bnb_set_model_dbl_param(b, KX_DPARAM_SOLVER_FEASTOL, b->tol.int_tol < 1e-4 ? b->tol.int_tol : 1e-6)))
        return rc;
    if ((rc = KXgetModelDouParameter(model, KX_DPARAM_SOLVER_OPTTOL, &b->tol.lp_opt_tol))) return rc;

    /* 28 */
    b->loop_lp_count = 0;
    if (b->nonlinear && model->env) KXgetEnvIntParameter(model->env, KX_IPARAM_LP_PRELEVEL, &b->lp_prelevel);
    return 0;
}

}  // namespace

int bnb_load(bnb *b, KXmodel model, KXmodel orig_model, BandBPam *model_pam, BandBPam *pam, lt_time start_time,
             int print_level, int is_sub_mip, lt_time prior_time, cgraph *cg, char *msg_buf, int msg_len)
{
    if (!b || !model || !pam || !model_pam) return KXERR_INTERNAL_ERROR;
    /* 1, 2 */
    int rc = 0;
    if (!model->row_copy_valid && (rc = KXtransposeA(model))) return rc;
    b->reset();
    b->model = model;
    b->orig_model = orig_model;
    b->cgraph = cg;
    b->msg_buf = msg_buf;
    b->msg_len = msg_buf ? msg_len : 0;
    b->print_level = print_level;
    b->is_sub_mip = is_sub_mip;
    b->rand_gen = KXcreateRG(model->env, -1);
    if (!b->rand_gen) rc = kNoMemory;
    else KXsetRGSeed(b->rand_gen, 10009);

    if (rc == 0) {
        /* 3 - 5, 8 */
        copy_settings(b, *pam);
        adjust_by_general_mode(b, is_sub_mip);
        set_pscost_weights(b, pam->pseudocost_weigt);
        b->top_node = -1;
        b->lsol_state = -1;
        b->saved_sel_rule = -1;
        b->node_lp_method = -1;
        b->node_lp.trial_ipm_itr_limit = -1;
        b->node_lp.trial_nlp_itr_limit = -1;
        b->lim.start_time = start_time;
        b->lim.prior_time = prior_time;
        b->nnum = b->pnum = b->next_node = -1;
        b->n_child = b->n_delay = 0;
        b->node_count = 0;
        rc = load_steps(b, model, orig_model, model_pam, pam, is_sub_mip);
    }
    if (print_level & 0x20) {
        char line[96];
        if (rc) std::snprintf(line, sizeof line, "\nError: bnb_load returned err %d...", rc);
        else std::snprintf(line, sizeof line, "\nCompleted bnb_load ...");
        KXlogmod(model, print_level, "%s", line);
    }
    return rc;
}

void bnb_unload(bnb *b)
{
    if (!b) return;
    if (b->rand_gen) KXdisposeRG(&b->rand_gen);
    heap_unload(&b->node_heap);
    for (int p = 0; b->parts.part_trees && p < b->parts.n_parts; ++p) heap_unload(&b->parts.part_trees[p]);
    if (b->cgraph) cgraph_destroy(&b->cgraph);
    if (b->sym_info) KXIdeleteSymInfo(&b->sym_info);
    node_destroy_NodePool(&b->node_pool);
    node_destroy_BasicPool(&b->basic_pool);
    ipdata_delete(&b->ipdata);
    KXI_Free(&b->int_work4);
    b->stacks = bnb_bound_stacks{};

    /* the column bounds the working data saved when it was built */
    lpdata &lp = b->lpdata;
    if (lp.lb0 && lp.ub0 && b->model && b->node_sol.x && b->int_work && b->int_work_len >= lp.n) {
        for (int j = 0; j < lp.n; ++j) b->int_work[j] = j;
        KXmodifyLowerBounds(b->model, lp.n, b->int_work, lp.lb0);
        KXmodifyUpperBounds(b->model, lp.n, b->int_work, lp.ub0);
    } else if (lp.lb0 && lp.ub0 && b->model && b->node_sol.x) {
        for (int j = 0; j < lp.n; ++j) {
            KXmodifyLowerBounds(b->model, 1, &j, &lp.lb0[j]);
            KXmodifyUpperBounds(b->model, 1, &j, &lp.ub0[j]);
        }
    }
    solution_unload(&b->node_sol);
    solution_unload(&b->sol2);
    bnb_restore_params(b);

    KXI_Free(&b->dbl_work);
    KXI_Free(&b->int_work);
    KXI_Free(&b->col_scratch);
    KXI_Free(&b->col_lb);
    KXI_Free(&b->rc_neg);
    KXI_Free(&b->gen_int_cols);
    KXI_Free(&b->gub_row_of_col);
    bnb_release_gub_lists(b);
    KXI_Free(&b->saved_rc);
    KXI_Free(&b->lit_lb);
    KXI_Free(&b->lit_code);
    KXI_Free(&b->same_col_chain1);
    KXI_Free(&b->same_col_chain0);
    KXI_Free(&b->root_x);
    KXI_Free(&b->saved_start);
    KXI_Free(&b->link_list);
    KXI_Free(&b->removed_ints);
    KXI_Free(&b->pool_vals);
    KXI_Free(&b->pool_flags);
    KXI_Free(&b->pool_cand);
    KXI_Free(&b->pool_obj);
    bnb_tighten_release(b);
    bnb_probe_release(b);

    bnb_analysis_release(b);
    bnb_root_release(b);
    lpdata_delete(&b->lpdata);
    lpdata_delete_SClist(&b->sc_list);
    bnb_parts &pt = b->parts;
    KXI_Free(&pt.part_cols);
    KXI_Free(&pt.part_end);
    KXI_Free(&pt.part_trees);
    KXI_Free(&pt.part_root);
    KXI_Free(&pt.part_bound);
    KXI_Free(&pt.part_best);
    KXI_Free(&pt.part_prune);
    KXI_Free(&pt.part_status);
    KXI_Free(&pt.col_part);
    b->reset();
}
