/* Top scores strengthened through rows.  The top LP's reduced costs give,
 * per column, a lower estimate of how much the objective must rise above
 * the top LP objective when the column moves up (rc_pos) or down (rc_neg,
 * stored as a non-positive number).  Rows add to them: raising one member
 * of a GUB row pushes the others to 0, a variable-bound row switches its
 * column off with its binary, a row with one large coefficient ties the
 * small columns to the large one, a zero flow equality forces a column of
 * the other side up, and the conflict graph forces further literals.
 *
 * Each bound is the reduced-cost argument z >= D + sum d_k (x_k - b_k):
 * every term counted for one move is a different column whose literal the
 * move forces away from the bound where the LP holds it, so the sums stay
 * lower estimates.  Scores are only ever raised (rc_pos) or lowered
 * (rc_neg), all in double precision. */
#include <algorithm>
#include <cmath>
#include <vector>

#include "mip/bnb/bnb_services.h"
#include "mip/branch/cgraph.h"
#include "mip/tighten/tighten.h"
#include "model/model.h"

namespace {

bool is_gub(int c) { return c == 3 || c == 15; }

struct Scores {
    bnb *b;
    const lpdata &lp;
    const ipdata &ip;
    const double *rc;
    double *up, *dn;
    double s, delta;
    int *mark;      /* per column */
    int *list;      /* n */
    int *list2;     /* n: columns counted for one binary */
    int *adj;       /* 2n: one adjacency list of the conflict graph */
    int *best;      /* per row: best GUB member, -1 none */
    double *bestv;  /* per row: its value */

    double d(int k) const { return s * rc[k]; }
    bool free_int(int k) const
    {
        const int t = ip.col2int[k];
        return t >= 0 && ip.ilb[t] != ip.iub[t];
    }
    bool top_fixed(int k) const { return b->col_lb[k] == b->col_ub[k]; }
    double gsign(int r) const { return lp.rclass[r] == 15 ? -1.0 : 1.0; }
    int row_beg(int r) const { return lp.arow->adjlist[r]; }
    int row_end(int r) const { return lp.arow->adjlist[r + 1]; }
};

/* Literals the conflict graph forces when binary j moves to 0 (into x0) or
 * to 1 (into x1): a column already marked with tag is skipped, the ones
 * added are marked with it. */
void graph_terms(Scores &S, int j, int tag, double *x0, double *x1)
{
    const cgraph *g = S.b->cgraph;
    const int t = S.ip.col2int[j];
    if (!g || t < 0 || S.ip.ilb[t] != 0 || S.ip.iub[t] != 1) return;
    const int n = S.lp.n;
    for (int side = 0; side < 2; ++side) {
        int cnt = 0;
        cgraph_get_adj_edges(g, side == 0 ? j + n : j, &cnt, S.adj);
        for (int e = 0; e < cnt; ++e) {
            const bool at_one = S.adj[e] < n;
            const int i = at_one ? S.adj[e] : S.adj[e] - n;
            if (i == j || !S.free_int(i) || S.mark[i] == tag) continue;
            const double v = S.d(i);
            double add = 0.0;
            if (at_one && v < -1e-5) add = -v;   /* forced to 0 */
            if (!at_one && v > 1e-5) add = v;    /* forced to 1 */
            if (add == 0.0) continue;
            (side == 0 ? *x0 : *x1) += add;
            S.mark[i] = tag;
        }
    }
}

/* 1. GUB rows: one member forced to 0 by each row of the column. */
void gub_rows(Scores &S)
{
    const lpdata &lp = S.lp;
    const int n = lp.n;
    int nlist = 0;
    for (int r = 0; r < lp.m; ++r) {
        S.best[r] = -1;
        if (!is_gub(lp.rclass[r])) continue;
        const double sg = S.gsign(r);
        double beste = -1e-8;
        for (int p = S.row_beg(r); p < S.row_end(r); ++p) {
            const int k = lp.arow->subs[p];
            if (k >= n || !S.free_int(k)) continue;
            const double e = sg * lp.arow->vals[p] > 0 ? S.d(k) : -S.d(k);
            if (e < beste) {
                beste = e;
                S.best[r] = k;
                S.bestv[r] = -e;
            }
            if (!S.mark[k]) {
                S.mark[k] = 1;
                S.list[nlist++] = k;
            }
        }
    }
    for (int t = 0; t < nlist; ++t) S.mark[S.list[t]] = 0;
    for (int t = 0; t < nlist; ++t) {
        const int j = S.list[t];
        double su = 0.0, sd = 0.0;
        int ncount = 0;
        const int cnt = m_b_get_acol_nnzj(S.b, j);
        const int *rows = m_b_get_acol_subj(S.b, j);
        const double *vals = m_b_get_acol_valj(S.b, j);
        for (int p = 0; p < cnt; ++p) {
            const int r = rows[p];
            if (r >= lp.m || !is_gub(lp.rclass[r])) continue;
            const int k = S.best[r];
            if (k < 0 || k == j || S.bestv[r] <= 1e-5 || S.mark[k]) continue;
            (S.gsign(r) * vals[p] > 0 ? su : sd) += S.bestv[r];
            S.mark[k] = 1;
            S.list2[ncount++] = k;
        }
        if (su > 1e-5 || sd > 1e-5) {
            S.mark[j] = 1; /* j itself is never one of its own terms */
            graph_terms(S, j, 1, &sd, &su);
            S.mark[j] = 0;
            /* the graph marks: clear every column they may have touched */
            const cgraph *g = S.b->cgraph;
            if (g) {
                for (int side = 0; side < 2; ++side) {
                    int c = 0;
                    cgraph_get_adj_edges(g, side == 0 ? j + n : j, &c, S.adj);
                    for (int e = 0; e < c; ++e) S.mark[S.adj[e] < n ? S.adj[e] : S.adj[e] - n] = 0;
                }
            }
        }
        if (su > 1e-5) S.up[j] = std::max(S.up[j], S.d(j) + su + S.delta);
        else if (sd > 1e-5) S.dn[j] = std::min(S.dn[j], S.d(j) - sd - S.delta);
        for (int c = 0; c < ncount; ++c) S.mark[S.list2[c]] = 0;
    }
}

/* 2. Binaries free at the top: variable-bound and switch rows. */
void binary_rows(Scores &S)
{
    bnb *b = S.b;
    const lpdata &lp = S.lp;
    const int n = lp.n;
    const double ez = b->tol.zero_tol > 0 ? b->tol.zero_tol : 1e-10;
    std::fill(S.mark, S.mark + n, 0);
    for (int t = 0; t < S.ip.nint; ++t) {
        const int j = S.ip.intcol[t];
        if (b->col_lb[j] != 0.0 || b->col_ub[j] != 1.0) continue;
        const int tag = j + 1;
        const double dj = S.d(j);
        double U = S.delta + std::max(dj, 0.0), X = S.delta - std::min(dj, 0.0);
        const int cnt = m_b_get_acol_nnzj(b, j);
        const int *rows = m_b_get_acol_subj(b, j);
        const double *vals = m_b_get_acol_valj(b, j);
        for (int p = 0; p < cnt; ++p) {
            const int r = rows[p];
            if (r >= lp.m || (lp.rflag[r] & LPD_RF_SCPAIR)) continue;
            const int sg = lp.rtype[r];
            if (sg != 1 && sg != -1) continue;
            const int cls = lp.rclass[r];
            const bool switch_row = cls == 7 || cls == 19 || cls == 20 || cls == 27;
            if (cls != 12 && !switch_row) continue;
            const double aj = vals[p];
            double rr = b->row_rhs[r];
            for (int q = S.row_beg(r); q < S.row_end(r); ++q) {
                const int k = lp.arow->subs[q];
                if (k < n && S.top_fixed(k)) rr -= b->col_lb[k] * lp.arow->vals[q];
            }
            if (cls == 12) {
                int k = -1;
                double ak = 0.0;
                for (int q = S.row_beg(r); q < S.row_end(r); ++q) {
                    const int c = lp.arow->subs[q];
                    if (c < n && c != j && !S.top_fixed(c)) k = c, ak = lp.arow->vals[q];
                }
                if (k < 0 || b->col_lb[k] != 0.0) continue;
                if (S.ip.col2int[k] >= 0 && b->col_ub[k] < 2.0) continue;
                const double gk = b->col_ub[k];
                if (std::fabs(rr) <= ez && sg * aj < 0 && sg * ak > 0 && gk < 1e8) {
                    const double dk = S.d(k);
                    if (dk < -1e-8 && S.mark[k] != tag) {
                        S.mark[k] = tag;
                        X += -dk * gk;
                    } else if (dk > 1e-8 && m_b_get_acol_nnzj(b, j) == 1) {
                        const double cj = b->model && b->model->obj_coef ? b->model->obj_coef[j] : 0.0;
                        const double tt = std::min(-aj / ak, gk);
                        if (S.s * cj > 0 && S.s * (S.rc[k] * tt - cj) >= 0 && S.s * cj > S.up[j] + 1e-5)
                            S.up[j] = S.s * cj;
                    }
                } else if (std::fabs(rr - aj) <= ez && sg * aj > 0 && sg * ak > 0 && gk < 1e8 && S.d(k) < -1e-8 &&
                           S.mark[k] != tag) {
                    S.mark[k] = tag;
                    U += -S.d(k) * gk;
                }
                continue;
            }
            bool ok = true;
            for (int q = S.row_beg(r); q < S.row_end(r) && ok; ++q) {
                const int c = lp.arow->subs[q];
                if (c >= n || c == j || S.top_fixed(c)) continue;
                ok = b->col_lb[c] == 0.0 && sg * lp.arow->vals[q] >= 0;
            }
            if (!ok) continue;
            double *acc = nullptr;
            if (sg * aj <= 0 && std::fabs(rr) < ez) acc = &X;
            else if (sg * aj > 0 && std::fabs(rr - aj) < ez) acc = &U;
            if (!acc) continue;
            for (int q = S.row_beg(r); q < S.row_end(r); ++q) {
                const int c = lp.arow->subs[q];
                if (c >= n || c == j || S.top_fixed(c)) continue;
                if (b->col_ub[c] < 1e8 && S.d(c) < -1e-8 && S.mark[c] != tag) {
                    S.mark[c] = tag;
                    *acc += -S.d(c) * b->col_ub[c];
                }
            }
        }
        /* the graph's literals, each column counted once per binary */
        S.mark[j] = tag;
        graph_terms(S, j, tag, &X, &U);
        if (U > S.up[j] + 1e-5) S.up[j] = U;
        if (X > -S.dn[j] + 1e-5) S.dn[j] = -X;
    }
    std::fill(S.mark, S.mark + n, 0);
}

/* 3. Rows with one large coefficient. */
void large_coef_rows(Scores &S)
{
    const lpdata &lp = S.lp;
    const int n = lp.n;
    for (int r = 0; r < lp.m; ++r) {
        if (lp.rclass[r] != 6) continue;
        const double sp = lp.rtype[r] == LPD_ROW_G ? -1.0 : 1.0;
        int nlarge = 0, L = -1;
        double aL = 0.0, vL = 0.0, sum = 0.0;
        for (int p = S.row_beg(r); p < S.row_end(r); ++p) {
            const int k = lp.arow->subs[p];
            if (k >= n || !S.free_int(k)) continue;
            const double a = lp.arow->vals[p], dk = S.d(k);
            const bool opposes = (sp * a > 0 && dk < -1e-5) || (sp * a < 0 && dk > 1e-5);
            if (std::fabs(a) > 1.5) {
                ++nlarge;
                L = k;
                aL = a;
                vL = opposes ? std::fabs(dk) : 0.0;
            } else if (opposes) {
                sum += std::fabs(dk);
            }
        }
        if (nlarge != 1) continue;
        if (vL > 1e-5) {
            const double B = S.delta + vL;
            for (int p = S.row_beg(r); p < S.row_end(r); ++p) {
                const int k = lp.arow->subs[p];
                const double a = lp.arow->vals[p];
                if (k >= n || !S.free_int(k) || std::fabs(a) != 1.0) continue;
                const double dk = S.d(k);
                if (sp * a > 0) S.up[k] = std::max(S.up[k], std::max(dk, 0.0) + B);
                else S.dn[k] = std::min(S.dn[k], -(std::max(-dk, 0.0) + B));
            }
        } else if (sum > 1e-5) {
            const double B = S.delta + sum, dL = S.d(L);
            if (sp * aL > 0) S.up[L] = std::max(S.up[L], std::max(dL, 0.0) + B);
            else S.dn[L] = std::min(S.dn[L], -(std::max(-dL, 0.0) + B));
        }
    }
}

/* A zero flow equality over integer columns starting at 0 or below. */
bool flow_row(const Scores &S, int r)
{
    const lpdata &lp = S.lp;
    if (lp.rclass[r] != 1 || lp.rtype[r] != LPD_ROW_E || S.b->row_rhs[r] != 0.0) return false;
    for (int p = S.row_beg(r); p < S.row_end(r); ++p) {
        const int k = lp.arow->subs[p];
        if (k >= lp.n) return false;
        const int t = S.ip.col2int[k];
        if (t < 0 || S.ip.ilb[t] > 0) return false;
    }
    return true;
}

/* 4. Zero flow equalities: a column moving up pulls one of the other side. */
void flow_rows(Scores &S)
{
    const lpdata &lp = S.lp;
    for (int r = 0; r < lp.m; ++r) {
        if (!flow_row(S, r)) continue;
        double P = 1e300, N = 1e300;
        for (int p = S.row_beg(r); p < S.row_end(r); ++p) {
            const int k = lp.arow->subs[p];
            if (!S.free_int(k)) continue;
            double &side = lp.arow->vals[p] > 0 ? P : N;
            side = std::min(side, std::max(S.d(k), 0.0));
        }
        if (P == 1e300) P = 0.0;
        if (N == 1e300) N = 0.0;
        if (P <= 1e-5 && N <= 1e-5) continue;
        for (int p = S.row_beg(r); p < S.row_end(r); ++p) {
            const int k = lp.arow->subs[p];
            if (!S.free_int(k)) continue;
            const double a = lp.arow->vals[p];
            if (a < 0 && P > 1e-5) S.up[k] = std::max(S.up[k], S.d(k) + S.delta + P);
            else if (a > 0 && N > 1e-5) S.up[k] = std::max(S.up[k], S.d(k) + S.delta + N);
        }
    }
}

/* 5. Propagation of the scores through GUB rows and flow equalities. */
void propagate(Scores &S)
{
    const lpdata &lp = S.lp;
    const int n = lp.n;
    for (int pass = 0; pass < 10; ++pass) {
        bool changed = false;
        for (int r = 0; r < lp.m; ++r) {
            if (is_gub(lp.rclass[r])) {
                const double sg = S.gsign(r);
                double pmin = 1e300, qmax = -1e300;
                int qpos = -1;
                for (int p = S.row_beg(r); p < S.row_end(r); ++p) {
                    const int k = lp.arow->subs[p];
                    if (k >= n || !S.free_int(k)) continue;
                    const bool direct = sg * lp.arow->vals[p] > 0;
                    const double pv = direct ? S.up[k] : -S.dn[k];
                    const double qv = direct ? -S.dn[k] : S.up[k];
                    pmin = std::min(pmin, pv);
                    if (qv > qmax) qmax = qv, qpos = p;
                }
                if (qpos < 0) continue;
                const double T = std::max(pmin + 1e-5, 1e-5);
                if (!(T < qmax)) continue;
                for (int p = S.row_beg(r); p < S.row_end(r); ++p) {
                    const int k = lp.arow->subs[p];
                    if (p == qpos || k >= n || !S.free_int(k)) continue;
                    if (sg * lp.arow->vals[p] <= 0) {
                        if (-S.dn[k] < qmax) S.dn[k] = -qmax, changed = true;
                    } else if (S.up[k] < qmax) {
                        S.up[k] = qmax;
                        changed = true;
                    }
                }
            } else if (flow_row(S, r)) {
                double Pu = 1e300, Nu = 1e300;
                for (int p = S.row_beg(r); p < S.row_end(r); ++p) {
                    const int k = lp.arow->subs[p];
                    if (!S.free_int(k)) continue;
                    double &side = lp.arow->vals[p] > 0 ? Pu : Nu;
                    side = std::min(side, S.up[k]);
                }
                if (Pu == 1e300) Pu = 0.0;
                if (Nu == 1e300) Nu = 0.0;
                const bool neg_side = std::max(Nu, 1e-7) < Pu;
                const bool pos_side = !neg_side && std::max(Pu, 1e-7) < Nu;
                if (!neg_side && !pos_side) continue;
                const double v = neg_side ? Pu : Nu;
                for (int p = S.row_beg(r); p < S.row_end(r); ++p) {
                    const int k = lp.arow->subs[p];
                    if (!S.free_int(k) || (lp.arow->vals[p] < 0) != neg_side) continue;
                    if (S.up[k] < v) S.up[k] = v, changed = true;
                }
            }
        }
        if (!changed) break;
    }
}

}  // namespace

void update_rc_use_rows(bnb *b, const double *rc, double *rc_pos, double *rc_neg, int *iwork, double *dwork,
                        double c0)
{
    lpdata &lp = b->lpdata;
    const int n = lp.n, m = lp.m;
    if (lp.has_nl || !rc || !rc_pos || !rc_neg || n <= 0 || !lp.arow || !lp.rclass || !b->ipdata.col2int) return;
    /* scratch: the caller's work areas when they are the search's and
     * long enough, else a block of its own (this runs once per top LP) */
    const size_t need_i = static_cast<size_t>(m) + 5 * static_cast<size_t>(n) + 1;
    const size_t need_d = static_cast<size_t>(m) + 1;
    std::vector<int> own_i;
    std::vector<double> own_d;
    if (!iwork || iwork != b->int_work || static_cast<size_t>(b->int_work_len) < need_i) {
        own_i.assign(need_i, 0);
        iwork = own_i.data();
    }
    if (!dwork || dwork != b->dbl_work || static_cast<size_t>(b->dbl_work_len) < need_d) {
        own_d.assign(need_d, 0.0);
        dwork = own_d.data();
    }
    const double s = lp.objsign < 0 ? -1.0 : 1.0;
    const double D = bnb_cal_dual_obj_top(b, rc, c0);
    Scores S{b, lp, b->ipdata, rc, rc_pos, rc_neg, s, s * D - s * b->root_lp_obj,
             iwork, iwork + n, iwork + 2 * n, iwork + 3 * n, iwork + 5 * n, dwork};
    std::fill(S.mark, S.mark + n, 0);

    int ngub = 0, nflow = 0;
    for (int r = 0; r < m; ++r) {
        if (is_gub(lp.rclass[r])) ++ngub;
        else if (lp.rclass[r] == 1) ++nflow;
    }
    if (ngub > 0) gub_rows(S);
    binary_rows(S);
    large_coef_rows(S);
    flow_rows(S);
    if (m >= 1 && ngub + nflow > 0) propagate(S);
    std::fill(S.mark, S.mark + n, 0);
}
