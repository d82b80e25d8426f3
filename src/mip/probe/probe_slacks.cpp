/* Slack probing of GUB inequality rows: the trial in which every free
 * member of the row sits at its zero literal is propagated; when it cannot
 * hold, the row is tight and becomes an equation.  GUB rows whose free
 * members all lie in another GUB row are dropped on the way. */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "mip/bnb/bnb_services.h"
#include "mip/branch/branch_standin_calls.h"
#include "mip/nodes/model_calls.h"
#include "mip/probe/probe.h"
#include "mip/tighten/tighten.h"
#include "mip/tighten/top_tighten.h"
#include "model/model.h"

namespace {

bool is_gub(int cls)
{
    return cls == 3 || cls == 15;
}

/* Candidate limit of the rows (or columns) of a problem of size k. */
int size_limit(int k)
{
    return k < 500 ? 50 : k >= 10000 ? 1000 : k / 10;
}

struct Slacks {
    bnb *b;
    lpdata &lp;
    ipdata &ip;
    int *pos;   /* per column: +-(position in the probed row + 1) */
    const int *slb, *sub;
    int changed = 0;

    /* free outside the trial: the saved integer bounds decide */
    bool free_member(int q) const
    {
        const int k = ip.col2int[q];
        return k >= 0 && b->col_lb[q] != b->col_ub[q] && slb[k] != sub[k];
    }
    double sigma(int r) const { return lp.rclass[r] == 15 ? -1.0 : 1.0; }

    /* Row r leaves the model: free in the LP model, its GUB entries sent
     * to row to (signs kept). */
    void drop(int r, int to)
    {
        lp.rtype[r] = LPD_ROW_N;
        lp.rclass[r] = 10;
        lp.rflag[r] |= PROBE_RF_DROPPED;
        bnb_modify_contype(b, r, 'N');
        if (!b->gub_row_of_col) return;
        for (int p = lp.arow->adjlist[r]; p < lp.arow->adjlist[r + 1]; ++p) {
            int &g = b->gub_row_of_col[lp.arow->subs[p]];
            if (g == r + 1) g = to + 1;
            else if (g == -(r + 1)) g = -(to + 1);
        }
    }

    /* Row r with its members noted in pos, q a free member of r. */
    void dominance(int r, int q, int nfree)
    {
        const int nz = m_b_get_acol_nnzj(b, q);
        const int *rows = m_b_get_acol_subj(b, q);
        int ndropped = 0;
        for (int t = 0; t < nz; ++t) {
            const int p = rows[t];
            if (p == r || p >= lp.m || !is_gub(lp.rclass[p]) || lp.rtype[p] == LPD_ROW_N) continue;
            int T = 0, Q = 0;
            const double sp = sigma(p);
            for (int e = lp.arow->adjlist[p]; e < lp.arow->adjlist[p + 1]; ++e) {
                const int c = lp.arow->subs[e];
                if (!free_member(c)) continue;
                ++T;
                const double o = sp * lp.arow->vals[e];
                if ((pos[c] > 0 && o > 0) || (pos[c] < 0 && o < 0)) ++Q;
            }
            if (Q == nfree) {
                if (lp.rtype[r] == LPD_ROW_E || (lp.rflag[r] & PROBE_RF_TIGHT)) continue;
                drop(r, p);
                ++changed;
                break;
            }
            if (Q == T && lp.rtype[p] != LPD_ROW_E && !(lp.rflag[r] & PROBE_RF_TIGHT)) {
                drop(p, r);
                ++ndropped;
            }
        }
        if (ndropped > 0) ++changed;
    }
};

int time_check(bnb *b, int *err)
{
    const int t = bnb_timelapsed(b->model, b->lim.start_time, 5, 0, b->lim.time_limit);
    if (t < 0) *err = KXERR_USER_INTERRUPT;
    else if (t > 0) *err = KXERR_TIME_LIMIT;
    return *err;
}

}  // namespace

int do_probe_slacks(bnb *b, int *saved_lower, int *saved_upper, int again, int *row_marks, int *err)
{
    int err_local = 0;
    if (!err) err = &err_local;
    *err = 0;
    lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    const int n = lp.n, m = lp.m, nint = ip.nint;
    if (m == 0 || nint == 0 || !lp.arow || !lp.rclass || !lp.rnl) return 0;
    if (!b->dbl_work || b->dbl_work_len < m + (n + 1) / 2 + 1) return 0;
    const double *slack = b->node_sol.slack;
    const int *rstat = (!b->nonlinear && b->model && b->model->sol) ? b->model->sol->row_status : nullptr;

    /* candidate rows with their scores, best first */
    auto *cand = reinterpret_cast<bnb_iw_rec *>(b->dbl_work);
    int ncand = 0, z = 0;
    for (int r = 0; r < m; ++r) {
        if (!is_gub(lp.rclass[r]) || (lp.rtype[r] != LPD_ROW_L && lp.rtype[r] != LPD_ROW_G)) continue;
        if ((lp.rflag[r] & PROBE_RF_TIGHT) || (again && (lp.rnl[r] & LPD_RNL_SLACK_PROBED))) continue;
        const double s = slack ? slack[r] : 0.0;
        double phi = std::fabs(s) - std::floor(std::fabs(s));
        if (phi > 0.5) phi = 1.0 - phi;
        if (phi > 0.001) {
            cand[ncand++] = bnb_iw_rec{r, static_cast<float>(phi)};
        } else if (!again && (std::fabs(s) > 0.5 || (!b->nonlinear && rstat && rstat[r] >= 0))) {
            cand[ncand++] = bnb_iw_rec{r, 0.0f};
            ++z;
        }
    }
    if (ncand == 0) return 0;
    if (ncand > 1) qsort(cand, ncand, sizeof(bnb_iw_rec), compare_w_sort_inv);
    int *list = reinterpret_cast<int *>(cand);
    for (int t = 0; t < ncand; ++t) list[t] = cand[t].index; /* in place: index t never passes record t */
    int *pos = reinterpret_cast<int *>(b->dbl_work + m);
    std::fill(pos, pos + n, 0);

    Slacks sl{b, lp, ip, pos, saved_lower, saved_upper};
    int l = std::min(size_limit(m), ncand - z);
    int *work = b->int_work ? b->int_work + 2 * nint : nullptr;
    const int room = b->int_work ? std::max(0, b->int_work_len - 2 * nint) : 0;
    const bool graph_room = work && room - m >= nint;
    bool off = false;
    int last_k = 0, last_changed = 0;

    for (int k = 0; k < ncand; ++k) {
        const int r = list[k];
        const bool on = !off && k < std::min(l, ncand - z);
        if ((on && k % 50 == 0) || (!on && k % 250 == 0)) {
            if (time_check(b, err)) return 0;
        }
        if (on && !(b->strat.pre_level_tree & 1024) && k - last_k > 100) {
            if (sl.changed == last_changed) off = true;
            else last_k = k, last_changed = sl.changed;
        }
        /* a row dropped by an earlier row's trial is gone */
        if (lp.rtype[r] == LPD_ROW_N || (lp.rflag[r] & PROBE_RF_DROPPED)) continue;
        const double sg = sl.sigma(r);
        int qmin = -1, nfree = 0, S = 0;
        for (int p = lp.arow->adjlist[r]; p < lp.arow->adjlist[r + 1]; ++p) {
            const int q = lp.arow->subs[p];
            if (!sl.free_member(q)) continue;
            pos[q] = sg * lp.arow->vals[p] > 0 ? nfree + 1 : -(nfree + 1);
            ++nfree;
            const int nz = m_b_get_acol_nnzj(b, q);
            S += nz;
            if (qmin < 0 || nz < m_b_get_acol_nnzj(b, qmin)) qmin = q;
        }
        if (!on) {
            if (qmin >= 0 && m_b_get_acol_nnzj(b, qmin) <= 50) sl.dominance(r, qmin, nfree);
        } else {
            lp.rnl[r] |= LPD_RNL_SLACK_PROBED;
            if (row_marks) row_marks[r] = 1;
            for (int p = lp.arow->adjlist[r]; p < lp.arow->adjlist[r + 1]; ++p) {
                const int q = lp.arow->subs[p];
                if (pos[q] == 0) continue;
                const int kq = ip.col2int[q];
                if (pos[q] > 0) {
                    lpdata_update_row_ubound(&lp, q, ip.iub[kq], ip.ilb[kq]);
                    ip.iub[kq] = ip.ilb[kq];
                } else {
                    lpdata_update_row_lbound(&lp, q, ip.ilb[kq], ip.iub[kq]);
                    ip.ilb[kq] = ip.iub[kq];
                }
            }
            bool infeasible = false;
            const double ft = b->tol.feas_tol, zt = b->tol.zero_tol;
            int res = 0;
            if (m < 4 * S) {
                res = bnb_test_infeas_rows_gub(b, &lp, nullptr, b->col_lb, b->col_ub, r, ft, zt, 1);
            } else {
                for (int p = lp.arow->adjlist[r]; p < lp.arow->adjlist[r + 1] && res >= 0; ++p) {
                    const int q = lp.arow->subs[p];
                    if (pos[q] == 0) continue;
                    const int t = bnb_test_infeas_j_gub(b, q, &lp, nullptr, b->col_lb, b->col_ub, ft, zt, r, 1);
                    res = t < 0 ? t : res + t;
                }
            }
            if (res < 0) infeasible = true;
            else if (res > 0) ++l, ++sl.changed;
            if (!infeasible && graph_room && (b->strat.pre_level_tree & 0x80)) {
                for (int p = lp.arow->adjlist[r]; p < lp.arow->adjlist[r + 1] && !infeasible; ++p) {
                    const int q = lp.arow->subs[p];
                    if (pos[q] == 0 || b->col_lb[q] == b->col_ub[q]) continue;
                    int cnt = 0;
                    bnb_cgraph_fixing2(b, q, work, &cnt);
                    if (cnt < 0) infeasible = true;
                }
            }
            if (!infeasible && qmin >= 0 && m_b_get_acol_nnzj(b, qmin) <= 50) sl.dominance(r, qmin, nfree);
            if (!infeasible && lp.rtype[r] != LPD_ROW_N) {
                int cnt = 0;
                const int t = bnb_bound_tighting(b, &cnt, work, room, -1, saved_lower, saved_upper, b->col_lb,
                                                 b->col_ub);
                if (t < 0) {
                    infeasible = true;
                } else if (t > 0) {
                    const int g = bnb_test_infeas_rows_gub(b, &lp, nullptr, b->col_lb, b->col_ub, r, ft, zt, 0);
                    if (g < 0) infeasible = true;
                    else if (g > 0) ++l, ++sl.changed;
                }
            }
            if (infeasible) {
                if (row_marks) row_marks[r] = 0;
                lp.rflag[r] |= PROBE_RF_TIGHT;
                bnb_modify_contype(b, r, 'E');
                ++sl.changed;
            }
            bnb_restore_int_bounds(b, saved_lower, saved_upper, nullptr, nullptr, 0);
        }
        for (int p = lp.arow->adjlist[r]; p < lp.arow->adjlist[r + 1]; ++p) pos[lp.arow->subs[p]] = 0;
    }
    return sl.changed;
}
