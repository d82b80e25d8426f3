/* The bound-tightening loop on the whole problem (the top of the tree):
 * reduced costs against the cutoff, activity-based tightening of the
 * continuous and integer columns, GUB-aware switch rows, dual tightening,
 * implied integrality and objective transfer until nothing changes, then
 * coefficient reduction and the write-back into the column bounds and the
 * working model. */
#include <algorithm>
#include <climits>
#include <cmath>

#include "mip/bnb/bnb_services.h"
#include "mip/nodes/model_calls.h"
#include "mip/tighten/tighten.h"
#include "mip/tighten/top_standin_calls.h"
#include "mip/tighten/top_tighten.h"
#include "model/model.h"

namespace {

enum {
    kLevelLoop = 0x2,
    kLevelCoefRed = 0x8,
    kLevelDual = 0x20,
    kColQuad = 0x10,
    kColImpInt = 0x8,
    kColSemicont = 0x2000,
    kRowGubSwitch = 0x10000,
    kMaxCalls = 11
};

#if defined(KORVA_TEST_HOOKS)
void count_transfer() { ++kxi_test_top_calls()->obj_transfer; }
#else
void count_transfer() {}
#endif

double cost_of(const bnb *b, int j) { return b->model && b->model->obj_coef ? b->model->obj_coef[j] : 0.0; }

/* Fraction of the reduced-cost step applied, by the gap ratio. */
double alpha_table(double ratio, bool nonlinear)
{
    if (ratio < 1e-4) return nonlinear ? 0.6499999999999999 : 0.85;
    if (ratio < 1e-3) return nonlinear ? 0.7 : 0.9;
    if (ratio < 1e-2) return nonlinear ? 0.75 : 0.95;
    return nonlinear ? 0.79 : 0.99;
}

struct Loop {
    bnb *b;
    lpdata &lp;
    ipdata &ip;
    double *lo, *up;
    int *words;     /* m per-row words */
    int *iscr;      /* int scratch after the row words */
    int iscr_len;
    double *dscr;   /* double scratch after lo and up */
    int dscr_len;
    double s;
    double tolF, tolZ;
    bool known = false;
    double U = 0, L = 0;
    bool changed = false;

    void set_ub(int j, double v)
    {
        lpdata_update_row_lp_ubound(&lp, j, up[j], v);
        up[j] = v;
    }
    void set_lb(int j, double v)
    {
        lpdata_update_row_lp_lbound(&lp, j, lo[j], v);
        lo[j] = v;
    }
    /* integer upper bound v of position k, the working real bound moved with it */
    void set_int_ub(int k, int j, int v)
    {
        lpdata_update_row_ubound(&lp, j, ip.iub[k], v);
        ip.iub[k] = v;
        up[j] = v;
    }
    void set_int_lb(int k, int j, int v)
    {
        lpdata_update_row_lbound(&lp, j, ip.ilb[k], v);
        ip.ilb[k] = v;
        lo[j] = v;
    }

    bool in_selected_part(int j) const
    {
        const bnb_parts &pt = b->parts;
        return !(pt.n_parts != 0 && pt.cur_part >= 0 && pt.col_part && pt.col_part[j] != pt.cur_part + 1);
    }

    void rc_prepass();
    void objective_probe();
    int gub_switch();
    int gub_switch_side(int i, bool positive, double R);
    void write_back(int mark);
};

void Loop::rc_prepass()
{
    const int n = lp.n;
    const bool nl = b->nonlinear != 0;
    const bool linear_noobj = !nl && lp.obj_nnz == 0;
    const bool inc = b->search_status == 3;
    const bool ucut = b->strat.use_cutoff_obj > 0;
    if (b->incumbent_updates == 0 && !(inc || ucut || linear_noobj)) return;
    if (!b->has_root_rcost || !(b->strat.redcost_fix_cutoff > 0) || (nl && !lp.nlp_convex)) return;
    if (!b->top_rc || !b->rc_pos || !b->rc_neg) return;

    bool has_cut = true;
    double C = 0;
    if (linear_noobj) {
        if (inc)
            C = lp.objconst;
        else if (ucut)
            C = b->strat.cutoff_obj;
        else
            has_cut = false;
    } else if (inc) {
        C = ucut ? s * std::min(s * b->strat.cutoff_obj, b->prune_obj) : s * b->prune_obj;
    } else if (ucut) {
        C = b->strat.cutoff_obj;
    } else {
        has_cut = false;
    }
    /* independent parts keep no per-part reduced costs here: without a
     * cutoff nothing is done */
    if (!has_cut) return;

    double q = 0;
    for (int j = 0; j < n; ++j) q += cost_of(b, j) * cost_of(b, j);
    q /= n + 1;
    const double eps = q > 1 ? std::min(0.1, 1e-5 * std::sqrt(q)) : 1e-5;
    const double G = std::fabs(b->rcfix_target - b->root_lp_obj);
    const double alpha = std::min(b->strat.redcost_fix_cutoff, alpha_table(G / (std::fabs(C) + 1), nl));
    const double margin = eps * std::max(1.0, G) + G;
    bool moved = false;

    /* switched columns: the gap less what opening their switches costs */
    if (b->vub_switch) {
        for (int j = 0; j < n; ++j) {
            if (ip.col2int[j] >= 0 || lo[j] == up[j] || lo[j] != 0 || !in_selected_part(j)) continue;
            if (b->vub_switch[j] == 0 || (b->vub_data && b->vub_data[j] != 0)) continue;
            const double d = s * b->top_rc[j];
            if (!(d >= 0)) continue;
            double Gp = G;
            const int lits[2] = {b->vub_switch[j], b->vub_switch2 ? b->vub_switch2[j] : 0};
            for (int lit : lits) {
                const int t = std::abs(lit) - 1;
                if (lit == 0 || t < 0 || t >= 2 * n) continue;
                const int z = t < n ? t : t - n;
                const double r = b->top_rc[z];
                if ((t < n && s * r > eps) || (t >= n && s * r < -eps)) Gp -= std::fabs(r);
            }
            if (Gp == G) continue;
            const double w = up[j] - lo[j];
            if (!(Gp < d * w) || !(d * alpha * w > margin)) continue;
            const double nu = lo[j] + margin / (0.99 * d);
            if (std::fabs(nu) < 1e8 && nu < up[j]) {
                set_ub(j, nu);
                moved = true;
            }
        }
    }
    for (int j = 0; j < n; ++j) {
        if (ip.col2int[j] >= 0 || lo[j] == up[j] || !in_selected_part(j)) continue;
        const double d = std::fabs(b->rc_pos[j]) > std::fabs(b->rc_neg[j]) ? b->rc_pos[j] : b->rc_neg[j];
        if (!(std::fabs(d) > tolF)) continue;
        const double w = up[j] - lo[j];
        if (!(G < std::fabs(d) * w) || !(std::fabs(d) * alpha * w > margin)) continue;
        const double delta = margin / (0.99 * d);
        double nl_ = lo[j], nu = up[j];
        if (d < 0)
            nl_ = std::max(lo[j], up[j] + delta);
        else
            nu = std::max(lo[j], lo[j] + delta);
        if (std::fabs(d < 0 ? nl_ : nu) >= 1e8) continue;
        check_imp_int_j(b, j, &nl_, &nu);
        if (d < 0 && nl_ > lo[j]) {
            set_lb(j, nl_);
            moved = true;
        } else if (d > 0 && nu < up[j]) {
            set_ub(j, nu);
            moved = true;
        }
    }
    if (moved) b->rc_bounds_changed = 1;
}

/* Probing of binaries against the objective limits: along the list of
 * modified costs (largest step first), one column per side whose move
 * alone would use up the slack between the objective's reach and a limit
 * is probed with what the GUB rows force; a value the probe rules out
 * fixes the column at the other value. */
void Loop::objective_probe()
{
    const int n = lp.n, m = lp.m;
    if (!known || b->n_mod_cost <= 0 || !b->mod_cost_list || !b->mod_cost_rank) return;
    if (iscr_len < 2 * (n + m)) return;
    int *list = iscr, *col_marks = iscr + n + m, *row_marks = col_marks + n;
    std::fill(col_marks, col_marks + n + m, 0);
    if (lp.obj_flags & 0x02) lpdata_setup_rowbounds_obj(&lp, lo, up, ip.col2int, ip.ilb, ip.iub, nullptr);
    const double cst = lp.objconst;
    const double minobj = -lp.obj_res_min, maxobj = -lp.obj_res_max;
    const bool min_fin = lp.obj_nfin_min == lp.obj_nterm, max_fin = lp.obj_nfin_max == lp.obj_nterm;
    auto candidate = [&](int e, int *col, double *v, double *c) {
        const int j = b->mod_cost_list[e].index;
        if (j < 0 || j >= n || lo[j] == up[j]) return false;
        const int k = ip.col2int[j];
        if (k < 0 || ip.ilb[k] != 0 || ip.iub[k] != 1) return false;
        *col = j;
        *v = b->mod_cost_list[e].value;
        *c = cost_of(b, j);
        return true;
    };
    /* the column at value 1 (up) or 0 is ruled out: fix it at the other */
    auto fix_other = [&](int j, bool up_ruled_out) {
        const int k = ip.col2int[j];
        if (up_ruled_out) set_int_ub(k, j, 0);
        else set_int_lb(k, j, 1);
        changed = true;
    };

    /* upper side: against the cutoff U */
    if (s * U < 1e30 && (s > 0 ? min_fin : max_fin)) {
        const double slack = s > 0 ? U - (cst + minobj) : -(U - (cst + maxobj));
        if (slack > 0) {
            int last = -1;
            double lastv = 0;
            for (int e = 0; e < b->n_mod_cost; ++e) {
                int j;
                double v, c;
                if (!candidate(e, &j, &v, &c)) continue;
                const double t = v > 0 ? v + s * c : v - s * c;
                if (!(t > slack)) break;
                last = j;
                lastv = v;
            }
            if (last >= 0) {
                const int side = lastv >= 0 ? 1 : 0;
                if (probe_fix_j_imply_cost(last, side, b, lo, up, 1, U, list, col_marks, row_marks) < 0)
                    fix_other(last, side == 1);
            }
        }
    }
    /* lower side: against the proven bound L.  Every point lies at L or
     * beyond it, so a move is ruled out only when it would bring the
     * objective's reach strictly short of L: the limit handed to the probe
     * is moved off L by a margin. */
    if (s * L > -1e30 && (s > 0 ? max_fin : min_fin)) {
        const double slack = s > 0 ? L - (cst + maxobj) : -(L - (cst + minobj));
        if (slack <= 0) {
            double run = slack;
            for (int e = 0; e < b->n_mod_cost; ++e) {
                int j;
                double v, c;
                if (!candidate(e, &j, &v, &c)) continue;
                run += v > 0 ? s * c : -s * c;
                if (!(run > 0.5)) continue;
                const int side = v < 0 ? 1 : 0;
                const double margin = std::max(b->tol.feas_tol, 1e-9) * (1.0 + std::fabs(L));
                if (probe_fix_j_imply_cost(j, side, b, lo, up, 0, L - s * margin, list, col_marks, row_marks) < 0)
                    fix_other(j, side == 1);
                break;
            }
        }
    }
}

int Loop::gub_switch_side(int i, bool positive, double R)
{
    const int n = lp.n;
    const lmat *ar = lp.arow;
    const int *gub = b->gub_row_of_col;
    int *mark = b->col_scratch; /* group sums by switch column, zero between uses */
    double *sum = dscr;
    int gub_row = 0, ngroups = 0;
    bool ok = true;
    for (int t = ar->adjlist[i]; t < ar->adjlist[i + 1] && ok; ++t) {
        int j = ar->subs[t];
        if (j < 0) j = ~j;
        const double a = ar->vals[t];
        if (j >= n || lo[j] == up[j] || a == 0.0 || (a > 0) != positive) continue;
        const int lit = b->vub_switch[j];
        const int q = std::abs(lit) - 1;
        const int z = q < n ? q : q - n;
        /* the switch literal's GUB row: + for the column, - for its complement */
        const int g = gub[z];
        const int want = q < n ? g : -g;
        if (want <= 0 || (gub_row != 0 && want != gub_row)) ok = false;
        gub_row = want;
        if (up[j] > 1e28) ok = false;
        if (!ok) break;
        if (mark[z] == 0) {
            if (ngroups >= dscr_len) {
                ok = false;
                break;
            }
            mark[z] = ++ngroups;
            sum[ngroups - 1] = 0.0;
        }
        sum[mark[z] - 1] += std::fabs(a) * up[j];
    }
    /* clear the group marks */
    for (int t = ar->adjlist[i]; t < ar->adjlist[i + 1]; ++t) {
        int j = ar->subs[t];
        if (j < 0) j = ~j;
        if (j >= n || !b->vub_switch[j]) continue;
        const int q = std::abs(b->vub_switch[j]) - 1;
        if (q >= 0 && q < 2 * n) mark[q < n ? q : q - n] = 0;
    }
    if (!ok || ngroups < 2) return 0;
    double M = 0.0;
    for (int g = 0; g < ngroups; ++g) M = std::max(M, sum[g]);
    int changes = 0;
    for (int t = ar->adjlist[i]; t < ar->adjlist[i + 1]; ++t) {
        int j = ar->subs[t];
        if (j < 0) j = ~j;
        const double a = ar->vals[t];
        if (j >= n || lo[j] == up[j] || a == 0.0 || (a > 0) == positive) continue;
        const double nu = positive ? lo[j] - (M - R) / a : lo[j] + (R + M) / a;
        if (!(up[j] - nu > tolF)) continue;
        const int k = ip.col2int[j];
        if (k >= 0) {
            const int v = static_cast<int>(lo[j] + std::trunc(nu - lo[j] + b->tol.int_tol));
            if (v < ip.iub[k]) {
                set_int_ub(k, j, v);
                ++changes;
            }
        } else {
            set_ub(j, nu);
            ++changes;
        }
    }
    return changes;
}

int Loop::gub_switch()
{
    const int n = lp.n, m = lp.m;
    if (!b->gub_row_of_col || ip.ngubrow == 0 || m <= 0 || !b->vub_switch || !lp.arow || !b->col_scratch) return 0;
    int changes = 0;
    for (int i = 0; i < m; ++i) {
        const int cls = lp.rclass[i];
        if (!(((lp.rflag[i] & kRowGubSwitch) && (cls == 16 || cls == 24)) || cls == 9 || cls == 25 || cls == 28 ||
              cls == 33 || cls == 36))
            continue;
        const lmat *ar = lp.arow;
        double R = b->row_rhs[i];
        int freeP = 0, freeN = 0, swP = 0, swN = 0;
        bool infP = false, infN = false;
        for (int t = ar->adjlist[i]; t < ar->adjlist[i + 1]; ++t) {
            int j = ar->subs[t];
            if (j < 0) j = ~j;
            const double a = ar->vals[t];
            if (j >= n || a == 0.0) continue;
            if (lo[j] > -1e28) R -= a * lo[j];
            if (lo[j] == up[j]) continue;
            const bool sw = b->vub_switch[j] != 0 && lo[j] == 0 && !(b->vub_data && b->vub_data[j] != 0);
            if (a > 0) {
                ++freeP;
                swP += sw;
                infP |= lo[j] <= -1e28;
            } else {
                ++freeN;
                swN += sw;
                infN |= lo[j] <= -1e28;
            }
        }
        const int sense = lp.rtype[i];
        if (sense < 1 && freeP > 1 && swP == freeP && !infN) changes += gub_switch_side(i, true, R);
        if ((sense == 0 || sense == 1) && freeN > 1 && swN == freeN && !infP) changes += gub_switch_side(i, false, R);
    }
    return changes;
}

void Loop::write_back(int mark)
{
    const int n = lp.n;
    const bnb_parts &pt = b->parts;
    const bool parts = pt.n_parts != 0;
    int *flags = b->int_flags();
    for (int j = 0; j < n; ++j) {
        const int k = ip.col2int[j];
        if (k >= 0) {
            const double nl_ = ip.ilb[k] == INT_MIN ? -1e30 : ip.ilb[k];
            const double nu = ip.iub[k] == INT_MAX ? 1e30 : ip.iub[k];
            const bool differs = nl_ != b->col_lb[j] || nu != b->col_ub[j];
            if (mark && flags) {
                if (ip.ilb[k] == ip.iub[k]) {
                    flags[k] |= parts ? 0x10 : 0x20;
                    if (differs) ++b->n_fixed_ints;
                } else if (differs && (((flags[k] & 0x3) == 0x3) || (flags[k] & 0x10))) {
                    flags[k] |= 0x40;
                }
            }
            if (nu != b->col_ub[j]) {
                b->col_ub[j] = nu;
                KXmodifyUpperBounds(b->model, 1, &j, &nu);
            }
            if (nl_ != b->col_lb[j]) {
                b->col_lb[j] = nl_;
                KXmodifyLowerBounds(b->model, 1, &j, &nl_);
            }
            continue;
        }
        if (lo[j] == b->col_lb[j] && up[j] == b->col_ub[j]) continue;
        const double c = cost_of(b, j);
        if (lo[j] == 0 && std::fabs(c) > 1e8 && up[j] < std::min(b->tol.feas_tol, 1e-7)) {
            set_ub(j, 0.0);
        } else if (std::fabs(up[j] - lo[j]) <= (std::fabs(up[j]) + 1) * tolZ && std::fabs(up[j] - lo[j]) <= 1e-5 &&
                   std::fabs(c) < 1e8) {
            const double mid = (lo[j] + up[j]) / 2;
            set_ub(j, mid);
            set_lb(j, mid);
        }
        if (lo[j] == up[j]) {
            if (up[j] != b->col_ub[j]) {
                b->col_ub[j] = up[j];
                KXmodifyUpperBounds(b->model, 1, &j, &up[j]);
            }
            if (lo[j] != b->col_lb[j]) {
                b->col_lb[j] = lo[j];
                KXmodifyLowerBounds(b->model, 1, &j, &lo[j]);
            }
            changed = true;
            continue;
        }
        if (up[j] != b->col_ub[j]) {
            if (up[j] < b->col_ub[j] - tolF) {
                b->col_ub[j] = up[j];
            } else {
                lpdata_update_row_lp_ubound(&lp, j, up[j], b->col_ub[j]);
                up[j] = b->col_ub[j];
            }
        }
        if (lo[j] != b->col_lb[j]) {
            const SClist &sc = b->sc_list;
            const int e = sc.entry_of ? sc.entry_of[j] - 1 : -1;
            const bool semicont = lp.cflag && (lp.cflag[j] & kColSemicont) && e >= 0 && e < sc.len &&
                                  sc.entries[e].sccol == j && lo[j] >= sc.entries[e].loratio;
            if (semicont) {
                b->col_lb[j] = lo[j];
                KXmodifyLowerBounds(b->model, 1, &j, &lo[j]);
            } else if (lo[j] > b->col_lb[j] + tolF) {
                b->col_lb[j] = lo[j];
            } else {
                lpdata_update_row_lp_lbound(&lp, j, lo[j], b->col_lb[j]);
                lo[j] = b->col_lb[j];
            }
        }
    }
    bnb_set_slack_bounds(b, b->col_lb, b->col_ub, 1);
    for (int j = 0; j < n; ++j) {
        if (b->col_lb[j] != b->col_ub[j]) continue;
        const double v = b->col_lb[j];
        if (bnb_model_lb(b, j) != v) KXmodifyLowerBounds(b->model, 1, &j, &v);
        if (bnb_model_ub(b, j) != v) KXmodifyUpperBounds(b->model, 1, &j, &v);
    }
}

}  // namespace

int bound_tighing(bnb *b, int mark)
{
    const int level = b->strat.pre_level_tree;
    if (!(level & kLevelLoop)) return 0;
    lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    const int n = lp.n, m = lp.m;
    if (!b->dbl_work || !b->int_work || b->dbl_work_len < 2 * n || b->int_work_len < m) return 0;

    Loop t{b, lp, ip, b->dbl_work, b->dbl_work + n, b->int_work, b->int_work + m, b->int_work_len - m,
           b->dbl_work + 2 * n, b->dbl_work_len - 2 * n, lp.objsign, std::max(1e-5, b->tol.feas_tol),
           std::min(b->tol.zero_tol, 1e-8)};
    const double s = t.s;
    double *lo = t.lo, *up = t.up;
    const double *rhs = b->row_rhs;

    /* objective limits, model sense: U the cutoff side */
    t.U = s * 1e30;
    if (!b->nonlinear) {
        t.L = s * b->global_bound;
        t.known = true;
    } else {
        t.L = -s * 1e30;
    }
    if (b->search_status == 3) {
        t.U = s * b->prune_obj;
        t.known = true;
    } else if (b->strat.use_cutoff_obj > 0) {
        t.U = b->strat.cutoff_obj;
        t.known = true;
    }

    if (lp.nqc > 0) test_if_conic(b->model);
    std::copy(b->col_lb, b->col_lb + n, lo);
    std::copy(b->col_ub, b->col_ub + n, up);

    t.rc_prepass();
    t.objective_probe();

    /* main loop: until a round finds nothing; transfer at most once */
    int T = 0;
    bool infeasible = false;
    for (;;) {
        int cnt = 0;
        int r = 0;
        for (int call = 0; call < kMaxCalls; ++call) {
            r = lpdata_lp_tighing(&lp, lo, up, rhs, t.known, ip.col2int, t.L, t.U, b->tol.feas_tol, b->tol.zero_tol,
                                  ip.ilb, ip.iub, 1, nullptr, nullptr, -1, &cnt);
            if (r != 1) break;
        }
        if (r < 0) {
            infeasible = true;
            break;
        }
        bool go_e = false;
        int nchanged = 0;
        bool last_nothing = false;
        for (int call = 0; call < kMaxCalls; ++call) {
            if (bnb_test_infeas_rows(b, &lp, t.words, lo, up, 0, b->tol.feas_tol, b->tol.zero_tol) < 0) {
                infeasible = true;
                break;
            }
            /* its column work needs n + m ints; without them it skips its dual step */
            int *col_work = t.iscr_len >= n + m ? t.iscr : nullptr;
            const int ri = bnb_ip_tighing(b, nullptr, 0, rhs, t.words, col_work, lo, up, t.dscr, nullptr, nullptr);
            if (ri < 0) {
                infeasible = true;
                break;
            }
            if (ri == 0) {
                last_nothing = true;
                break;
            }
            t.changed = true;
            ++nchanged;
        }
        if (infeasible) break;
        if (nchanged >= 1 && nchanged <= 9 && last_nothing) go_e = true;
        if (!go_e && t.gub_switch() > 0) go_e = true;
        if (!go_e && (level & kLevelDual)) {
            int status = 0;
            if (bnb_dual_bound_tighting(b, t.words, t.iscr, t.iscr_len, lo, up, rhs, &status, 1, 1)) {
                if (status) t.changed = true;
                go_e = true;
            }
        }
        const bool transfer_ok = T == 0 && t.known;
        if (go_e) {
            check_imp_ints(b, lo, up, b->col_lb, b->col_ub, 1);
            if (transfer_ok && (level & kLevelLoop)) {
                count_transfer();
                if (obj_transfer_row_tighing(b, t.iscr, t.dscr, lo, up, t.U)) {
                    T = 1;
                    t.changed = true;
                } else {
                    ++T;
                }
            } else if (transfer_ok) {
                T = 1;
            } else {
                ++T;
            }
            continue;
        }
        if (check_imp_ints(b, lo, up, b->col_lb, b->col_ub, 1)) {
            if (!transfer_ok) {
                ++T;
                t.changed = true;
            } else if (level & kLevelLoop) {
                t.changed = true;
                count_transfer();
                T = obj_transfer_row_tighing(b, t.iscr, t.dscr, lo, up, t.U) ? 1 : T + 1;
            } else {
                T = 1;
                t.changed = true;
            }
            continue;
        }
        if (transfer_ok && (level & kLevelLoop)) {
            count_transfer();
            if (obj_transfer_row_tighing(b, t.iscr, t.dscr, lo, up, t.U)) {
                T = 1;
                t.changed = true;
                continue;
            }
        }
        break;
    }

    /* coefficient reduction, never after a proof of infeasibility */
    const bool parts_selected = b->parts.n_parts != 0 && b->parts.cur_part >= 0;
    if (!infeasible && (b->orig_model || lp.aimpl) && (level & kLevelCoefRed) && !parts_selected) {
        if (bnb_try_coef_reduction(b, lo, up, b->row_rhs, t.iscr, t.iscr_len, t.dscr, t.dscr_len)) t.changed = true;
    }

    if (n >= 1)
        t.write_back(mark);
    else
        bnb_set_slack_bounds(b, b->col_lb, b->col_ub, 1);
    if (infeasible) return -1;
    return t.changed ? 1 : 0;
}
