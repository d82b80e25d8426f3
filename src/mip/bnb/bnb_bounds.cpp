/* Optimality tests, the global bound and pruning of the search. */
#include "mip/bnb/bnb_bounds.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "env/memory.h"
#include "mip/bnb/bnb_calls.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "mip/nodes/heap.h"
#include "mip/nodes/node_tree.h"
#include "model/model.h"

namespace {

/* Trace line counters, shared by every search of the process. */
std::atomic<int> g_opt_traces{0};
std::atomic<int> g_aopt_traces{0};
std::atomic<int> g_bound_traces{0};
#if defined(KORVA_TEST_HOOKS)
std::atomic<double> g_clock_offset{0.0};
#endif

double sense_of(const bnb *b) { return b->lpdata.objsense < 0 ? -1.0 : 1.0; }

bool has_incumbent(const bnb *b) { return b->search_status >= 3 && b->search_status <= 5; }

bool traced(const bnb *b) { return (b->print_level & 0x40) != 0 && b->model; }

/* The bound reported to the caller. */
double reported_bound(const bnb *b)
{
    if (b->outer_bound_mode == 1) return b->outer_bound;
    if (b->outer_bound_mode >= 2) return std::max(b->global_bound, b->outer_bound);
    return b->global_bound;
}

/* The incumbent capped by the cutoff (model sense); without an incumbent
 * the cutoff's reference. */
double capped_incumbent(const bnb *b)
{
    const double s = sense_of(b);
    const int use = b->strat.use_cutoff_obj;
    if (!has_incumbent(b)) {
        if (use == 1) return s * 1e30;
        if (use >= 2) return b->strat.cutoff_obj;
        return b->best_obj;
    }
    double v = s * b->best_obj;
    if (use) v = std::min(v, s * b->strat.cutoff_obj);
    return s * v;
}

double model_dpar(const bnb *b, int id, double fallback)
{
    double v = fallback;
    if (b->model) KXgetModelDouParameter(b->model, id, &v);
    return v;
}

/* Smallest bound of the open nodes of a heap (its delay pool included). */
double heap_min_bound(const heap &h, const node_pool &pool)
{
    double m = 1e30;
    for (int k = 0; k < h.count; ++k) m = std::min(m, pool.nodes[h.items[k]].bound);
    for (int k = 0; k < h.delay_len; ++k) m = std::min(m, pool.nodes[h.delay[k].node].bound);
    return m;
}

double lists_min_bound(const bnb *b)
{
    double m = 1e30;
    for (int k = 0; k < b->n_child; ++k) m = std::min(m, b->node_pool.nodes[b->child_list[k]].bound);
    for (int k = 0; k < b->n_delay; ++k) m = std::min(m, b->node_pool.nodes[b->delay_list[k]].bound);
    return m;
}

/* Prune collector: nodes are gathered in a buffer of int_work's length
 * (node_fathom uses int_work as its own stack) and fathomed in batches. */
struct Pruner {
    bnb *b;
    heap *h;
    double threshold, cutoff, offset;
    bool use_cutoff;
    int *buf = nullptr;
    int local[64];
    int cap = 64, len = 0;

    Pruner(bnb *bb, heap *hh, double thr, double off) : b(bb), h(hh), threshold(thr), offset(off)
    {
        use_cutoff = b->strat.use_cutoff_obj != 0;
        cutoff = sense_of(b) * b->strat.cutoff_obj;
        const int want = std::max(b->int_work_len, 8); /* room for both lists */
        if (KX_CALLOC(IntMalloc, buf, want) == 0) cap = want;
        else buf = local;
    }
    ~Pruner()
    {
        if (buf != local) KXI_Free(&buf);
    }
    bool prunable(int nd)
    {
        const double bd = b->node_pool.nodes[nd].bound;
        if (bd >= threshold) return true;
        if (use_cutoff && offset + bd > cutoff) {
            ++b->cutoff_pruned;
            return true;
        }
        return false;
    }
    /* node_fathom_dead takes each node out of its heap or list and the
     * open count. */
    void flush()
    {
        for (int k = 0; k < len; ++k) node_fathom_dead(buf[k], b);
        len = 0;
    }
    /* The lists first, then the heap and its delay
     * pool, restarting the scan after every full batch. */
    double run()
    {
        const auto sweep = [this](const int32_t *list, int32_t n) {
            for (int k = 0; k < n; ++k)
                if (prunable(list[k])) buf[len++] = list[k];
        };
        sweep(b->child_list, b->n_child);
        sweep(b->delay_list, b->n_delay);
        flush();
        for (bool again = true; again;) {
            again = false;
            for (int k = 0; k < h->count && !again; ++k)
                if (prunable(h->items[k])) {
                    buf[len++] = h->items[k];
                    if (len == cap) flush(), again = true;
                }
            for (int k = 0; k < h->delay_len && !again; ++k)
                if (prunable(h->delay[k].node)) {
                    buf[len++] = h->delay[k].node;
                    if (len == cap) flush(), again = true;
                }
        }
        flush();
        return std::min(heap_min_bound(*h, b->node_pool), lists_min_bound(b));
    }
};

double part_offset(const bnb *b, int except)
{
    const double s = sense_of(b);
    double o = s * (b->lpdata.objconst + b->parts.part_fixed_obj);
    for (int k = 0; k < b->parts.n_parts; ++k)
        if (k != except) o += b->parts.part_bound[k];
    return o;
}

void cap_part(bnb *b, int k)
{
    const bnb_parts &p = b->parts;
    if (p.part_status[k] == 3 || p.part_status[k] == 4)
        p.part_bound[k] = std::min(p.part_bound[k], sense_of(b) * p.part_best[k]);
}

}  // namespace

double bnb_seconds_since(const lt_time &since)
{
    lt_time now = lt_get_cputime();
    double s = lt_get_dsec(lt_diff_time(&now, &since));
#if defined(KORVA_TEST_HOOKS)
    s += g_clock_offset.load();
#endif
    return s;
}

#if defined(KORVA_TEST_HOOKS)
extern "C" void kxi_test_advance_bnb_clock(double seconds)
{
    if (seconds == 0) g_clock_offset.store(0);
    else g_clock_offset.store(g_clock_offset.load() + seconds);
}
#endif

double bnb_rel_gap(double v, double bd, double s)
{
    if (bd >= s * v) return 0.0;
    double g = std::fabs(v - s * bd);
    const double scale = std::max(std::fabs(v), std::fabs(bd));
    if (scale > 1) g /= scale;
    return g;
}

int bnb_check_if_opt(bnb *b)
{
    const double rel = model_dpar(b, KX_DPARAM_MIP_RELOPTTOL, b->tol.rel_opt_tol);
    const double abs_tol = model_dpar(b, KX_DPARAM_MIP_ABSOPTTOL, b->tol.abs_opt_tol);
    const double s = sense_of(b);
    int ans = 0;
    if (b->search_status == 3 || b->strat.use_cutoff_obj) {
        const double rb = reported_bound(b);
        const double r1 = capped_incumbent(b);
        const double r2 = b->sub_mode >= 2 ? b->outer_best_obj : (has_incumbent(b) ? b->best_obj : r1);
        const double g1 = bnb_rel_gap(r1, b->global_bound, s);
        const double g2 = bnb_rel_gap(r2, rb, s);
        if (g2 <= rel || g1 < rel) ans = 1;
        else if (abs_tol > 0 && b->search_status == 3 && b->best_obj < 1e30 &&
                 std::fabs(rb - s * b->best_obj) <= abs_tol)
            ans = 1;
    }
    if (traced(b))
        KXlogmod(b->model, 1, "\nChecked exact opt. k12:%d, retval:%d, global_bound=%e, best_obj=%e ",
                 ++g_opt_traces, ans, b->global_bound, b->best_obj);
    return ans;
}

int bnb_check_approx_opt(bnb *b, double *gap, double *time_left)
{
    *gap = 1e30;
    *time_left = -1;
    const double s = sense_of(b);
    int ans = 0;
    /* an objective value passed in from outside (no point comes with it) */
    if (const MIPSolution *rec = b->model ? b->model->mipsol : nullptr;
        rec && rec->insObjStatus == 5 && s * rec->insObjValue < b->prune_obj) {
        const double v = rec->insObjValue, h = s * v;
        b->best_obj = v;
        if (std::fabs(v) < 1e8) {
            double p = std::min({h - (std::min(std::fabs(v), std::fabs(b->global_bound)) + 1) *
                                         std::min(1e-10, b->tol.rel_opt_tol),
                                 h - b->prune_step + 1e-5 * std::fabs(v), b->prune_obj});
            if (b->tol.min_abs_obj_step > b->prune_step) p = std::max(p, h - 0.9999 * b->tol.min_abs_obj_step);
            b->prune_obj = p;
        } else {
            b->prune_obj = h;
        }
    }
    if ((has_incumbent(b) || b->strat.use_cutoff_obj == 2) && b->sub_mode != 1) {
        const double rb = reported_bound(b);
        const double r1 = capped_incumbent(b);
        const double r2 = b->sub_mode >= 2 ? b->outer_best_obj : r1;
        const double g1 = bnb_rel_gap(r1, b->global_bound, s);
        *gap = bnb_rel_gap(r2, rb, s);
        const bnb_limits &l = b->lim;
        const MIPSolution *rec = b->model ? b->model->mipsol : nullptr;
        if (l.aopt_time_limit < 0 && l.aopt_time_limit2 < 0) {
            ans = bnb_check_if_opt(b);
        } else {
            bool done = false;
            if (l.aopt_time_limit > -1 && *gap < b->tol.per_opt_tol) {
                const double t = l.aopt_time_limit - bnb_seconds_since(l.start_time);
                if (t <= 0) {
                    *time_left = 0;
                    ans = 1, done = true;
                } else {
                    *time_left = t;
                }
            }
            if (!done && bnb_check_if_opt(b)) ans = 1, done = true;
            if (!done && l.aopt_time_limit2 >= 0 && g1 < b->aopt_gap2) {
                const double rel = model_dpar(b, KX_DPARAM_MIP_RELOPTTOL, b->tol.rel_opt_tol);
                const bool enough = b->node_count > 500 || (b->node_count > 50 && 3 * rel > b->aopt_gap2);
                const bool nonconvex_gap = b->nonlinear && !b->lpdata.nlp_convex &&
                                           b->prune_obj <= b->global_bound - (std::fabs(b->global_bound) + 1) * 1e-4;
                if (enough && !nonconvex_gap && bnb_seconds_since(l.start_time) >= l.aopt_time_limit2)
                    ans = 2, done = true;
            }
            if (!done && b->tol.obj_threshold > -1e30 && rec && rec->MIPstatus == 5 &&
                s * rec->mip_obj - s * b->tol.obj_threshold <= b->tol.rel_opt_tol)
                ans = 2, done = true;
            if (!done && l.lsol_time_limit >= 0 && b->lsol_state > 0 &&
                bnb_seconds_since(b->last_sol_time) >= l.lsol_time_limit)
                ans = 3;
        }
    }
    if (traced(b))
        KXlogmod(b->model, 1, "\nChecked apprx opt. k12:%d, retval:%d, global_bound=%e, prune_obj=%e ",
                 ++g_aopt_traces, ans, b->global_bound, b->prune_obj);
    return ans;
}

int bnb_update_global_bound(bnb *b, const double *x, const double *, int add_objcut, int force, int where,
                            double new_bound, double time_allowance)
{
    const double s = sense_of(b);
    bnb_parts &p = b->parts;
    if (x && p.n_parts > 0 && p.part_bound) {
        for (int k = 0; k < p.n_parts; ++k) {
            if (p.cur_part != -1 && k != p.cur_part) continue;
            double t = 0;
            for (int q = k ? p.part_end[k - 1] : 0; q < p.part_end[k]; ++q) {
                const int j = p.part_cols[q];
                t += b->model->obj_coef[j] * x[j];
            }
            p.part_bound[k] = std::max(s * t, p.part_bound[k]);
            if (p.part_status[k] == 4) p.part_bound[k] = s * p.part_best[k];
            else if (p.part_status[k] == 3) p.part_bound[k] = std::min(p.part_bound[k], s * p.part_best[k]);
            if (traced(b))
                KXlogmod(b->model, 1, "\nUpdating global bound IPT[%d]=%u objval=%e globalbound=%e ", k,
                         static_cast<unsigned>(p.part_status[k]), t, p.part_bound[k]);
        }
    }
    if (new_bound == b->global_bound && !force) return 0;
    b->global_bound = new_bound;
    if (b->outer_bound_mode && b->search_status == 3) {
        const double ob = b->outer_bound_mode >= 2 ? std::max(b->outer_bound, new_bound) : b->outer_bound;
        if (s * b->best_obj < ob) b->global_bound = s * b->best_obj;
    }
    if (traced(b))
        KXlogmod(b->model, 1, "\nUpdating GLOBAL_BOUND, k12:%d, MIN(max_global_bound=%e,global_bound=%e)=%e, where:%d",
                 ++g_bound_traces, b->max_global_bound, b->global_bound,
                 std::min(b->max_global_bound, b->global_bound), where);
    b->global_bound = std::min(b->max_global_bound, b->global_bound);

    double gap = 0, time_left = -1;
    bnb_check_approx_opt(b, &gap, &time_left);
    const auto publish = [b](KXmodel m, bool branches) {
        MIPSolution *rec = m ? m->mipsol : nullptr;
        if (!rec) return;
        rec->lp_count = b->LP_count;
        rec->sim_iter = b->sim_iter_count;
        rec->bar_iter = b->ipm_iter_count;
        rec->nlp_iter = b->nlp_iter_count;
        rec->active_nodes = b->outer_node_count + b->node_count;
        if (branches) rec->branch_count = b->Branch_count;
    };
    if (b->model && b->model->mipsol) b->model->mipsol->aopt_time_to_stop = time_left;
    publish(b->model, false);
    bnb_set_bestbound(b, s * b->global_bound);

    KXmodel user = b->orig_model ? b->orig_model : b->model;
    int rc = 0;
    if (user) {
        publish(user, true);
        const int r = bnb_timelapsed(user, b->lim.start_time, force ? 11 : 9, 1, time_allowance);
        rc = r < 0 ? KXERR_USER_INTERRUPT : (r > 0 ? KXERR_TIME_LIMIT : 0);
    }
    if (add_objcut) bnb_add_objcut(b);
    return rc;
}

void update_globalbound(bnb *b)
{
    double m = 1e30;
    bnb_parts &p = b->parts;
    if (p.n_parts > 0 && p.part_trees) {
        m = part_offset(b, -1) - [&] {
            double t = 0;
            for (int k = 0; k < p.n_parts; ++k) t += p.part_bound[k];
            return t;
        }();
        for (int k = 0; k < p.n_parts; ++k) {
            double mk = heap_min_bound(p.part_trees[k], b->node_pool);
            if (k == p.cur_part) mk = std::min(mk, lists_min_bound(b));
            if (p.part_bound[k] < mk && mk < 1e30) {
                p.part_bound[k] = mk;
                cap_part(b, k);
            }
            m += p.part_bound[k];
        }
    } else {
        m = std::min(heap_min_bound(b->node_heap, b->node_pool), lists_min_bound(b));
    }
    if (m >= 1e30) return;
    bnb_update_global_bound(b, nullptr, nullptr, 1, 0, 4, std::max(m, b->global_bound), -1.0);
}

void bnb_prune_treebds(bnb *b)
{
    bnb_parts &p = b->parts;
    if (p.n_parts > 0 && p.part_trees && p.cur_part >= 0) {
        const int k = p.cur_part;
        Pruner pr(b, &p.part_trees[k], p.part_prune[k], part_offset(b, k));
        const double m = std::min(pr.run(), b->loop_bound);
        if (m >= 1e30) return;
        p.part_bound[k] = std::max(m, p.part_bound[k]);
        cap_part(b, k);
        update_globalbound(b);
        return;
    }
    Pruner pr(b, &b->node_heap, b->prune_obj, 0.0);
    const double m = std::min(pr.run(), b->loop_bound);
    if (m >= 1e30) return;
    if (b->nonlinear) {
        b->global_bound = m;
        return;
    }
    bnb_update_global_bound(b, nullptr, nullptr, 0, 0, 5, std::max(b->global_bound, m), -1.0);
}

double cal_tree_obj(bnb *b, const double *x)
{
    const bnb_parts &p = b->parts;
    if (p.n_parts <= 0 || !p.part_end) return 0.0;
    const int k = p.cur_part < 0 ? 0 : p.cur_part;
    double t = 0;
    for (int q = k ? p.part_end[k - 1] : 0; q < p.part_end[k]; ++q) t += b->model->obj_coef[p.part_cols[q]] * x[p.part_cols[q]];
    return t;
}
