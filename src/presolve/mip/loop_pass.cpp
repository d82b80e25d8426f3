/* One pass of the MIP presolve loop: the simple round, the structural
 * stages, and the stages of every pass, each under its level bit and the
 * loop's scheduling state. */
#include <algorithm>

#include "presolve/mip/loop_internal.h"
#include "presolve/mip/pass_standin_calls.h"

namespace mippre {

namespace {

/* 3 is returned as 3, a negative result as -1, anything else as is. */
int norm(int rc) { return rc == MIPPRE_NOSTACK ? rc : rc < 0 ? MIPPRE_INFEASIBLE : rc; }

/* A reduction's result in the loop's terms: 0 to go on (0, 1 and 2), 3 for
 * 3, -1 for any negative result, a code above 3 as it is. */
int loop_code(int rc) { return rc == MIPPRE_NOSTACK || rc > 3 ? rc : rc < 0 ? MIPPRE_INFEASIBLE : 0; }

/* A stage that changed the model: the pass counts as changed, the rows are
 * stale, the stage is remembered and its size line written (0, 4 or 5). */
int stage_changed(Loop &L, const char *tag, int bit, int stage)
{
    L.pass_changed = 1;
    L.rows_stale = 1;
    L.last_stage = stage;
    return size_line(L, tag, bit);
}

/* tighten_rhs: above 2 returned (negative as -1), 0 or 1 for a change. */
int rhs_tighten(Loop &L, int mode, int coef, int *changed)
{
    const int rc = tighten_rhs(L.mip, L.size, L.stack, L.iwork, L.pam, mode, coef);
    if (stops(rc)) return rc < 0 ? MIPPRE_INFEASIBLE : rc;
    *changed = rc > 0;
    return 0;
}

/* A change that removed at most 9 rows and 9 columns counts in
 * any_changed only: pass_changed goes back to its value before. */
void small_change(Loop &L, int ncons0, int nvars0, int pass_before)
{
    L.any_changed = 1;
    if (ncons0 <= L.size->ncons + 9 && nvars0 <= L.size->nvars + 9) L.pass_changed = pass_before;
}

bool gub_window_open(const Loop &L) { return L.gub_window || L.gub_window_once; }

int used_edges(const Loop &L) { return L.mip->cgraph ? L.mip->cgraph->nslots : 0; }

int eliminator(Loop &L, int mode_a, int mode_b, int *changed)
{
    mippre_data *mip = L.mip;
    const int many_cont = L.nvars_entry > L.nint10_entry;
    int fail = 0, stop = 0;
    const int rc = mip_eliminator(mip, mip->lpdata, mip->ipdata, mip->lb, mip->ub, mip->cost, mip->rhs, mip->colstat,
                                  L.iwork + L.m_entry, L.dwork, L.pam, L.stack, L.size, L.iwork, mip->cwork, mode_a,
                                  mode_b, L.matrix_clean, L.max_fill, &fail, many_cont, &stop);
    if (stop) return stop > 0 ? MIPPRE_TIMELIMIT : MIPPRE_STOPPED;
    if (fail) return MIPPRE_INFEASIBLE;
    if (stops(rc)) return rc;
    *changed = rc > 0;
    return 0;
}

void cap_dup_countdown(Loop &L, int which)
{
    for (int k = 0; k < 2; ++k)
        if (which < 0 || which == k) L.dup_countdown[k] = std::min(L.dup_countdown[k], L.dup_period[k] - 1);
}

/* One eliminator slot in the given modes.  A change is booked alike by all
 * slots; the small-change rule decides whether the pass counts as
 * changed.  *changed tells whether the model changed. */
int elimination(Loop &L, int mode_a, int mode_b, bool *changed)
{
    const int nc0 = L.size->ncons, nv0 = L.size->nvars, pb = L.pass_changed;
    int ch = 0;
    *changed = false;
    if (int rc = eliminator(L, mode_a, mode_b, &ch)) return rc;
    if (!ch) return 0;
    *changed = true;
    L.matrix_clean = 1;
    if (int rc = stage_changed(L, "eli", 16, 10)) return rc;
    cap_dup_countdown(L, -1);
    L.heavy_ran = 1;
    small_change(L, nc0, nv0, pb);
    return 0;
}

/* The row check that comes before an eliminator slot until the eliminator
 * has had its turn; *changed when it changed rows (the slot then only
 * marks the eliminator's turn as taken). */
int rows_before_elimination(Loop &L, bool *changed)
{
    *changed = false;
    if (L.elim_done) return 0;
    const int rc = mip_check_rows(L.mip, L.stack, L.pam, L.size, L.dwork, L.iwork, 0, 0, 1, 0, 0, L.mip->dwork_len,
                                  L.mip->iwork_len, L.row_parity);
    if (rc < 0) return MIPPRE_INFEASIBLE;
    if (rc > 2) return MIPPRE_NOSTACK;
    if (rc == 0) return 0;
    *changed = true;
    L.pass_changed = 1;
    L.rows_stale = 1;
    L.matrix_clean = 0;
    return size_line(L, "sp1", 2);
}

/* After a change of the simple round: right-hand sides in mode 1 without
 * the coefficient flag (a change counts in any_changed), then the size
 * line of the stage under bit 2. */
int rhs_then_line(Loop &L, const char *tag)
{
    int ch = 0;
    if (int rc = rhs_tighten(L, 1, -1, &ch)) return rc;
    if (ch) L.any_changed = 1;
    return size_line(L, tag, 2);
}

/* A counted change sends the pass to the right-hand sides and the binary
 * shift; here the right-hand sides. */
int rhs_after_change(Loop &L)
{
    int rch = 0;
    if (int rc = rhs_tighten(L, 1, 0, &rch)) return rc;
    if (rch) L.rows_stale = 1;
    return 0;
}

int dup_search(Loop &L, bool first)
{
    int scale = 0;
    int dummy_a = 0, dummy_b = 0;
    const int rc = dup_row_col(L.timlim, L.mip, L.pam, L.stack, L.dwork, L.iwork, L.level, &L.dup_countdown[0],
                               &L.dup_countdown[1], &L.dup_period[0], &L.dup_period[1], &L.last_stage, &L.rows_stale,
                               &L.matrix_clean, &L.dual_settled, &L.dup_more, &L.pass_changed, &scale, L.prlevel,
                               L.size, L.start, first ? &L.dup_first[0] : &dummy_a,
                               first ? &L.dup_first[1] : &dummy_b, &L.any_changed);
    if (scale) *L.scale_changed = 1;
    L.dup_ran = 1;
    return rc;
}

int probe(Loop &L, int *changed)
{
    const int before = L.pass_changed;
    L.pass_changed = 0;
    int fixed_ints = 0;
    /* The mode handed to probing: bit 0 the duplicate marker, bit 1 the
     * aggregation flag of the pass before when the driver kept bit 256. */
    const int mode = (L.dup_marker ? 1 : 0) | ((L.agg_last && (L.agg_kept & 1)) ? 2 : 0);
    const int rc = do_probe(L.timlim, L.mip, L.pam, L.size, L.stack, &L.pass_changed, &L.probe_off, L.prlevel,
                            L.level, L.level & 8, L.max_pass, L.gub_window, &L.rows_stale, &L.probe_count,
                            &fixed_ints, &L.probe_aux, L.dwork, L.iwork, L.mip->dwork_len, mode, L.start);
    *changed = L.pass_changed;
    L.pass_changed = before || L.pass_changed;
    if (rc) return rc;
    ++L.probe_runs;
    if (fixed_ints > 0) *L.scale_changed = fixed_ints;
    if (*changed) ++L.dup_marker;
    return 0;
}

/* After probing: counted or not (the aggregation-held rule). */
int after_probe(Loop &L, int ncons0, int nvars0, bool *counted)
{
    L.probe_round = L.round;
    *counted = true;
    if (L.agg_held && L.size->ncons == ncons0 && L.size->nvars == nvars0 && L.probe_count > 9 && !L.max_pass) {
        L.pass_changed = 0;
        L.probe_uncounted = 1;
        *counted = false;
        if (L.rows_stale || !L.matrix_clean) return reclassify_all(L, true);
        return 0;
    }
    L.heavy_ran = 1;
    L.last_stage = 11;
    return 0;
}

/* Conflict-graph check with its result handling. */
int cgraph_check(Loop &L, int *counted)
{
    const int ncons0 = L.size->ncons, nvars0 = L.size->nvars, before = L.pass_changed;
    const int rc = mip_check_cgraph(L.mip, L.stack, L.pam, L.size, L.iwork, L.dwork, L.rows_stale, L.dup_marker);
    L.cg_edges = used_edges(L);
    *counted = 0;
    if (int c = loop_code(rc)) return c;
    if (rc > 0) {
        if (int r = stage_changed(L, "sgc", 128, 13)) return r;
        small_change(L, ncons0, nvars0, before);
        *counted = L.pass_changed && !before;
        *L.scale_changed = 1;
        L.matrix_clean = 0;
        compact_full(L);
    }
    return 0;
}

/* GUB doubletons and the simple GUB fixing after a tightening without
 * change (bit 128): true when either changed something. */
int gub_simple(Loop &L, bool *changed)
{
    mippre_data *mip = L.mip;
    lpdata *lp = mip->lpdata;
    *changed = false;
    if (!L.matrix_clean) compact_full(L);
    maybe_renumber(L, 0);
    const int nint = mip->ipdata->nint;
    if ((mip->level & 16) && mip->iwork_len >= nint + 2 * lp->n) {
        int count = 0;
        for (int i = 0; i < lp->m; ++i) {
            if (lp->rflag[i] & (LPD_RF_REMOVED | LPD_RF_NONLIN)) continue;
            if (lp->rtype[i] != LPD_ROW_E || lp->rnterm[i] != 2) continue;
            if (lp->rclass[i] != 15 && lp->rclass[i] != 3) continue;
            L.iwork[count++] = i;
        }
        int rc = 0;
        if (count == 1 || count == 2) {
            for (int k = 0; k < count; ++k) {
                const int i = L.iwork[k];
                if ((lp->rflag[i] & LPD_RF_UNSAFE) || (lp->rflag[i] & LPD_RF_REMOVED)) continue;
                const int len = k == 0 ? mip->iwork_len - count : mip->iwork_len - 2;
                rc = mip_eli_doubleton(mip, L.stack, L.pam, L.size, i, nullptr, nullptr, L.iwork + count, len, 20, 0);
                if (stops(rc)) return rc;
                if (rc > 0) *changed = true;
            }
        } else if (count >= 3) {
            rc = mip_elim_doubleton_cons(mip, L.iwork + count, L.dwork, mip->dwork_len, L.pam, L.stack, L.size,
                                         L.iwork, count);
            if (stops(rc)) return rc;
            if (rc > 0) *changed = true;
        }
    }
    const int rc = mip_gub_fixing_simple(mip, L.stack, L.pam, L.size, L.iwork, L.dwork, mip->iwork_len,
                                         mip->dwork_len, &L.rows_stale, L.gub_done);
    if (stops(rc)) return rc;
    if (rc > 0) *changed = true;
    if (*changed) {
        if (int r = size_line(L, "sgs", 128)) return r;
        L.any_changed = 1;
        L.matrix_clean = 0;
    }
    return 0;
}

} // namespace

int simple_round(Loop &L)
{
    mippre_data *mip = L.mip;
    bool first_turn = true;
    int fixed_last = 0;
    for (;;) {
        L.pass_changed = 0;
        L.simple_changed = 0;
        const int nnz0 = L.size->nnz, nvars0 = L.size->nvars, ncons0 = L.size->ncons;
        bool compacted = false;
        /* step 4: row checks and singleton columns */
        for (;;) {
            maybe_renumber(L, first_turn && L.matrix_clean ? 0 : 1);
            first_turn = false;
            L.matrix_clean = 1;
            int rc = mip_check_rows(mip, L.stack, L.pam, L.size, L.dwork, L.iwork, 0, 0, L.elim_done ? 1 : -1, 0, 0,
                                    mip->dwork_len, mip->iwork_len, L.row_parity);
            L.row_parity ^= 1;
            if (rc < 0) return rc;
            if (rc == MIPPRE_NOSTACK) return rc;
            if (rc > 3) return rc;
            bool again = rc == 2;
            if (rc == 1 || rc == 2) L.simple_changed = 1;
            if (rc == 2) L.pass_changed = 1;
            rc = check_for_empty_and_singleton_cols(mip, L.stack, L.pam, L.single_mode, &L.single_more, L.size,
                                                    L.iwork, mip->iwork_len);
            if (rc < -1) return MIPPRE_UNBOUNDED;
            if (rc == -1) return MIPPRE_INFEASIBLE;
            if (rc == MIPPRE_NOSTACK) return rc;
            if (rc > 3) return rc;
            if (rc == 1 || rc == 2) L.simple_changed = 1;
            if (rc == 2) L.pass_changed = 1, again = true;
            if (!again) break;
        }
        /* step 5 */
        if (L.pass_changed) {
            L.pass_changed = 0;
            L.matrix_clean = 0;
            L.any_changed = 1;
        }
        if (L.simple_changed) {
            L.rows_stale = 1;
            L.last_stage = 1;
            if (int rc = rhs_then_line(L, "sp1")) return rc;
        }
        /* step 6: compaction after a noticeable shrink */
        const bool shrank = L.size->nnz < 0.9 * nnz0 || L.size->nvars * 10 < 9 * nvars0 ||
                            L.size->ncons * 10 < 8 * ncons0;
        if (shrank && (L.rows_stale || !compacted)) {
            lpdata *lp = mip->lpdata;
            if (remove_zeros_a_no_compress(lp, mip->colstat) < 0 ||
                remove_zeros_arow_no_compress(lp, mip->colstat) < 0) {
                if (int rc = reclassify_all(L, true)) return rc;
                L.matrix_clean = 1;
            } else if (L.rows_stale) {
                reclassify_each_row(L);
            }
            if (int rc = ints_scale(L, true); stops(rc)) return rc;
            compacted = true;
        }
        /* step 7: bound tightening */
        int bt = 0;
        const bool req_now = mip->tighten_req && !L.tighten_used;
        if (L.last_stage != 2 || req_now) {
            if (req_now) L.tighten_used = 1, L.bt_force = 1;
            if (L.bt_calls == 0 || L.bt_calls % 10 == 0 || L.bt_force) {
                bt = mippre_bound_tighing(mip, L.pam, L.dwork, L.stack, L.step_no, L.size, L.iwork, 0, &L.bt_coef,
                                          nullptr, 0);
            } else {
                bt = bound_tighing_only_new(mip, L.pam, L.stack, L.size, L.dwork, L.iwork, &L.bt_coef);
                L.bt_coef = 0;
            }
            ++L.bt_calls;
            L.bt_force = 0;
            if (int r = run_control(L)) return r;
            if (int c = loop_code(bt)) return c;
        }
        /* step 8: one-row knapsacks after a tightening without change */
        const bool bt_changed = bt == 1 || bt == 2;
        const char *tag = "spb";
        int ch = bt_changed;
        if (!bt_changed && !L.pass_changed) {
            tag = "spk";
            const int rc = mip_pre_one_row_knap(mip, L.pam, L.stack, L.size, L.dwork, L.iwork);
            if (int c = loop_code(rc)) return c;
            ch = rc == 1 || rc == 2;
        }
        if (ch) {
            L.rows_stale = 1;
            L.pass_changed = 1;
            if (int rc = rhs_then_line(L, tag)) return rc;
            L.last_stage = 2;
            L.bt_nochange = 0;
        } else {
            L.bt_nochange = 1;
        }
        ++L.step_no;
        if (L.rows_stale) reclassify_each_row(L);
        /* step 9: fixing by column class */
        int fixed = 0;
        if (int rc = fix_by_column_class(L, &fixed)) return rc;
        fixed_last = fixed;
        if (fixed) {
            L.matrix_clean = 0;
            L.pass_changed = 1;
            L.rows_stale = 1;
        }
        if (fixed || !compacted) {
            compact_in_place(L);
            compacted = true;
        }
        if (L.rows_stale) {
            reclassify_each_row(L);
            if (int rc = ints_scale(L, true); stops(rc)) return rc;
        }
        if (fixed || L.simple_changed || L.pass_changed) {
            ++L.round;
            L.any_changed = 1;
        }
        /* step 10 */
        if (bt_changed) continue;
        if (!(L.level & 128)) break;
        bool gch = false;
        if (int rc = gub_simple(L, &gch)) return rc;
        if (!gch) break;
    }
    /* step 11 */
    if (!L.matrix_clean) compact_full(L);
    if (L.rows_stale || L.any_changed)
        if (int rc = reclassify_all(L, false)) return rc;
    if (fixed_last) L.simple_changed = 1;
    return 0;
}

int run_pass(Loop &L)
{
    mippre_data *mip = L.mip;
    lpdata *lp = mip->lpdata;
    const int lv = L.level;
    int rc = 0, ch = 0;
    bool counted = false;
    const int ncons_start = L.size->ncons, nvars_start = L.size->nvars;

    /* steps 1-2: the column-mark reset of the first loop call */
    L.dup_marker = L.heavy_ran;
    L.heavy_ran = 0;
    if (L.caller_pass == 0 && mip->colkey) {
        const bool dup_on = L.dup_marker && !L.dup_marker_last;
        const bool window_new = L.gub_window && !L.gub_window_reset_done;
        if (dup_on || window_new) {
            if (window_new) L.gub_window_reset_done = 1;
            const ipdata *ip = mip->ipdata;
            int32_t *keys = static_cast<int32_t *>(mip->colkey);
            for (int e = 0; e < ip->nint; ++e) {
                const int j = ip->intcol[e];
                if (j >= 0 && (mip->isbin[j] || L.dup_marker)) keys[3 * j] &= ~16;
            }
        }
    }
    L.dup_ran = 0;
    L.elim_mode2 = 0;
    L.probe_uncounted = 0;
    L.agg_flag = 0;
    L.pass_changed = 0;
    bool probe_skipped_odd = false;

    if (lv & 2) {
        if ((rc = simple_round(L))) return rc;

        /* step 12: early elimination */
        const int eq_rows = [&] {
            int c = 0;
            for (int i = 0; i < lp->m; ++i)
                c += !(lp->rflag[i] & (LPD_RF_REMOVED | LPD_RF_NONLIN)) && lp->rtype[i] == LPD_ROW_E;
            return c;
        }();
        if ((lv & 16) && L.elim_runs == 0 &&
            ((L.bt_calls > L.elim_early_at + 4 && L.nvars_entry > L.nint10_entry) || eq_rows * 10 > L.size->ncons)) {
            bool eliminated = false;
            if ((rc = elimination(L, 1, 1, &eliminated))) return rc;
            L.elim_runs = 1;
            L.elim_early_at = L.bt_calls;
            if (eliminated) L.dup_marker = 1;
        }
        /* step 13: the first duplicate search */
        if (L.dup_first[0] || L.dup_first[1]) {
            if ((rc = dup_search(L, true))) return rc;
            L.dup_marker = 0;
        }
        /* step 14: dual stage */
        if ((lv & 32) && !L.pass_changed && L.last_stage != 5) {
            const int nc0 = L.size->ncons, nv0 = L.size->nvars, pb = L.pass_changed;
            rc = dual_stage(L);
            if (stops(rc)) return rc;
            if (rc) return rc;
            if (L.pass_changed && !pb) small_change(L, nc0, nv0, pb);
        }
        /* step 15: semi-binary columns */
        if (L.first_pass && (lv & 32) && !L.semibin_done && !L.pass_changed) {
            rc = mip_dup_check_semibin_cols(mip, L.pam, L.size, L.iwork, L.dwork, mip->iwork_len, mip->dwork_len,
                                            L.stack);
            if (stops(rc)) return rc;
            if (rc > 0) {
                L.rows_stale = 1;
                compact_full(L);
                if ((rc = size_line(L, "sob1", 2))) return rc;
                L.any_changed = 1;
            }
            L.semibin_done = 1;
        }
        /* step 16: GUB knapsacks */
        if ((lv & 128) && !L.second_call && !L.pass_changed) {
            L.gub_done = 1;
            int ngub = 0, gublen = 0, n422 = 0;
            for (int i = 0; i < lp->m; ++i) {
                if (!row_live(lp, i)) continue;
                const int c = lp->rclass[i];
                if (c == 15 || c == 3) ++ngub, gublen += lp->rnterm[i];
                if (c == 4 || c == 22) ++n422;
            }
            const bool many = ngub > 100 && 2 * ngub > L.size->ncons && 10 * ngub > L.size->nbin;
            bool skip = (L.last_stage == 3 && ngub >= L.size->ncons) || (L.last_stage == 10 && L.gub_after_elim > 0) ||
                        (L.gub_runs > 9 && !L.max_pass && ngub >= L.size->ncons);
            if (!skip) {
                if (L.simple_changed) compact_full(L);
                const int dgub = L.gub_small - L.gub_small_mark;
                const int nbin = L.size->nbin;
                int limit;
                if ((dgub <= 0 && L.dual_settled) || L.max_pass) {
                    limit = -1;
                } else if (dgub <= 1) {
                    limit = 1000;
                } else {
                    limit = 5;
                    if (nbin >= 50 && (L.gub_small < 10 || dgub < 5))
                        limit = nbin >= 1000 ? 100 : nbin / 10;
                    else if (nbin >= 500)
                        limit = nbin >= 1000 ? 10 : nbin / 100;
                }
                if (ngub > 0 && ngub + n422 < L.size->ncons - 10) {
                    int mm = std::min(nbin / 20, gublen / ngub);
                    mm = std::max(mm, 2);
                    if (L.size->ncons < 2 * L.size->nint) mm *= 3;
                    if (many && mm > 0 && (limit == -1 || limit > mm)) limit = mm;
                }
                const int changed_in = L.any_changed || L.rows_stale || L.simple_changed;
                const int nc0 = L.size->ncons, nv0 = L.size->nvars, pb = L.pass_changed;
                rc = mip_gub_fixing(mip, L.stack, L.pam, L.size, L.iwork, L.dwork, mip->iwork_len, mip->dwork_len,
                                    changed_in, lv & 8, L.dual_settled, limit, L.step_no);
                L.rows_stale = 0;
                if (int c = loop_code(rc)) return c;
                if (rc > 0) {
                    L.pass_changed = 1;
                    const bool small = nc0 - L.size->ncons <= 99 && nv0 - L.size->nvars <= 99;
                    if (small) ++L.gub_small;
                    if ((rc = size_line(L, "spg", 128))) return rc;
                    rc = 0;
                    if ((L.gub_small < 6 && (L.gub_runs < 1 || nv0 != L.size->nvars)) || L.max_pass ||
                        nv0 - L.size->nvars > 99) {
                        cap_dup_countdown(L, 0);
                    } else {
                        L.pass_changed = 0;
                        L.simple_changed = 1;
                    }
                    ++L.gub_runs;
                    L.rows_stale = 1;
                    L.gub_after_elim = L.last_stage == 10 ? L.gub_after_elim + 1 : 0;
                    L.last_stage = 3;
                    small_change(L, nc0, nv0, pb);
                }
            }
            if (L.pass_changed) goto s18;
        }
        /* step 17: integer equality rows */
        if (!L.pass_changed) {
            rc = check_int_eq_rows(1.0, mip, L.pam, L.size, L.stack, L.dwork, L.iwork);
            if (rc == 0) rc = check_int_eq_rows(-1.0, mip, L.pam, L.size, L.stack, L.dwork, L.iwork);
            if (int c = loop_code(rc)) return c;
            if (rc > 0) {
                L.matrix_clean = 0;
                if ((rc = stage_changed(L, "spe", 2, 4))) return rc;
            }
        }
    }
s18:
    /* step 18 */
    if ((rc = run_control(L))) return rc;
    if ((lv & 2) && !L.pass_changed) {
        int c2 = 0;
        rc = shift_small_lower_bounds(L, &c2);
        if (stops(rc)) return rc;
        if (c2) L.pass_changed = 1;
    }
    /* step 19 */
    if (L.rows_stale || !L.matrix_clean) {
        if ((rc = reclassify_all(L, true))) return rc;
        if ((rc = ints_scale(L, (lv & 2) != 0)); stops(rc)) return rc;
        L.rows_stale = 0;
        L.matrix_clean = 1;
    }
    if (!(lv & 32)) L.dual_settled = 1;
    /* step 20 */
    if (L.dup_marker) {
        if ((rc = dup_search(L, false))) return rc;
    }
    /* step 21: continuous doubletons */
    if ((lv & 2) && !L.pass_changed && L.last_stage != 9 && !L.sp4_hit) {
        const int nc0 = L.size->ncons, nv0 = L.size->nvars;
        int c21 = 0;
        if ((rc = scan_cont_doubletons(L, &c21))) return norm(rc);
        if (c21) {
            L.last_stage = 9;
            L.pass_changed = 1;
            L.rows_stale = 1;
            L.sp4_hit = 1;
            L.matrix_clean = 0;
            if ((rc = size_line(L, "sp4", 2))) return rc;
            if (nc0 - L.size->ncons <= 9 && nv0 - L.size->nvars <= 9) {
                L.any_changed = 1;
                L.pass_changed = 0;
            }
        } else {
            L.sp4_hit = 0;
        }
    } else if (L.pass_changed) {
        L.sp4_hit = 0;
    }
    /* step 22: the second eliminator slot */
    if (L.dual_settled && (!L.pass_changed || L.dup_more) && L.size->nint >= 1 && L.elim_runs <= 4 && (lv & 16) &&
        !(L.elim_runs > 0 && (lv & 4) && L.probe_runs == 0) && !(L.probe_round == L.round && L.elim_done && !L.max_pass)) {
        bool rows_changed = false, eliminated = false;
        if ((rc = rows_before_elimination(L, &rows_changed))) return rc;
        if (!rows_changed) {
            const bool later = !(L.elim_runs < 2 || L.probe_runs == 0);
            if (later) L.elim_mode2 = 1;
            rc = later ? elimination(L, L.agg_last && (L.agg_kept & 1), 0, &eliminated) : elimination(L, 1, 1, &eliminated);
            if (rc) return rc;
            ++L.elim_runs;
        }
        L.elim_done = 1;
    }
    /* step 23 */
    if ((rc = run_control(L))) return rc;
    if (L.pass_changed || L.probe_off) goto s25;
    /* step 24: probing */
    if (lv & 4) {
        const bool same_round = L.probe_round == L.round && !L.max_pass;
        const bool odd = L.probe_count > 2 && (L.probe_count & 1) && !L.max_pass;
        if (!same_round && !odd) {
            const int nc0 = L.size->ncons, nv0 = L.size->nvars;
            if ((rc = probe(L, &ch))) return rc;
            if (!ch) {
                L.probe_round = L.round;
            } else {
                if ((rc = after_probe(L, nc0, nv0, &counted))) return rc;
                if (counted) goto s26;
            }
        } else if (odd && !same_round) {
            probe_skipped_odd = true;
        }
    }
s25:
    /* step 25: coefficient reduction */
    if ((lv & 8) && !L.pass_changed) {
        if (L.gub_small > 9 && L.simple_changed) {
            if (!L.matrix_clean) compact_full(L);
            goto s27;
        }
        if (!(L.last_stage == 12 && L.bt_coef)) {
            int changed = 0, bt_rows = 0;
            if (!L.bt_coef) {
                rc = try_coef_reduction(mip, L.pam, L.size, L.stack, 0, 0);
                if (rc == MIPPRE_NOSTACK || rc < 0) return loop_code(rc);
                if (rc > 0) {
                    compact_full(L);
                    L.pass_changed = 1;
                    L.rows_stale = 1;
                    changed = 1;
                }
                rc = kx_rows_tighting(mip, L.pam, L.size, L.stack, L.iwork, L.dwork);
            } else {
                rc = mippre_bound_tighing(mip, L.pam, L.dwork, L.stack, L.step_no, L.size, L.iwork, 1, &L.bt_coef,
                                          &bt_rows, 0);
            }
            if (int c = loop_code(rc)) return c;
            if (rc > 0) changed = 1;
            if (changed) {
                if (!bt_rows) remove_zeros_arow(lp, mip->colstat, 1);
                L.matrix_clean = 1;
                if ((rc = stage_changed(L, "coe", 8, 12))) return rc;
                *L.scale_changed = 1;
            }
        }
    }
s26:
    /* step 26 */
    if (L.pass_changed) {
        if (!L.matrix_clean) compact_full(L);
        *L.cgraph_dirty = 1;
        if ((lv & 128) && used_edges(L) - L.cg_edges > 1000) {
            int cc = 0;
            if ((rc = cgraph_check(L, &cc))) return rc;
        }
        if ((rc = rhs_after_change(L))) return rc;
        goto s31;
    }
s27:
    /* step 27: conflict graph and GUB tightening */
    if (lv & 128) {
        if (gub_window_open(L)) {
            const int nc0 = L.size->ncons, nv0 = L.size->nvars, pb = L.pass_changed;
            const char *tag = "sgc";
            rc = mip_check_cgraph(mip, L.stack, L.pam, L.size, L.iwork, L.dwork, L.rows_stale, L.dup_marker);
            L.cg_edges = used_edges(L);
            if (rc > 0 && rc != MIPPRE_NOSTACK && rc <= 3) {
                L.rows_stale = 1;
            } else if (rc == 0) {
                L.rows_stale = 0;
                if (L.gubt_runs < 5) {
                    const int hard = !*L.cgraph_dirty ? 0 : L.gubt_dirty_runs > 0 ? 2 : 1;
                    if (*L.cgraph_dirty) ++L.gubt_dirty_runs;
                    rc = mip_gub_tightning(mip, L.stack, L.pam, L.size, L.iwork, L.dwork, 0, lv & 8, lv, hard, 0);
                    tag = "sg2";
                    if (rc > 0 && rc <= 2) ++L.gubt_runs;
                }
                if (rc == 0) {
                    rc = mip_glb_tightning(mip, L.stack, L.pam, L.size, L.iwork, L.dwork, 0, lv & 8);
                    tag = "sg3";
                    if (rc == 0) {
                        *L.cgraph_dirty = 0;
                        if (!L.dup_marker) L.dup_marker = L.gub_window;
                    }
                }
            }
            if (int c = loop_code(rc)) return c;
            if (rc > 0) {
                if ((rc = stage_changed(L, tag, 128, 13))) return rc;
                small_change(L, nc0, nv0, pb);
                compact_full(L);
                L.rows_stale = 1;
                *L.scale_changed = 1;
                if (L.pass_changed) {
                    if ((rc = rhs_after_change(L))) return rc;
                    goto s31;
                }
            }
        } else if (used_edges(L) - L.cg_edges > 1000) {
            int cc = 0;
            if ((rc = cgraph_check(L, &cc))) return rc;
            if (cc) {
                if ((rc = rhs_after_change(L))) return rc;
                goto s31;
            }
        }
    }
    /* step 28 */
    if (lv & (8 | 16)) {
        int rch = 0;
        if ((rc = rhs_tighten(L, 0, lv & 8, &rch))) return rc;
        if (rch) {
            L.pass_changed = 1;
            L.rows_stale = 1;
            goto s31;
        }
    }
    /* step 29: elimination */
    if ((lv & 16) && L.dual_settled && !L.elim_mode2 && (L.elim_round == -1 || L.max_pass || L.round != L.elim_round)) {
        bool rows_changed = false, eliminated = false;
        if ((rc = rows_before_elimination(L, &rows_changed))) return rc;
        if (!rows_changed) {
            if ((rc = elimination(L, L.agg_last && (L.agg_kept & 1), 0, &eliminated))) return rc;
            L.elim_round = L.round;
            if (eliminated) {
                *L.cgraph_dirty = 1;
                ++L.elim_runs;
            }
        }
        L.elim_done = 1;
        if (eliminated && L.pass_changed) goto s31;
    }
    if ((lv & 2) && (lv & 16)) {
        rc = check_for_doubleton_int_cols(mip, L.stack, L.pam, L.size, L.iwork, L.dwork);
        if (int c = loop_code(rc)) return c;
        if (rc > 0 && (rc = stage_changed(L, "sp5", 16, 15))) return rc;
        if (L.pass_changed) goto s31;
    }
    /* step 30: row aggregation */
    if (lv & 2) {
        int best = 0;
        for (int turn = 0;; ++turn) {
            rc = check_for_doubleton_rows(mip, L.stack, L.pam, L.size, L.iwork, L.dwork, lv, L.single_mode, 0);
            if (stops(rc)) break;
            best = std::max(best, rc);
            if (rc == 0 || mip->nxnz <= 0) break;
            if (!mip_insert_extra_nnz_a_matrixs(mip)) break;
            if (turn > 0) mip_clean_extra_nnz(mip);
        }
        if (!L.agg_last) {
            if (L.last_stage == 10) L.last_stage = 14;
            if (L.round == L.elim_round) ++L.round;
        }
        if (int c = loop_code(rc)) return c;
        if (best > 0) {
            *L.cgraph_dirty = 1;
            if ((rc = stage_changed(L, "sp3", 256, 14))) return rc;
        }
        L.agg_flag = 1;
        if (!(L.simple_changed || L.pass_changed)) goto s32;
    } else {
        L.agg_flag = L.agg_last;
        goto s32;
    }
s31:
    /* step 31: binary shift */
    if (lv & 2) {
        int c31 = 0;
        if ((rc = shift_binaries(L, &c31))) return rc;
    }
s32:
    /* step 32 */
    if (!L.pass_changed) {
        if ((lv & 4) && probe_skipped_odd && L.last_stage != 11 && !L.probe_uncounted && !L.probe_off) {
            const int nc0 = L.size->ncons, nv0 = L.size->nvars;
            if ((rc = probe(L, &ch))) return rc;
            if (ch) {
                *L.cgraph_dirty = 1;
                if ((rc = after_probe(L, nc0, nv0, &counted))) return rc;
            } else {
                L.probe_round = L.round;
            }
        }
        if (!L.dup_ran) {
            if ((rc = dup_search(L, false))) return rc;
            L.heavy_ran = 1;
        }
    }
    /* step 33: GUB window */
    if (!L.gub_window) {
        if (!L.pass_changed && (!L.gub_window_once || L.step_no - L.gub_window_at < 5)) {
            L.gub_window = 1;
            L.gub_window_at = L.step_no;
            L.gub_window_once = 1;
        }
    } else if (L.step_no - L.gub_window_at == 5 && L.gub_window_at != 0 && L.dup_marker) {
        L.gub_window = 0;
    }
    /* step 34 */
    bool pass_counts = L.pass_changed;
    if (L.pass_changed) {
        ++L.round;
        L.any_changed = 1;
    } else if (L.simple_changed || L.probe_uncounted) {
        L.any_changed = 1;
        if (L.simple_changed) {
            ++L.round;
            pass_counts = true;
        }
    }
    if (L.single_mode == 0 && L.single_more && L.singleton_repeat) {
        L.single_mode = 1;
        L.bt_force = 1;
        L.pass_changed = 1;
        pass_counts = true;
    } else if (!pass_counts) {
        L.dual_settled = 1;
    }
    /* step 35: end scan */
    if (!L.pass_changed && L.end_scan && (lv & 2)) {
        if ((rc = ints_scale(L, true)); stops(rc)) return rc;
        rc = mippre_check_imp_ints(mip, L.pam, L.size, L.stack, L.iwork);
        if (rc == MIPPRE_NOSTACK) return rc;
        if (rc > 0) {
            L.rows_stale = 1;
            *L.scale_changed = 1;
            if ((rc = ints_scale(L, true)); stops(rc)) return rc;
            if ((rc = size_line(L, "spi", 2))) return rc;
        }
    }
    /* step 36: markers move on */
    L.dup_marker_last = L.dup_marker;
    L.prev_prev_agg = L.agg_last;
    L.agg_last = L.agg_flag;
    (void)ncons_start;
    (void)nvars_start;
    return pass_counts ? 1 : 0;
}

} // namespace mippre
