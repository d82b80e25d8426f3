/* Work of the tree search that belongs to no single node: the rule for a
 * reduced sub-MIP, the node sub-MIP, lifting of the objective cut, a round
 * of top heuristics, polishing, an enumeration of the free binaries, the
 * top re-optimisation and the single top LP solve.  Every operation that
 * moves the working model to the root moves it back before it returns
 * (the top re-optimisation leaves it at the top, as its callers expect). */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "mip/analysis/analysis.h"
#include "mip/analysis/analysis_standin_calls.h"
#include "mip/bnb/bnb_bounds.h"
#include "mip/bnb/bnb_calls.h"
#include "mip/bnb/bnb_incumbent.h"
#include "mip/bnb/bnb_services.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "mip/bnb/node_lp.h"
#include "mip/bnb/node_lp_standin_calls.h"
#include "mip/bnb/stored_bases.h"
#include "mip/nodes/modification.h"
#include "mip/nodes/node_tree.h"
#include "mip/nodes/solution.h"
#include "mip/root/root.h"
#include "mip/tighten/tighten.h"
#include "model/model.h"

namespace {

int cut_rows(bnb *b)
{
    int c = 0;
    if (!b->model || KXgetCutsInfo(b->model, &c, nullptr) || c < 0) c = 0;
    return c;
}

/* Root of the tree being searched. */
int tree_root(const bnb *b)
{
    if (b->parts.n_parts > 0 && b->parts.part_root) return b->parts.part_root[b->parts.cur_part];
    return b->top_node;
}

/* Moves the working model from the current node to the root; the node it
 * left (or -1). */
int to_root(bnb *b)
{
    const int from = b->nnum;
    const int root = tree_root(b);
    if (from >= 0 && root >= 0 && from != root) node_constructLP(from, root, b, nullptr);
    b->nnum = -1;
    return from;
}

/* Moves it back from the root to node `to` and makes that the current node. */
void back_from_root(bnb *b, int to)
{
    const int root = tree_root(b);
    if (to >= 0 && root >= 0 && to != root) node_constructLP(root, to, b, nullptr);
    b->nnum = to;
}

}  // namespace

int bnb_use_reduced_prg(bnb *b)
{
    if (b->is_transport) return 0;
    double g = 1e30, tl = -1;
    bnb_check_approx_opt(b, &g, &tl);
    const int c = cut_rows(b);
    if (g < 1e-5 || (g < 0.001 && b->is_sub_mip) || b->strat.heu_level < 2) return 0;
    const long long N = static_cast<long long>(b->ipdata.nint) + b->ipdata.nint_removed;
    const long long F = b->n_fixed_ints;
    const long long m = b->lpdata.m, n = b->lpdata.n;
    bool pathA = false, pathB = false;
    if (b->short_int_cols) {
        pathA = N < 2 * F;
    } else if (N < 2 * F) {
        pathA = true;
    } else if (((2 * F <= N && N < 5 * F) || (5 * F <= N && N < 6 * F && b->all_int_rows)) && N > 1000) {
        pathA = 10LL * c < m;
    } else if (2 * F <= N && N < 4 * F && N <= 1000) {
        pathB = m <= 99 && n <= 4999 && !b->is_sub_mip && m > 10LL * c;
    }
    if (!pathA && !pathB) return 0;
    if (pathA && b->is_sub_mip && b->outer_bound_mode <= 1) return 0;
    return (N - F > 5 && m >= c) ? 1 : 0;
}

int bnb_try_get_better_bound_ip_sol(bnb *b, int *stop_code)
{
    *stop_code = 3;
    const int n = b->lpdata.n;
    bool saved = false;
    std::vector<int> basis;
    if (b->model) {
        basis.resize(static_cast<size_t>(n) + b->model->n_cons + cut_rows(b) + 1);
        saved = KXgetBasis(b->model, basis.data(), basis.data() + n) == 0;
    }
    const int rc = bnb_solve_reduced_problem_node(b, stop_code, 1);
    if (saved && (rc != 0 || *stop_code != 0)) KXloadBasis(b->model, basis.data(), basis.data() + n);
    return rc;
}

int bnb_try_lift_cut(bnb *b, int *found, int cut, double bound)
{
    *found = 0;
    const int from = to_root(b);
    const int rc = bnb_solve_reduced_problem_cut(b, cut, found, bound);
    back_from_root(b, from);
    return rc;
}

void bnb_top_round_levels(bnb *b, int boost, int h, int *round_level, int *model_level)
{
    const double s = b->lpdata.objsign;
    double t = b->prune_obj - b->prune_step > b->global_bound ? s * (b->prune_obj - b->prune_step) : s * b->prune_obj;
    if (b->search_status != 3 && b->strat.use_cutoff_obj > 0) t = b->strat.cutoff_obj;
    *round_level = *model_level = 2;
    if (std::fabs(s * t - b->global_bound) > 0.01 * (std::fabs(t) + 1)) {
        *round_level = 2 * b->strat.heu_level + boost + 1;
        *model_level = 2 * h + 2 * boost + 1 + (b->ipdata.nint > 1000 ? 2 : 0);
    }
}

int bnb_try_get_better_bound_ip_sol2(bnb *b, int *found, int boost)
{
    *found = 0;
    const int from = to_root(b);
    int h = 0;
    if (b->model) KXgetModelIntParameter(b->model, KX_IPARAM_MIP_HEULEVEL, &h);
    const int old_level = b->strat.heu_level;
    int round_level = 2, model_level = 2;
    bnb_top_round_levels(b, boost, h, &round_level, &model_level);
    b->strat.heu_level = round_level;
    if (b->model) KXsetModelIntParameter(b->model, KX_IPARAM_MIP_HEULEVEL, model_level);
    const int rows_room = std::max(1, b->max_cut_rows - b->ipdata.nbbcut1);
    const int cut_room = std::max(1, b->ns_cuts - b->ipdata.nbbcut2);
    int err = 0, o1 = 0, o2 = 0, f = 0;
    bnb_top_cuts_heu(b, &o1, &o2, rows_room, cut_room, 0, 0, round_level, &err, 1, 1, &f);
    *found = f;
    b->strat.heu_level = old_level;
    if (b->model) KXsetModelIntParameter(b->model, KX_IPARAM_MIP_HEULEVEL, h);
    if (err == KXERR_USER_INTERRUPT) b->stop_reason = 2;
    back_from_root(b, from);
    if (b->search_status == 3) bnb_rec_cost_fixing_ini(b, 1, nullptr);
    if (b->heur_sol_count) {
        bnb_prune_treebds(b);
        b->heur_sol_count = 0;
    }
    return err;
}

double bnb_polish_share(double c, int idle)
{
    if (idle <= 4) return std::max(c, 0.01);
    if (idle <= 9) return c > 0.01 ? std::min(c, 0.5) : 0.01;
    return c > 0.01 ? std::min(c, 0.25) : 0.01;
}

int bnb_try_get_better_bound_ip_polish(bnb *b, int *found, int *ran, int idle)
{
    *ran = 0;
    *found = 0;
    double g = 1e30, tl = -1;
    bnb_check_approx_opt(b, &g, &tl);
    if (g < 1e-5) return 0;
    const int from = to_root(b);
    const double a = bnb_polish_share(b->strat.polish_alpha_target, idle);
    const int old_level = b->strat.heu_level;
    int err = 0, out = 0;
    *found = bnb_polishing_heu_tree(b, b->node_sol.x, 0, 1, &err, &out, a, ran);
    b->strat.heu_level = old_level;
    if (err == KXERR_USER_INTERRUPT) b->stop_reason = 2;
    back_from_root(b, from);
    if (b->heur_sol_count) {
        bnb_prune_treebds(b);
        b->heur_sol_count = 0;
    }
    return err;
}

int bnb_try_simple_enum_heu(bnb *b, int *stop_err, int *lp_result, int level, int *count)
{
    *stop_err = 0;
    *lp_result = 0;
    int r;
    if (level < 1) {
        r = bnb_enum_bin_heu(b, nullptr, 0, level, count, stop_err, lp_result, 0);
    } else {
        const int from = to_root(b);
        r = bnb_enum_bin_heu(b, nullptr, 0, level, count, stop_err, lp_result, 0);
        back_from_root(b, from);
    }
    if (r == 0) return 0;
    int status = 0, suspect = 0;
    bnb_optimizeLP(b, &status, 4, b->dbl_work, 1, &suspect, b->lim.time_limit, -1, bnb_get_globalbound_opt(b), 1, 1,
                   8);
    if (status == 4 || status == 20 || status == 50) *lp_result = -1;
    else if (status == 3 || status == 10) *lp_result = 1;
    else if (status == KXERR_OUT_OF_MEMORY || status == KXERR_ITER_LIMIT || status == KXERR_TIME_LIMIT ||
             status == KXERR_USER_INTERRUPT)
        *stop_err = status;
    return r;
}

int bnb_do_reopt_top_tree(bnb *b, int *finished)
{
    if (b->parts.n_parts > 0 || b->nonlinear) return 0;
    bnb_compress_tree_top(b);
    *finished = 0;
    const int n = b->lpdata.n;
    const double s = b->lpdata.objsign;
    if (b->nnum >= 0) {
        if (b->nnum != b->top_node) node_constructLP(b->nnum, b->top_node, b, nullptr);
        b->pnum = b->nnum;
        b->nnum = b->top_node;
    }
    const int m_model = b->model ? b->model->n_cons : b->lpdata.m;
    std::vector<int> buf;
    try {
        buf.resize(static_cast<size_t>(cut_rows(b)) + n + m_model + 100);
    } catch (...) {
        return 0;
    }
    const bool saved = KXgetBasis(b->model, buf.data(), buf.data() + n) == 0;
    bnb_loadbasic_pool(b, b->top_node, b->int_work, b->dbl_work, nullptr, 0);

    int err = 0, round = 0, status = 0;
    bool cut_done = false, resolve = true;
    for (;;) {
        if (resolve) {
            int suspect = 0;
            bnb_optimizeLP(b, &status, 4, b->dbl_work, 0, &suspect, b->lim.time_limit, -1,
                           bnb_get_globalbound_opt(b), 0, 1, 0);
        }
        if (status == KXERR_OUT_OF_MEMORY || status == KXERR_ITER_LIMIT || status == KXERR_TIME_LIMIT ||
            status == KXERR_USER_INTERRUPT) {
            err = status;
            break;
        }
        if (status == 3 || status == 10) {
            *finished = 1;
            break;
        }
        if (status != 1 && status != 2) break;
        node *top = node_get_pool_node(&b->node_pool, b->top_node);
        if (top && top->basis >= 0) {
            bnb_free_basic(b, b->top_node);
        }
        bnb_storebasic_pool(b, b->top_node, b->int_work);
        if ((err = solution_load(&b->node_sol, b, 1, b->int_work)) != 0) break;
        b->top_sol_loaded = 1;
        const double z = b->node_sol.obj;
        if ((err = bnb_update_global_bound(b, b->node_sol.x, nullptr, 0, 0, 2, std::max(s * z, b->global_bound),
                                           b->lim.time_limit)) != 0)
            break;
        int nweak = 0, nfixvio = 0;
        const int k = ipdata_x_vio_list(&b->ipdata, b->node_sol.x, b->int_work, &nweak, &nfixvio, b->tol.int_tol,
                                        b->tol.rel_int_tol);
        if (k == 0) {
            int e = 0;
            bnb_update_ipsol(b, b->node_sol.x, -1, 1, 1, 1, z, -1.0, &e, 5);
            *finished = 1;
        } else if (b->strat.heu_level > 0) {
            int found = 0;
            bnb_try_round_solution(b, b->node_sol.x, b->node_sol.slack, 0, k, 0, z, 0, b->int_work, &found,
                                   b->int_work + k, b->int_work_len - k, b->dbl_work, b->dbl_work_len, 20, -100);
        }
        if (s * z >= s * b->top_obj) bnb_setup_ini_data(b, b->int_work, b->dbl_work, 0);
        const int f = bnb_rec_cost_fixing_ini(b, 1, nullptr);
        if (f < 0) {
            *finished = 1;
            break;
        }
        const int e = bnb_rec_cost_fixing_ini_check_slacks(b, nullptr);
        int changes = 0, perr = 0, pstatus = -1;
        const int p = bnb_do_probe(b, 1, round, round == 0 ? 1 : 0, 1, &changes, &perr, &pstatus);
        if (perr) {
            err = perr;
            break;
        }
        if (pstatus != -1) {
            ++round;
            status = pstatus;
            resolve = false;
            continue;
        }
        int q = 0;
        if (cut_done || p != 0) {
            resolve = true;
        } else {
            cut_done = true;
            int cerr = 0;
            if (b->strat.cut_level_top != 0) {
                const int rows = std::min(std::max(b->max_cut_rows - b->ipdata.nbbcut1, 20), 100);
                const int room = std::max(0, b->ns_cuts - b->ipdata.nbbcut2);
                int c1 = 0, c2 = 0;
                b->cut_phase = 1;
                const int added = bnb_add_cuts_top(b, &c1, &c2, rows, room, std::min(b->strat.max_cut_pass_top, 2),
                                                   b->strat.cut_level_top, &cerr, &status, 0);
                b->cut_phase = 0;
                q = added > 0 ? 1 : 0;
                resolve = added <= 0;
            } else {
                q = bnb_check_cuts_vio(0.00055625, b, b->node_sol.x, &cerr, b->dbl_work, b->int_work_len);
                resolve = true;
            }
            if (cerr) {
                err = cerr;
                break;
            }
        }
        if (f + e > 100 || p != 0 || changes != 0 || q != 0) {
            ++round;
            continue;
        }
        break;
    }
    if (saved) KXloadBasis(b->model, buf.data(), buf.data() + n);
    if (b->nnum >= 0 && b->nnum != b->top_node) {
        int bad = -1;
        node_constructLP(b->top_node, b->nnum, b, &bad);
        if (bad >= 0 && err == 0) {
            node_fathom(bad, b);
            bnb_update_bounds_stack(b, b->dbl_work);
        }
    }
    return err;
}

int bnb_solve_opt_only(bnb *b, int *lp_status, const char *label)
{
    *lp_status = 0;
    b->stop_reason = 3;
    KXmodel model = b->model;
    if (b->ipdata.nint == 0 && b->orig_model && model) KXsetModelIntParameter(model, KX_IPARAM_SOLVER_IPMSOL, 1);
    b->top_sol_loaded = 0;
    if (model) {
        KXsetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, 0);
        KXsetModelIntParameter(model, KX_IPARAM_NLP_PRINTLEVEL, 0);
    }
    const bool talk = model && model->log_func && b->print_level > 2;
    const std::string lab = label ? label : "";
    if (talk) {
        const int lvl = std::max(b->print_level, 16) - 14;
        KXsetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, lvl);
        KXsetModelIntParameter(model, KX_IPARAM_NLP_PRINTLEVEL, lvl);
        const std::string line =
            "\n-------------------------BEGIN  OPTIMIZATION (" + lab + ")----------------------\n";
        model->log_func(model, line.c_str(), model->log_data);
    }
    b->lp_prelevel = 510;
    int suspect = 0;
    bnb_optimizeLP(b, lp_status, 2, nullptr, 0, &suspect, b->lim.time_limit, -1, -1e30, 0, 0, 2);
    b->lp_prelevel = 0;
    if (talk) {
        const std::string line =
            "\n-------------------------END    OPTIMIZATION (" + lab + ")----------------------\n";
        model->log_func(model, line.c_str(), model->log_data);
        KXsetModelIntParameter(model, KX_IPARAM_LP_PRINTLEVEL, 0);
        KXsetModelIntParameter(model, KX_IPARAM_NLP_PRINTLEVEL, 0);
    }
    return 0;
}
