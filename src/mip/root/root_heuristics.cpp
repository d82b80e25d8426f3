/* After the root relaxation: bound tightening, the linking columns, the
 * feasibility pumps with the probe-and-bound loop, and the acceptance of
 * an integral top point or a decisive cutoff. */
#include <algorithm>
#include <cmath>

#include "env/timer.h"
#include "mip/bnb/bnb_bounds.h"
#include "mip/bnb/bnb_driver.h"
#include "mip/bnb/bnb_incumbent.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "mip/data/lpdata.h"
#include "mip/root/root.h"
#include "mip/root/root_internal.h"
#include "mip/root/root_phase.h"
#include "mip/root/root_phase_standin_calls.h"
#include "mip/tighten/tighten.h"
#include "model/model.h"
#include "simplex/splex_pam.h"

namespace {

bool restricted_sub_mip(const bnb *b) { return b->is_sub_mip && b->outer_bound_mode < 2; }

/* The linking-column enumerator or heuristic; true when it ended the
 * root phase. */
bool linking_columns(bnb *b, root::run &r)
{
    const int L = b->n_link;
    if (L <= 0 || L >= 30) return false;
    enum { NONE, ENUM_FULL, ENUM_600, HEURISTIC } what = NONE;
    if (L <= 20) {
        if (b->link_flags != 0 && !(b->link_flags & 16))
            what = HEURISTIC;
        else if (restricted_sub_mip(b))
            what = L < 10 && b->link_enum_full ? ENUM_FULL : L < 6 ? ENUM_600 : NONE;
        else
            what = b->link_enum_full ? ENUM_FULL : L > 14 ? HEURISTIC : ENUM_600;
    } else {
        what = HEURISTIC;
    }
    const double *x = b->node_sol.x;
    if (what == ENUM_FULL || what == ENUM_600) {
        const double t = what == ENUM_FULL ? b->lim.time_limit : bnb_cal_time_limit(b, b->lim.time_limit, 600);
        int done = 0;
        const int rc = bnb_simple_enumerator_list(b, L, b->link_list, x, b->node_sol.dj, &done, b->int_work,
                                                  b->dbl_work, b->int_work_len, b->dbl_work_len, 0, t);
        if (rc) return root::close(r, rc);
        if (done) return root::bound_closing(b, r, 0);
        return false;
    }
    if (what == HEURISTIC && !restricted_sub_mip(b) && (b->link_flags & 2)) {
        int res = 0;
        const int rc = bnb_link_col_heu(b, x, &res, b->lim.time_limit);
        if (res < 0) return rc == 0 ? root::bound_closing(b, r, 0) : root::close(r, rc);
        if (rc) return root::close(r, rc);
    }
    return false;
}

bool pump_gate(const bnb *b)
{
    bool ok = !b->nonlinear;
    if (!ok && b->model->qc_nnz > 0 && b->model->nlp_nnz == 0 && b->model->n_nlp_obj == 0 &&
        b->model->n_cones == 0) {
        int convex = 0;
        KXgetModelIntParameter(b->model, KX_IPARAM_NLP_CONVEX, &convex);
        ok = convex != 0;
    }
    return ok && b->strat.fp_mode != 0 && b->ipdata.nint > 5;
}

struct pump_times {
    double fp, ref, fp2, est;
};

pump_times pump_allowances(const bnb *b)
{
    pump_times t{};
    t.ref = std::max(1.0, 200 * b->node_lp.switch_ref_time);
    t.est = std::max(1.0, 200 * b->work_time.last_lp_est_time);
    t.fp = t.fp2 = b->lim.fp_time_limit;
    const bool no_time = (b->strat.general_mode & KX_MIP_MODE_NO_TIME_EVENTS) != 0;
    if (no_time) t.ref = t.fp = -1;
    const double tl = b->lim.time_limit;
    if (tl > -1 && tl < 1e30) {
        const double h = tl / (b->is_sub_mip ? 4 : 2);
        double &dst = no_time ? t.fp2 : t.fp;
        const double src = no_time ? b->lim.fp_time_limit : t.fp;
        dst = (src >= 0 && src <= h) ? src : h;
    }
    return t;
}

/* Runs the probe-and-bound loop with bit 0x200 of pre_level_tree
 * cleared for the call. */
int probe_bound_without_0x200(bnb *b, int *err)
{
    const bool had = (b->strat.pre_level_tree & 0x200) != 0;
    b->strat.pre_level_tree &= ~0x200;
    const int v = do_probe_bound_loop(b, 0, 0, err, b->msg_buf);
    if (had && v == 0) b->strat.pre_level_tree |= 0x200;
    return v;
}

bool pumps(bnb *b, root::run &r)
{
    const double s = root::sense(b);
    const bool talk = root::mip_print_level(b) > 6;
    const pump_times t = pump_allowances(b);
    const double p0 = b->prune_obj;
    if (talk) KXlogmod(b->model, 1, "\nStarted FP (time_limit:%.2f)..", t.fp);
    int pump_state = 0, changed = 0, changed2 = 0, rc = 0;
    if (!b->nonlinear) {
        bnb_coef_change_fp_heu(b, 1, &pump_state, b->int_work, b->dbl_work, b->int_work_len, b->dbl_work_len, &changed,
                               t.fp);
        if (changed == 0)
            bnb_gint_bound_change_fp_heu(b, 1, &pump_state, b->int_work, b->dbl_work, b->int_work_len,
                                         b->dbl_work_len, &changed2, t.fp);
        if (changed == 0 && changed2 == 0) rc = bnb_fake_obj_heu(b, &pump_state, 1, 0, t.fp, t.ref, t.fp2, t.est);
    } else if (b->model->n_cones > 0 && b->ipdata.nint <= 2 * b->sc_list.len) {
        rc = bnb_fake_obj_heu(b, &pump_state, 1, 0, t.fp, t.ref, t.fp2, t.est);
    }
    if (talk) KXlogmod(b->model, 1, "\nTerminated FP (best_obj:%g, best_bound:%g)..", b->best_obj * s, b->global_bound);

    /* counts over the open integer columns */
    int F = 0, R = 0, N10 = 0, N9 = 0, G = 0;
    const ipdata &ip = b->ipdata;
    const lpdata &lp = b->lpdata;
    for (int k = 0; k < ip.nint; ++k) {
        if (ip.ilb[k] == ip.iub[k]) continue;
        const int j = ip.intcol[k];
        const int c = lp.colcla ? lp.colcla[j] : 0;
        const bool roundable = c == 3 || c == 4 || c == 21 || c == 22;
        ++F;
        if (roundable) ++R;
        if (c == 10 || c == 11) ++N10;
        if (c == 9) ++N9;
        if (static_cast<long long>(ip.iub[k]) - ip.ilb[k] > 1 && (roundable || (lp.cflag && (lp.cflag[j] & 0x8000))))
            ++G;
    }
    int err = 0;
    if (rc == 0 && pump_state != 0) {
        if (bnb_check_if_opt(b)) {
            if (b->search_status == 3) {
                b->search_status = 4;
                root::set_mip_status(b, 1);
            } else {
                b->search_status = 2;
                root::set_mip_status(b, 3);
            }
            return root::close(r, rc);
        }
        if (root::outside_bounds(b, b->node_sol.x, b->tol.feas_tol) && do_top_optimize(b, &err, b->msg_buf))
            return root::close(r, err);
        if (probe_bound_without_0x200(b, &err)) return root::close(r, err);
    }
    if (rc == 0) rc = err;
    if (rc) return root::close(r, rc);

    /* the second pump */
    const int fp_mode = b->strat.fp_mode;
    bool run2 = false, skip_test = false;
    if (pump_state < 2 && changed == 0) {
        if (fp_mode == 1)
            run2 = pump_state == 0;
        else
            skip_test = true;
    } else if (fp_mode == 2) {
        skip_test = true;
    }
    const double D = std::fabs(b->prune_obj - b->global_bound), E = std::fabs(b->global_bound) + 1;
    if (skip_test) {
        const bool skip = pump_state != 0 && D <= 0.1 * E && (fp_mode != 2 || D <= 0.001 * E) &&
                          b->model->n_cones == 0 && (r.n <= 10 * ip.nint || r.n <= 3 * r.m) &&
                          N9 + 2 * R + N10 + G < F;
        run2 = !skip;
    }
    if (run2) {
        double gap = 0, left = -1;
        if (bnb_check_approx_opt(b, &gap, &left) == 0) {
            int threads = 1, mt_mode = 0, para_fp = 0;
            KXgetModelIntParameter(b->model, KX_IPARAM_MIP_NUM_THREADS, &threads);
            KXgetModelIntParameter(b->model, KX_IPARAM_MULTITHREAD_MODE, &mt_mode);
            KXgetModelIntParameter(b->model, KX_IPARAM_MIP_PARA_FP, &para_fp);
            if (talk) KXlogmod(b->model, 1, "\nStarted FP2 (time_limit:%.2f)..", t.fp);
            const int big = pump_state != 0 && 10 * ip.nint < r.n && 3 * r.m < r.n;
            int only_one = pump_state == 1 && changed == 0;
            if (b->obj_step > 0 && D < 10 * b->obj_step) only_one = 0;
            if (threads >= 2 && mt_mode == 1 && para_fp && !(b->model->SplexPam && b->model->SplexPam->cc_master))
                rc = bnb_para_heu_feas_pump(b, &pump_state, 0, 1, 1, big, only_one, 0, 0, 1, 0, t.fp, t.ref, t.fp2,
                                            t.est);
            else
                rc = bnb_heu_feas_pump(b, &pump_state, 0, 1, 1, big, only_one, 0, 0, 1, 0, t.fp, t.ref, t.fp2,
                                       t.est);
            if (talk)
                KXlogmod(b->model, 1, "\nTerminated FP2 (best_obj:%g, best_bound:%g)..", b->best_obj * s,
                         b->global_bound);
        }
    }
    if (rc) return root::close(r, rc);
    if (bnb_check_if_opt(b)) {
        b->search_status = 4;
        root::set_mip_status(b, 1);
        return root::close(r, rc);
    }
    if ((root::outside_bounds(b, b->node_sol.x, b->tol.feas_tol) || b->prune_obj < p0) &&
        do_top_optimize(b, &err, b->msg_buf))
        return root::close(r, err);
    if (bnb_check_if_opt(b)) {
        b->search_status = 4;
        root::set_mip_status(b, 1);
        return root::close(r, rc);
    }
    return false;
}

}  // namespace

namespace root {

bool root_heuristics(bnb *b, run &r)
{
    /* bound tightening */
    const int t = root::tighten(b, 0);
    if (t < 0) {
        b->stop_reason = 0;
        return close(r, 0);
    }
    int err = 0;
    if (t > 0 && outside_bounds(b, b->node_sol.x, b->tol.feas_tol) && do_top_optimize(b, &err, b->msg_buf))
        return close(r, err);

    if (linking_columns(b, r)) return true;

    /* the pumps and the probe-and-bound loop */
    if (b->ipdata.nint > 0) {
        const double ref_time = b->node_lp.switch_ref_time, sim_iters = b->node_lp.switch_sim_iters;
        const double est = b->work_time.last_lp_est_time;
        bnb_setup_ini_data(b, b->int_work, b->dbl_work, 1);
        if (pump_gate(b) && pumps(b, r)) return true;
        if (do_probe_bound_loop(b, 3, 1, &err, b->msg_buf)) return close(r, err);
        b->node_lp.switch_ref_time = ref_time;
        b->node_lp.switch_sim_iters = sim_iters;
        b->work_time.last_lp_est_time = est;
    }

    /* an integral top point, the parts, the cutoff */
    const double s = sense(b);
    double bd = b->global_bound;
    if (b->outer_bound_mode != 0 && bd <= b->outer_bound) bd = b->outer_bound;
    const double *x = b->node_sol.x;
    if (b->ipdata.nint == 0 || (b->node_lp.lp_pinf < b->tol.feas_tol &&
                                ipdata_is_x_int(&b->ipdata, x, nullptr, b->tol.int_tol, b->tol.rel_int_tol))) {
        b->stop_reason = 0;
        bnb_update_ipsol(b, x, -1, 1, 0, 0, b->node_sol.obj, -1.0, &err, 5);
        if (b->search_status == 3) {
            b->search_status = 4;
            set_mip_status(b, 1);
            bnb_set_bestbound(b, record_obj(b));
        }
        return close(r, err);
    }
    int e2 = 0;
    bnb_check_sol_indep(b, x, 0, 1, b->lim.time_limit, 1, &e2);
    if (b->strat.use_cutoff_obj > 0 &&
        b->strat.cutoff_obj * s < bd + (std::fabs(bd) + 0.01) * b->tol.rel_opt_tol) {
        if (b->search_status != 3) {
            b->search_status = 2;
            set_mip_status(b, 3);
        }
        b->stop_reason = 0;
        return close(r, 0);
    }
    bnb_init_Pseudo_cost(b);
    return false;
}

}  // namespace root
