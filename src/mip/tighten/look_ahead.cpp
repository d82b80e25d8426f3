/* Look-ahead fixing of one column: after a probing trial moved a bound of
 * integer column j, what follows at once from the conflict graph and from
 * the rows of j, class by class (GUB rows make the other literals false,
 * variable-bound rows close their columns, binary knapsack rows fix
 * binaries, general rows tighten from the activity bounds).  Everything
 * is written to the integer bounds, the trial's real bounds and the row
 * activity bounds; the caller saves and restores them around the trial.
 * The objective-driven rule on two-column rows is not applied here: it
 * keeps only an optimal point, not every point of the trial. */
#include <algorithm>
#include <cmath>

#include "mip/bnb/bnb_services.h"
#include "mip/tighten/tighten.h"

namespace {

constexpr int kLbInf = -2147483645, kUbInf = 2147483644;

bool is_general(int c)
{
    switch (c) {
    case 8: case 9: case 12: case 17: case 20: case 21: case 25: case 33: case 36: return true;
    default: return false;
    }
}

struct Look {
    bnb *b;
    lpdata &lp;
    ipdata &ip;
    double *tlb, *tub;       /* trial real bounds, optional */
    double *rlb, *rub;       /* real bounds for recomputations */
    int *fixlist;
    int max_col_len;
    double tolI, tolF, eps_zero, eps_feas;

    void set_lb(int k, int q, int v)
    {
        lpdata_update_row_lbound(&lp, q, ip.ilb[k], v);
        ip.ilb[k] = v;
    }
    void set_ub(int k, int q, int v)
    {
        lpdata_update_row_ubound(&lp, q, ip.iub[k], v);
        ip.iub[k] = v;
    }
    void fresh(int i)
    {
        if (lp.rflag[i] & LPD_RF_UNSAFE)
            lpdata_setup_rowbounds_irow_prob(b->model, &lp, rlb, rub, b->row_rhs, ip.col2int, ip.ilb, ip.iub, i);
    }
    /* -1 infeasible, else the changes */
    int graph(int q)
    {
        if (!(b->strat.pre_level_tree & 0x80)) return 0;
        int cnt = 0;
        bnb_cgraph_fixing2(b, q, fixlist, &cnt);
        return cnt;
    }

    int gub_row(int i, int j, double a, int lb0, int ub0, int &count)
    {
        const int cls = lp.rclass[i];
        const double sign = cls == 15 || lp.rtype[i] == LPD_ROW_G ? -1.0 : 1.0;
        if (lb0 != ub0) return 0;
        const bool fires = (lb0 == 1 && a * sign > 0) || (lb0 == 0 && a * sign < 0);
        if (!fires) return 0;
        const bool only_big = cls == 6 && std::fabs(a) < 1.5;
        const lmat *r = lp.arow;
        for (int p = r->adjlist[i]; p < r->adjlist[i + 1]; ++p) {
            const int q = r->subs[p];
            const double c = r->vals[p];
            const int kq = ip.col2int[q];
            if (q == j || kq < 0 || c == 0) continue;
            if (only_big && std::fabs(c) <= 1.5) continue;
            if (ip.ilb[kq] == ip.iub[kq]) {
                if (b->col_lb[q] == b->col_ub[q]) continue;
                if ((ip.iub[kq] == 0 && c * sign < 0) || (ip.ilb[kq] == 1 && c * sign > 0)) return -1;
                continue;
            }
            if (c * sign < 0) set_lb(kq, q, ip.iub[kq]);
            else set_ub(kq, q, ip.ilb[kq]);
            count += 2;
            const int g = graph(q);
            if (g < 0) return -1;
            count += g;
        }
        return 0;
    }

    int vub_row(int i, int j, int &count)
    {
        const lmat *r = lp.arow;
        for (int p = r->adjlist[i]; p < r->adjlist[i + 1]; ++p) {
            const int q = r->subs[p];
            if (q == j || r->vals[p] == 0) continue;
            const int kq = ip.col2int[q];
            if (kq < 0) {
                if (tlb[q] > eps_feas) return -1;
                if (tlb[q] == 0 && tub[q] != 0) {
                    lpdata_update_row_lp_ubound(&lp, q, tub[q], 0.0);
                    tub[q] = 0;
                    ++count;
                }
            } else {
                if (ip.ilb[kq] != 0) return -1;
                if (ip.iub[kq] != 0) {
                    set_ub(kq, q, 0);
                    ++count;
                }
            }
        }
        return 0;
    }

    int knapsack_row(int i, int s, int &count)
    {
        const lmat *r = lp.arow;
        for (int p = r->adjlist[i]; p < r->adjlist[i + 1]; ++p) {
            const int q = r->subs[p];
            const double c = r->vals[p];
            const int kq = ip.col2int[q];
            if (kq < 0 || ip.ilb[kq] == ip.iub[kq] || std::fabs(c) <= 1e-8) continue;
            fresh(i);
            if (s >= 0 && std::fabs(lp.rres_min[i]) < 1e8) {
                const double t = c > 0 ? lp.rres_min[i] / c : (lp.rres_min[i] + c) / c;
                if (c > 0) {
                    if (t < -tolI) return -1;
                    if (t < 1 - tolI) set_ub(kq, q, ip.ilb[kq]), ++count;
                } else {
                    if (t > 1 + tolI) return -1;
                    if (t > tolI) set_lb(kq, q, ip.iub[kq]), ++count;
                }
            }
            if (ip.ilb[kq] == ip.iub[kq]) continue;
            fresh(i);
            if (s <= 0 && std::fabs(lp.rres_max[i]) < 1e8) {
                const double t = c > 0 ? (c + lp.rres_max[i]) / c : lp.rres_max[i] / c;
                if (c > 0) {
                    if (t > 1 + tolI) return -1;
                    if (t > tolI) set_lb(kq, q, ip.iub[kq]), ++count;
                } else {
                    if (t < -tolI) return -1;
                    if (t < 1 - tolI) set_ub(kq, q, ip.ilb[kq]), ++count;
                }
            }
        }
        return 0;
    }

    /* One implied bound v on column q: upper when `upper`. */
    int apply(int q, double v, bool upper, int &count)
    {
        const int kq = ip.col2int[q];
        if (kq >= 0) {
            const double f = std::floor(v);
            if (upper) {
                if (v < ip.ilb[kq] - tolI) return -1;
                const double nu = f + 1 < v + tolI ? f + 1 : f;
                if (nu < ip.iub[kq]) {
                    if (nu < ip.ilb[kq]) return -1;
                    set_ub(kq, q, static_cast<int>(nu));
                    ++count;
                }
            } else {
                if (v > ip.iub[kq] + tolI) return -1;
                const double nl = f < v - tolI ? f + 1 : f;
                if (nl > ip.ilb[kq]) {
                    if (nl > ip.iub[kq]) return -1;
                    set_lb(kq, q, static_cast<int>(nl));
                    ++count;
                }
            }
            return 0;
        }
        const double tl = tlb[q], tu = tub[q];
        if (upper) {
            if (!(v < tu - tolF)) return 0;
            double w = v;
            if (w <= tl + eps_zero && w >= tl - tolF) w = tl;
            if (tl < 0 && tu > 0 && w > -tolF && w < 0) w = 0;
            lpdata_update_row_lp_ubound(&lp, q, tu, w);
            tub[q] = w;
            ++count;
            if (w < tl - eps_feas) return -1;
        } else {
            if (!(v > tl + tolF)) return 0;
            double w = v;
            if (w >= tu - eps_zero && w <= tu + tolF) w = tu;
            if (tu > 0 && tl < 0 && w > 0 && w < tolF) w = 0;
            lpdata_update_row_lp_lbound(&lp, q, tl, w);
            tlb[q] = w;
            ++count;
            if (w > tu + tolF) return -1;
        }
        return 0;
    }

    int general_row(int i, int s, int &count)
    {
        const lmat *r = lp.arow;
        for (int p = r->adjlist[i]; p < r->adjlist[i + 1]; ++p) {
            const int q = r->subs[p];
            const double c = r->vals[p];
            if (std::fabs(c) <= 1e-8) continue;
            const int kq = ip.col2int[q];
            if (kq >= 0 && ip.ilb[kq] == ip.iub[kq]) continue;
            if (kq < 0) {
                if (!tlb || tlb[q] == tub[q]) continue;
                if (max_col_len > 0 && m_b_get_acol_nnzj(b, q) >= max_col_len) continue;
            }
            auto lo_of = [&]() { return kq >= 0 ? (ip.ilb[kq] < kLbInf ? -1e30 : ip.ilb[kq]) : tlb[q]; };
            auto hi_of = [&]() { return kq >= 0 ? (ip.iub[kq] > kUbInf ? 1e30 : ip.iub[kq]) : tub[q]; };
            const int len = lp.rnterm[i];
            fresh(i);
            if (s >= 0 && std::fabs(lp.rres_min[i]) < 1e8) {
                double R = lp.rres_min[i];
                int n = lp.rnfin_min[i];
                const double own = c > 0 ? lo_of() : hi_of();
                if (std::fabs(own) < 1e28) R += c * own, --n;
                if (n == len - 1 && apply(q, R / c, c > 0, count) < 0) return -1;
            }
            fresh(i);
            if (s <= 0 && std::fabs(lp.rres_max[i]) < 1e8) {
                double R = lp.rres_max[i];
                int n = lp.rnfin_max[i];
                const double own = c > 0 ? hi_of() : lo_of();
                if (std::fabs(own) < 1e28) R += c * own, --n;
                const double v = kq >= 0 ? (R - 1e-10) / c : R / c;
                if (n == len - 1 && apply(q, v, c < 0, count) < 0) return -1;
            }
        }
        return 0;
    }
};

}  // namespace

int bnb_look_fixe_on_j(int j, int down, bnb *b, int *fixlist, double *trial_lb, double *trial_ub, double *row_lb,
                       double *row_ub, int max_col_len)
{
    (void)down;
    lpdata &lp = b->lpdata;
    ipdata &ip = b->ipdata;
    const int k = ip.col2int[j];
    if (k < 0 || b->col_lb[j] == b->col_ub[j]) return 0;
    Look lk{b, lp, ip, trial_lb, trial_ub, row_lb, row_ub, fixlist, max_col_len,
            std::max(1e-5, b->tol.int_tol), std::max(1e-5, b->tol.feas_tol), b->tol.zero_tol, b->tol.feas_tol};
    int count = 0;
    const int lb0 = ip.ilb[k], ub0 = ip.iub[k];
    if (lb0 == ub0) {
        const int g = lk.graph(j);
        if (g < 0) return g;
        count = g;
    } else if (b->intstep_mul && b->intstep_mul[j] > 0) {
        int lo = lb0, hi = ub0;
        if (lo >= kLbInf) bnb_improve_bound_use_frac2(b, b->intstep_mul[j], b->intstep_mod[j], &lo, nullptr, lo, hi);
        if (hi <= kUbInf) bnb_improve_bound_use_frac2(b, b->intstep_mul[j], b->intstep_mod[j], nullptr, &hi, lo, hi);
        if (lo > hi) return -1;
        if (lo != lb0) lk.set_lb(k, j, lo), ++count;
        if (hi != ub0) lk.set_ub(k, j, hi), ++count;
    }
    if (!lp.arow) return count;
    const int nnz = m_b_get_acol_nnzj(b, j);
    const int *rows = m_b_get_acol_subj(b, j);
    const double *vals = m_b_get_acol_valj(b, j);
    for (int p = 0; p < nnz; ++p) {
        const int i = rows[p];
        const double a = vals[p];
        if (i >= lp.m || lp.rtype[i] == LPD_ROW_N || (lp.rflag[i] & LPD_RF_REMOVED) || a == 0) continue;
        const int s = lp.rtype[i];
        const int cls = lp.rclass[i];
        int r = 0;
        if (cls == 3 || cls == 15 || cls == 6) {
            r = lk.gub_row(i, j, a, lb0, ub0, count);
        } else if (cls == 7 || cls == 19 || cls == 27) {
            const bool binary = b->col_lb[j] == 0 && b->col_ub[j] == 1;
            if (binary && trial_lb && ((a * s > 0 && ip.ilb[k] == 1) || (a * s < 0 && ip.iub[k] == 0)))
                r = lk.vub_row(i, j, count);
        } else if (cls == 2 || cls == 23) {
            if (s == 0 || (a * s > 0 && ip.ilb[k] == 1) || (a * s < 0 && ip.iub[k] == 0)) r = lk.knapsack_row(i, s, count);
        } else if (is_general(cls)) {
            if (s == 0 || (a * s > 0 && ip.ilb[k] > b->col_lb[j]) || (a * s < 0 && b->col_ub[j] > ip.iub[k]))
                r = lk.general_row(i, s, count);
        }
        if (r < 0) return -1;
    }
    return count;
}
