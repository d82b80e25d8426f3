/* Strong branching: the candidates of a node are tried by imposing each
 * branch on the working LP and re-solving it under tight limits; the best
 * score goes back to the branching step with the bounds of its two
 * branches.  Every trial is a free-standing node that is undone and freed,
 * and the integer bounds are restored after it, so the working LP ends as
 * it was found.
 *
 * Built so far: the quick pick, the trial order (switch binaries before
 * the columns they switch), the budget with the reliability rule, time
 * and iteration limits per trial, the branches that cannot move the
 * objective, bounds from stopped trials with a dual-feasible basis, the
 * score with its best trackers, fixing a column whose branch is
 * infeasible or cut off, the slack bound of slack branching during a
 * trial, the pseudocost updates, the trial log and the stop rules on
 * fixings and on candidates without progress.  The learning of further bounds from the
 * trials and strong branching on the basis are not built: they choose and
 * learn nothing. */
#include <algorithm>
#include <cmath>
#include <vector>

#include "korva.h"
#include "mip/bnb/bnb.h"
#include "mip/bnb/bnb_incumbent.h"
#include "mip/branch/branch_standin_calls.h"
#include "mip/branch/branching.h"
#include "mip/data/ipdata.h"
#include "mip/nodes/modification.h"
#include "mip/nodes/model_calls.h"
#include "mip/nodes/node_tree.h"
#include "mip/nodes/pseudocosts.h"
#include "mip/nodes/solution.h"
#include "mip/tighten/tighten.h"

#if defined(KORVA_TEST_HOOKS)
static kxi_sb_lp_fn g_sb_lp_hook = nullptr;
void kxi_test_set_sb_lp(kxi_sb_lp_fn fn) { g_sb_lp_hook = fn; }
#endif

namespace {

enum { SB_INTEGRAL = 1, SB_SOLVED = 0, SB_LIMITED = 2, SB_CUTOFF = -1, SB_FAILED = -2, SB_ABORT = -3, SB_UNSOLVED = -4,
       SB_SHORTCUT = 100 /* internal: solved without an LP */ };

/* Objective coefficient of column j in the working data. */
double obj_coef(const bnb *b, int j)
{
    const lpdata &lp = b->lpdata;
    const int *e = std::lower_bound(lp.obj_ind, lp.obj_ind + lp.obj_nnz, j);
    return e != lp.obj_ind + lp.obj_nnz && *e == j ? lp.obj_val[e - lp.obj_ind] : 0.0;
}

constexpr int GWHERE_TRIAL = 201;

/* Limits of one trial.  With time events (bit 2 of the general mode
 * clear) a trial at a node runs under a time limit of its own and no
 * iteration limit; otherwise under the search's time limit and iteration
 * limits scaled from the node LP's last effort, capped by the
 * candidate's L. */
struct sb_limits {
    double T = -1;     /* time limit passed */
    double sim = -1, ipm = -1, nlp = -1;
    bool own_time = false; /* a 2017 is the trial's own limit */
};

sb_limits trial_limits(bnb *b, int nd, double L)
{
    sb_limits r;
    const double tl = b->lim.time_limit;
    r.T = tl;
    if (nd >= 0 && b->strat.switchfac_sim_ipm_time != 0 && b->strat.heu_mode != 2 && !(b->strat.general_mode & 2)) {
        const double d = b->node_lp.longest_call_time;
        const int m = b->lpdata.m;
        double T;
        if (b->no_basis_store) {
            T = bnb_cal_time_limit(b, tl, 3 * d);
        } else {
            int cuts = 0;
            if (KXgetCutsInfo(b->model, &cuts, nullptr) != 0) cuts = 0;
            T = bnb_cal_time_limit(b, tl, 2 * d);
            if (d < 5 && m > 0 && cuts + m > 2 * m) T = T > 10 ? 2 * T : T * std::min(4.0, 1.0 * m * (cuts + m));
        }
        if (tl >= 0 && T > 2 * tl) T = 0.1 * tl;
        r.T = T;
        r.own_time = (tl >= 0 && T < tl) || (tl == -1 && T >= 0);
        return r;
    }
    const bnb_node_lp &q = b->node_lp;
    if (q.call_nlp_iters != 0) {
        r.sim = r.nlp = 2 * (q.call_nlp_iters + q.call_sim_iters);
    } else if (!b->lpdata.has_nl) {
        double d = std::fabs(q.call_sim_iters) + q.call_ipm_iters;
        if (q.call_sim_iters < 0) d *= std::sqrt(static_cast<double>(b->lpdata.m));
        r.sim = 2 * std::max(100.0, d);
        r.ipm = q.call_ipm_iters > 0 ? 1.5 * q.call_ipm_iters : -1;
    } else {
        r.sim = r.ipm = 1.5 * q.call_ipm_iters;
    }
    if (L > 0) {
        r.sim = r.sim > 0 ? std::min(L, r.sim) : L;
        if (r.ipm >= 0) r.ipm = std::min(r.ipm, L);
        if (r.nlp >= 0) r.nlp = std::min(r.nlp, L);
    } else if (r.sim <= 0) {
        r.sim = -1;
    }
    return r;
}

/* One trial LP solve under its limits: its status. */
int trial_solve(bnb *b, const sb_limits &lim)
{
    int status = 20;
#if defined(KORVA_TEST_HOOKS)
    if (g_sb_lp_hook) return g_sb_lp_hook(b, lim.sim);
#endif
    int suspect = 0;
    b->node_lp.trial_ipm_itr_limit = lim.ipm;
    b->node_lp.trial_nlp_itr_limit = lim.nlp;
    bnb_optimizeLP(b, &status, 4, b->dbl_work, 1, &suspect, lim.T, lim.sim, bnb_get_globalbound_opt(b), 1, 1,
                   GWHERE_TRIAL);
    b->node_lp.trial_ipm_itr_limit = -1;
    b->node_lp.trial_nlp_itr_limit = -1;
    return status;
}

void reload_node_basis(bnb *b, int nd, int *stat_buf)
{
    const int at = nd >= 0 ? nd : b->top_node;
    if (at >= 0 && !b->no_basis_store) bnb_loadbasic_pool(b, at, stat_buf, b->dbl_work, nullptr, 0);
}

struct trial_out {
    int result;
    double obj;  /* branch objective, model sense */
    int nfrac;
    bool usable;
    bool solved; /* an LP was solved (the basis must be reloaded) */
};

/* The scan-back of the failed branch at node nd: 1 when the fixing was
 * placed above nd or made global (the LP is then at nd plus the fixing),
 * 0 when the caller places it.  The LP was re-solved when lp_touched. */
int try_scanback(bnb *b, int nd, int j, bool failed_up, int bound, int value, int cutoff_mark, int *err)
{
    *err = 0;
    const int side = failed_up ? 1 : 0;
    int F = -1, M = -1;
    const double nbound = b->node_pool.nodes[nd].bound;
    if (make_free_node_mod_bound(side, j, value, b, &F, nbound)) {
        *err = KXERR_OUT_OF_MEMORY;
        return 0;
    }
    if (make_free_node_mod_bound(failed_up ? 0 : 1, j, bound, b, &M, -1e30)) {
        node_free_Node(&b->node_pool, F);
        *err = KXERR_OUT_OF_MEMORY;
        return 0;
    }
    int ncuts = 0;
    if (KXgetCutsInfo(b->model, &ncuts, nullptr) != 0) ncuts = 0;
    const int nint = b->ipdata.nint;
    std::vector<int> iscratch;
    std::vector<double> dscratch;
    int placed = 0, out = 0, e = 0;
    try {
        iscratch.assign(static_cast<size_t>(b->lpdata.n) + b->lpdata.m + ncuts + 2 * nint + 64, 0);
        dscratch.assign(static_cast<size_t>(nint) + b->lpdata.n + 2, 0.0);
    } catch (...) {
        iscratch.clear();
    }
    if (!iscratch.empty())
        placed = node_scanback_infeas2(b, nd, M, F, &e, iscratch.data(), dscratch.data(),
                                       static_cast<int>(iscratch.size()), static_cast<int>(dscratch.size()), &out,
                                       cutoff_mark);
    if (!out) node_free_Node(&b->node_pool, M);
    if (!placed) node_free_Node(&b->node_pool, F);
    if (e == 2023 || e == KXERR_OUT_OF_MEMORY) *err = e;
    return placed;
}

/* Fixes column j to the side opposite the failed branch at nd (-1: the
 * top).  0 or 2001. */
int fix_other_side(bnb *b, int nd, int j, bool failed_up, int bound, int cutoff_mark, bool *lp_touched)
{
    const int k = b->int_index()[j];
    const int side = failed_up ? 1 : 0; /* up failed: lower the upper bound */
    const int value = failed_up ? bound - 1 : bound + 1;
    if (failed_up ? value >= b->int_ub()[k] : value <= b->int_lb()[k]) return 0;
    if (nd >= 0 && b->strat.tree_reorder_level != 0 && !b->gub_literal_rows && b->ipdata.nint > 0) {
        int e = 0;
        *lp_touched = true;
        const int placed = try_scanback(b, nd, j, failed_up, bound, value, cutoff_mark, &e);
        if (e) return e;
        if (placed) return bnb_update_bounds_stack(b, b->dbl_work) ? KXERR_INTERNAL_ERROR : 0;
    }
    return record_int_bound(b, nd, j, side, value);
}

}  // namespace

int node_strong_branch(bnb *b, int *ncand, int *cand_col, double *cand_frac, int *cand_ip, branch_dual_info *,
                       int *order, int *bound_save, int max_tc, int *nodep, int *err, int *imply_ok, int work_cap,
                       int save_cap, int *lifted, sb_outcome *outcome, sb_log *log, int nfrac0, int, int *nfixed,
                       int, int *cut_off)
{
    *err = 0;
    *lifted = 0;
    *nfixed = 0;
    *cut_off = 0;
    outcome->down.valid = outcome->up.valid = 0;
    const int n = *ncand;
    const int nint = b->ipdata.nint;
    const int nd = *nodep;
    node_pool &pool = b->node_pool;
    const double sense = b->lpdata.objsign;
    double tol = (std::fabs(b->global_bound) + 1) * 1e-6;
    const int depth = nd >= 0 ? pool.nodes[nd].depth : 0;
    const double nb = nd >= 0 ? pool.nodes[nd].bound + bnb_cal_non_tree_objbound(b, b->parts.cur_part)
                              : b->global_bound;
    const double z = b->node_sol.obj;
    const double gap = std::fabs(sense * z - b->prune_obj);
    const float thrHi = static_cast<float>(std::min(gap, std::fabs(z) + 1));
    const float thrLo = static_cast<float>(std::min(0.99 * gap, 0.01 * (std::fabs(z) + 1)));
    if (b->prune_obj < 1e30) tol = std::min(tol, 0.01 * gap);
    for (int k = 0; k < nint; ++k) b->int_flags()[k] &= ~INTF_SB_SETTLED;
    if (n <= 0 || save_cap < 2 * nint) return -1;
    const int SBN = b->strat.strong_branch_donum;
    const bool want_log = b->print_level > 10;
    const bool inc_rules = b->search_status == 3 || b->strat.use_cutoff_obj > 0;

    /* 2. quick pick */
    int nunk = 0;
    int p = 0;
    const int qi = node_naiveSelectVar_qp3(n, cand_col, &nunk, cand_frac, cand_ip, b, nb);
    if (qi >= 0) {
        const int k = b->int_index()[cand_col[qi]];
        const double f = std::fabs(cand_frac[qi]);
        const double lo = std::min(b->pc_down()[k] * f, b->pc_up()[k] * (1 - f));
        const double hi = std::max(b->pc_down()[k] * f, b->pc_up()[k] * (1 - f));
        if (lo > thrLo || (inc_rules && hi >= thrHi)) {
            std::swap(cand_col[qi], cand_col[0]);
            std::swap(cand_frac[qi], cand_frac[0]);
            std::swap(cand_ip[qi], cand_ip[0]);
            p = 1;
        }
    }

    /* 4. order */
    node_sortlist_useweigth_qp(z, n, cand_frac, cand_col, cand_ip, b, reinterpret_cast<branch_wpair *>(order), 1, p);
    int limit = std::min(n, max_tc);
    /* a candidate whose switch binary is also a candidate: the switch is
     * tried first */
    if (b->vub_switch && b->col_scratch) {
        int *mark = b->col_scratch;
        const int ncols = b->lpdata.n;
        for (int t = 0; t < n; ++t) mark[cand_col[order[t]]] = t + 1;
        for (int t = 0; t < n; ++t) {
            const int j = cand_col[order[t]];
            mark[j] = 0;
            const int q = std::abs(b->vub_switch[j]);
            if (q < 1 || q > ncols || mark[q - 1] == 0) continue;
            const int tt = mark[q - 1] - 1;
            mark[q - 1] = 0;
            if (tt > t) std::swap(order[tt], order[t]);
        }
        for (int t = 0; t < n; ++t) mark[cand_col[order[t]]] = 0;
    }
    if (2 * n <= work_cap && b->lpdata.colcla) {
        std::stable_partition(order, order + n, [&](int c) { return b->lpdata.colcla[cand_col[c]] == 16; });
    }

    /* 5, 6. the loop */
    int S = SBN < 5 ? 2 * SBN : SBN;
    int tried = 0, fixings = 0, fix_at_best = 0, last_tried = 0, tried_at_best = 0;
    double moved = 0; /* distance of the node point beyond the bounds fixed by trials */
    double cap = -1;
    int best = -1;
    double best_score = 0, best_lo = 0;
    int best_nmin = 0, best_key = 0;
    sb_outcome best_out{};
    /* trackers of the fewest fractional columns (F) and the best lower
     * branch (L); the spread of a candidate is not measured here (0) */
    struct tracker {
        int pos = -1;
        double score = 0, lo = 0;
        int nmin = 0, key = 0;
        sb_outcome out{};
    } F, Lt;
    const int Fcap = std::max(17, nfrac0) + 3;
    int last_result = 0;
    bool need_reload = false, abort = false, stop_after = false;
    const double sim0 = b->sim_iter_count;
    std::vector<int> stat_buf(static_cast<size_t>(b->lpdata.n + b->lpdata.m) + 64);
    solution scratch{};
    const bool have_scratch = solution_initialize(&scratch, b->lpdata.n, b->lpdata.m, 0) == 0;
    int k = 0;
    for (; k < n && (tried < S || k < limit) && !abort && !stop_after; ++k) {
        if (need_reload) {
            reload_node_basis(b, nd, stat_buf.data());
            need_reload = false;
        }
        const int c = order[k];
        const int j = cand_col[c];
        if (j < 0) continue;
        const int kj = b->int_index()[j];
        if (b->int_lb()[kj] == b->int_ub()[kj] || (b->int_flags()[kj] & INTF_SB_SETTLED)) {
            cand_col[c] = ~j;
            ++S;
            ++*nfixed;
            continue;
        }
        const int fl = b->int_flags()[kj];
        const bool known = (fl & (INTF_PC_UP | INTF_PC_DOWN)) == (INTF_PC_UP | INTF_PC_DOWN);
        const int cd = b->pc_down_count()[kj], cu = b->pc_up_count()[kj];
        const double f = std::fabs(cand_frac[c]);
        const double est_lo = std::min(b->pc_down()[kj] * f, b->pc_up()[kj] * (1 - f));
        const bool balanced = std::min(f, 1 - f) > 0.3;
        const bool big = est_lo > 0.001 * std::fabs(b->global_bound);
        const int m_since = k - last_tried;
        if ((tried >= S && tried >= std::max(4, limit)) || m_since > SBN + 1) {
            if (known) continue;
            if (!(balanced && big)) break;
        } else if (std::min(cd, cu) > b->strat.sb_const7 || std::max(cd, cu) > 2 * b->strat.sb_const7 ||
                   depth > 99 || (depth >= 21 && !balanced && !big)) {
            if (known) continue;
        }
        /* the first branch and the order of the two */
        int ip = cand_ip[c];
        bool down_first = cand_frac[c] > 0 || ip == b->int_lb()[kj];
        int first_bound = ip;
        if (cand_frac[c] > 0) {
            if (!(b->int_lb()[kj] <= ip && ip < b->int_ub()[kj])) break;
        } else if (!(b->int_lb()[kj] <= ip && ip <= b->int_ub()[kj])) {
            break;
        }
        /* the two branches: down x <= dbound, up x >= ubound */
        int dbound, ubound;
        if (down_first) {
            dbound = first_bound;
            ubound = first_bound + 1;
        } else {
            ubound = first_bound;
            dbound = first_bound - 1;
        }
        double L, w;
        if (!(fl & (INTF_PC_UP | INTF_PC_DOWN))) {
            w = 1.0;
            L = cap > 0 ? cap : (nd >= 0 ? 2000 : -1);
        } else if (nd < 0) {
            w = 0.0;
            L = cap > 0 ? cap : -1;
        } else if (depth < std::max(5, b->strat.strong_branch_level) || k == 0) {
            w = 0.0;
            L = cap > 0 ? cap : 1000;
        } else {
            w = b->tol.pscost_factor;
            L = cap > 0 ? cap : 200;
        }
        ++tried;
        last_tried = k;

        trial_out res[2]{};
        bool ended = false;
        for (int t = 0; t < 2 && !ended; ++t) {
            const bool up = down_first ? t == 1 : t == 0;
            const int bound = up ? ubound : dbound;
            trial_out &r = res[up ? 1 : 0];
            r.obj = z;
            r.nfrac = nfrac0 - 1;
            if (want_log) KXlogmod(b->model, 1, "\nSolving node, var:%d, fix_at:%d", j, bound);
            const int cur = up ? b->int_lb()[kj] : b->int_ub()[kj];
            std::copy(b->int_lb(), b->int_lb() + nint, bound_save);
            std::copy(b->int_ub(), b->int_ub() + nint, bound_save + nint);
            int tn = -1;
            if (bound != cur) {
                if (make_node_mod_bound(-1, up ? 0 : 1, j, bound, b, &tn, 0)) {
                    *err = KXERR_OUT_OF_MEMORY;
                    r.result = SB_ABORT;
                }
            }
            int status = 0;
            int slack = -1, slack_kind = 0;
            sb_limits lim;
            /* a branch that cannot move the objective: at a node, the down
             * branch of a class-3 column or the up branch of a class-4
             * column whose cost over the distance is negligible */
            if (r.result != SB_ABORT && nd >= 0 && b->lpdata.colcla && tn >= 0) {
                const int cls = b->lpdata.colcla[j];
                if ((cls == 3 && !up) || (cls == 4 && up)) {
                    const double d = up ? 1 - f : f;
                    const double cd = std::fabs(obj_coef(b, j) * d);
                    if ((d < 1e-5 && cd < 1e-5 * (std::fabs(z) + 1)) ||
                        cd < (std::fabs(z) + 1) * b->tol.rel_opt_tol)
                        r.result = SB_SHORTCUT;
                }
            }
            if (r.result != SB_ABORT && r.result != SB_SHORTCUT) {
                bnb_update_bounds_stack(b, b->dbl_work);
                do_eks_slack_branch(b, j, up ? 1 : 0, &slack, &slack_kind);
                lim = trial_limits(b, nd, L);
                status = trial_solve(b, lim);
                r.solved = true;
                need_reload = true;
                if (have_scratch && (status == 1 || status == 2 || status == 50) &&
                    solution_load(&scratch, b, 0, nullptr) != 0)
                    status = -1000;
            }
            if (tn >= 0) {
                undo_modification(tn, b, 1, 0, 1);
                node_free_Node(&pool, tn);
            }
            bnb_restore_int_bounds(b, bound_save, bound_save + nint, nullptr, nullptr, 0);
            bnb_update_bounds_stack(b, b->dbl_work);
            if (slack >= 0) {
                const double v = slack_kind ? 1e30 : -1e30;
                (slack_kind ? bnb_KXmodifyUpperBounds : bnb_KXmodifyLowerBounds)(b, 1, &slack, &v);
            }
            if (r.result == SB_SHORTCUT) {
                r.result = SB_SOLVED;
                r.usable = true;
            } else if (r.result != SB_ABORT) {
                switch (status) {
                case 1:
                case 2:
                case 50: {
                    if (!have_scratch) {
                        r.result = SB_FAILED;
                        break;
                    }
                    const bool feasible = scratch.pinf <= b->tol.feas_tol;
                    const int nviol = ipdata_is_x_int2(&b->ipdata, scratch.x, b->tol.int_tol, b->tol.rel_int_tol);
                    if (nviol > 0 || !feasible || status == 50) {
                        r.nfrac = nviol;
                        r.obj = scratch.obj;
                        r.result = status == 50 ? SB_LIMITED : SB_SOLVED;
                        r.usable = status != 50;
                        if (status == 50) r.obj = z;
                        if (status == 50 && feasible && nviol == 0) {
                            int e2 = 0; /* offered and checked, but it closes nothing */
                            bnb_update_ipsol(b, scratch.x, -1, 0, 0, 0, scratch.obj, -1.0, &e2, GWHERE_TRIAL);
                        }
                    } else {
                        /* an integral point: accepted as incumbent, or reaching the cutoff */
                        int e2 = 0;
                        const int before = b->incumbent_updates;
                        const double before_obj = b->best_obj;
                        bnb_update_ipsol(b, scratch.x, -1, 0, 0, 0, scratch.obj, -1.0, &e2, GWHERE_TRIAL);
                        const bool accepted = b->incumbent_updates != before || b->best_obj != before_obj;
                        r.obj = scratch.obj;
                        r.nfrac = 0;
                        if (accepted || scratch.obj * sense >= b->prune_obj) {
                            r.result = SB_INTEGRAL;
                            if (accepted) stop_after = true;
                        } else {
                            r.result = SB_SOLVED;
                            r.usable = true;
                        }
                        if (e2) *err = e2;
                    }
                    break;
                }
                case 3:
                case 10:
                    r.result = SB_CUTOFF;
                    break;
                case 4:
                case 20:
                case -1000:
                    r.result = SB_FAILED;
                    break;
                case 2016:
                case 2017:
                    /* a trial stopped by its own limit: its objective may
                     * still bound the branch when the basis is dual feasible
                     * (below); the search's own limit ends the loop */
                    if ((status == 2016 || lim.own_time) &&
                        b->node_rel_dual_infeas < std::min(1e-6, b->tol.rel_opt_tol)) {
                        r.result = SB_LIMITED;
                    } else if ((status == 2016 && lim.sim > 0) || (status == 2017 && lim.own_time)) {
                        r.result = SB_UNSOLVED;
                    } else if (status == 2016) {
                        r.result = SB_SOLVED;
                        *err = 2016;
                    } else {
                        r.result = SB_ABORT;
                        *err = 2017;
                    }
                    break;
                case 2023:
                case 2001:
                    r.result = status == 2001 ? SB_ABORT : SB_SOLVED;
                    *err = status;
                    break;
                default:
                    r.result = SB_FAILED;
                    break;
                }
            }
            if (r.result == SB_LIMITED) {
                /* a stopped or inexact solve bounds the branch only from a
                 * dual-feasible basis */
                if (10 * b->node_rel_dual_infeas <= b->tol.feas_tol) {
                    r.obj = b->node_lp.lp_pobj;
                    r.usable = true;
                } else {
                    r.usable = false;
                }
            } else if (r.result == SB_UNSOLVED) {
                r.obj = z;
                r.nfrac = nfrac0 - 1;
                r.usable = false;
            }
            if (want_log)
                KXlogmod(b->model, 1, "\nCompleted solving node, var:%d, fix_at:%d, retval:%d", j, bound, r.result);
            last_result = r.result;
            if (*err || r.result == SB_ABORT) {
                abort = true;
                ended = true;
                break;
            }
            if (r.result == SB_FAILED) {
                ended = true;
                break;
            }
            const bool cut = r.result == SB_CUTOFF || r.result == SB_INTEGRAL ||
                             (inc_rules && r.usable && bnb_local_bound_obj(b, r.obj * sense) >= b->prune_obj);
            if (cut) {
                if (need_reload) {
                    reload_node_basis(b, nd, stat_buf.data());
                    need_reload = false;
                }
                bool touched = false;
                const int rc = fix_other_side(b, nd, j, up, bound, r.result == SB_INTEGRAL || status == 10, &touched);
                if (touched) need_reload = true;
                if (rc) {
                    *err = rc;
                    abort = true;
                } else {
                    ++fixings;
                    b->int_flags()[kj] |= INTF_SB_SETTLED;
                    if (imply_ok) *imply_ok = 0;
                    if (b->int_lb()[kj] > b->int_ub()[kj]) *lifted = 2;
                    /* fixings that move the node point by half a unit in
                     * total leave it too stale for further trials */
                    if (b->node_sol.x) {
                        const double xj = b->node_sol.x[j];
                        moved += xj > b->int_ub()[kj] ? xj - b->int_ub()[kj]
                                                      : xj < b->int_lb()[kj] ? b->int_lb()[kj] - xj : 0.0;
                        if (moved >= 0.5) stop_after = true;
                    }
                }
                ended = true;
                break;
            }
            /* a bound implied by this branch's objective and the cutoff: the
             * line from the node point to the branch bounds the LP value
             * only when the trial LP is the node's LP plus the branch (no
             * slack bound of the trial) */
            if (r.result == SB_SOLVED && r.usable && slack < 0 && imply_ok && *imply_ok &&
                (b->search_status == 3 || b->strat.use_cutoff_obj > 0)) {
                if (need_reload) {
                    reload_node_basis(b, nd, stat_buf.data());
                    need_reload = false;
                }
                int at = nd;
                const int rec = up ? bnb_find_imply_ub(b, j, cand_ip[c], &at, r.obj, z, cand_frac[c])
                                   : bnb_find_imply_lb(b, j, cand_ip[c], &at, r.obj, z, cand_frac[c]);
                if (rec < 0) {
                    *err = KXERR_OUT_OF_MEMORY;
                    abort = true;
                    ended = true;
                    break;
                }
                if (rec == 1) {
                    if (b->int_lb()[kj] == b->int_ub()[kj] || cand_ip[c] >= b->int_ub()[kj]) cand_col[c] = ~j;
                    ended = true;
                    break;
                }
            }
            if (r.result != SB_UNSOLVED) {
                const double dist = up ? (cand_frac[c] >= 0 ? cand_frac[c] : 1 - std::fabs(cand_frac[c]))
                                       : (cand_frac[c] >= 0 ? 1 - cand_frac[c] : std::fabs(cand_frac[c]));
                node_update_pseudocosts2(b, kj, 0, up ? 1 : 0, nb * sense, r.obj, dist, w);
            }
            if (log && log->count < SB_LOG_CAP) {
                sb_log_entry &e = log->entries[log->count];
                if (t == 0) {
                    e.down.valid = e.up.valid = 0;
                    e.column = j;
                    e.ip = cand_ip[c];
                    e.frac = f;
                }
                sb_log_half &h = up ? e.up : e.down;
                h.valid = 1;
                h.bound = r.usable ? r.obj : z;
                if (t == 1) ++log->count;
            }
        }
        if (!ended) {
            /* 8. score */
            const double zd = res[0].obj * sense, zu = res[1].obj * sense;
            const double lo = std::min(zd, zu), hi = std::max(zd, zu);
            const double zp = z * sense;
            const double dlo = std::max(0.0, lo - zp), dhi = std::max(0.0, hi - zp);
            const double wmin = b->strat.pscost_weight_min, wmax = b->strat.pscost_weight_max;
            double score = wmin * dlo + wmax * dhi;
            const int rule = b->strat.pscost_rule;
            if ((rule == 0 || rule == 3) && gap < 1e30 && wmin != 0 && wmax != 0)
                score += (dlo * dlo * wmax + (dhi - dlo) * dhi * wmin) / gap;
            const int nmin = std::min(res[0].nfrac, res[1].nfrac);
            const int key = std::max(res[0].nfrac, res[1].nfrac) / 100 + nmin;
            const bool both_ok = res[0].usable && res[1].usable;
            sb_outcome here{};
            here.down = {both_ok ? 1 : 0, res[0].nfrac, zd, 0};
            here.up = {both_ok ? 1 : 0, res[1].nfrac, zu, 0};
            if (F.pos < 0 || (nmin < Fcap && key < F.key)) {
                F.pos = c;
                F.score = score;
                F.nmin = nmin;
                F.key = key;
                F.out = here;
            }
            if (Lt.pos < 0 || lo > Lt.lo) {
                Lt.pos = c;
                Lt.lo = lo;
                Lt.out = here;
            }
            if (best < 0 || score > best_score) {
                best = c;
                best_score = score;
                best_lo = lo;
                best_nmin = nmin;
                best_key = key;
                fix_at_best = fixings;
                tried_at_best = tried;
                const bool both = res[0].usable && res[1].usable;
                best_out.down = {both ? 1 : 0, res[0].nfrac, zd, 0};
                best_out.up = {both ? 1 : 0, res[1].nfrac, zu, 0};
            }
        }
        /* 9. stop rules */
        if (*lifted) break;
        const int bb = std::min(std::max(1, SBN) + 1, SBN / 10 + 4);
        if ((best >= 0 && tried - fix_at_best - tried_at_best >= bb) || fixings > 7) break;
        const double W = b->sim_iter_count - sim0;
        if (tried > 0 && k >= S && W > 200.0 * tried && cap < 0 && 2 * SBN >= tried) cap = 200;
    }
    if (need_reload) reload_node_basis(b, nd, stat_buf.data());
    if (have_scratch) solution_unload(&scratch);
    b->sb_avg_iters = static_cast<int32_t>((b->sim_iter_count - sim0) / (2.0 * k + 2));

    /* 10. at a node the best lower branch or the fewest fractional
     * columns may win over the best score */
    if (nd >= 0 && best >= 0) {
        const double t5 = (std::fabs(b->global_bound) + 1) * 1e5 * b->tol.rel_opt_tol;
        const tracker *pick = nullptr;
        if (last_result != SB_ABORT && Lt.pos >= 0 && Lt.lo - t5 > b->global_bound && Lt.lo - best_lo > t5) {
            pick = &Lt;
        } else if (F.pos >= 0) {
            if (best_nmin > F.nmin + 5 && F.score + (std::fabs(best_score) + 1) * 1e-4 > best_score) {
                pick = &F;
            } else if (std::fabs(best_score - F.score) < 1e-5) {
                const int a = std::min(Fcap, best_nmin), bf = std::min(Fcap, F.nmin);
                if (a > bf || (a == bf && a < Fcap && F.key < best_key)) pick = &F;
            }
        }
        if (pick && pick->pos != best) {
            best = pick->pos;
            best_out = pick->out;
            best_score = pick == &Lt ? pick->lo : pick->score;
        }
    }

    /* compact the list, the best follows its candidate */
    int kept = 0, best_pos = -1;
    for (int c = 0; c < n; ++c) {
        if (cand_col[c] < 0) {
            if (c == best) *lifted = 2;
            continue;
        }
        if (c == best) best_pos = kept;
        cand_col[kept] = cand_col[c];
        cand_frac[kept] = cand_frac[c];
        cand_ip[kept] = cand_ip[c];
        ++kept;
    }
    *ncand = kept;
    if (kept == 0) *lifted = 1;
    int chosen = -1;
    if (!*lifted && best_pos >= 0 && (best_out.down.valid && best_out.up.valid)) {
        if (strong_check_frac_list(b, nd, -1, 1, &cand_col[best_pos], nullptr) != 0)
            *lifted = 2;
        else
            chosen = best_pos;
    }
    if (chosen >= 0)
        *outcome = best_out;
    else
        outcome->down.valid = outcome->up.valid = 0;
    if (want_log)
        KXlogmod(b->model, 1, "\nSB completed, b_index=%d, max_tc=%d, lift=%d mfn=%d cmfn=%d bs=%e mfs=%e ", chosen,
                 max_tc, *lifted, F.nmin, best_nmin, best >= 0 ? best_score : -1e30, F.pos >= 0 ? F.score : 1e30);
    return chosen;
}
