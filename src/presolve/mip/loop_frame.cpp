/* The MIP presolve reduction loop: entry, the preparation of the driver's
 * first pass, the opening stage, the pass frame with its stopping rule, the
 * closing stage, and the dual-fixing stage. */
#include <cmath>

#include "presolve/mip/loop_internal.h"
#include "presolve/mip/pass_standin_calls.h"

namespace mippre {

namespace {

/* An integer column whose bounds lie at or beyond 1e8 becomes continuous:
 * it leaves the integer list (the last entry takes its place) and its rows'
 * activity bounds are recomputed with its real bounds. */
void make_continuous(Loop &L, int j)
{
    mippre_data *mip = L.mip;
    ipdata *ip = mip->ipdata;
    lpdata *lp = mip->lpdata;
    const int e = ip->col2int[j], last = ip->nint - 1;
    if (e != last) {
        const int k = ip->intcol[last];
        ip->intcol[e] = k;
        ip->ilb[e] = ip->ilb[last];
        ip->iub[e] = ip->iub[last];
        ip->col2int[k] = e;
    }
    ip->col2int[j] = -1;
    --ip->nint;
    if (ip->nbin > ip->nint) ip->nbin = ip->nint;
    --L.size->nint;
    if (mip->isbin[j]) {
        mip->isbin[j] = 0;
        --L.size->nbin;
    }
    mippre_intcand(mip)[j] = 0;
    const lmat *ac = lp->acol;
    for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p) {
        const int i = ac->subs[p];
        if (ac->vals[p] != 0.0 && row_live(lp, i))
            lpdata_setup_rowbounds_irow(lp, mip->rhs, mip->lb, mip->ub, ip->col2int, ip->ilb, ip->iub, i,
                                        mip->colstat);
    }
}

/* Fixes column j at v (its rows' activity bounds follow) and removes it. */
int fix_at(Loop &L, int j, double v, int direction)
{
    mippre_data *mip = L.mip;
    lpdata *lp = mip->lpdata;
    ipdata *ip = mip->ipdata;
    const int e = ip->col2int[j];
    if (e >= 0) {
        const int iv = static_cast<int>(v);
        if (ip->ilb[e] != iv) lpdata_update_row_lbound(lp, j, ip->ilb[e], iv);
        if (ip->iub[e] != iv) lpdata_update_row_ubound(lp, j, ip->iub[e], iv);
        ip->ilb[e] = ip->iub[e] = iv;
        mip->lb[j] = mip->ub[j] = v;
        return remove_fixe_int(mip, L.stack, j, L.size, direction) ? 0 : MIPPRE_NOSTACK;
    }
    if (mip->lb[j] != v) lpdata_update_row_lp_lbound(lp, j, mip->lb[j], v);
    if (mip->ub[j] != v) lpdata_update_row_lp_ubound(lp, j, mip->ub[j], v);
    mip->lb[j] = mip->ub[j] = v;
    return remove_fixe_cont(mip, L.stack, j, L.size) ? 0 : MIPPRE_NOSTACK;
}

int first_pass_preparation(Loop &L)
{
    mippre_data *mip = L.mip;
    lpdata *lp = mip->lpdata;
    ipdata *ip = mip->ipdata;
    const double ztol = L.pam->coef_zero_tol, ftol = L.pam->feas_tol;
    /* 1: integer bounds into the real bounds */
    for (int e = 0; e < ip->nint; ++e) {
        const int j = ip->intcol[e];
        if (ip->ilb[e] >= -2147483645 && ip->ilb[e] != INT32_MIN) mip->lb[j] = ip->ilb[e];
        if (ip->iub[e] <= 2147483644) mip->ub[j] = ip->iub[e];
    }
    /* 2: entry counts, fixed and extreme columns */
    const lmat *ac = lp->acol;
    for (int j = 0; j < lp->n; ++j) {
        if (mip->colstat[j] < 0) continue;
        int cnt = 0;
        for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p) cnt += ac->vals[p] != 0.0;
        mip->colstat[j] = cnt;
    }
    for (int j = 0; j < lp->n; ++j) {
        if (mip->colstat[j] < 0) continue;
        const double lb = mip->lb[j], ub = mip->ub[j];
        const bool nl = lp->cflag && (lp->cflag[j] & LPD_CF_NONLIN);
        if (lb > ub + ftol) return MIPPRE_INFEASIBLE;
        if (std::fabs(ub - lb) < ztol) {
            if (nl) continue;
            if (int rc = fix_at(L, j, lb, -1)) return rc;
            L.any_changed = 1;
            continue;
        }
        if (is_int(mip, j) && (ub <= -1e8 || lb >= 1e8)) make_continuous(L, j);
        if (std::fabs(mip->cost[j]) >= 1e38 && !nl) {
            const double c = mip->cost[j] * lp->objsign;
            if (c < 0) {
                if (ub >= 2147483645.0) return MIPPRE_UNBOUNDED;
                if (ub == 0.0) {
                    if (int rc = fix_at(L, j, 0.0, -1)) return rc;
                    L.any_changed = 1;
                }
            } else if (c > 0) {
                if (lb <= -2147483646.0) return MIPPRE_UNBOUNDED;
                if (lb == 0.0) {
                    if (int rc = fix_at(L, j, 0.0, -1)) return rc;
                    L.any_changed = 1;
                }
            }
        }
    }
    /* 3: rows of class 10 */
    for (int i = 0; i < lp->m; ++i)
        if (lp->rclass[i] == 10 && row_live(lp, i)) delete_row(i, mip, L.size, 0, 0, nullptr, nullptr, nullptr, 0);
    compact_full(L);
    /* 4, 5: shifts of large lower bounds, row scaling */
    int changed = 0;
    if (int rc = shift_large_lower_bounds(L, &changed)) return rc;
    if (int rc = scale_tiny_rows(L, &changed)) return rc;
    if (changed) {
        remove_zeros_arow(lp, mip->colstat, 1);
        if (int rc = size_line(L, "sca", 2)) return rc;
        for (int i = 0; i < lp->m; ++i)
            if (row_live(lp, i) && (lp->rflag[i] & LPD_RF_UNSAFE))
                lpdata_setup_rowbounds_irow(lp, mip->rhs, mip->lb, mip->ub, ip->col2int, ip->ilb, ip->iub, i,
                                            mip->colstat);
        *L.scale_changed = 1;
        L.any_changed = 1;
        if (int rc = reclassify_all(L, false)) return rc;
    }
    return 0;
}

/* Row checks and singleton columns of the one-time round: 0, 1 changed,
 * or a code that ends the loop. */
int rows_and_singletons(Loop &L, int *changed)
{
    mippre_data *mip = L.mip;
    *changed = 0;
    int rc = mip_check_rows(mip, L.stack, L.pam, L.size, L.dwork, L.iwork, 0, 0, -1, 0, 0, mip->dwork_len,
                            mip->iwork_len, L.row_parity);
    L.row_parity ^= 1;
    if (rc == MIPPRE_NOSTACK || rc < 0) return rc;
    if (rc > 3) return rc;
    if (rc == 1 || rc == 2) *changed = 1;
    rc = check_for_empty_and_singleton_cols(mip, L.stack, L.pam, 0, &L.single_more, L.size, L.iwork, mip->iwork_len);
    if (rc < -1) return MIPPRE_UNBOUNDED;
    if (rc == -1) return MIPPRE_INFEASIBLE;
    if (rc == MIPPRE_NOSTACK || rc > 3) return rc;
    if (rc == 1 || rc == 2) *changed = 1;
    return 0;
}

int doubleton_rows(Loop &L, int level, int mode, int first, int *best)
{
    mippre_data *mip = L.mip;
    *best = 0;
    int rc = 0;
    bool repeated = false;
    for (;;) {
        rc = check_for_doubleton_rows(mip, L.stack, L.pam, L.size, L.iwork, L.dwork, level, mode, first);
        if (rc >= 3 || rc < 0) break;
        if (rc > *best) *best = rc;
        if (rc == 0 || mip->nxnz <= 0) break;
        if (!mip_insert_extra_nnz_a_matrixs(mip)) break;
        repeated = true;
    }
    if (repeated) mip_clean_extra_nnz(mip);
    return rc;
}

int one_time_round(Loop &L)
{
    mippre_data *mip = L.mip;
    int ch = 0, rc = 0;
    /* 1 */
    if ((rc = rows_and_singletons(L, &ch))) return rc == MIPPRE_NOSTACK || rc > 3 || rc < -1 ? rc : rc;
    if (ch) {
        L.any_changed = 1;
        if ((rc = size_line(L, "sp1", 2))) return rc;
        if ((rc = reclassify_all(L, false))) return rc;
    }
    /* 2 */
    int bt = mippre_bound_tighing(mip, L.pam, L.dwork, L.stack, 0, L.size, L.iwork, 0, &L.bt_coef, nullptr, 1);
    if (bt == 1 || bt == 2)
        if ((rc = reclassify_all(L, false))) return rc;
    if (bt >= 0 && bt <= 2 && L.size->nint < L.size->nvars) {
        const int bt2 = mippre_bound_tighing(mip, L.pam, L.dwork, L.stack, 0, L.size, L.iwork, 0, &L.bt_coef,
                                             nullptr, 0);
        if (bt2) bt = bt2;
    }
    if (bt == MIPPRE_NOSTACK) return bt;
    if (bt < 0) return MIPPRE_INFEASIBLE;
    if (bt > 3) return bt;
    const int zc = check_for_zero_coefs(L.pam->coef_zero_tol, L.pam->feas_tol, mip, L.size);
    if (zc == MIPPRE_NOSTACK) return zc;
    if (zc < 0) return MIPPRE_INFEASIBLE;
    if (bt > 0 || zc > 0) {
        L.any_changed = 1;
        if ((rc = size_line(L, "spb", 2))) return rc;
        L.last_stage = 2;
        compact_full(L);
    }
    /* 3 */
    if (L.level & 128) {
        rc = mip_check_cgraph(mip, L.stack, L.pam, L.size, L.iwork, L.dwork, 1, 0);
        if (rc == MIPPRE_NOSTACK || rc > 3) return rc;
        if (rc < 0) return MIPPRE_INFEASIBLE;
        if (rc > 0) {
            L.any_changed = 1;
            if ((rc = size_line(L, "sgc", 128))) return rc;
            if ((rc = reclassify_all(L, false))) return rc;
        }
    }
    /* 4 */
    if ((rc = rows_and_singletons(L, &ch))) return rc;
    if (ch) {
        L.any_changed = 1;
        if ((rc = size_line(L, "sp1", 2))) return rc;
        compact_full(L);
        maybe_renumber(L, 0);
        if ((rc = reclassify_all(L, false))) return rc;
    }
    /* 5 */
    if (L.level & 32) {
        Loop fresh_flags = L;
        fresh_flags.pass_changed = 0;
        fresh_flags.rows_stale = 0;
        fresh_flags.matrix_clean = 1;
        fresh_flags.last_stage = -1;
        rc = dual_stage(fresh_flags);
        if (stops(rc) || rc) return rc;
        if (fresh_flags.pass_changed) L.any_changed = 1;
        if (!fresh_flags.matrix_clean || fresh_flags.rows_stale) {
            compact_full(L);
            maybe_renumber(L, 0);
            if ((rc = reclassify_all(L, false))) return rc;
        }
    }
    /* 6 */
    int best = 0;
    rc = doubleton_rows(L, L.level & ~256, L.single_mode, 1, &best);
    if (L.last_stage == 10) L.last_stage = 14;
    if (rc == MIPPRE_NOSTACK) return rc;
    if (rc < 0) return MIPPRE_INFEASIBLE;
    if (rc > 3) return rc;
    if (best > 0) {
        L.any_changed = 1;
        *L.cgraph_dirty = 1;
        L.last_stage = 14;
        if ((rc = size_line(L, "sp3", 256))) return rc;
        if ((rc = reclassify_all(L, false))) return rc;
    }
    /* 7 */
    L.bt_calls = 1;
    L.agg_flag = 1;
    return 0;
}

int closing_stage(Loop &L, bool *back_to_passes, bool *back_to_head)
{
    mippre_data *mip = L.mip;
    int rc = 0;
    *back_to_passes = *back_to_head = false;
    if (L.rows_stale || !L.matrix_clean)
        if ((rc = reclassify_all(L, false))) return rc;
    if (L.any_changed) {
        const int zc = check_for_zero_coefs(L.pam->coef_zero_tol, L.pam->feas_tol, mip, L.size);
        if (zc > 0) {
            L.matrix_clean = 0;
            L.rows_stale = 1;
            *back_to_passes = true;
            return 0;
        }
    }
    if (L.first_pass && (L.level & 2) && (L.level & 32)) {
        if (!L.onebin_done) {
            rc = mip_dup_check_onebin_rows(mip, L.pam, L.size, L.iwork, L.dwork, mip->iwork_len, mip->dwork_len,
                                           L.stack);
            if (stops(rc)) return rc;
            if (rc > 0) {
                compact_full(L);
                if ((rc = size_line(L, "sob2", 2))) return rc;
                L.any_changed = 1;
                L.onebin_done = 1;
                *back_to_head = true;
                return 0;
            }
        }
        rc = mip_dup_check_semibin_cols(mip, L.pam, L.size, L.iwork, L.dwork, mip->iwork_len, mip->dwork_len,
                                        L.stack);
        if (stops(rc)) return rc;
        if (rc > 0) {
            compact_full(L);
            if ((rc = size_line(L, "sob3", 2))) return rc;
            L.any_changed = 1;
        }
    }
    if (L.level & 2) {
        if (L.end_scan) {
            if ((rc = ints_scale(L, true)); stops(rc)) return rc;
            rc = mippre_check_imp_ints(mip, L.pam, L.size, L.stack, L.iwork);
            if (rc == MIPPRE_NOSTACK) return rc;
            if (rc > 0) {
                *L.scale_changed = 1;
                if ((rc = size_line(L, "spi", 2))) return rc;
            }
        }
        rc = check_transfer_cons(mip, L.pam, L.size, L.iwork);
        if (rc == MIPPRE_NOSTACK || rc > 3) return MIPPRE_NOSTACK;
        if (rc < 0) return MIPPRE_INFEASIBLE;
        if (rc > 0) {
            compact_full(L);
            if ((rc = size_line(L, "sp3", 2))) return rc;
        }
        rc = tighten_rhs(mip, L.size, L.stack, L.iwork, L.pam, 1, L.level & 8);
        if (stops(rc)) return rc < 0 ? MIPPRE_INFEASIBLE : rc;
        if (rc > 0) L.any_changed = 1;
    }
    if (mip->switch_b < 0) mip->switch_b = 1;
    mip->switch_c = 1;
    return 0;
}

} // namespace

int dual_stage(Loop &L)
{
    mippre_data *mip = L.mip;
    if (!(L.level & 32) || L.pass_changed || L.last_stage == 5) return 0;
    int rc = 0;
    if (L.level & 2) {
        bool success = false;
        for (int round = 0;; ++round) {
            rc = mip_dual_fixing(mip, L.stack, L.pam, L.size, L.iwork, L.dwork, mip->iwork_len, mip->dwork_len,
                                 L.single_mode);
            if (rc == MIPPRE_NOSTACK || rc < 0) return rc;
            if (rc == 0) {
                if (round == 0) return 0;
                success = true;
                break;
            }
            if (rc != 1) {
                success = true;
                break;
            }
            const int rr = mip_check_rows(mip, L.stack, L.pam, L.size, L.dwork, L.iwork, 0, 0, L.elim_done, 0, 0,
                                          mip->dwork_len, mip->iwork_len, L.row_parity);
            if (rr == MIPPRE_NOSTACK || rr < 0) return rr;
            if (rr == 0 || rr > 3) {
                success = true;
                break;
            }
        }
        if (!success) return 0;
    } else {
        rc = mip_dual_fixing(mip, L.stack, L.pam, L.size, L.iwork, L.dwork, mip->iwork_len, mip->dwork_len,
                             L.single_mode);
        if (rc == 0) return 0;
        if (rc == MIPPRE_NOSTACK || rc < 0) return rc;
    }
    L.rows_stale = 1;
    L.pass_changed = 1;
    L.matrix_clean = 0;
    L.last_stage = 5;
    return size_line(L, "spd", 32);
}

} // namespace mippre

using namespace mippre;

extern "C" int mip_pre_loop(mippre_data *mip, BandBPam *pam, poststack *stack, double *dwork, int *iwork, int level,
                            double timlim, int max_fill, int prlevel, int *scale_changed, mippre_size *size,
                            int first_pass, KXmodel model, lt_time start, int end_scan, int *cgraph_dirty,
                            int caller_pass, int agg_kept, int agg_held, int singleton_repeat, int second_call)
{
    Loop L{mip, pam, stack, dwork, iwork, level, timlim, max_fill, prlevel, scale_changed, size, first_pass, model,
           start, end_scan, cgraph_dirty, caller_pass, agg_kept, agg_held, singleton_repeat, second_call};
    /* entry */
    mip->probe_timlim = timlim;
    mip->probe_start = static_cast<int64_t>(start.sec) * 1000 + start.msec;
    *scale_changed = 0;
    const lpdata *lp = mip->lpdata;
    if (lp->has_nl && L.max_fill > 100) L.max_fill = (L.max_fill - 100) / 10 + 100;
    L.max_pass = (level & 1024) != 0;
    L.tighten_seen = mip->tighten_req != 0;
    L.tighten_used = L.tighten_seen;
    L.nint10_entry = size->nint * 10;
    L.nvars_entry = size->nvars;
    L.ncons_entry = size->ncons;
    L.m_entry = lp->m;
    L.dup_first[0] = L.dup_first[1] = first_pass;
    L.cg_edges = mip->cgraph ? mip->cgraph->nslots : 0;
    L.matrix_clean = 0;
    int rc = 0;

    if (first_pass)
        if ((rc = first_pass_preparation(L))) return rc;

    /* opening stage */
    if (level & 2) {
        rc = ints_scale(L, true);
        if (stops(rc)) return rc;
        if (L.any_changed || rc > 0)
            if ((rc = size_line(L, "sp0", 2))) return rc;
    } else {
        ints_scale(L, false);
    }
    L.dual_settled = !(level & 32);
    if (first_pass && (level & 2)) {
        if ((rc = one_time_round(L))) return rc;
    } else {
        L.bt_calls = 0;
    }
    {
        const int t = tighten_rhs(mip, size, stack, iwork, pam, 1, -1);
        if (stops(t)) return t < 0 ? MIPPRE_INFEASIBLE : t;
        if (t > 0) {
            *scale_changed = 1;
            if ((rc = reclassify_all(L, false))) return rc;
        }
    }

    /* pass frame */
    bool head = true;
    bool last_changed = true;
    int quiet_passes = 0;
    for (;;) {
        if (head) {
            int n12 = 0;
            for (int i = 0; i < lp->m; ++i) n12 += row_live(lp, i) && lp->rclass[i] == 12;
            L.semibin_done = L.semibin_done || size->nint > 10 * n12;
            L.stall_passes = 0;
            head = false;
        }
        bool stop = false;
        if (L.stall_passes > 20 && !L.max_pass) stop = true;
        /* The markers compared: the GUB window, the duplicate marker and,
         * with bit 0 of agg_kept, the aggregation flag, each at the end of
         * the last pass against the pass before.  A pass without change
         * whose markers repeat ends the loop; so do three passes in a row
         * without change whatever the markers do. */
        if (!last_changed && L.settled_at_start && L.gub_window == L.prev_window &&
            L.dup_marker_last == L.prev_dup_marker && (!(agg_kept & 1) || L.agg_last == L.prev_prev_agg))
            stop = true;
        if (quiet_passes >= 3) stop = true;
        if (!stop) {
            if (mip->cgraph && mip->cgraph->nslots < L.cg_edges) L.cg_edges = mip->cgraph->nslots;
            const int window0 = L.gub_window, dup0 = L.dup_marker_last;
            L.settled_at_start = L.dual_settled;
            const int nc0 = size->ncons, nv0 = size->nvars;
            const int step0 = L.step_no;
            rc = run_pass(L);
            if (stops(rc)) return rc;
            last_changed = rc == 1;
            quiet_passes = last_changed ? 0 : quiet_passes + 1;
            L.prev_window = window0;
            L.prev_dup_marker = dup0;
            if (L.step_no == step0) ++L.step_no;
            L.stall_passes = size->ncons == nc0 && size->nvars == nv0 ? L.stall_passes + 1 : 0;
            continue;
        }
        bool back_passes = false, back_head = false;
        if ((rc = closing_stage(L, &back_passes, &back_head))) return rc;
        if (back_passes) {
            last_changed = true;
            quiet_passes = 0;
            continue;
        }
        if (back_head) {
            head = true;
            last_changed = true;
            quiet_passes = 0;
            continue;
        }
        break;
    }
    return L.any_changed ? 1 : 0;
}

extern "C" int mip_dual_pre(mippre_data *mip, BandBPam *pam, poststack *stack, double *dwork, int *iwork,
                            int prlevel, double timlim, mippre_size *size, lt_time start, int level, int elim_done,
                            int single_mode, int *rows_stale, int *last_stage, int *matrix_clean, int *pass_changed)
{
    int scale = 0, dirty = 0;
    Loop L{mip, pam, stack, dwork, iwork, level, timlim, 0, prlevel, &scale, size, 0, size->model, start, 0, &dirty,
           1, 0, 0, 0, 0};
    L.elim_done = elim_done;
    L.single_mode = single_mode;
    L.rows_stale = *rows_stale;
    L.last_stage = *last_stage;
    L.matrix_clean = *matrix_clean;
    L.pass_changed = *pass_changed;
    const int rc = dual_stage(L);
    *rows_stale = L.rows_stale;
    *last_stage = L.last_stage;
    *matrix_clean = L.matrix_clean;
    *pass_changed = L.pass_changed;
    return rc;
}
