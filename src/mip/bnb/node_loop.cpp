/* The serial node loop: select a node, rebuild its LP, solve it, hand the
 * result over, and between nodes watch limits and tolerances and switch
 * the selection rule. */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "env/memory.h"
#include "mip/bnb/bnb_bounds.h"
#include "mip/bnb/bnb_calls.h"
#include "mip/bnb/bnb_incumbent.h"
#include "mip/bnb/bnb_services.h"
#include "mip/analysis/analysis.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "mip/bnb/node_loop.h"
#include "mip/branch/branching.h"
#include "mip/tighten/tighten.h"
#include "mip/bnb/node_lp.h"
#include "mip/cuts/cut_pool.h"
#include "mip/nodes/heap.h"
#include "mip/nodes/model_calls.h"
#include "mip/nodes/modification.h"
#include "mip/nodes/node_orders.h"
#include "mip/nodes/node_tree.h"
#include "mip/nodes/solution.h"
#include "mip/util/arith.h"
#include "model/model.h"

namespace {

node &nd_of(bnb *b, int i) { return b->node_pool.nodes[i]; }

double sense_of(const bnb *b) { return b->lpdata.objsense < 0 ? -1.0 : 1.0; }

bool has_parts(const bnb *b) { return b->parts.n_parts != 0 && b->parts.part_trees; }


bool has_log(const bnb *b) { return b->model && b->model->log_func; }

void log_line(bnb *b, const char *text)
{
    if (has_log(b)) KXlogmod(b->model, 1, "%s", text);
}

bool low_level_sub(const bnb *b) { return b->is_sub_mip && b->outer_bound_mode < 2; }

bool has_incumbent(const bnb *b) { return b->search_status == 3; }

bool tree_empty(bnb *b)
{
    if (b->n_child > 0 || b->n_delay > 0) return false;
    if (has_parts(b)) {
        for (int k = 0; k < b->parts.n_parts; ++k)
            if (!heap_isEmpty(&b->parts.part_trees[k])) return false;
        return true;
    }
    return heap_isEmpty(&b->node_heap) != 0;
}

bool current_tree_empty(bnb *b)
{
    if (b->n_child > 0 || b->n_delay > 0) return false;
    return heap_isEmpty(has_parts(b) ? &b->parts.part_trees[b->parts.cur_part] : &b->node_heap) != 0;
}

/* The pruning target of the loop in the model's sense. */
double loop_target(const bnb *b)
{
    const double s = sense_of(b);
    double t = b->prune_obj - b->prune_step > b->global_bound ? s * (b->prune_obj - b->prune_step) : s * b->prune_obj;
    if (!has_incumbent(b) && b->strat.use_cutoff_obj > 0) t = b->strat.cutoff_obj;
    return t;
}

/* The search ended with the tree exhausted. */
void exhausted(bnb *b)
{
    const double s = sense_of(b);
    if (has_incumbent(b)) {
        b->search_status = 4;
        if (b->model->mipsol) {
            b->model->mipsol->MIPstatus = 1;
            bnb_set_bestbound(b, b->model->mipsol->mip_obj);
            b->global_bound = b->model->mipsol->mip_obj * s;
        }
    } else if (b->search_status != 1) {
        b->search_status = 2;
        if (b->model->mipsol) b->model->mipsol->MIPstatus = 3;
    }
    b->stop_reason = 0;
}

/* The tolerance test met: the incumbent is not proven optimal. */
void tolerance_met(bnb *b)
{
    b->stop_reason = 0;
    if (!bnb_check_if_opt(b)) b->search_status = b->search_status == 3 ? 5 : -5;
}

/* The node trace of a high print level. */
void trace_node(bnb *b, double bound_print)
{
    const node &x = nd_of(b, b->nnum);
    const double s = sense_of(b);
    const int m = b->lpdata.m;
    char line[256];
    const unsigned nn = static_cast<unsigned>(b->nnum);
    const int idx = x.mod_index;
    const unsigned ui = static_cast<unsigned>(idx);
    switch (x.mod_kind) {
    case MOD_UB:
    case MOD_LB:
        std::snprintf(line, sizeof line, "\nCurrent nnum=%6u pnum=%6d  j=%6u dir=%c bound=%e ninf=%u", nn, x.parent,
                      ui, x.mod_kind == MOD_UB ? 'U' : 'D', x.bound, static_cast<unsigned>(x.nfrac));
        break;
    case MOD_GUB_FIX: {
        const int r = ~idx;
        const bool up = r < m;
        std::snprintf(line, sizeof line, "\nCurrent nnum=%6u pnum=%6d  i=%6u dir=%c bound=%e", nn, x.parent,
                      static_cast<unsigned>(up ? r : r - m), up ? 'U' : 'D', x.bound);
        break;
    }
    case MOD_ROWTYPE:
    case MOD_CUT_LE:
    case MOD_CUT_GE:
    case MOD_CUT_EQ: {
        const char c2 = x.mod_kind == MOD_ROWTYPE ? ' ' : (x.mod_kind == MOD_CUT_LE ? 'L' : (x.mod_kind == MOD_CUT_GE ? 'G' : 'E'));
        std::snprintf(line, sizeof line, "\nCurrent nnum=%6u pnum=%6d  i=%6u dir=%c%c bound=%e", nn, x.parent, ui,
                      'C', c2, x.bound);
        break;
    }
    case MOD_COEF_GE:
    case MOD_COEF_LE:
        std::snprintf(line, sizeof line, "\nCurrent nnum=%6u pnum=%6d  i=%6u dir=%s%c bound=%e", nn, x.parent, ui,
                      "COE", x.mod_kind == MOD_COEF_GE ? 'G' : 'L', x.bound);
        break;
    default:
        std::snprintf(line, sizeof line, "\nCurrent nnum=%6u pnum=%6d  j=%6d TOP   bound=%e", nn, x.parent, -1,
                      s * b->global_bound);
        break;
    }
    (void)bound_print;
    log_line(b, line);
}

/* Whether every integer column lies within feas_tol of its integer
 * bounds at the node solution. */
bool ints_at_bounds(bnb *b)
{
    const double *x = b->node_sol.x;
    const double ft = b->tol.feas_tol;
    for (int k = 0; k < b->ipdata.nint; ++k) {
        const int j = b->ipdata.intcol[k];
        const double v = x[j];
        if (std::fabs(v - b->ipdata.ilb[k]) > ft && std::fabs(v - b->ipdata.iub[k]) > ft) return false;
    }
    return true;
}

/* Loop-local state of one call. */
/* Bounds of the columns for the part switches: the top's, and the ones
 * each part had when the search left it (the top's at first). */
struct part_bounds {
    double *block = nullptr;
    double *top_lb = nullptr, *top_ub = nullptr, *part_lb = nullptr, *part_ub = nullptr;
    int init(bnb *b)
    {
        const int n = b->lpdata.n;
        if (KX_CALLOC(DoubleCalloc, block, 4 * int64_t{n} + 1)) return KXERR_OUT_OF_MEMORY;
        top_lb = block;
        top_ub = block + n;
        part_lb = block + 2 * n;
        part_ub = block + 3 * n;
        std::copy(b->col_lb, b->col_lb + n, top_lb);
        std::copy(b->col_ub, b->col_ub + n, top_ub);
        std::copy(b->col_lb, b->col_lb + n, part_lb);
        std::copy(b->col_ub, b->col_ub + n, part_ub);
        return 0;
    }
    ~part_bounds() { KXI_Free(&block); }
};

struct loop_state {
    int node_sel_mode = 0;
    int log_freq = 200;
    int restart_sel = 1;
    int iter = 0;
    int check_limit = 100000;
    double w25 = 0.25, w001 = 0.001;
    double best_seen = 0;
    int frac_trend = -1;
    int nb_count = 0;
    /* switch record */
    int lp0 = 0, nr = 0;
    double r = 0;
    int smallest = -1, calls = 0, switch_count = 0, probe_size = 0, toggle = 0;
    double gap_rec = 0.1;
    int lp_last_switch = 0, branch_last_switch = 0;
    int restart_req = 0;
    /* improve-bound schedule */
    int ib_k = 0, ib_nl = 0, ib_ll = 0;
    lt_time ib_time{};
    int polish_idle = 0;
    bool reopt_done = false;
};

/* Whole seconds since a run-clock stamp. */
long whole_seconds(const lt_time &t) { return static_cast<long>(std::floor(bnb_seconds_since(t))); }

/* The occasional heuristics between nodes: polishing, or the top round by
 * the improve-bound schedule.  0 or the code that ends the search. */
int occasional_heuristics(bnb *b, loop_state &st, int top, double g)
{
    const bool lowsub = low_level_sub(b);
    if (g > 1e-5 && b->pool_count >= 2 && b->strat.polish_num_branch_next >= 1 &&
        b->Branch_count > std::max(b->strat.polish_num_branch_next, 10) + b->polish_mark && !lowsub) {
        int found = 0, ran = 0;
        const int rc = bnb_try_get_better_bound_ip_polish(b, &found, &ran, st.polish_idle);
        st.polish_idle = found ? 0 : st.polish_idle + 1;
        b->polish_mark = b->Branch_count;
        return rc == KXERR_USER_INTERRUPT ? rc : 0;
    }
    const int nc = b->node_count, k = st.ib_k;
    const long e = whole_seconds(st.ib_time);
    const double T = 100.0 * b->node_lp.switch_ref_time;
    const bool inc = b->search_status == 3 || b->strat.use_cutoff_obj == 2;
    if (!(k == 0 || nc > st.ib_nl + 5000 || (nc > 15000 && b->LP_count > st.ib_ll + 50000))) return 0;
    if (inc) {
        const bool any = b->LP_count > st.lp0 + 5000 || g > 0.1 || k == 0;
        if (any && nc + 499 < st.nr && nc <= 5000) return 0;
        if (!any && (nc <= 5000 || b->LP_count <= b->lp_at_sol + 10000)) return 0;
    }
    if (b->strat.heu_level <= 2) return 0;
    /* rule 5 runs, rule 6 runs only far enough into the search, rule 7
     * asks for a larger tree since the last call */
    int rule;
    if (lowsub || (b->search_status == 3 && g <= 0.005 && (g <= 1e-4 || nc <= 10000))) {
        if (k == 1 && g > 5e-4)
            rule = 6;
        else if (k == 0 && b->is_sub_mip > 0 && b->outer_bound_mode > 1 && nc > 5000 && g > 5e-4)
            rule = 5;
        else
            return 0;
    } else {
        rule = k == 0 ? 5 : 6;
    }
    bool run = false;
    if (rule == 5) {
        const bool mode2 = (b->strat.general_mode & 2) != 0;
        const double L0 = 0.5 * b->lim.time_limit + 8;
        if (!mode2) {
            const double H = T >= 200 ? T / 2 : 100;
            const double L = H < L0 ? (T >= 1202 ? 600 : H) : (L0 > 600 ? 600 : L0);
            if (e > L) {
                if (b->nnum == -1) {
                    rule = 6;
                } else if (nc <= 1500) {
                    if (b->LP_count > 999) return 0;
                    if (e <= (T >= 1200 ? T / 2 : 600)) rule = 6;
                    else run = true;
                } else {
                    run = true;
                }
            }
        }
        if (!run && rule == 5) {
            if (nc <= 3000)
                rule = 7;
            else if (b->search_status == 3 || b->nnum == -1)
                rule = 6;
            else
                run = true;
        }
    }
    if (!run && rule == 6) {
        if (nc > 10000) {
            if (!(b->strat.general_mode & 2)) {
                const double L0 = 0.5 * b->lim.time_limit + 8;
                const double Tp = T >= 600 ? T : 600;
                const double Lp = Tp < L0 ? (T >= 1201 ? 1200 : Tp) : (L0 > 1200 ? 1200 : L0);
                if (e > Lp) run = true;
            }
            if (b->LP_count > 50000 || k == 0) run = true;
        }
        if (!run) rule = 7;
    }
    if (!run && rule == 7) run = nc > st.ib_nl + 4999 && !lowsub;
    if (!run) return 0;
    int found = 0;
    const int boost = b->LP_count < 500 && bnb_seconds_since(st.ib_time) > 600.99 ? 1 : 0;
    const int rc = bnb_try_get_better_bound_ip_sol2(b, &found, boost);
    st.ib_ll = b->LP_count;
    st.ib_nl = std::max(st.ib_nl, nc);
    st.ib_k += found ? 1 : 2;
    st.ib_time = lt_get_cputime();
    if (rc == KXERR_USER_INTERRUPT) return rc;
    if (found && top && st.ib_k == 1 && !has_parts(b) && b->pool_count <= 1 && b->short_int_cols == 0 &&
        b->ipdata.nint + b->ipdata.nint_removed < 4 * b->top_change_count &&
        ((nc < 2000 && b->node_lp.lp_count_node < 5000) || nc > 10000) && bnb_restart_available(b))
        st.restart_req = 1;
    return 0;
}

/* One node: the inner loop of solves while the result handling asks for
 * the same node again.  Returns a code; *finish 1 ends the search (code
 * 0 then: exhausted or tolerance met). */
int process_node(bnb *b, loop_state &st, int top, double time_limit, int fathom_at, bool branch_check,
                 double local_step, int *finish)
{
    const double s = sense_of(b);
    const int nd = b->nnum;
    int repeat = 0, verify = 0;
    for (;;) {
        b->loop_bound = nd_of(b, nd).bound;
        bool infeasible = fathom_at >= 0;
        if (!infeasible && branch_check) {
            const node &x = nd_of(b, nd);
            const int k = (x.mod_kind == MOD_UB || x.mod_kind == MOD_LB) ? b->ipdata.col2int[x.mod_index] : -1;
            if (k >= 0 && ((x.mod_kind == MOD_UB && b->ipdata.iub[k] < x.mod_new.i) ||
                           (x.mod_kind == MOD_LB && b->ipdata.ilb[k] > x.mod_new.i)))
                infeasible = true;
        }
        if (!infeasible && repeat == 0) {
            int code = 0, ran = 0;
            node *cur = &nd_of(b, nd), *par = b->pnum >= 0 ? &nd_of(b, b->pnum) : nullptr;
            const int r = simple_check_prob(b, st.check_limit, 50, &cur, &par, local_step != 0, &code, &ran, 0);
            if (code) return code;
            if (r < 0) infeasible = true;
        }
        if (b->Branch_count > 0 && b->Branch_count % st.log_freq == 0 && repeat == 0) {
            const int rc = print_banner(b, 0, -1, -1.0);
            if (rc == KXERR_ITER_LIMIT || rc == KXERR_TIME_LIMIT || rc == KXERR_USER_INTERRUPT) return rc;
        }
        if (time_limit != -1) {
            const int r = bnb_timelapsed(b->model, b->lim.start_time, 5, 1, time_limit);
            if (r > 0) {
                b->stop_reason = 1;
                return KXERR_TIME_LIMIT;
            }
            if (r < 0) {
                b->stop_reason = 2;
                return KXERR_USER_INTERRUPT;
            }
        }
        {
            double gap = 0, left = -1;
            const int a = bnb_check_approx_opt(b, &gap, &left);
            if (a == 3) {
                b->stop_reason = 1;
                b->lsol_state = 2;
                return KXERR_TIME_LIMIT;
            }
            if (a != 0) {
                if (b->print_level > 1) log_line(b, "\nUser optimality tolerance satisfied.\n");
                tolerance_met(b);
                *finish = 1;
                return 0;
            }
        }
        ++b->Branch_count;
        ++b->loop_lp_count;
        int status = 3;
        if (!infeasible) {
            int suspect = 0;
            bnb_optimizeLP(b, &status, 4, b->dbl_work, 1, &suspect, time_limit, -1, nd_of(b, nd).bound, 1, 1,
                           repeat ? 188 : 18);
        }
        /* verification of a node whose LP lies below its recorded bound */
        while (!b->nonlinear && verify < 2 &&
               (status == 1 || status == 2 || (status == 50 && b->node_lp.lp_pinf <= b->tol.feas_tol))) {
            const double z = bnb_local_bound_obj(b, s * b->node_lp.lp_pobj);
            const double bb = bnb_local_bound_obj(b, nd_of(b, nd).bound);
            if (!(bb > z + std::max(b->tol.rel_opt_tol + 1e-16, 1e-6) * std::max(std::fabs(z), 1e-5))) break;
            if (const int rc = solution_load(&b->node_sol, b, 1, nullptr)) return rc;
            if (b->node_sol.pinf < std::min(b->tol.feas_tol, 1e-6) && b->saved_rc) {
                std::memcpy(b->saved_rc, b->node_sol.dj, sizeof(double) * b->lpdata.n);
                b->saved_rc_obj = b->node_lp.node_dual_bound;
                b->saved_rc_set = 1;
            }
            int code = 0, ran = 0;
            node *cur = &nd_of(b, nd), *par = b->pnum >= 0 ? &nd_of(b, b->pnum) : nullptr;
            const int r = simple_check_prob(b, st.check_limit, 50, &cur, &par, local_step != 0, &code, &ran, 1);
            if (code) return code;
            if (r < 0) {
                status = 3;
                break;
            }
            if (r == 0 && ints_at_bounds(b)) break;
            ++verify;
            int suspect = 0;
            bnb_optimizeLP(b, &status, 4, b->dbl_work, 1, &suspect, time_limit, -1, nd_of(b, nd).bound, 1, 1, 188);
        }
        if (!low_level_sub(b) && b->model->mipsol) {
            MIPSolution *rec = b->model->mipsol;
            if (status == 1 || status == 2 || status == 3 || status == 4 || status == 10) {
                rec->last_branch_status = status;
                if (status <= 2) rec->last_branch_obj = b->node_lp.lp_pobj;
            } else if (status == 50) {
                rec->last_branch_status = 2;
                rec->last_branch_obj = s * b->global_bound;
            }
        }
        if (status == 40 && b->model->mipsol) b->model->mipsol->last_branch_status = 11;

        int stop = 0, n_weak = 0, n_extra = 0, removed = 0, f = 0;
        int bin_free = 0, gen_multi = 0, cont_multi = 0, fixed_gap = 0, enum_req = 0;
        const node &x = nd_of(b, nd);
        const int branch_col = (x.mod_kind == MOD_UB || x.mod_kind == MOD_LB) ? x.mod_index : -1;
        int rc = check_sol_add_cuts(b, repeat, &status, &stop, &bin_free, time_limit, local_step, &gen_multi,
                                    &cont_multi, &fixed_gap, &enum_req, &n_extra, &n_weak, &removed, branch_col);
        if (rc) return rc;
        if ((status == 1 || status == 2) && b->node_count == 1 && b->lpdata.n >= 0) {
            if (!b->root_x && KX_CALLOC(DoubleCalloc, b->root_x, b->lpdata.n + 1)) return KXERR_OUT_OF_MEMORY;
            if (b->root_x[b->lpdata.n] == 0) {
                std::memcpy(b->root_x, b->node_sol.x, sizeof(double) * b->lpdata.n);
                b->root_x[b->lpdata.n] = 1;
            }
        }
        if (removed) {
            --b->node_count;
            return 0;
        }
        f = b->ipdata.nfrac;
        nd_of(b, nd).lp_code = static_cast<uint8_t>(status == 1 || status == 2 || status == 50 ? 3 : 4);
        int resolve = 0, lists_emptied = 0, tree_done = 0;
        stop = 0;
        const double old_bound = s * nd_of(b, nd).bound;
        rc = check_LPnode(b, &status, &stop, n_weak, n_extra, top && bnb_restart_available(b), time_limit, old_bound,
                          st.node_sel_mode, &st.frac_trend, &st.restart_req, &lists_emptied, &resolve, &st.nb_count,
                          nd, fathom_at, 1, st.iter, &tree_done);
        if (tree_done) {
            exhausted(b);
            *finish = 1;
            return 0;
        }
        if ((status == 1 || status == 2) && f + 2 * n_extra <= 3) st.restart_sel = 0;
        if (rc || stop) return rc;
        if (!resolve) {
            if (b->print_level > 10 && !low_level_sub(b) && (status == 3 || status == 10))
                log_line(b, status == 3 ? "Node is inf" : "Node is cutoff");
            return 0;
        }
        ++repeat;
        fathom_at = -1;
    }
}

}  // namespace

int bnb_find_local_obj_step(bnb *b, double *step)
{
    const double os = b->obj_step;
    if (!b->ipdata.obj_int_only || !(os >= 1) || os != std::floor(os)) return 0;
    const double *c = b->model->obj_coef;
    /* The step comes from the free columns only; the fixed ones add a
     * constant that need not lie on that grid, so the grid is shifted by
     * it. */
    double shift = 0;
    for (int j = 0; j < b->lpdata.n && c; ++j) {
        const int k = b->ipdata.col2int[j];
        const double l = k >= 0 ? b->ipdata.ilb[k] : b->col_lb[j];
        const double u = k >= 0 ? b->ipdata.iub[k] : b->col_ub[j];
        if (l == u && std::fabs(c[j]) > b->tol.zero_tol) shift += c[j] * l;
    }
    b->local_step_shift = b->lpdata.objsign * shift;
    long long h = -1;
    for (int j = 0; j < b->lpdata.n && c; ++j) {
        const double cj = c[j];
        if (std::fabs(cj) <= b->tol.zero_tol) continue;
        const int k = b->ipdata.col2int[j];
        const double l = k >= 0 ? b->ipdata.ilb[k] : b->col_lb[j];
        const double u = k >= 0 ? b->ipdata.iub[k] : b->col_ub[j];
        if (l == u) continue;
        const long long a = static_cast<long long>(std::floor(std::fabs(cj)));
        h = h < 0 ? a : kxgcde(h, a);
        if (std::floor(b->prune_step + 0.001) >= static_cast<double>(h)) break;
    }
    *step = static_cast<double>(std::max(h, 0LL));
    return *step > os ? 1 : 0;
}

int bnb_loop(bnb *b, int top, double time_limit)
{
    KXmodel model = b->model;
    const double s = sense_of(b);
    loop_state st;
    b->in_tree_loop = 1;
    const int rule = b->strat.node_sel_rule;
    st.node_sel_mode = rule == 4 ? 3 : (rule == 6 ? 5 : rule);
    int rc = 0;
    if ((rule == 4 || rule == 6) && (has_incumbent(b) || b->strat.use_cutoff_obj > 0)) {
        double bd = 0, best = 0;
        bnb_get_best_obj(b, &bd, &best);
        if (std::fabs(b->node_sol.obj - best) / (std::fabs(best) + 1) < 1e-5 && !b->nonlinear && !has_parts(b)) {
            heap_unload(&b->node_heap);
            if (heap_initialize(&b->node_heap, node_largestBound,
                                [](bnb *bb, int, int) { return bnb_cal_LB_val(bb); }, b->strat.local_branch_num)) {
                b->in_tree_loop = 0;
                return KXERR_OUT_OF_MEMORY;
            }
            b->node_cmp = node_largestBound;
            st.node_sel_mode = 5;
        }
    }
    if ((rc = bnb_print_iplog(b)) != 0) {
        b->in_tree_loop = 0;
        return rc;
    }
    st.log_freq = b->nonlinear ? 50 : 200;
    st.check_limit = std::max(10 * b->lpdata.n, 100000);
    st.w25 = std::min(0.25, b->strat.half_const);
    st.w001 = std::min(0.001, b->strat.half_const);
    st.best_seen = b->best_obj;
    st.lp0 = b->LP_count;
    st.r = b->global_bound;
    st.lp_last_switch = b->LP_count;
    st.branch_last_switch = b->Branch_count;
    st.ib_time = lt_get_cputime();
    int last_part_switch = b->Branch_count;
    bool finished = false;
    /* with independent parts: the top bounds and each part's own, by column */
    part_bounds pb;
    if (has_parts(b) && pb.init(b)) {
        b->in_tree_loop = 0;
        return KXERR_OUT_OF_MEMORY;
    }

    for (;;) {
        /* 1. */
        if (!has_parts(b) && tree_empty(b)) {
            exhausted(b);
            break;
        }
        if (b->sol_dist_sum != 0) {
            if (!has_parts(b) && heap_update_delay_pool_LB_val(&b->node_heap, &b->node_pool)) {
                rc = KXERR_OUT_OF_MEMORY;
                break;
            }
            b->sol_dist_sum = 0;
        }
        /* 2. no rounding candidates are kept yet: the incumbent is not
         * rounded again */
        st.best_seen = b->best_obj;
        /* 3. */
        if (model->mipsol) {
            model->mipsol->active_nodes = b->outer_node_count + b->node_count;
            model->mipsol->branch_count = b->Branch_count;
        }
        /* 4. */
        if (has_parts(b) && !choose_new_tree(b, pb.top_lb, pb.top_ub, pb.part_lb, pb.part_ub, &last_part_switch)) {
            exhausted(b);
            break;
        }
        /* 5. */
        if (b->lim.branch_limit >= 0 && model->mipsol && model->mipsol->branch_count >= b->lim.branch_limit) {
            rc = KXERR_BNB_BRANCH_LIMIT;
            break;
        }
        /* 6., 7. */
        {
            const double t = loop_target(b);
            const double g = std::fabs(s * t - b->global_bound) / (std::fabs(t) + 1);
            if ((rc = occasional_heuristics(b, st, top, g)) != 0) break;
            if (st.restart_req) break;
        }
        /* 8. */
        if (has_incumbent(b) && bnb_check_if_opt(b)) {
            b->stop_reason = 0;
            rc = 0;
            finished = true;
            break;
        }
        /* 9. the objective moves in steps: re-optimise the top */
        if (b->obj_step > 0 && !has_parts(b) && (b->strat.cut_level_tree & 2048) && !b->nonlinear && top &&
            !st.reopt_done) {
            const double bb = bnb_local_bound_obj(b, b->global_bound);
            if ((s * b->best_obj - bb) / b->obj_step <= -1 ||
                (b->strat.use_cutoff_obj >= 2 && (s * b->strat.cutoff_obj - bb) / b->obj_step <= -1)) {
                int done = 0, found = 0;
                if ((rc = bnb_do_reopt_top_tree(b, &done)) != 0 || done) {
                    finished = rc == 0;
                    break;
                }
                if ((rc = bnb_try_lift_cut(b, &found, -1, bb)) == KXERR_USER_INTERRUPT) break;
                rc = 0;
                if (found) {
                    finished = true;
                    break;
                }
                st.reopt_done = true;
            }
        }
        /* 10. */
        if (has_parts(b) ? current_tree_empty(b) && !choose_new_tree(b, pb.top_lb, pb.top_ub, pb.part_lb, pb.part_ub,
                                                                      &last_part_switch)
                         : tree_empty(b)) {
            exhausted(b);
            break;
        }
        /* 11. */
        int load_basic = 0;
        if ((rc = bnb_selectNode(b, st.restart_sel, &load_basic)) != 0) break;
        st.restart_sel = 0;
        /* 12. a node set back to be branched again */
        if (nd_of(b, b->nnum).flags & NODE_BENIGN) {
            int bad = -1;
            const int c1 = node_constructLP(b->pnum, b->nnum, b, &bad);
            const int c2 = c1 ? c1 : node_branchandSpawnChildren_no_fracs(b->nnum, b);
            if (c1 || c2) {
                if (b->print_level > 1) log_line(b, "All active nodes are benign-error flagged.\n");
                if (c1) b->nnum = b->pnum;
                rc = KXERR_INTERNAL_ERROR;
                break;
            }
            nd_of(b, b->nnum).flags = static_cast<uint8_t>((nd_of(b, b->nnum).flags & ~NODE_BENIGN) | NODE_CLOSED);
            if (--b->node_count <= 0) {
                rc = KXERR_NUMERIC_INSTABILITY;
                break;
            }
            continue;
        }
        /* 13. */
        if (b->print_level > 10 && !low_level_sub(b)) trace_node(b, 0);
        /* 14. */
        int fathom_at = -1;
        if ((rc = node_constructLP(b->pnum, b->nnum, b, &fathom_at)) != 0) break;
        bool branch_check = true;
        if (load_basic && b->nnum != b->top_node) {
            int rows = 0;
            bnb_loadbasic_pool(b, b->nnum, b->int_work, b->dbl_work, &rows, 0);
            int u = 0;
            if (KXgetCutsInfo(model, &u, nullptr)) u = 0;
            if (rows != b->lpdata.m + u) branch_check = false;
        }
        /* 15. */
        double local_step = 0;
        if (has_incumbent(b) || b->strat.use_cutoff_obj != 0) {
            double stp = 0;
            if (bnb_find_local_obj_step(b, &stp) == 1) local_step = stp;
        }
        /* 16. */
        int finish = 0;
        rc = process_node(b, st, top, time_limit, fathom_at, branch_check, local_step, &finish);
        if (rc || finish) {
            finished = finish != 0 && rc == 0;
            break;
        }
        /* 17. */
        b->loop_bound = 1e30;
        if (model->mipsol) model->mipsol->new_ip_sol = 0;
        if (model->callback) {
            const int r = bnb_timelapsed(model, b->lim.start_time, 5, 1, -1);
            if (r > 0) {
                b->stop_reason = 1;
                rc = KXERR_TIME_LIMIT;
                break;
            }
            if (r < 0) {
                b->stop_reason = 2;
                rc = KXERR_USER_INTERRUPT;
                break;
            }
        }
        /* 19. */
        if ((b->objcut_flags & 2) && b->global_bound > b->prune_step * b->tol.int_tol + b->objcut_bound)
            bnb_add_objcut(b);
        /* 20. */
        if (rule == 4 && st.node_sel_mode == 3) {
            const double tol = b->node_count >= 20000 ? std::max(0.01, b->tol.rel_opt_tol)
                                                      : std::max(1e-4, b->tol.rel_opt_tol);
            if (b->global_bound - st.r > tol * (std::fabs(b->global_bound) + 1)) {
                st.lp0 = b->LP_count;
                st.nr = b->node_count;
                st.r = b->global_bound;
            }
        }
        /* 21. */
        if ((rc = bnb_test_local_pool(b, 100)) != 0) break;
        if (b->n_child == 0 && b->n_delay == 0) {
            if (st.smallest < 0 || b->node_count < st.smallest) st.smallest = b->node_count;
            ++st.calls;
            const int sw = set_node_select_rule(b, &st.node_sel_mode, st.smallest, st.calls, st.lp0,
                                                st.lp_last_switch, st.gap_rec, st.branch_last_switch, st.probe_size,
                                                st.switch_count, st.toggle);
            if (sw) {
                st.r = b->global_bound;
                st.nr = b->node_count;
                st.probe_size = st.nr <= 50 ? st.nr : (st.nr <= 100 ? st.nr / 2 : st.nr / 4);
                st.lp_last_switch = b->LP_count;
                st.branch_last_switch = b->Branch_count;
                if (st.node_sel_mode == 3) st.toggle ^= 1;
                st.calls = 0;
                ++st.switch_count;
                b->open_at_sol = st.nr;
                st.smallest = st.nr;
                st.gap_rec = std::fabs(b->best_obj - s * st.r) / (3 * (std::fabs(b->best_obj) + 1));
            }
        }
        /* 22. */
        if (has_incumbent(b)) {
            double t = b->prune_obj;
            if (b->strat.use_cutoff_obj != 0) t = std::min(t, s * b->strat.cutoff_obj);
            if (s * t != b->rcfix_target && bnb_rec_cost_fixing_ini(b, 1, nullptr) < 0) {
                exhausted(b);
                break;
            }
        }
        /* 23. */
        {
            double gap = 0, left = -1;
            const int a = bnb_check_approx_opt(b, &gap, &left);
            if (a == 3) {
                b->stop_reason = 1;
                b->lsol_state = 2;
                rc = KXERR_TIME_LIMIT;
                break;
            }
            if (a != 0) {
                bnb_prune_treebds(b);
                b->stop_reason = 0;
                if (b->node_count == 0) {
                    finished = true;
                    break;
                }
                if (b->print_level > 1) log_line(b, "\nUser optimality tolerance satisfied.");
                tolerance_met(b);
                finished = true;
                break;
            }
        }
        if (time_limit != -1) {
            const int r = bnb_timelapsed(model, b->lim.start_time, 5, 0, time_limit);
            if (r > 0) {
                b->stop_reason = 1;
                rc = KXERR_TIME_LIMIT;
                break;
            }
            if (r < 0) {
                b->stop_reason = 2;
                rc = KXERR_USER_INTERRUPT;
                break;
            }
            const int N = b->sub_node_limit;
            if (low_level_sub(b) && N > 0) {
                const bool over = has_incumbent(b) ? (b->node_count > N / 5 && b->LP_count - b->lp_at_sol > 1000 &&
                                                      s * b->best_obj < st.r + 0.1 * (std::fabs(st.r) + 1))
                                                   : b->node_count > N / 2;
                if (b->node_count > N || over) {
                    b->stop_reason = 1;
                    rc = KXERR_TIME_LIMIT;
                    break;
                }
            }
        }
        if (b->lim.lsol_time_limit > -1 && b->lsol_state > 0 &&
            bnb_seconds_since(b->last_sol_time) >= b->lim.lsol_time_limit) {
            b->stop_reason = 1;
            b->lsol_state = 2;
            rc = KXERR_TIME_LIMIT;
            break;
        }
        ++st.iter;
        if (st.iter % 1000 == 0) update_globalbound(b);
        if (st.iter % 10000 == 0 && bnb_rec_cost_fixing_ini(b, 1, nullptr) < 0) {
            exhausted(b);
            break;
        }
    }
    (void)finished;
    if (rc == 0) bnb_prune_treebds(b);

    /* leaving */
    b->loop_bound = 1e30;
    if (b->stop_reason != 0 && rc != KXERR_OUT_OF_MEMORY) {
        bnb_prune_treebds(b);
        /* the node being worked on when the limit struck is still open */
        if (tree_empty(b) && b->node_count <= 0) {
            rc = 0;
            b->stop_reason = 0;
        }
    }
    const int root = has_parts(b) ? b->parts.part_root[b->parts.cur_part] : b->top_node;
    int move = 0;
    if (b->nnum >= 0 && root >= 0 && b->nnum != root && b->ipdata.nint > 0)
        move = node_constructLP(b->nnum, root, b, nullptr);
    else
        move = bnb_update_bounds_stack(b, b->dbl_work);
    if (move == 0 && b->nnum >= 0 && root >= 0) b->nnum = b->pnum = root;
    if (rc == 0 && move) rc = move;
    b->in_tree_loop = 0;
    if (rc != 0 || !tree_empty(b) || b->node_count > 0) return rc;
    if (b->node_count == 0) {
        double g = std::max(b->prune_obj, b->global_bound);
        if (has_incumbent(b) || b->search_status == 4) g = std::max(g, s * b->best_obj);
        if (b->strat.use_cutoff_obj > 0 && b->search_status == 0) g = std::max(g, s * b->strat.cutoff_obj);
        b->global_bound = std::min(b->max_global_bound, g);
    }
    return 0;
}
