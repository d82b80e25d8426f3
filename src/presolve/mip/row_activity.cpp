/* Row activity bookkeeping of the MIP presolve: per row the finite parts of
 * the minimum and maximum activity, kept entry by entry, and the row tests
 * read from them (infeasible or redundant rows, forcing rows, implied
 * column bounds), with the scaling of a column.  A running sum that a large
 * change may have spoiled marks its row unsafe (LPD_RF_UNSAFE, counted in
 * nunsafe) so that it is recomputed before it is trusted. */
#include <cmath>

#include "presolve/mip/toolkit.h"

namespace {

constexpr int kRowMarkRecheck = 0x200;

void unsafe_test(lpdata *lp, int i, double h, double sum, double bound)
{
    if (lp->rflag[i] & LPD_RF_UNSAFE) return;
    const double m = std::fabs(sum);
    if ((h > 1e8 && std::fabs(bound) <= 1e5 && 100.0 * h > m) || h > 1e11 * std::fmax(m, 1.0)) {
        lp->rflag[i] |= LPD_RF_UNSAFE;
        ++lp->nunsafe;
    }
}

/* One bound's contribution a*bnd moved into (sign -1) or out of (sign +1)
 * the side it feeds, with k added to that side's count. */
void move_term(lpdata *lp, int i, double a, double bnd, bool upper, int k, double sign)
{
    const bool maxside = upper ? a > 0.0 : a < 0.0;
    double &sum = maxside ? lp->rres_max[i] : lp->rres_min[i];
    int &cnt = maxside ? lp->rnfin_max[i] : lp->rnfin_min[i];
    const double h = sign * a * bnd;
    sum += h;
    cnt += k;
    unsafe_test(lp, i, std::fabs(h), sum, bnd);
}

bool is_int(const ipdata *ip, int j) { return ip && ip->col2int[j] >= 0; }

/* Bounds of j as the activity sums use them, with their finiteness. */
void activity_bounds(const ipdata *ip, const double *lo, const double *up, int j, double *l, double *u, bool *lf,
                     bool *uf)
{
    *l = lo[j];
    *u = up[j];
    *lf = *l > -LPD_REAL_INF;
    *uf = *u < LPD_REAL_INF;
    if (is_int(ip, j)) {
        const int e = ip->col2int[j];
        *lf = *lf && ip->ilb[e] > -2147483647;
        *uf = *uf && ip->iub[e] < 2147483646;
        if (*lf) *l = ip->ilb[e];
        if (*uf) *u = ip->iub[e];
    }
}

/* Fixes column k at one of its bounds (lower when at_lower) and removes
 * it: 1 done, 0 the record failed. */
int fix_at_bound(mippre_data *pd, poststack *stack, mippre_size *counts, int k, bool at_lower)
{
    lpdata *lp = pd->lpdata;
    ipdata *ip = pd->ipdata;
    if (is_int(ip, k)) {
        const int e = ip->col2int[k];
        if (at_lower) {
            lpdata_update_row_ubound(lp, k, ip->iub[e], ip->ilb[e]);
            ip->iub[e] = ip->ilb[e];
            pd->ub[k] = ip->ilb[e];
            pd->lb[k] = ip->ilb[e];
        } else {
            lpdata_update_row_lbound(lp, k, ip->ilb[e], ip->iub[e]);
            ip->ilb[e] = ip->iub[e];
            pd->lb[k] = ip->iub[e];
            pd->ub[k] = ip->iub[e];
        }
        return remove_fixe_int(pd, stack, k, counts, 1);
    }
    if (at_lower) {
        lpdata_update_row_lp_ubound(lp, k, pd->ub[k], pd->lb[k]);
        pd->ub[k] = pd->lb[k];
    } else {
        lpdata_update_row_lp_lbound(lp, k, pd->lb[k], pd->ub[k]);
        pd->lb[k] = pd->ub[k];
    }
    return remove_fixe_cont(pd, stack, k, counts);
}

bool integral_within(double s)
{
    const double r = std::nearbyint(s);
    return r != 0.0 && std::fabs(s - r) <= 1e-9;
}

} // namespace

extern "C" {

void add_el_rb(lpdata *lp, int i, int lo_finite, int up_finite, double a, double lo, double up)
{
    if (a == 0.0) return;
    ++lp->rnterm[i];
    if (lo_finite) move_term(lp, i, a, lo, false, 1, -1.0);
    if (up_finite) move_term(lp, i, a, up, true, 1, -1.0);
}

void remove_el_rb(lpdata *lp, int i, int lo_finite, int up_finite, double a, double lo, double up)
{
    if (a == 0.0) return;
    --lp->rnterm[i];
    if (lo_finite) move_term(lp, i, a, lo, false, -1, 1.0);
    if (up_finite) move_term(lp, i, a, up, true, -1, 1.0);
}

void change_el_rb(lpdata *lp, int i, int lo_finite, int up_finite, double a_old, double a_new, double lo,
                  double up)
{
    if (a_old * a_new < 0.0) {
        remove_el_rb(lp, i, lo_finite, up_finite, a_old, lo, up);
        add_el_rb(lp, i, lo_finite, up_finite, a_new, lo, up);
        return;
    }
    const int m = (a_new != 0.0) - (a_old != 0.0);
    const double sgn = a_old != 0.0 ? a_old : a_new;
    if (sgn == 0.0) return;
    lp->rnterm[i] += m;
    if (lo_finite) {
        const bool maxside = sgn < 0.0;
        double &sum = maxside ? lp->rres_max[i] : lp->rres_min[i];
        (maxside ? lp->rnfin_max[i] : lp->rnfin_min[i]) += m;
        const double h = (a_old - a_new) * lo;
        sum += h;
        unsafe_test(lp, i, std::fabs(h), sum, lo);
    }
    if (up_finite) {
        const bool maxside = sgn > 0.0;
        double &sum = maxside ? lp->rres_max[i] : lp->rres_min[i];
        (maxside ? lp->rnfin_max[i] : lp->rnfin_min[i]) += m;
        const double h = (a_old - a_new) * up;
        sum += h;
        unsafe_test(lp, i, std::fabs(h), sum, up);
    }
}

int mip_test_infeas_row(const lpdata *lp, int i, double t, double c)
{
    const double e = t < 1e-7 ? 0.1 * t : 1e-8;
    if (lp->rtype[i] == LPD_ROW_N || (lp->rflag[i] & (LPD_RF_UNSAFE | LPD_RF_REMOVED | LPD_RF_NONLIN))) return 0;
    const int N = lp->rnterm[i], fmin = lp->rnfin_min[i], fmax = lp->rnfin_max[i];
    const double rmin = lp->rres_min[i], rmax = lp->rres_max[i];
    switch (lp->rtype[i]) {
    case LPD_ROW_E:
        if (fmin != N || fmax != N) return 0;
        if (rmax - t > rmin || rmin < -t || rmax > t) return -1;
        return (N == 0 && c > std::fabs(rmin - rmax)) ? 1 : 0;
    case LPD_ROW_L:
        if (fmin == N && fmax == N - 1) {
            if (rmax - t > rmin || rmin < -t) return -1;
            if (std::fabs(rmin - rmax) <= c) return 1;
            return rmax >= -e ? 1 : 0;
        }
        if (fmin == N) return rmin < -t ? -1 : 0;
        if (fmax == N - 1) return rmax >= -e ? 1 : 0;
        return 0;
    case LPD_ROW_G:
        if (fmax == N && fmin == N - 1) {
            if (rmax - t > rmin || rmax > t) return -1;
            if (std::fabs(rmin - rmax) <= c) return 1;
            return rmin <= e ? 1 : 0;
        }
        if (fmax == N) return rmax > t ? -1 : 0;
        if (fmin == N - 1) return rmin <= e ? 1 : 0;
        return 0;
    default:
        return 0;
    }
}

int mip_check_if_force_row(mippre_data *pd, poststack *stack, const BandBPam *pam, mippre_size *counts, int i, int,
                           int, int *count, int *list, int mark)
{
    lpdata *lp = pd->lpdata;
    const ipdata *ip = pd->ipdata;
    const int sense = lp->rtype[i];
    if (sense == LPD_ROW_N || (lp->rflag[i] & (LPD_RF_REMOVED | LPD_RF_NONLIN))) return 0;
    if (lp->rnterm[i] <= (sense < 0 ? -sense : sense)) return 0;
    if (lp->rflag[i] & LPD_RF_UNSAFE)
        lpdata_setup_rowbounds_irow(lp, pd->rhs, pd->lb, pd->ub, ip->col2int, ip->ilb, ip->iub, i, pd->colstat);
    const double feastol = pam ? pam->feas_tol : 1e-7, zerotol = pam ? pam->coef_zero_tol : 1e-10;
    const double tol = std::fmin(std::fmin(feastol, 1e-6), 10.0 * zerotol * (std::fabs(pd->rhs[i]) + 1.0));
    const int nterm0 = lp->rnterm[i], nmax0 = lp->rnfin_max[i];
    const double rmax0 = lp->rres_max[i];

    int side = 0; /* -1 forcing at the minimum, +1 at the maximum */
    if (sense == LPD_ROW_E || sense == LPD_ROW_L) {
        if (lp->rnfin_min[i] == lp->rnterm[i] && std::fabs(lp->rres_min[i]) < tol) {
            lpdata_setup_rowbounds_irow(lp, pd->rhs, pd->lb, pd->ub, ip->col2int, ip->ilb, ip->iub, i, pd->colstat);
            if (lp->rnfin_min[i] == lp->rnterm[i] && std::fabs(lp->rres_min[i]) < tol) side = -1;
        }
        if (!side && sense == LPD_ROW_L) return 0;
    }
    if (!side && (sense == LPD_ROW_E || sense == LPD_ROW_G))
        if (nmax0 == nterm0 && std::fabs(rmax0) < tol) side = 1;
    if (!side) return 0;

    const lmat *ar = lp->arow;
    double amax = 0.0, amin = -1.0;
    for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p) {
        if (ar->vals[p] == 0.0 || pd->colstat[ar->subs[p]] < 0) continue;
        const double a = std::fabs(ar->vals[p]);
        amax = std::fmax(amax, a);
        amin = amin < 0.0 ? a : std::fmin(amin, a);
    }
    if (amax > 1e6 || amin <= 1e-4) return 0;

    for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p) {
        const int k = ar->subs[p];
        const double a = ar->vals[p];
        if (a == 0.0 || pd->colstat[k] < 0) continue;
        const bool at_lower = side < 0 ? a > 0.0 : a < 0.0;
        if (!fix_at_bound(pd, stack, counts, k, at_lower)) return 3;
        if (list && pd->colstat[k] < 0) {
            int16_t *cc = lp->colcla;
            if (cc && cc[k] > 0) {
                if (mark) cc[k] = static_cast<int16_t>(-cc[k]);
                list[(*count)++] = k;
            } else if (!mark) {
                list[(*count)++] = k;
            }
        }
    }
    return 1;
}

int best_bounds_j(const lpdata *lp, const ipdata *ip, const double *lo, const double *up, const double *rhs, int j,
                  const int *skip, double *newlo, double *newup)
{
    double l = 0.0, u = 0.0;
    bool lf = false, uf = false;
    activity_bounds(ip, lo, up, j, &l, &u, &lf, &uf);
    double best_lo = lo[j], best_up = up[j];
    const lmat *ac = lp->acol;
    for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p) {
        const int i = ac->subs[p];
        const double a = ac->vals[p];
        if (a == 0.0 || (lp->rflag[i] & (LPD_RF_UNSAFE | LPD_RF_REMOVED | LPD_RF_NONLIN))) continue;
        if ((skip && skip[i]) || !(std::fabs(rhs[i]) < 1e8) || lp->rtype[i] == LPD_ROW_N) continue;
        const int N = lp->rnterm[i];
        double rmin = lp->rres_min[i], rmax = lp->rres_max[i];
        int fmin = lp->rnfin_min[i], fmax = lp->rnfin_max[i];
        /* j's own finite contributions out of the sums */
        if (a > 0.0) {
            if (lf) rmin += a * l, --fmin;
            if (uf) rmax += a * u, --fmax;
        } else {
            if (uf) rmin += a * u, --fmin;
            if (lf) rmax += a * l, --fmax;
        }
        if (fmin == N - 1) {
            const double v = rmin / a;
            if (a > 0.0) best_up = std::fmin(best_up, v);
            else best_lo = std::fmax(best_lo, v);
        }
        if (fmax == N - 1) {
            const double v = rmax / a;
            if (a > 0.0) best_lo = std::fmax(best_lo, v);
            else best_up = std::fmin(best_up, v);
        }
    }
    int rc = 0;
    *newlo = lo[j];
    *newup = up[j];
    if (best_lo > lo[j] + 1e-6) *newlo = best_lo, rc |= 2;
    if (best_up < up[j] - 1e-6) *newup = best_up, rc |= 4;
    return rc;
}

void mip_mark_rows_j(mippre_data *pd, int j)
{
    lpdata *lp = pd->lpdata;
    const lmat *ac = lp->acol;
    if (!lp->rnl) return;
    for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p)
        if (ac->vals[p] != 0.0) lp->rnl[ac->subs[p]] |= kRowMarkRecheck;
}

int mip_find_row_entry(const lpdata *lp, int i, int j)
{
    const lmat *ar = lp->arow;
    int lo = ar->adjlist[i], hi = ar->adjlist[i + 1] - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (ar->subs[mid] == j) return mid;
        if (ar->subs[mid] < j) lo = mid + 1;
        else hi = mid - 1;
    }
    /* placeholder slots (index 0) at a row's end can break the order */
    for (int p = ar->adjlist[i]; p < ar->adjlist[i + 1]; ++p)
        if (ar->subs[p] == j && ar->vals[p] != 0.0) return p;
    return -1;
}

int move_mul_j(mippre_data *pd, int j, lpdata *lp, ipdata *ip, double *rhs, double *cost, double d, double s,
               double *lo, double *up, int, const BandBPam *, poststack *stack, int, int)
{
    const bool integer = is_int(ip, j);
    if (s == 0.0 || (integer && !integral_within(s))) return MIPPRE_NOSTACK;
    if (!store_post_mul_bound_move(j, stack, d, s)) return MIPPRE_NOSTACK;
    pd->bound_moved = 1;
    if (pd->cgraph && j < pd->cgraph->ncols) cgraph_delete_vertex(pd->cgraph, j, 1);

    lmat *ac = lp->acol;
    for (int p = ac->adjlist[j]; p < ac->adjlist[j + 1]; ++p) {
        const int i = ac->subs[p];
        const double a = ac->vals[p];
        if (a == 0.0 || (lp->rflag[i] & LPD_RF_REMOVED)) continue;
        rhs[i] -= a * d;
        ac->vals[p] = a * s;
        const int q = mip_find_row_entry(lp, i, j);
        if (q >= 0) lp->arow->vals[q] *= s;
        if (!(lp->rflag[i] & LPD_RF_UNSAFE)) {
            lp->rflag[i] |= LPD_RF_UNSAFE;
            ++lp->nunsafe;
        }
        lp->rclass[i] = 9;
    }

    double l = lo[j], u = up[j];
    const bool linf = l <= -1e30, uinf = u >= 1e30;
    l = linf ? -1e30 : (l - d) / s;
    u = uinf ? 1e30 : (u - d) / s;
    if (s < 0.0) {
        lo[j] = uinf ? -1e30 : u;
        up[j] = linf ? 1e30 : l;
    } else {
        lo[j] = l;
        up[j] = u;
    }

    if (integer) {
        const int e = ip->col2int[j];
        const bool ilf = ip->ilb[e] >= -2147483645, iuf = ip->iub[e] <= 2147483644;
        const double shift = d >= 0.0 ? std::trunc(d + 1e-6) : std::trunc(d - 1e-6);
        const double il = ip->ilb[e] - shift, iu = ip->iub[e] - shift;
        const double sr = std::nearbyint(s);
        int nl = 0, nu = 0;
        bool nlf = false, nuf = false;
        if (sr > 0.0) {
            nlf = ilf, nuf = iuf;
            nl = ilf ? static_cast<int>(std::ceil(il / sr - 1e-9)) : ip->ilb[e];
            nu = iuf ? static_cast<int>(std::floor(iu / sr + 1e-9)) : ip->iub[e];
        } else {
            nlf = iuf, nuf = ilf;
            nl = iuf ? static_cast<int>(std::ceil(iu / sr - 1e-9)) : INT32_MIN;
            nu = ilf ? static_cast<int>(std::floor(il / sr + 1e-9)) : INT32_MAX;
        }
        ip->ilb[e] = nl;
        ip->iub[e] = nu;
        if (nlf) lo[j] = nl;
        if (nuf) up[j] = nu;
    } else if (pd->cwork) {
        mippre_intcand(pd)[j] = 0;
    }

    lp->objconst += cost[j] * d;
    cost[j] *= s;
    if (cost[j] != 0.0) lp->obj_flags |= LPD_RF_UNSAFE;
    return 0;
}

} // extern "C"
