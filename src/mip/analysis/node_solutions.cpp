/* Work on the LP solution of the current node between its solve and its
 * result handling: slack fixing and probing, pruning, the candidate list
 * branching reads, rounding, dual and variable-upper-bound tightening,
 * pool, top, tree and simple cuts, the simple enumeration and the
 * accuracy re-solves; slack cuts are deleted at the end. */
#include <algorithm>
#include <cmath>
#include <vector>

#include "mip/analysis/analysis.h"
#include "mip/analysis/analysis_int.h"
#include "mip/analysis/analysis_standin_calls.h"
#include "mip/bnb/bnb_bounds.h"
#include "mip/bnb/bnb_services.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "mip/bnb/node_lp.h"
#include "mip/bnb/node_lp_standin_calls.h"
#include "mip/branch/branching.h"
#include "mip/cuts/cut_pool.h"
#include "mip/nodes/model_calls.h"
#include "mip/nodes/modification.h"
#include "mip/nodes/node_pool.h"
#include "mip/nodes/solution.h"
#include "mip/root/root.h"
#include "mip/tighten/tighten.h"
#include "model/model.h"
#include "optimize/services/basis_services.h"

double bnb_vub_dual_ratio(double g, double dinf, double step, double R, int nonlinear)
{
    double a = -1, a2 = -1;
    bool needs = false;
    if (dinf <= 1e-7) {
        if (step <= 0) {
            if (g < 1e-6) a = 0.1, a2 = 0.1;
            else if (g < 1e-5) a = 0.5, a2 = 0.3;
            else if (g < 1e-4) a = 0.9, a2 = 0.7, needs = true;
            else if (g < 1e-3) a = 0.95, a2 = 0.75, needs = true;
            else a = 0.99, a2 = 0.79, needs = true;
        } else {
            if (g < 1e-6) a = 0.5, a2 = 0.3;
            else if (g < 1e-5) a = 0.9, a2 = 0.7;
            else if (g < 1e-4) a = 0.99, a2 = 0.79, needs = true;
            else if (g < 1e-3) a = 0.999, a2 = 0.7989999999999999, needs = true;
            else if (g < 1e-2) a = 0.9999, a2 = 0.7999, needs = true;
        }
    } else {
        if (g < 1e-6) a = 0.01, a2 = 0.01;
        else if (g < 1e-5) a = 0.05, a2 = 0.05;
        else if (g < 1e-4) a = 0.85, a2 = 0.6499999999999999;
        else if (g < 1e-3) a = 0.9, a2 = 0.7;
        else if (g < 1e-2) a = 0.95, a2 = 0.75;
    }
    double r;
    if (a >= 0 && !(needs && R < a)) {
        r = std::min(R, nonlinear ? a2 : a);
    } else {
        r = R;
        if (nonlinear && R >= 0.3) r = R - 0.2;
    }
    return r > 0.99999 ? 0.99999 : r;
}

namespace {

int cut_rows(bnb *b)
{
    int c = 0;
    if (!b->model || KXgetCutsInfo(b->model, &c, nullptr) || c < 0) c = 0;
    return c;
}

bool low_level_sub(const bnb *b) { return b->is_sub_mip && b->outer_bound_mode < 2; }

int tree_root(const bnb *b)
{
    if (b->parts.n_parts > 0 && b->parts.part_root) return b->parts.part_root[b->parts.cur_part];
    return b->top_node;
}

/* Current bounds of column j at the node: integer bounds, or the tighter
 * of the search's and the model's. */
void node_bounds(const bnb *b, int j, double *lo, double *up)
{
    const int k = b->ipdata.col2int[j];
    if (k >= 0) {
        *lo = b->ipdata.ilb[k];
        *up = b->ipdata.iub[k];
        return;
    }
    *lo = b->col_lb[j];
    *up = b->col_ub[j];
    if (b->model && b->model->lower) *lo = std::max(*lo, b->model->lower[j]);
    if (b->model && b->model->upper) *up = std::min(*up, b->model->upper[j]);
}

struct Ctx {
    bnb *b;
    int *lp_status;
    double time_limit;
    bool reload = true;

    void resolve(int accuracy, int gwhere)
    {
        int suspect = 0;
        bnb_optimizeLP(b, lp_status, 4, b->dbl_work, accuracy, &suspect, time_limit, -1, bnb_get_globalbound_opt(b),
                       1, 1, gwhere);
        reload = true;
    }
    int load(int *stop)
    {
        if (!reload) return 0;
        const int rc = solution_load(&b->node_sol, b, 1, b->int_work);
        if (rc) {
            *stop = 1;
            return rc;
        }
        reload = false;
        return 0;
    }
};

bool live(int st) { return st == 1 || st == 2 || st == 50; }

/* Step 11, sub-steps 1 to 4: bounds from the duals of binding switch rows. */
int dual_vub_tightening(bnb *b)
{
    const lpdata &lp = b->lpdata;
    const double s = lp.objsign;
    const double z = b->node_sol.obj;
    const double R = b->strat.redcost_fix_cutoff_tree;
    const double gabs = std::fabs(z - s * b->prune_obj);
    const double g = gabs / (std::fabs(b->best_obj) + 1);
    const double r = bnb_vub_dual_ratio(g, b->node_lp.lp_dinf, b->prune_step, R, lp.has_nl ? 1 : 0);
    if (r <= 0 || !b->node_sol.dual) return 0;
    for (int i = 0; i < lp.m; ++i) {
        const double du = std::fabs(b->node_sol.dual[i]);
        if (du <= 0.001 || (lp.rtype[i] != 1 && lp.rtype[i] != -1) || lp.rclass[i] != 12) continue;
        int yb, w;
        double ab, aw, h;
        if (!get_sb_row(i, b, &yb, &w, &ab, &aw, &h)) continue;
        if (aw <= 0) continue;
        bool direct;
        if (ab < 0 && std::fabs(h) <= b->tol.zero_tol) direct = true;
        else if (ab > 0 && std::fabs(h - ab) <= b->tol.zero_tol) direct = false;
        else continue;
        double v = (std::fabs(ab) - gabs / (du * r)) / aw;
        const double lw = b->model && b->model->lower ? b->model->lower[w] : b->col_lb[w];
        if (!(v > lw + 0.001)) continue;
        const int kw = b->ipdata.col2int[w];
        const bool intlike = kw >= 0 || (lp.cflag[w] & ANA_CF_TRANSPORT);
        if (intlike && v > 0) {
            double t = std::trunc(v + 0.001);
            if (t < v - 0.001) t += 1;
            v = t;
            if (!(v > lw + 0.001)) continue;
        }
        const int kb = b->ipdata.col2int[yb];
        if (kb < 0) continue;
        const bool binds = direct ? b->ipdata.ilb[kb] == 1 : b->ipdata.iub[kb] == 0;
        if (!binds) continue;
        if (kw >= 0) {
            if (b->ipdata.ilb[kw] < v && v < 2147483645.0) {
                const int rc = modify_int_bound_tree(b, kw, w, 0, static_cast<int>(v), b->nnum, nullptr, nullptr,
                                                     nullptr);
                if (rc) return rc;
            }
        } else if (lp.cflag[w] & ANA_CF_TRANSPORT) {
            const int rc = make_cont_node(b, w, 0, b->nnum, nullptr, v, lw);
            if (rc) return rc;
        }
    }
    return 0;
}

/* The nearest node from t upward (t included) that branches on y. */
int branching_ancestor(bnb *b, int t, int y, bool integer)
{
    const int kind = integer ? MOD_UB : MOD_UB_CONT;
    for (int p = t; p >= 0;) {
        const node *nd = node_get_pool_node(&b->node_pool, p);
        if (!nd) break;
        if (nd->mod_kind == kind && nd->mod_index == y) return p;
        p = nd->parent;
    }
    return -1;
}

/* Step 14: coefficient tightening on switch rows; the number of changes,
 * or a negative error code. */
int vub_coef_tightening(bnb *b, int *err)
{
    lpdata &lp = b->lpdata;
    const int n = lp.n;
    const double *x = b->node_sol.x;
    const bool at_root = b->nnum == tree_root(b);
    const int t = at_root ? -1 : b->nnum;
    int changes = 0;
    for (int j = 0; j < n; ++j) {
        double lo, u;
        node_bounds(b, j, &lo, &u);
        const double u0 = u;
        const int sw = b->vub_switch[j];
        const int as = std::abs(sw);
        if (lo == u || b->col_lb[j] != 0 || as == 0 || as > 2 * n) continue;
        if (b->vub_ratio && b->vub_ratio[j] != 0) continue;
        const int kj = b->ipdata.col2int[j];
        if (!(x[j] > 0.155625) || !(kj >= 0 || (lp.cflag[j] & ANA_CF_TRANSPORT)) || u == 1) continue;
        const int k = as - 1;
        const bool direct = k < n;
        const int y = direct ? k : k - n;
        const double swv = direct ? x[y] : 1.0 - x[y];
        bool lowered = false;
        if (kj < 0) {
            const int nz = m_b_get_acol_nnzj(b, j);
            const int *rows = m_b_get_acol_subj(b, j);
            const double *vals = m_b_get_acol_valj(b, j);
            for (int p = 0; p < nz; ++p) {
                const int i = rows[p];
                if (lp.rtype[i] != LPD_ROW_E || !(lp.rflag[i] & ANA_RF_SWITCH_FLOW)) continue;
                const double aj = vals[p];
                const double sg = aj > 0 ? 1.0 : -1.0;
                double act = 0;
                bool ok = true;
                for (int q = lp.arow->adjlist[i]; q < lp.arow->adjlist[i + 1] && ok; ++q) {
                    int c = lp.arow->subs[q];
                    if (c < 0) c = ~c;
                    if (c == j) continue;
                    const double a = sg * lp.arow->vals[q];
                    double cl, cu;
                    node_bounds(b, c, &cl, &cu);
                    if (b->sb_link_mark && b->sb_link && b->sb_link_mark[c] > 0) {
                        const int lk = b->sb_link[c];
                        const bool ldirect = lk - 1 < n;
                        const int lb_ = ldirect ? lk - 1 : lk - n - 1;
                        const int kk = lb_ >= 0 && lb_ < n ? b->ipdata.col2int[lb_] : -1;
                        if (kk >= 0 && b->ipdata.ilb[kk] == b->ipdata.iub[kk] &&
                            b->ipdata.ilb[kk] == (ldirect ? 1 : 0))
                            cl = std::max(cl, b->sb_link_mark[c]);
                    }
                    const double bd = a > 0 ? cl : cu;
                    if (std::fabs(bd) > 1e8) ok = false;
                    else act += a * bd;
                }
                if (!ok) continue;
                double v = (sg * b->row_rhs[i] - act) / std::fabs(aj);
                if (v < u - 1e-4) {
                    if (v > 0 && (lp.cflag[j] & ANA_CF_TRANSPORT)) v = std::floor(v + 1e-4);
                    u = v;
                    lowered = true;
                }
            }
        }
        if (u == 0) {
            if (at_root) {
                if (kj >= 0) {
                    lpdata_update_row_ubound(&lp, j, b->ipdata.iub[kj], 0);
                    b->ipdata.iub[kj] = 0;
                } else {
                    lpdata_update_row_lp_ubound(&lp, j, b->col_ub[j], 0.0);
                }
                const double zero = 0.0;
                bnb_KXmodifyUpperBounds(b, 1, &j, &zero);
                b->col_ub[j] = 0;
            } else {
                const int rc = make_cont_node(b, j, 1, t, nullptr, 0.0, u0);
                if (rc) {
                    *err = rc;
                    return changes;
                }
            }
            ++changes;
            continue;
        }
        if (!(x[j] - swv * u > 0.155625 * std::max(1.0, u))) continue;
        const int nz = m_b_get_acol_nnzj(b, j);
        const int *rows = m_b_get_acol_subj(b, j);
        const double *vals = m_b_get_acol_valj(b, j);
        int row = -1;
        double aij = 0, aiy = 0, sigma = 0;
        for (int p = 0; p < nz && row < 0; ++p) {
            const int i = rows[p];
            const int sg = lp.rtype[i];
            if (lp.rclass[i] != 12 || (sg != 1 && sg != -1) || sg * vals[p] <= 0) continue;
            double ay = 0;
            bool has_y = false;
            for (int q = lp.arow->adjlist[i]; q < lp.arow->adjlist[i + 1]; ++q) {
                int c = lp.arow->subs[q];
                if (c < 0) c = ~c;
                if (c == y) ay = lp.arow->vals[q], has_y = true;
            }
            if (!has_y) continue;
            const bool match = direct ? (std::fabs(b->row_rhs[i]) < b->tol.zero_tol && sg * ay != 0)
                                      : (std::fabs(b->row_rhs[i] - ay) < b->tol.zero_tol && sg * ay > 0);
            if (match) row = i, aij = vals[p], aiy = ay, sigma = sg;
        }
        if (row < 0 || !direct || t == -1) continue;
        const int anc = branching_ancestor(b, t, y, b->ipdata.col2int[y] >= 0);
        if (!lowered && (anc < 0 || anc == tree_root(b))) continue;
        int nn = -1;
        if (node_get_freeNode(&b->node_pool, &nn)) {
            *err = KXERR_OUT_OF_MEMORY;
            return changes;
        }
        const node *tn = node_get_pool_node(&b->node_pool, t);
        const int parent = tn->parent, depth = tn->depth;
        node *rec = node_initialize(nn, parent, depth, &b->node_pool);
        rec->flags |= NODE_CONTRA;
        node_insert_parent(t, nn, b, 0);
        rec = node_get_pool_node(&b->node_pool, nn);
        rec->mod_kind = static_cast<uint8_t>(sigma > 0 ? MOD_COEF_GE : MOD_COEF_LE);
        rec->mod_index = y;
        rec->mod_aux = (lp.rflag[row] & ROW_COEF_CHANGED) ? row : ~row;
        /* kept in double: the exact -u a_ij never cuts off x_j = u with y = 1 */
        rec->mod_new.d = -u * aij;
        rec->mod_old.d = aiy;
        lp.rflag[row] |= ANA_RF_VUB_ROW;
        apply_modification(nn, b, 0, 1, 1);
        ++b->n_node_row_mods;
        if (b->node_sol.dual) b->node_sol.dual[row] = 0;
        if (b->model && b->model->sol && b->model->sol->y) b->model->sol->y[row] = 0;
        ++changes;
    }
    return changes;
}

}  // namespace

int check_sol_add_cuts(bnb *b, int repeat, int *lp_status, int *stop, int *n_bin_free, double time_limit,
                       double local_step, int *n_gen_multi, int *n_cont_multi, int *n_fixed_gap, int *enum_request,
                       int *n_extra, int *n_weak, int *removed, int branch_col)
{
    *removed = 0;
    *n_extra = *n_weak = 0;
    *n_bin_free = *n_gen_multi = *n_cont_multi = *n_fixed_gap = *enum_request = 0;
    lpdata &lp = b->lpdata;
    const int n = lp.n, m = lp.m;
    const double s = lp.objsign;
    Ctx C{b, lp_status, time_limit};
    int pass_count = 0;
    bool retried = false;
    double prev_obj = b->node_lp.lp_pobj;
    double gap_ref = 1e30;
    const int entry_cuts = cut_rows(b);
    double Bbound = 0, B = 0;
    bnb_get_best_obj(b, &Bbound, &B);
    const int root = tree_root(b);
    const bool at_root = b->nnum == root;
    const node *cur = node_get_pool_node(&b->node_pool, b->nnum);
    const int depth = cur ? cur->depth : 0;
    const double node_bound = cur ? cur->bound : b->global_bound;
    int err = 0;
    std::vector<int> single;

    while (live(*lp_status)) {
        /* 1. rows turned into equalities by their duals */
        const double *mslack = b->model && b->model->sol ? b->model->sol->slack : nullptr;
        if (bnb_rec_cost_fixing_ini_check_slacks(b, mslack) > 0) {
            C.resolve(1, 12);
            continue;
        }
        /* 3. probing at the top */
        if (b->parts.n_parts == 0 && b->nnum == b->top_node && (b->strat.pre_level_tree & 4)) {
            if (const int rc = C.load(stop)) return rc;
            int nfix = 0, perr = 0, pst = -1;
            const int p = bnb_do_probe(b, 1, 1, 0, 1, &nfix, &perr, &pst);
            if (perr) return perr;
            if (p != 0) {
                C.resolve(1, 13);
                continue;
            }
        }
        const int status = *lp_status;
        /* 4. */
        if (!b->nonlinear && status != 50 && b->int_work && KXgetBasis(b->model, b->int_work, b->int_work + n) == 0)
            KXupdateSlackCounter(b->model, b->int_work + n, 0);
        /* 5. */
        C.reload = true;
        if (const int rc = C.load(stop)) return rc;
        bnb_rec_cost_fixing_ini_check_slacks(b, mslack);
        const double *x = b->node_sol.x;
        const double obj = b->node_sol.obj;
        const double zi = s * obj;
        /* 6. prune */
        if (status != 50 && (zi > b->prune_obj || (local_step != 0 && b->search_status == 3 &&
                                                    bnb_local_bound_obj_objstep(b, zi - b->local_step_shift, local_step) +
                                                            b->local_step_shift >=
                                                        s * b->best_obj))) {
            *lp_status = 3;
            break;
        }
        /* 7. column scan */
        *n_bin_free = *n_gen_multi = *n_cont_multi = *n_fixed_gap = 0;
        single.clear();
        for (int j = 0; j < n; ++j) {
            const int k = b->ipdata.col2int[j];
            const int nz = m_b_get_acol_nnzj(b, j);
            if (k >= 0) {
                const long long r = static_cast<long long>(b->ipdata.iub[k]) - b->ipdata.ilb[k];
                if (r == 0) {
                    if (b->col_ub[j] - 1 == b->col_lb[j]) ++*n_fixed_gap;
                } else if (r == 1) {
                    ++*n_bin_free;
                } else if (nz == 1) {
                    single.push_back(j);
                } else {
                    ++*n_gen_multi;
                }
            } else if (b->col_lb[j] != b->col_ub[j]) {
                if (nz == 1) single.push_back(j);
                else ++*n_cont_multi;
            }
        }
        if (b->simple_enum_ok) {
            *enum_request = 1;
        } else if (*n_gen_multi == 0 && *n_cont_multi == 0) {
            *enum_request = 1;
            if (b->row_scratch && lp.acol) {
                for (const int j : single) {
                    const int r = m_b_get_acol_subj(b, j)[0];
                    if (b->row_scratch[r]++ > 0) *enum_request = 0;
                }
                for (const int j : single) b->row_scratch[m_b_get_acol_subj(b, j)[0]] = 0;
            }
        } else {
            *enum_request = 0;
        }
        if (b->search_status == 3) gap_ref = std::fabs(obj - b->best_obj);
        /* 8. candidate list */
        *n_extra = 0;
        int nfrac = 0, nfixfrac = 0;
        int *list = b->ipdata.frac_list;
        if (!b->nonlinear && b->int_work && KXgetBasis(b->model, b->int_work, b->int_work + n) == 0)
            nfrac = ipdata_x_vio_list_basis(&b->ipdata, b->int_work, x, list, n_weak, n_extra, b->tol.int_tol,
                                            b->tol.rel_int_tol, &nfixfrac);
        else
            nfrac = ipdata_x_vio_list(&b->ipdata, x, list, n_weak, &nfixfrac, b->tol.int_tol, b->tol.rel_int_tol);
        b->ipdata.nfrac = nfrac;
        /* 9. */
        double ref = obj;
        bool in_part = true;
        if (b->parts.n_parts > 0) {
            ref = bnb_ipt_objval(b, b->parts.cur_part, x);
            in_part = false;
            for (int t = 0; t < nfrac + *n_extra && !in_part; ++t)
                in_part = b->parts.col_part && b->parts.col_part[list[t]] == b->parts.cur_part + 1;
        }
        /* 10. rounding */
        bool found_kept = false;
        if (nfrac == 0 && status == 50) {
            nfrac = *n_extra;
            *n_extra = 0;
            b->ipdata.nfrac = nfrac;
        }
        if (nfrac == 0 && nfixfrac >= 1) {
            int found = 0;
            const int rc = bnb_try_round_solution(b, x, b->node_sol.slack, 0, 0, *n_weak, ref, *n_extra, list, &found,
                                                  b->int_work, b->int_work_len, b->dbl_work, b->dbl_work_len, 20,
                                                  1001);
            if (rc) return rc;
            if (!found) {
                if (!retried && !lp.has_nl && !b->nonlinear) {
                    retried = true;
                    C.reload = true;
                    b->top_sol_loaded = 0;
                } else {
                    C.reload = false;
                }
            } else {
                const int before = b->nnum;
                int rm = 0;
                const int r = bnb_rec_cost_fixing_ini(b, 1, &rm);
                if (r < 0 || rm) *removed = 1;
                C.reload = r > 0;
                bnb_prune_treebds(b);
                if (b->nnum != before) *removed = 1;
                b->heur_sol_count = 0;
                if (*removed) return 0;
                found_kept = true;
            }
            if (!C.reload) nfrac = -1;
        } else if (nfrac > 0 && b->strat.heu_level >= 1) {
            int found = 0;
            const int rc = bnb_try_round_solution(b, x, b->node_sol.slack, 0, nfrac, *n_weak, ref, *n_extra, list,
                                                  &found, b->int_work, b->int_work_len, b->dbl_work,
                                                  b->dbl_work_len, 20, 1002);
            if (rc) return rc;
            if (found) {
                const int before = b->nnum;
                int rm = 0;
                if (bnb_rec_cost_fixing_ini(b, 1, &rm) == 0) found = 0;
                if (rm) *removed = 1;
                bnb_prune_treebds(b);
                if (b->nnum != before) *removed = 1;
                b->heur_sol_count = 0;
                if (*removed) return 0;
                found_kept = found != 0;
            }
        }
        /* 11. dual tightening on variable-upper-bound rows (optimal LPs only) */
        if ((status == 1 || status == 2) && b->prune_obj < 1e30 && b->strat.redcost_fix_cutoff_tree != 0) {
            if (const int rc = dual_vub_tightening(b)) return rc;
        }
        if (C.reload || found_kept) {
            C.resolve(1, 14);
            continue;
        }
        /* 12. accuracy re-solves */
        if (nfrac == -1 || (status == 50 && !(nfrac > 0 && in_part))) {
            if (pass_count == 0) {
                b->top_sol_loaded = 0;
                if (b->lp_scale_state == 0) b->lp_scale_state = 1;
                C.resolve(0, 15);
                pass_count = 1;
            } else if (pass_count == 1) {
                b->lp_scale_state = 2;
                b->top_sol_loaded = 0;
                const int keep = b->strat.top_opt;
                b->strat.top_opt = 3;
                C.resolve(1, 16);
                b->strat.top_opt = keep;
                pass_count = 2;
            } else {
                *lp_status = 20;
                break;
            }
            continue;
        }
        if (status == 50) break;
        /* 13. violated pool cuts */
        if (b->strat.cut_level_tree == 0) break;
        int cerr = 0;
        if (bnb_check_cuts_vio(0.0055625, b, x, &cerr, b->dbl_work, m + n) > 0) {
            if (cerr) return cerr;
            C.resolve(1, 17);
            continue;
        }
        /* 14. coefficient tightening on switch rows */
        if (b->vub_switch) {
            if (!lp.acol) {
                lp.acol = lmat_make(n, n, lp.arow->adjlist[m] + 1);
                if (!lp.acol) return KXERR_OUT_OF_MEMORY;
                lp.acol->nvec = n;
                if (lmat_transpose(lp.arow, lp.acol)) {
                    lmat_destroy(&lp.acol);
                    return KXERR_OUT_OF_MEMORY;
                }
            }
            int verr = 0;
            const int ch = vub_coef_tightening(b, &verr);
            if (verr) return verr;
            if (ch > 0) {
                C.resolve(1, 17);
                continue;
            }
        }
        /* 15. cuts */
        const double z = obj;
        const double G = s * b->global_bound;
        if (nfrac >= 1 && b->strat.cut_level_top != 0 && at_root && repeat <= 4) {
            const double moved = std::fabs(z - prev_obj);
            if (pass_count != 0 && moved <= (std::fabs(prev_obj) + 1) * 0.01 &&
                (b->is_sub_mip || gap_ref >= 1e30 || moved <= 0.05 * gap_ref))
                break;
            int c1 = 0, c2 = 0;
            b->cut_phase = 1;
            const int added = bnb_add_cuts_top(b, &c1, &c2, std::max(20, b->max_cut_rows - b->ipdata.nbbcut1),
                                               b->ns_cuts - b->ipdata.nbbcut2, std::min(b->strat.max_cut_pass_top, 10),
                                               b->strat.cut_level_top, &cerr, lp_status, 1);
            b->cut_phase = 0;
            if (cerr) return cerr;
            if (added <= 0) break;
            ++pass_count;
            C.reload = true;
            prev_obj = z;
            continue;
        }
        if (pass_count == 0 && !at_root) {
            const int budget = std::max(10, static_cast<int>((m + b->top_cut_count) * b->strat.add_cut_per_tree));
            const bool skip = (nfrac < 6 && depth >= b->strat.cut_depth) || b->strat.max_cut_pass_tree <= 0 ||
                              entry_cuts - b->top_cut_count >= budget;
            if (!skip) {
                const int d = depth;
                const bool c1 = *n_bin_free > 13 || *enum_request == 0;
                const bool c2 = std::fabs(B - z) > (std::fabs(B) + 1) * 1e-5 || d < 3;
                const bool c3 = (d < b->strat.cut_depth && b->node_lp.lp_count_node < 100000) ||
                                (b->strat.cut_freq != 0 && d % b->strat.cut_freq == 0 &&
                                 std::fabs(G - z) < (std::fabs(z) + 1) * 1e-3) ||
                                (2 * d < 3 * b->strat.cut_depth && std::fabs(G - z) < (std::fabs(z) + 1) * 1e-6);
                const bool c4 = !low_level_sub(b);
                const bool c5 = std::fabs(s * node_bound - ref) < (std::fabs(z) + 1) * 1e-4 &&
                                (std::fabs(B - z) > (std::fabs(B) + 1) * 1e-3 ||
                                 std::fabs(G - z) < (std::fabs(z) + 1) * 0.1);
                if (c1 && c2 && c3 && c4 && c5) {
                    b->cut_node_depth = d;
                    b->cut_phase = 2;
                    int k1 = 0, k2 = 0;
                    const int added = bnb_add_cuts_tree(b, &k1, &k2, std::max(20, b->max_cut_rows - b->ipdata.nbbcut1),
                                                        b->ns_cuts - b->ipdata.nbbcut2, b->strat.max_cut_pass_tree,
                                                        b->strat.cut_level_tree, &cerr, lp_status);
                    b->cut_phase = 0;
                    if (cerr) return cerr;
                    if (added <= 0) break;
                    pass_count = 1;
                    C.reload = true;
                    continue;
                }
            }
            /* simple cuts */
            b->cut_node_depth = depth;
            int k1 = 0, k2 = 0;
            const int added = bnb_add_simple_cuts_tree(b, &k1, &k2, 1000, 1000, 1, b->strat.cut_level_tree, &cerr,
                                                       lp_status, branch_col);
            if (cerr) return cerr;
            if (added > 0) {
                pass_count = 1;
                C.reload = true;
                continue;
            }
            const int cf = b->strat.cut_freq;
            if ((b->strat.enum_heu_mode == 2 || b->strat.enum_heu_mode == 4) && nfrac <= 19 && *n_bin_free >= 11 &&
                b->simple_enum_ok && !(nfrac >= 10 && nfrac >= m / 10) &&
                (depth < b->strat.cut_depth || (cf != 0 && depth % std::max(cf, 100) == 0))) {
                int serr = 0, result = 0, changed = 0;
                const int r = bnb_try_simple_enum_heu(b, &serr, &result, b->strat.enum_heu_mode > 3, &changed);
                if (r == 0) break;
                if (serr) return serr;
                if (result < 0) {
                    *lp_status = 20;
                    break;
                }
                if (result > 0) {
                    *lp_status = 3;
                    break;
                }
                if (!changed) break;
                pass_count = 1;
                C.reload = true;
                continue;
            }
        }
        break;
    }

    /* 16. closing steps */
    if (err) return err;
    if (!lp.has_nl && !b->nonlinear && depth > b->strat.strong_branch_level && !low_level_sub(b)) {
        if (*lp_status != 1 && *lp_status != 2) return 0;
        const int rc = delete_slack_cuts(std::max(0.1, 1000 * b->tol.feas_tol), b, b->int_work, b->dbl_work, 0,
                                         b->node_sol.x, -1, 0);
        if (rc) return rc;
    }
    if (*lp_status == 2 && !b->nonlinear && b->model && is_tran_ok(b->model) == 0) {
        C.resolve(1, 12);
        if (*lp_status == 2) {
            if (const int rc = solution_load(&b->node_sol, b, 1, b->int_work)) {
                *stop = 1;
                return rc;
            }
        }
    }
    return 0;
}
