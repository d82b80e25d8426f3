/* Dual bound tightening at the top: columns whose objective and rows push
 * the same way go to the bound the objective prefers; singleton columns of
 * one active row are compared with each other; and a column whose rows stop
 * constraining it beyond some value gets that value as its bound. */
#include <algorithm>
#include <cmath>
#include <vector>

#include "mip/bnb/bnb_services.h"
#include "mip/branch/branch_standin_calls.h"
#include "mip/tighten/tighten.h"
#include "mip/tighten/tighten_standin_calls.h"
#include "mip/tighten/top_tighten.h"
#include "model/model.h"

namespace {

enum { kRowRemoved = 0x04, kRowQuad = 0x10, kRowAsEq = 0x20, kColQuad = 0x10, kCgraphBit = 0x80 };

bool lb_infinite(int v) { return v < -2147483645; }
bool ub_infinite(int v) { return v > 2147483644; }

/* Column classes whose bounds the row argument may move. */
bool tightening_class(int c)
{
    return c == 3 || c == 4 || c == 6 || c == 23 || (c >= 12 && c <= 15) || (c >= 17 && c <= 22) || c == 24;
}

struct Dual {
    bnb *b;
    lpdata &lp;
    ipdata &ip;
    const int *words;
    int *walked;  /* m: rows walked by the sorted walk */
    int *nact;    /* n: active rows of each counted integer column */
    int *queue;   /* conflict-graph queue */
    double *lo, *up;
    const double *rhs;
    bool mirror;
    double s;
    double tZ, t10;
    bool changed = false;
    bool int_changed = false;

    double cost(int j) const { return b->model && b->model->obj_coef ? b->model->obj_coef[j] : 0.0; }
    bool in_part(int j) const
    {
        const bnb_parts &pt = b->parts;
        return !(pt.n_parts != 0 && pt.cur_part >= 0 && pt.col_part && pt.col_part[j] != pt.cur_part + 1);
    }
    bool quad(int j) const { return lp.cflag && (lp.cflag[j] & kColQuad); }
    bool free_int(int k) const { return ip.ilb[k] != ip.iub[k]; }
    bool active(int i) const { return (!words || words[i] < 1) && lp.rtype[i] != LPD_ROW_N; }
    void fresh(int i)
    {
        if (lp.rflag[i] & LPD_RF_UNSAFE)
            lpdata_setup_rowbounds_irow_prob(b->model, &lp, lo, up, rhs, ip.col2int, ip.ilb, ip.iub, i);
    }

    /* integer bound moves, mirrored into lo and up on request */
    void set_int_ub(int k, int j, int v)
    {
        lpdata_update_row_ubound(&lp, j, ip.iub[k], v);
        ip.iub[k] = v;
        if (mirror) up[j] = v;
        changed = int_changed = true;
    }
    void set_int_lb(int k, int j, int v)
    {
        lpdata_update_row_lbound(&lp, j, ip.ilb[k], v);
        ip.ilb[k] = v;
        if (mirror) lo[j] = v;
        changed = int_changed = true;
    }
    /* Fixes integer column j at value v (its bounds allowing); a binary that
     * ends fixed is propagated through the conflict graph. */
    void fix_int(int j, int v)
    {
        const int k = ip.col2int[j];
        if (k < 0 || !free_int(k) || v < ip.ilb[k] || v > ip.iub[k]) return;
        const bool binary = ip.ilb[k] == 0 && ip.iub[k] == 1;
        if (ip.iub[k] != v) set_int_ub(k, j, v);
        if (ip.ilb[k] != v) set_int_lb(k, j, v);
        if (binary && (b->strat.pre_level_tree & kCgraphBit)) {
            int count = 0;
            if (mirror)
                bnb_cgraph_fixing(b, j, queue, -1, &count, lo, up, nullptr, nullptr, nullptr, nullptr);
            else
                bnb_cgraph_fixing2(b, j, queue, &count);
        }
    }
    void fix_int_lower(int j)
    {
        const int k = ip.col2int[j];
        if (!lb_infinite(ip.ilb[k])) fix_int(j, ip.ilb[k]);
    }
    void fix_int_upper(int j)
    {
        const int k = ip.col2int[j];
        if (!ub_infinite(ip.iub[k])) fix_int(j, ip.iub[k]);
    }

    void single_row(int j, double c);
    void sorted_walk(int r, double R, double S);
    void pairwise(int j, int r, double a, double f, int rclass);
    void tighten_int(int j, double c);
    void continuous(int j);
    /* Candidate bounds of column j from its rows; false when a row stops
     * the treatment. */
    bool candidates(int j, double c, double l, double u, bool lfin, bool ufin, bool is_int, double *U, double *L);
};

double class_factor(int cls, int sense)
{
    switch (cls) {
    case 3:
    case 4:
        return 1.0;
    case 15:
    case 22:
        return -1.0;
    case 6:
        return sense == LPD_ROW_G ? -1.0 : 1.0;
    default:
        return 0.0;
    }
}

/* Cost of a column as the row's class sees it. */
double signed_cost(double c, double f, double a) { return f != 0.0 && f * a < 0 ? -c : c; }
int off_value(double f, double a) { return f * a < 0 ? 1 : 0; }

void Dual::single_row(int j, double c)
{
    const int n = lp.n, m = lp.m;
    const int cnt = m_b_get_acol_nnzj(b, j);
    const int *rows = m_b_get_acol_subj(b, j);
    const double *vals = m_b_get_acol_valj(b, j);
    int r = -1;
    double a = 0.0;
    for (int p = 0; p < cnt; ++p)
        if (rows[p] < m && active(rows[p])) {
            r = rows[p];
            a = vals[p];
        }
    if (r < 0 || a == 0.0 || (lp.rflag[r] & kRowQuad)) return;

    /* the row without its fixed entries */
    double R = rhs[r], S = 0.0;
    int nfree = 0, npos = 0, nsingle = 0;
    const lmat *ar = lp.arow;
    for (int t = ar->adjlist[r]; t < ar->adjlist[r + 1]; ++t) {
        int q = ar->subs[t];
        if (q < 0) q = ~q;
        const double v = ar->vals[t];
        if (q >= n || v == 0.0) continue;
        const int kq = ip.col2int[q];
        const bool fixed = kq >= 0 ? !free_int(kq) : lo[q] == up[q];
        if (fixed) {
            R -= v * (kq >= 0 ? ip.ilb[kq] : lo[q]);
            continue;
        }
        ++nfree;
        if (v > 0 && (kq < 0 || ip.ilb[kq] >= 0)) ++npos;
        if (kq >= 0 && nact[q] == 1) {
            ++nsingle;
            if (!ub_infinite(ip.iub[kq])) S += ip.iub[kq] * v;
        }
    }

    const int cls = lp.rclass[r];
    const int sense = lp.rtype[r];
    const double f = class_factor(cls, sense);
    const int sigma = (lp.rflag[r] & kRowAsEq) ? 0 : sense;
    const double z = sigma * a;
    if (z > 0 && s * c >= 0) {
        fix_int_lower(j);
        return;
    }
    if (z < 0 && s * c <= 0) {
        fix_int_upper(j);
        return;
    }
    if (nsingle < 2) return;
    /* the sorted walk reads the row's own sense: its flag 0x20 is what
     * admits the walk */
    const bool excluded = cls == 3 || cls == 4 || cls == 6 || cls == 15 || cls == 22;
    if (sense != 0 && (lp.rflag[r] & kRowAsEq) && R < S && npos == nfree && !walked[r] && !excluded)
        sorted_walk(r, R, S);
    else
        pairwise(j, r, a, f, cls);
}

void Dual::sorted_walk(int r, double R, double S)
{
    walked[r] = 1;
    const int n = lp.n;
    struct Item {
        int col;
        double coef;
    };
    /* the row's singletons, at most its length: a local list */
    std::vector<Item> items;
    const lmat *ar = lp.arow;
    for (int t = ar->adjlist[r]; t < ar->adjlist[r + 1]; ++t) {
        int q = ar->subs[t];
        if (q < 0) q = ~q;
        if (q >= n || ar->vals[t] == 0.0) continue;
        const int kq = ip.col2int[q];
        if (kq >= 0 && free_int(kq) && nact[q] == 1) items.push_back({q, ar->vals[t]});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item &x, const Item &y) { return x.coef < y.coef; });
    const bool ge = lp.rtype[r] == LPD_ROW_G;
    if (!ge) std::reverse(items.begin(), items.end());
    double run = S;
    const int len = static_cast<int>(items.size());
    for (int p = 0; p < len; ++p) {
        const int q = items[p].col;
        const int kq = ip.col2int[q];
        run -= items[p].coef;
        const double sc = s * cost(q);
        bool ok = run >= R + t10 && ip.ilb[kq] == 0 && ip.iub[kq] == 1 && (sc >= 0 || lp.rtype[r] == LPD_ROW_L);
        /* the item must cost at least as much as every later one, which
         * covers more: then a later one can always replace it */
        for (int t = p + 1; t < len && ok; ++t) ok = !(s * cost(items[t].col) > sc);
        if (!ok) break;
        fix_int(q, 0);
    }
}

void Dual::pairwise(int j, int r, double a, double f, int cls)
{
    const int n = lp.n;
    const lmat *ar = lp.arow;
    const int kj = ip.col2int[j];
    const double gj = signed_cost(cost(j), f, a);
    const double rh = std::fabs(rhs[r]);
    for (int t = ar->adjlist[r]; t < ar->adjlist[r + 1] && free_int(kj); ++t) {
        int q = ar->subs[t];
        if (q < 0) q = ~q;
        const double bq = ar->vals[t];
        if (q == j || q >= n || bq == 0.0) continue;
        const int kq = ip.col2int[q];
        if (kq < 0 || !free_int(kq) || nact[q] != 1) continue;
        const double gk = signed_cost(cost(q), f, bq);
        if (cls == 3 || cls == 15) {
            if (s * gj <= s * gk) {
                fix_int(q, off_value(f, bq));
            } else {
                fix_int(j, off_value(f, a));
                return;
            }
        } else if (cls == 4 || cls == 22) {
            if (s * gj <= s * gk) {
                if (s * gk >= 0 && f * bq > 0)
                    fix_int(q, 0);
                else if (s * gk <= 0 && f * bq < 0)
                    fix_int(q, 1);
            } else {
                if (s * gj >= 0 && f * a > 0)
                    fix_int(j, 0);
                else if (s * gj <= 0 && f * a < 0)
                    fix_int(j, 1);
            }
        } else if (cls == 6) {
            const double ck = cost(q);
            if (std::fabs(a) > 1.5 && s * gj >= s * ck && std::fabs(a) > rh - tZ) {
                fix_int(q, f * bq > 0 ? 1 : 0);
                fix_int(j, off_value(f, a));
                return;
            }
            if (std::fabs(bq) > 1.5 && s * ck >= s * gj && std::fabs(bq) > rh - tZ) {
                fix_int(q, off_value(f, bq));
                fix_int(j, off_value(f, a));
                return;
            }
        } else {
            return;
        }
    }
}

bool Dual::candidates(int j, double c, double l, double u, bool lfin, bool ufin, bool is_int, double *U, double *L)
{
    const int m = lp.m;
    const int cnt = m_b_get_acol_nnzj(b, j);
    const int *rows = m_b_get_acol_subj(b, j);
    const double *vals = m_b_get_acol_valj(b, j);
    const int skip = is_int ? kRowRemoved : (kRowRemoved | kRowQuad);
    int npos = 0, nneg = 0;
    for (int p = 0; p < cnt; ++p) {
        const int i = rows[p];
        if (i >= m || (lp.rflag[i] & skip) || vals[p] == 0.0 || lp.rtype[i] == LPD_ROW_N) continue;
        if (lp.rtype[i] == LPD_ROW_E || (lp.rflag[i] & kRowQuad)) return false;
        (lp.rtype[i] * vals[p] > 0 ? npos : nneg) += 1;
    }
    if (is_int ? npos + nneg == 0 : (npos == 0 || nneg == 0)) return false;
    *U = -1e30;
    *L = 1e30;
    for (int p = 0; p < cnt; ++p) {
        const int i = rows[p];
        const double a = vals[p];
        if (i >= m || (lp.rflag[i] & skip) || a == 0.0 || lp.rtype[i] == LPD_ROW_N) continue;
        fresh(i);
        const double sa = lp.rtype[i] * a;
        const int nterm = lp.rnterm[i];
        if (s * c >= 0 && sa < 0) {
            const bool maxside = a < 0;
            const int nfin = maxside ? lp.rnfin_max[i] : lp.rnfin_min[i];
            const double res = maxside ? lp.rres_max[i] : lp.rres_min[i];
            if (nfin == (nterm - 1) - (lfin ? 0 : 1)) {
                const double v = std::max(l, lfin ? (res + a * l) / a : res / a);
                *U = std::max(*U, v);
            } else {
                *U = 1e30;
            }
        }
        if (s * c <= 0 && sa > 0) {
            const bool maxside = a > 0;
            const int nfin = maxside ? lp.rnfin_max[i] : lp.rnfin_min[i];
            const double res = maxside ? lp.rres_max[i] : lp.rres_min[i];
            if (nfin == nterm - 2 + (ufin ? 1 : 0)) {
                const double v = std::min(u, ufin ? (res + a * u) / a : res / a);
                *L = std::min(*L, v);
            } else {
                *L = -1e30;
            }
        }
    }
    return true;
}

void Dual::tighten_int(int j, double c)
{
    const int k = ip.col2int[j];
    const int cls = lp.colcla ? lp.colcla[j] : 0;
    if (!tightening_class(cls) || static_cast<double>(ip.iub[k]) - ip.ilb[k] < 2 || m_b_get_acol_nnzj(b, j) == 0)
        return;
    const bool lfin = !lb_infinite(ip.ilb[k]), ufin = !ub_infinite(ip.iub[k]);
    double U = -1e30, L = 1e30;
    if (!candidates(j, c, ip.ilb[k], ip.iub[k], lfin, ufin, true, &U, &L)) return;
    const double ft = b->tol.feas_tol, zt = b->tol.zero_tol;
    if (U > -1000 && U < ip.iub[k] - ft && U < 1e6) {
        int v = static_cast<int>(U + 1e-5);
        if (U - zt > v) ++v;
        if (v < ip.iub[k]) set_int_ub(k, j, v);
    }
    if (L < 1e30) L = std::min(L, up[j]);
    if (L < 1000 && L > ip.ilb[k] + ft && L > -1e6) {
        int v = static_cast<int>(L + 1e-5);
        if (v > L + zt) --v;
        if (v > ip.ilb[k]) set_int_lb(k, j, v);
    }
}

void Dual::continuous(int j)
{
    const int cls = lp.colcla ? lp.colcla[j] : 0;
    const double c = cost(j);
    if (cls != 3 && cls != 4) {
        const int t = check_if_round_col(b, j, words);
        if (t == 1 && lo[j] > -1e28) {
            lpdata_update_row_lp_ubound(&lp, j, up[j], lo[j]);
            up[j] = lo[j];
            changed = true;
            return;
        }
        if (t == -1 && up[j] < 1e28) {
            lpdata_update_row_lp_lbound(&lp, j, lo[j], up[j]);
            lo[j] = up[j];
            changed = true;
            return;
        }
    }
    if (!tightening_class(cls) || cls == 3 || cls == 4) return;
    const bool lfin = lo[j] > -1e28, ufin = up[j] < 1e28;
    double U = -1e30, L = 1e30;
    if (!candidates(j, c, lo[j], up[j], lfin, ufin, false, &U, &L)) return;
    const double zt = b->tol.zero_tol;
    if (U > -1000 && U < up[j] - t10) {
        bool ok = true;
        if ((std::fabs(U) + 1) * t10 > std::fabs(lo[j] - U) && !(U == 0 && std::fabs(U - lo[j]) <= zt)) {
            U += U >= 1000 ? U / 1000 : 1.0;
            ok = U < up[j] - t10;
        }
        if (ok && U < 1e6) {
            lpdata_update_row_lp_ubound(&lp, j, up[j], U);
            up[j] = U;
            changed = true;
        }
    }
    if (L < 1e30) L = std::min(L, up[j]);
    if (L < 1000 && L > lo[j] + t10) {
        bool ok = true;
        if ((std::fabs(L) + 1) * t10 > std::fabs(up[j] - L) && !(L == 0 && std::fabs(up[j] - L) <= zt)) {
            L += L <= -1000 ? L / 1000 : -1.0;
            ok = L < 1000 && L > lo[j] + t10;
        }
        if (ok && L > -1e6) {
            lpdata_update_row_lp_lbound(&lp, j, lo[j], L);
            lo[j] = L;
            changed = true;
        }
    }
}

}  // namespace

int bnb_dual_bound_tighting(bnb *b, const int *row_words, int *scratch, int scratch_size, double *lo, double *up,
                            const double *rhs, int *status, int continuous, int mirror)
{
    lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    const int n = lp.n, m = lp.m, nint = ip.nint;
    if (status) *status = 0;
    if (!scratch || scratch_size < m + n + nint || !lp.arow) return 0;
    Dual d{b, lp, ip, row_words, scratch, scratch + m, scratch + m + n, lo, up, rhs, mirror != 0, lp.objsign,
           std::min(b->tol.feas_tol, 1e-8), std::max(1e-5, 10 * b->tol.feas_tol)};
    std::fill(scratch, scratch + m + n, 0);

    /* active rows of the free integer columns */
    for (int k = 0; k < nint; ++k) {
        const int j = ip.intcol[k];
        if (!d.free_int(k) || d.quad(j) || !d.in_part(j)) continue;
        const int cnt = m_b_get_acol_nnzj(b, j);
        const int *rows = m_b_get_acol_subj(b, j);
        for (int p = 0; p < cnt; ++p)
            if (rows[p] < m && d.active(rows[p])) ++d.nact[j];
    }

    for (int k = 0; k < nint; ++k) {
        const int j = ip.intcol[k];
        if (!d.free_int(k) || d.quad(j) || !d.in_part(j)) continue;
        const double c = d.cost(j);
        if (d.nact[j] == 1 && m_b_get_acol_nnzj(b, j) > 1 && std::fabs(c) > b->tol.zero_tol) d.single_row(j, c);
        const int cls = lp.colcla ? lp.colcla[j] : 0;
        if (d.free_int(k) && cls != 3 && cls != 4) {
            const int t = check_if_round_col(b, j, row_words);
            if (t == 1)
                d.fix_int_lower(j);
            else if (t == -1)
                d.fix_int_upper(j);
        }
        if (d.free_int(k)) d.tighten_int(j, c);
    }

    if (continuous)
        for (int j = 0; j < n; ++j)
            if (ip.col2int[j] < 0 && lo[j] != up[j] && !d.quad(j) && d.in_part(j)) d.continuous(j);

    if (status) *status = d.int_changed ? 1 : 0;
    return d.changed ? 1 : 0;
}
