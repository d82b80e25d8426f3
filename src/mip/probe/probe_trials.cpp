/* Probing trials: one temporary bound, its propagation, the undo, and the
 * conclusions a probe keeps (excluded values, common bounds, conflict
 * edges, objective-gain estimates). */
#include <algorithm>
#include <cmath>

#include "mip/bnb/bnb_services.h"
#include "mip/branch/branch_standin_calls.h"
#include "mip/branch/cgraph.h"
#include "mip/nodes/model_calls.h"
#include "mip/probe/probe_int.h"
#include "mip/probe/probe_standin_calls.h"
#include "mip/tighten/tighten.h"
#include "mip/tighten/top_tighten.h"

namespace {

enum Kind { BINARY, GENERAL, MEMBER };

void grow_P(probe_pass &ps)
{
    ps.P = std::min(ps.P + 1, ps.nentries);
}

void set_ilb(probe_pass &ps, int k, int j, int v)
{
    lpdata_update_row_lbound(&ps.b->lpdata, j, ps.b->ipdata.ilb[k], v);
    ps.b->ipdata.ilb[k] = v;
}

void set_iub(probe_pass &ps, int k, int j, int v)
{
    lpdata_update_row_ubound(&ps.b->lpdata, j, ps.b->ipdata.iub[k], v);
    ps.b->ipdata.iub[k] = v;
}

void mark_rows_of(probe_pass &ps, int q)
{
    bnb *b = ps.b;
    const int nz = m_b_get_acol_nnzj(b, q);
    const int *rows = m_b_get_acol_subj(b, q);
    for (int p = 0; p < nz; ++p) {
        const int i = rows[p];
        if (i < ps.m && !ps.rmark[i]) ps.rmark[i] = 1, ps.rlist[ps.nrl++] = i;
    }
}

/* The rows the trial touched: those of j and of every column it moved. */
void mark_touched(probe_pass &ps, int j)
{
    const ipdata &ip = ps.b->ipdata;
    mark_rows_of(ps, j);
    for (int k = 0; k < ps.nint; ++k)
        if (ip.intcol[k] != j && (ip.ilb[k] != ps.slb[k] || ip.iub[k] != ps.sub[k])) mark_rows_of(ps, ip.intcol[k]);
    if (!ps.scratch) return;
    for (int q = 0; q < ps.n; ++q)
        if (ip.col2int[q] < 0 && (ps.tlb[q] > ps.b->col_lb[q] || ps.tub[q] < ps.b->col_ub[q])) mark_rows_of(ps, q);
}

void clear_row_marks(probe_pass &ps)
{
    for (int t = 0; t < ps.nrl; ++t) ps.rmark[ps.rlist[t]] = 0;
    ps.nrl = 0;
}

/* Propagation of the trial bound of column j: -1 infeasible, 0 nothing
 * implied, 1 consequences.  The gap rule of the lifting records may turn
 * a binary trial into -1 as well. */
int propagate(probe_pass &ps, int j, int d, Kind kind, int v)
{
    bnb *b = ps.b;
    lpdata *lp = &b->lpdata;
    const double ft = b->tol.feas_tol, zt = b->tol.zero_tol;
    /* without the scratch copy the continuous columns keep their bounds:
     * the look-ahead gets no trial bounds to write */
    double *trial_lb = ps.scratch ? ps.tlb : nullptr, *trial_ub = ps.scratch ? ps.tub : nullptr;
    const int r = bnb_look_fixe_on_j(j, d, b, ps.queue, trial_lb, trial_ub, ps.tlb, ps.tub, -1);
    if (r < 0) return -1;
    if (r == 0) return 0;
    if (bnb_test_infeas_rows(b, lp, nullptr, ps.tlb, ps.tub, 0, ft, zt) < 0) return -1;
    int cnt = 0;
    if (bnb_bound_tighting(b, &cnt, ps.queue, ps.queue_len, j, ps.slb, ps.sub, ps.tlb, ps.tub) < 0) return -1;
    if (ps.scratch) {
        const int maxnnz = (b->strat.pre_level_tree & 1024) ? 0 : 100;
        bool any = false;
        for (int pass = 0; pass < 4; ++pass) {
            int nch = 0;
            const int t = lpdata_lp_tighing(lp, ps.tlb, ps.tub, b->row_rhs, 0, b->ipdata.col2int, -1e30, 1e30, ft, 0.0,
                                            b->ipdata.ilb, b->ipdata.iub, 0, nullptr, nullptr, maxnnz, &nch);
            if (t < 0) return -1;
            if (t == 0) break;
            any = true;
            check_imp_ints(b, ps.tlb, ps.tub, nullptr, nullptr, 0);
            if (kind == MEMBER) {
                if (bnb_bound_tighting(b, &cnt, ps.queue, ps.queue_len, j, ps.slb, ps.sub, ps.tlb, ps.tub) < 0)
                    return -1;
                if (!(nch > 99 || nch > ps.n / 10)) break;
            }
        }
        if (any && bnb_bound_tighting(b, &cnt, ps.queue, ps.queue_len, -1, ps.slb, ps.sub, ps.tlb, ps.tub) < 0)
            return -1;
    }
    if (kind == GENERAL) return bnb_test_infeas_rows(b, lp, nullptr, ps.tlb, ps.tub, 0, ft, zt) < 0 ? -1 : 1;
    /* dual fixing from the top reduced costs (only from an optimal top LP) */
    if (b->has_root_rcost && b->root_rcost) {
        const int t = bnb_try_fixe_on_local_use_dual(b, b->root_rcost, b->ipdata.ilb, b->ipdata.iub, ps.tlb, ps.tub,
                                                     b->root_rcost_obj);
        if (t < 0) return -1;
        if (t > 0 && bnb_test_infeas_rows(b, lp, nullptr, ps.tlb, ps.tub, 0, ft, zt) < 0) return -1;
    }
    mark_touched(ps, j);
    if (probe_lift_records(ps, j, v)) return -1;
    /* conflict edges */
    const int n = ps.n;
    const int lit = v ? j : j + n;
    int len = 0;
    if (b->cgraph) cgraph_get_adj_edges(b->cgraph, lit, &len, ps.nbr);
    setup_markers(b, ps.smark, ps.cmark, ps.nbr, j, len);
    bnb_update_cgraph_probe(b, j, ps.cmark, ps.smark);
    for (int t = 0; t < len; ++t) ps.cmark[ps.nbr[t] < n ? ps.nbr[t] : ps.nbr[t] - n] = 0;
    const int nz = m_b_get_acol_nnzj(b, j);
    const int *rows = m_b_get_acol_subj(b, j);
    for (int p = 0; p < nz; ++p)
        if (rows[p] < ps.m) ps.smark[rows[p]] = 0;
    /* objective-gain estimate */
    if (b->strat.redcost_fix_cutoff > 0 && b->has_root_rcost && b->root_rcost) {
        if (b->probe_gain_up) {
            int ninf = 0;
            const double bound = bnb_cal_var_dual_obj_local(b, b->root_rcost, b->ipdata.ilb, b->ipdata.iub, ps.tlb,
                                                            ps.tub, b->root_rcost_obj, &ninf);
            const double top = b->root_lp_obj;
            const double delta = (bound - top) * b->lpdata.objsign;
            if (ninf == 0 && delta > (std::fabs(top) + 1) * 1e-6) {
                if (v && delta > b->probe_gain_up[j] + 1e-5) b->probe_gain_up[j] = static_cast<float>(delta);
                if (!v && -delta < b->probe_gain_down[j] - 1e-5) b->probe_gain_down[j] = static_cast<float>(-delta);
            }
        }
        /* a tracked column: the bound its records are measured from is
         * the one the trial started from */
        const int k = b->ipdata.col2int[j];
        if (b->rc_ntrack > 0 && b->rc_track_cols && k >= 0) {
            const int *first = b->rc_track_cols, *last = first + b->rc_ntrack;
            const int *pos = std::lower_bound(first, last, j);
            if (pos != last && *pos == j) {
                const long p = pos - first;
                if (v && ps.slb[k] > -2147483646) b->rc_track_lb[p] = ps.slb[k];
                if (!v && ps.sub[k] < 2147483645) b->rc_track_ub[p] = ps.sub[k];
            }
        }
    }
    return 1;
}

/* After j was fixed by a conclusion: what the conflict graph and the top
 * fixing imply.  -1 when that proves the problem infeasible. */
int after_fix(probe_pass &ps, int j)
{
    bnb *b = ps.b;
    if (b->strat.pre_level_tree & 0x80) {
        int cnt = 0;
        bnb_cgraph_fixing(b, j, ps.queue, -1, &cnt, b->col_lb, b->col_ub, nullptr, nullptr, nullptr, nullptr);
        if (cnt < 0) return -1;
        if (cnt > 0) {
            ps.nchg += cnt;
            /* the fixings reach the saved bounds, so the undo keeps them */
            for (int k = 0; k < ps.nint; ++k) {
                const int q = b->ipdata.intcol[k];
                if (b->col_lb[q] == b->col_ub[q] && ps.slb[k] != ps.sub[k])
                    ps.slb[k] = ps.sub[k] = static_cast<int>(b->col_lb[q]);
            }
        }
    }
    if (b->strat.pre_level_tree & 2) {
        const int t = bnb_fixe_on_int_j_top(j, b, ps.queue, ps.slb, ps.sub);
        if (t < 0) return -1;
        ps.nchg += t;
    }
    return 0;
}

}  // namespace

void probe_undo(probe_pass &ps, int j)
{
    (void)j;
    clear_row_marks(ps);
    bnb_restore_int_bounds(ps.b, ps.slb, ps.sub, nullptr, nullptr, 0);
    if (ps.scratch) restore_cont_bounds(ps.b, ps.tlb, ps.tub);
}

namespace {

/* One trial on column j: x_j >= v (up) or x_j <= v.  The live bounds keep
 * the trial's outcome until probe_undo. */
int trial(probe_pass &ps, int j, bool up, int v, Kind kind)
{
    const int k = ps.b->ipdata.col2int[j];
    ipdata &ip = ps.b->ipdata;
    if (up) set_ilb(ps, k, j, std::min(v, ip.iub[k]));
    else set_iub(ps, k, j, std::max(v, ip.ilb[k]));
    return propagate(ps, j, up ? 0 : 1, kind, up ? 1 : 0);
}

/* Implied bounds of the continuous columns recorded after the one trial,
 * compared with the zero trial's: disaggregation records. */
void disagg_records(probe_pass &ps, int j, int nrec)
{
    bnb *b = ps.b;
    const double tol = std::max(b->tol.feas_tol, 1e-5);
    for (int t = 0; t < nrec && ps.ndisagg < 100; ++t) {
        const int e = ps.ccols[t];
        if (b->ipdata.col2int[e] >= 0) continue;
        const double L1 = ps.pairs[2 * t], U1 = ps.pairs[2 * t + 1], L0 = ps.tlb[e], U0 = ps.tub[e];
        auto add = [&](int comp, int kind, double v) {
            if (ps.ndisagg < 100) ps.disagg[ps.ndisagg++] = disagg_rec{j, e, comp, kind, v};
        };
        if (L1 > b->col_lb[e] + tol && L1 > L0 + tol) add(1, 1, L1);
        if (L0 > b->col_lb[e] + tol && L0 > L1 + tol) add(0, 1, L0);
        if (U1 < b->col_ub[e] - tol && U1 < U0 - tol) add(1, 0, U1);
        if (U0 < b->col_ub[e] - tol && U0 < U1 - tol) add(0, 0, U0);
    }
}

/* Binary columns the common bounds fixed: conflict graph and top fixing. */
int common_followup(probe_pass &ps, int nfixed)
{
    if (!(ps.b->strat.pre_level_tree & 0x80)) return 0;
    for (int t = 0; t < nfixed; ++t)
        if (after_fix(ps, ps.ccols[t]) < 0) return -1;
    return 0;
}

int probe_binary(probe_pass &ps, int j)
{
    bnb *b = ps.b;
    lpdata &lp = b->lpdata;
    const int k = b->ipdata.col2int[j];
    bool skip0 = false, skip1 = false;
    if (ps.slack_marks && (!b->gub_row_of_col || b->gub_row_of_col[j] != 0)) {
        const int nz = m_b_get_acol_nnzj(b, j);
        const int *rows = m_b_get_acol_subj(b, j);
        const double *vals = m_b_get_acol_valj(b, j);
        for (int p = 0; p < nz; ++p) {
            const int i = rows[p];
            if (i >= ps.m || ps.slack_marks[i] != 1 || (lp.rclass[i] != 3 && lp.rclass[i] != 15)) continue;
            if (lp.rtype[i] == LPD_ROW_N) continue;
            const double a = lp.rclass[i] == 15 ? -vals[p] : vals[p];
            if (a > 0) skip0 = true;
            else skip1 = true;
        }
    }
    const int cls = lp.colcla ? lp.colcla[j] : 0;
    const double xj = ps.x ? ps.x[j] : 0.5;
    int first = -2; /* outcome of the one trial, -2 not made */
    int nrec = 0;
    const bool do1 = !(cls == 4 || cls == 18 || xj == 1.0 || skip1);
    if (!do1 && ++ps.skipped % 4 == 0) grow_P(ps);
    if (do1) {
        first = trial(ps, j, true, 1, BINARY);
        if (first < 0) {
            probe_undo(ps, j);
            fixe_var(b, j, 1, ps.slb, ps.sub);
            ++ps.nchg;
            grow_P(ps);
            return after_fix(ps, j);
        }
        if (first > 0) {
            ps.ncommon = 0;
            check_collist(b, &ps.ncommon, ps.ccols, ps.pairs, ps.scratch ? ps.tlb : nullptr,
                          ps.scratch ? ps.tub : nullptr, ps.slb, ps.sub, &ps.nchg, j, 1, ps.x);
            nrec = ps.ncommon;
            ps.work += nrec;
        }
        probe_undo(ps, j);
    }
    if (b->ipdata.ilb[k] == b->ipdata.iub[k]) return 0;
    const bool do0 = !(cls == 3 || cls == 17 || xj == 0.0 || skip0);
    if (!do0) {
        if (++ps.skipped % 4 == 0) grow_P(ps);
        return 0;
    }
    const int second = trial(ps, j, false, 0, BINARY);
    if (second < 0) {
        probe_undo(ps, j);
        fixe_var(b, j, 0, ps.slb, ps.sub);
        ++ps.nchg;
        grow_P(ps);
        return after_fix(ps, j);
    }
    int nfixed = 0;
    if (second > 0 && first > 0 && ps.pairs && nrec > 0) {
        if (ps.scratch) disagg_records(ps, j, nrec);
        const int before = ps.nchg;
        check_collist(b, &ps.ncommon, ps.ccols, ps.pairs, ps.scratch ? ps.tlb : nullptr,
                      ps.scratch ? ps.tub : nullptr, ps.slb, ps.sub, &ps.nchg, j, 0, ps.x);
        nfixed = ps.ncommon;
        if (ps.nchg > before) grow_P(ps);
        ps.work += nrec;
    }
    probe_undo(ps, j);
    return common_followup(ps, nfixed);
}

/* A failed general-integer trial moves the bound: nv the new value.
 * true when the bounds then cross. */
bool move_bound(probe_pass &ps, int j, bool upper, int nv, bool count)
{
    bnb *b = ps.b;
    const int k = b->ipdata.col2int[j];
    if (b->intstep_mul && b->intstep_mul[j] > 0) {
        if (upper) bnb_improve_bound_use_frac2(b, b->intstep_mul[j], b->intstep_mod[j], nullptr, &nv, ps.slb[k], nv);
        else bnb_improve_bound_use_frac2(b, b->intstep_mul[j], b->intstep_mod[j], &nv, nullptr, nv, ps.sub[k]);
    }
    change_bound2(b, j, upper ? 1 : 0, ps.slb, ps.sub, nv);
    if (count) {
        ++ps.nchg;
        grow_P(ps);
    } else {
        ps.shaved = 1;
    }
    return ps.slb[k] > ps.sub[k];
}

int probe_general(probe_pass &ps, int j)
{
    bnb *b = ps.b;
    const int k = b->ipdata.col2int[j];
    const int cls = b->lpdata.colcla ? b->lpdata.colcla[j] : 0;
    const int l0 = ps.slb[k], u0 = ps.sub[k];
    const double xj = ps.x ? ps.x[j] : 0.5 * (l0 + u0);
    const int kk = std::min(u0, std::max(l0, static_cast<int>(std::trunc(xj + b->tol.int_tol))));
    const int sc = b->ipdata.sc_level ? b->ipdata.sc_level[k] : 0;
    int first = -2, nrec = 0;
    bool failed = false;
    if (cls != 4 && kk < u0) {
        int v = kk + 1;
        if (sc >= 1 && kk >= 0 && kk + 1 < sc) v = std::min(u0, sc);
        first = trial(ps, j, true, v, GENERAL);
        if (first < 0) {
            probe_undo(ps, j);
            if (move_bound(ps, j, true, v - 1, true)) return -1;
            failed = true;
        } else {
            if (first > 0 && ps.pairs) {
                ps.ncommon = 0;
                check_collist(b, &ps.ncommon, ps.ccols, ps.pairs, ps.scratch ? ps.tlb : nullptr,
                              ps.scratch ? ps.tub : nullptr, ps.slb, ps.sub, &ps.nchg, j, 1, ps.x);
                nrec = ps.ncommon;
                ps.work += nrec;
            }
            probe_undo(ps, j);
        }
    }
    if (ps.slb[k] != ps.sub[k] && cls != 3 && kk < ps.sub[k]) {
        int v = kk;
        if (sc >= 1 && 1 <= kk && kk < sc && ps.slb[k] < kk) v = ps.slb[k];
        const int second = trial(ps, j, false, v, GENERAL);
        if (second < 0) {
            probe_undo(ps, j);
            if (move_bound(ps, j, false, v + 1, true)) return -1;
            failed = true;
        } else {
            int nfixed = 0;
            if (second > 0 && first > 0 && ps.pairs && nrec > 0) {
                const int before = ps.nchg;
                check_collist(b, &ps.ncommon, ps.ccols, ps.pairs, ps.scratch ? ps.tlb : nullptr,
                              ps.scratch ? ps.tub : nullptr, ps.slb, ps.sub, &ps.nchg, j, 0, ps.x);
                nfixed = ps.ncommon;
                if (ps.nchg > before) grow_P(ps);
                ps.work += nrec;
            }
            probe_undo(ps, j);
            if (common_followup(ps, nfixed) < 0) return -1;
        }
    }
    if (failed) b->lpdata.cflag[j] &= ~PROBE_CF_PROBED;
    /* shaving from below, then from above */
    int ntrials = 0;
    for (int side = 0; side < 2; ++side) {
        const bool moved = side == 0 ? ps.slb[k] > l0 : ps.sub[k] < u0;
        if (!moved) continue;
        int t = 1;
        for (;;) {
            const int lo = ps.slb[k], hi = ps.sub[k];
            if (!(lo + t - 1 < hi)) break;
            int v = side == 0 ? std::max(lo + t - 1, lo) : std::min(hi - t + 1, hi);
            const int before = side == 0 ? lo : hi;
            ++ntrials;
            const int r = trial(ps, j, side != 0, v, GENERAL);
            probe_undo(ps, j);
            if (r < 0 && move_bound(ps, j, side == 1, side == 0 ? v + 1 : v - 1, false)) return -1;
            const int after = side == 0 ? ps.slb[k] : ps.sub[k];
            if (after == before) break;
            if (2 * t < ps.sub[k] - ps.slb[k] && (r < 0 || (ntrials > 10 && m_b_get_acol_nnzj(b, j) >= 2))) t *= 2;
        }
    }
    return 0;
}

int probe_gub_row(probe_pass &ps, int r)
{
    bnb *b = ps.b;
    lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    const double sg = lp.rclass[r] == 15 ? -1.0 : 1.0;
    int started = 0, nrec = 0;
    bool empty = false;
    for (int p = lp.arow->adjlist[r]; p < lp.arow->adjlist[r + 1]; ++p) {
        const int j = lp.arow->subs[p];
        const int k = ip.col2int[j];
        if (k < 0 || b->col_lb[j] == b->col_ub[j] || ps.slb[k] == ps.sub[k]) continue;
        lp.cflag[j] |= PROBE_CF_PROBED;
        const bool one = sg * lp.arow->vals[p] > 0;
        const int res = trial(ps, j, one, one ? 1 : 0, MEMBER);
        if (res < 0) {
            probe_undo(ps, j);
            fixe_var(b, j, one ? 1 : 0, ps.slb, ps.sub);
            ++ps.nchg;
            grow_P(ps);
            if (after_fix(ps, j) < 0) return -1;
            continue;
        }
        if (res == 0) empty = true;
        if (!empty && ps.pairs) {
            if (!started) {
                started = 1;
                for (int t = 0; t < ps.nint; ++t) {
                    const int q = ip.intcol[t];
                    if (q == j || (ip.ilb[t] == ps.slb[t] && ip.iub[t] == ps.sub[t])) continue;
                    ps.ccols[nrec] = q;
                    ps.pairs[2 * nrec] = ip.ilb[t];
                    ps.pairs[2 * nrec + 1] = ip.iub[t];
                    ++nrec;
                }
                if (ps.scratch)
                    for (int q = 0; q < ps.n; ++q) {
                        if (ip.col2int[q] >= 0 || (ps.tlb[q] <= b->col_lb[q] && ps.tub[q] >= b->col_ub[q])) continue;
                        ps.ccols[nrec] = q;
                        ps.pairs[2 * nrec] = ps.tlb[q];
                        ps.pairs[2 * nrec + 1] = ps.tub[q];
                        ++nrec;
                    }
            } else {
                for (int t = 0; t < nrec; ++t) {
                    const int q = ps.ccols[t];
                    const int kq = ip.col2int[q];
                    const double lo = kq >= 0 ? ip.ilb[kq] : ps.tlb[q], hi = kq >= 0 ? ip.iub[kq] : ps.tub[q];
                    ps.pairs[2 * t] = std::min(ps.pairs[2 * t], lo);
                    ps.pairs[2 * t + 1] = std::max(ps.pairs[2 * t + 1], hi);
                }
            }
        }
        ps.work += nrec;
        probe_undo(ps, j);
    }
    if (empty || !started) return 0;
    const double tol = std::max(b->tol.feas_tol, 1e-5);
    for (int t = 0; t < nrec; ++t) {
        const int q = ps.ccols[t];
        const int kq = ip.col2int[q];
        double lo = ps.pairs[2 * t], hi = ps.pairs[2 * t + 1];
        if (kq >= 0) {
            if (lo > ps.slb[kq]) change_bound2(b, q, 0, ps.slb, ps.sub, static_cast<int>(lo)), ++ps.nchg;
            if (hi < ps.sub[kq]) change_bound2(b, q, 1, ps.slb, ps.sub, static_cast<int>(hi)), ++ps.nchg;
            continue;
        }
        double l2 = lo, h2 = hi;
        check_imp_int_j(b, q, &l2, &h2);
        if (l2 > b->col_lb[q] + tol) {
            lpdata_update_row_lp_lbound(&lp, q, ps.tlb[q], l2);
            ps.tlb[q] = b->col_lb[q] = l2;
            if ((l2 == b->col_ub[q] || l2 > -1e8) && !(lp.cflag[q] & 16)) bnb_KXmodifyLowerBounds(b, 1, &q, &l2);
            ++ps.nchg;
        }
        if (h2 < b->col_ub[q] - tol) {
            lpdata_update_row_lp_ubound(&lp, q, ps.tub[q], h2);
            ps.tub[q] = b->col_ub[q] = h2;
            if ((h2 == b->col_lb[q] || h2 < 1e8) && !(lp.cflag[q] & 16)) bnb_KXmodifyUpperBounds(b, 1, &q, &h2);
            ++ps.nchg;
        }
        if (b->col_lb[q] == b->col_ub[q]) ++b->n_fixed_ints, ++b->top_change_count;
    }
    return 0;
}

}  // namespace

int probe_entry(probe_pass &ps, int e)
{
    bnb *b = ps.b;
    if (e < 0) return probe_gub_row(ps, -1 - e);
    const int k = b->ipdata.col2int[e];
    if (k < 0 || ps.slb[k] == ps.sub[k]) return 0;
    if (ps.slb[k] == 0 && ps.sub[k] == 1) return probe_binary(ps, e);
    return probe_general(ps, e);
}
