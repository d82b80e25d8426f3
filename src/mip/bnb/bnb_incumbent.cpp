/* Installation of candidate integer points and the MIP solution pool. */
#include "mip/bnb/bnb_incumbent.h"
#include "presolve/postsolve/poststack.h"
#include "mip/bnb/node_log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "env/memory.h"
#include "mip/bnb/bnb_bounds.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "mip/data/ipdata.h"
#include "mip/nodes/node_tree.h"
#include "model/in_use.h"
#include "model/model.h"

namespace {

double sense_of(const bnb *b) { return b->lpdata.objsense < 0 ? -1.0 : 1.0; }

int round_for_pool(double v)
{
    const double a = std::fabs(v);
    double i = std::floor(a);
    if (i > a + 0.5) i -= 1;
    else if (i < a - 0.5) i += 1;
    if (i > 2147483646.0) i = 2147483646.0;
    return v < -0.5 ? -static_cast<int>(i) : static_cast<int>(i);
}

/* The new pruning threshold after an incumbent of objval. */
void set_prune_obj(bnb *b, double objval)
{
    const double s = sense_of(b);
    double inc = s * objval;
    if (b->strat.use_cutoff_obj) inc = std::min(inc, s * b->strat.cutoff_obj);
    const double v = s * inc;
    if (std::fabs(v) >= 1e8) {
        b->prune_obj = std::min(inc, b->prune_obj);
        return;
    }
    const double rel = b->tol.rel_opt_tol;
    double p = std::min({inc - (std::min(std::fabs(v), std::fabs(b->global_bound)) + 1) * std::min(1e-10, rel),
                         inc - b->prune_step + 1e-5 * std::fabs(v), b->prune_obj});
    if (b->tol.min_abs_obj_step > b->prune_step) p = std::max(p, inc - 0.9999 * b->tol.min_abs_obj_step);
    if (b->prune_step > 0 && b->obj_step > 0) {
        const double c = b->lpdata.objconst;
        const double q = (v - c) / b->obj_step;
        const double k = q > 0 ? std::trunc(q + 0.5) : std::trunc(q - b->tol.int_tol);
        if (k != q)
            p = std::min(inc - (1 + std::fabs(v)) * rel, s * (c + b->obj_step * k) - b->prune_step + 1e-5 * std::fabs(v));
    }
    b->prune_obj = p;
}

/* The point the user's callback sees: x itself, or, when the search runs
 * on a presolved model, x replayed through the postsolve stack into a new
 * vector of the user's length (*owned, freed by the caller). */
int user_point(bnb *b, const double *x, const double **out, double **owned)
{
    *owned = nullptr;
    *out = x;
    if (!b->pre_stack) return 0;
    const KXmodel user = b->orig_model ? b->orig_model : b->model;
    const int64_t len = std::max<int64_t>({int64_t{user->n_vars}, int64_t{b->model->n_vars}, 1});
    if (KX_CALLOC(DoubleCalloc, *owned, len + 1)) return KXERR_OUT_OF_MEMORY;
    int err = 0;
    mip_undo_pre_stack(b->pre_stack, nullptr, *owned, x, &err);
    if (err) {
        KXI_Free(owned);
        return err;
    }
    *out = *owned;
    return 0;
}

/* The user's record shows the new incumbent before the user's callback
 * runs, as it does when the search works on the user's model itself: the
 * point (ux, the user's columns), its objective, status 5 and the search's
 * bound and counters, so that what the callback reads agrees with what it
 * was passed. */
void show_on_user_record(const bnb *b, KXmodel user, const double *ux)
{
    MIPSolution *um = user->mipsol;
    const MIPSolution *rm = b->model->mipsol;
    if (!um || user == b->model || !um->x || um->x_len < user->n_vars) return;
    std::memcpy(um->x, ux, sizeof(double) * static_cast<size_t>(user->n_vars));
    um->mip_obj = b->best_obj;
    um->MIPstatus = 5;
    if (!rm) return;
    um->best_bound = rm->best_bound;
    um->time_to_best = rm->time_to_best;
    um->aopt_time_to_stop = rm->aopt_time_to_stop;
    um->lp_count = rm->lp_count;
    um->branch_count = rm->branch_count;
    um->active_nodes = rm->active_nodes;
    um->sim_iter = rm->sim_iter;
    um->bar_iter = rm->bar_iter;
    um->nlp_iter = rm->nlp_iter;
}

int open_nodes(const bnb *b)
{
    int n = b->node_heap.count + b->node_heap.delay_len;
    for (int k = 0; b->parts.part_trees && k < b->parts.n_parts; ++k)
        n += b->parts.part_trees[k].count + b->parts.part_trees[k].delay_len;
    return n;
}

}  // namespace

int bnb_candidate_feasible(bnb *b, const double *x)
{
    KXmodel model = b->model;
    double ftol = b->tol.feas_tol;
    double mtol = 0;
    if (KXgetModelDouParameter(model, KX_DPARAM_SOLVER_FEASTOL, &mtol) == 0) ftol = std::max(ftol, mtol);
    const int n = model->n_vars, m = model->n_cons;
    for (int j = 0; j < n; ++j) {
        const double l = model->lower[j], u = model->upper[j];
        if (l > -1e30 && x[j] < l - 10 * ftol * (1 + std::fabs(l))) return 0;
        if (u < 1e30 && x[j] > u + 10 * ftol * (1 + std::fabs(u))) return 0;
    }
    std::vector<double> act(static_cast<size_t>(m), 0.0);
    for (int j = 0; j < n; ++j)
        for (int q = model->col_beg[j]; q < model->col_beg[j] + model->col_len[j]; ++q)
            act[model->row_ndx[q]] += model->coef[q] * x[j];
    for (int i = 0; i < m; ++i) {
        const double r = model->rhs[i], t = 10 * ftol * (1 + std::fabs(r));
        const char c = model->con_type[i];
        if ((c == 'E' || c == 'L') && act[i] > r + t) return 0;
        if ((c == 'E' || c == 'G') && act[i] < r - t) return 0;
    }
    return ipdata_is_x_int(&b->ipdata, x, nullptr, b->tol.int_tol, b->tol.rel_int_tol) ? 1 : 0;
}

int bnb_store_mip_sol_pool(bnb *b, const double *x, double objval)
{
    const int nint = b->ipdata.nint;
    if (nint == 0) return 0;
    if (b->pool_vals && b->pool_nint != nint) {
        /* the integer list was compressed: the stored points are indexed by
         * the old positions, so the pool starts again */
        KXI_Free(&b->pool_vals);
        KXI_Free(&b->pool_flags);
        KXI_Free(&b->pool_cand);
        KXI_Free(&b->pool_obj);
        b->pool_count = 0;
    }
    if (!b->pool_vals) {
        const int cap = std::max(b->strat.max_sol_storage, 1);
        const int64_t ints = (int64_t{nint} + 3) * cap + nint + cap;
        /* the flags are bytes: allocated as chars, kept as uint8_t */
        char *flags = nullptr;
        const bool failed =
            KX_CALLOC(IntCalloc, b->pool_vals, ints) || KX_CALLOC(CharCalloc, flags, int64_t{cap} * nint + 1);
        b->pool_flags = reinterpret_cast<uint8_t *>(flags);
        if (failed || KX_CALLOC(IntCalloc, b->pool_cand, nint + 1) || KX_CALLOC(DoubleCalloc, b->pool_obj, cap + 1)) {
            KXI_Free(&b->pool_vals);
            KXI_Free(&b->pool_flags);
            KXI_Free(&b->pool_cand);
            KXI_Free(&b->pool_obj);
            return KXERR_OUT_OF_MEMORY;
        }
        b->pool_cap = cap;
        b->pool_nint = nint;
        b->pool_count = 0;
        b->pool_work = b->pool_vals + int64_t{cap} * nint;
        b->pool_uses = b->pool_work + nint;
        b->pool_aux = b->pool_uses + cap;
        b->pool_order = b->pool_aux + cap;
    }
    const int ni = b->pool_nint, cap = b->pool_cap;
    for (int k = 0; k < ni; ++k) b->pool_cand[k] = round_for_pool(x[b->ipdata.intcol[k]]);
    const auto slot_vals = [b, ni](int t) { return b->pool_vals + int64_t{t} * ni; };
    const auto to_front = [b](int t) {
        int pos = 0;
        while (pos < b->pool_count && b->pool_order[pos] != t) ++pos;
        if (pos == b->pool_count) pos = std::min(b->pool_count, b->pool_cap - 1);
        for (; pos > 0; --pos) b->pool_order[pos] = b->pool_order[pos - 1];
        b->pool_order[0] = t;
    };
    const double s = sense_of(b);
    int similar = -1, sim_diff = INT32_MAX, worst = -1;
    for (int t = 0; t < b->pool_count; ++t) {
        const int32_t *v = slot_vals(t);
        const uint8_t *f = b->pool_flags + int64_t{t} * ni;
        int diff = 0;
        for (int k = 0; k < ni; ++k)
            if (!f[k] && v[k] != b->pool_cand[k]) ++diff;
        if (diff == 0) {
            b->pool_obj[t] = objval;
            return 0;
        }
        if (diff < sim_diff || (diff == sim_diff && s * b->pool_obj[t] > s * b->pool_obj[similar]))
            similar = t, sim_diff = diff;
        if (worst < 0 || s * b->pool_obj[t] > s * b->pool_obj[worst]) worst = t;
    }
    if (b->pool_count < cap) {
        const int t = b->pool_count;
        std::memcpy(slot_vals(t), b->pool_cand, sizeof(int32_t) * ni);
        b->pool_obj[t] = objval;
        b->pool_uses[t] = 0;
        ++b->pool_count;
        to_front(t);
        return 0;
    }
    const int limit = ni <= 99 ? 1 : (ni >= 2600 ? 25 : ni / 100);
    const int victim = sim_diff <= limit ? similar : worst;
    int32_t *v = slot_vals(victim);
    if (victim == similar && sim_diff <= limit) {
        uint8_t *f = b->pool_flags + int64_t{victim} * ni;
        for (int k = 0; k < ni; ++k) {
            const int j = b->ipdata.intcol[k];
            const bool binary = b->col_lb && b->col_lb[j] == 0.0 && b->col_ub[j] == 1.0;
            f[k] = ((v[k] != b->pool_cand[k]) || f[k]) && binary ? 1 : 0;
        }
    }
    std::memcpy(v, b->pool_cand, sizeof(int32_t) * ni);
    b->pool_obj[victim] = objval;
    b->pool_uses[victim] = 0;
    to_front(victim);
    return 0;
}

int bnb_update_ipsol(bnb *b, const double *x, int node, int print, int fix, int fix_mode, double objval,
                     double time_allowance, int *err, int where)
{
    const double s = sense_of(b);
    /* a tiny objective is read as the global bound, in the model's sense */
    if (std::fabs(objval) < 1e-10) objval = s * std::max(s * objval, b->global_bound);
    *err = 0;
    if (where >= 100) where -= 100;
    else if (where <= -101) where += 100;

    KXmodel model = b->model;
    MIPSolution *rec = model->mipsol;
    bool accept = (b->search_status == 0 || s * b->best_obj - (std::fabs(b->best_obj) + 1) * 1e-10 > s * objval) &&
                  (b->strat.use_cutoff_obj == 0 || std::min(s * b->strat.cutoff_obj, b->prune_obj) >= s * objval);
    bool infeasible = false;
    if (accept && !bnb_candidate_feasible(b, x)) {
        accept = false;
        infeasible = true;
        if (b->print_level > 6 || (b->print_level & 0x40))
            KXlogmod(model, 1, "\nCandidate point of finder %d rejected: not feasible", where);
    }
    int result = 0;
    if (!accept) {
        if (node >= 0 && !infeasible) {
            node_fathom_dead(node, b);
            bnb_prune_treebds(b);
        }
    } else {
        b->lsol_state = 1;
        b->last_sol_time = lt_get_cputime();
        const bool counted_dist = b->parts.n_parts == 0 && b->node_heap.delay_len > 0 && b->search_status == 3;
        b->best_obj = objval;
        set_prune_obj(b, objval);
        const int n = model->n_vars;
        if (rec) {
            rec->mip_obj = objval;
            rec->time_to_best = bnb_seconds_since(b->lim.start_time);
            rec->MIPstatus = 5;
            if (rec->x && rec->x_len >= n) {
                if (counted_dist)
                    for (int k = 0; k < b->ipdata.nint; ++k) {
                        const int j = b->ipdata.intcol[k];
                        b->sol_dist_sum += std::trunc(std::fabs(rec->x[j] - x[j]) + 0.5);
                    }
                std::memcpy(rec->x, x, sizeof(double) * n);
            }
        }
        if (b->search_status == 0) b->search_status = 3;
        if (b->strat.max_sol_storage > 1) bnb_store_mip_sol_pool(b, x, b->best_obj);

        double gap = 0, left = -1;
        bnb_check_approx_opt(b, &gap, &left);
        if (rec) {
            rec->aopt_time_to_stop = left;
            rec->lp_count = b->LP_count;
            rec->branch_count = b->Branch_count;
            rec->active_nodes = b->outer_node_count + b->node_count;
            rec->sim_iter = b->sim_iter_count;
            rec->bar_iter = b->ipm_iter_count;
            rec->nlp_iter = b->nlp_iter_count;
        }
        double rb = b->global_bound;
        if (b->outer_bound_mode == 1) rb = b->outer_bound;
        else if (b->outer_bound_mode >= 2) rb = std::max(rb, b->outer_bound);
        bnb_set_bestbound(b, rb * s);

        if (b->mip_callback) {
            if (b->sub_mode == 0) {
                const double *ux = nullptr;
                double *owned = nullptr;
                if (int rc = user_point(b, x, &ux, &owned)) {
                    *err = rc;
                } else {
                    /* the callback is the user's: it sees the user's model */
                    const KXmodel cm = b->pre_stack && b->orig_model ? b->orig_model : model;
                    show_on_user_record(b, cm, ux);
                    auto fn = reinterpret_cast<KXsolutionFunc>(b->mip_callback);
                    kxi_model_mark_callback(cm, 1);
                    const int r = fn(cm, b->mip_callback_data, b->best_obj, ux);
                    kxi_model_mark_callback(cm, -1);
                    if (r != 0) *err = KXERR_USER_INTERRUPT;
                }
                KXI_Free(&owned);
            }
            if (*err == 0) {
                const int r = bnb_timelapsed(model, b->lim.start_time, 5, 1, time_allowance);
                if (r < 0) *err = KXERR_USER_INTERRUPT;
                else if (r > 0) *err = KXERR_TIME_LIMIT;
            }
        }
        if (print && *err == 0) *err = print_banner(b, 1, where < 0 ? -where : where, -1.0);
        if (node >= 0) {
            node_fathom_dead(node, b);
            bnb_prune_treebds(b);
        } else {
            ++b->heur_sol_count;
        }
        if (fix && b->ipdata.nint > 0) result = bnb_rec_cost_fixing_ini(b, fix_mode, nullptr);
    }
    b->open_at_sol = open_nodes(b);
    b->lp_at_sol = b->LP_count;
    ++b->offered_count;
    if (b->lim.sol_limit >= 0 && b->offered_count >= b->lim.sol_limit) *err = KXERR_POOL_LIMIT;
    return result;
}
