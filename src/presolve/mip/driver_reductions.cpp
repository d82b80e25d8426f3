/* Reductions of the MIP presolve driver around its loop: quadratic dual
 * fixing before it, the loop passes with the inequality-to-equality pass
 * between them, the closing passes after it and the objective scaling at
 * the root. */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "env/memory.h"
#include "model/model.h"
#include "presolve/mip/driver_internal.h"
#include "presolve/mip/pass_standin_calls.h"

namespace mippre {

namespace {

void mark_unsafe(lpdata *lp, int i)
{
    if (!(lp->rflag[i] & LPD_RF_UNSAFE)) {
        lp->rflag[i] |= LPD_RF_UNSAFE;
        ++lp->nunsafe;
    }
}

void recompute_row(Run &R, int i)
{
    lpdata_setup_rowbounds_irow(&R.lp, R.rhs, R.mip.lb, R.mip.ub, R.ip.col2int, R.ip.ilb, R.ip.iub, i, R.mip.colstat);
}

int line(Run &R, const char *tag, int type)
{
    return mippre_print_newsize(&R.mip, &R.size, tag, type, R.start, R.print_level, R.timlim);
}

int call_loop(Run &R, int level, int first_pass, int end_scan, int agg_kept, int agg_held, int singleton_repeat,
              int second_call)
{
    int scale = 0;
    const int rc = mip_pre_loop(&R.mip, R.model->BandBPam, R.stack, R.dwork, R.iwork, level, R.timlim, R.max_fill,
                                R.print_level, &scale, &R.size, first_pass, R.model, R.start, end_scan,
                                &R.cgraph_dirty, R.caller_pass++, agg_kept, agg_held, singleton_repeat, second_call);
    if (scale) R.reductions_made = 1;
    return rc;
}

/* The row of a slack column's one live entry and its coefficient. */
bool slack_entry(const Run &R, int j, int *row, double *a)
{
    const lmat *ac = R.lp.acol;
    for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p)
        if (ac->vals[p] != 0.0 && !(R.lp.rflag[ac->subs[p]] & LPD_RF_REMOVED)) {
            *row = ac->subs[p];
            *a = ac->vals[p];
            return true;
        }
    return false;
}

/* Slack columns whose row implies one of their bounds are taken out again,
 * the other bound folded into the row.  0, or a size-line stop. */
int remove_implied_slacks(Run &R)
{
    lpdata &lp = R.lp;
    mippre_data &d = R.mip;
    const double ztol = R.model->BandBPam->coef_zero_tol;
    bool any = false;
    for (int j = R.n; j < lp.n; ++j) {
        if (d.colstat[j] != 1 || d.cost[j] != 0.0 || (lp.cflag && (lp.cflag[j] & POST_COLFLAG_RECORDED))) continue;
        int i = -1;
        double a = 0.0;
        if (!slack_entry(R, j, &i, &a)) continue;
        if (lp.rtype[i] != LPD_ROW_E || (lp.rflag[i] & (LPD_RF_REMOVED | LPD_RF_NONLIN))) continue;
        if (lp.rflag[i] & LPD_RF_UNSAFE) recompute_row(R, i);
        const double lb = d.lb[j], ub = d.ub[j];
        const bool lf = lb > -1e28, uf = ub < 1e28;
        const int c = lp.rnterm[i] - 1;
        int c1 = lp.rnfin_min[i], c2 = lp.rnfin_max[i];
        double s1 = lp.rres_min[i], s2 = lp.rres_max[i];
        if (lf) {
            if (a > 0) s1 += a * lb, --c1;
            else s2 += a * lb, --c2;
        }
        if (uf) {
            if (a >= 0) s2 += a * ub, --c2;
            else s1 += a * ub, --c1;
        }
        const bool lo_implied = !lf || (a > 0 && c == c2 && s2 / a + ztol >= lb) || (a < 0 && c == c1 && s1 / a + ztol >= lb);
        const bool up_implied = !uf || (a < 0 && c == c2 && ub >= s2 / a - ztol) || (a > 0 && c == c1 && ub >= s1 / a - ztol);
        if (!lo_implied && !up_implied) continue;
        if (d.cgraph && j < d.cgraph->ncols) cgraph_delete_vertex(d.cgraph, j, 1);
        mark_unsafe(&lp, i);
        if (lf && up_implied) {
            R.rhs[i] -= a * lb;
            lp.rtype[i] = a > 0 ? LPD_ROW_L : LPD_ROW_G;
        } else if (uf) {
            R.rhs[i] -= a * ub;
            lp.rtype[i] = a > 0 ? LPD_ROW_G : LPD_ROW_L;
        } else {
            lp.rtype[i] = LPD_ROW_N;
        }
        d.colstat[j] = -1;
        --R.size.nvars;
        --R.size.nnz;
        if (R.ip.col2int[j] >= 0) --R.size.nint;
        any = true;
    }
    if (!any) return 0;
    remove_zeros_a(&lp, d.colstat, 1);
    return line(R, "sp2", 2);
}

/* The inequality-to-equality pass: 0 nothing, 1 another loop pass is
 * wanted, or a code that ends presolve. */
int slack_pass(Run &R, int pass_level, int agg_kept, int agg_held)
{
    lpdata &lp = R.lp;
    mippre_data &d = R.mip;
    remove_zeros_a(&lp, d.colstat, 1);
    bool added = false;
    for (int i = 0; i < lp.m; ++i) {
        if (lp.rflag[i] & (LPD_RF_REMOVED | LPD_RF_NONLIN | LPD_RF_SCPAIR)) continue;
        if (lp.rtype[i] == LPD_ROW_E || lp.rtype[i] == LPD_ROW_N) continue;
        int nz = 0, n34 = 0;
        bool has_cont = false;
        for (int p = lp.arow->adjlist[i]; p < lp.arow->adjlist[i + 1]; ++p) {
            const int j = lp.arow->subs[p];
            if (lp.arow->vals[p] == 0.0 || d.colstat[j] < 0) continue;
            ++nz;
            if (R.ip.col2int[j] < 0) has_cont = true;
            if (lp.colcla[j] == 3 || lp.colcla[j] == 4) ++n34;
        }
        const int cls = lp.rclass[i];
        const bool kind = cls == 16 || cls == 24 || cls == 7 || cls == 8 || cls == 9 || cls == 12 || cls == 19 ||
                          cls == 20 || cls == 21 || cls == 27 || cls == 33 || has_cont;
        if (!kind || nz <= 1) continue;
        if (cls == 7 || cls == 19 || cls == 27) continue;
        if (cls == 12 && agg_kept == 0) continue;
        if (cls == 9 && n34 == nz) continue;
        if (lp.ncol_extra < 1 || lp.acol->adjlist[lp.acol->nvec] + 1 > lp.acol->maxnnz ||
            lp.arow->adjlist[lp.arow->nvec] + 1 > lp.arow->maxnnz)
            break;
        if (mippre_make_slack_into_var(&d, &R.size, i, nullptr)) added = true;
    }
    if (!added) return 0;
    remove_zeros_a(&lp, d.colstat, 1);
    int st = 0;
    int rc = mip_rowclass(&d, nullptr, R.model->BandBPam, &R.size, R.iwork, R.dwork, &st, 1, 7);
    if (stops(rc)) return rc;
    if (st < 0) return MIPPRE_INFEASIBLE;
    update_col_class(&d, R.model->BandBPam, R.iwork);
    rc = call_loop(R, pass_level & ~4, 0, 0, agg_kept, agg_held, 0, 1);
    if (stops(rc)) return rc;
    remove_zeros_a(&lp, d.colstat, 1);
    if (int s = remove_implied_slacks(R)) return s;
    return rc > 0 ? 1 : 0;
}

/* Common-cost shift on GUB equalities: true when something changed.  The
 * rows listed are the empty rows of class 15 or 3, as (row, 0) pairs in
 * row order; an empty equality among them counts as a change. */
bool gub_cost_shift(Run &R)
{
    lpdata &lp = R.lp;
    mippre_data &d = R.mip;
    const double ztol = R.model->BandBPam->coef_zero_tol;
    int *cnt = R.iwork;
    std::fill(cnt, cnt + lp.n, 0);
    std::vector<char> marked(lp.m, 0);
    bool changed = false;
    for (int i = 0; i < lp.m; ++i) {
        if (lp.rflag[i] & LPD_RF_REMOVED) continue;
        if (lp.rclass[i] != 15 && lp.rclass[i] != 3) continue;
        int live = 0;
        for (int p = lp.arow->adjlist[i]; p < lp.arow->adjlist[i + 1]; ++p) {
            const int j = lp.arow->subs[p];
            if (lp.arow->vals[p] != 0.0 && d.colstat[j] > 0) ++cnt[j], ++live;
        }
        if (live == 0) {
            marked[i] = 1;
            if (lp.rtype[i] == LPD_ROW_E) changed = true;
        }
    }
    std::vector<double> sc;
    for (int i = 0; i < lp.m; ++i) {
        if ((lp.rflag[i] & LPD_RF_REMOVED) || marked[i] || lp.rtype[i] != LPD_ROW_E) continue;
        if (lp.rclass[i] != 15 && lp.rclass[i] != 3) continue;
        if (lp.rnterm[i] > 10) continue;
        const double g = lp.rclass[i] == 15 ? -1.0 : 1.0;
        sc.clear();
        bool abandon = false;
        for (int p = lp.arow->adjlist[i]; p < lp.arow->adjlist[i + 1] && !abandon; ++p) {
            const int j = lp.arow->subs[p];
            const double a = lp.arow->vals[p];
            if (a == 0.0 || d.colstat[j] <= 0) continue;
            const double v = d.cost[j] * (a * g > 0 ? 1.0 : -1.0);
            if (cnt[j] > 1 || std::fabs(v) < 1000.0) abandon = true;
            sc.push_back(v);
        }
        if (abandon || sc.size() < 2) continue;
        std::sort(sc.begin(), sc.end());
        const int count = static_cast<int>(sc.size());
        const int need = count > 5 ? (count + 1) / 2 : 2;
        double t = 0.0;
        bool found = false;
        for (int a = 0; a < count && !found;) {
            int b = a + 1;
            while (b < count && std::fabs(sc[b] - sc[a]) <= ztol) ++b;
            if (b - a >= need) {
                t = sc[a];
                found = true;
            }
            a = b;
        }
        if ((!found || t == 0.0) && std::min(std::fabs(sc.front()), std::fabs(sc.back())) > 10000.0) {
            t = sc.back() < 0 ? sc.back() : sc.front() > 0 ? sc.front() : 0.0;
        }
        if (t == 0.0) continue;
        for (int p = lp.arow->adjlist[i]; p < lp.arow->adjlist[i + 1]; ++p) {
            const int j = lp.arow->subs[p];
            const double a = lp.arow->vals[p];
            if (a == 0.0 || d.colstat[j] < 0) continue;
            if (a * g > 0) {
                d.cost[j] -= t;
            } else {
                d.cost[j] += t;
                lp.objconst -= t;
            }
        }
        lp.objconst += t;
        lp.obj_flags |= LPD_RF_UNSAFE;
        changed = true;
    }
    return changed;
}

/* Slack columns for single blocking rows of integer columns: 0, or a stop
 * code.  *made tells whether one was made. */
int blocking_row_slacks(Run &R, bool *made)
{
    lpdata &lp = R.lp;
    mippre_data &d = R.mip;
    const double ftol = R.model->BandBPam->feas_tol;
    *made = false;
    int *marks = R.iwork;
    std::fill(marks, marks + lp.m, 0);
    remove_zeros_a(&lp, d.colstat, 1);
    const lmat *ac = lp.acol;
    const lmat *ar = lp.arow;
    bool refused = false;
    for (int e = 0; e < R.ip.nint && !refused; ++e) {
        const int j = R.ip.intcol[e];
        if (j < 0 || d.colstat[j] < 0 || std::fabs(d.cost[j]) <= 1e-6 || d.lb[j] == d.ub[j]) continue;
        if (R.ip.ilb[e] <= -2147483646 || R.ip.ilb[e] == INT32_MIN || R.ip.iub[e] >= 2147483645) continue;
        if (lp.cflag && (lp.cflag[j] & LPD_CF_NONLIN)) continue;
        int down = -1, up = -1, ndown = 0, nup = 0;
        bool stop = false;
        for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1] && !stop; ++p) {
            const int i = ac->subs[p];
            const double a = ac->vals[p];
            if (a == 0.0 || (lp.rflag[i] & LPD_RF_REMOVED)) continue;
            const int dir = lp.rtype[i];
            if (dir == LPD_ROW_E || (lp.rflag[i] & (LPD_RF_NONLIN | LPD_RF_ASEQ))) {
                stop = true;
                break;
            }
            if (dir == LPD_ROW_N) continue;
            if (dir * a < 0) ++ndown, down = i;
            if (dir * a > 0) ++nup, up = i;
        }
        if (stop) continue;
        if (ndown != 1) down = -1;
        if (nup != 1) up = -1;
        const double s = lp.objsign * d.cost[j];
        for (int side = 0; side < 2 && !refused; ++side) {
            int i = -1;
            if (side == 0 && s >= ftol && down >= 0 && !marks[down]) {
                const int c = lp.rclass[down];
                if (c == 8 || c == 9 || c == 25 || c == 33 || c == 36) i = down;
            }
            if (side == 1 && s <= -ftol && up >= 0 && !marks[up]) {
                const int c = lp.rclass[up];
                if (c == 9 || c == 25 || c == 33 || c == 36) i = up;
            }
            if (i < 0) continue;
            if (lp.rflag[i] & LPD_RF_UNSAFE) recompute_row(R, i);
            const int fin = lp.rtype[i] == LPD_ROW_L ? lp.rnfin_min[i] : lp.rnfin_max[i];
            if (lp.rnterm[i] == fin) continue;
            double amin = 1e300, amax = 0.0;
            for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p) {
                if (ar->vals[p] == 0.0 || d.colstat[ar->subs[p]] < 0) continue;
                amin = std::min(amin, std::fabs(ar->vals[p]));
                amax = std::max(amax, std::fabs(ar->vals[p]));
            }
            if (!(amin * 1e8 > amax * 100.0)) continue;
            if (mippre_make_slack_into_var(&d, &R.size, i, marks))
                *made = true;
            else
                refused = true;
        }
    }
    remove_zeros_a(&lp, d.colstat, 1);
    std::fill(marks, marks + lp.m, 0);
    if (*made) return line(R, "sps", 2);
    return 0;
}

} // namespace

int quadratic_dual_fixing(Run &R)
{
    lpdata &lp = R.lp;
    mippre_data &d = R.mip;
    for (int i = 0; i < lp.m; ++i)
        if (lp.rflag[i] & LPD_RF_NONLIN) return 0;
    int nq = 0;
    if (KXgetQCDatai(R.model, -1, &nq, nullptr, nullptr, nullptr) || nq <= 0) return 0;
    int *c1 = nullptr, *c2 = nullptr;
    double *q = nullptr;
    if (IntCalloc(&c1, 2 * static_cast<uint64_t>(nq), "mippre", __LINE__) ||
        DoubleCalloc(&q, static_cast<uint64_t>(nq), "mippre", __LINE__)) {
        KXI_Free(&c1);
        return KXERR_OUT_OF_MEMORY;
    }
    c2 = c1 + nq;
    int rc = KXgetQCDatai(R.model, -1, &nq, c1, c2, q);
    if (rc) {
        KXI_Free(&c1);
        KXI_Free(&q);
        return 0;
    }
    const int n = R.n;
    int *sign = R.iwork;
    for (int j = 0; j < n; ++j) sign[j] = d.cost[j] > 0 ? 1 : d.cost[j] < 0 ? -1 : -2;
    auto apply = [&](int self, int other, double qq) {
        const double lo = d.lb[other], up = d.ub[other];
        int &s = sign[self];
        if (qq > 0) {
            if ((lo < 0 && s == 1) || (up > 0 && s == -1)) s = 0;
            if (s == -2) s = lo >= 0 ? 1 : (up <= 0 ? -1 : 0);
        } else {
            if ((up > 0 && s == 1) || (lo < 0 && s == -1)) s = 0;
            if (s == -2) s = up <= 0 ? 1 : (lo >= 0 ? -1 : 0);
        }
    };
    for (int t = 0; t < nq; ++t) {
        if (q[t] == 0.0 || c1[t] < 0 || c2[t] < 0 || c1[t] >= n || c2[t] >= n) continue;
        apply(c1[t], c2[t], q[t]);
        if (c2[t] != c1[t]) apply(c2[t], c1[t], q[t]);
    }
    KXI_Free(&c1);
    KXI_Free(&q);
    for (int j = 0; j < n; ++j) {
        if (sign[j] == -2) sign[j] = 0;
        if (sign[j] == 0 || d.colstat[j] < 0) continue;
        const double s = lp.objsign * sign[j];
        bool all_pos = true, all_neg = true;
        for (int p = lp.acol->adjlist[j]; p < lp.acol->adjlist[j + 1]; ++p) {
            const int i = lp.acol->subs[p];
            const double a = lp.acol->vals[p];
            if (a == 0.0 || (lp.rflag[i] & LPD_RF_REMOVED) || lp.rtype[i] == LPD_ROW_N) continue;
            const double da = lp.rtype[i] * a;
            if (!(da > 0)) all_pos = false;
            if (!(da < 0)) all_neg = false;
        }
        const int e = R.ip.col2int[j];
        if (s > 0 && all_pos && d.lb[j] > -1e8) {
            if (d.ub[j] != d.lb[j]) lpdata_update_row_lp_ubound(&lp, j, d.ub[j], d.lb[j]);
            d.ub[j] = d.lb[j];
            if (e >= 0) R.ip.iub[e] = R.ip.ilb[e];
        } else if (s < 0 && all_neg && d.ub[j] < 1e8) {
            if (d.ub[j] != d.lb[j]) lpdata_update_row_lp_lbound(&lp, j, d.lb[j], d.ub[j]);
            d.lb[j] = d.ub[j];
            if (e >= 0) R.ip.ilb[e] = R.ip.iub[e];
        }
    }
    std::fill(sign, sign + n, 0);
    return 0;
}

int loop_passes(Run &R)
{
    lpdata &lp = R.lp;
    int run_status = 0;
    bool again = false;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && !R.two_stage && !again) break;
        again = false;
        if (pass == 1) {
            int st = 0;
            const int rc = mip_rowclass(&R.mip, nullptr, R.model->BandBPam, &R.size, R.iwork, R.dwork, &st, 1, 7);
            if (stops(rc)) return rc;
            if (st < 0) return MIPPRE_INFEASIBLE;
            lpdata_set_rmax(&lp, R.dwork, R.mip.colstat);
        }
        const bool held = pass == 0 && R.two_stage;
        int plevel = held ? R.level & ~0x100 : R.level;
        const int agg_held = held ? 1 : 0, agg_kept = held ? 0 : 1;
        if (lp.rratio_row >= 0 && lp.rratio_row < lp.m) {
            const int c = lp.rclass[lp.rratio_row];
            if (c != 10 && c != 12 && c != 18) {
                if (lp.rratio_max >= 1e10)
                    plevel = 6;
                else if (lp.rratio_max >= 1e8)
                    plevel &= ~0x80;
            }
        }
        const int first = pass == 0 ? 1 : 0;
        const int st = call_loop(R, plevel, first, first, agg_kept, agg_held, 1, 0);
        if (stops(st)) return st;
        run_status = std::max(run_status, st);
        if ((st == 1 || st == 2) && (R.level & 0x40)) {
            const int sp = slack_pass(R, plevel, agg_kept, agg_held);
            if (stops(sp)) return sp;
            if (sp > 0) again = true;
        }
    }
    return run_status;
}

int closing_passes(Run &R, int run_status)
{
    lpdata &lp = R.lp;
    mippre_data &d = R.mip;
    BandBPam *pam = R.model->BandBPam;
    int rc = 0;
    /* "sps" */
    bool made = false;
    if ((rc = blocking_row_slacks(R, &made))) return rc;
    if (made) R.reductions_made = 1;
    /* "spg" */
    if ((R.level & 0x80) && (run_status == 1 || run_status == 2) && gub_cost_shift(R)) {
        if ((rc = line(R, "spg", 2))) return rc;
        R.reductions_made = 1;
    }
    /* "spc" */
    if (lp.ncone > 0) {
        if (!R.cone_work) return MIPPRE_NOSTACK;
        rc = check_cones(&d, R.model, &R.size, R.stack, R.cone_work, R.iwork, pam);
        if (stops(rc)) return rc;
        if (rc == 1 && R.size.nvars == 0 && R.size.ncons > 0) {
            for (int i = 0; i < lp.m; ++i) {
                if ((lp.rflag[i] & LPD_RF_REMOVED) || !(lp.rflag[i] & LPD_RF_UNSAFE)) continue;
                recompute_row(R, i);
                if (mippre_test_row_infeas(&lp, pam, i) < 0) return MIPPRE_INFEASIBLE;
            }
        }
        if (rc == 1 || rc == 2) {
            run_status = std::max(run_status, rc);
            if ((rc = line(R, "spc", 2))) return rc;
        }
    }
    /* "spp": fixed members of semidefinite blocks stay, with cost 0 */
    if (R.model->nPOSD > 0 && R.model->POSDBlock) {
        bool restored = false;
        for (int b = 0; b < R.model->nPOSD; ++b) {
            const POSDBlock &blk = R.model->POSDBlock[b];
            for (int k = 0; k < blk.tri_size && blk.var_ndx; ++k) {
                const int j = blk.var_ndx[k];
                if (j < 0 || j >= R.n || d.colstat[j] >= 0 || d.lb[j] != d.ub[j]) continue;
                d.colstat[j] = 0;
                d.cost[j] = 0.0;
                ++R.size.nvars;
                restored = true;
            }
        }
        if (restored) {
            run_status = std::max(run_status, 1);
            if ((rc = line(R, "spp", 2))) return rc;
        }
    }
    /* "spq" */
    if (lp.nqc > 0 && (R.level & 2)) {
        rc = check_qp_transfer_vars(&d, R.model, &R.size, R.stack, R.iwork, R.dwork, pam, &R.qpt);
        if (stops(rc)) return rc;
        if (rc > 0) {
            run_status = std::max(run_status, rc);
            if ((rc = line(R, "spq", 2))) return rc;
        }
    }
    /* "srp" */
    if (R.level & 0x800) {
        rc = mip_dup_row2(&d, pam, &R.size, R.dwork, R.iwork, R.iwork_len, R.timlim, R.dwork_len, R.start);
        if (stops(rc)) return rc;
        if (rc > 0) {
            run_status = std::max(run_status, rc);
            R.reductions_made = 1;
            if ((rc = line(R, "srp", 2048))) return rc;
        }
    }
    return run_status;
}

int scale_objective(Run &R)
{
    lpdata &lp = R.lp;
    mippre_data &d = R.mip;
    double cmin = 1e300, cmax = 0.0;
    auto candidate = [&](int j) {
        return R.ip.col2int[j] < 0 && d.colstat[j] > 0 && d.cost[j] != 0.0 &&
               !(lp.cflag && (lp.cflag[j] & LPD_CF_NONLIN));
    };
    for (int j = 0; j < lp.n; ++j) {
        if (!candidate(j)) continue;
        cmin = std::min(cmin, std::fabs(d.cost[j]));
        cmax = std::max(cmax, std::fabs(d.cost[j]));
    }
    if (!(cmax > 1e7 && cmax > cmin * 1e8)) return 0;
    for (int j = 0; j < lp.n; ++j) {
        if (!candidate(j) || std::fabs(d.cost[j]) < 1e7) continue;
        const double c = std::fabs(d.cost[j]);
        const double f = c > 1e9 ? 1000.0 : c > 1e8 ? 100.0 : 10.0;
        bool ok = true;
        for (int p = lp.acol->adjlist[j]; p < lp.acol->adjlist[j + 1] && ok; ++p) {
            if (lp.acol->vals[p] == 0.0 || (lp.rflag[lp.acol->subs[p]] & LPD_RF_REMOVED)) continue;
            ok = std::fabs(lp.acol->vals[p]) / f >= 1e-6;
        }
        if (!ok) continue;
        if (move_mul_j(&d, j, &lp, &R.ip, R.rhs, d.cost, 0.0, 1.0 / f, d.lb, d.ub, 0, R.model->BandBPam, R.stack, 0,
                       0))
            return MIPPRE_NOSTACK;
        R.reductions_made = 1;
    }
    return 0;
}

} // namespace mippre
