/* What becomes of a node once its LP was solved: stop on a limit, set an
 * erring node aside, fathom an infeasible node (moving its twin to the
 * front of the dive and scanning back), install an integral point, or
 * close, bound, fix, store the basis and branch a fractional one. */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "env/memory.h"
#include "mip/bnb/bnb_bounds.h"
#include "mip/bnb/bnb_calls.h"
#include "mip/bnb/bnb_incumbent.h"
#include "mip/bnb/bnb_services.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "mip/bnb/node_loop.h"
#include "mip/branch/branching.h"
#include "mip/tighten/tighten.h"
#include "mip/root/root.h"
#include "mip/bnb/stored_bases.h"
#include "mip/nodes/basic_pool.h"
#include "mip/nodes/heap.h"
#include "mip/nodes/local_bounds.h"
#include "mip/nodes/modification.h"
#include "mip/nodes/node_tree.h"
#include "mip/nodes/pseudocosts.h"
#include "mip/nodes/solution.h"
#include "model/model.h"

namespace {

node &nd_of(bnb *b, int i) { return b->node_pool.nodes[i]; }

double sense_of(const bnb *b) { return b->lpdata.objsense < 0 ? -1.0 : 1.0; }

bool has_parts(const bnb *b) { return b->parts.n_parts != 0 && b->parts.part_trees; }

int root_of(const bnb *b) { return has_parts(b) ? b->parts.part_root[b->parts.cur_part] : b->top_node; }

heap *cur_heap(bnb *b) { return has_parts(b) ? &b->parts.part_trees[b->parts.cur_part] : &b->node_heap; }

/* Releases the node's own use of its stored basis. */
void free_node_basis(bnb *b, int nd)
{
    if (!b->nonlinear)
        bnb_free_basic(b, nd);
    else
        nd_of(b, nd).basis = -1;
}

/* Removes a closed node, with the ancestors that die with it. */
void remove_closed(bnb *b, int nd)
{
    int anc = -1;
    bound_dead_updateLocalBounds(b, nd, &anc);
    if (anc >= 0)
        node_fathom(anc, b);
    else
        node_fathom_dead(nd, b);
}

void close_node(bnb *b, int nd)
{
    nd_of(b, nd).flags |= NODE_CLOSED;
    free_node_basis(b, nd);
    --b->node_count;
}

bool is_open(const node &x) { return (x.flags & (NODE_CLOSED | NODE_CONTRA)) == 0 && (x.flags & (NODE_IN_LIST | NODE_IN_HEAP)); }

/* The open node on the other side of the nearest two-child ancestor that
 * branches on the same column as nd, or -1. */
int find_twin(bnb *b, int nd)
{
    const node &x = nd_of(b, nd);
    if (x.mod_kind != MOD_UB && x.mod_kind != MOD_LB) return -1;
    const int j = x.mod_index;
    int c = nd, a = x.parent;
    while (a >= 0) {
        const node &p = nd_of(b, a);
        if ((p.flags & NODE_HAS_LEFT) && (p.flags & NODE_HAS_RIGHT)) break;
        c = a;
        a = p.parent;
    }
    if (a < 0) return -1;
    const node &p = nd_of(b, a);
    int t = p.left == c ? p.right : p.left;
    for (;;) {
        const node &y = nd_of(b, t);
        if ((y.mod_kind == MOD_UB || y.mod_kind == MOD_LB) && y.mod_index == j) return t;
        const bool l = y.flags & NODE_HAS_LEFT, r = y.flags & NODE_HAS_RIGHT;
        if (l == r) return -1;
        t = r ? y.right : y.left;
    }
}

/* Moves the twin to the front of the dive. */
int twin_to_front(bnb *b, int nd)
{
    const int t = find_twin(b, nd);
    if (t < 0 || !is_open(nd_of(b, t))) return 0;
    b->next_node = t;
    if (nd_of(b, t).flags & NODE_IN_LIST) return 0;
    if (b->n_child == 4) {
        b->bt_pool = b->delay_list;
        b->bt_len = b->n_delay;
        const int rc = has_parts(b) ? reduce_backtrac_pool_ipt(b, 1, b->parts.cur_part) : reduce_backtrac_pool(b, 1);
        b->n_delay = b->bt_len;
        if (rc) return rc;
        if (b->n_delay >= 4) {
            /* still full: the oldest delayed node goes to the heap */
            const int x = b->delay_list[0];
            nd_of(b, x).flags &= static_cast<uint8_t>(~NODE_IN_LIST);
            if (heap_insert(cur_heap(b), x, &b->node_pool)) {
                nd_of(b, x).flags |= NODE_IN_LIST;
                return KXERR_OUT_OF_MEMORY;
            }
            for (int r = 1; r < b->n_delay; ++r) b->delay_list[r - 1] = b->delay_list[r];
            --b->n_delay;
        }
        b->delay_list[b->n_delay++] = b->child_list[0];
        for (int r = 1; r < 4; ++r) b->child_list[r - 1] = b->child_list[r];
        b->n_child = 3;
    }
    if (const int rc = heap_find_and_remove(cur_heap(b), t, &b->node_pool)) return rc;
    nd_of(b, t).flags &= static_cast<uint8_t>(~NODE_IN_HEAP);
    b->child_list[b->n_child++] = t;
    nd_of(b, t).flags |= NODE_IN_LIST;
    return 0;
}

int benign(bnb *b, int nd, int *lp_status)
{
    if (node_pushBenignNode(cur_heap(b), nd, &b->node_pool)) return KXERR_OUT_OF_MEMORY;
    b->lp_scale_state = 2;
    if (!has_parts(b) && heap_isEmpty(&b->node_heap) && b->n_child == 0 && b->n_delay == 0)
        b->strat.cut_level_tree = 0;
    free_node_basis(b, nd);
    b->top_sol_loaded = 0;
    *lp_status = 20;
    return 0;
}

/* An unbounded relaxation at the top of the tree: the program has no
 * finite optimum, incumbent or not.  The root phase gives this verdict
 * before the tree is entered; a top node that still comes back unbounded
 * ends the search with it rather than being solved again and again. */
int top_unbounded(bnb *b, int *tree_done)
{
    b->search_status = 1;
    b->global_bound = -1e30;
    bnb_set_bestbound(b, -1e30 * sense_of(b));
    if (b->model->mipsol) b->model->mipsol->MIPstatus = 4;
    *tree_done = 1;
    return 0;
}

int infeasible_path(bnb *b, int nd, int lp_status, int fathom_at, int scanback_ok)
{
    b->loop_bound = 1e30;
    int force = 0;
    const double t = std::min(b->tol.feas_tol, 1e-6);
    if (lp_status == 10 && b->node_count >= 2 && b->node_lp.lp_dinf < t && b->saved_rc) {
        if (solution_load(&b->node_sol, b, 1, nullptr) == 0 && b->node_sol.pinf < t && !b->node_lp.node_dual_bound_unsafe) {
            std::memcpy(b->saved_rc, b->node_sol.dj, sizeof(double) * b->lpdata.n);
            b->saved_rc_set = 1;
            b->saved_rc_obj = b->node_lp.node_dual_bound;
            bnb_try_fixe_on_top_use_dual(b, b->saved_rc, b->saved_rc_obj);
            force = 1;
        }
    }
    b->top_sol_loaded = 0;
    nd_of(b, nd).flags |= NODE_CLOSED;
    --b->node_count;
    node_update_pseudocosts(nd, b, -1);
    if (const int rc = twin_to_front(b, nd)) return rc;
    if (b->heur_sol_count) {
        b->heur_sol_count = 0;
        bnb_prune_treebds(b);
    }
    int err = 0;
    if (fathom_at == -1) {
        int anc = -1;
        bound_dead_updateLocalBounds(b, nd, &anc);
        const int mode = b->strat.tree_reorder_mode;
        const bool off = (mode == 1 && (b->sub_search == 0 || b->ipdata.nint > 50 * b->ipdata.nbin)) ||
                         (mode == 2 && b->sub_search == 0 && lp_status != 3) || mode == 3 || !scanback_ok ||
                         b->is_transport || b->strat.tree_reorder_level < 1;
        /* the scan-back's bound area is its own: the four integer work
         * arrays hold the bound stacks its node moves use */
        int *bounds = nullptr;
        const int blen = 4 * b->ipdata.nint;
        if (!off && blen > 0 && KX_CALLOC(IntCalloc, bounds, int64_t{blen} + 1) == 0) {
            int removed = 0;
            do {
                int out_node = -1;
                removed = 0;
                bnb_scanback_infeas(b, nd, &out_node, !b->nonlinear, force, &err, b->int_work, b->int_work_len,
                                    bounds, blen, &removed);
            } while (removed && err == 0);
        }
        KXI_Free(&bounds);
        if (nd_of(b, nd).flags & NODE_CLOSED) {
            free_node_basis(b, nd);
            node_fathom_dead(nd, b);
        }
    } else {
        free_node_basis(b, nd);
        node_fathom(fathom_at, b);
    }
    if (b->nnum != -1 && b->nnum != root_of(b)) bnb_compress_tree(b, b->nnum);
    return err;
}

/* The restart rules after an integral node (no restart is requested while
 * the reduced-problem restart is not available). */
void integral_restart_rules(bnb *b, int allow_restart, int *restart_req)
{
    if (!bnb_restart_available(b)) return;
    const double M = std::max(b->prune_obj, b->global_bound);
    const double g = std::fabs(b->global_bound - M) / (std::fabs(M) + 1);
    const int k = b->ipdata.nint + b->ipdata.nint_removed;
    if (k < 2 * b->top_change_count && b->pool_count < 2 && b->short_int_cols == 0) {
        if (has_parts(b)) return;
        if ((b->node_count < 1000 || b->node_count > 5000) && b->node_lp.lp_count_node < 1000 && allow_restart && g > 0.1) {
            *restart_req = 1;
            return;
        }
    } else if (has_parts(b)) {
        return;
    }
    if (b->is_sub_mip == 0 && b->nnum == b->top_node && b->node_count <= 1 && k < 5 * b->top_change_count &&
        b->ipdata.nint - b->n_fixed_ints >= 6 && g > 1e-5)
        *restart_req = 1;
}

/* Dive control: abandons a dive that stopped paying, sending its nodes
 * back to the heap. */
int dive_control(bnb *b, int nfrac, int n_weak, int iter, int node_sel_mode, double old_bound, int frac_in,
                 int *lists_emptied)
{
    const int d = nfrac - n_weak;
    if (!(b->search_status == 3 || b->strat.use_cutoff_obj > 1) || iter % 20 <= 0 ||
        (node_sel_mode != 3 && node_sel_mode != 5) || d <= 2 ||
        !(b->strat.anodes_switch_df < 0 || b->node_count <= b->strat.anodes_switch_df))
        return 0;
    const double s = sense_of(b);
    double T = b->prune_obj + 2 * b->prune_step, G = b->global_bound, z = b->node_sol.obj, P = b->prune_obj;
    const bool parts = has_parts(b);
    if (parts && b->parts.part_status[b->parts.cur_part] == 3) {
        const int k = b->parts.cur_part;
        T = b->parts.part_prune[k] + 2 * b->prune_step;
        G = b->parts.part_bound[k];
        z = bnb_ipt_objval(b, k, b->node_sol.x);
        P = b->parts.part_prune[k];
    }
    const double rg = std::fabs(G - T) / (std::fabs(T) + 1);
    const double dB = std::fabs(s * old_bound - T);
    const int q = frac_in;
    double w;
    if (b->node_count > 10000)
        w = rg > 1e-4 ? 0.1 : (rg < 1e-4 ? 0.0 : 0.99);
    else if (b->node_count > 5000)
        w = rg > 1e-4 ? 0.1 : (rg >= 1e-6 ? 0.99 : 0.0);
    else
        w = rg > 1e-4 ? b->strat.half_const : (rg >= 1e-6 ? 0.99 : 0.0);
    double range = 0;
    for (int k = 0; k < b->ipdata.nint && range <= 20; ++k)
        range += static_cast<double>(b->ipdata.iub[k]) - b->ipdata.ilb[k];
    if (range <= 20) return 0;
    const double h = (1 - w) * G + w * s * T;
    const bool poor = s * z > h || (std::fabs(G - P) < b->prune_step && b->dive_count > 4);
    bool final_test;
    if (poor) {
        if (d >= q && q != -1)
            final_test = true;
        else
            final_test = d > 10 && !(d <= 20 && q == -1) && d >= q - 3;
    } else {
        final_test = s * z > 0.999 * s * T + (1 - 0.999) * G && std::fabs(old_bound - z) < 0.5 * dB;
    }
    if (!final_test) return 0;
    if (!(std::fabs(old_bound - z) < 0.9 * dB && b->strat.node_sel_rule != 1 && std::fabs(G - P) >= b->prune_step &&
          (!parts || b->parts.part_status[b->parts.cur_part] == 3)))
        return 0;
    heap *hp = cur_heap(b);
    auto back_to_heap = [&](int x) {
        nd_of(b, x).flags &= static_cast<uint8_t>(~NODE_IN_LIST);
        if (heap_insert(hp, x, &b->node_pool)) {
            nd_of(b, x).flags |= NODE_IN_LIST;
            return false;
        }
        return true;
    };
    int kept = 0, rc = 0;
    for (int t = 0; t < b->n_child; ++t) {
        const int x = b->child_list[t];
        const node &y = nd_of(b, x);
        if (rc == 0 && !((y.bound < h && y.bound <= (G + h) / 2) || y.nfrac < q - 3)) {
            if (back_to_heap(x)) continue;
            rc = KXERR_OUT_OF_MEMORY;
        }
        b->child_list[kept++] = x;
    }
    b->n_child = kept;
    kept = 0;
    for (int t = 0; t < b->n_delay; ++t) {
        const int x = b->delay_list[t];
        if (rc == 0 && nd_of(b, x).bound > G) {
            if (back_to_heap(x)) continue;
            rc = KXERR_OUT_OF_MEMORY;
        }
        b->delay_list[kept++] = x;
    }
    b->n_delay = kept;
    if (rc == 0 && b->n_child == 0 && b->n_delay == 0) *lists_emptied = 1;
    return rc;
}

/* Removes from the list segment [from, from + len) every entry that is no
 * open integer column; the last entry fills a gap.  The new length. */
int filter_segment(bnb *b, int *list, int len)
{
    for (int t = 0; t < len;) {
        const int j = list[t];
        const int k = j >= 0 && j < b->lpdata.n ? b->ipdata.col2int[j] : -1;
        if (k < 0 || b->ipdata.ilb[k] == b->ipdata.iub[k])
            list[t] = list[--len];
        else
            ++t;
    }
    return len;
}

}  // namespace

int check_LPnode(bnb *b, int *lp_status, int *stop, int n_weak, int n_extra, int allow_restart, double time_limit,
                 double old_bound, int node_sel_mode, int *frac_trend, int *restart_req, int *lists_emptied,
                 int *resolve, int *nb_count, int nd, int fathom_at, int scanback_ok, int iter, int *tree_done)
{
    *tree_done = 0;
    const double s = sense_of(b);
    const bool parts = has_parts(b);
    if ((*lp_status == 1 || *lp_status == 2) && parts) {
        int err = 0;
        const int r = bnb_check_sol_indep(b, b->node_sol.x, 0, 1, time_limit, 1, &err);
        if (err) return err;
        if (r == 2) *lp_status = 3;
    }
    switch (*lp_status) {
    case 1:
    case 2:
    case 50: break;
    case 4:
        if (!parts && nd == b->top_node) return top_unbounded(b, tree_done);
        return benign(b, nd, lp_status);
    case 20: return benign(b, nd, lp_status);
    case 25: *stop = 1; return KXERR_INTERNAL_ERROR;
    case KXERR_OUT_OF_MEMORY: *stop = 1; return KXERR_OUT_OF_MEMORY;
    case KXERR_ITER_LIMIT: b->stop_reason = 7; *stop = 1; return KXERR_ITER_LIMIT;
    case KXERR_TIME_LIMIT: b->stop_reason = 1; *stop = 1; return KXERR_TIME_LIMIT;
    case KXERR_USER_INTERRUPT: b->stop_reason = 2; *stop = 1; return KXERR_USER_INTERRUPT;
    default: return infeasible_path(b, nd, *lp_status, fathom_at, scanback_ok);
    }

    /* solved path */
    *resolve = 0;
    const int status = *lp_status;
    const double obj = b->node_sol.obj;
    if (status != 50) {
        const double z = s * obj;
        double v;
        if (!parts) {
            const double L = bnb_local_bound_obj(b, z);
            v = (L < b->prune_obj && z >= b->global_bound - (std::fabs(b->global_bound) + 1) * 1e-6) ? z : L;
        } else {
            v = s * bnb_ipt_objval(b, b->parts.cur_part, b->node_sol.x);
        }
        nd_of(b, nd).bound = std::clamp(v, -1e30, 1e30);
    }
    int nfrac = b->ipdata.nfrac;
    int *list = b->ipdata.frac_list;
    if (nfrac == 0) {
        if (b->node_lp.lp_pinf > 10 * b->tol.feas_tol && !b->lpdata.has_nl && n_extra > 0) {
            nfrac = n_extra;
            n_extra = 0;
            n_weak = 0;
        } else {
            /* an integral point: a point that is not accurate (status 50)
             * or fails the feasibility check never closes its node */
            if (status == 50 || !bnb_candidate_feasible(b, b->node_sol.x)) {
                int err = 0;
                if (status == 50 && !(b->search_status != 0 && s * b->best_obj <= s * obj))
                    bnb_update_ipsol(b, b->node_sol.x, -1, 1, 1, 1, obj, time_limit, &err, 1);
                if (err) return err;
                return benign(b, nd, lp_status);
            }
            close_node(b, nd);
            node_update_pseudocosts(nd, b, 1);
            if (parts || (b->search_status != 0 && s * b->best_obj <= s * obj)) {
                remove_closed(b, nd);
            } else {
                int err = 0;
                bnb_update_ipsol(b, b->node_sol.x, nd, 1, 1, 1, obj, time_limit, &err, 1);
                *nb_count = 0;
                if (err) return err;
            }
            integral_restart_rules(b, allow_restart, restart_req);
            return 0;
        }
    }

    /* a fractional node */
    close_node(b, nd);
    if (parts) {
        const int want = b->parts.cur_part + 1;
        const int *cp = b->parts.col_part;
        int kept = 0, kept_weak = 0;
        for (int t = 0; t < nfrac; ++t)
            if (cp[list[t]] == want) {
                if (t >= nfrac - n_weak) ++kept_weak;
                list[kept++] = list[t];
            }
        const int kept_frac = kept;
        for (int t = nfrac; t < nfrac + n_extra; ++t)
            if (cp[list[t]] == want) list[kept++] = list[t];
        n_weak = kept_weak;
        n_extra = kept - kept_frac;
        nfrac = kept_frac;
        if (nfrac == 0) {
            if (b->node_lp.lp_pinf <= 10 * b->tol.feas_tol || b->lpdata.has_nl || n_extra == 0) {
                remove_closed(b, nd);
                return 0;
            }
            nfrac = n_extra;
            n_extra = 0;
            n_weak = 0;
        }
    }
    if ((status == 1 || status == 2) && nd == root_of(b)) {
        bnb_update_bounds_stack(b, b->dbl_work);
        b->top_lp_status = status;
        bnb_setup_ini_data(b, b->int_work, b->dbl_work, 0);
    }
    node_update_pseudocosts(nd, b, 0);
    double bd = nd_of(b, nd).bound;
    if (parts) bd += bnb_cal_non_tree_objbound(b, b->parts.cur_part);
    if (bd >= b->prune_obj || (b->strat.use_cutoff_obj != 0 && bd > s * b->strat.cutoff_obj)) {
        if (bd < b->prune_obj) ++b->cutoff_pruned;
        remove_closed(b, nd);
        return 0;
    }
    b->loop_bound = nd_of(b, nd).bound;
    int cut_node = -1;
    bound_updateLocalBounds(b, nd, &cut_node, nd_of(b, nd).bound);
    if (status != 50) {
        int count = 0;
        if (const int rc = bnb_rec_cost_fixing(b, &count, nd, b->int_work, b->dbl_work)) {
            *stop = 1;
            return rc;
        }
    }
    const int frac_in = *frac_trend;
    if (const int rc = dive_control(b, nfrac, n_weak, iter, node_sel_mode, old_bound, frac_in, lists_emptied))
        return rc;
    *frac_trend = nfrac - n_weak != 0 ? nfrac - n_weak : -1;
    bnb_storebasic_pool(b, nd, b->int_work);
    if (nd == b->top_node && nd_of(b, nd).basis >= 0) node_inc_usebasic(&b->basic_pool, nd_of(b, nd).basis);
    if (n_weak > 5 && n_weak < nfrac && nfrac > 5) {
        nfrac -= n_weak;
        n_extra += n_weak;
    }

    /* candidates: only open integer columns */
    const int ex = filter_segment(b, list + nfrac, n_extra);
    int nf = filter_segment(b, list, nfrac);
    if (nf < nfrac) {
        /* the extras follow the fractional part again */
        std::memmove(list + nf, list + nfrac, sizeof(int) * ex);
        if (nf == 0 || ex > 0) *resolve = 1;
    }
    nfrac = nf;
    n_extra = ex;
    b->ipdata.nfrac = nfrac;

    enum { kReturn, kResolve, kHeur, kClosing } next = kReturn;
    if (*resolve) {
        next = b->heur_sol_count ? kHeur : kResolve;
    } else {
        int cut_off = 0;
        const int rc = node_branchandSpawnChildren(nd, b, resolve, &n_extra, &cut_off, 1);
        if (rc) {
            *stop = 1;
            return rc;
        }
        if (*resolve) {
            next = b->heur_sol_count ? kHeur : kResolve;
        } else if (cut_off >= 1) {
            if (cut_off == 1 && nd != root_of(b)) {
                int anc = -1;
                bound_dead_updateLocalBounds(b, nd, &anc);
                node_fathom_dead(nd, b);
                if (b->nnum != -1 && b->nnum != root_of(b)) bnb_compress_tree(b, b->nnum);
            }
            if (cut_off > 1 || nd != root_of(b)) {
                *lp_status = 3;
                next = b->heur_sol_count ? kHeur : (*resolve ? kResolve : kReturn);
            } else {
                next = b->heur_sol_count ? kHeur : kReturn;
            }
        } else {
            next = b->heur_sol_count ? kHeur : kReturn;
        }
    }

    if (next == kHeur) {
        const bool plain = b->nnum == -1 || (*resolve && b->n_child > 2) || nd == root_of(b) || b->node_count < 6;
        if (plain) {
            next = *resolve ? kResolve : kClosing;
        } else {
            if (*resolve) {
                if (nd != root_of(b) && nd_of(b, nd).basis >= 0) node_inc_usebasic(&b->basic_pool, nd_of(b, nd).basis);
                b->child_list[b->n_child++] = nd;
                ++b->node_count;
                nd_of(b, nd).flags = static_cast<uint8_t>((nd_of(b, nd).flags & ~NODE_CLOSED) | NODE_IN_LIST);
            }
            bnb_prune_treebds(b);
            b->heur_sol_count = 0;
            if (!b->nonlinear && bnb_rec_cost_fixing_ini(b, 1, nullptr) < 0) {
                *tree_done = 1;
                return 0;
            }
            *resolve = 0;
            if (b->heur_sol_count == 0) return 0;
            next = kClosing;
        }
    }
    if (next == kResolve) {
        const double prune = parts ? b->parts.part_prune[b->parts.cur_part] : b->prune_obj;
        if (nd_of(b, nd).bound >= prune) {
            node_fathom_dead(nd, b);
            *resolve = 0;
            if (b->heur_sol_count == 0) return 0;
            next = kClosing;
        } else {
            ++b->node_count;
            b->top_sol_loaded = 2;
            if (!b->nonlinear) {
                if (nd == b->top_node && nd_of(b, nd).basis >= 0)
                    node_dec_usebasic(&b->basic_pool, nd_of(b, nd).basis);
                int cut_away = 0;
                bnb_rec_cost_fixing_ini(b, 1, &cut_away);
                if (cut_away) {
                    *resolve = 0;
                    return 0;
                }
                /* the basis stored for the node has no other user: its
                 * slot goes back to the pool */
                const int slot = nd_of(b, nd).basis;
                if (slot >= 0 && node_usebasic(&b->basic_pool, slot) <= 0) node_make_basic_free(&b->basic_pool, slot);
            }
            nd_of(b, nd).flags &= static_cast<uint8_t>(~NODE_CLOSED);
            nd_of(b, nd).basis = -1;
            *resolve = 1;
            return 0;
        }
    }
    if (next == kClosing) {
        bnb_prune_treebds(b);
        b->heur_sol_count = 0;
        double gap = 0, left = -1;
        bnb_check_approx_opt(b, &gap, &left);
        if (bnb_restart_available(b) && !parts && b->short_int_cols == 0 && b->pool_count <= 1 && gap > 0.0005 &&
            b->ipdata.nint + b->ipdata.nint_removed < 2 * b->top_change_count && b->top_change_count >= 51 &&
            b->node_count <= 999 && b->node_lp.lp_count_node <= 999 && allow_restart)
            *restart_req = 1;
    }
    return 0;
}
