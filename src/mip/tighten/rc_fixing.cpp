/* Reduced-cost fixing in the tree: after an optimal node LP, the gap
 * between the node's objective and the best known objective bounds how
 * far each column may move against its reduced cost within the node's
 * subtree.  Integer columns are fixed or their ranges shortened (helped by
 * the implied bounds of their rows and by GUB rows), fixed binaries pass
 * their consequences through the conflict graph, and continuous columns
 * that move in whole units are tightened.  At a tree root the changes are
 * global; elsewhere they are recorded above the node. */
#include <algorithm>
#include <cmath>

#include "mip/bnb/bnb_services.h"
#include "mip/bnb/bnb_standin_calls.h"
#include "mip/branch/branch_standin_calls.h"
#include "mip/nodes/modification.h"
#include "mip/tighten/tighten.h"
#include "model/model.h"

namespace {

constexpr int kLbInf = -2147483645, kUbInf = 2147483644;
constexpr double kGubMin = 9.9999999999999991e-05; /* the double just below 1e-4 */

bool at_tree_root(const bnb *b, int nd)
{
    if (b->parts.n_parts != 0 && b->parts.part_root && b->parts.cur_part >= 0)
        return nd == b->parts.part_root[b->parts.cur_part];
    return nd == b->top_node;
}

/* Factor of the gap test: three column groups (clean duals without and
 * with an objective step, dirty duals) by the relative gap r. */
double safety_factor(double r, bool clean, bool step, bool nl, double F)
{
    /* -1 in the linear value marks the cells that take F itself */
    struct Cell {
        double lin, nonlin;
        bool starred;
    };
    static const Cell table[3][6] = {
        {{0.1, 0.1, false}, {0.5, 0.3, false}, {0.9, 0.7, true}, {0.95, 0.75, true}, {0.99, 0.79, true},
         {0.99, 0.79, true}},
        {{0.5, 0.3, false}, {0.9, 0.7, false}, {0.99, 0.79, true}, {0.999, 0.7989999999999999, true},
         {0.9999, 0.7999, true}, {-1, -1, true}},
        {{0.01, 0.01, false}, {0.05, 0.05, false}, {0.85, 0.6499999999999999, false}, {0.9, 0.7, false},
         {0.95, 0.75, false}, {-1, -1, true}},
    };
    const int group = !clean ? 2 : step ? 1 : 0;
    const int band = r < 1e-6 ? 0 : r < 1e-5 ? 1 : r < 1e-4 ? 2 : r < 1e-3 ? 3 : r < 1e-2 ? 4 : 5;
    const Cell &c = table[group][band];
    double f = nl ? c.nonlin : c.lin;
    if (c.starred && (c.lin < 0 || F < c.lin)) f = nl && F >= 0.3 ? F - 0.2 : F;
    return std::min({f, F, 0.99999});
}

}  // namespace

int bnb_rec_cost_fixing(bnb *b, int *nchanges, int nd, int *iarea, double *rowwork)
{
    lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    const int n = lp.n, nint = ip.nint;
    /* independent parts: each tree measures its own columns' objective
     * against its own best solution */
    const bnb_parts &pt = b->parts;
    const bool multi = pt.n_parts != 0;
    if (multi && (!pt.col_part || !pt.part_status || !pt.part_best || pt.cur_part < 0 || pt.cur_part >= pt.n_parts))
        return 0;
    const int tree = multi ? pt.cur_part : -1;
    const bool tree_inc = multi && pt.part_status[tree] == 3;
    const bool has_inc = b->search_status == 3 || tree_inc;
    if (!has_inc && b->strat.use_cutoff_obj == 0) {
        if (lp.obj_nnz != 0 || lp.has_nl) return 0;
    } else if (lp.has_nl && !lp.nlp_convex) {
        return 0;
    }
    const double F = b->strat.redcost_fix_cutoff_tree;
    if (!(F > 0)) return 0;
    const bool const_obj = lp.obj_nnz == 0 && !lp.has_nl;
    /* the user's cutoff bounds the whole objective, not one tree's share */
    if (multi && !const_obj && pt.part_status[tree] != 3 && pt.part_status[tree] != 4) return 0;
    auto in_tree = [&](int j) { return !multi || pt.col_part[j] == tree + 1; };
    const double *d = b->node_sol.dj;
    const double *x = b->node_sol.x;
    if (!d || !x) return 0;

    int cur = nd;
    int *mark_lb = nullptr, *mark_ub = nullptr;
    const bool top = nd < 0 || at_tree_root(b, nd);
    if (top) {
        if (nd >= 0) bnb_update_bounds_stack(b, b->dbl_work);
        cur = -1;
    } else if (ip.nbin < nint && iarea) {
        mark_lb = iarea;
        mark_ub = iarea + nint;
        if (bnb_setup_node_markers(b, nd, mark_lb, mark_ub, reinterpret_cast<int *>(b->dbl_work),
                                   2 * b->dbl_work_len, 1, 0) < 0)
            return 0;
    }
    *nchanges = 0;
    const double s = lp.objsign < 0 ? -1.0 : 1.0;
    const double l = std::min(1e-4 * std::sqrt(std::max(1.0, b->obj_norm / (n + 1))), 0.1);
    double o = b->node_sol.obj, U;
    if (multi) {
        o = bnb_ipt_objval(b, tree, x);
        U = const_obj ? lp.objconst : pt.part_best[tree];
    } else if (const_obj && has_inc) {
        U = lp.objconst;
    } else if (has_inc) {
        U = b->best_obj;
    } else {
        U = b->strat.cutoff_obj;
    }
    const double G = std::fabs(o - U);
    const double r = G / (std::fabs(U) + 1);
    const double lp_ = G >= 1 ? l * G : l;
    const double T = G + lp_;
    const bool nl = lp.has_nl != 0;
    const double f = safety_factor(r, b->node_rel_dual_infeas <= 1e-7, b->obj_step > 0, nl, F);

    int *col_mark = b->col_scratch;
    int *gub_mark = b->row_scratch;
    const int *gub_of = b->gub_row_of_col;
    const uint8_t *rclass = lp.rclass;
    const bool gub_ok = gub_of && col_mark && gub_mark && rowwork;
    bool gub_stored = false;
    auto gub_sign = [&](int row) { return rclass[row] == 15 ? -1.0 : 1.0; };
    auto is_gub = [&](int row) { return rclass[row] == 3 || rclass[row] == 15; };

    /* GUB pre-pass */
    if (gub_ok) {
        for (int k = 0; k < nint; ++k) {
            const int j = ip.intcol[k];
            const double e = s * d[j];
            if (!(std::fabs(e) > kGubMin) || gub_of[j] == 0 || ip.ilb[k] == ip.iub[k]) continue;
            const int cnt = m_b_get_acol_nnzj(b, j);
            const int *rows = m_b_get_acol_subj(b, j);
            const double *vals = m_b_get_acol_valj(b, j);
            for (int p = 0; p < cnt; ++p) {
                const int row = rows[p];
                if (row >= lp.m || !is_gub(row)) continue;
                const double sa = gub_sign(row) * vals[p];
                if ((e < 0 && sa > 0) || (e > 0 && sa < 0)) {
                    if (!gub_stored) std::fill(rowwork, rowwork + lp.m, 0.0);
                    gub_stored = true;
                    rowwork[row] = std::fabs(e);
                    gub_mark[row] = k + 1;
                }
            }
        }
    }
    auto finish = [&](int code) {
        if (gub_stored) std::fill(gub_mark, gub_mark + lp.m, 0);
        return code;
    };

    const int level = b->strat.pre_level_tree;
    const long guard_cap = std::max(500000L, 10L * n);
    bool stop = false;
    const SClist &sc = b->sc_list;
    const int *flags = lp.cflag;
    auto bound_change = [&](int k, int j, bool upper, int value) {
        node *np = nullptr;
        return modify_int_bound_tree(b, k, j, upper ? 1 : 0, value, cur, mark_lb, mark_ub, &np);
    };

    for (int k = 0; k < nint; ++k) {
        const int j = ip.intcol[k];
        double e = s * d[j];
        bool down = e < 0;
        if (sc.len > 0 && sc.entry_of && sc.entry_of[j] > 0 && flags && (flags[j] & LPD_CF_SWITCH)) {
            const SClist_entry &en = sc.entries[sc.entry_of[j] - 1];
            if (en.swcol == j) {
                const double v = s * d[en.sccol] * en.loratio;
                if (e <= 0 && v < e && x[j] > 1 - b->tol.zero_tol) {
                    down = true;
                    e = v;
                }
            }
        }
        if (gub_stored && std::fabs(e) > 1e-4 && gub_of[j] != 0 && ip.ilb[k] != ip.iub[k]) {
            const int cnt = m_b_get_acol_nnzj(b, j);
            const int *rows = m_b_get_acol_subj(b, j);
            const double *vals = m_b_get_acol_valj(b, j);
            int nmarked = 0;
            for (int p = 0; p < cnt; ++p) {
                const int row = rows[p];
                if (row >= lp.m || !is_gub(row) || rowwork[row] == 0) continue;
                const int t = gub_mark[row] - 1;
                if (t < 0 || t == k) continue;
                const int tj = ip.intcol[t];
                if (col_mark[tj]) continue;
                const double sa = gub_sign(row) * vals[p];
                if ((down && sa < 0) || (!down && sa > 0)) {
                    e += e < 0 ? -rowwork[row] : rowwork[row];
                    col_mark[tj] = 1;
                    ++nmarked;
                }
            }
            if (nmarked)
                for (int p = 0; p < cnt; ++p) {
                    const int row = rows[p];
                    if (row < lp.m && gub_mark[row] > 0) col_mark[ip.intcol[gub_mark[row] - 1]] = 0;
                }
        }
        const int lb = ip.ilb[k], ub = ip.iub[k];
        if (std::fabs(e) <= 1e-6 || lb == ub || !in_tree(j)) continue;
        if ((e > 0 && lb < kLbInf) || (e < 0 && ub > kUbInf)) continue;
        const bool was_binary = lb == 0 && ub == 1;
        const double range = static_cast<double>(ub) - lb;
        if (G < range * std::fabs(e)) {
            int lo = lb, hi = ub, flag = 0;
            const int res = bnb_ip_fix_j(b, j, down ? 1 : 0, &lo, &hi, &flag);
            const bool limited = stop && !top;
            const bool small = std::fabs(e) <= 0.5 * T;
            int rc = 0;
            auto fix_held = [&](bool at_upper) {
                ++*nchanges;
                if (top) ++b->nfix_pending;
                return at_upper ? bound_change(k, j, false, ub) : bound_change(k, j, true, lb);
            };
            if (res == 0 || flag) {
                const double g = f * std::fabs(e);
                if (f > 0 && g > T + lp_ && !nl) {
                    if (!limited || (small && !flag)) rc = fix_held(down);
                } else if (T < range * g && !limited) {
                    const double q = G / g;
                    long kk = static_cast<long>(std::trunc(q));
                    if (q - (std::fabs(q) + 1) * 1e-5 < std::trunc(q)) ++kk;
                    kk = std::min<long>(kk, ub - lb);
                    if (kk < ub - lb) {
                        const bool switched = flags && (flags[j] & LPD_CF_CONTROLLED) && sc.entry_of &&
                                              sc.entry_of[j] > 0;
                        const double sc_min = switched ? sc.entries[sc.entry_of[j] - 1].loratio : 0;
                        const double thr = b->int_threshold ? b->int_threshold[k] : 0;
                        if (!down) {
                            long nu = lb + kk;
                            if (switched && nu < sc_min - 1e-5) nu = 0;
                            if (b->int_threshold && nu > b->col_lb[j] + 0.5 && nu < thr)
                                nu = static_cast<long>(std::trunc(b->col_lb[j]));
                            if (nu < ub) rc = bound_change(k, j, true, static_cast<int>(nu));
                        } else {
                            long nl_ = ub - kk;
                            if (b->int_threshold && nl_ > std::max(0.5, b->col_lb[j] + 0.5) && nl_ < thr)
                                nl_ = static_cast<long>(thr);
                            if (switched && nl_ > 0 && nl_ < std::trunc(sc_min + 1e-5))
                                nl_ = static_cast<long>(std::trunc(sc_min + 1e-5));
                            if (nl_ > lb) rc = bound_change(k, j, false, static_cast<int>(std::min<long>(nl_, ub)));
                        }
                    }
                }
            } else if (res == 1) {
                if (!limited || small) rc = fix_held(down);
            } else if (res == 2) {
                if (!limited || small) rc = fix_held(!down);
            } else if (res == 3 && !limited) {
                if (lo > ip.ilb[k]) rc = bound_change(k, j, false, lo);
                if (rc == 0 && hi < ip.iub[k]) rc = bound_change(k, j, true, hi);
            }
            if (rc) return finish(rc);
            if (was_binary && ip.ilb[k] == ip.iub[k] && (level & 0x80)) {
                int cnt = 0;
                bnb_cgraph_fixing(b, j, iarea ? iarea + 2 * nint : nullptr, cur, &cnt, b->col_lb, b->col_ub, nullptr,
                                  nullptr, nullptr, nullptr);
                if (cnt > 0) *nchanges += cnt;
            }
        }
        if (b->node_pool.nfree < 1000 && b->node_pool.capacity > guard_cap) stop = true;
    }

    /* continuous columns: switched off by two binaries, moving in whole
     * units, and the switches of a column that must stay up */
    const double *mlb = b->model ? b->model->lower : nullptr;
    const double *mub = b->model ? b->model->upper : nullptr;
    const int *sw1 = b->vub_switch, *sw2 = b->vub_switch2;
    /* a switch code of column j: the binary, and whether the binary at 0
     * (direct) or at 1 (complemented) switches j off; -1 none */
    auto switch_of = [&](const int *arr, int j, bool *direct) {
        if (!arr) return -1;
        int c = std::abs(arr[j]);
        if (c > 2 * n) c -= 2 * n;
        if (c < 1 || c > 2 * n) return -1;
        *direct = c <= n;
        return *direct ? c - 1 : c - n - 1;
    };
    auto free_binary = [&](int y) {
        const int ky = ip.col2int[y];
        return ky >= 0 && ip.ilb[ky] == 0 && ip.iub[ky] == 1;
    };
    const bool switching = sw1 && b->vub_len > 0;
    if (mlb && mub && f > 0) {
        for (int j = 0; j < n; ++j) {
            if (ip.col2int[j] >= 0 || !in_tree(j)) continue;
            double lb = mlb[j], ub = mub[j];
            if (lb == ub) continue;
            const double e = s * d[j];
            const bool vub_free = !b->vub_data || b->vub_data[j] == 0;
            /* switched off by two binaries whose literals the LP leaves
             * false: opening j costs both of them */
            if (switching && sw2 && std::fabs(e) > 1e-5 && vub_free && lb == 0 && ub > 0) {
                bool d1 = false, d2 = false;
                const int y1 = switch_of(sw1, j, &d1), y2 = switch_of(sw2, j, &d2);
                if (y1 >= 0 && y2 >= 0 && y1 != y2) {
                    double sum = 0;
                    for (int t = 0; t < 2; ++t) {
                        const int y = t ? y2 : y1;
                        const bool direct = t ? d2 : d1;
                        const bool off = direct ? x[y] <= b->tol.zero_tol : x[y] >= 1 - b->tol.zero_tol;
                        if (free_binary(y) && off) sum += std::fabs(d[y]);
                    }
                    if (T < sum * f) {
                        node *np = nullptr;
                        const int rc = make_cont_node(b, j, 1, cur, &np, 0.0, ub);
                        if (rc) return finish(rc);
                        ub = 0;
                        if (lb == ub) continue;
                    }
                }
            }
            if (flags && (flags[j] & LPD_CF_PRODBIN) && e != 0 && G < (ub - lb) * std::fabs(e) * f) {
                const double q = G / (f * std::fabs(e));
                if (q < (ub - lb) - 0.001 && q < 1e6) {
                    const double w = std::trunc(q + 0.001);
                    node *np = nullptr;
                    int rc = 0;
                    if (e < 0 && ub < 1e30 && ub - w > lb + 0.5)
                        rc = make_cont_node(b, j, 0, cur, &np, ub - w, lb);
                    else if (e > 0 && lb > -1e30 && lb + w < ub - 0.5)
                        rc = make_cont_node(b, j, 1, cur, &np, lb + w, ub);
                    if (rc) return finish(rc);
                }
            }
            /* j held up by the LP, and lowering it to its top lower bound
             * (switched off, it is 0 at most) costs more than the gap: its
             * switches stay on */
            if (!switching || !(e < 0)) continue;
            lb = std::max(b->col_lb[j], 0.0);
            if (!(ub < 1e30) || !(G < (ub - lb) * std::fabs(e) * f - lp_) || !vub_free) continue;
            for (const int *arr : {sw1, sw2}) {
                bool direct = false;
                const int y = switch_of(arr, j, &direct);
                if (y < 0 || !free_binary(y)) continue;
                const int ky = ip.col2int[y];
                const int rc = direct ? bound_change(ky, y, false, 1) : bound_change(ky, y, true, 0);
                if (rc) return finish(rc);
                if (top) ++b->nfix_pending;
            }
        }
    }
    return finish(0);
}
