/* The last root steps: the simple enumerator of small problems, the root
 * reduced costs, the top cut rounds with their verdicts, the rows switched
 * by variable upper bounds, and probing with objective lifting. */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "mip/bnb/bnb_bounds.h"
#include "mip/bnb/bnb_calls.h"
#include "mip/bnb/bnb_incumbent.h"
#include "mip/bnb/bnb_services.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "mip/bnb/node_lp.h"
#include "mip/data/lpdata.h"
#include "mip/root/root.h"
#include "mip/root/root_internal.h"
#include "mip/root/root_phase.h"
#include "mip/root/root_phase_standin_calls.h"
#include "mip/tighten/tighten.h"
#include "model/model.h"

namespace {

bool roundable_class(int c) { return c == 3 || c == 4 || c == 21 || c == 22; }

/* The simple enumerator for small binary problems or fast relaxations. */
bool simple_enumerator(bnb *b, root::run &r)
{
    if (b->strat.use_cutoff_obj != 0 || b->search_status == 3 || b->strat.solver_type != 0) return false;
    if (b->lim.time_limit > -1 && b->lim.time_limit < 1e30) {
        const double left = b->lim.time_limit - bnb_seconds_since(b->lim.start_time);
        if (left >= 0 && left <= 10) return false;
    }
    const ipdata &ip = b->ipdata;
    int B = 0, Q = 0;
    for (int k = 0; k < ip.nint; ++k) {
        if (static_cast<long long>(ip.iub[k]) - ip.ilb[k] != 1) continue;
        ++B;
        const int j = ip.intcol[k];
        if (b->lpdata.colcla && roundable_class(b->lpdata.colcla[j])) ++Q;
    }
    if (Q != B && (B > 99 || (b->node_lp.switch_ref_time <= 2 && r.m > 99))) return false;
    const double keep = b->lim.time_limit;
    b->lim.time_limit = bnb_cal_time_limit(b, keep, 1.0);
    int solved = 0;
    int rc = root::enumerate(b, b->node_sol.x, b->has_root_rcost ? b->top_rc : nullptr, &solved, 1);
    b->lim.time_limit = keep;
    if (rc == KXERR_TIME_LIMIT) rc = 0;
    if (rc) {
        b->stop_reason = 3;
        return root::close(r, rc);
    }
    if (solved >= 1) {
        b->stop_reason = 0;
        root::settle_decided(b);
        return root::close(r, 0);
    }
    return false;
}

void keep_root_reduced_costs(bnb *b)
{
    if (!(b->node_sol.dinf < std::min(b->tol.feas_tol, 1e-6)) || b->node_lp.node_dual_bound_unsafe) return;
    if (!b->saved_rc || !b->node_sol.dj) return;
    b->saved_rc_set = 1;
    std::memcpy(b->saved_rc, b->node_sol.dj, sizeof(double) * static_cast<size_t>(b->lpdata.n));
    b->saved_rc_obj = b->node_lp.node_dual_bound;
}

int cut_rows_now(const bnb *b)
{
    int c = 0;
    if (KXgetCutsInfo(b->model, &c, nullptr)) c = 0;
    return c;
}

int cut_capacity(const bnb *b) { return std::max(0, b->max_cut_rows - cut_rows_now(b)); }

enum class cut_outcome { go_on, skip_marking, ended };

cut_outcome top_cut_rounds(bnb *b, root::run &r)
{
    const double s = root::sense(b);
    if (b->lim.branch_limit == 0) {
        root::close(r, KXERR_BNB_BRANCH_LIMIT);
        return cut_outcome::ended;
    }
    bnb_strategy &st = b->strat;
    const ipdata &ip = b->ipdata;
    const bool all_binary = ip.nbin == ip.nint;
    if (all_binary && ip.nint < 5) {
        st.heu_level = 1;
        st.cut_level_top = st.cut_level_tree = 0;
    } else if (all_binary && ip.nint == 5) {
        st.cut_level_top = st.cut_level_tree = 0;
    } else {
        double amax = 0;
        for (int i = 0; b->lpdata.rabsmax && i < r.m; ++i) amax = std::max(amax, b->lpdata.rabsmax[i]);
        if (amax > 1e7) st.cut_level_top &= ~4;
    }
    if (st.heu_level <= 0 &&
        (st.cut_level_top == 0 || (st.use_cutoff_obj != 0 && st.cutoff_obj * s < b->global_bound)))
        return cut_outcome::skip_marking;

    int found = 0, rc = 0, a = 0, c = 0;
    if (!b->is_sub_mip && st.heu_level > 10)
        bnb_lift_obj_heu(b, &a, cut_capacity(b), 1, 1, 0, &rc, &found, 0);
    if (found == 0) {
        MIPSolution *rec = b->model->mipsol;
        if (rec) rec->top_cut_round = 1;
        bnb_top_cuts_heu(b, &a, &c, cut_capacity(b), b->ns_cuts, st.max_cut_pass_top, st.cut_level_top, st.heu_level,
                         &rc, 1, 1, &found);
        if (rec) rec->top_cut_round = 0;
    }
    r.cut_round_found = found != 0 && rc != 0;
    if (rc == 0 && found != 0) {
        if (found >= 2 && b->global_bound <= b->prune_obj) {
            b->stop_reason = 0;
            root::close(r, 0);
        } else {
            root::bound_closing(b, r, 0);
        }
        return cut_outcome::ended;
    }
    b->top_cut_count = cut_rows_now(b);
    switch (rc) {
    case 0:
        break;
    case KXERR_BNB_BRANCH_LIMIT:
    case KXERR_POOL_LIMIT:
    case KXERR_OUT_OF_MEMORY:
        root::close(r, rc);
        return cut_outcome::ended;
    case KXERR_USER_INTERRUPT:
        b->stop_reason = 2;
        r.finished = ROOT_CLOSE_LAST;
        r.rc = rc;
        return cut_outcome::ended;
    case KXERR_ITER_LIMIT:
        b->stop_reason = 7;
        root::close(r, rc);
        return cut_outcome::ended;
    default:
        if (root::mip_print_level(b) > 6) KXlogmod(b->model, 1, "\nTop cut rounds ended with code %d", rc);
        if (b->is_sub_mip) {
            b->stop_reason = 1;
            root::close(r, KXERR_TIME_LIMIT);
            return cut_outcome::ended;
        }
        rc = 0;
        break;
    }
    const int ms = root::mip_status(b);
    if (ms == 1 || ms == 3) {
        b->stop_reason = 0;
        root::close(r, rc);
        return cut_outcome::ended;
    }
    double gap = 0, dummy = -1;
    double *left = b->model->mipsol ? &b->model->mipsol->aopt_time_to_stop : &dummy;
    const int ans = bnb_check_approx_opt(b, &gap, left);
    if (ans == 3) {
        b->stop_reason = 1;
        b->lsol_state = 2;
        root::close(r, KXERR_TIME_LIMIT);
        return cut_outcome::ended;
    }
    if (ans == 1 || ans == 2) {
        b->stop_reason = 0;
        if (b->print_level >= 2) root::log_line(b, nullptr, "\nUser optimality tolerance satisfied.");
        if (!bnb_check_if_opt(b)) b->search_status = b->search_status == 3 ? 5 : -5;
        root::close(r, 0);
        return cut_outcome::ended;
    }
    return cut_outcome::go_on;
}

}  // namespace

/* Marks with row flag 0x20000 the rows whose counted columns are all
 * switched on by binary variable upper bounds of one sign, when the row's
 * singleton columns leave the matching residual finite. */
void mark_switched_rows(bnb *b)
{
    if (!b->vub_switch) return;
    lpdata &lp = b->lpdata;
    const lmat *ar = lp.arow;
    if (!ar || !lp.rclass || !lp.rflag) return;
    for (int i = 0; i < lp.m; ++i) {
        if (lp.rflag[i] & 0x20000) continue;
        const int c = lp.rclass[i];
        if (c != 16 && c != 24 && c != 9 && c != 25 && c != 28 && c != 33 && c != 36) continue;
        int P = 0, M = 0, P1 = 0, M1 = 0;
        double lo = b->row_rhs[i], hi = b->row_rhs[i];
        for (int t = ar->adjlist[i]; t < ar->adjlist[i + 1]; ++t) {
            const int j = ar->subs[t];
            if (b->col_lb[j] == b->col_ub[j]) continue;
            const double a = ar->vals[t];
            if (b->vub_switch[j] != 0) {
                const bool binary = !b->vub_ratio || b->vub_ratio[j] == 0;
                if (a > 0) {
                    ++P;
                    if (binary) ++P1;
                } else {
                    ++M;
                    if (binary) ++M1;
                }
            } else if (m_b_get_acol_nnzj(b, j) > 1) {
                if (a > 0)
                    ++P;
                else
                    ++M;
            } else {
                const double l = b->col_lb[j], u = b->col_ub[j];
                const double for_lo = a > 0 ? l : u, for_hi = a > 0 ? u : l;
                if (lo < 1e30) lo = (for_lo < -1e8 || for_lo > 1e8) ? 1e30 : lo - a * for_lo;
                if (hi < 1e30) hi = (for_hi < -1e8 || for_hi > 1e8) ? 1e30 : hi - a * for_hi;
            }
        }
        const int T = P + M;
        if (T < 2) continue;
        const int sense = lp.rtype[i];
        if ((T == P1 && (sense == 0 || sense == -1) && lo < 1e30) || (T == M1 && (sense == 0 || sense == 1) && hi < 1e30))
            lp.rflag[i] |= 0x20000;
    }
}

namespace root {

bool cut_rounds(bnb *b, run &r)
{
    if (simple_enumerator(b, r)) return true;
    keep_root_reduced_costs(b);
    const cut_outcome o = top_cut_rounds(b, r);
    if (o == cut_outcome::ended) return true;
    if (o == cut_outcome::go_on) mark_switched_rows(b);
    return false;
}

bool probing_rounds(bnb *b, run &r)
{
    const double s = sense(b);
    const bool cutoff = b->search_status == 3 || b->strat.use_cutoff_obj != 0;
    if (cutoff && root::rc_fixing(b, 1, nullptr) < 0) return bound_closing(b, r, 0);
    if (b->is_sub_mip && b->outer_bound_mode < 2) return false;
    bool lifted = false;
    for (int k = 1; k <= 2; ++k) {
        int nfix = 0, err = 0, lp_status = 0;
        const int p = root::probe(b, 1, k - 1, k == 1, 1, &nfix, &err, &lp_status);
        if (nfix < 0) {
            if (err) {
                b->stop_reason = 3;
                return close(r, err);
            }
            return bound_closing(b, r, 0);
        }
        if (err) {
            b->stop_reason = 3;
            return close(r, err);
        }
        bool check = lp_status != -1;
        if (p > 0) {
            const int t = root::tighten(b, 0);
            if (t < 0) return bound_closing(b, r, 0);
            if (t > 0 || lp_status == -1) {
                int suspect = 0;
                bnb_optimizeLP(b, &lp_status, b->is_sub_mip ? BNB_LPKIND_NODE : BNB_LPKIND_TOP, b->dbl_work, 0,
                               &suspect, b->lim.time_limit, -1.0, bnb_get_globalbound_opt(b), 1, 1,
                               b->is_sub_mip ? 5 : 6);
            }
            check = true;
        }
        if (check) {
            const int v = check_lpstatus(b, lp_status, 0, &err, b->msg_buf);
            if (v == TOP_STOPPED || v == TOP_UNUSABLE) return close(r, err);
            if (v == TOP_FINISHED || v == TOP_UNBOUNDED) {
                if (err) return close(r, err);
                exhausted_bound_update(b, false);
                return close(r, 0);
            }
            if (err) return false;
            if (lp_status == 1 || lp_status == 2) {
                const double *x = b->node_sol.x;
                const int nf = fractional_list(b, x, b->int_work);
                if (nf == 0 && b->node_sol.obj * s < b->prune_obj) {
                    bnb_update_ipsol(b, x, -1, 1, 0, 0, b->node_sol.obj, -1.0, &err, 5);
                    if (b->search_status == 3) {
                        b->search_status = 4;
                        set_mip_status(b, 1);
                        bnb_set_bestbound(b, record_obj(b));
                    }
                    return close(r, err);
                }
                if (nf > 0 && b->strat.heu_level > 0) {
                    int found = 0;
                    bnb_try_round_solution(b, x, b->node_sol.slack, 0, nf, 0, b->node_sol.obj, 0, b->int_work,
                                           &found, b->int_work + nf, b->int_work_len - nf, b->dbl_work,
                                           b->dbl_work_len, 20, -4);
                }
                if (b->search_status == 3 || b->strat.use_cutoff_obj != 0) {
                    bnb_setup_ini_data(b, b->int_work, b->dbl_work, 1);
                    if (root::rc_fixing(b, 1, nullptr) < 0) {
                        b->stop_reason = 0;
                        return close(r, 0);
                    }
                }
            }
        }

        /* objective lifting, at most once more */
        const double p0 = b->prune_obj;
        if (err || r.cut_round_found) return false;
        if (b->strat.heu_level < 2 || (lifted && b->is_transport) || (b->is_sub_mip && b->outer_bound_mode < 2))
            return false;
        int a = 0, found = 0;
        bnb_lift_obj_heu(b, &a, cut_capacity(b), 1, lifted ? 3 : 1, 0, &err, &found, 1);
        if (err) return close(r, err);
        if (found) {
            if (found >= 2 && b->prune_obj >= b->global_bound) {
                b->stop_reason = 0;
                return close(r, 0);
            }
            return bound_closing(b, r, 0);
        }
        if (b->prune_obj >= p0 || lifted || bnb_use_reduced_prg(b) != 0) return false;
        if ((b->search_status == 3 || b->strat.use_cutoff_obj != 0) && root::rc_fixing(b, 1, nullptr) < 0)
            return bound_closing(b, r, 0);
        lifted = true;
    }
    return false;
}

}  // namespace root
